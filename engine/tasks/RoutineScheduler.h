#pragma once
// Placeholder until routines land.
namespace Engine {
class RoutineScheduler {
public:
    void Step(float) {}
};
}  // namespace Engine
