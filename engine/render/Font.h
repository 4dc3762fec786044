#pragma once
// A typeface as text layout and drawing need it, backend-free: metrics and advances for measuring
// (in pixels at the style's size, scaling linearly, so layout does not depend on the screen), and
// glyph coverage bitmaps rasterized at a whole pixel size for drawing. The SDL_ttf implementation
// lives in engine/render/sdl/; MonospaceFont stands in where no font is loaded.
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine {

struct FontStyle {
    float size = 32;  // the em size, in the caller's units
    bool bold = false;

    bool operator==(const FontStyle&) const = default;
};

struct FontMetrics {
    float ascent = 0;      // above the baseline
    float descent = 0;     // below the baseline, positive
    float lineHeight = 0;  // baseline to baseline
};

struct GlyphBitmap {
    int width = 0, height = 0;
    int left = 0;                   // pixels from the pen position to the bitmap's left edge
    int top = 0;                    // pixels from the baseline up to the bitmap's top edge
    std::vector<uint8_t> coverage;  // width * height, 0..255, rows top to bottom
};

class Font {
public:
    virtual ~Font() = default;

    virtual FontMetrics Metrics(const FontStyle& style) const = 0;
    virtual float Advance(char32_t codePoint, const FontStyle& style) const = 0;
    virtual float Kerning(char32_t previous, char32_t codePoint, const FontStyle& style) const = 0;
    // The glyph at `pixelSize`, cached by the font; null when it has no pixels (a space) or the font
    // draws nothing.
    virtual const GlyphBitmap* Glyph(char32_t codePoint, bool bold, int pixelSize) = 0;
    // Whether the typeface has the code point (without it, a replacement box is drawn). A font
    // that cannot tell says it has.
    virtual bool HasGlyph(char32_t codePoint) const {
        (void)codePoint;
        return true;
    }

    // The font labels use when they name none: the one the running display installed, otherwise a
    // MonospaceFont.
    static Font& Default();
    // Installs `font` as the default (null: back to the stand-in); returns the one it replaces.
    static std::shared_ptr<Font> SetDefault(std::shared_ptr<Font> font);
};

// Every code point half an em wide, lines 1.2 em apart, no pixels: deterministic measuring for
// tests and runs without a display.
class MonospaceFont final : public Font {
public:
    FontMetrics Metrics(const FontStyle& style) const override;
    float Advance(char32_t codePoint, const FontStyle& style) const override;
    float Kerning(char32_t, char32_t, const FontStyle&) const override { return 0; }
    const GlyphBitmap* Glyph(char32_t, bool, int) override { return nullptr; }
};

}  // namespace Engine
