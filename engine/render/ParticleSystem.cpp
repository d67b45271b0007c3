/*
 * Simulates particles on the processor: each update first ages and moves the live ones, then emits
 * what the rate has earned, so new particles are first moved in the next update. stop() ends
 * emission by rate, while emit() works whether playing or not.
 */
#include "engine/render/ParticleSystem.h"

#include <cmath>

#include "engine/core/World.h"

namespace sw {

float ParticleSystem::random01() {
    rng_ = rng_ * 1664525u + 1013904223u;
    // Keeps the upper 24 bits, which a float holds exactly, so the result is at least 0 and below
    // 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::play() { playing_ = true; }

void ParticleSystem::stop(bool clearParticles) {
    playing_ = false;
    emitDebt_ = 0.0f;
    if (clearParticles) particles_.clear();
}

void ParticleSystem::emit(int count) {
    for (int i = 0; i < count; ++i) emitOne();
}

void ParticleSystem::emitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    p.position = transform().position();
    // A direction inside the cone about the local forward axis.
    float a = coneAngle * mathf::Deg2Rad * std::sqrt(random01());
    float phi = 2.0f * mathf::PI * random01();
    Vec3 local{std::sin(a) * std::cos(phi), std::sin(a) * std::sin(phi), std::cos(a)};
    p.velocity = transform().transformDirection(local) * startSpeed;
    p.color = startColor;
    p.size = startSize;
    p.lifetime = startLifetime;
    particles_.push_back(p);
    ++emitted_;
}

void ParticleSystem::onEnable() {
    if (playOnAwake) play();
}

void ParticleSystem::update() {
    float dt = world().time().deltaTime;
    if (dt <= 0.0f) return;
    Vec3 g = Vec3{0.0f, -9.81f, 0.0f} * gravityModifier;
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // Fills the gap with the last particle, so i must not advance and the order of
            // particles is not kept.
            particles_[i] = particles_.back();
            particles_.pop_back();
            continue;
        }
        p.velocity += g * dt;
        p.position += p.velocity * dt;
        ++i;
    }
    if (playing_ && emissionEnabled && emissionRate > 0.0f) {
        // Carries fractions between frames: at 10 per second and 0.016 s a step earns 0.16, so the
        // seventh reaches 1.12, emits one and keeps 0.12.
        emitDebt_ += emissionRate * dt;
        int n = static_cast<int>(emitDebt_);
        emitDebt_ -= static_cast<float>(n);
        emit(n);
    }
}

} // namespace sw
