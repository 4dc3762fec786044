/*
 * Two helpers for address text: one escapes a value byte by byte, the other compares the scheme
 * without regard to case.
 */
#include "engine/web/WebRequest.h"

#include <cctype>

namespace Engine::Web {

std::string EscapeURL(std::string_view text) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    // Unsigned, so bytes above 127 don't give a negative index into Hex.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                          c == '.' || c == '_' || c == '~';
        if (unreserved) {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            // High half first: a space (0x20) becomes %20.
            escaped += Hex[c >> 4];
            escaped += Hex[c & 15];
        }
    }
    return escaped;
}

bool IsWebAddress(std::string_view url) {
    // Only the url is lowered, so the scheme passed in must be lowercase.
    auto hasScheme = [url](std::string_view scheme) {
        if (url.size() < scheme.size()) return false;
        for (size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    return hasScheme("http://") || hasScheme("https://");
}

}  // namespace Engine::Web
