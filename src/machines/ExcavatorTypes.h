// Registers the excavator's components (and the animator they drive) with the type registry.
#pragma once
void registerExcavatorTypes();
