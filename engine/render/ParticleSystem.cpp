/*
 * Flies one burst of particles at a time. Play fills the particle list and tessellates a unit
 * shape, which CullBox and Draw then scale to each particle's size. Update moves, ages and removes
 * the particles, and ends the burst through Stop before reporting it. Positions are in world
 * units, so a burst does not follow the object once started. Lifetime, sizes, colours and gravity
 * are read anew as it flies; count, speeds, angles, shape and seed count only at Play.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

// With duration 1 and lifetime 3 a play lasts 3 seconds, so Stop does not cut particles off in
// mid-flight.
float ParticleSystem::Duration() const { return std::max(_settings.duration, _settings.lifetime); }

// The burst starts with the next update, so settings made right after creation apply to it.
void ParticleSystem::OnEnable() { _playPending = _settings.playOnEnable; }

void ParticleSystem::Play() {
    _random.seed(_settings.seed);
    // One unit across, so that multiplying a corner by the particle's size gives world units.
    // Kinds other than Rectangle become ellipses.
    Shape shape = _settings.shape == ShapeKind::Rectangle ? Shape::Rectangle({1, 1}) : Shape::Ellipse({1, 1});
    shape.segments = 12;
    Tessellate(shape, _unit);
    Vec2 origin = GetTransform().Position().XY();
    // The distribution requires min <= max; a minimum of 3 with a maximum of 1 becomes the range 3
    // to 3.
    std::uniform_real_distribution<float> speed(_settings.speedMin, std::max(_settings.speedMin, _settings.speedMax));
    std::uniform_real_distribution<float> angle(_settings.angleMin, std::max(_settings.angleMin, _settings.angleMax));
    _particles.clear();
    for (int i = 0; i < _settings.count; ++i) {
        float radians = angle(_random) * static_cast<float>(std::numbers::pi / 180);
        float s = speed(_random);
        _particles.push_back({origin, {std::cos(radians) * s, std::sin(radians) * s}, 0});
    }
    _elapsed = 0;
    _playing = true;
    _playPending = false;
}

void ParticleSystem::Stop() {
    _particles.clear();
    _playing = false;
}

void ParticleSystem::Update() {
    if (_playPending) {
        _playPending = false;
        return Play();
    }
    if (!_playing) return;
    float dt = _settings.unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    _elapsed += dt;
    for (Particle& p : _particles) {
        // Velocity changes before position, so gravity already counts in the same step: from rest
        // with -5 and dt 0.1, velocity becomes -0.5 and the particle moves -0.05.
        p.velocity = p.velocity + _settings.gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(_particles, [&](const Particle& p) { return p.age >= _settings.lifetime; });
    if (_elapsed < Duration()) return;
    // Stop comes before the callback, so a callback that calls Play starts a burst that is not
    // cleared again.
    Stop();
    if (_onFinished) _onFinished();
}

std::optional<Box2> ParticleSystem::CullBox() const {
    if (_particles.empty()) return Box2{};  // draws nothing
    // Particles live in world units; each reaches as far as the unit shape at the larger size.
    float reach = 0;
    for (Vec2 corner : _unit.points) reach = std::max({reach, std::fabs(corner.x), std::fabs(corner.y)});
    // The size in between never exceeds the larger end, because Draw clamps t to 0..1. A corner at
    // 0.5 with size 0.2 reaches 0.1.
    reach *= std::max(std::fabs(_settings.sizeStart), std::fabs(_settings.sizeEnd));
    Box2 box{_particles[0].position, _particles[0].position};
    for (const Particle& p : _particles)
        box = {{std::min(box.low.x, p.position.x), std::min(box.low.y, p.position.y)},
               {std::max(box.high.x, p.position.x), std::max(box.high.y, p.position.y)}};
    return Box2{box.low - Vec2{reach, reach}, box.high + Vec2{reach, reach}};
}

void ParticleSystem::Draw(MeshSink& sink) {
    if (_particles.empty()) return;
    _vertices.clear();
    _indices.clear();
    for (const Particle& p : _particles) {
        // A lifetime of zero would divide by zero; such particles take their end size and colour.
        float t = _settings.lifetime > 0 ? std::clamp(p.age / _settings.lifetime, 0.0f, 1.0f) : 1;
        float size = Lerp(_settings.sizeStart, _settings.sizeEnd, t);
        Color color = Lerp(_settings.colorStart, _settings.colorEnd, t);
        // A mesh holds 16-bit indices: flush before it would overflow.
        if (_vertices.size() + _unit.points.size() > 65535) {
            sink.Submit({_vertices, _indices, nullptr});
            _vertices.clear();
            _indices.clear();
        }
        // Shifts the unit shape's indices to this particle's corners: with 12 corners the third
        // particle has base 24, so index 5 becomes 29.
        auto base = static_cast<uint16_t>(_vertices.size());
        for (Vec2 corner : _unit.points) _vertices.push_back({p.position + corner * size, {}, color});
        for (uint16_t i : _unit.indices) _indices.push_back(static_cast<uint16_t>(base + i));
    }
    sink.Submit({_vertices, _indices, nullptr});
}

}  // namespace Engine
