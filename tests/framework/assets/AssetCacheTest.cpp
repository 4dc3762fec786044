/*
 * Exercises two asset caches, one general and one tied to a sprite atlas, through storing,
 * reading, clearing and asynchronous loading. Assets that a test passes in stay owned by the test,
 * and the cache only refers to them. Assets that a cache loads itself are held by its entry until
 * the entry is dropped. Lookups that fail log an error and give an empty reference.
 */
#include "framework/assets/AssetCache.h"

#include "tests/common/EngineFixture.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using Engine::Asset;
using Engine::SpriteAsset;
using Engine::TextAsset;
using Engine::Weak;
using Kestra::Assets::IAssetCache;
using Kestra::Assets::ResourceAssetCache;
using Kestra::Assets::SpriteAtlasCache;

class AssetCacheTest : public EngineFixture {
protected:
    // The catalogue and the two assets are declared before the caches, so they are destroyed after
    // them.
    Engine::AssetCatalog catalog{{.root = "tests/fixtures/assets"}};
    TextAsset text{"text"};
    SpriteAsset sprite{{1, 2, 3}};
    ResourceAssetCache resources;
    SpriteAtlasCache sprites{Weak<SpriteAsset>(sprite)};
};

TEST_F(AssetCacheTest, ClearKeepsOnlyPermanentEntries) {
    // The last argument marks the entry as permanent, which is what lets it survive Clear.
    resources.CacheAsset<TextAsset>("kept", text, true);
    resources.CacheAsset<TextAsset>("dropped", text, false);
    resources.Clear();
    EXPECT_TRUE(resources.HasCache("kept"));
    EXPECT_FALSE(resources.HasCache("dropped"));
    EXPECT_EQ(resources.GetCache<TextAsset>("kept").Get(), &text);
}

TEST_F(AssetCacheTest, ReadAsAnotherClassLogsAndYieldsNothing) {
    resources.CacheAsset<TextAsset>("intro", text, true);
    // An entry remembers the class it was stored as. A read as an unrelated class is refused,
    // though the id is present.
    EXPECT_EQ(resources.GetCache<SpriteAsset>("intro").Get(), nullptr);
    EXPECT_TRUE(
        log.Contains("Cached asset id intro expects type of Engine::TextAsset but being casted to Engine::SpriteAsset",
                     Engine::LogLevel::Error));
}

TEST_F(AssetCacheTest, OnlyTheResourceCacheReadsAsABaseClass) {
    resources.CacheAsset<SpriteAsset>("dot", sprite, true);
    sprites.CacheAsset<SpriteAsset>("dot", sprite, true);
    // The resource cache accepts a read as Asset because a SpriteAsset is one. The sprite cache
    // wants the very type the entry was stored with, so the same read fails there and only the
    // exact type succeeds.
    EXPECT_EQ(resources.GetCache<Asset>("dot").Get(), &sprite);
    EXPECT_EQ(sprites.GetCache<Asset>("dot").Get(), nullptr);
    EXPECT_TRUE(log.Contains("Wrong type of cached asset id dot", Engine::LogLevel::Error));
    EXPECT_EQ(sprites.GetCache<SpriteAsset>("dot").Get(), &sprite);
    EXPECT_EQ(sprites.Atlas().Get(), &sprite);
}

TEST_F(AssetCacheTest, DuplicateIdLogsAndKeepsTheFirst) {
    TextAsset other("other");
    // Both caches run through the shared interface. They word the error differently, so each is
    // paired with its own text.
    for (auto [cache, message] : {std::pair<IAssetCache*, const char*>{&resources, "Duplicate caching id a"},
                                  std::pair<IAssetCache*, const char*>{&sprites, "Dupplicate caching id a"}}) {
        log.Clear();
        cache->CacheAsset<TextAsset>("a", text, true);
        cache->CacheAsset<TextAsset>("a", other, true);
        EXPECT_TRUE(log.Contains(message, Engine::LogLevel::Error)) << message;
        EXPECT_EQ(cache->GetCache<TextAsset>("a").Get(), &text);
    }
}

TEST_F(AssetCacheTest, MissingOrGoneEntriesLogAndYieldNothing) {
    auto gone = std::make_unique<TextAsset>("gone");
    resources.CacheAsset<TextAsset>("gone", *gone, false);
    gone.reset();
    // HasCache answers for the id, not for the asset: the entry is still there after its asset has
    // been destroyed.
    EXPECT_TRUE(resources.HasCache("gone"));
    // Starts out pointing at a live asset, to show that a failed lookup empties the output instead
    // of leaving the old value in it.
    Weak<TextAsset> found = text;
    EXPECT_FALSE(resources.TryGetCache<TextAsset>("gone", found));
    EXPECT_EQ(found.Get(), nullptr);
    EXPECT_TRUE(log.Contains("Cached asset does not exist gone", Engine::LogLevel::Error));
    EXPECT_EQ(resources.GetCache<TextAsset>("never").Get(), nullptr);
    EXPECT_TRUE(log.Contains("never", Engine::LogLevel::Error));
}

TEST_F(AssetCacheTest, AsyncEntryHoldsItsAssetUntilDropped) {
    Weak<TextAsset> temporary;
    Weak<SpriteAsset> permanent;
    resources.CacheAssetAsync<TextAsset>(
        "Hello", [&](Weak<TextAsset> asset) { temporary = asset; }, false);
    sprites.CacheAssetAsync<SpriteAsset>(
        "Dot", [&](Weak<SpriteAsset> asset) { permanent = asset; }, true);
    // The entry is made when the load arrives, not when it is asked for, so the id is unknown
    // until a frame has run.
    EXPECT_FALSE(resources.HasCache("Hello"));
    Step();
    ASSERT_NE(temporary.Get(), nullptr);
    EXPECT_TRUE(resources.TryGetCache<TextAsset>("Hello", temporary));
    EXPECT_EQ(sprites.GetCache<SpriteAsset>("Dot").Get(), permanent.Get());
    // "Hello" was cached as temporary and "Dot" as permanent, so clearing both caches drops only
    // the first.
    resources.Clear();
    sprites.Clear();
    EXPECT_FALSE(catalog.IsLoaded("Hello"));  // the dropped entry let its asset go
    EXPECT_TRUE(sprites.HasCache("Dot"));
    EXPECT_NE(permanent.Get(), nullptr);
}

TEST_F(AssetCacheTest, FailedAsyncLoadCachesAnEmptyEntry) {
    bool called = false;
    // The callback runs for a failed load too, with an empty asset. The id is then taken, so
    // HasCache alone doesn't tell that there is an asset to read.
    resources.CacheAssetAsync<TextAsset>(
        "Nowhere", [&](Weak<TextAsset> asset) { called = asset.Get() == nullptr; }, true);
    Step();
    EXPECT_TRUE(called);
    EXPECT_TRUE(resources.HasCache("Nowhere"));
    EXPECT_EQ(resources.GetCache<TextAsset>("Nowhere").Get(), nullptr);
}

TEST_F(AssetCacheTest, CacheGoneFirstEndsItsLoadQuietly) {
    bool called = false;
    {
        ResourceAssetCache shortLived;
        shortLived.CacheAssetAsync<TextAsset>(
            "Hello", [&](Weak<TextAsset>) { called = true; }, true);
    }
    // This frame would have delivered the asset. The load ended with its cache, so there is no
    // callback, no loaded asset and no error.
    Step();
    EXPECT_FALSE(called);
    EXPECT_FALSE(catalog.IsLoaded("Hello"));
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u);
}

}  // namespace
}  // namespace Testing
