// Registers the driving model's records and components (CarController and its records, the
// driving controls, trailer, centre of mass) with the type registry.
#pragma once
void registerVehicleTypes();
