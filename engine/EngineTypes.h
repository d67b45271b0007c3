// Registers the engine's own component types (bodies, colliders, widgets ...).
#pragma once
namespace sw {
void registerEngineTypes();
}
