// Asset fields that name other templates: the nested template loads first and stays with the
// outer one; a template that names itself fails instead of recursing.
#include "engine/assets/AssetCatalog.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/app/EngineComponents.h"
#include "tests/common/EngineFixture.h"

#include <gmock/gmock.h>

namespace Testing {
namespace {

using namespace Engine;

struct TestSpawner : ComponentOf<TestSpawner> {
    std::string prefab;
    GameObject* root = nullptr;  // the loaded template's, owned by the asset the template holds
};

class AssetReferenceTest : public EngineFixture {
protected:
    AssetReferenceTest() {
        RegisterEngineComponents();
        ComponentType<TestSpawner>("TestSpawner")
            .AssetRef<TemplateAsset>("prefab", &TestSpawner::prefab, [](TestSpawner& spawner, TemplateAsset& asset) {
                spawner.root = &asset.Root();
                return std::string();
            });
    }

    AssetHandle<GameObject> Load(const std::string& address) {
        AssetHandle<GameObject> handle = catalog.LoadAsync<GameObject>(address);
        host.StepUntil([&] { return handle.IsDone(); }, 10);
        return handle;
    }

    AssetCatalog catalog{{.root = "tests/fixtures", .catalogFile = "components/catalog.json"}};
};

TEST_F(AssetReferenceTest, NestedTemplateLoadsWithItsOwnReferences) {
    AssetHandle<GameObject> nest = Load("Nest");
    ASSERT_EQ(nest.Status(), LoadStatus::Succeeded) << nest.Error();
    EXPECT_EQ(nest.Result()->GetComponent<TestSpawner>()->root->Name(), "Crew");
    EXPECT_TRUE(catalog.IsLoaded("Crew"));
    EXPECT_TRUE(catalog.IsLoaded("Hero"));
    nest.Release();
    EXPECT_FALSE(catalog.IsLoaded("Hero"));
}

TEST_F(AssetReferenceTest, TemplateNamingItselfFails) {
    AssetHandle<GameObject> loop = Load("Loop");
    ASSERT_EQ(loop.Status(), LoadStatus::Failed);
    EXPECT_EQ(loop.Error(),
              "tests/fixtures/components/Loop.json: object 'Loop/Spawner', component 'TestSpawner', \"prefab\": "
              "tests/fixtures/components/Loop.json: the asset 'Loop' depends on itself");
}

}  // namespace
}  // namespace Testing
