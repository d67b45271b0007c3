// Registers the scene decorations: light beams and their rays, turning and facing objects,
// scrolling textures and the alpha click mask of images.
#pragma once
void registerDecorTypes();
