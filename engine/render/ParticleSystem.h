#pragma once
// A small particle system: a burst of particles that fly off from the object's position, fall with
// gravity, shrink and change colour over their life, and are gone; the system then reports that it
// finished. Random values come from its own seeded generator, so a run replays identically.
#include "engine/render/Renderer.h"
#include "engine/render/Shape.h"

#include <functional>
#include <random>
#include <vector>

namespace Engine {

struct ParticleSettings {
    int count = 20;
    float duration = 1;                       // seconds the system counts as playing, at least its particles' lifetime
    float lifetime = 1;                       // seconds each particle lives
    float speedMin = 1, speedMax = 3;         // world units a second
    float angleMin = 0, angleMax = 360;       // degrees of the flight direction, counter-clockwise from +x
    float sizeStart = 0.2f, sizeEnd = 0.05f;  // world units across
    Color colorStart = Color::White();
    Color colorEnd = Color::White().WithAlpha(0);
    Vec2 gravity{0, -5};                   // world units a second squared
    ShapeKind shape = ShapeKind::Ellipse;  // rectangle or ellipse
    bool unscaledTime = false;
    bool playOnEnable = true;
    uint32_t seed = 1;
};

class ParticleSystem : public ComponentOf<ParticleSystem, Renderer> {
public:
    ParticleSettings& Settings() { return _settings; }
    const ParticleSettings& Settings() const { return _settings; }

    // Starts a new burst (a burst still flying is replaced).
    void Play();
    // Ends the burst at once, without reporting it finished.
    void Stop();
    bool IsPlaying() const { return _playing; }
    // The main duration: how long one play lasts, seconds.
    float Duration() const;
    size_t ParticleCount() const { return _particles.size(); }
    // Called once each time a burst has played to its end.
    void SetOnFinished(std::function<void()> callback) { _onFinished = std::move(callback); }

    void Draw(MeshSink& sink) override;
    std::optional<Box2> CullBox() const override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Particle {
        Vec2 position, velocity;
        float age = 0;
    };

    ParticleSettings _settings;
    std::vector<Particle> _particles;
    float _elapsed = 0;
    bool _playing = false;
    bool _playPending = false;
    std::mt19937 _random;
    std::function<void()> _onFinished;
    ShapeMesh _unit;
    std::vector<MeshVertex> _vertices;
    std::vector<uint16_t> _indices;
};

}  // namespace Engine
