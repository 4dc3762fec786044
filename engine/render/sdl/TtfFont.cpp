/*
 * Finds a regular and a bold font file, measures text with them and turns glyphs into coverage
 * bitmaps. LoadSystemFont looks for both files in the given directories, then through fc-match if
 * that is enabled, and builds the font from the paths. Metrics, Advance and Kerning read unhinted
 * faces at one fixed size and scale the results to the style. Glyph goes another way: it opens a
 * lightly hinted face at the exact pixel size, rasterizes, trims to the ink and caches the
 * outcome.
 */
#include "engine/render/sdl/TtfFont.h"

#include "engine/render/sdl/SdlBackends.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace Engine::Sdl {
namespace {

constexpr int kReferenceSize = 64;
// Rasterized glyphs kept before the cache starts over (a safety net against endless sizes).
constexpr size_t kMaxGlyphs = 8192;

// Code points end at 0x10FFFF and so fit in the low 21 bits; bit 21 holds the weight and the size
// starts at bit 22. Bold 'A' (0x41) at size 16 gives 0x41 + 0x200000 + 0x4000000 = 0x4200041.
uint64_t GlyphKey(char32_t codePoint, bool bold, int size) {
    return static_cast<uint64_t>(codePoint) | (static_cast<uint64_t>(bold) << 21) | (static_cast<uint64_t>(size) << 22);
}

// fontconfig's answer for a family and style, when it is the file asked for.
std::string AskFontconfig(const std::string& file, const char* pattern) {
    std::string command = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return {};
    char buffer[1024];
    std::string path;
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe.get())) path.append(buffer, n);
    // fc-match names its closest font even when the family is not installed, so a different file
    // name means a substitute and is turned down.
    return std::filesystem::path(path).filename() == file && std::filesystem::exists(path) ? path : std::string();
}

std::string Locate(const FontFiles& files, const std::string& file, const char* pattern) {
    for (const auto& directory : files.directories) {
        auto path = std::filesystem::path(directory) / file;
        if (std::filesystem::exists(path)) return path.string();
    }
    if (files.useFontconfig)
        if (std::string path = AskFontconfig(file, pattern); !path.empty()) return path;
    std::string looked;
    for (const auto& directory : files.directories) looked += (looked.empty() ? "" : ", ") + directory;
    throw std::runtime_error("Font not found: " + file + " (looked in " + looked +
                             (files.useFontconfig ? "; fc-match has no such file" : "") +
                             "); install the Debian package fonts-dejavu-core");
}

}  // namespace

TtfGuard::TtfGuard() {
    if (TTF_Init() != 0) throw std::runtime_error(std::string("TTF_Init failed: ") + TTF_GetError());
}

TtfFontPtr TtfFont::Open(const std::string& path, int size) {
    TtfFontPtr face(TTF_OpenFont(path.c_str(), size));
    if (!face) throw std::runtime_error("Cannot open font " + path + ": " + TTF_GetError());
    TTF_SetFontHinting(face.get(), TTF_HINTING_LIGHT);
    return face;
}

// Members initialize in declaration order: _ttf comes before the faces, which need SDL_ttf running
// both to open and to close, and the paths come before the Open calls that read them.
TtfFont::TtfFont(std::string regularPath, std::string boldPath)
    : _regularPath(std::move(regularPath)),
      _boldPath(std::move(boldPath)),
      _reference(Open(_regularPath, kReferenceSize)),
      _referenceBold(Open(_boldPath, kReferenceSize)) {
    // Unhinted outlines measure in proportion to the size.
    TTF_SetFontHinting(_reference.get(), TTF_HINTING_NONE);
    TTF_SetFontHinting(_referenceBold.get(), TTF_HINTING_NONE);
}

FontMetrics TtfFont::Metrics(const FontStyle& style) const {
    TTF_Font* face = Reference(style.bold);
    float scale = style.size / kReferenceSize;
    // SDL_ttf gives the descent as a negative offset from the baseline; the sign is turned to make
    // it a positive distance.
    return {TTF_FontAscent(face) * scale, -TTF_FontDescent(face) * scale, TTF_FontLineSkip(face) * scale};
}

float TtfFont::Advance(char32_t codePoint, const FontStyle& style) const {
    // Size 0 lets one entry serve every size: an advance of 40 stored at 64 becomes 40 * 16 / 64 =
    // 10 at size 16.
    uint64_t key = GlyphKey(codePoint, style.bold, 0);
    auto found = _advances.find(key);
    if (found == _advances.end()) {
        int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
        TTF_GlyphMetrics32(Reference(style.bold), codePoint, &minx, &maxx, &miny, &maxy, &advance);
        found = _advances.emplace(key, static_cast<float>(advance)).first;
    }
    return found->second * style.size / kReferenceSize;
}

float TtfFont::Kerning(char32_t previous, char32_t codePoint, const FontStyle& style) const {
    return TTF_GetFontKerningSizeGlyphs32(Reference(style.bold), previous, codePoint) * style.size / kReferenceSize;
}

bool TtfFont::HasGlyph(char32_t codePoint) const {
    // Control characters are laid out, never drawn.
    return codePoint < 0x20 || TTF_GlyphIsProvided32(Reference(false), codePoint) != 0;
}

TTF_Font* TtfFont::Face(bool bold, int pixelSize) {
    auto& face = _faces[{bold, pixelSize}];
    // If Open throws, the null entry stays in the map and the next call tries again.
    if (!face) face = Open(bold ? _boldPath : _regularPath, pixelSize);
    return face.get();
}

// The pointer belongs to the cache and holds until a later call clears it; adding entries does not
// move stored ones. Null means there is nothing to draw, and that answer is cached too.
const GlyphBitmap* TtfFont::Glyph(char32_t codePoint, bool bold, int pixelSize) {
    uint64_t key = GlyphKey(codePoint, bold, pixelSize);
    auto found = _glyphs.find(key);
    if (found == _glyphs.end()) {
        if (_glyphs.size() >= kMaxGlyphs) _glyphs.clear();
        found = _glyphs.emplace(key, Rasterize(Face(bold, pixelSize), codePoint)).first;
    }
    return found->second ? &*found->second : nullptr;
}

std::optional<GlyphBitmap> TtfFont::Rasterize(TTF_Font* face, char32_t codePoint) const {
    SurfacePtr rendered(TTF_RenderGlyph32_Blended(face, codePoint, SDL_Color{255, 255, 255, 255}));
    if (!rendered) return std::nullopt;
    SurfacePtr argb(SDL_ConvertSurfaceFormat(rendered.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!argb) return std::nullopt;
    auto alpha = [&](int x, int y) {
        return static_cast<uint8_t>(
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch)[x] >> 24);
    };
    // Keep only the inked box.
    int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
    for (int y = 0; y < argb->h; ++y)
        for (int x = 0; x < argb->w; ++x)
            if (alpha(x, y)) x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
    if (x1 < 0) return std::nullopt;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(face, codePoint, &minx, &maxx, &miny, &maxy, &advance);
    // SDL_ttf draws a glyph with the font's ascent at the top and the pen at min(0, minx).
    GlyphBitmap glyph;
    glyph.width = x1 - x0 + 1;
    glyph.height = y1 - y0 + 1;
    // With minx 3 the surface starts at the pen, so ink at x0 = 3 gives 3; with minx -2 it starts
    // two pixels to the left, so x0 = 0 gives -2.
    glyph.left = std::min(0, minx) + x0;
    // Height of the first inked row above the baseline: ascent 15 and y0 = 4 give 11.
    glyph.top = TTF_FontAscent(face) - y0;
    glyph.coverage.resize(static_cast<size_t>(glyph.width) * glyph.height);
    for (int y = 0; y < glyph.height; ++y)
        for (int x = 0; x < glyph.width; ++x)
            glyph.coverage[static_cast<size_t>(y) * glyph.width + x] = alpha(x0 + x, y0 + y);
    return glyph;
}

std::shared_ptr<Font> LoadSystemFont(const FontFiles& files) {
    std::string regular = Locate(files, files.regular, "DejaVu Sans:style=Book");
    std::string bold = Locate(files, files.bold, "DejaVu Sans:style=Bold");
    return std::make_shared<TtfFont>(std::move(regular), std::move(bold));
}

}  // namespace Engine::Sdl
