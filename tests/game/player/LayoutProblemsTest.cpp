/*
 * Checks which labels are reported as clipped, off screen or lacking a glyph, and when a report is
 * repeated. Labels are built on one canvas with a fixed-width font, so that text sizes can be
 * worked out by hand. One inspector lives through a whole test and remembers what it has reported,
 * so the order of the Inspect calls matters.
 */
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "game/player/LayoutProblems.h"
#include "tests/engine/ui/UiFixture.h"

#include <memory>

namespace {

using Game::Player::LayoutInspector;
using Game::Player::LayoutProblem;

// The stand-in font without the letter "ß".
class FontWithoutEszett final : public Engine::Font {
public:
    // Measurements come from the fixed-width font, so widths stay predictable and only HasGlyph
    // differs.
    Engine::FontMetrics Metrics(const Engine::FontStyle& style) const override { return mono.Metrics(style); }
    float Advance(char32_t c, const Engine::FontStyle& style) const override { return mono.Advance(c, style); }
    float Kerning(char32_t, char32_t, const Engine::FontStyle&) const override { return 0; }
    const Engine::GlyphBitmap* Glyph(char32_t, bool, int) override { return nullptr; }
    bool HasGlyph(char32_t c) const override { return c != U'ß'; }

private:
    Engine::MonospaceFont mono;
};

class LayoutProblemsTest : public Testing::UiFixture {
protected:
    // A 16-unit font: 8 units a character, lines 19.2 apart.
    Engine::Label& MakeLabel(Engine::Vec2 centre, Engine::Vec2 size, std::string text) {
        auto& label = MakeRect(canvas, "label", centre, size).AddComponent<Engine::Label>();
        label.SetFontSize(16);
        label.SetWordWrapping(false);
        label.SetText(std::move(text));
        return label;
    }

    std::vector<std::string> Inspect() {
        // A frame goes first, so that new labels and changed texts are laid out before they are
        // inspected. Each problem comes back as its kind, a space and the label's text.
        Step();
        std::vector<std::string> found;
        inspector.Inspect(world(), [&](const LayoutProblem& p) { found.push_back(std::string(p.kind) + " " + p.text); });
        return found;
    }

    Engine::GameObject& canvas = MakeCanvas("canvas");
    LayoutInspector inspector;
};

TEST_F(LayoutProblemsTest, ClippedOffScreenAndMissingGlyphsAreFound) {
    struct Case {
        Engine::Vec2 centre, size;
        const char* text;
        std::vector<std::string> found;
    };
    // At 8 units a character, "too long by far" needs 120 of 40 units. Two lines need 38.4 of 20
    // units in height. "Straße" is 48 wide and fits, which leaves the glyph as its only problem.
    const std::vector<Case> cases = {
        {{0, 0}, {200, 40}, "fits well", {}},
        {{0, 0}, {40, 40}, "too long by far", {"clipped too long by far"}},
        {{0, 0}, {200, 20}, "two\nlines", {"clipped two\nlines"}},
        {{250, 0}, {100, 40}, "edge", {"offScreen edge"}},
        {{0, 0}, {200, 40}, "Straße", {"missingGlyph Straße"}},
    };
    // The default font is shared by the process, so the old one is kept and put back after the
    // loop.
    auto previous = Engine::Font::SetDefault(std::make_shared<FontWithoutEszett>());
    for (const Case& c : cases) {
        auto& label = MakeLabel(c.centre, c.size, c.text);
        EXPECT_EQ(Inspect(), c.found) << c.text;
        // Gone before the next case, whose expected list holds only its own label.
        world().DestroyImmediate(label.Owner());
    }
    Engine::Font::SetDefault(previous);
}

TEST_F(LayoutProblemsTest, ALabelTypingOnIsReportedOnceAndAgainForAnotherText) {
    auto& label = MakeLabel({0, 0}, {40, 40}, "typing");
    // Six characters take 48 units of 40. Text added afterwards still overflows but brings no
    // second report; replacing the text does.
    EXPECT_EQ(Inspect(), std::vector<std::string>{"clipped typing"});
    label.AppendText(" on");
    EXPECT_EQ(Inspect(), std::vector<std::string>{});
    label.SetText("another text");
    EXPECT_EQ(Inspect(), std::vector<std::string>{"clipped another text"});
}

// A transparent label (the bubble's sizing copy) and one in a hidden view (its canvas disabled)
// show nothing to clip; the view's label is found again once it shows.
TEST_F(LayoutProblemsTest, WhatIsNotDrawnHasNoProblems) {
    // This label stays in the canvas to the end, so the later inspections also check that it
    // remains unreported.
    MakeLabel({0, 0}, {40, 40}, "hidden sizing copy").SetAlpha(0);
    EXPECT_EQ(Inspect(), std::vector<std::string>{});
    MakeLabel({0, 0}, {40, 40}, "in a hidden view");
    canvas.GetComponent<Engine::Canvas>()->SetEnabled(false);
    EXPECT_EQ(Inspect(), std::vector<std::string>{});
    canvas.GetComponent<Engine::Canvas>()->SetEnabled(true);
    // The inspection made while the canvas was disabled must not have marked the label as
    // reported, or nothing would be found here.
    EXPECT_EQ(Inspect(), std::vector<std::string>{"clipped in a hidden view"});
}

}  // namespace
