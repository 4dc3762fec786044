// The demo content read through the engine's own readers: the catalogue and every asset in it,
// the characters' skeletons and the sound groups.
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioKit.h"
#include "engine/audio/RecordingAudioBackend.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "tests/game/content/ContentFixture.h"
#include "tests/game/content/TemplateInspection.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Engine;

namespace {

using ContentTest = Testing::ContentFixture;

const AssetType& TypeOf(AssetKind kind) {
    switch (kind) {
        case AssetKind::Template: return AssetType::Of<GameObject>();
        case AssetKind::Sprite: return AssetType::Of<SpriteAsset>();
        case AssetKind::SoundGroup: return AssetType::Of<SoundGroupAsset>();
        case AssetKind::Skeleton: return AssetType::Of<SkeletonDataAsset>();
        case AssetKind::Data: return AssetType::Of<DataAsset>();
        default: return AssetType::Of<TextAsset>();
    }
}

// Templates have a test of their own below.
TEST_F(ContentTest, EveryCatalogueEntryLoads) {
    EXPECT_TRUE(file.problems.empty()) << file.problems.front();
    ASSERT_FALSE(file.entries.empty());
    for (const CatalogEntry& entry : file.entries) {
        if (entry.kind == AssetKind::Template) continue;
        AssetHandle<Trackable> handle = catalog.LoadAsync(entry.address, TypeOf(entry.kind));
        host.StepUntil([&] { return handle.IsDone(); }, 600);
        EXPECT_EQ(handle.Status(), LoadStatus::Succeeded) << entry.address << ": " << handle.Error();
    }
    EXPECT_EQ(Errors(), "");
}

// Scripts spawn templates by address and the stage asset loader finds them by root object name,
// so the two must agree. Loading needs the game's component types (actors, stage view,
// renderers): until they are all registered, the test names the missing ones and skips.
TEST_F(ContentTest, EveryTemplateIsNamedAfterItsAddressAndLoads) {
    std::set<std::string> unregistered;
    for (const CatalogEntry* entry : Entries(AssetKind::Template)) {
        Testing::TemplateInspection inspection = Testing::InspectTemplate(FileText(entry->address));
        EXPECT_EQ(inspection.error, "") << entry->address;
        EXPECT_EQ(inspection.rootName, entry->address);
        for (const std::string& type : inspection.componentTypes)
            if (!ComponentRegistry::Instance().Find(type)) unregistered.insert(type);
    }
    if (!unregistered.empty()) {
        std::string names;
        for (const std::string& type : unregistered) names += " " + type;
        GTEST_SKIP() << "component types not registered yet:" << names;
    }
    for (const CatalogEntry* entry : Entries(AssetKind::Template))
        EXPECT_NE(Load<GameObject>(entry->address).Result(), nullptr) << entry->address;
    EXPECT_EQ(Errors(), "");
}

// Every character has the same repertoire, so that any script line works with any of them.
constexpr const char* kAnimations[] = {"idle", "walk", "talk", "happy", "sad"};

class SkeletonContentTest : public Testing::ContentFixture {
protected:
    std::shared_ptr<const SkeletonData> Parse(const CatalogEntry& entry) {
        SkeletonLoadResult result = ParseSkeletonJson(Text(entry.address), entry.shownFile);
        EXPECT_TRUE(result) << result.error;
        return result.data;
    }
};

TEST_F(SkeletonContentTest, EveryCharacterHasTheAnimationsAndTwoOutfits) {
    ASSERT_GE(Entries(AssetKind::Skeleton).size(), 2u) << "the story needs two characters";
    for (const CatalogEntry* entry : Entries(AssetKind::Skeleton)) {
        std::shared_ptr<const SkeletonData> data = Parse(*entry);
        if (!data) continue;
        EXPECT_GE(data->skins.size(), 2u) << entry->address;
        for (const char* name : kAnimations) {
            EXPECT_NO_THROW(data->GetAnimation(name)) << entry->address;
        }
    }
}

// Each animation in each outfit, played once on a character in the world: it reaches its end in
// the frames its duration takes and the character is drawn all along.
TEST_F(SkeletonContentTest, EveryAnimationPlaysToItsEndInEveryOutfit) {
    for (const CatalogEntry* entry : Entries(AssetKind::Skeleton)) {
        std::shared_ptr<const SkeletonData> data = Parse(*entry);
        if (!data) continue;
        for (const Skin& skin : data->skins) {
            for (const Animation& animation : data->animations) {
                SCOPED_TRACE(entry->address + " " + skin.name + " " + animation.name);
                GameObject& actor = world().CreateObject(entry->address);
                auto& player = actor.AddComponent<SkeletonAnimation>(
                    SkeletonAnimationSettings{data, skin.name, animation.name, false});
                auto& renderer = actor.AddComponent<SkeletonRenderer>();
                const int frames = static_cast<int>(std::ceil(animation.duration * 60)) + 1;
                SkeletonMesh mesh;
                for (int frame = 0; frame < frames; ++frame) {
                    Step();
                    renderer.BuildMesh(mesh);
                    ASSERT_GT(mesh.TriangleCount(), 100u);
                }
                EXPECT_TRUE(player.GetAnimationState().GetCurrent(0)->IsComplete());
                world().DestroyImmediate(actor);
            }
        }
    }
}

// The sound groups the game plays by name (views, dialogs, progress) are all defined.
TEST_F(ContentTest, SoundGroupsRegisterAndPlay) {
    AudioKit kit(std::make_unique<RecordingAudioBackend>());
    for (const CatalogEntry* entry : Entries(AssetKind::SoundGroup)) {
        EXPECT_TRUE(kit.RegisterGroupsFromJson(Text(entry->address), entry->file.parent_path(), entry->shownFile))
            << entry->address;
    }
    for (const char* name : {"Success", "Think", "LevelComplete", "fail", "Sound Background 1"}) {
        EXPECT_TRUE(kit.HasGroup(name)) << name;
        EXPECT_TRUE(kit.Play(name).IsValid()) << name;
    }
    EXPECT_EQ(Errors(), "");
}

}  // namespace
