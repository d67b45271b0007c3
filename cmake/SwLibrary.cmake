# sw_library(TARGET SOURCES ... HEADERS DIR_OR_FILE ... [PUBLIC deps ...] [PRIVATE deps ...])
#
# A static library whose include root holds only its own headers: HEADERS are paths relative to the
# repository (a folder or a single file), linked into build/include/TARGET/ under the same path. A
# target therefore sees the headers of the targets it links and no others, so an include that goes
# the wrong way across layers (engine/ reaching into src/, core into render) fails to compile
# instead of waiting for a reviewer to spot it.
function(sw_library target)
  cmake_parse_arguments(arg "" "" "SOURCES;HEADERS;PUBLIC;PRIVATE" ${ARGN})
  add_library(${target} STATIC ${arg_SOURCES})
  sw_include_root(${target} ${arg_HEADERS})
  target_link_libraries(${target} PUBLIC ${arg_PUBLIC} PRIVATE ${arg_PRIVATE} sw_warnings)
endfunction()

# sw_include_root(TARGET PATH ...): the include root of TARGET, with PATH ... (relative to the
# repository) linked in under their own names. PUBLIC for libraries, PRIVATE for executables.
function(sw_include_root target)
  set(root ${CMAKE_BINARY_DIR}/include/${target})
  foreach(rel ${ARGN})
    if(NOT EXISTS ${CMAKE_SOURCE_DIR}/${rel})
      message(FATAL_ERROR "${target}: no ${rel} to expose")
    endif()
    get_filename_component(parent ${root}/${rel} DIRECTORY)
    file(MAKE_DIRECTORY ${parent})
    file(CREATE_LINK ${CMAKE_SOURCE_DIR}/${rel} ${root}/${rel} SYMBOLIC)
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    target_include_directories(${target} PRIVATE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
