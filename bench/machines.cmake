# The excavator's digging: a digging frame against an idle one, the stamps against whole-map writes.
add_executable(bench_dig ${CMAKE_CURRENT_LIST_DIR}/bench_dig.cpp)
target_link_libraries(bench_dig PRIVATE sw_game benchmark::benchmark)
target_compile_definitions(bench_dig PRIVATE SW_BENCH_DATA="${CMAKE_SOURCE_DIR}/data")
