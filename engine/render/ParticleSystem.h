// ParticleSystem: emits particles from its object along its forward axis, in a cone. The start
// settings apply to particles emitted from then on; live particles keep what they were born with.
// Headless it simulates the particles (cheaply) so tests can see what would be drawn.
#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sw {

struct Particle {
    Vec3 position{};
    Vec3 velocity{};
    Color color{};
    float size = 1.0f;
    float age = 0.0f;
    float lifetime = 1.0f;
};

class ParticleSystem : public Component {
public:
    // --- settings (scene data; the game changes the start values every step) ---
    Color startColor = Color::white();
    float startSpeed = 5.0f;    ///< m/s along the emission direction
    float startLifetime = 2.0f; ///< s
    float startSize = 0.5f;     ///< m
    float emissionRate = 10.0f; ///< particles per second
    bool emissionEnabled = true;
    bool playOnAwake = true;
    int maxParticles = 500;
    float coneAngle = 15.0f;      ///< degrees of spread around the forward axis
    float gravityModifier = 0.0f; ///< 1 falls with full gravity, negative rises

    void play();
    /// Stops emitting; live particles fade out unless `clear`.
    void stop(bool clear = false);
    void clear() { particles_.clear(); }
    void emit(int count);
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    /// Particles emitted since creation.
    uint64_t emittedCount() const { return emitted_; }

    void onEnable() override;
    void update() override;

private:
    float random01();
    void emitOne();

    bool playing_ = false;
    float emitDebt_ = 0.0f;
    uint64_t emitted_ = 0;
    uint32_t rng_ = 0x9e3779b9u; ///< own generator: smoke must not shift the game's random sequence
    std::vector<Particle> particles_;
};

} // namespace sw
