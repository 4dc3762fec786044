#pragma once
// Makes dialogs: knows, from its dialog data, which template makes the dialog of a class and id,
// and spawns it through the pool service. The game context owns it; Initialize builds the lookup
// from the data in the order given, so of two entries with the same class and id the first wins.
#include "engine/assets/AssetHandle.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "framework/ui/DialogId.h"
#include "framework/ui/ModalDialogData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Kestra::UI {

class DialogManager : public Engine::ComponentOf<DialogManager> {
public:
    static void Register();

    // The catalogue addresses of the data assets (as assigned in the scene), in lookup order.
    void SetModalDialogData(std::vector<std::string> addresses) { modalDialogData = std::move(addresses); }
    // Data made in code, appended after what is there.
    void AddModalDialogData(std::shared_ptr<ModalDialogData> data);
    // Loads the data assets named in "modalDialogData" (catalogue addresses) and their templates,
    // appends them in that order and initializes. What does not load is logged and left out.
    Engine::Task<> LoadModalDialogData();
    void Initialize();

    // Spawns the dialog and shows it. False, with nothing shown, when there is no data for it.
    template <class T>
    bool TryShowModalDialog(DialogId dialogId, T*& modalDialog) {
        if (!TryShowModalDialogDelayShow(dialogId, modalDialog)) return false;
        modalDialog->Show();
        return true;
    }
    // Spawns the dialog without showing it: the caller fills it and calls Show.
    template <class T>
    bool TryShowModalDialogDelayShow(DialogId dialogId, T*& modalDialog) {
        modalDialog = nullptr;
        Engine::GameObject* copy = Spawn(typeid(T), dialogId);
        if (copy) modalDialog = AsDialog<T>(*copy);
        return modalDialog != nullptr;
    }
    // Keeps `amount` copies of the dialog's template in the pool.
    template <class T>
    void PoolDialog(DialogId dialogId, int32_t amount) {
        Preload(typeid(T), dialogId, amount);
    }

private:
    // The data's template, or null after logging why there is none.
    Engine::GameObject* FindTemplate(std::type_index type, DialogId dialogId) const;
    Engine::GameObject* Spawn(std::type_index type, DialogId dialogId);
    void Preload(std::type_index type, DialogId dialogId, int32_t amount);
    // The copy's T, or null (and the copy back in the pool) when its template carries none.
    template <class T>
    T* AsDialog(Engine::GameObject& copy) {
        T* dialog = copy.GetComponent<T>();
        if (!dialog) Discard(copy, typeid(T));
        return dialog;
    }
    void Discard(Engine::GameObject& copy, std::type_index type);

    std::vector<std::string> modalDialogData;  // catalogue addresses, assigned in the scene
    std::vector<std::shared_ptr<ModalDialogData>> _codeData;
    std::vector<Engine::AssetHandle<ModalDialogData>> _loadedData;
    std::vector<const ModalDialogData*> _data;  // in order; held by the two lists above
    std::unordered_map<std::type_index, std::vector<const ModalDialogData*>> _modalLookup;
};

}  // namespace Kestra::UI
