/*
 * Reads the catalogue file into entries, and later reads a single entry's file into an asset of
 * its kind. ReadCatalogFile opens only the catalogue itself; the files it lists are opened by
 * ReadAsset when a load needs them. Inside, the helpers throw ContentError, which is caught per
 * asset or per document and turned into problem texts, so one bad entry does not stop the rest. An
 * entry with an address is kept along with its problem, for the load to report.
 */
#include "engine/assets/CatalogEntry.h"

#include "engine/assets/ContentPath.h"
#include "engine/assets/DataAssetRegistry.h"
#include "engine/assets/JsonContent.h"
#include "engine/assets/ObjectReader.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <utility>

namespace Engine {
using nlohmann::json;

namespace {

// One table serves both directions, from the "type" text to the kind and back for messages. A new
// kind needs a row and a larger count: a count beyond the rows would leave null names to compare
// with.
constexpr std::array<std::pair<AssetKind, const char*>, 6> kindNames{{
    {AssetKind::Template, "template"},
    {AssetKind::Text, "text"},
    {AssetKind::Sprite, "sprite"},
    {AssetKind::SoundGroup, "soundGroup"},
    {AssetKind::Skeleton, "skeleton"},
    {AssetKind::Data, "data"},
}};

// A key that is present but empty is an error, so an empty result means that an optional key was
// left out.
std::string ReadString(const json& node, const char* key, const std::string& where, bool required) {
    auto it = node.find(key);
    if (it == node.end()) {
        if (required) throw ContentError(where + ": missing \"" + key + "\"");
        return {};
    }
    if (!it->is_string() || it->get<std::string>().empty())
        throw ContentError(where + ": \"" + key + "\" must be a non-empty string");
    return it->get<std::string>();
}

AssetKind ReadKind(const json& node, const std::string& where) {
    std::string name = ReadString(node, "type", where, true);
    for (auto [kind, known] : kindNames)
        if (name == known) return kind;
    // Building the list from the table keeps the message in step with the kinds accepted.
    std::string list;
    for (auto [kind, known] : kindNames) list += (list.empty() ? "" : ", ") + std::string(known);
    throw ContentError(where + ": unknown type '" + name + "' (expected one of: " + list + ")");
}

std::vector<std::string> ReadLabels(const json& node, const std::string& where) {
    auto it = node.find("labels");
    if (it == node.end()) return {};
    // An empty list passes and simply gives no labels.
    bool ok = it->is_array() && std::all_of(it->begin(), it->end(), [](const json& l) { return l.is_string(); });
    if (!ok) throw ContentError(where + ": \"labels\" must be a list of strings");
    return it->get<std::vector<std::string>>();
}

// Fills the entry as far as it is readable; the first problem stops it.
void ReadEntry(const json& node, const std::filesystem::path& root, CatalogEntry& entry, const std::string& where) {
    if (!node.is_object()) ThrowWrongKind(where, "an object", node);
    // The address is read first because an entry needs it to be kept. A problem found further down
    // then fails the loads of this address with its own message, not as an unknown address.
    entry.address = ReadString(node, "address", where, true);
    std::string at = where + " ('" + entry.address + "')";
    // Unknown keys are refused, so a misspelt optional key such as "label" is reported instead of
    // being ignored.
    for (const auto& [key, value] : node.items())
        if (key != "address" && key != "type" && key != "file" && key != "labels" && key != "dataType")
            throw ContentError(at + ": unknown key '" + key + "'");
    entry.kind = ReadKind(node, at);
    std::string file = ReadString(node, "file", at, true);
    entry.shownFile = (root / file).generic_string();
    entry.labels = ReadLabels(node, at);
    // Only data assets must name their class; for other kinds the key may be left out.
    entry.dataType = ReadString(node, "dataType", at, entry.kind == AssetKind::Data);
    // Until the path is known to lie inside the root, entry.file stays empty and only shownFile
    // carries the name.
    std::optional<std::filesystem::path> resolved = ResolveInside(root, file);
    if (!resolved) throw ContentError(at + ": the file '" + file + "' lies outside the content root");
    entry.file = *resolved;
}

void AddEntries(const json& assets, const std::filesystem::path& root, const std::string& shown, CatalogFile& catalog) {
    for (size_t i = 0; i < assets.size(); ++i) {
        CatalogEntry entry;
        // Messages count from 1, so the first asset in the list is "asset 1".
        std::string where = shown + ", asset " + std::to_string(i + 1);
        try {
            ReadEntry(assets[i], root, entry, where);
        } catch (const ContentError& e) {
            // The problem is kept twice: in the entry for a later load of the address, and in the
            // catalogue's list for the log at start.
            entry.problem = e.what();
            catalog.problems.push_back(e.what());
        }
        if (entry.address.empty()) continue;  // nothing could ever ask for it
        // Only entries already kept are compared, so the first in file order wins, even when it
        // carries a problem itself.
        auto same = std::find_if(catalog.entries.begin(), catalog.entries.end(),
                                 [&](const CatalogEntry& e) { return e.address == entry.address; });
        if (same != catalog.entries.end()) {
            catalog.problems.push_back(where + ": the address '" + entry.address +
                                       "' is listed twice; the first stands");
            continue;
        }
        catalog.entries.push_back(std::move(entry));
    }
}

// Takes the text by value so that the text assets can move it in without another copy.
ReadResult<std::shared_ptr<Asset>> MakeAsset(const CatalogEntry& entry, std::string text) {
    using Result = ReadResult<std::shared_ptr<Asset>>;
    switch (entry.kind) {
        case AssetKind::Template: {
            ReadResult<ObjectTree> tree = ReadTemplate(text, entry.shownFile);
            if (!tree.Ok()) return Result::Failure(std::move(tree.error));
            return Result::Success(std::make_shared<TemplateAsset>(std::move(tree.value)));
        }
        case AssetKind::Data: {
            ReadResult<std::unique_ptr<DataAsset>> data =
                DataAssetRegistry::Instance().Read(entry.dataType, text, entry.shownFile);
            if (!data.Ok()) return Result::Failure(std::move(data.error));
            return Result::Success(std::shared_ptr<Asset>(std::move(data.value)));
        }
        case AssetKind::SoundGroup:
        case AssetKind::Skeleton:
            // Their readers live elsewhere; malformed JSON is caught here, where the file is known.
            try {
                // The parsed value is thrown away: this is only a syntax check, and the asset
                // keeps the text itself.
                ParseJson(text);
            } catch (const ContentError& e) {
                return Result::Failure(entry.shownFile + ": " + e.what());
            }
            if (entry.kind == AssetKind::SoundGroup)
                return Result::Success(std::make_shared<SoundGroupAsset>(std::move(text)));
            return Result::Success(std::make_shared<SkeletonDataAsset>(std::move(text)));
        default:  // text; sprites are read as bytes before this
            return Result::Success(std::make_shared<TextAsset>(std::move(text)));
    }
}

}  // namespace

const char* KindName(AssetKind kind) {
    for (auto [known, name] : kindNames)
        if (known == kind) return name;
    // Reached only by a value that has no row in the table.
    return "unknown";
}

// Does not report failure apart: an unreadable file gives no entries and one problem, so the
// catalogue still exists and its loads fail as unknown addresses.
CatalogFile ReadCatalogFile(const std::filesystem::path& root, const std::string& catalogFile) {
    CatalogFile catalog;
    std::string shown = (root / catalogFile).generic_string();
    ReadResult<std::string> text = ReadTextFile(root / catalogFile);
    if (!text.Ok()) {
        catalog.problems.push_back(shown + ": " + text.error);
        return catalog;
    }
    try {
        json document = ParseJson(text.value);
        // A document that is no object takes the same path as one without "assets", so both get
        // the same message.
        auto assets = document.is_object() ? document.find("assets") : document.end();
        if (assets == document.end() || !assets->is_array())
            throw ContentError("expected an object with a list \"assets\"");
        AddEntries(*assets, root, shown, catalog);
    } catch (const ContentError& e) {
        catalog.problems.push_back(shown + ": " + e.what());
    }
    return catalog;
}

ReadResult<std::shared_ptr<Asset>> ReadAsset(const CatalogEntry& entry) {
    using Result = ReadResult<std::shared_ptr<Asset>>;
    // Sprites go first because their bytes must reach the asset unchanged, while the other kinds
    // are read as text.
    if (entry.kind == AssetKind::Sprite) {
        ReadResult<std::vector<unsigned char>> bytes = ReadBinaryFile(entry.file);
        if (!bytes.Ok()) return Result::Failure(entry.shownFile + ": " + bytes.error);
        return Result::Success(std::make_shared<SpriteAsset>(std::move(bytes.value)));
    }
    ReadResult<std::string> text = ReadTextFile(entry.file);
    // The reader's error lacks the file name, so it is added here in its shown form.
    if (!text.Ok()) return Result::Failure(entry.shownFile + ": " + text.error);
    return MakeAsset(entry, std::move(text.value));
}

}  // namespace Engine
