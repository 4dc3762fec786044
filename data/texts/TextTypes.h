#pragma once
// Registers the text classes with the content registries: the localization sheet's row class, the
// text localizers and the string modifiers, so that sheets and templates can name them. Call once
// before such content is read (again is harmless).
namespace Kestra::Localization {

void RegisterTextTypes();

}  // namespace Kestra::Localization
