/*
 * Plays a speech bubble from spawning to its optional removal. A run loads the template, spawns a
 * pooled bubble, looks the text up and sizes the bubble for all of it, and only then types that
 * text into the emptied content label. The view is held weakly, so typing keeps its pace even if
 * the bubble is destroyed midway. Removal is left to a timer that can fire after the action has
 * completed, which is why it captures copies and not the action.
 */
#include "runtime/timeline/DialogActions.h"

#include "framework/localization/ILocalizationService.h"
#include "engine/audio/AudioKit.h"
#include "engine/core/GameObject.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tweens.h"
#include "framework/services/IPoolService.h"
#include "runtime/timeline/ContentProblem.h"
#include "runtime/timeline/DialogView.h"
#include "runtime/timeline/ImmediateAction.h"
#include "runtime/timeline/TimelineTrace.h"

#include <algorithm>
#include <stdexcept>
#include <utf8.h>

namespace Quill::Timeline::Dialog {

using Quill::Timeline::Views::ShowDialogView;

namespace {

// Looks the service up on each call and throws when there is none, so callers can use the
// reference unchecked.
const Kestra::Localization::ILocalizationService& LocalizationService() {
    auto* service = Kestra::Services::ServiceLocator::GetService<Kestra::Localization::ILocalizationService>();
    if (!service) throw std::logic_error("No localization service is registered to look texts up with");
    return *service;
}

}  // namespace

ShowDialog::ShowDialog(std::string localizeId, bool autoHide, std::string positionType, float fontSize,
                       int32_t typingMs, int32_t timeSleep, float offsetX, float offsetY, float offsetTailX)
    : _fontSize(fontSize),
      _offsetTailX(offsetTailX),
      _positionType(std::move(positionType)),
      _typingMs(typingMs),
      _timeSleep(timeSleep),
      _offsetX(offsetX),
      _offsetY(offsetY),
      _localizeId(std::move(localizeId)),
      _autoHide(autoHide) {}

Engine::Task<> ShowDialog::OnExecute(Engine::CancellationToken cancellationToken) {
    Quill::Timeline::PlayAtFullVolume("Think");
    _loader = co_await Quill::Timeline::LoadTemplate("DialogCanvasOverlay");
    ShowDialogView& view = Spawn();
    // Texts come from content: a broken byte must not stop the bubble.
    std::string text = utf8::replace_invalid(LocalizationService().GetLocalizedString(_localizeId));
    const std::vector<std::string> known = LocalizationService().TextIds();
    // An empty id list gives nothing to check against, so nothing is reported. An unknown id is
    // reported, yet the bubble still shows whatever the lookup returned.
    if (!known.empty() && std::ranges::find(known, _localizeId) == known.end())
        Quill::Timeline::ReportProblem(Place(), Quill::Timeline::ProblemKind::Text, _localizeId, known);
    SizeBubble(view, text);
    Quill::Timeline::TimelineTrace::Emit("dialog", {{"id", _localizeId}, {"text", text}, {"side", _positionType}});
    view.SetStyleTextContent(_fontSize, _fontSize);
    // A pooled bubble may still hold the text of its previous use.
    view.SetTextContent("");
    co_await Type(std::move(text), cancellationToken);
    co_await Engine::Delay(_timeSleep, Engine::DelayType::Scaled, cancellationToken);
    // The timer starts only after the pause above: with timeSleep 1400 the bubble goes about 2.8
    // seconds after typing ends.
    if (_autoHide && _showDialogView) HideLater(_showDialogView->Owner());
}

ShowDialogView& ShowDialog::Spawn() {
    Engine::GameObject& bubble =
        Quill::Timeline::PoolService().Spawn(*_loader.Result(), Engine::Vec3{}, Engine::Rotation::Identity());
    _showDialogView = bubble.GetComponent<ShowDialogView>();
    if (!_showDialogView) throw std::runtime_error("The template DialogCanvasOverlay has no ShowDialogView component");
    return *_showDialogView;
}

// The whole text is set in the fixed label first and its size copied for the content label, so the
// bubble has its final size before typing starts. KeepOnScreen comes last because it depends on
// the position and size set before it.
void ShowDialog::SizeBubble(ShowDialogView& view, const std::string& text) const {
    view.SetRectPosition(_offsetX, _offsetY);
    view.SetTextFixedSize("");
    view.SetStyleTextFixed(_fontSize, _fontSize);
    view.SetTextFixedSize(text);
    view.CopySizeFixedTextForContent();
    view.SetTail(_positionType);
    view.SetOffsetTailX(_offsetTailX);
    view.KeepOnScreen();
}

Engine::Task<> ShowDialog::Type(std::string text, Engine::CancellationToken cancellationToken) {
    const int32_t delay = CharacterDelay(text, _typingMs);
    for (auto next = text.begin(); next != text.end();) {
        auto character = next;
        // Steps over one whole code point, so a two-byte letter is pushed as one piece. The
        // unchecked calls rely on OnExecute having replaced invalid bytes; on broken UTF-8 they
        // could run past the end.
        utf8::unchecked::next(next);
        if (_showDialogView) _showDialogView->PushCharToContent(std::string_view(&*character, next - character));
        co_await Engine::Delay(delay, Engine::DelayType::Scaled, cancellationToken);
    }
}

void ShowDialog::HideLater(Engine::GameObject& bubble) const {
    // A one-shot timer in game time, like the pause before it, so a paused game keeps the bubble
    // up; it is dropped if the bubble is destroyed first.
    Engine::Weak<Engine::GameObject> target = &bubble;
    // The interval is in seconds. The cast comes before the division, so 1400 gives 1.4 and not 1.
    Engine::Tweens::CreateSequence({.target = &bubble})
        .AppendInterval(static_cast<float>(_timeSleep) / 1000)
        .AppendCallback([target, id = _localizeId] {
            auto* pool = Kestra::Services::ServiceLocator::GetService<Kestra::Pools::IPoolService>();
            // Both are tested when the timer fires, since the bubble or the pool service may be
            // gone by then.
            if (!target || !pool) return;
            pool->Despawn(*target);
            Quill::Timeline::TimelineTrace::Emit("dialogHidden", {{"id", std::string_view(id)}});
        });
}

// The division rounds down, so typing may end slightly early: 900 ms over 7 code points gives 128
// each, 896 in all. A budget smaller than the count gives 0.
int32_t CharacterDelay(std::string_view text, int32_t typingMs) {
    auto count = utf8::unchecked::distance(text.begin(), text.end());
    return count > 0 ? static_cast<int32_t>(typingMs / count) : 0;
}

std::shared_ptr<Timeline::Dialog::ShowDialog> DialogTimeline::ShowDialog(
    const Quill::Timeline::TimelineFactory&, std::string localizeId, bool autoHide, std::string positionType,
    float fontSize, int32_t typingMs, int32_t timeSleep, float offsetX, float offsetY, float offsetTailX) {
    // The text is rendered at this size: 20,000 would take gigabytes of glyphs.
    constexpr float kMaxFontSize = 512;
    // Written as a negated range so that NaN, which fails both comparisons, is rejected too. 512
    // itself passes; 0 does not.
    if (!(fontSize > 0 && fontSize <= kMaxFontSize))
        throw std::invalid_argument("fontSize must be above 0 and at most " + std::to_string(int(kMaxFontSize)));
    return std::make_shared<Timeline::Dialog::ShowDialog>(std::move(localizeId), autoHide, std::move(positionType),
                                                          fontSize, typingMs, timeSleep, offsetX, offsetY, offsetTailX);
}

}  // namespace Quill::Timeline::Dialog
