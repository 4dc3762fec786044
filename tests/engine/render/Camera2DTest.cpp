/*
 * Checks how Camera2D converts between world units and screen pixels and which camera Main picks.
 * The conversions depend on the size held by Engine::Screen, which is shared by all tests in the
 * process.
 */
#include "engine/render/Camera2D.h"

#include "engine/render/Screen.h"
#include "tests/common/EngineFixture.h"

#include <stdexcept>

namespace {

using Engine::Camera2D;
using Engine::Vec2;
using Engine::Vec3;

// Puts the screen size back after each test, since it is static and would otherwise carry over.
class Camera2DTest : public Testing::EngineFixture {
protected:
    ~Camera2DTest() override { Engine::Screen::SetSize(540, 960); }
};

TEST_F(Camera2DTest, ProjectsAroundItsPositionWithTheScreensAspect) {
    Engine::Screen::SetSize(540, 960);
    auto& object = world().CreateObject("camera");
    object.GetTransform().SetPosition({10, 5, -10});
    auto& camera = object.AddComponent<Camera2D>();
    camera.SetOrthographicSize(8);  // 16 units tall: 60 pixels a unit

    EXPECT_FLOAT_EQ(camera.Aspect(), 0.5625f);
    EXPECT_FLOAT_EQ(camera.ViewSize().x, 9);
    // The camera's own position lands mid-screen. One unit right and up adds 60 to x, 270 to 330,
    // and takes 60 from y, 480 to 420, because screen y grows downwards.
    EXPECT_EQ(camera.WorldToScreenPoint({10, 5, 0}), (Vec2{270, 480}));
    EXPECT_EQ(camera.WorldToScreenPoint({11, 6, 0}), (Vec2{330, 420}));  // right and up
    Vec3 back = camera.ScreenToWorldPoint({0, 0});
    EXPECT_FLOAT_EQ(back.x, 10 - 4.5f);
    EXPECT_FLOAT_EQ(back.y, 5 + 8);
    EXPECT_THROW(camera.SetOrthographicSize(0), std::invalid_argument);
}

TEST_F(Camera2DTest, MainIsTheFirstActiveEnabledCamera) {
    EXPECT_EQ(Camera2D::Main(), nullptr);
    auto& first = world().CreateObject("a").AddComponent<Camera2D>();
    auto& second = world().CreateObject("b").AddComponent<Camera2D>();
    EXPECT_EQ(Camera2D::Main(), &first);
    first.SetEnabled(false);
    EXPECT_EQ(Camera2D::Main(), &second);
}

}  // namespace
