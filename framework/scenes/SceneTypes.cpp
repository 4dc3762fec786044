/*
 * Forwards to the Register function of each scene class that content can name; a further class is
 * added here.
 */
#include "framework/scenes/SceneTypes.h"

#include "framework/scenes/BaseLoadingScene.h"
#include "framework/scenes/BaseSceneTransition.h"
#include "framework/scenes/SceneData.h"

namespace Kestra::SceneManagement {

void RegisterSceneTypes() {
    SceneData::Register();
    NullLoadingScene::Register();
    FadeTransition::Register();
    NullSceneTransition::Register();
}

}  // namespace Kestra::SceneManagement
