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

    const std::string& Address() const { return _address; }
    const std::filesystem::path& File() const { return _file; }
    // The file as error messages name it (inside the content root).
    const std::string& ShownFile() const { return _shownFile; }

private:
    friend class AssetCatalog;
    std::string _address;
    std::filesystem::path _file;
    std::string _shownFile;
};

// An object tree that copies are made from (World::Instantiate); never active in a scene. It holds
// the assets that its components name by address (ComponentType::AssetRef) while it lives.
class TemplateAsset : public Asset {
public:
    explicit TemplateAsset(std::unique_ptr<GameObject> root) : _root(std::move(root)) {}
    GameObject& Root() const { return *_root; }

private:
    friend class AssetCatalog;
    std::unique_ptr<GameObject> _root;
    std::vector<std::shared_ptr<Asset>> _dependencies;
};

// Lua scripts and modules, sheets, any text.
class TextAsset : public Asset {
public:
    explicit TextAsset(std::string text) : _text(std::move(text)) {}
    const std::string& Text() const { return _text; }

private:
    std::string _text;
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
    const std::shared_ptr<const SkeletonData>& Parsed() const { return _parsed; }
    void SetParsed(std::shared_ptr<const SkeletonData> parsed) { _parsed = std::move(parsed); }

private:
    std::shared_ptr<const SkeletonData> _parsed;
};

// An image file as it is on disk.
class SpriteAsset : public Asset {
public:
    explicit SpriteAsset(std::vector<unsigned char> bytes) : _bytes(std::move(bytes)) {}
    const std::vector<unsigned char>& Bytes() const { return _bytes; }

private:
    std::vector<unsigned char> _bytes;
};

// The base of the data asset classes registered with DataAssetType.
class DataAsset : public Asset {};

}  // namespace Engine
