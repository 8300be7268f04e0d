# Runs the floor check on a small tree of its own: a clean tree passes, and
# each way of pointing upward fails the check with its file named.
# Usage: cmake -DCHECKER=<CheckLayers.cmake> -DTREE=<tree> -DWORK=<folder> -P CheckFloors.cmake

function(run_check name core_files ui_files expect_ok expect_text)
  set(present "${core_files};${ui_files};${ARGN}")
  set(manifest ${WORK}/${name}.cmake)
  file(WRITE ${manifest}
       "set(SOURCE_ROOT \"${TREE}\")\n"
       "set(FILES_core \"${core_files}\")\nset(ALLOWED_core \"core\")\n"
       "set(FILES_device \"\")\nset(ALLOWED_device \"core;device\")\n"
       "set(FILES_net \"\")\nset(ALLOWED_net \"core;net\")\n"
       "set(FILES_ui \"${ui_files}\")\nset(ALLOWED_ui \"core;device;net;ui\")\n"
       "set(LAYERS \"core;device;net;ui\")\n"
       "set(PRESENT \"${present}\")\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DMANIFEST=${manifest} -P ${CHECKER}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(expect_ok AND NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: a clean tree failed the check:\n${err}")
  endif()
  string(REGEX REPLACE "[ \t\r\n]+" " " err "${err}")
  if(NOT expect_ok)
    if(rc EQUAL 0)
      message(FATAL_ERROR "${name}: an upward dependency passed the check")
    endif()
    if(NOT err MATCHES "${expect_text}")
      message(FATAL_ERROR "${name}: the check did not name the file:\n${err}")
    endif()
  endif()
endfunction()

set(window ${TREE}/app/Window.h)
run_check(clean "${TREE}/records/Clean.h" "${window}" TRUE "")
run_check(upward "${TREE}/records/Clean.h;${TREE}/records/Model.h" "${window}" FALSE
          "records/Model.h \\(floor core\\) includes app/Window.h \\(floor ui\\)")
run_check(relative "${TREE}/records/Clean.h;${TREE}/records/Relative.cpp" "${window}" FALSE
          "records/Relative.cpp \\(floor core\\) includes ../app/Window.h \\(floor ui\\)")
run_check(widgets "${TREE}/records/Clean.h;${TREE}/records/Widgety.cpp" "${window}" FALSE
          "records/Widgety.cpp \\(floor core\\) includes a QtWidgets header")
run_check(unlisted "${TREE}/records/Clean.h" "" FALSE "app/Window.h: not named" "${window}")
run_check(angled "${TREE}/records/Clean.h;${TREE}/records/Angled.h" "${window}" FALSE
          "records/Angled.h \\(floor core\\) includes app/Window.h \\(floor ui\\)")
run_check(panel "${TREE}/records/Clean.h" "${window};${TREE}/service/Page.h" FALSE
          "service/Page.h: includes a file of app/")
