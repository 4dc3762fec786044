#pragma once
// The shop as a game would show it: the real content's catalogue, a headless 540 x 960 display,
// shop resources over the three item labels, and the shop view template under a scene presenter.
#include "engine/render/Display.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseScenePresenter.h"
#include "game/menu/TabController.h"
#include "game/shop/ShopCells.h"
#include "game/shop/ShopResources.h"
#include "game/shop/ShopView.h"
#include "tests/game/content/ContentFixture.h"

#include <memory>

namespace Testing {

class ShopScenePresenter : public Engine::ComponentOf<ShopScenePresenter, Kestra::UI::BaseScenePresenter<>> {};

class ShopFixture : public ContentFixture {
protected:
    ShopFixture() {
        resources.ballReference = "ShopBalls";
        resources.tubeReference = "ShopTubes";
        resources.backgroundReference = "ShopBackgrounds";
    }

    // Loads the three lists, opens the shop on the skin strip and fills its panels.
    Game::Views::ShopView& OpenShop() {
        Await(resources.Init());
        Await(resources.LoadTubeItems());
        Await(resources.LoadBackgroundItems());
        shopTemplate = Load<Engine::GameObject>("ShopView");
        world().Instantiate(*shopTemplate.Result(), &sceneRoot.GetTransform());
        presenter = std::make_unique<Game::Views::ShopPresenter>(scenePresenter, sceneRoot.GetTransform());
        presenter->Inititalize();
        Game::Views::ShopView& view = *presenter->View();
        view.Panel1()->LoadData(resources.BallItems());
        view.Panel2()->LoadData(resources.TubeItems());
        view.Panel3()->LoadData(resources.BackgroundItems());
        presenter->ShowSkin();
        Step();
        return view;
    }

    void Await(Engine::Task<> task) {
        host.StepUntil([&] { return task.IsCompleted(); }, 600);
        ASSERT_TRUE(task.IsCompleted());
        task.Result();  // rethrows a failure
    }

    // The centre of an object's rectangle in screen pixels (y down), where a tap reaches it.
    Engine::Vec2 ScreenCentre(const Engine::GameObject& object) const {
        auto corners = object.GetComponent<Engine::RectTransform>()->WorldCorners();
        Engine::Vec2 centre = (corners[0] + corners[2]) * 0.5f;
        return {centre.x, static_cast<float>(display.Height()) - centre.y};
    }
    void Tap(const Engine::GameObject& object) {
        display.QueueTap(ScreenCentre(object));
        Step();
    }

    Engine::Display display{host, {.width = 540, .height = 960, .mode = Engine::DisplayMode::Headless, .title = "shop", .resizable = false, .fonts = {}}};
    Engine::GameObject& sceneRoot = world().CreateObject("ShopScene");
    ShopScenePresenter& scenePresenter = sceneRoot.AddComponent<ShopScenePresenter>();
    Game::ShopResources& resources = world().CreateObject("ShopResources").AddComponent<Game::ShopResources>();
    Engine::AssetHandle<Engine::GameObject> shopTemplate;
    std::unique_ptr<Game::Views::ShopPresenter> presenter;
};

}  // namespace Testing
