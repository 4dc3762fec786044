/*
 * Checks how labels measure their text and when they lay it out again. The sizes rest on the test
 * font, which at size 20 gives 10 per character and 24 per line. Layout work is observed through a
 * global build counter, so those tests compare counts rather than fixed numbers.
 */
#include "engine/ui/Label.h"
#include "tests/engine/ui/UiFixture.h"

namespace {

using Engine::Label;
using Engine::TextLayout;

class LabelTest : public Testing::UiFixture {
protected:
    LabelTest() : canvas(MakeCanvas("canvas")) {
        label = &MakeRect(canvas, "label", {0, 0}, {100, 100}).AddComponent<Label>();
        label->SetFontSize(20);
    }

    Engine::GameObject& canvas;
    Label* label = nullptr;
};

TEST_F(LabelTest, PreferredSizeIsTheUnwrappedWidthAndTheWrappedHeight) {
    label->SetText("aaaa bbbb cccc");  // 140 wide unwrapped
    label->SetMargins({10, 2, 10, 2});
    // 14 characters make 140, plus 10 of margin on either side. Inside the remaining 80 two words
    // need 90, so the text breaks after each word.
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 160);
    // 80 inside the margins: three lines.
    EXPECT_FLOAT_EQ(label->PreferredHeight(), 3 * 24 + 4);
    label->SetWordWrapping(false);
    EXPECT_FLOAT_EQ(label->PreferredHeight(), 24 + 4);
}

TEST_F(LabelTest, UnchangedTextIsNotLaidOutAgain) {
    // What the layout and the drawing ask of the label after a frame.
    auto builds = [&] {
        // The results are ignored: asking is what would trigger a new layout if the label were out
        // of date.
        label->PreferredWidth();
        label->PreferredHeight();
        return TextLayout::BuildCount();
    };
    label->SetText("Hello <b>there</b>, a longer text that wraps");
    Step();
    uint64_t afterFirstFrame = builds();
    Step(5);
    EXPECT_EQ(builds(), afterFirstFrame);

    label->AppendText("!");
    Step();
    uint64_t afterChange = builds();
    EXPECT_GT(afterChange, afterFirstFrame);
    label->SetColor({1, 0, 0, 0.5f});  // colour and alpha change the pixels, not the layout
    Step(3);
    EXPECT_EQ(builds(), afterChange);
}

TEST_F(LabelTest, ACopyHasItsOwnText) {
    label->SetText("original");
    Step();
    auto& copy = world().Instantiate(label->Owner(), &canvas.GetTransform());
    auto* copied = copy.GetComponent<Label>();
    // Changing the copy must leave the original at 8 characters, 80 wide.
    copied->SetText("copy");
    Step();
    EXPECT_EQ(label->Text(), "original");
    EXPECT_FLOAT_EQ(label->PreferredWidth(), 80);
    EXPECT_FLOAT_EQ(copied->PreferredWidth(), 40);
}

}  // namespace
