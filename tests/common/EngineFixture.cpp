#include "tests/common/EngineFixture.h"

namespace Testing {

// The console stays quiet in tests; the capture still sees every entry.
EngineFixture::EngineFixture() { Engine::Log::SetEnabled(false); }

}  // namespace Testing
