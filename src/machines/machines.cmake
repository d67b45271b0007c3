target_sources(sw_game PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/MachineTasks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DumperTruckTasks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ExcavatorTasks.cpp
  ${CMAKE_CURRENT_LIST_DIR}/DumperToolWorking.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MachinesTypes.cpp)
