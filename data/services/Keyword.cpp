/*
 * Splits a key at its last slash: "UI/Menu/Play" has category "UI/Menu" and name "Play", while
 * "Play" alone has no category.
 */
#include "data/services/Keyword.h"

namespace Kestra::Inspector {

std::string Keyword::category() const {
    const size_t slash = _key.rfind('/');
    return slash == std::string::npos ? std::string() : _key.substr(0, slash);
}

// The view points into _key, so it must not outlive this object or a change of the key.
std::string_view Keyword::Name() const {
    const size_t slash = _key.rfind('/');
    return slash == std::string::npos ? std::string_view(_key) : std::string_view(_key).substr(slash + 1);
}

}  // namespace Kestra::Inspector
