# Fails when a test name carries a parameter's memory bytes or a bare case index: each table of
# cases needs a name generator, so a failing case can be found again by name.
execute_process(COMMAND ${CMAKE_CTEST_COMMAND} -N --test-dir ${BUILD} OUTPUT_VARIABLE out RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "ctest -N failed:\n${out}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*(byte object|GetParam|/[0-9]+)(\n|$)" bad "${out}")
if(bad)
  string(REPLACE ";" "" bad "${bad}")
  message(FATAL_ERROR "test names that change between builds or say nothing:\n${bad}")
endif()
