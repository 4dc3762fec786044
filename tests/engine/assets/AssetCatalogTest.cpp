/*
 * Checks loading assets by address and by label from the fixture catalogue. A load hands back a
 * handle at once and makes its progress in later frame steps, so the tests step the host before
 * they read a result. Handles share the loaded asset and keep it alive until the last one is
 * released. Faulty content is expected to fail its own load with a precise error while other loads
 * go on, and closing the catalogue ends those still running.
 */
#include "engine/assets/AssetCatalog.h"

#include "engine/core/World.h"
#include "tests/common/EngineFixture.h"
#include "tests/engine/assets/AssetTestTypes.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using Engine::AssetHandle;
using Engine::GameObject;
using Engine::LoadStatus;
using ::testing::HasSubstr;

class AssetCatalogTest : public EngineFixture {
protected:
    // Registers the test component and data types, which the fixture files refer to by name,
    // before a test loads anything.
    AssetCatalogTest() { RegisterAssetTestTypes(); }

    Engine::AssetCatalog catalog{{.root = assetFixtures}};
};

TEST_F(AssetCatalogTest, AddressLoadCompletesOnALaterFrame) {
    AssetHandle<Engine::TextAsset> handle = catalog.LoadAsync<Engine::TextAsset>("Hello");
    EXPECT_EQ(handle.Status(), LoadStatus::Running);
    EXPECT_EQ(handle.Progress(), 0);
    // The result stays null until the load has succeeded, so callers have to check the status or
    // the pointer first.
    EXPECT_EQ(handle.Result(), nullptr);
    Step();
    ASSERT_EQ(handle.Status(), LoadStatus::Succeeded) << handle.Error();
    EXPECT_EQ(handle.Progress(), 1);
    EXPECT_EQ(handle.Result()->Text(), "return \"hello\"\n");
    EXPECT_EQ(handle.Result()->Address(), "Hello");
}

TEST_F(AssetCatalogTest, LabelLoadReportsProgressPerAsset) {
    AssetHandle<TestItem> handle = catalog.LoadByLabelAsync<TestItem>("items");
    std::vector<float> progress;
    for (int frame = 0; frame < 3; ++frame) {
        Step();
        progress.push_back(handle.Progress());
    }
    // A label load takes one asset per frame: with three items the progress is 1/3, 2/3 and 1.
    EXPECT_THAT(progress, ::testing::ElementsAre(1.0f / 3, 2.0f / 3, 1.0f));
    ASSERT_EQ(handle.Status(), LoadStatus::Succeeded) << handle.Error();
    std::vector<std::string> ids;
    for (TestItem* item : handle.Results()) ids.push_back(item->id);
    // The order is checked too, so results must come back in a stable order.
    EXPECT_THAT(ids, ::testing::ElementsAre("coin", "gem", "ruby"));
    EXPECT_EQ(handle.Results()[0]->tags, (std::vector<std::string>{"cheap"}));
}

TEST_F(AssetCatalogTest, LabelLoadFailsOnAnAssetOfAnotherType) {
    AssetHandle<Engine::TextAsset> handle = catalog.LoadByLabelAsync<Engine::TextAsset>("mixed");
    Step(2);
    EXPECT_EQ(handle.Status(), LoadStatus::Failed);
    EXPECT_THAT(handle.Error(), HasSubstr("the asset 'Plain' is a template, not a Engine::TextAsset"));
    // One asset of the wrong type fails the whole label load, and no partial results are handed
    // out.
    EXPECT_TRUE(handle.Results().empty());
}

TEST_F(AssetCatalogTest, EachKindLoadsAsItsClass) {
    auto sprite = catalog.LoadAsync<Engine::SpriteAsset>("Dot");
    auto sounds = catalog.LoadAsync<Engine::SoundGroupAsset>("UiSounds");
    auto skeleton = catalog.LoadAsync<Engine::SkeletonDataAsset>("HeroSkeleton");
    auto coin = catalog.LoadAsync<TestItem>("Coin");
    auto panel = catalog.LoadAsync<GameObject>("Panel");
    Step();
    // Five separate loads all finish in the same step, unlike the assets of one label load. The
    // check also guards the dereferences below.
    ASSERT_TRUE(sprite.Result() && sounds.Result() && skeleton.Result() && coin.Result() && panel.Result());
    // The sprite asset holds the file's bytes as stored, still encoded, hence the equal sizes.
    EXPECT_EQ(sprite.Result()->Bytes().size(), std::filesystem::file_size(sprite.Result()->File()));
    EXPECT_THAT(sounds.Result()->Text(), HasSubstr("tap.wav"));
    EXPECT_THAT(skeleton.Result()->Text(), HasSubstr("bones"));
    EXPECT_EQ(coin.Result()->price, 5);
    EXPECT_EQ(panel.Result()->Name(), "Panel");
    EXPECT_EQ(panel.Result()->GetTransform().LocalPosition(), (Engine::Vec3{1, 2, 0}));
    EXPECT_EQ(panel.Result()->GetTransform().LocalScale(), (Engine::Vec3{2, 2, 1}));
}

TEST_F(AssetCatalogTest, TemplateFromFileInstantiatesWithItsReferences) {
    auto panel = catalog.LoadAsync<GameObject>("Panel");
    Step();
    ASSERT_NE(panel.Result(), nullptr) << panel.Error();
    const GameObject& source = *panel.Result();
    // The loaded template is an inactive source for copies; it does not take part in the scene
    // itself.
    EXPECT_FALSE(source.ActiveInHierarchy());
    GameObject& copy = world().Instantiate(source);
    const TestView& view = *copy.GetComponent<TestView>();
    const GameObject& button = copy.GetTransform().Find("Body/Button")->Owner();
    // References read from the file have to point inside the copy. Comparing them with objects
    // found by path in the copy shows that they no longer lead to the template.
    EXPECT_EQ(view.button.Get(), button.GetComponent<TestButton>());
    EXPECT_FALSE(view.button->Enabled());
    EXPECT_EQ(view.button->caption, "Go");
    EXPECT_EQ(view.root.Get(), &copy);
    ASSERT_EQ(view.items.size(), 3u);
    EXPECT_EQ(view.items[1].Get(), &button);
    // A null entry in the list keeps its place, so the size stays three.
    EXPECT_EQ(view.items[2].Get(), nullptr);
    EXPECT_FALSE(copy.GetTransform().Find("Body/Hidden")->Owner().ActiveSelf());
    EXPECT_EQ(view.tint, (Engine::Color{1, 128 / 255.0f, 0, 128 / 255.0f}));
}

TEST_F(AssetCatalogTest, LastReleaseFreesTheSharedAsset) {
    auto first = catalog.LoadAsync<GameObject>("Panel");
    auto second = catalog.LoadAsync<GameObject>("Panel");
    Step();
    ASSERT_EQ(first.Result(), second.Result());
    // A weak reference does not keep the asset alive, so it can show the moment of the release.
    Engine::Weak<GameObject> root = first.Result();
    // Copying a handle adds a hold of its own. Three exist here; after two releases the panel is
    // still loaded, and the third frees it.
    AssetHandle<GameObject> copy = first;
    first.Release();
    second.Release();
    EXPECT_TRUE(catalog.IsLoaded("Panel"));
    EXPECT_NE(root.Get(), nullptr);
    copy.Release();
    EXPECT_FALSE(catalog.IsLoaded("Panel"));
    EXPECT_EQ(root.Get(), nullptr);
}

TEST_F(AssetCatalogTest, WaitResumesOnTheFrameTheLoadEnds) {
    auto handle = catalog.LoadAsync<Engine::TextAsset>("Hello");
    std::vector<float> reported;
    // The empty first argument is a cancellation token that is never cancelled. The callback hears
    // just the final 1.0, not the progress of 0 at the start.
    Engine::Task<> wait = handle.Wait({}, [&](float progress) { reported.push_back(progress); });
    EXPECT_FALSE(wait.IsCompleted());
    Step();
    EXPECT_TRUE(wait.IsSucceeded());
    EXPECT_THAT(reported, ::testing::ElementsAre(1.0f));
}

TEST_F(AssetCatalogTest, CancellingAWaitEndsItAtOnce) {
    auto handle = catalog.LoadAsync<Engine::TextAsset>("Hello");
    Engine::CancellationSource cancel;
    Engine::Task<> wait = handle.Wait(cancel.Token());
    // Cancelling ends the wait without a frame step, but not the load, which still succeeds in the
    // step below.
    cancel.Cancel();
    EXPECT_TRUE(wait.IsCanceled());
    Step();
    EXPECT_EQ(handle.Status(), LoadStatus::Succeeded);
}

TEST_F(AssetCatalogTest, WrongTypeFails) {
    auto handle = catalog.LoadAsync<GameObject>("Hello");
    Step();
    EXPECT_EQ(handle.Status(), LoadStatus::Failed);
    EXPECT_THAT(handle.Error(), HasSubstr("text/hello.lua: the asset 'Hello' is a text, not a Engine::GameObject"));
}

struct BadAsset {
    const char* address;
    std::vector<const char*> expected;  // each appears in the error
    // Found by GoogleTest when it prints a parameter, so that a failing case is reported by its
    // address.
    friend void PrintTo(const BadAsset& c, std::ostream* out) { *out << c.address; }
};

class AssetCatalogBadContent : public AssetCatalogTest, public ::testing::WithParamInterface<BadAsset> {};

TEST_P(AssetCatalogBadContent, FailsItsLoadAloneWithClearError) {
    // Asks for the general asset type, so the failure comes from the content itself and not from a
    // mismatch with the requested type.
    auto bad = catalog.LoadAsync<Engine::Asset>(GetParam().address);
    auto good = catalog.LoadAsync<Engine::TextAsset>("Hello");
    EXPECT_EQ(bad.Status(), LoadStatus::Running);
    Step();
    ASSERT_EQ(bad.Status(), LoadStatus::Failed);
    for (const char* text : GetParam().expected) EXPECT_THAT(bad.Error(), HasSubstr(text));
    EXPECT_TRUE(log.Contains(bad.Error(), Engine::LogLevel::Error));
    // The sound asset loads in the same step as the broken one and must be unaffected by it.
    EXPECT_EQ(good.Status(), LoadStatus::Succeeded);
    // A failed load leaves nothing behind, even while its handle still exists.
    EXPECT_FALSE(catalog.IsLoaded(GetParam().address));
}

// The addresses double as test names, so each must be unique and made of letters, digits or
// underscores. Every expected text must appear in the error: where it happened as well as what was
// wrong.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetCatalogBadContent,
    ::testing::Values(BadAsset{"Nowhere", {"Unknown asset address 'Nowhere'", "catalog.json"}},
                      BadAsset{"MissingFile", {"text/none.lua", "no such file"}},
                      BadAsset{"MalformedTemplate", {"bad/malformed.json", "line 3", "malformed JSON"}},
                      BadAsset{"UnknownComponent",
                               {"bad/unknown-component.json", "object 'Root/Child'", "component 'NoSuchComponent'"}},
                      BadAsset{"WrongField", {"bad/wrong-field.json", "field 'speed'", "expected a number"}},
                      BadAsset{"BadPath", {"bad/bad-path.json", "no object at path 'Root/Nowhere'"}},
                      BadAsset{"MalformedSounds", {"bad/sounds.json", "line 3", "malformed JSON"}},
                      BadAsset{"MalformedSkeleton", {"bad/skeleton.json", "line 3", "malformed JSON"}},
                      BadAsset{"WrongDataField",
                               {"bad/item.json", "data asset TestItem, field 'price'", "expected an integer"}},
                      BadAsset{"UnknownDataType", {"data/coin.json", "unknown data asset type 'NoSuchType'"}}),
    [](const ::testing::TestParamInfo<BadAsset>& testInfo) { return std::string(testInfo.param.address); });

// This test and those after it build their own catalogues, so they use the plain engine fixture.
TEST_F(EngineFixture, BrokenCatalogueEntriesFailTheirLoadsOnly) {
    Engine::AssetCatalog broken({.root = assetFixtures, .catalogFile = "catalog-broken.json"});
    // Duplicate and missing addresses are reported when the catalogue is opened, before any load.
    // The other faults concern a single entry and show up in the load of that address.
    EXPECT_TRUE(log.Contains("the address 'Good' is listed twice", Engine::LogLevel::Error));
    EXPECT_TRUE(log.Contains("missing \"address\"", Engine::LogLevel::Error));
    auto good = broken.LoadAsync<Engine::TextAsset>("Good");
    auto badType = broken.LoadAsync<Engine::Asset>("BadType");
    auto noFile = broken.LoadAsync<Engine::Asset>("NoFile");
    auto outside = broken.LoadAsync<Engine::Asset>("Outside");
    Step();
    EXPECT_EQ(good.Result()->Text(), "return \"hello\"\n");  // the first of the duplicates stands
    EXPECT_THAT(badType.Error(), HasSubstr("unknown type 'tempalte'"));
    EXPECT_THAT(noFile.Error(), HasSubstr("('NoFile'): missing \"file\""));
    EXPECT_THAT(outside.Error(), HasSubstr("lies outside the content root"));
}

TEST_F(EngineFixture, MissingCatalogueLeavesAnEmptyOne) {
    // A missing catalogue file does not make the constructor throw. The error is logged, and later
    // loads fail through their handles as with an unknown address.
    Engine::AssetCatalog missing({.root = "tests/fixtures/nowhere"});
    EXPECT_TRUE(log.Contains("tests/fixtures/nowhere/catalog.json: no such file", Engine::LogLevel::Error));
    auto handle = missing.LoadAsync<Engine::Asset>("Hello");
    Step();
    EXPECT_EQ(handle.Status(), LoadStatus::Failed);
}

TEST_F(EngineFixture, ClosingTheCatalogueEndsLoadsInFlight) {
    // Declared outside the block so that it outlives the catalogue. No step runs in between, so
    // the load is still in flight when the catalogue closes, and the handle must remain readable
    // with its final error.
    AssetHandle<Engine::TextAsset> handle;
    {
        Engine::AssetCatalog catalog({.root = assetFixtures});
        handle = catalog.LoadAsync<Engine::TextAsset>("Hello");
    }
    EXPECT_EQ(handle.Status(), LoadStatus::Failed);
    EXPECT_THAT(handle.Error(), HasSubstr("closed"));
}

}  // namespace
}  // namespace Testing
