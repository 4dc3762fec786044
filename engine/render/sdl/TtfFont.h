#pragma once
// Font through SDL_ttf. Measuring uses one face per weight opened at a reference size and scales
// linearly; drawing opens a face per weight and pixel size and keeps every glyph it rasterized.
#include "engine/render/Font.h"
#include "engine/render/sdl/SdlHandles.h"

#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

namespace Engine::Sdl {

struct TtfFontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using TtfFontPtr = std::unique_ptr<TTF_Font, TtfFontDeleter>;

// Holds SDL_ttf initialized (it counts the holders).
class TtfGuard {
public:
    TtfGuard();
    ~TtfGuard() { TTF_Quit(); }
    TtfGuard(const TtfGuard&) = delete;
    TtfGuard& operator=(const TtfGuard&) = delete;
};

class TtfFont final : public Font {
public:
    TtfFont(std::string regularPath, std::string boldPath);

    FontMetrics Metrics(const FontStyle& style) const override;
    float Advance(char32_t codePoint, const FontStyle& style) const override;
    float Kerning(char32_t previous, char32_t codePoint, const FontStyle& style) const override;
    const GlyphBitmap* Glyph(char32_t codePoint, bool bold, int pixelSize) override;
    bool HasGlyph(char32_t codePoint) const override;

private:
    TTF_Font* Face(bool bold, int pixelSize);
    TTF_Font* Reference(bool bold) const { return bold ? _referenceBold.get() : _reference.get(); }
    static TtfFontPtr Open(const std::string& path, int size);
    std::optional<GlyphBitmap> Rasterize(TTF_Font* face, char32_t codePoint) const;

    TtfGuard _ttf;
    std::string _regularPath;
    std::string _boldPath;
    TtfFontPtr _reference;
    TtfFontPtr _referenceBold;
    mutable std::unordered_map<uint64_t, float> _advances;  // at the reference size
    std::map<std::pair<bool, int>, TtfFontPtr> _faces;
    std::unordered_map<uint64_t, std::optional<GlyphBitmap>> _glyphs;
};

}  // namespace Engine::Sdl
