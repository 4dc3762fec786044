#pragma once
// The save-file store: JSON documents under identifiers without extension, one file each in one
// folder (the application's data directory unless told otherwise). Every write, copy and move
// is atomic and durable, so a crash or a power cut leaves the old or the new file, never a torn
// one; deletions are durable too. Encrypted files are authenticated: a file that was changed or
// cut short is reported as corrupt, never read as something else.
#include "engine/storage/FileSystem.h"
#include "engine/storage/SaveCipher.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

// What a caller writes and reads a file with.
struct SaveSettings {
    bool encrypt = false;
    // Used when `encrypt`: 16 to 64 bytes.
    std::string passPhrase;
};

// A stored file that does not decrypt or does not parse: damaged, cut short, or written with
// another pass phrase. Not an input/output failure.
class CorruptSaveError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SaveFileStoreDef {
    // Empty: Preferences::DataDirectory().
    std::filesystem::path folder;
    // Null: the operating system's.
    FileSystem* fileSystem = nullptr;
};

class SaveFileStore {
public:
    explicit SaveFileStore(SaveFileStoreDef def = {});
    ~SaveFileStore();
    SaveFileStore(const SaveFileStore&) = delete;
    SaveFileStore& operator=(const SaveFileStore&) = delete;

    // An identifier is a plain file name: not empty, no '/', not "." or "..", no NUL (else
    // std::invalid_argument). Input/output failures throw IoError.
    void Save(std::string_view identifier, const nlohmann::json& value, const SaveSettings& settings);
    // Throws CorruptSaveError for a file that does not decrypt or parse.
    nlohmann::json Load(std::string_view identifier, const SaveSettings& settings);
    // The plain (decrypted) text of a stored file, and its writing counterpart.
    std::string LoadText(std::string_view identifier, const SaveSettings& settings);
    void SaveText(std::string_view identifier, std::string_view text, const SaveSettings& settings);

    bool Exists(std::string_view identifier);
    // Deleting a missing identifier does nothing.
    void Delete(std::string_view identifier);
    // A missing source is an input/output failure (ENOENT). A copy is a hard link where the file
    // system has them: files are never written into, only replaced.
    void Copy(std::string_view from, std::string_view to);
    void Move(std::string_view from, std::string_view to);
    // The stored identifiers, sorted; temporary files of unfinished writes are not listed.
    std::vector<std::string> List();

    const std::filesystem::path& Folder() const { return _folder; }

    // The JSON text the store writes for a value.
    static std::string Format(const nlohmann::json& value);

private:
    std::filesystem::path PathOf(std::string_view identifier) const;
    // The key is derived once per pass phrase and kept for the store's life.
    const SaveCipher& CipherFor(const std::string& passPhrase);

    std::filesystem::path _folder;
    FileSystem* _fileSystem;
    std::map<std::string, std::unique_ptr<SaveCipher>, std::less<>> _ciphers;
};

}  // namespace Engine
