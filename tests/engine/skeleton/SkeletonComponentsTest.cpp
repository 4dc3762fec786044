// Skeleton components in templates: the skeleton named by catalogue address loads with the
// template, copies share it, and a reference the catalogue cannot satisfy fails the template.
#include "engine/assets/AssetCatalog.h"
#include "engine/app/EngineComponents.h"
#include "engine/core/World.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/skeleton/SkeletonJson.h"
#include "engine/skeleton/SkeletonRenderer.h"
#include "tests/common/EngineFixture.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Engine;
using ::testing::HasSubstr;

// Each test gets its own world and its own catalogue over the fixture files, so what one test
// loads cannot count as loaded in another.
class SkeletonComponentsTest : public EngineFixture {
protected:
    // Runs after the catalogue member is constructed but before any test body, so the component
    // types are registered by the time a template is loaded.
    SkeletonComponentsTest() { RegisterEngineComponents(); }

    // Loading finishes over several host steps, so this steps until the handle is done or the
    // limit of 10 is reached. A failed load also comes back as a handle, which is why callers
    // check its status before using the result.
    AssetHandle<GameObject> Load(const std::string& address) {
        AssetHandle<GameObject> handle = catalog.LoadAsync<GameObject>(address);
        host.StepUntil([&] { return handle.IsDone(); }, 10);
        return handle;
    }

    // Error messages repeat this root, so the expected texts below start with tests/fixtures.
    AssetCatalog catalog{{.root = "tests/fixtures", .catalogFile = "components/catalog.json"}};
};

TEST_F(SkeletonComponentsTest, TemplateLoadsTheNamedSkeletonAndItsCopiesAnimate) {
    AssetHandle<GameObject> crew = Load("Crew");
    ASSERT_EQ(crew.Status(), LoadStatus::Succeeded) << crew.Error();
    EXPECT_TRUE(catalog.IsLoaded("Hero"));
    const auto& original = *crew.Result()->GetComponent<SkeletonAnimation>();
    EXPECT_EQ(original.SkeletonAddress(), "Hero");
    EXPECT_EQ(original.GetSkeleton().CurrentSkin().name, "pirate");
    EXPECT_EQ(crew.Result()->GetComponent<SkeletonRenderer>()->SortingOrder(), 3);

    GameObject& copy = world().Instantiate(*crew.Result());
    auto& animation = *copy.GetComponent<SkeletonAnimation>();
    auto& mate = *copy.GetTransform().Find("Mate")->Owner().GetComponent<SkeletonAnimation>();
    // Compares addresses, not contents: the copy, its child and the template must all point at one
    // skeleton data object.
    EXPECT_EQ(&animation.GetSkeleton().Data(), &original.GetSkeleton().Data());
    EXPECT_EQ(&mate.GetSkeleton().Data(), &original.GetSkeleton().Data());
    Step(30);
    const TrackEntry* track = animation.GetAnimationState().GetCurrent(0);
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->AnimationName(), "swing");
    EXPECT_TRUE(track->Loop());
    // Thirty frames must have moved the track on by more than 0.4 seconds.
    EXPECT_GT(track->TrackTime(), 0.4);
    EXPECT_EQ(mate.GetAnimationState().GetCurrent(0), nullptr);  // no animation given: the setup pose
    SkeletonMesh mesh;
    copy.GetComponent<SkeletonRenderer>()->BuildMesh(mesh);
    EXPECT_GT(mesh.TriangleCount(), 0u);
}

TEST_F(SkeletonComponentsTest, SkeletonIsReleasedWithTheTemplate) {
    AssetHandle<GameObject> crew = Load("Crew");
    ASSERT_EQ(crew.Status(), LoadStatus::Succeeded) << crew.Error();
    // The test asked only for "Crew"; "Hero" came in as its dependency and has to go with it.
    crew.Release();
    EXPECT_FALSE(catalog.IsLoaded("Crew"));
    EXPECT_FALSE(catalog.IsLoaded("Hero"));
}

// The address also serves as the template's file name and the name of its root object, so one
// string builds the whole expected location.
struct BadReference {
    const char* address;
    const char* error;
};

// The base fixture already is a GoogleTest test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class SkeletonReferenceTest : public SkeletonComponentsTest, public ::testing::WithParamInterface<BadReference> {};

TEST_P(SkeletonReferenceTest, FailsTheTemplateLoadNamingTheField) {
    AssetHandle<GameObject> handle = Load(GetParam().address);
    ASSERT_EQ(handle.Status(), LoadStatus::Failed);
    // For "Astray" this gives: tests/fixtures/components/Astray.json: object 'Astray/Actor',
    // component 'SkeletonAnimation', "skeleton": and then the case's own error.
    std::string where = std::string("tests/fixtures/components/") + GetParam().address + ".json: object '" +
                        GetParam().address + "/Actor', component 'SkeletonAnimation', \"skeleton\": ";
    EXPECT_THAT(handle.Error(), HasSubstr(where + GetParam().error));
    EXPECT_FALSE(catalog.IsLoaded(GetParam().address));
    // One failure, one log entry: the error must not be reported again on its way up from the
    // component to the template.
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_THAT(log.Entries()[0].text, HasSubstr("Asset load failed: " + where));
}

// An address missing from the catalogue, an asset of the wrong type, and a skeleton that loads but
// lacks the requested animation.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonReferenceTest,
    ::testing::Values(
        BadReference{"Astray", "unknown asset address 'Nobody' (not in tests/fixtures/components/catalog.json)"},
        BadReference{"Miscast", "the asset 'Note' is a text, not a Engine::SkeletonDataAsset"},
        BadReference{"Offbeat", "Animation not found: \"dance\" in skeleton \"tests/fixtures/skeleton/hero.json\""}));

// What a template's component is until the catalogue hands it the skeleton.
TEST_F(SkeletonComponentsTest, WithoutASkeletonNothingAnimatesOrDraws) {
    GameObject& actor = world().CreateObject("Actor");
    auto& animation = actor.AddComponent<SkeletonAnimation>();
    auto& renderer = actor.AddComponent<SkeletonRenderer>();
    Step(2);
    EXPECT_FALSE(animation.HasSkeleton());
    // Asking for a skeleton that is not there throws, so code that may run this early has to check
    // HasSkeleton first.
    EXPECT_THROW(animation.GetSkeleton(), std::logic_error);
    SkeletonMesh mesh;
    renderer.BuildMesh(mesh);
    EXPECT_EQ(mesh.TriangleCount(), 0u);
}

TEST_F(SkeletonComponentsTest, TextureFilesOutsideTheContentRootAreNotRead) {
    struct Sink final : MeshSink {
        void Submit(const MeshSubmission& mesh) override { textures.push_back(mesh.texture); }
        std::vector<const Texture*> textures;
    };
    // An absolute path, a path that climbs at once, and one that enters a folder before climbing
    // out past the root.
    for (const char* file : {"/etc/passwd", "../CMakeLists.txt", "skeleton/../../CMakeLists.txt"}) {
        // Drops the previous file's messages, so the check below sees only this one's.
        log.Clear();
        // In the format string doubled braces stand for single ones, and {0} is where the file
        // path goes.
        SkeletonLoadResult loaded = ParseSkeletonJson(fmt::format(R"({{"bones": [{{"name": "root"}}],
            "slots": [{{"name": "a", "bone": "root", "attachment": "x"}}],
            "textures": {{"t": {{"file": "{0}", "width": 4, "height": 4}}}},
            "skins": {{"default": {{"a": {{"x": {{"type": "region", "texture": "t", "rect": [0, 0, 4, 4],
                                               "width": 1, "height": 1}}}}}}}}}})", file), "outside.json");
        // Parsing accepts the path as plain text; the refusal is expected by the time the skeleton
        // is drawn.
        ASSERT_TRUE(loaded) << loaded.error;
        GameObject& actor = world().CreateObject("Actor");
        actor.AddComponent<SkeletonAnimation>(SkeletonAnimationSettings{.data = std::move(loaded.data)});
        Sink sink;
        actor.AddComponent<SkeletonRenderer>().Draw(sink);
        // The region is still submitted, once, with a null texture.
        EXPECT_THAT(sink.textures, ::testing::ElementsAre(nullptr)) << file;
        EXPECT_TRUE(log.Contains(std::string("Cannot load image ") + file + ": the file is outside the content root"))
            << file;
    }
}

}  // namespace
}  // namespace Testing
