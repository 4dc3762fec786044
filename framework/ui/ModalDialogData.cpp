/*
 * Ties a dialog class and id to a template, given either in code or by a data asset. Code supplies
 * the type and a live object directly; an asset supplies names, which ModelType resolves through
 * the component registry and LoadTemplate through the catalogue. For an asset, LoadTemplate must
 * run before WaitForTemplate, and ModalTemplate has a result once that load succeeds.
 */
#include "framework/ui/ModalDialogData.h"

#include "engine/assets/AssetCatalog.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/DataAssetRegistry.h"
#include "engine/core/Log.h"

namespace Kestra::UI {

namespace {

// As content and log lines write them.
const Engine::EnumNames<DialogId> kDialogIdNames{{"GenericOk", DialogId::GenericOk},
                                                 {"GenericYesNo", DialogId::GenericYesNo},
                                                 {"GenericAutoHide", DialogId::GenericAutoHide},
                                                 {"GenericSliderValue", DialogId::GenericSliderValue},
                                                 {"QuestComplete", DialogId::QuestComplete},
                                                 {"ReceiveLootPopup", DialogId::ReceiveLootPopup},
                                                 {"PatchNotes", DialogId::PatchNotes},
                                                 {"Rate", DialogId::Rate}};

}  // namespace

std::string DialogIdName(DialogId id) {
    for (const auto& [name, value] : kDialogIdNames)
        if (value == id) return name;
    // A number cast to the enumeration without being a member ends here: 42 gives "42".
    return std::to_string(static_cast<int32_t>(id));
}

void ModalDialogData::Register() {
    Engine::DataAssetType<ModalDialogData>("ModalDialogData")
        .Field("modelType", &ModalDialogData::_modelType)
        .Field("id", &ModalDialogData::_id, kDialogIdNames)
        .Field("modalTemplate", &ModalDialogData::_modalTemplate);
}

ModalDialogData::ModalDialogData(std::type_index modelType, DialogId id, Engine::GameObject& modalTemplate)
    : _modelTypeIndex(modelType), _id(id), _givenTemplate(modalTemplate) {}

std::optional<std::type_index> ModalDialogData::ModelType() const {
    // Set only by the constructor for data made in code, so that data needs no registry lookup.
    if (_modelTypeIndex) return _modelTypeIndex;
    const Engine::ComponentInfo* info = Engine::ComponentRegistry::Instance().Find(_modelType);
    if (!info) return std::nullopt;
    return info->type;
}

Engine::GameObject* ModalDialogData::ModalTemplate() const {
    if (Engine::GameObject* given = _givenTemplate.Get()) return given;
    return _loadedTemplate.Result();
}

void ModalDialogData::LoadTemplate() {
    // Data made in code has no address, so there is nothing to load. A valid handle means a load
    // was already started, and a repeated call must not replace it.
    if (_modalTemplate.empty() || _loadedTemplate.IsValid()) return;
    _loadedTemplate = Engine::AssetCatalog::Current().LoadAsync<Engine::GameObject>(_modalTemplate);
}

Engine::Task<> ModalDialogData::WaitForTemplate() const {
    // With no load started there is nothing to wait for, so this completes at once without an
    // error; FindTemplate logs the absent template when the dialog is asked for.
    if (!_loadedTemplate.IsValid()) co_return;
    co_await _loadedTemplate.Wait();
    if (!_loadedTemplate.Result())
        Engine::Log::Error("The dialog template {0} could not be loaded: {1}", _modalTemplate, _loadedTemplate.Error());
}

}  // namespace Kestra::UI
