/*
 * Asks the current host whether quitting was requested; without a host, false.
 */
#include "framework/services/SceneSingleton.h"

#include "engine/loop/Host.h"

namespace Kestra::Util {

bool ApplicationIsQuitting() { return Engine::Host::Exists() && Engine::Host::Current().QuitRequested(); }

}  // namespace Kestra::Util
