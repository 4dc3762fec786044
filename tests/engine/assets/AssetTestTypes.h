/*
 * Supplies the asset tests with plain structs whose members cover the field kinds a content reader
 * has to fill, and one function that ties those members to the keys written in JSON. A reader
 * finds a type by its registered name and writes through the member pointers given here, so a new
 * member stays out of reach of content until it gets its own line in the registration.
 */
#pragma once
// Component and data asset classes that the asset fixtures use, registered once per test.
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DataAssetRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace Testing {

struct TestButton : Engine::ComponentOf<TestButton> {
    std::string caption;
};

enum class Mode { Idle, Busy };

// The defaults differ from the values the reading test writes (false and true, 0 and -3, Idle and
// Busy), so a field the reader skipped shows up as a failure.
struct TestView : Engine::ComponentOf<TestView> {
    bool visible = false;
    int count = 0;
    float speed = 0;
    std::string title;
    Engine::Vec2 size;
    Engine::Vec3 offset;
    Engine::Color tint;
    Mode mode = Mode::Idle;
    std::vector<int> steps;
    std::vector<std::string> tags;
    // The narrow type exists for range checks: 255 still fits, 256 must be refused.
    uint8_t small = 0;
    // These are written in JSON as object paths, so they are bound with Ref instead of Field.
    Engine::Weak<TestButton> button;
    Engine::Weak<Engine::GameObject> root;
    std::vector<Engine::Weak<Engine::GameObject>> items;
};

struct TestItem : Engine::DataAsset {
    std::string id;
    int price = 0;
    std::vector<std::string> tags;
};

// Has to run before content naming these types is read. The spellings listed for "mode" are the
// values JSON may use, and an unknown one is reported with that list, "Idle, Busy".
inline void RegisterAssetTestTypes() {
    Engine::ComponentType<TestButton>("TestButton").Field("caption", &TestButton::caption);
    Engine::ComponentType<TestView>("TestView")
        .Field("visible", &TestView::visible)
        .Field("count", &TestView::count)
        .Field("speed", &TestView::speed)
        .Field("title", &TestView::title)
        .Field("size", &TestView::size)
        .Field("offset", &TestView::offset)
        .Field("tint", &TestView::tint)
        .Field("mode", &TestView::mode, {{"Idle", Mode::Idle}, {"Busy", Mode::Busy}})
        .Field("steps", &TestView::steps)
        .Field("tags", &TestView::tags)
        .Field("small", &TestView::small)
        .Ref("button", &TestView::button)
        .Ref("root", &TestView::root)
        .Ref("items", &TestView::items);
    Engine::DataAssetType<TestItem>("TestItem")
        .Field("id", &TestItem::id)
        .Field("price", &TestItem::price)
        .Field("tags", &TestItem::tags);
}

// The fixture content root, relative to the source tree the tests run in.
inline constexpr const char* assetFixtures = "tests/fixtures/assets";

}  // namespace Testing
