#pragma once
// Registers the dialog classes and their data assets with the content registries.
namespace Kestra::UI {
void RegisterDialogTypes();
}
