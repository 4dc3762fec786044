#include "engine/render/RenderBackend.h"

#include "engine/core/Log.h"

namespace Engine {

bool NullRenderBackend::SaveScreenshot(const std::string& path) const {
    Log::Error("Cannot save screenshot {0}: the null renderer keeps no pixels", path);
    return false;
}

}  // namespace Engine
