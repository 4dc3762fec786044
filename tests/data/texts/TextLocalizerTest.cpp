/*
 * Checks the component that writes localized text into a label. The fixture registers a real
 * service, a localizer looks its id up there once the frame step has started it, and later
 * language changes reach it through the service. Between the lookup and the label the text goes
 * through the string modifiers. Further tests cover destruction, copies of templates, a missing
 * label and a missing service.
 */
#include "data/texts/TextLocalizer.h"

#include "data/texts/LocalizeExtensions.h"
#include "data/texts/TextTypes.h"
#include "engine/assets/ObjectReader.h"
#include "engine/ui/Label.h"
#include "tests/data/texts/LocalizationTesting.h"

namespace {

using namespace Kestra::Localization;
using Engine::GameObject;
using Engine::Label;
using Engine::LogLevel;
using Kestra::Strings::PrefixModifier;
using Kestra::Strings::UpperCaseModifier;
using enum SystemLanguage;

class TextLocalizerTest : public Testing::LocalizationFixture {
protected:
    TextLocalizerTest() { RegisterTextTypes(); }

    // A label with a localizer over it, started.
    template <class Localizer = TextLocalizer>
    Localizer& Localized(std::string id, std::string labelText = "") {
        GameObject& object = world().CreateObject("Title");
        object.AddComponent<Label>().SetText(std::move(labelText));
        auto& localizer = object.AddComponent<Localizer>();
        // Set before the step that starts the localizer, because one that starts with an empty id
        // takes the label's text as its id.
        localizer.id = std::move(id);
        Step();
        return localizer;
    }
};

TEST_F(TextLocalizerTest, ALanguageChangeRefreshesLabelsAndPresenters) {
    TextLocalizer& title = Localized("greet");
    Testing::FakeHolder presenter;
    RegisteredLocalizationService().Register(presenter);
    EXPECT_EQ(title.Text(), "Hello");
    RegisteredLocalizationService().SetLanguage(Vietnamese);
    EXPECT_EQ(title.textComponent->Text(), "Xin chào");
    // English comes from the registration and Vietnamese from the change.
    EXPECT_EQ(presenter.refreshes, (std::vector{English, Vietnamese}));
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    RegisteredLocalizationService().Unregister(presenter);
}

TEST_F(TextLocalizerTest, AMissingIdShowsItsPlaceholder) {
    EXPECT_EQ(Localized("nope").Text(), "Missing nope English");
}

TEST_F(TextLocalizerTest, AHolderAddedToALabelTakesItAndItsTextAsId) {
    GameObject& object = world().CreateObject("Title");
    object.AddComponent<Label>().SetText("greet");
    auto& localizer = object.AddComponent<TextLocalizer>();
    // At this step the localizer, which was given neither label nor id, finds the label on its own
    // object and adopts "greet" as the id, then replaces it with the text.
    Step();
    EXPECT_EQ(localizer.id, "greet");
    EXPECT_EQ(localizer.Text(), "Hello");
}

TEST_F(TextLocalizerTest, TheStringModifiersApplyInOrder) {
    TextLocalizer& title = Localized("greet");
    auto& prefix = title.Owner().AddComponent<PrefixModifier>();
    prefix._prefix = "> ";
    title._stringProcessor._modifiers = {&prefix, &title.Owner().AddComponent<UpperCaseModifier>()};
    // The modifiers were added after the label had been filled, so a refresh is needed to run
    // them. This one repeats the current language instead of changing it.
    service->ApplyCurrentLanguage();
    EXPECT_EQ(title.Text(), "> HELLO");
}

TEST_F(TextLocalizerTest, OnlyTheRichTextLocalizerMakesTheLabelReadMarkup) {
    TextLocalizer& plain = Localized<TextLocalizer>("greet");
    RichTextLocalizer& rich = Localized<RichTextLocalizer>("greet");
    // Both labels start with markup off, so the refresh below shows which localizer turns it on.
    plain.textComponent->SetRichText(false);
    rich.textComponent->SetRichText(false);
    service->SetLanguage(Vietnamese);
    EXPECT_FALSE(plain.textComponent->RichText());
    EXPECT_TRUE(rich.textComponent->RichText());
    EXPECT_EQ(rich.Text(), "Xin chào");
}

TEST_F(TextLocalizerTest, ADestroyedHolderIsNoLongerRefreshed) {
    TextLocalizer& title = Localized("greet");
    // Taken before the localizer goes, since its field cannot be read afterwards. Destroying the
    // component leaves the label and its object alive.
    Engine::Weak<Label> label = title.textComponent;
    Engine::Destroy(title);
    Step();
    service->SetLanguage(Vietnamese);
    // Still the text from before the destruction; a refresh would have made it "Xin chào".
    EXPECT_EQ(label->Text(), "Hello");
}

TEST_F(TextLocalizerTest, ACopyFromATemplateUsesItsOwnLabelAndModifiers) {
    // The processor's entry is an object path: "Title" names the object that carries the prefix
    // modifier, and the reader resolves it to that component.
    auto read = Engine::ReadTemplate(R"({"name": "Title", "components": [
        {"type": "PrefixModifier", "fields": {"_prefix": "* "}},
        {"type": "RichTextLocalizer", "fields": {"id": "greet", "_stringProcessor": ["Title"]}}]})",
                                     "Title.json");
    ASSERT_TRUE(read.Ok()) << read.error;
    GameObject& original = *read.value;
    // The label is added after reading, so the template's localizer holds no reference to it from
    // the file.
    original.AddComponent<Label>();
    GameObject& copy = world().Instantiate(original);
    Step();
    auto& localizer = *copy.GetComponent<RichTextLocalizer>();
    // Both references must lead into the copy. Pointing at the original's label would write the
    // text to the wrong object.
    EXPECT_EQ(localizer.textComponent.Get(), copy.GetComponent<Label>());
    EXPECT_EQ(localizer._stringProcessor._modifiers.at(0).Get(), copy.GetComponent<PrefixModifier>());
    EXPECT_EQ(localizer.Text(), "* Hello");
}

TEST_F(TextLocalizerTest, AHolderWithoutLabelIsReported) {
    auto& localizer = world().CreateObject("Empty").AddComponent<TextLocalizer>();
    localizer.id = "greet";
    Step();
    // The language change must cope with a localizer that has nowhere to write; its text reads as
    // empty.
    service->SetLanguage(Vietnamese);
    EXPECT_TRUE(log.Contains("Text localizer on Empty has no label to show id greet", LogLevel::Error));
    EXPECT_EQ(localizer.Text(), "");
}

TEST_F(TextLocalizerTest, TheRegisteredServiceAnswersLocalize) {
    EXPECT_EQ(&RegisteredLocalizationService(), service);
    EXPECT_EQ(LocalizeExtensions::Localize("greet"), "Hello");
    EXPECT_EQ(LocalizeExtensions::Localize("coins", {7}), "7 coins");
}

TEST_F(TextLocalizerTest, WithoutRegisteredServiceTextsStayAndTheFaultIsLogged) {
    // Unregistered before the localizer exists, so it already starts without a service. The label
    // keeps its own text, while the static call returns an empty string.
    Kestra::Services::ServiceLocator::Unregister<ILocalizationService>();
    TextLocalizer& title = Localized("greet", "Title");
    EXPECT_EQ(title.Text(), "Title");
    EXPECT_EQ(LocalizeExtensions::Localize("greet"), "");
    EXPECT_TRUE(log.Contains("No ILocalizationService is registered", LogLevel::Error));
}

}  // namespace
