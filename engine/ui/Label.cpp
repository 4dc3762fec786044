/*
 * Lays out text, rasterizes it into a texture and draws that as one quad. Populate takes a layout
 * from one of two cache slots, wrapped or unwrapped, has Compose redraw the texture if its key
 * changed, and places the quad inside the margins. A layout's generation number links the two
 * stages: a rebuilt layout gets a new number, which makes the composed texture stale.
 */
#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {
namespace {

// Room around the text for glyphs that reach past their advance box.
constexpr int kPad = 2;
// Larger text is cut off at this size, not scaled, because the quad follows the texture's size and
// BlendGlyph clips.
constexpr int kMaxTextureSide = 4096;

// The share of the free space that goes before the text.
float AlignFactor(TextAlignment a) { return a == TextAlignment::Left ? 0 : a == TextAlignment::Center ? 0.5f : 1; }
float AlignFactor(VerticalAlignment a) {
    return a == VerticalAlignment::Top ? 0 : a == VerticalAlignment::Middle ? 0.5f : 1;
}

// Straight-alpha "over" of one coverage sample in `color` onto an RGBA pixel.
void Blend(uint8_t* pixel, Color color, uint8_t coverage) {
    float sa = color.a * coverage / 255.0f;
    // Besides saving work, this keeps outA above zero for the division below.
    if (sa <= 0) return;
    float da = pixel[3] / 255.0f;
    float outA = sa + da * (1 - sa);
    auto channel = [&](float s, uint8_t d) {
        return static_cast<uint8_t>(std::clamp((s * sa + d / 255.0f * da * (1 - sa)) / outA, 0.0f, 1.0f) * 255 + 0.5f);
    };
    pixel[0] = channel(color.r, pixel[0]);
    pixel[1] = channel(color.g, pixel[1]);
    pixel[2] = channel(color.b, pixel[2]);
    pixel[3] = static_cast<uint8_t>(outA * 255 + 0.5f);
}

// Draws one glyph's coverage at (left, top) into an RGBA image, clipped to it.
void BlendGlyph(std::vector<uint8_t>& pixels, int width, int height, const GlyphBitmap& glyph, int left, int top,
                Color color) {
    // Starting past the hidden part keeps indices in range: a left of -3 starts at glyph column 3.
    for (int y = std::max(0, -top); y < glyph.height && top + y < height; ++y)
        for (int x = std::max(0, -left); x < glyph.width && left + x < width; ++x)
            Blend(&pixels[(static_cast<size_t>(top + y) * width + left + x) * 4], color,
                  glyph.coverage[static_cast<size_t>(y) * glyph.width + x]);
}

}  // namespace

void Label::SetFontSize(float size) {
    // Written as a negation so that NaN is rejected too.
    if (!(size > 0)) throw std::invalid_argument("font size must be positive");
    SetLayoutInput(Owner(), _fontSize, size);
}

Font& Label::UsedFont() const { return _font ? *_font : Font::Default(); }

Label::LayoutKey Label::KeyFor(float wrapWidth) const {
    // Holds what a layout depends on. Colour and alignment are absent because they affect only the
    // drawing.
    return {_text, _richText, {_fontSize, _bold}, &UsedFont(), wrapWidth};
}

const Label::CachedLayout& Label::Layout(std::optional<CachedLayout>& slot, float wrapWidth) const {
    LayoutKey key = KeyFor(wrapWidth);
    if (!slot || !(slot->key == key)) {
        auto runs = ParseRichText(_text, key.style, _richText);
        // Both slots draw from one counter, so a generation number names one layout even when the
        // label switches between wrapped and unwrapped.
        slot = CachedLayout{key, TextLayout::Build(runs, UsedFont(), key.style, wrapWidth), _cache.nextGeneration++};
    }
    return *slot;
}

float Label::WrapWidth() const {
    if (!_wordWrapping) return 0;
    // Can be zero or negative when the margins use up the rectangle; callers then take the
    // unwrapped layout.
    return GetRectTransform().GetRect().width - _margins.left - _margins.right;
}

float Label::PreferredWidth() const {
    // Measured without wrapping, so the result does not depend on the width the layout is about to
    // set.
    return Layout(_cache.unwrapped, 0).layout.Width() + _margins.left + _margins.right;
}

// Depends on the current width, so the width must be settled before this is asked.
float Label::PreferredHeight() const { return CurrentLayout().Height() + _margins.top + _margins.bottom; }

const TextLayout& Label::CurrentLayout() const {
    float width = WrapWidth();
    // Without wrapping, the wrapped layout is the unwrapped one: no second build.
    if (width <= 0) return Layout(_cache.unwrapped, 0).layout;
    return Layout(_cache.wrapped, width).layout;
}

void Label::Populate(UiMesh& mesh, float pixelsPerUnit) {
    float width = WrapWidth();
    const CachedLayout& layout = width > 0 ? Layout(_cache.wrapped, width) : Layout(_cache.unwrapped, 0);
    if (layout.layout.Lines().empty() || pixelsPerUnit <= 0) return;
    Compose(layout, pixelsPerUnit);
    if (!_cache.texture) return;

    Rect rect = GetRectTransform().GetRect();
    Rect inner{rect.x + _margins.left, rect.y + _margins.bottom, rect.width - _margins.left - _margins.right,
               rect.height - _margins.top - _margins.bottom};
    // The block takes its share of the free space: 200 inside, 120 of text and Center put it 40
    // from the left.
    float blockLeft = inner.x + (inner.width - layout.layout.Width()) * AlignFactor(_alignment);
    float blockTop = inner.y + inner.height - (inner.height - layout.layout.Height()) * AlignFactor(_verticalAlignment);
    float padUnits = kPad / pixelsPerUnit;
    // The texture has a border of kPad pixels, so the quad is moved out by as much and the text
    // itself lands on the block. The rectangle's y is its bottom edge, hence the subtracted
    // height.
    Rect area{blockLeft - padUnits, blockTop + padUnits - _cache.texture->Height() / pixelsPerUnit,
              _cache.texture->Width() / pixelsPerUnit, _cache.texture->Height() / pixelsPerUnit};
    mesh.texture = _cache.texture.get();
    // Red, green and blue are already in the texels, so white leaves them unchanged and the vertex
    // adds the alpha.
    mesh.AddQuad(area, {0, 0}, {1, 1}, Color::White().WithAlpha(GetColor().a));
}

void Label::Compose(const CachedLayout& layout, float pixelsPerUnit) {
    Color base = GetColor();
    // Alpha is left out on purpose; with it, a fade would rasterize the text again at every step.
    ComposeKey key{layout.generation, pixelsPerUnit, base.r, base.g, base.b, _alignment};
    if (_cache.composed && *_cache.composed == key) return;
    _cache.composed = key;

    const TextLayout& text = layout.layout;
    // A width of 100.3 units at scale 2 gives 201 pixels, plus 4 of padding: 205.
    int width = std::min(static_cast<int>(std::ceil(text.Width() * pixelsPerUnit)) + 2 * kPad, kMaxTextureSide);
    int height = std::min(static_cast<int>(std::ceil(text.Height() * pixelsPerUnit)) + 2 * kPad, kMaxTextureSide);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    Font& font = UsedFont();
    for (const TextLine& line : text.Lines()) {
        // Aligns the line within the block, whose width is the text's; Populate aligns the block
        // within the rectangle.
        float lineLeft = (text.Width() - line.width) * AlignFactor(_alignment);
        float baseline = (line.top + line.ascent) * pixelsPerUnit + kPad;
        for (size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
            const PlacedGlyph& g = text.Glyphs()[i];
            int pixelSize = std::max(1, static_cast<int>(std::lround(g.style.size * pixelsPerUnit)));
            const GlyphBitmap* bitmap = font.Glyph(g.codePoint, g.style.bold, pixelSize);
            if (!bitmap) continue;
            int left = static_cast<int>(std::lround((lineLeft + g.x) * pixelsPerUnit)) + kPad + bitmap->left;
            // The bitmap's top counts up from the baseline while image rows run down, so it is
            // subtracted.
            int top = static_cast<int>(std::lround(baseline)) - bitmap->top;
            // A glyph's own colour wins; the label's is used opaque, since its alpha is applied on
            // the quad.
            BlendGlyph(pixels, width, height, *bitmap, left, top, g.color.value_or(base.WithAlpha(1)));
        }
    }
    // A texture of the same size is reused and overwritten in full, so no old text remains.
    if (!_cache.texture || _cache.texture->Width() != width || _cache.texture->Height() != height) {
        _cache.texture = Texture::Create(width, height);
        _cache.texture->SetName("label");
    }
    _cache.texture->Write(0, 0, width, height, pixels.data(), width * 4);
}

}  // namespace Engine
