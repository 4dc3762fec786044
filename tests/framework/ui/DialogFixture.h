#pragma once
// Dialogs made from small inline templates (a canvas, a scaling panel group, its buttons and labels)
// by a dialog manager over a pool service, on a phone-shaped display without pixels that takes taps,
// with a preference store in a temporary file.
#include "engine/assets/ObjectReader.h"
#include "engine/app/Display.h"
#include "engine/storage/Preferences.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiComponents.h"
#include "framework/services/InternalPoolService.h"
#include "framework/ui/DialogManager.h"
#include "framework/ui/DialogTypes.h"
#include "tests/common/EngineFixture.h"
#include "tests/common/UiTesting.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace Testing {

class DialogFixture : public EngineFixture {
protected:
    Kestra::Services::ServiceRegistration poolService;

    DialogFixture() {
        Engine::RegisterUiComponents();
        Kestra::UI::RegisterDialogTypes();
        poolService = Kestra::Services::ServiceLocator::Scoped<Kestra::Pools::IPoolService>(
            std::make_unique<Kestra::Pools::InternalPoolService>());
        manager = &world().CreateObject("Context").AddComponent<Kestra::UI::DialogManager>();
    }
    ~DialogFixture() override {
        // Saved first, so the store has nothing left to write when it goes.
        preferences.Save();
        std::filesystem::remove(prefsFile);
    }

    // A template whose root carries `component` with `fields` (a JSON object's members), over a
    // panel with a group and the named buttons side by side, each with a label "Text".
    Engine::GameObject& MakeTemplate(const std::string& name, const std::string& component, const std::string& fields,
                                     const std::vector<std::string>& buttons, int sortingOrder = 10) {
        std::string children;
        float x = -300;
        for (const std::string& button : buttons) {
            children += R"(,{"name":")" + button +
                        R"(","components":[{"type":"RectTransform","fields":{"anchoredPosition":[)" +
                        std::to_string(x) + R"(,-200],"sizeDelta":[120,100]}},{"type":"Image"},{"type":"Button"}],
                "children":[{"name":"Text","components":[{"type":"RectTransform"},{"type":"Label","fields":{"touchTarget":false}}]}]})";
            x += 150;
        }
        std::string json = R"({"name":")" + name + R"(","components":[{"type":"RectTransform"},
            {"type":"Canvas","fields":{"sortingOrder":)" +
                           std::to_string(sortingOrder) + R"(}},
            {"type":"CanvasScaler","fields":{"mode":"ScaleWithScreenSize","referenceResolution":[1080,1920]}},
            {"type":"TouchReceiver"},{"type":")" +
                           component + R"(","fields":{)" + fields + R"(}}],
            "children":[{"name":"Panel","components":[{"type":"RectTransform","fields":{"sizeDelta":[900,700]}},{"type":"CanvasGroup"}],
              "children":[{"name":"Body","components":[{"type":"RectTransform"},{"type":"Label","fields":{"touchTarget":false}}]},
                          {"name":"Field","components":[{"type":"RectTransform","fields":{"anchoredPosition":[0,100],"sizeDelta":[600,100]}},
                            {"type":"Image"},{"type":"InputField","fields":{"textComponent":")" +
                           name + R"(/Panel/Field/Text"}}],
                           "children":[{"name":"Text","components":[{"type":"RectTransform"},{"type":"Label","fields":{"touchTarget":false}}]}]})" +
                           children + "]}]}";
        auto read = Engine::ReadTemplate(json, name + ".json");
        if (!read.Ok()) throw std::runtime_error(read.error);
        return *templates.emplace_back(std::move(read.value));
    }

    // Data over the template, appended to the manager's list.
    template <class T>
    void AddData(Kestra::UI::DialogId id, Engine::GameObject& modalTemplate) {
        manager->AddModalDialogData(std::make_shared<Kestra::UI::ModalDialogData>(typeid(T), id, modalTemplate));
    }

    // A real tap at the centre of the object at `path` below the dialog.
    void Tap(Engine::Component& dialog, const std::string& path) {
        Engine::Transform* found = dialog.GetTransform().Find(path);
        if (!found) throw std::runtime_error("no object " + path);
        TapCentre(display, *found->Owner().GetComponent<Engine::RectTransform>());
        Step();
    }

    static int SortingOrder(Engine::Component& dialog) {
        return dialog.Owner().GetComponent<Engine::Canvas>()->SortingOrder();
    }

    std::filesystem::path prefsFile =
        std::filesystem::temp_directory_path() / ("quill-dialog-test-" + std::to_string(::getpid()) + ".json");
    Engine::Preferences preferences{prefsFile};
    Engine::Display display{host, PhoneDisplay()};
    std::vector<Engine::ObjectTree> templates;
    Kestra::UI::DialogManager* manager = nullptr;
};

}  // namespace Testing
