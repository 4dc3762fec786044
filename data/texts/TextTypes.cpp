#include "data/texts/TextTypes.h"

#include "data/texts/BaseStringModifier.h"
#include "data/texts/LocalizationData.h"
#include "data/texts/TextLocalizer.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/ui/Label.h"

namespace Kestra::Localization {
namespace {

// A text holder's fields. The processor has one field, its modifiers, so content writes it as
// that list of references: "_stringProcessor": ["Title", "Title/Suffix"].
template <class T>
class LocalizerType : public Engine::ComponentType<T> {
public:
    explicit LocalizerType(std::string name) : Engine::ComponentType<T>(std::move(name)) {
        // The fields belong to the shared base, so their types are named for the member pointers.
        this->template Ref<Engine::Weak<Engine::Label>>("textComponent", &T::textComponent)
            .template Field<std::string>("id", &T::id);
        Engine::FieldEntry& processor = this->Add("_stringProcessor", [](Engine::FieldReader& reader, T& holder) {
            Engine::ReadField(reader, holder._stringProcessor._modifiers);
        });
        processor.remap = [](Engine::Trackable& holder, const Engine::CloneMap& map) {
            static_cast<T&>(holder)._stringProcessor.RemapReferences(map);
        };
    }
};

void RegisterStringModifiers() {
    using namespace Strings;
    Engine::ComponentType<AppendModifier>("AppendModifier").Field("_text", &AppendModifier::_text);
    Engine::ComponentType<PrefixModifier>("PrefixModifier").Field("_prefix", &PrefixModifier::_prefix);
    Engine::ComponentType<UpperCaseModifier>("UpperCaseModifier").Field("_invariant", &UpperCaseModifier::_invariant);
    Engine::ComponentType<TitleCaseModifier>("TitleCaseModifier");
    Engine::ComponentType<FirstCharUpperModifier>("FirstCharUpperModifier");
}

}  // namespace

void RegisterTextTypes() {
    LocalizationData::Register();
    LocalizerType<TextLocalizer>("TextLocalizer");
    LocalizerType<RichTextLocalizer>("RichTextLocalizer");
    RegisterStringModifiers();
}

}  // namespace Kestra::Localization
