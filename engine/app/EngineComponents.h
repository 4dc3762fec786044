#pragma once
// Registers every engine component that content can name (render, skeleton and UI). Registration
// is explicit because self-registering statics in a static library are dropped by the linker when
// nothing else refers to their file. Calling it again registers the same classes afresh.
namespace Engine {

void RegisterEngineComponents();

}  // namespace Engine
