#pragma once
// Which template makes the dialog of one class and id. A data asset:
//   { "modelType": "YesNoDialog", "id": "GenericYesNo", "modalTemplate": "YesNoDialog" }
// The type is the dialog component's registered name; the template is a catalogue address, loaded
// by LoadTemplate and kept while the asset lives.
#include "engine/assets/Asset.h"
#include "engine/assets/AssetHandle.h"
#include "engine/core/GameObject.h"
#include "engine/core/Weak.h"
#include "framework/ui/DialogId.h"

#include <optional>
#include <string>
#include <typeindex>

namespace Kestra::UI {

class ModalDialogData : public Engine::DataAsset {
public:
    static void Register();

    ModalDialogData() = default;
    // Data made in code, over a template that outlives it.
    ModalDialogData(std::type_index modelType, DialogId id, Engine::GameObject& modalTemplate);

    // The dialog class, or none when the name is empty or not a registered component.
    std::optional<std::type_index> ModelType() const;
    DialogId Id() const { return _id; }
    // Null until loaded, or when the template is missing or did not load.
    Engine::GameObject* ModalTemplate() const;

    // Starts loading the template from the catalogue (once).
    void LoadTemplate();
    // Completes when the template load has ended, whatever the outcome.
    Engine::Task<> WaitForTemplate() const;

private:
    std::string _modelType;
    std::optional<std::type_index> _modelTypeIndex;
    DialogId _id = DialogId::GenericOk;
    std::string _modalTemplate;
    Engine::AssetHandle<Engine::GameObject> _loadedTemplate;
    Engine::Weak<Engine::GameObject> _givenTemplate;
};

}  // namespace Kestra::UI
