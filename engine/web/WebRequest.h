#pragma once
// Web requests, free of any backend: a GET started by a WebClient, advanced without blocking once
// per frame (Poll) or waited for (Wait). Destroying a request cancels its transfer.
//
//   auto request = WebClient::Current().Get(url, {.timeoutSeconds = 10});
//   while (!request->Poll()) co_await WaitForNextFrame();
//   if (request->Result().Failed()) Log::Error(request->Result().error);
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace Engine::Web {

struct WebRequestSettings {
    double timeoutSeconds = 60;           // the whole transfer, wall-clock time
    size_t maxBodyBytes = 64u << 20;      // a longer answer is an error, not a bigger buffer
    int maxRedirects = 5;
    bool keepBody = true;                 // false: the answer's body is read and dropped
};

struct WebResult {
    long status = 0;       // HTTP status; 0 when no answer arrived
    std::string body;      // what arrived, also when the request failed part-way
    std::string error;     // empty when the request succeeded
    bool timedOut = false;

    bool Failed() const { return !error.empty(); }
};

class IWebRequest {
public:
    virtual ~IWebRequest() = default;
    // Advances the transfer without blocking; true once it has ended.
    virtual bool Poll() = 0;
    // Blocks until the transfer has ended.
    virtual void Wait() = 0;
    virtual bool IsDone() const = 0;
    // Complete once done; before that, the body received so far.
    virtual const WebResult& Result() const = 0;
};

class IWebClient {
public:
    virtual ~IWebClient() = default;
    // Starts a GET. Addresses other than http:// and https:// fail at once.
    virtual std::unique_ptr<IWebRequest> Get(std::string url, const WebRequestSettings& settings) = 0;
};

// A request that failed before it could start: done from the outset.
class FailedWebRequest final : public IWebRequest {
public:
    explicit FailedWebRequest(std::string error) { _result.error = std::move(error); }
    bool Poll() override { return true; }
    void Wait() override {}
    bool IsDone() const override { return true; }
    const WebResult& Result() const override { return _result; }

private:
    WebResult _result;
};

// Percent-escapes everything but the unreserved characters of URLs (letters, digits, "-._~"),
// UTF-8 byte by byte, for a query value.
std::string EscapeURL(std::string_view text);

// True for addresses a web client may fetch: http and https only.
bool IsWebAddress(std::string_view url);

}  // namespace Engine::Web
