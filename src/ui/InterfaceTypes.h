// Registration of the in-game interface, the dashboard, the cameras and the picker (and the
// engine's Camera and FollowCamera). Call after registerVehicleTypes(): it completes the
// steering wheel's description with its widget fields.
#pragma once

void registerInterfaceTypes();
