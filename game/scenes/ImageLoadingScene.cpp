/*
 * Runs a loading screen whose bar is driven by a tween, independently of the load itself. Two
 * events must both happen before the screen leaves: the tween's completion sets _waiting and
 * EndLoading sets loadingComplete. They may come in either order, so Update tests the pair every
 * frame and then despawns the owner.
 */
#include "game/scenes/ImageLoadingScene.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"
#include "framework/scenes/PoolService.h"
#include "runtime/timeline/TimelineTrace.h"

namespace Game {
namespace {

void Trace(std::string_view state, float progress) {
    Quill::Timeline::TimelineTrace::Emit("loadingScreen", {{"state", state}, {"progress", progress}});
}

}  // namespace

void ImageLoadingScene::Register() {
    Engine::ComponentType<ImageLoadingScene>("ImageLoadingScene")
        .Ref("slider", &ImageLoadingScene::slider)
        .Field("duration", &ImageLoadingScene::duration);
}

void ImageLoadingScene::StartLoading(Kestra::SceneManagement::BaseContext& context) {
    BaseLoadingScene::StartLoading(context);
    _waiting = false;
    SetProgress(0);
    Trace("started", _progress);
    // The tween's callbacks hold a weak reference, so one that runs after this component is gone
    // does nothing.
    Engine::Weak<ImageLoadingScene> self = this;
    Engine::TweenSettings settings;
    settings.target = this;
    settings.onComplete = [self] {
        if (self) self->Wait();
    };
    Engine::Tweens::Value(0, 1, duration, [self](float value) {
        if (self) self->SetProgress(value);
    }, std::move(settings));
}

void ImageLoadingScene::EndLoading() {
    BaseLoadingScene::EndLoading();
    loadingComplete = true;
    Trace("loadEnded", _progress);
}

void ImageLoadingScene::SetProgress(float progress) {
    _progress = progress;
    // Without a bar assigned the progress is still kept, so the trace and Progress() stay right.
    if (Engine::Image* bar = slider.Get()) bar->SetFillAmount(progress);
}

void ImageLoadingScene::Update() {
    if (!_waiting || !loadingComplete) return;
    // Cleared before the despawn, so one loading leaves once; the next StartLoading starts a new
    // wait.
    _waiting = false;
    Trace("left", _progress);
    Kestra::SceneManagement::PoolService().Despawn(Owner());
}

}  // namespace Game
