#pragma once
// What the catalogue loads. Every asset knows its catalogue address and its file; it lives while
// some load handle holds it. Each kind keeps what its consumer needs: a template its detached
// object tree, a sprite its file bytes (decoded by the renderer), a sound group and skeleton data
// their JSON text (read by the audio kit and the skeleton runtime), a data asset its fields.
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Asset : public Trackable {
public:
    ~Asset() override = default;

    const std::string& Address() const { return address_; }
    const std::filesystem::path& File() const { return file_; }
    // The file as error messages name it (inside the content root).
    const std::string& ShownFile() const { return shownFile_; }

private:
    friend class AssetCatalog;
    std::string address_;
    std::filesystem::path file_;
    std::string shownFile_;
};

// An object tree that copies are made from (World::Instantiate); never active in a scene. It holds
// the assets that its components name by address (ComponentType::AssetRef) while it lives.
class TemplateAsset : public Asset {
public:
    explicit TemplateAsset(std::unique_ptr<GameObject> root) : root_(std::move(root)) {}
    GameObject& Root() const { return *root_; }

private:
    friend class AssetCatalog;
    std::unique_ptr<GameObject> root_;
    std::vector<std::shared_ptr<Asset>> dependencies_;
};

// Lua scripts and modules, sheets, any text.
class TextAsset : public Asset {
public:
    explicit TextAsset(std::string text) : text_(std::move(text)) {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// A sound group description (JSON); its clips are named relative to File().
class SoundGroupAsset : public TextAsset {
public:
    using TextAsset::TextAsset;
};

struct SkeletonData;

// Skeleton and animation data (JSON). The skeleton runtime keeps its reading of the text here, so
// that every component set up from the asset shares one SkeletonData.
class SkeletonDataAsset : public TextAsset {
public:
    using TextAsset::TextAsset;
    const std::shared_ptr<const SkeletonData>& Parsed() const { return parsed_; }
    void SetParsed(std::shared_ptr<const SkeletonData> parsed) { parsed_ = std::move(parsed); }

private:
    std::shared_ptr<const SkeletonData> parsed_;
};

// An image file as it is on disk.
class SpriteAsset : public Asset {
public:
    explicit SpriteAsset(std::vector<unsigned char> bytes) : bytes_(std::move(bytes)) {}
    const std::vector<unsigned char>& Bytes() const { return bytes_; }

private:
    std::vector<unsigned char> bytes_;
};

// The base of the data asset classes registered with DataAssetType.
class DataAsset : public Asset {};

}  // namespace Engine
