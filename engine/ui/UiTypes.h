// Registers the widget toolkit's component and record types with the type registry.
#pragma once

namespace sw {
void registerUiTypes();
}
