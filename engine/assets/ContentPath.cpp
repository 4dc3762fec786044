/*
 * Turns a relative content path into a canonical one inside a folder, and reads whole files as
 * text or bytes. ResolveInside refuses by spelling first, then by where the path really leads;
 * both readers share one template and take their path as given.
 */
#include "engine/assets/ContentPath.h"

#include "engine/core/FileReads.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace Engine {
namespace fs = std::filesystem;

namespace {

// Compares whole path parts, not characters, so "/content2/a" is not within "/content".
bool IsWithin(const fs::path& folder, const fs::path& candidate) {
    auto [end, _] = std::mismatch(folder.begin(), folder.end(), candidate.begin(), candidate.end());
    return end == folder.end();
}

template <class Bytes>
ReadResult<Bytes> ReadFile(const fs::path& file) {
    // Noted before the check, so a file that is missing is recorded as well.
    FileReadRecorder::Note(file);
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) return ReadResult<Bytes>::Failure("no such file");
    std::ifstream in(file, std::ios::binary);
    Bytes bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return ReadResult<Bytes>::Failure(std::string("cannot read it: ") + std::strerror(errno));
    return ReadResult<Bytes>::Success(std::move(bytes));
}

}  // namespace

std::optional<fs::path> ResolveInside(const fs::path& folder, std::string_view relative) {
    if (relative.empty() || relative.find('\0') != std::string_view::npos) return std::nullopt;
    fs::path path(relative);
    if (path.is_absolute() || path.has_root_name()) return std::nullopt;
    // Normalising first lets "a/../b" pass as "b", while "a/../../b" becomes "../b" and is
    // refused.
    for (const fs::path& part : path.lexically_normal())
        if (part == "..") return std::nullopt;
    // Symbolic links are resolved before the check, so a link cannot point outside either.
    std::error_code ec;
    // The weak form accepts a path whose end doesn't exist, so a missing file resolves here and
    // fails when it is read.
    fs::path base = fs::weakly_canonical(folder, ec);
    if (ec) return std::nullopt;
    fs::path full = fs::weakly_canonical(base / path, ec);
    if (ec || !IsWithin(base, full)) return std::nullopt;
    return full;
}

ReadResult<std::string> ReadTextFile(const fs::path& file) { return ReadFile<std::string>(file); }

ReadResult<std::vector<unsigned char>> ReadBinaryFile(const fs::path& file) {
    return ReadFile<std::vector<unsigned char>>(file);
}

}  // namespace Engine
