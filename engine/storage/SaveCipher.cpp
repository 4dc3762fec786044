/*
 * Seals text into one self-contained byte string and opens it again. The layout is magic, version
 * byte, nonce, ciphertext and tag, and Seal and Open must agree on it to the byte. The constructor
 * derives the key that both use, and it initializes libsodium before any other call into the
 * library.
 */
#include "engine/storage/SaveCipher.h"

#include <sodium.h>

#include <stdexcept>

namespace Engine {

namespace {

constexpr std::string_view magic = "QSAV";
constexpr unsigned char formatVersion = 1;
constexpr size_t headerSize = 4 + 1;
constexpr size_t nonceSize = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr size_t tagSize = crypto_aead_xchacha20poly1305_ietf_ABYTES;
// Binds the key to its use, so the same pass phrase can never key anything else by accident.
constexpr std::string_view keyContext = "save file key, format 1";

void InitializeSodium() {
    // sodium_init returns 1 when the library was already initialized, so only a negative result is
    // a failure. The static runs it once per process.
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium could not be initialized");
}

const unsigned char* Bytes(std::string_view text) { return reinterpret_cast<const unsigned char*>(text.data()); }
unsigned char* Bytes(std::string& text) { return reinterpret_cast<unsigned char*>(text.data()); }

}  // namespace

SaveCipher::SaveCipher(std::string_view passPhrase) {
    InitializeSodium();
    if (passPhrase.size() < crypto_generichash_KEYBYTES_MIN || passPhrase.size() > crypto_generichash_KEYBYTES_MAX)
        throw std::invalid_argument("The save pass phrase must be 16 to 64 bytes long");
    // The pass phrase is the hash's key and the context its message, so changing either text makes
    // existing files unreadable.
    crypto_generichash(_key.data(), _key.size(), Bytes(keyContext), keyContext.size(), Bytes(passPhrase),
                       passPhrase.size());
}

// A plain fill of memory about to be destroyed could be optimized away; sodium_memzero is not.
SaveCipher::~SaveCipher() { sodium_memzero(_key.data(), _key.size()); }

std::string SaveCipher::Seal(std::string_view plain) const {
    // The overhead is 5 + 24 + 16 = 45 bytes, so 100 plain bytes give 145 sealed ones.
    std::string sealed(headerSize + nonceSize + plain.size() + tagSize, '\0');
    sealed.replace(0, magic.size(), magic);
    sealed[magic.size()] = static_cast<char>(formatVersion);
    unsigned char* nonce = Bytes(sealed) + headerSize;
    randombytes_buf(nonce, nonceSize);
    unsigned long long cipherSize = 0;
    // The header goes in as additional data: it stays readable, but changing it makes decryption
    // fail.
    crypto_aead_xchacha20poly1305_ietf_encrypt(nonce + nonceSize, &cipherSize, Bytes(plain), plain.size(),
                                               Bytes(sealed), headerSize, nullptr, nonce, _key.data());
    return sealed;
}

std::optional<std::string> SaveCipher::Open(std::string_view sealed) const {
    if (!LooksSealed(sealed) || static_cast<unsigned char>(sealed[magic.size()]) != formatVersion) return {};
    // Guards the subtractions below, which would wrap around on shorter input. Exactly 45 bytes is
    // valid and opens to an empty text.
    if (sealed.size() < headerSize + nonceSize + tagSize) return {};
    const unsigned char* nonce = Bytes(sealed) + headerSize;
    size_t cipherSize = sealed.size() - headerSize - nonceSize;
    std::string plain(cipherSize - tagSize, '\0');
    unsigned long long plainSize = 0;
    if (crypto_aead_xchacha20poly1305_ietf_decrypt(Bytes(plain), &plainSize, nullptr, nonce + nonceSize, cipherSize,
                                                   Bytes(sealed), headerSize, nonce, _key.data()) != 0)
        return {};
    return plain;
}

// Strictly longer than the magic, so that Open can read the version byte after it.
bool SaveCipher::LooksSealed(std::string_view bytes) { return bytes.size() > magic.size() && bytes.starts_with(magic); }

}  // namespace Engine
