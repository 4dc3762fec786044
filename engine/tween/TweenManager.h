#pragma once
// Placeholder until tweens land.
namespace Engine {
class TweenManager {
public:
    void Update(float, float) {}
};
}  // namespace Engine
