#pragma once
// The player's key-value preferences (int, float and string values by key), kept as a JSON file
// in the application's data directory. Changes stay in memory until Save, or until the store is
// destroyed with unsaved changes. The file is replaced atomically, so a crash while saving leaves
// the old or the new preferences, never a torn file.
//
// The application creates one store; Preferences::Current() is the most recently created one that
// still exists.
#include "engine/core/ScopedCurrent.h"

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace Engine {

class Preferences {
public:
    // Opens the store kept in `file`; a missing file is an empty store. A file that cannot be read
    // as preferences is logged, moved aside as "<file>.corrupt", and the store starts empty.
    explicit Preferences(std::filesystem::path file = DefaultFile());
    // Saves unsaved changes.
    ~Preferences();
    Preferences(const Preferences&) = delete;
    Preferences& operator=(const Preferences&) = delete;

    static Preferences& Current();
    static bool Exists();

    // $QUILL_DATA_DIR if set, else $XDG_DATA_HOME/quill, else ~/.local/share/quill; created when
    // missing. Throws std::runtime_error when none of these can be found or created.
    static std::filesystem::path DataDirectory();
    // "preferences.json" in the data directory.
    static std::filesystem::path DefaultFile();

    const std::filesystem::path& File() const { return _file; }

    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string value);
    // The stored value, or `fallback` when the key is missing or holds another type (GetFloat
    // also reads an int).
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string fallback = {}) const;

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every value to the file. False, with one log line naming the file, when it could not
    // be written; the values stay in memory and unsaved.
    bool Save();

private:
    using Value = std::variant<int, float, std::string>;

    void Load();
    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;

    std::filesystem::path _file;
    std::map<std::string, Value, std::less<>> _values;
    bool _dirty = false;
    ScopedCurrent<Preferences> _current{*this};
};

}  // namespace Engine
