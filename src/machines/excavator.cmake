# The excavator: drive, tools, digging and terrain stamps (included from src/machines/CMakeLists.txt).
include_guard(GLOBAL)
target_sources(sw_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Digg.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExcavatorDiging.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExcavatorScript.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExcavatorToolsWorking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExcavatorTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Excavatorchain.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ResetSpeed.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextureChanger.cpp
)
