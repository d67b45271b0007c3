# The window's drawing: needs a display (run it under xvfb-run, see docs/window.md).
if(TARGET sw_frontend)
  add_executable(bench_frontend ${CMAKE_CURRENT_LIST_DIR}/bench_frontend.cpp)
  target_link_libraries(bench_frontend PRIVATE sw_frontend sw_game benchmark::benchmark)
  target_compile_definitions(bench_frontend PRIVATE SW_BENCH_DATA="${CMAKE_SOURCE_DIR}/data")
endif()
