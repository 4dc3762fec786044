#include "game/player/LayoutProblems.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <optional>

namespace Game::Player {
namespace {

// Layout works in floats; half a unit is no problem anyone sees.
constexpr float kSlack = 0.5f;

std::string PathOf(const Engine::GameObject& object) {
    std::string path = object.Name();
    for (const Engine::GameObject* parent = object.Parent(); parent; parent = parent->Parent())
        path = parent->Name() + "/" + path;
    return path;
}

bool Clipped(const Engine::Label& label, const Engine::RectTransform& rect) {
    const Engine::TextLayout& layout = label.CurrentLayout();
    const Engine::Margins& margins = label.GetMargins();
    const Engine::Vec2 size = rect.Size();
    return layout.Width() > size.x - margins.left - margins.right + kSlack ||
           layout.Height() > size.y - margins.top - margins.bottom + kSlack;
}

// The screen's rectangle for `rect`: its root canvas's; none for the root itself or a rectangle
// outside every canvas.
std::optional<Engine::Rect> ScreenOf(const Engine::RectTransform& rect) {
    Engine::Canvas* root = rect.LayoutRoot();
    const auto* screenRect = root ? root->Owner().GetComponent<Engine::RectTransform>() : nullptr;
    if (!screenRect || screenRect == &rect) return std::nullopt;
    return screenRect->WorldBounds();
}

bool OffScreen(const Engine::Rect& label, const std::optional<Engine::Rect>& screen) {
    if (!screen) return false;
    return label.x < screen->x - kSlack || label.Max().x > screen->Max().x + kSlack || label.y < screen->y - kSlack ||
           label.Max().y > screen->Max().y + kSlack;
}

bool MissesGlyph(const Engine::Label& label) {
    const Engine::Font& font = label.GetFont() ? *label.GetFont() : Engine::Font::Default();
    const auto& glyphs = label.CurrentLayout().Glyphs();
    return std::any_of(glyphs.begin(), glyphs.end(),
                       [&](const Engine::PlacedGlyph& glyph) { return !font.HasGlyph(glyph.codePoint); });
}

}  // namespace

void LayoutInspector::Inspect(Engine::World& world, const std::function<void(const LayoutProblem&)>& report) {
    world.FindAll(_labels);
    for (Engine::Label* label : _labels) {
        // An invisible label (the speech bubble's sizing copy) shows nothing to clip.
        if (label->Text().empty() || label->Alpha() <= 0) continue;
        const auto* rect = label->Owner().GetComponent<Engine::RectTransform>();
        // A hidden view's canvas is disabled: nothing of it is drawn.
        if (!rect || (rect->LayoutRoot() && !rect->LayoutRoot()->Enabled())) continue;
        // What the checks read; the same as last frame gives the same answers, already reported.
        Looked now{label->Text(), rect->WorldBounds(), ScreenOf(*rect), label->FontSize(), label->Bold(),
                   label->WordWrapping(), label->GetFont() ? label->GetFont().get() : &Engine::Font::Default()};
        auto [last, first] = _looked.try_emplace(label, now);
        if (!first && last->second == now) continue;
        last->second = std::move(now);
        auto check = [&](std::string_view kind, bool found) {
            if (!found) return;
            auto [entry, added] = _reported.try_emplace({label, kind}, label->Text());
            const bool sameText = !added && label->Text().starts_with(entry->second);
            entry->second = label->Text();
            if (!sameText) report({kind, PathOf(label->Owner()), label->Text()});
        };
        check(kClipped, Clipped(*label, *rect));
        check(kOffScreen, OffScreen(last->second.bounds, last->second.screen));
        check(kMissingGlyph, MissesGlyph(*label));
    }
}

}  // namespace Game::Player
