// Compiled with only the core's include roots: a module above the core is out of its sight.
#include "engine/core/World.h"
#include "engine/render/Camera.h"
