// Registers the machines' task and bed components with the type registry (scene data, calls by name).
#pragma once

void registerMachinesTypes();
