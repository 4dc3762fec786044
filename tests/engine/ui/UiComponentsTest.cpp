// A canvas template read through the registered UI components, and copied.
#include "engine/assets/AssetCatalog.h"
#include "engine/app/EngineComponents.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "tests/common/EngineFixture.h"

namespace Testing {
namespace {

using namespace Engine;

class UiComponentsTest : public EngineFixture {
protected:
    // Registration has to come before a test loads anything, since the template's components are
    // read through it. The catalog is constructed earlier, but it loads nothing until LoadAsync is
    // called.
    UiComponentsTest() { RegisterEngineComponents(); }

    AssetCatalog catalog{{.root = "tests/fixtures", .catalogFile = "components/catalog.json"}};
};

// Finds a component by its object's path below the root and reports the path if the object or the
// component is absent. An empty path means the root itself.
template <class T>
T& Part(GameObject& root, const char* path) {
    Transform* found = path[0] ? root.GetTransform().Find(path) : &root.GetTransform();
    EXPECT_NE(found, nullptr) << path;
    T* component = found->Owner().GetComponent<T>();
    EXPECT_NE(component, nullptr) << path;
    return *component;
}

TEST_F(UiComponentsTest, CanvasImageAndLabelReadAndCopy) {
    AssetHandle<GameObject> menu = catalog.LoadAsync<GameObject>("Menu");
    // The load completes while the host steps, so the test has to drive it before looking at the
    // status.
    host.StepUntil([&] { return menu.IsDone(); }, 10);
    // Stops the test here on failure, because the next line dereferences the result.
    ASSERT_EQ(menu.Status(), LoadStatus::Succeeded) << menu.Error();
    // The checks below look only at this copy, so a value passes only if it was both read from the
    // file and carried over by Instantiate.
    GameObject& root = world().Instantiate(*menu.Result());

    EXPECT_EQ(Part<Canvas>(root, "").SortingOrder(), 5);
    auto& scaler = Part<CanvasScaler>(root, "");
    EXPECT_EQ(scaler.Mode(), ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler.ReferenceResolution(), (Vec2{1920, 1080}));
    EXPECT_EQ(scaler.MatchWidthOrHeight(), 1);
    EXPECT_EQ(Part<CanvasGroup>(root, "").Alpha(), 0.5f);
    EXPECT_FALSE(Part<CanvasGroup>(root, "").Interactable());

    auto& panel = Part<RectTransform>(root, "Panel");
    EXPECT_EQ(panel.AnchorMin(), (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(panel.SizeDelta(), (Vec2{400, 120}));
    EXPECT_EQ(panel.AnchoredPosition(), (Vec2{0, -40}));
    auto& image = Part<Image>(root, "Panel");
    EXPECT_EQ(image.GetFillMethod(), FillMethod::Horizontal);
    // A quarter is exact in binary, so plain equality works here, while the blue below comes from
    // a byte, 0x99 / 255 = 0.6, and needs a tolerance.
    EXPECT_EQ(image.FillAmount(), 0.25f);
    EXPECT_NEAR(image.GetColor().b, 0x99 / 255.0f, 1e-6);

    auto& label = Part<Label>(root, "Panel/Title");
    EXPECT_EQ(label.Text(), "Hello");
    EXPECT_EQ(label.FontSize(), 36);
    EXPECT_TRUE(label.Bold());
    EXPECT_EQ(label.Alignment(), TextAlignment::Center);
    EXPECT_EQ(label.GetVerticalAlignment(), VerticalAlignment::Bottom);

    // The checkmark follows the copy, not the template.
    auto& toggle = Part<Toggle>(root, "Panel");
    EXPECT_TRUE(toggle.IsOn());
    // Compares addresses, not contents: a checkmark still pointing at the template's label would
    // show the same text and yet be the wrong object.
    EXPECT_EQ(toggle.Checkmark(), &label);
}

}  // namespace
}  // namespace Testing
