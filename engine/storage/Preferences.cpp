#include "engine/storage/Preferences.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace Engine {
namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

Preferences* current = nullptr;

// The same types as the store's own members.
using Value = std::variant<int, float, std::string>;
using ValueMap = std::map<std::string, Value, std::less<>>;

// An environment variable; empty when unset.
std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

std::string SystemError(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A temporary file beside its target: closed and removed unless it was renamed over the target.
class TempFile {
public:
    explicit TempFile(const fs::path& target) : path_(target.string() + ".XXXXXX"), fd_(::mkstemp(path_.data())) {}
    ~TempFile() {
        Close();
        if (!kept_) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    const std::string& Path() const { return path_; }
    bool WriteAll(std::string_view text) {
        for (size_t done = 0; done < text.size();) {
            ssize_t written = ::write(fd_, text.data() + done, text.size() - done);
            if (written < 0 && errno != EINTR) return false;
            if (written > 0) done += static_cast<size_t>(written);
        }
        return true;
    }
    bool Flush() { return ::fsync(fd_) == 0; }
    bool Close() { return fd_ < 0 || ::close(std::exchange(fd_, -1)) == 0; }
    void Keep() { kept_ = true; }

private:
    std::string path_;
    int fd_;
    bool kept_ = false;
};

// Makes a rename inside `folder` reach the disk; a failure only weakens durability, not atomicity.
void SyncFolder(const fs::path& folder) {
    int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Replaces `file` by a new one holding `text`; an error message, empty on success.
std::string WriteAtomically(const fs::path& file, std::string_view text) {
    TempFile temp(file);
    if (!temp.IsOpen()) return SystemError("cannot create a temporary file");
    if (!temp.WriteAll(text)) return SystemError("cannot write");
    if (!temp.Flush()) return SystemError("cannot flush");
    if (!temp.Close()) return SystemError("cannot close");
    if (std::rename(temp.Path().c_str(), file.c_str()) != 0) return SystemError("cannot replace the file");
    temp.Keep();
    SyncFolder(file.parent_path());
    return {};
}

// The shortest decimal that reads back as the same float, so the file says 0.1, not 0.100000001.
double ShortestDecimal(float value) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double widened = value;
    std::from_chars(text, end, widened);
    return widened;
}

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
    } catch (const Json::parse_error& e) {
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

Preferences::Preferences(fs::path file) : file_(std::move(file)), previous_(current) {
    Load();
    current = this;
}

Preferences::~Preferences() {
    if (dirty_) Save();
    current = previous_;
}

Preferences& Preferences::Current() {
    assert(current && "no Preferences exist");
    return *current;
}

bool Preferences::Exists() { return current != nullptr; }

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
    fs::create_directories(folder, error);
    if (error) throw std::runtime_error("Cannot create the data directory " + folder.string() + ": " + error.message());
    return folder;
}

fs::path Preferences::DefaultFile() { return DataDirectory() / "preferences.json"; }

void Preferences::SetInt(std::string_view key, int value) { Set(key, value); }
void Preferences::SetFloat(std::string_view key, float value) { Set(key, value); }
void Preferences::SetString(std::string_view key, std::string value) { Set(key, std::move(value)); }

int Preferences::GetInt(std::string_view key, int fallback) const {
    const Value* value = Find(key);
    return value && std::holds_alternative<int>(*value) ? std::get<int>(*value) : fallback;
}

float Preferences::GetFloat(std::string_view key, float fallback) const {
    const Value* value = Find(key);
    if (!value) return fallback;
    if (auto* f = std::get_if<float>(value)) return *f;
    if (auto* i = std::get_if<int>(value)) return static_cast<float>(*i);
    return fallback;
}

std::string Preferences::GetString(std::string_view key, std::string fallback) const {
    const Value* value = Find(key);
    return value && std::holds_alternative<std::string>(*value) ? std::get<std::string>(*value) : fallback;
}

bool Preferences::HasKey(std::string_view key) const { return Find(key) != nullptr; }

void Preferences::DeleteKey(std::string_view key) {
    if (auto found = values_.find(key); found != values_.end()) {
        values_.erase(found);
        dirty_ = true;
    }
}

void Preferences::DeleteAll() {
    dirty_ = dirty_ || !values_.empty();
    values_.clear();
}

bool Preferences::Save() {
    Json root = Json::object();
    for (const auto& [key, value] : values_) root[key] = ToJson(value);
    if (std::string error = WriteAtomically(file_, root.dump(2) + "\n"); !error.empty()) {
        Log::Error("Cannot save the preferences file {0}: {1}", file_.string(), error);
        return false;
    }
    dirty_ = false;
    return true;
}

void Preferences::Load() {
    std::ifstream in(file_, std::ios::binary);
    if (!in) return;  // no preferences saved yet
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string problem = Parse(text, values_);
    if (problem.empty()) return;
    values_.clear();
    // Kept for the player or a developer to recover; the next save must not overwrite it.
    fs::path aside = file_;
    aside += ".corrupt";
    std::error_code error;
    fs::rename(file_, aside, error);
    if (error)
        Log::Error("Preferences file {0} is corrupted ({1}) and could not be moved aside ({2}); starting with empty "
                   "preferences",
                   file_.string(), problem, error.message());
    else
        Log::Error("Preferences file {0} is corrupted ({1}); moved it to {2} and started with empty preferences",
                   file_.string(), problem, aside.string());
}

void Preferences::Set(std::string_view key, Value value) {
    values_.insert_or_assign(std::string(key), std::move(value));
    dirty_ = true;
}

const Value* Preferences::Find(std::string_view key) const {
    auto found = values_.find(key);
    return found == values_.end() ? nullptr : &found->second;
}

}  // namespace Engine
