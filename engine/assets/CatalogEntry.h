#pragma once
// One addressable asset of the catalogue file, and the reading of its file. Private to the
// catalogue.
#include "engine/assets/Asset.h"
#include "engine/assets/ReadResult.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

enum class AssetKind { Template, Text, Sprite, SoundGroup, Skeleton, Data };

struct CatalogEntry {
    std::string address;
    AssetKind kind = AssetKind::Text;
    std::string dataType;        // the registered class of a data asset
    std::filesystem::path file;  // resolved inside the content root
    std::string shownFile;       // the file as errors name it
    std::vector<std::string> labels;
    std::string problem;  // why the entry cannot load; empty when it can
};

const char* KindName(AssetKind kind);

struct CatalogFile {
    std::vector<CatalogEntry> entries;  // broken ones included, with their problem
    std::vector<std::string> problems;  // one line each, for the log
};

// `catalogFile` is relative to `root`. A missing or malformed file gives an empty catalogue.
CatalogFile ReadCatalogFile(const std::filesystem::path& root, const std::string& catalogFile);

// A new asset made from the entry's file.
ReadResult<std::shared_ptr<Asset>> ReadAsset(const CatalogEntry& entry);

}  // namespace Engine
