/*
 * Turns a dialog class and id into a pooled copy of a template. Data enters _data from code or
 * from loaded assets; Initialize groups it by class into _modalLookup, which FindTemplate searches
 * for both spawning and preloading. Data added after Initialize is not found until Initialize runs
 * again. _codeData and _loadedData keep alive the objects that the raw pointers in _data and
 * _modalLookup refer to.
 */
#include "framework/ui/DialogManager.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "framework/scenes/PoolService.h"

namespace Kestra::UI {

namespace {

// The class as content names it.
std::string ClassName(std::type_index type) {
    const Engine::ComponentInfo* info = Engine::ComponentRegistry::Instance().Find(type);
    return info ? info->name : Engine::TypeName(type);
}

}  // namespace

void DialogManager::Register() {
    Engine::ComponentType<DialogManager>("DialogManager").Field("modalDialogData", &DialogManager::modalDialogData);
}

void DialogManager::AddModalDialogData(std::shared_ptr<ModalDialogData> data) {
    // The raw pointer must be taken first: the move on the next line leaves `data` empty.
    _data.push_back(data.get());
    _codeData.push_back(std::move(data));
}

Engine::Task<> DialogManager::LoadModalDialogData() {
    // Copied: the manager may be changed while the loads run.
    const std::vector<std::string> addresses = modalDialogData;
    Engine::Weak<DialogManager> self(this);
    for (const std::string& address : addresses) {
        auto handle = Engine::AssetCatalog::Current().LoadAsync<ModalDialogData>(address);
        co_await handle.Wait();
        ModalDialogData* data = handle.Result();
        if (!data) {
            Engine::Log::Error("The dialog data {0} could not be loaded: {1}", address, handle.Error());
            continue;
        }
        data->LoadTemplate();
        co_await data->WaitForTemplate();
        // The manager may have been destroyed during either wait. Up to this check the loop uses
        // only the coroutine's own locals, and the local handle holds `data`.
        if (!self) co_return;
        self->_data.push_back(data);
        self->_loadedData.push_back(std::move(handle));
    }
    if (self) self->Initialize();
}

void DialogManager::Initialize() {
    _modalLookup.clear();
    // Data whose class name is not registered has no type and is left out, so the dialog
    // components must be registered before this runs.
    for (const ModalDialogData* data : _data)
        if (auto type = data->ModelType()) _modalLookup[*type].push_back(data);
}

Engine::GameObject* DialogManager::FindTemplate(std::type_index type, DialogId dialogId) const {
    auto list = _modalLookup.find(type);
    if (list == _modalLookup.end()) {
        Engine::Log::Error("Modal Dialog Type does not exist " + ClassName(type));
        return nullptr;
    }
    for (const ModalDialogData* data : list->second) {
        if (data->Id() != dialogId) continue;
        Engine::GameObject* modalTemplate = data->ModalTemplate();
        // The first entry with the id decides even when its template is null: a later duplicate
        // with a loaded template is not tried.
        if (!modalTemplate)
            Engine::Log::Error("The template of the dialog {0} {1} is not loaded", ClassName(type),
                               DialogIdName(dialogId));
        return modalTemplate;
    }
    Engine::Log::Error("No Modal Dialog Data with Id" + DialogIdName(dialogId));
    return nullptr;
}

Engine::GameObject* DialogManager::Spawn(std::type_index type, DialogId dialogId) {
    Engine::GameObject* modalTemplate = FindTemplate(type, dialogId);
    if (!modalTemplate) return nullptr;
    return &SceneManagement::PoolService().Spawn(*modalTemplate);
}

void DialogManager::Preload(std::type_index type, DialogId dialogId, int32_t amount) {
    if (Engine::GameObject* modalTemplate = FindTemplate(type, dialogId))
        SceneManagement::PoolService().Preload(*modalTemplate, amount);
}

// Reached when the spawned copy lacks the class its data names. Spawn has already taken the copy,
// so it is despawned here before the caller gets null.
void DialogManager::Discard(Engine::GameObject& copy, std::type_index type) {
    Engine::Log::Error("The dialog template {0} has no {1}", copy.Name(), ClassName(type));
    SceneManagement::PoolService().Despawn(copy);
}

}  // namespace Kestra::UI
