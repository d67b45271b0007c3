/*
 * Registers audio, map, light, material, renderer and particle types with the type registry, which
 * the scene loader consults to create components and set their fields by name. Each range or check
 * belongs to the field named just before it. The strings are the keys that scene files use, so
 * renaming one breaks the files that contain it.
 */
#include "engine/render/RenderAudioTypes.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/PictureFile.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Light.h"
#include "engine/render/MiniMap.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"

namespace sw {

void registerRenderAudioTypes() {
    // The two readOnly entries are computed from the source's state and have no member to assign.
    registerComponent<AudioSource>("AudioSource")
        .field("clip", &AudioSource::clip)
        .check(AudioClip::checkValue)
        .field("playOnAwake", &AudioSource::playOnAwake)
        .field("loop", &AudioSource::loop)
        .field("pitch", &AudioSource::pitch)
        .range(-3.0, 10.0)
        .field("volume", &AudioSource::volume)
        .range(0.0, 1.0)
        .field("mute", &AudioSource::mute)
        .readOnly("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
        .readOnly("oneShotCount", [](const AudioSource& s) { return s.oneShotCount(); })
        .method("play", &AudioSource::play)
        .method("stop", &AudioSource::stop);
    // The volume is a static member, so one value is shared by all listeners.
    registerComponent<AudioListener>("AudioListener").staticField("volume", &AudioListener::volume);

    registerComponent<MiniMap>("MiniMap")
        .field("target", &MiniMap::target)
        .field("height", &MiniMap::height)
        .range(0.0, 1e5);

    registerComponent<Light>("Light")
        .field("lightType", &Light::type)
        .range(0, 2) // "type" names the component in scene files
        .field("intensity", &Light::intensity)
        .range(0.0, 1000.0)
        .field("color", &Light::color)
        .field("range", &Light::range)
        .range(0.0, 1e5)
        .field("spotAngle", &Light::spotAngle)
        .range(1.0, 179.0);

    // A record, not a component: it has no place of its own in an object's component list and
    // appears as the value of a field, such as the renderer's material below.
    registerRecord<Material>("Material")
        .field("color", &Material::color)
        .field("texture", &Material::texture)
        .check(checkPictureValue)
        .field("textureOffset", &Material::textureOffset)
        .field("textureScale", &Material::textureScale);
    registerComponent<Renderer>("Renderer")
        .field("mesh", &Renderer::mesh)
        .field("material", &Renderer::material)
        .field("castShadows", &Renderer::castShadows);

    // A negative startSpeed sends particles backwards along the axis, and a coneAngle of 180 lets
    // them leave in any direction. The maxParticles limit of 0 is allowed and makes emission do
    // nothing.
    registerComponent<ParticleSystem>("ParticleSystem")
        .field("startColor", &ParticleSystem::startColor)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .range(-1e4, 1e4)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .range(0.0, 1e4)
        .field("startSize", &ParticleSystem::startSize)
        .range(0.0, 1e4)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .range(0.0, 1e5)
        .field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .range(0, 100000)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .range(0.0, 180.0)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .range(-100.0, 100.0)
        .readOnly("particleCount", [](const ParticleSystem& p) { return p.particleCount(); })
        .method("play", &ParticleSystem::play);
}

} // namespace sw
