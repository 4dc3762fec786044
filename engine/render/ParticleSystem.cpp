#include "engine/render/ParticleSystem.h"

#include "engine/core/Transform.h"
#include "engine/loop/Time.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Engine {

float ParticleSystem::Duration() const { return std::max(settings_.duration, settings_.lifetime); }

// The burst starts with the next update, so settings made right after creation apply to it.
void ParticleSystem::OnEnable() { playPending_ = settings_.playOnEnable; }

void ParticleSystem::Play() {
    random_.seed(settings_.seed);
    Shape shape = settings_.shape == ShapeKind::Rectangle ? Shape::Rectangle({1, 1}) : Shape::Ellipse({1, 1});
    shape.segments = 12;
    Tessellate(shape, unit_);
    Vec2 origin = GetTransform().Position().XY();
    std::uniform_real_distribution<float> speed(settings_.speedMin, std::max(settings_.speedMin, settings_.speedMax));
    std::uniform_real_distribution<float> angle(settings_.angleMin, std::max(settings_.angleMin, settings_.angleMax));
    particles_.clear();
    for (int i = 0; i < settings_.count; ++i) {
        float radians = angle(random_) * static_cast<float>(std::numbers::pi / 180);
        float s = speed(random_);
        particles_.push_back({origin, {std::cos(radians) * s, std::sin(radians) * s}, 0});
    }
    elapsed_ = 0;
    playing_ = true;
    playPending_ = false;
}

void ParticleSystem::Stop() {
    particles_.clear();
    playing_ = false;
}

void ParticleSystem::Update() {
    if (playPending_) {
        playPending_ = false;
        return Play();
    }
    if (!playing_) return;
    float dt = settings_.unscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    elapsed_ += dt;
    for (Particle& p : particles_) {
        p.velocity = p.velocity + settings_.gravity * dt;
        p.position = p.position + p.velocity * dt;
        p.age += dt;
    }
    std::erase_if(particles_, [&](const Particle& p) { return p.age >= settings_.lifetime; });
    if (elapsed_ < Duration()) return;
    Stop();
    if (onFinished_) onFinished_();
}

void ParticleSystem::Draw(MeshSink& sink) {
    if (particles_.empty()) return;
    vertices_.clear();
    indices_.clear();
    for (const Particle& p : particles_) {
        float t = settings_.lifetime > 0 ? std::clamp(p.age / settings_.lifetime, 0.0f, 1.0f) : 1;
        float size = Lerp(settings_.sizeStart, settings_.sizeEnd, t);
        Color color = Lerp(settings_.colorStart, settings_.colorEnd, t);
        // A mesh holds 16-bit indices: flush before it would overflow.
        if (vertices_.size() + unit_.points.size() > 65535) {
            sink.Submit({vertices_, indices_, nullptr});
            vertices_.clear();
            indices_.clear();
        }
        auto base = static_cast<uint16_t>(vertices_.size());
        for (Vec2 corner : unit_.points) vertices_.push_back({p.position + corner * size, {}, color});
        for (uint16_t i : unit_.indices) indices_.push_back(static_cast<uint16_t>(base + i));
    }
    sink.Submit({vertices_, indices_, nullptr});
}

}  // namespace Engine
