/*
 * Binds the small scene scripts to registry names; test is registered by name alone, while
 * mousepos is a static shared by all mouse components.
 */
#include "src/props/PropsTypes.h"

#include "engine/reflect/TypeRegistry.h"
#include "src/props/SmallSceneScripts.h"

using namespace sw;

void registerPropsTypes() {
    registerComponent<WaterMovement>("WaterMovement").field("water", &WaterMovement::water).method("Move", &WaterMovement::Move);
    registerComponent<mouse>("mouse").staticField("mousepos", &mouse::mousepos);
    registerComponent<Cursors>("Cursors").field("PointofI", &Cursors::PointofI);
    registerComponent<test>("test");
}
