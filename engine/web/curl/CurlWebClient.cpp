#include "engine/web/curl/CurlWebClient.h"

#include <curl/curl.h>

#include <mutex>

namespace Engine::Web {
namespace {

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

class CurlRequest final : public IWebRequest {
public:
    CurlRequest(const std::string& url, const WebRequestSettings& settings)
        : easy_(curl_easy_init()), multi_(curl_multi_init()), maxBody_(settings.maxBodyBytes) {
        CURL* e = easy_.get();
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(settings.maxRedirects));
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeoutSeconds * 1000));
        curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBodyBytes));
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlRequest::Write);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_);
        curl_multi_add_handle(multi_.get(), e);
    }
    ~CurlRequest() override { curl_multi_remove_handle(multi_.get(), easy_.get()); }
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;

    bool Poll() override {
        if (done_) return true;
        int running = 0;
        if (CURLMcode code = curl_multi_perform(multi_.get(), &running); code != CURLM_OK) {
            Finish(std::string("web transfer failed: ") + curl_multi_strerror(code));
            return true;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(multi_.get(), &queued))
            if (message->msg == CURLMSG_DONE) Complete(message->data.result);
        return done_;
    }

    void Wait() override {
        while (!Poll()) curl_multi_poll(multi_.get(), nullptr, 0, 100, nullptr);
    }

    bool IsDone() const override { return done_; }
    const WebResult& Result() const override { return result_; }

private:
    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto& request = *static_cast<CurlRequest*>(self);
        size_t bytes = size * count;
        if (request.result_.body.size() + bytes > request.maxBody_) {
            request.overLimit_ = true;
            return 0;  // curl ends the transfer with a write error
        }
        request.result_.body.append(data, bytes);
        return bytes;
    }

    void Complete(CURLcode code) {
        curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &result_.status);
        if (code == CURLE_OK) {
            Finish(result_.status >= 400 ? "HTTP error " + std::to_string(result_.status) : std::string());
            return;
        }
        result_.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        if (overLimit_ || code == CURLE_FILESIZE_EXCEEDED)
            Finish("the answer is longer than the limit of " + std::to_string(maxBody_) + " bytes");
        else
            Finish(errorBuffer_[0] ? std::string(errorBuffer_) : std::string(curl_easy_strerror(code)));
    }

    void Finish(std::string error) {
        result_.error = std::move(error);
        done_ = true;
    }

    std::unique_ptr<CURL, EasyDeleter> easy_;
    std::unique_ptr<CURLM, MultiDeleter> multi_;
    size_t maxBody_;
    WebResult result_;
    bool done_ = false;
    bool overLimit_ = false;
    char errorBuffer_[CURL_ERROR_SIZE] = {};
};

}  // namespace

CurlWebClient::CurlWebClient() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::unique_ptr<IWebRequest> CurlWebClient::Get(std::string url, const WebRequestSettings& settings) {
    if (!IsWebAddress(url)) return std::make_unique<FailedWebRequest>("only http and https addresses are fetched: " + url);
    return std::make_unique<CurlRequest>(url, settings);
}

}  // namespace Engine::Web
