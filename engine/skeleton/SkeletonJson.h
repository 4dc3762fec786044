#pragma once
// Reading skeleton files (the format is in FORMAT.md). Bad content is reported, not thrown: the
// result carries a message naming the file and the key at fault, and the same line goes to the log.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Engine {

struct SkeletonData;

struct SkeletonLoadResult {
    std::shared_ptr<const SkeletonData> data;  // null on failure
    std::string error;                         // "file: key: problem" on failure

    explicit operator bool() const { return data != nullptr; }
};

// `sourceName` names the text in messages and becomes the skeleton's name.
SkeletonLoadResult ParseSkeletonJson(std::string_view text, std::string sourceName);
SkeletonLoadResult LoadSkeletonFile(const std::filesystem::path& path);

}  // namespace Engine
