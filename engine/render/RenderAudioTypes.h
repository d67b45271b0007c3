// Registers the render and audio components (lights, particles, renderers, audio sources).
#pragma once
namespace sw {
void registerRenderAudioTypes();
}
