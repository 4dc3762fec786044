#pragma once
// A headless engine with a small software frame and a camera at the origin that shows 10 pixels
// per world unit, for tests that read pixels back.
#include "engine/core/World.h"
#include "engine/render/Camera2D.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/WorldRenderPass.h"
#include "engine/render/sdl/SdlBackends.h"
#include "tests/common/EngineFixture.h"

#include <cmath>

namespace Testing {

inline ::testing::AssertionResult NearColor(Engine::Color actual, Engine::Color expected,
                                            float tolerance = 3 / 255.0f) {
    auto off = [&](float a, float b) { return std::fabs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b) ||
        off(actual.a, expected.a))
        return ::testing::AssertionFailure()
               << "colour (" << actual.r << ", " << actual.g << ", " << actual.b << ", " << actual.a << "), expected ("
               << expected.r << ", " << expected.g << ", " << expected.b << ", " << expected.a << ")";
    return ::testing::AssertionSuccess();
}

class PixelFixture : public EngineFixture {
protected:
    static constexpr int kSize = 40;

    PixelFixture() : backend(Engine::Sdl::CreateHeadlessBackend(kSize, kSize)) {
        Engine::Screen::SetSize(kSize, kSize);
        auto& cameraObject = world().CreateObject("camera");
        camera = &cameraObject.AddComponent<Engine::Camera2D>();
        camera->SetOrthographicSize(kSize / 20.0f);
        camera->SetBackgroundColor(Engine::Color::Black());
    }
    ~PixelFixture() override { Engine::Screen::SetSize(540, 960); }

    // Draws the world as it is now and reads the frame back.
    std::shared_ptr<Engine::Texture> Render() {
        list.Clear();
        pass.Build(world(), list);
        backend->Render(list);
        return backend->ReadPixels();
    }

    std::unique_ptr<Engine::IRenderBackend> backend;
    Engine::Camera2D* camera = nullptr;
    Engine::WorldRenderPass pass;
    Engine::DrawList list;
};

}  // namespace Testing
