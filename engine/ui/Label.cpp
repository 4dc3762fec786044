#include "engine/ui/Label.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace Engine {
namespace {

// Room around the text for glyphs that reach past their advance box.
constexpr int kPad = 2;
constexpr int kMaxTextureSide = 4096;

float AlignFactor(TextAlignment a) { return a == TextAlignment::Left ? 0 : a == TextAlignment::Center ? 0.5f : 1; }
float AlignFactor(VerticalAlignment a) {
    return a == VerticalAlignment::Top ? 0 : a == VerticalAlignment::Middle ? 0.5f : 1;
}

// Straight-alpha "over" of one coverage sample in `color` onto an RGBA pixel.
void Blend(uint8_t* pixel, Color color, uint8_t coverage) {
    float sa = color.a * coverage / 255.0f;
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
    for (int y = std::max(0, -top); y < glyph.height && top + y < height; ++y)
        for (int x = std::max(0, -left); x < glyph.width && left + x < width; ++x)
            Blend(&pixels[(static_cast<size_t>(top + y) * width + left + x) * 4], color,
                  glyph.coverage[static_cast<size_t>(y) * glyph.width + x]);
}

}  // namespace

void Label::SetFontSize(float size) {
    if (!(size > 0)) throw std::invalid_argument("font size must be positive");
    SetLayoutInput(Owner(), fontSize_, size);
}

Font& Label::UsedFont() const { return font_ ? *font_ : Font::Default(); }

Label::LayoutKey Label::KeyFor(float wrapWidth) const {
    return {text_, richText_, {fontSize_, bold_}, &UsedFont(), wrapWidth};
}

const Label::CachedLayout& Label::Layout(std::optional<CachedLayout>& slot, float wrapWidth) const {
    LayoutKey key = KeyFor(wrapWidth);
    if (!slot || !(slot->key == key)) {
        auto runs = ParseRichText(text_, key.style, richText_);
        slot = CachedLayout{key, TextLayout::Build(runs, UsedFont(), key.style, wrapWidth), cache_.nextGeneration++};
    }
    return *slot;
}

float Label::WrapWidth() const {
    if (!wordWrapping_) return 0;
    return GetRectTransform().GetRect().width - margins_.left - margins_.right;
}

float Label::PreferredWidth() const {
    return Layout(cache_.unwrapped, 0).layout.Width() + margins_.left + margins_.right;
}

float Label::PreferredHeight() const { return CurrentLayout().Height() + margins_.top + margins_.bottom; }

const TextLayout& Label::CurrentLayout() const {
    float width = WrapWidth();
    // Without wrapping, the wrapped layout is the unwrapped one: no second build.
    if (width <= 0) return Layout(cache_.unwrapped, 0).layout;
    return Layout(cache_.wrapped, width).layout;
}

void Label::Populate(UiMesh& mesh, float pixelsPerUnit) {
    float width = WrapWidth();
    const CachedLayout& layout = width > 0 ? Layout(cache_.wrapped, width) : Layout(cache_.unwrapped, 0);
    if (layout.layout.Lines().empty() || pixelsPerUnit <= 0) return;
    Compose(layout, pixelsPerUnit);
    if (!cache_.texture) return;

    Rect rect = GetRectTransform().GetRect();
    Rect inner{rect.x + margins_.left, rect.y + margins_.bottom, rect.width - margins_.left - margins_.right,
               rect.height - margins_.top - margins_.bottom};
    float blockLeft = inner.x + (inner.width - layout.layout.Width()) * AlignFactor(alignment_);
    float blockTop = inner.y + inner.height - (inner.height - layout.layout.Height()) * AlignFactor(verticalAlignment_);
    float padUnits = kPad / pixelsPerUnit;
    Rect area{blockLeft - padUnits, blockTop + padUnits - cache_.texture->Height() / pixelsPerUnit,
              cache_.texture->Width() / pixelsPerUnit, cache_.texture->Height() / pixelsPerUnit};
    mesh.texture = cache_.texture.get();
    mesh.AddQuad(area, {0, 0}, {1, 1}, Color::White().WithAlpha(GetColor().a));
}

void Label::Compose(const CachedLayout& layout, float pixelsPerUnit) {
    Color base = GetColor();
    ComposeKey key{layout.generation, pixelsPerUnit, base.r, base.g, base.b, alignment_};
    if (cache_.composed && *cache_.composed == key) return;
    cache_.composed = key;

    const TextLayout& text = layout.layout;
    int width = std::min(static_cast<int>(std::ceil(text.Width() * pixelsPerUnit)) + 2 * kPad, kMaxTextureSide);
    int height = std::min(static_cast<int>(std::ceil(text.Height() * pixelsPerUnit)) + 2 * kPad, kMaxTextureSide);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4, 0);
    Font& font = UsedFont();
    for (const TextLine& line : text.Lines()) {
        float lineLeft = (text.Width() - line.width) * AlignFactor(alignment_);
        float baseline = (line.top + line.ascent) * pixelsPerUnit + kPad;
        for (size_t i = line.firstGlyph; i < line.firstGlyph + line.glyphCount; ++i) {
            const PlacedGlyph& g = text.Glyphs()[i];
            int pixelSize = std::max(1, static_cast<int>(std::lround(g.style.size * pixelsPerUnit)));
            const GlyphBitmap* bitmap = font.Glyph(g.codePoint, g.style.bold, pixelSize);
            if (!bitmap) continue;
            int left = static_cast<int>(std::lround((lineLeft + g.x) * pixelsPerUnit)) + kPad + bitmap->left;
            int top = static_cast<int>(std::lround(baseline)) - bitmap->top;
            BlendGlyph(pixels, width, height, *bitmap, left, top, g.color.value_or(base.WithAlpha(1)));
        }
    }
    if (!cache_.texture || cache_.texture->Width() != width || cache_.texture->Height() != height) {
        cache_.texture = Texture::Create(width, height);
        cache_.texture->SetName("label");
    }
    cache_.texture->Write(0, 0, width, height, pixels.data(), width * 4);
}

}  // namespace Engine
