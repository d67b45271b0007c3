# Included from tests/CMakeLists.txt.
add_executable(test_endstatus ${CMAKE_CURRENT_LIST_DIR}/test_endstatus.cpp)
target_link_libraries(test_endstatus PRIVATE sw_game GTest::gtest_main sw_warnings)
gtest_discover_tests(test_endstatus)
