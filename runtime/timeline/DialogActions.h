#pragma once
// Speech bubbles: one localized text in a comic-style bubble, typed out character by character.
#include "engine/assets/AssetHandle.h"
#include "engine/core/Weak.h"
#include "runtime/actions/AsyncAction.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace Quill::Timeline::Views {
class ShowDialogView;
}
namespace Engine {
class GameObject;
}
namespace Quill::Timeline {
class TimelineFactory;
}

namespace Quill::Timeline::Dialog {

// Plays "Think", spawns a "DialogCanvasOverlay" bubble sized for the whole text, types the text
// one code point at a time, then waits `timeSleep` milliseconds and completes. With `autoHide` the
// bubble goes back to the pool `timeSleep` milliseconds later; without, it stays. A cancellation
// while typing or pausing leaves the bubble with what was typed.
class ShowDialog final : public Quill::Actions::Async::BaseAsyncAction {
public:
    // `positionType` is "left" or "right", the side the tail points to; `typingMs` is the time
    // budget of the whole text; sizes and offsets are UI units of the overlay.
    ShowDialog(std::string localizeId, bool autoHide, std::string positionType, float fontSize, int32_t typingMs,
               int32_t timeSleep, float offsetX, float offsetY, float offsetTailX);

protected:
    Engine::Task<> OnExecute(Engine::CancellationToken cancellationToken) override;

private:
    Quill::Timeline::Views::ShowDialogView& Spawn();
    void SizeBubble(Quill::Timeline::Views::ShowDialogView& view, const std::string& text) const;
    Engine::Task<> Type(std::string text, Engine::CancellationToken cancellationToken);
    void HideLater(Engine::GameObject& bubble) const;

    const float _fontSize;  // of both labels, and their margin unit
    const float _offsetTailX;
    const std::string _positionType;
    const int32_t _typingMs;
    Engine::Weak<Quill::Timeline::Views::ShowDialogView> _showDialogView;
    const int32_t _timeSleep;  // milliseconds
    const float _offsetX;
    const float _offsetY;
    const std::string _localizeId;
    const bool _autoHide;
    Engine::AssetHandle<Engine::GameObject> _loader;  // keeps the template loaded for later runs
};

// Milliseconds to wait after each character so that the whole text takes `typingMs`: every code
// point counts, spaces and line breaks included; 0 for an empty text.
int32_t CharacterDelay(std::string_view text, int32_t typingMs);

// The factory operation ShowDialog(...).
struct DialogTimeline {
    static std::shared_ptr<Timeline::Dialog::ShowDialog> ShowDialog(
        const Quill::Timeline::TimelineFactory& timelineFactory, std::string localizeId, bool autoHide,
        std::string positionType, float fontSize, int32_t typingMs, int32_t timeSleep, float offsetX, float offsetY,
        float offsetTailX);
};

}  // namespace Quill::Timeline::Dialog
