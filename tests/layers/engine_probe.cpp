// Compiled with only the engine's include roots: the engine's own header is found, the game's is
// not, so an engine file that includes src/ cannot build.
#include "engine/core/World.h"
#include "src/GameTypes.h"
