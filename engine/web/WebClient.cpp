/*
 * Keeps one process-wide override pointer: Current returns that client when it is set, and
 * otherwise a curl client built on first need.
 */
#include "engine/web/WebClient.h"

#include "engine/web/curl/CurlWebClient.h"

namespace Engine::Web {
namespace {

IWebClient*& Override() {
    static IWebClient* client = nullptr;
    return client;
}

}  // namespace

IWebClient& WebClient::Current() {
    if (IWebClient* client = Override()) return *client;
    static CurlWebClient curl;
    return curl;
}

// Scopes must end in reverse order, since each restores the pointer it found.
ScopedWebClient::ScopedWebClient(std::unique_ptr<IWebClient> client)
    : _client(std::move(client)), _previous(Override()) {
    Override() = _client.get();
}

ScopedWebClient::~ScopedWebClient() { Override() = _previous; }

}  // namespace Engine::Web
