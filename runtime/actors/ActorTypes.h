#pragma once
// Registers the stage's and actors' component and data asset classes with the content registries,
// so that stage and actor templates can be authored as JSON. Call once before such content is read.
namespace Quill::Actors {

void RegisterActorTypes();

}  // namespace Quill::Actors
