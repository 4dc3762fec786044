/*
 * Returns requests that are already done, with the address in their error text.
 */
#include "engine/web/null/NullWebClient.h"

namespace Engine::Web {

std::unique_ptr<IWebRequest> NullWebClient::Get(std::string url, const WebRequestSettings&) {
    return std::make_unique<FailedWebRequest>("no network: " + url);
}

}  // namespace Engine::Web
