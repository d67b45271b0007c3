// Registers every game component with the type registry, so scene files can create them.
#pragma once
void registerGameTypes();
