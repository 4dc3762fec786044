#pragma once
// The libcurl web client. Each request is one easy handle in a multi handle of its own, so Poll
// advances exactly that transfer and never waits for the network.
#include "engine/web/WebRequest.h"

namespace Engine::Web {

class CurlWebClient final : public IWebClient {
public:
    CurlWebClient();
    std::unique_ptr<IWebRequest> Get(std::string url, const WebRequestSettings& settings) override;
};

}  // namespace Engine::Web
