#pragma once
// A headless engine with a display (the null renderer unless a test asks for pixels) and helpers
// that build small UI trees.
#include "engine/app/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/common/EngineFixture.h"

namespace Testing {

class UiFixture : public EngineFixture {
protected:
    explicit UiFixture(Engine::DisplayMode mode = Engine::DisplayMode::Null, int width = 540, int height = 960)
        : display(host,
                  {.width = width, .height = height, .mode = mode, .title = "test", .resizable = false, .fonts = {}, .raster = {}}) {}

    // A touchable root canvas, one canvas unit a pixel.
    Engine::GameObject& MakeCanvas(const std::string& name, int sortingOrder = 0) {
        auto& object = world().CreateObject(name);
        object.AddComponent<Engine::RectTransform>();
        object.AddComponent<Engine::Canvas>().SetSortingOrder(sortingOrder);
        object.AddComponent<Engine::TouchReceiver>();
        return object;
    }

    // A child rectangle anchored at its parent's centre: `centre` from there, `size` in canvas units.
    Engine::GameObject& MakeRect(Engine::GameObject& parent, const std::string& name, Engine::Vec2 centre,
                                 Engine::Vec2 size) {
        auto& object = world().CreateObject(name, &parent.GetTransform());
        auto& rect = object.AddComponent<Engine::RectTransform>();
        rect.SetSizeDelta(size);
        rect.SetAnchoredPosition(centre);
        return object;
    }

    Engine::Image& MakeImage(Engine::GameObject& parent, const std::string& name, Engine::Vec2 centre,
                             Engine::Vec2 size, Engine::Color color = Engine::Color::White()) {
        auto& image = MakeRect(parent, name, centre, size).AddComponent<Engine::Image>();
        image.SetColor(color);
        return image;
    }

    Engine::Display display;
};

}  // namespace Testing
