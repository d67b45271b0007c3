// Registers the map, minimap and frame-time overlay components.
#pragma once
void registerMapTypes();
