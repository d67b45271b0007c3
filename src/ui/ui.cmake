# The in-game interface, the dashboard, the cameras and the desktop picker
# (included from src/ui/CMakeLists.txt).
include_guard(GLOBAL)
target_sources(sw_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Generic_UI_Controllers.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InterfaceTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LinkPolicy.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SoundManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/UIManager.cpp
  ${CMAKE_CURRENT_LIST_DIR}/VirtualJoystick.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../vehicle/CameraControler.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../vehicle/CameraDefault.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../vehicle/GUIController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../vehicle/SteeringWheelScript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/../vehicle/VehicleChanger.cpp
)
