#pragma once
// The web client that requests go through: libcurl's unless a ScopedWebClient puts another one in
// its place for as long as it lives (a null client for runs that must stay off the network).
#include "engine/web/WebRequest.h"

#include <memory>

namespace Engine::Web {

class WebClient {
public:
    static IWebClient& Current();
};

class [[nodiscard]] ScopedWebClient {
public:
    explicit ScopedWebClient(std::unique_ptr<IWebClient> client);
    ~ScopedWebClient();
    ScopedWebClient(const ScopedWebClient&) = delete;
    ScopedWebClient& operator=(const ScopedWebClient&) = delete;

private:
    std::unique_ptr<IWebClient> _client;
    IWebClient* _previous;
};

}  // namespace Engine::Web
