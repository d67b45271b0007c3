// Registers the scene flow in front of the gameplay scene: main menu, mode and level selection.
#pragma once
void registerGameFlowTypes();
