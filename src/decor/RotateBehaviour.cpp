/*
 * Turns the object each frame by its per-second rate times the frame time.
 */
#include "src/decor/RotateBehaviour.h"

#include "engine/core/Time.h"

using namespace sw;

void RotateBehaviour::update() { transform().rotate(RotationAmount * Time::deltaTime()); }
