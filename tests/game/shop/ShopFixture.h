#pragma once
// The shop as a game would show it: the real content's catalogue, a headless 540 x 960 display,
// shop resources over the three item labels, and the shop view template under a scene presenter.
#include "engine/app/Display.h"
#include "engine/ui/RectTransform.h"
#include "framework/ui/BaseScenePresenter.h"
#include "game/menu/TabController.h"
#include "game/shop/ShopCells.h"
#include "game/shop/ShopResources.h"
#include "game/shop/ShopView.h"
#include "tests/common/UiTesting.h"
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

    void Tap(const Engine::GameObject& object) {
        TapCentre(display, *object.GetComponent<Engine::RectTransform>());
        Step();
    }

    Engine::Display display{host, PhoneDisplay(Engine::DisplayMode::Headless)};
    Engine::GameObject& sceneRoot = world().CreateObject("ShopScene");
    ShopScenePresenter& scenePresenter = sceneRoot.AddComponent<ShopScenePresenter>();
    Game::ShopResources& resources = world().CreateObject("ShopResources").AddComponent<Game::ShopResources>();
    Engine::AssetHandle<Engine::GameObject> shopTemplate;
    std::unique_ptr<Game::Views::ShopPresenter> presenter;
};

}  // namespace Testing
