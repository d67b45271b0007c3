# Plays window.play in the window under a virtual X server, then checks its screenshots.
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
set(ENV{SW_SCREENSHOT_INFO} 1)
execute_process(COMMAND ${XVFB_RUN} -a -s "-screen 0 1280x720x24" ${SITEWORK} --script ${SRC}/window.play --data ${DATA}
                        --prefs ${OUT}/prefs.txt --window 640x360 --no-vsync --quiet
                WORKING_DIRECTORY ${OUT} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "sitework exited with ${rc}")
endif()
execute_process(COMMAND ${PYTHON} ${SRC}/check_screens.py ${OUT}/shots 640 360 RESULT_VARIABLE rc2)
if(NOT rc2 EQUAL 0)
  message(FATAL_ERROR "the screenshots do not show the scene")
endif()
