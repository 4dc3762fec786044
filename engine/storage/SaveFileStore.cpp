/*
 * Maps identifiers to files in one folder and moves JSON or plain text in and out of them,
 * encrypted on request. Save and Load add the JSON step on top of SaveText and LoadText, which do
 * the encryption and file access. Identifiers pass through PathOf before they reach the file
 * system, and ciphers are created on demand and cached by pass phrase.
 */
#include "engine/storage/SaveFileStore.h"

#include "engine/storage/Preferences.h"

#include <algorithm>
#include <cerrno>

namespace Engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

// A given file system is not owned and must outlive the store. A given folder is not created here,
// whereas the default one is.
SaveFileStore::SaveFileStore(SaveFileStoreDef def)
    : _folder(def.folder.empty() ? Preferences::DataDirectory() : std::move(def.folder)),
      _fileSystem(def.fileSystem ? def.fileSystem : &FileSystem::Native()) {}

SaveFileStore::~SaveFileStore() = default;

std::string SaveFileStore::Format(const Json& value) { return value.dump(2) + "\n"; }

void SaveFileStore::Save(std::string_view identifier, const Json& value, const SaveSettings& settings) {
    SaveText(identifier, Format(value), settings);
}

Json SaveFileStore::Load(std::string_view identifier, const SaveSettings& settings) {
    std::string text = LoadText(identifier, settings);
    try {
        return Json::parse(text);
    } catch (const Json::exception& e) {
        throw CorruptSaveError("Save file " + std::string(identifier) + " is not JSON: " + e.what());
    }
}

std::string SaveFileStore::LoadText(std::string_view identifier, const SaveSettings& settings) {
    std::string bytes = _fileSystem->Read(PathOf(identifier));
    // Without `encrypt` the bytes are returned unchecked, so a sealed file read this way fails
    // later, in Load's JSON parse.
    if (!settings.encrypt) return bytes;
    std::optional<std::string> plain = CipherFor(settings.passPhrase).Open(bytes);
    if (!plain) {
        throw CorruptSaveError("Save file " + std::string(identifier) +
                               (SaveCipher::LooksSealed(bytes) ? " is damaged or was written with another pass phrase"
                                                               : " is not an encrypted save file"));
    }
    return std::move(*plain);
}

void SaveFileStore::SaveText(std::string_view identifier, std::string_view text, const SaveSettings& settings) {
    fs::path file = PathOf(identifier);
    if (settings.encrypt)
        WriteDurably(*_fileSystem, file, CipherFor(settings.passPhrase).Seal(text));
    else
        WriteDurably(*_fileSystem, file, text);
}

bool SaveFileStore::Exists(std::string_view identifier) { return _fileSystem->Exists(PathOf(identifier)); }

void SaveFileStore::Delete(std::string_view identifier) {
    fs::path file = PathOf(identifier);
    // Skips the folder sync when there is nothing to delete.
    if (!_fileSystem->Exists(file)) return;
    _fileSystem->Remove(file);
    _fileSystem->SyncFolder(_folder);
}

void SaveFileStore::Copy(std::string_view from, std::string_view to) {
    CopyDurably(*_fileSystem, PathOf(from), PathOf(to));
}

void SaveFileStore::Move(std::string_view from, std::string_view to) {
    _fileSystem->Rename(PathOf(from), PathOf(to));
    // Both names are in this folder, so one sync covers the old name's removal and the new name's
    // appearance.
    _fileSystem->SyncFolder(_folder);
}

std::vector<std::string> SaveFileStore::List() {
    std::vector<std::string> names = _fileSystem->List(_folder);
    std::erase_if(names, [](const std::string& name) { return IsTemporaryFile(name); });
    std::sort(names.begin(), names.end());
    return names;
}

fs::path SaveFileStore::PathOf(std::string_view identifier) const {
    bool plain = !identifier.empty() && identifier != "." && identifier != ".." &&
                 identifier.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
    if (!plain) throw std::invalid_argument("Not a save identifier: \"" + std::string(identifier) + "\"");
    return _folder / identifier;
}

// The returned reference stays valid for the store's life, because entries are never erased and
// each cipher has its own allocation. A pass phrase of the wrong length throws from the SaveCipher
// constructor before anything is added to the map.
const SaveCipher& SaveFileStore::CipherFor(const std::string& passPhrase) {
    auto found = _ciphers.find(passPhrase);
    if (found == _ciphers.end()) found = _ciphers.emplace(passPhrase, std::make_unique<SaveCipher>(passPhrase)).first;
    return *found->second;
}

}  // namespace Engine
