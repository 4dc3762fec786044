#pragma once
// The vibration service contract, looked up in the service locator; and the desktop's stand-in,
// which has no vibrator and records what it was asked to do.
#include "framework/services/ServiceLocator.h"

#include <string>
#include <vector>

namespace Game {

class IVibrationService : public Kestra::Services::IService {
public:
    virtual void Play() = 0;
    virtual void PlayLoopDefault() = 0;
    virtual void PlayLoopStrong() = 0;
    virtual void PlayLoopWeak() = 0;
    virtual void Stop() = 0;
    virtual bool HasVibrator() const = 0;
    virtual void Disable() = 0;
    virtual void Enable() = 0;
    // Whether vibrations may play at all (the player's setting).
    virtual void SetActive(bool active) = 0;
};

class DesktopVibrationService final : public IVibrationService {
public:
    void Play() override { _calls.emplace_back("Play"); }
    void PlayLoopDefault() override { _calls.emplace_back("PlayLoopDefault"); }
    void PlayLoopStrong() override { _calls.emplace_back("PlayLoopStrong"); }
    void PlayLoopWeak() override { _calls.emplace_back("PlayLoopWeak"); }
    void Stop() override { _calls.emplace_back("Stop"); }
    bool HasVibrator() const override { return false; }
    void Disable() override { _calls.emplace_back("Disable"); }
    void Enable() override { _calls.emplace_back("Enable"); }
    void SetActive(bool active) override {
        _active = active;
        _calls.emplace_back(active ? "SetActive true" : "SetActive false");
    }

    bool Active() const { return _active; }
    // Every call in order, as "Play" or "SetActive false".
    const std::vector<std::string>& Calls() const { return _calls; }

private:
    bool _active = true;
    std::vector<std::string> _calls;
};

}  // namespace Game
