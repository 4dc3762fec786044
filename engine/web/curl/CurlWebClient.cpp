/*
 * Performs each GET as a CurlRequest with its own pair of curl handles. The constructor sets the
 * options, and Poll drives the transfer, during which curl calls Write to collect the body. The
 * end message goes through Complete to Finish, which records the error and marks the request done;
 * from then on Poll leaves curl alone. Wait is a loop around Poll, so both take the same path.
 */
#include "engine/web/curl/CurlWebClient.h"

#include <curl/curl.h>

#include <algorithm>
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
        : _easy(curl_easy_init()),
          _multi(curl_multi_init()),
          _maxBody(settings.maxBodyBytes),
          _keepBody(settings.keepBody) {
        CURL* e = _easy.get();
        // libcurl copies string options, so url needs to live only as long as this constructor.
        curl_easy_setopt(e, CURLOPT_URL, url.c_str());
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Get checks only the first address; this holds redirects to the same two schemes.
        curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(settings.maxRedirects));
        // Whole milliseconds: 0.5 seconds gives 500. A value that comes to 0 means no time limit
        // to curl.
        curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(settings.timeoutSeconds * 1000));
        // Lets curl refuse an answer by its declared length; Write catches those that declare
        // none. Without a kept body there is no size limit.
        if (settings.keepBody)
            curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings.maxBodyBytes));
        // Keeps libcurl from using signals for its timeouts, which would affect the whole process.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &CurlRequest::Write);
        // curl keeps this pointer and that of the error buffer, so the request must stay at one
        // address while the transfer exists.
        curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, _errorBuffer);
        curl_multi_add_handle(_multi.get(), e);
    }
    // The easy handle has to leave the multi handle before either is cleaned up. The members then
    // go in reverse order of declaration, _multi before _easy.
    ~CurlRequest() override { curl_multi_remove_handle(_multi.get(), _easy.get()); }
    CurlRequest(const CurlRequest&) = delete;
    CurlRequest& operator=(const CurlRequest&) = delete;

    bool Poll() override {
        if (_done) return true;
        int running = 0;
        // A failure of the multi handle itself brings no end message, so the request is finished
        // here.
        if (CURLMcode code = curl_multi_perform(_multi.get(), &running); code != CURLM_OK) {
            Finish(std::string("web transfer failed: ") + curl_multi_strerror(code));
            return true;
        }
        int queued = 0;
        while (CURLMsg* message = curl_multi_info_read(_multi.get(), &queued))
            if (message->msg == CURLMSG_DONE) Complete(message->data.result);
        return _done;
    }

    // Sleeps until there is socket activity, at most 100 ms a round, instead of spinning on Poll.
    void Wait() override {
        while (!Poll()) curl_multi_poll(_multi.get(), nullptr, 0, 100, nullptr);
    }

    bool IsDone() const override { return _done; }
    const WebResult& Result() const override { return _result; }

private:
    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto& request = *static_cast<CurlRequest*>(self);
        size_t bytes = size * count;
        // Reporting every byte as taken lets the transfer run to its normal end with an empty
        // body.
        if (!request._keepBody) return bytes;
        // An empty body marks the first chunk; the headers have been received by then, so a
        // declared length is known.
        if (request._result.body.empty()) request.ReserveBody();
        // With a limit of 100 and 90 bytes held, a chunk of 20 is refused whole and the body stays
        // at 90; a chunk of 10 still fits.
        if (request._result.body.size() + bytes > request._maxBody) {
            request._overLimit = true;
            return 0;  // curl ends the transfer with a write error
        }
        request._result.body.append(data, bytes);
        return bytes;
    }

    // One allocation for an answer that says its length (within the limit).
    void ReserveBody() {
        // The length stays negative when the answer declares none. The cap below keeps a huge
        // declared length from reserving more than the limit.
        curl_off_t length = -1;
        if (curl_easy_getinfo(_easy.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length > 0)
            _result.body.reserve(std::min(static_cast<size_t>(length), _maxBody));
    }

    void Complete(CURLcode code) {
        // Read before looking at the code, so a transfer that broke off after the headers still
        // reports its status.
        curl_easy_getinfo(_easy.get(), CURLINFO_RESPONSE_CODE, &_result.status);
        if (code == CURLE_OK) {
            // To curl an HTTP error page is a completed transfer, so statuses from 400 up are
            // turned into errors here; the body is kept.
            Finish(_result.status >= 400 ? "HTTP error " + std::to_string(_result.status) : std::string());
            return;
        }
        _result.timedOut = code == CURLE_OPERATION_TIMEDOUT;
        // Write's refusal reaches this point as a general write error, so the flag is what
        // identifies it; curl's own size check has a code of its own.
        if (_overLimit || code == CURLE_FILESIZE_EXCEEDED)
            Finish("the answer is longer than the limit of " + std::to_string(_maxBody) + " bytes");
        else
            Finish(_errorBuffer[0] ? std::string(_errorBuffer) : std::string(curl_easy_strerror(code)));
    }

    // Every way a transfer ends comes through here, the one place that sets _done. An empty error
    // means success.
    void Finish(std::string error) {
        _result.error = std::move(error);
        _done = true;
    }

    std::unique_ptr<CURL, EasyDeleter> _easy;
    std::unique_ptr<CURLM, MultiDeleter> _multi;
    size_t _maxBody;
    bool _keepBody;
    WebResult _result;
    bool _done = false;
    bool _overLimit = false;
    char _errorBuffer[CURL_ERROR_SIZE] = {};
};

}  // namespace

// curl's global setup must run before the first handle is created, and once is enough however many
// clients are constructed.
CurlWebClient::CurlWebClient() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// A refused address gives a finished request rather than null, so callers handle it like any other
// failure.
std::unique_ptr<IWebRequest> CurlWebClient::Get(std::string url, const WebRequestSettings& settings) {
    if (!IsWebAddress(url)) return std::make_unique<FailedWebRequest>("only http and https addresses are fetched: " + url);
    return std::make_unique<CurlRequest>(url, settings);
}

}  // namespace Engine::Web
