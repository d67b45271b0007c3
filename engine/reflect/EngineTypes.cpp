#include "engine/reflect/EngineTypes.h"

#include "engine/physics/RigidBody.h"

namespace sw {

void registerEngineTypes() {
    registerPhysicsTypes();
}

} // namespace sw
