#pragma once
// Finds the texts the player cannot read whole: a visible label whose text is clipped by its box
// or that runs off the screen, and a glyph the font lacks. Each problem is reported once per
// label and text.
#include "engine/ui/RectTransform.h"

#include <array>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Engine {
class Font;
class Label;
class World;
}  // namespace Engine

namespace Game::Player {

// The kinds of problem, as the trace names them.
inline constexpr std::string_view kClipped = "clipped";
inline constexpr std::string_view kOffScreen = "offScreen";
inline constexpr std::string_view kMissingGlyph = "missingGlyph";
inline constexpr std::array<std::string_view, 3> kLayoutProblemKinds{kClipped, kOffScreen, kMissingGlyph};

struct LayoutProblem {
    std::string_view kind;  // one of kLayoutProblemKinds
    std::string object;     // the label's path from its root ("DialogCanvasOverlay/Box/Text")
    std::string text;       // the label's text when it was found
};

class LayoutInspector {
public:
    // Looks at every label of `world` that is shown, as the layout last placed it.
    void Inspect(Engine::World& world, const std::function<void(const LayoutProblem&)>& report);

private:
    // The text each label had when a kind of problem was last reported for it: a label typing on
    // is not reported again, a pooled one showing another text is.
    std::map<std::pair<const void*, std::string_view>, std::string> _reported;
    // What each label's checks last read: a label whose text, box, screen and font are as they
    // were is not measured again.
    struct Looked {
        std::string text;
        Engine::Rect bounds;
        std::optional<Engine::Rect> screen;
        float fontSize = 0;
        bool bold = false;
        bool wrapping = false;
        const Engine::Font* font = nullptr;
        bool operator==(const Looked&) const = default;
    };
    std::unordered_map<const Engine::Label*, Looked> _looked;
    std::vector<Engine::Label*> _labels;  // kept between frames for its capacity
};

}  // namespace Game::Player
