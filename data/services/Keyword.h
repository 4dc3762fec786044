#pragma once
// An authored key with a category path ("UI/Menu/Play"): as a string it is its name, the part
// after the last "/".
#include <string>
#include <string_view>

namespace Kestra::Inspector {

class Keyword {
public:
    Keyword() = default;
    Keyword(std::string key) : _key(std::move(key)) {}
    Keyword(const char* key) : _key(key) {}

    operator std::string() const { return std::string(Name()); }

    // The part before the last "/", or empty.
    std::string category() const;
    const std::string& fullPath() const { return _key; }

private:
    std::string_view Name() const;

    std::string _key;
};

}  // namespace Kestra::Inspector
