/*
 * Keeps typed values in a map in memory and mirrors them to a JSON object on disk. Construction
 * loads the file once; after that the getters read the map, and the setters and deletions change
 * it and raise the dirty flag. Save writes the whole map through WriteDurably and lowers the flag
 * on success, and the destructor saves when the flag is still up. The value's type is not stored
 * separately: it follows from how the number or string is written in the JSON, which the two
 * conversion helpers must keep consistent.
 */
#include "engine/storage/Preferences.h"

#include "engine/core/Log.h"
#include "engine/storage/FileSystem.h"

#include <nlohmann/json.hpp>

#include <cassert>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace Engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

// The same types as the store's own members.
using Value = std::variant<int, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

// An environment variable; empty when unset.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// The shortest decimal that reads back as the same float, so the file says 0.1, not 0.100000001.
double ShortestDecimal(float value) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double widened = value;
    std::from_chars(text, end, widened);
    return widened;
}

// A whole float such as 2.0f goes in as a double and is written as 2.0, so it loads as a float
// again and not as an int.
Json ToJson(const Value& value) {
    return std::visit(
        [](const auto& v) -> Json {
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, float>)
                return ShortestDecimal(v);
            else
                return v;
        },
        value);
}

// Reads a stored value; false for a type or range that the store never writes.
bool FromJson(const Json& json, Value& value) {
    if (json.is_string()) {
        value = json.get<std::string>();
    } else if (json.is_number_unsigned()) {
        if (json.get<uint64_t>() > INT_MAX) return false;
        value = static_cast<int>(json.get<uint64_t>());
    } else if (json.is_number_integer()) {
        if (json.get<int64_t>() < INT_MIN || json.get<int64_t>() > INT_MAX) return false;
        value = static_cast<int>(json.get<int64_t>());
    } else if (json.is_number_float()) {
        // Written as a negated <= so that NaN, which fails every comparison, is rejected along
        // with values beyond the float range. The cast below then stays in range.
        if (!(std::fabs(json.get<double>()) <= FLT_MAX)) return false;
        value = static_cast<float>(json.get<double>());
    } else {
        return false;
    }
    return true;
}

// Fills `values` from the file's text; the reason when the text is not a preferences file.
std::string Parse(const std::string& text, ValueMap& values) {
    Json root;
    try {
        root = Json::parse(text);
    } catch (const Json::exception& e) {
        return e.what();
    }
    if (!root.is_object()) return "the top level is not an object";
    for (const auto& [key, json] : root.items()) {
        Value value;
        if (!FromJson(json, value)) return "the value of \"" + key + "\" is not an int, a float or a string";
        values.emplace(key, std::move(value));
    }
    return {};
}

}  // namespace

Preferences::Preferences(fs::path file) : _file(std::move(file)) {
    Load();
}

// The store is still the current one while this save runs, because the members are destroyed after
// the body.
Preferences::~Preferences() {
    if (_dirty) Save();
}

Preferences& Preferences::Current() {
    Preferences* current = ScopedCurrent<Preferences>::Get();
    assert(current && "no Preferences exist");
    return *current;
}

bool Preferences::Exists() { return ScopedCurrent<Preferences>::Get() != nullptr; }

// The first usable variable wins. QUILL_DATA_DIR is taken as it stands, while an XDG_DATA_HOME of
// "/x" gives "/x/quill"; a relative XDG_DATA_HOME falls through to HOME.
fs::path Preferences::DataDirectory() {
    fs::path folder;
    if (std::string own = Env("QUILL_DATA_DIR"); !own.empty())
        folder = own;
    else if (fs::path xdg = Env("XDG_DATA_HOME"); xdg.is_absolute())  // relative ones are to be ignored
        folder = xdg / "quill";
    else if (std::string home = Env("HOME"); !home.empty())
        folder = fs::path(home) / ".local" / "share" / "quill";
    else
        throw std::runtime_error("No data directory: neither QUILL_DATA_DIR, XDG_DATA_HOME nor HOME is set");
    std::error_code error;
    // A folder that already exists is not an error here.
    fs::create_directories(folder, error);
    if (error) throw std::runtime_error("Cannot create the data directory " + folder.string() + ": " + error.message());
    return folder;
}

fs::path Preferences::DefaultFile() { return DataDirectory() / "preferences.json"; }

void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void Preferences::SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }

// A stored float is not converted: after SetFloat("a", 2), GetInt("a", 7) returns 7.
int Preferences::GetInt(std::string_view key, int fallback) const {
    const Value* value = Find(key);
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    const Value* value = Find(key);
    if (!value) return fallback;
    if (auto* f = std::get_if<float>(value)) return *f;
    // Large ints are rounded to the nearest float: 16777217 reads as 16777216.
    if (auto* i = std::get_if<int>(value)) return static_cast<float>(*i);
    return fallback;
}

std::string Preferences::GetString(std::string_view key, std::string fallback) const {
    const Value* value = Find(key);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : fallback;
}

// True for a value of any type, so a getter for another type may still return its fallback.
bool Preferences::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void Preferences::DeleteKey(std::string_view key) {
    if (auto found = _values.find(key); found != _values.end()) {
        _values.erase(found);
        _dirty = true;
    }
}

void Preferences::DeleteAll() {
    // Clearing an empty store changes nothing, so it does not cause a write, but earlier unsaved
    // changes still count.
    _dirty = _dirty || !_values.empty();
    _values.clear();
}

bool Preferences::Save() {
    Json root = Json::object();
    for (const auto& [key, value] : _values) root[key] = ToJson(value);
    try {
        WriteDurably(FileSystem::Native(), _file, root.dump(2) + "\n");
    } catch (const IoError& e) {
        Log::Error("Cannot save the preferences file {0}: {1}", _file.string(), e.what());
        return false;
    }
    // Reached only after a successful write. After a failure the flag stays up, so the destructor
    // tries once more.
    _dirty = false;
    return true;
}

void Preferences::Load() {
    std::ifstream in(_file, std::ios::binary);
    if (!in) return;  // no preferences saved yet
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string problem = Parse(text, _values);
    if (problem.empty()) return;
    // Drops the entries that Parse added before it met the problem.
    _values.clear();
    // Kept for the player or a developer to recover; the next save must not overwrite it.
    fs::path aside = _file;
    aside += ".corrupt";
    std::error_code error;
    // Uses the error-code form because a failed move is logged, not thrown; construction goes on
    // with an empty store either way.
    fs::rename(_file, aside, error);
    if (error)
        Log::Error("Preferences file {0} is corrupted ({1}) and could not be moved aside ({2}); starting with empty "
                   "preferences",
                   _file.string(), problem, error.message());
    else
        Log::Error("Preferences file {0} is corrupted ({1}); moved it to {2} and started with empty preferences",
                   _file.string(), problem, aside.string());
}

// Replaces a value of any type under the key, and marks the store as changed even when the new
// value equals the old.
void Preferences::Set(std::string_view key, Value value) {
    _values.insert_or_assign(std::string(key), std::move(value));
    _dirty = true;
}

// The map's transparent comparison looks up the view without building a string. The pointer stays
// valid until that key is erased.
const Value* Preferences::Find(std::string_view key) const {
    auto found = _values.find(key);
    return found == _values.end() ? nullptr : &found->second;
}

}  // namespace Engine
