#pragma once
// Every single-bit flip and every truncation of some bytes, for tests that damaged files are
// detected.
#include <functional>
#include <string>

namespace Testing {

// Calls `check` with each damaged copy and a description ("bit 17", "size 3").
inline void ForEveryDamage(const std::string& bytes,
                           const std::function<void(const std::string& damaged, const std::string& what)>& check) {
    for (size_t bit = 0; bit < bytes.size() * 8; ++bit) {
        std::string damaged = bytes;
        damaged[bit / 8] = static_cast<char>(damaged[bit / 8] ^ (1 << (bit % 8)));
        check(damaged, "bit " + std::to_string(bit));
    }
    for (size_t size = 0; size < bytes.size(); ++size) check(bytes.substr(0, size), "size " + std::to_string(size));
}

}  // namespace Testing
