# The driving model, its records and the driving controls (included from src/vehicle/CMakeLists.txt).
include_guard(GLOBAL)
target_sources(sw_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/CarController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CentreOfMass.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Engine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GameController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Inputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Lighting.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Smoke.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TrailerController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Transmission.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Turbine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VehicleTypes.cpp
)
