#pragma once
// A text holder that the localization service refreshes: text labels and view presenters.
#include "framework/localization/SystemLanguage.h"
#include "engine/core/Weak.h"

namespace Kestra::Localization {

class ILocalizable {
public:
    virtual ~ILocalizable() = default;

    // Shows the holder's texts again; called while the holder is registered, at registration and
    // at every language change.
    virtual void OnLocalizing(SystemLanguage language) = 0;

    // Expires when the holder is destroyed, so the service skips a holder that went away without
    // unregistering instead of calling into freed memory. A copied holder gets a lifetime of its own.
    Engine::Weak<const Engine::Trackable> Lifetime() const { return &_lifetime; }

private:
    Engine::Trackable _lifetime;
};

}  // namespace Kestra::Localization
