#pragma once
// A web client without a network: every request fails at once with the same error, as when the
// device is offline.
#include "engine/web/WebRequest.h"

namespace Engine::Web {

class NullWebClient final : public IWebClient {
public:
    std::unique_ptr<IWebRequest> Get(std::string url, const WebRequestSettings& settings) override;
};

}  // namespace Engine::Web
