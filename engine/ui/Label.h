#pragma once
// A UI text: plain or rich (RichText.h), wrapped at its rectangle's width inside its margins,
// aligned horizontally and vertically, reporting its preferred size to the layout. The text is
// laid out only when something that changes the layout changes, and rasterized into a texture of
// its own only when the layout, the colour or the canvas scale changes, so a still label costs one
// quad a frame. The colour's alpha (fades) changes nothing but the quad.
#include "engine/render/Font.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/TextLayout.h"

#include <memory>
#include <optional>
#include <string>

namespace Engine {

enum class TextAlignment { Left, Center, Right };
enum class VerticalAlignment { Top, Middle, Bottom };

struct Margins {
    float left = 0, top = 0, right = 0, bottom = 0;  // canvas units inside the rectangle

    bool operator==(const Margins&) const = default;
};

class Label : public ComponentOf<Label, Graphic>, public ILayoutElement {
public:
    const std::string& Text() const { return _text; }
    void SetText(std::string text) { SetLayoutInput(Owner(), _text, std::move(text)); }
    void AppendText(std::string_view text) {
        _text.append(text);
        MarkLayoutDirty(Owner());
    }
    bool RichText() const { return _richText; }
    void SetRichText(bool rich) { SetLayoutInput(Owner(), _richText, rich); }
    float FontSize() const { return _fontSize; }  // canvas units
    void SetFontSize(float size);
    bool Bold() const { return _bold; }
    void SetBold(bool bold) { SetLayoutInput(Owner(), _bold, bold); }
    TextAlignment Alignment() const { return _alignment; }
    void SetAlignment(TextAlignment alignment) { _alignment = alignment; }
    VerticalAlignment GetVerticalAlignment() const { return _verticalAlignment; }
    void SetVerticalAlignment(VerticalAlignment alignment) { _verticalAlignment = alignment; }
    const Margins& GetMargins() const { return _margins; }
    void SetMargins(Margins margins) { SetLayoutInput(Owner(), _margins, margins); }
    // Wrapping at the width inside the margins (a width of zero or less does not wrap).
    bool WordWrapping() const { return _wordWrapping; }
    void SetWordWrapping(bool wrap) { SetLayoutInput(Owner(), _wordWrapping, wrap); }
    // Null: Font::Default().
    const std::shared_ptr<Font>& GetFont() const { return _font; }
    void SetFont(std::shared_ptr<Font> font) { SetLayoutInput(Owner(), _font, std::move(font)); }

    // Unwrapped width of the text plus the margins.
    float PreferredWidth() const override;
    // Height of the text wrapped at the current width, plus the margins.
    float PreferredHeight() const override;
    // The text as it is drawn now.
    const TextLayout& CurrentLayout() const;

    void Populate(UiMesh& mesh, float pixelsPerUnit) override;

protected:
    void OnEnable() override { MarkLayoutDirty(Owner()); }
    void OnDisable() override { MarkLayoutDirty(Owner()); }

private:
    struct LayoutKey {
        std::string text;
        bool rich = false;
        FontStyle style;
        const Font* font = nullptr;
        float wrapWidth = 0;
        bool operator==(const LayoutKey&) const = default;
    };
    struct CachedLayout {
        LayoutKey key;
        TextLayout layout;
        uint64_t generation = 0;
    };
    struct ComposeKey {
        uint64_t generation = 0;
        float pixelsPerUnit = 0;
        float r = 0, g = 0, b = 0;
        TextAlignment alignment = TextAlignment::Left;
        bool operator==(const ComposeKey&) const = default;
    };
    // Caches are per label: a copy starts without them rather than sharing a texture.
    struct Cache {
        Cache() = default;
        Cache(const Cache&) {}
        Cache& operator=(const Cache&) { return *this; }
        std::optional<CachedLayout> unwrapped, wrapped;
        std::optional<ComposeKey> composed;
        std::shared_ptr<Texture> texture;
        uint64_t nextGeneration = 1;
    };

    Font& UsedFont() const;
    LayoutKey KeyFor(float wrapWidth) const;
    const CachedLayout& Layout(std::optional<CachedLayout>& slot, float wrapWidth) const;
    float WrapWidth() const;
    void Compose(const CachedLayout& layout, float pixelsPerUnit);

    std::string _text;
    bool _richText = true;
    float _fontSize = 36;
    bool _bold = false;
    TextAlignment _alignment = TextAlignment::Left;
    VerticalAlignment _verticalAlignment = VerticalAlignment::Top;
    Margins _margins;
    bool _wordWrapping = true;
    std::shared_ptr<Font> _font;
    mutable Cache _cache;
};

}  // namespace Engine
