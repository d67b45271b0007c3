# Fails when a script under DIR uses a command that reaches past the screen (call, place,
# virtual): a play script touches only widgets, keys and tilt.
file(GLOB scripts ${DIR}/*.play)
set(found "")
foreach(script ${scripts})
  file(STRINGS ${script} lines REGEX "^[ \t]*(call|place|virtual)[ \t]")
  foreach(line ${lines})
    get_filename_component(name ${script} NAME)
    string(APPEND found "\n  ${name}: ${line}")
  endforeach()
endforeach()
if(NOT found STREQUAL "")
  message(FATAL_ERROR "play scripts reach past the screen (move them to tests/component/):${found}")
endif()
