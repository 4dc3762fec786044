#pragma once
// Authenticated encryption of save files: XChaCha20-Poly1305 with a fresh random nonce per file,
// under a key derived from the pass phrase. A file sealed with another pass phrase, or changed by
// a single bit, does not open.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

class SaveCipher {
public:
    // The pass phrase is a random text of 16 to 64 bytes (a setting, not a password people type),
    // so one keyed BLAKE2b hash derives the key; a slow password hash would add nothing. Throws
    // std::invalid_argument for a pass phrase of another length.
    explicit SaveCipher(std::string_view passPhrase);
    ~SaveCipher();
    SaveCipher(const SaveCipher&) = delete;
    SaveCipher& operator=(const SaveCipher&) = delete;

    // Header (magic "QSAV", format version, nonce), then the ciphertext with its tag.
    std::string Seal(std::string_view plain) const;
    // The plain bytes, or none when the file is not one of ours or fails authentication.
    std::optional<std::string> Open(std::string_view sealed) const;

    // True when the bytes start like a sealed file of any format version.
    static bool LooksSealed(std::string_view bytes);

private:
    std::array<unsigned char, 32> _key{};
};

}  // namespace Engine
