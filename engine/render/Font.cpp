#include "engine/render/Font.h"

namespace Engine {
namespace {

std::shared_ptr<Font>& Installed() {
    static std::shared_ptr<Font> installed;
    return installed;
}

}  // namespace

Font& Font::Default() {
    static MonospaceFont standIn;
    return Installed() ? *Installed() : standIn;
}

std::shared_ptr<Font> Font::SetDefault(std::shared_ptr<Font> font) {
    // The swap leaves the former font in the parameter, so the return hands its ownership to the
    // caller.
    std::swap(Installed(), font);
    return font;
}

FontMetrics MonospaceFont::Metrics(const FontStyle& style) const {
    return {style.size * 0.8f, style.size * 0.2f, style.size * 1.2f};
}

float MonospaceFont::Advance(char32_t, const FontStyle& style) const { return style.size * 0.5f; }

}  // namespace Engine
