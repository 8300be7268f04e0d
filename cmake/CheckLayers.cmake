# The floor check, run as a build step (see src/CMakeLists.txt):
#  - every .h, .cpp and .ui file of src/ (but main.cpp) is named by exactly one
#    solvarenko_sources() call;
#  - a file includes only project headers of its own floor or one allowed
#    below it (relative includes and <folder/file.h> are resolved too);
#  - below the UI, no generated form header (ui_*.h) and no Qt module header
#    other than Qt Core's (and, on the net floor, Qt Network's).
# Usage: cmake -DMANIFEST=<manifest.cmake> -P CheckLayers.cmake

cmake_minimum_required(VERSION 3.25)

include(${MANIFEST})

set(errors "")
foreach(layer ${LAYERS})
  foreach(file ${FILES_${layer}})
    if(DEFINED floor_of_${file})
      string(APPEND errors "${file}: named for floor ${floor_of_${file}} and for floor ${layer}\n")
    endif()
    set(floor_of_${file} ${layer})
  endforeach()
endforeach()
foreach(file ${PRESENT})
  if(NOT DEFINED floor_of_${file})
    string(APPEND errors "${file}: not named in its folder's CMakeLists.txt (solvarenko_sources)\n")
  endif()
endforeach()

set(forbidden_qt_core "QtGui|QtWidgets|QtPrintSupport|QtNetwork|QtWebEngine[A-Za-z]*|QtTest")
set(forbidden_qt_device "${forbidden_qt_core}")
set(forbidden_qt_net "QtGui|QtWidgets|QtPrintSupport|QtWebEngine[A-Za-z]*|QtTest")

foreach(layer ${LAYERS})
  if(layer STREQUAL "ui")
    continue()
  endif()
  foreach(file ${FILES_${layer}})
    if(file MATCHES "\\.ui$")
      string(APPEND errors "${file}: a form below the UI floor\n")
      continue()
    endif()
    get_filename_component(dir ${file} DIRECTORY)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line ${lines})
      set(project_include FALSE)
      set(target "")
      if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
        set(name ${CMAKE_MATCH_1})
        set(project_include TRUE)
        foreach(candidate "${dir}/${name}" "${SOURCE_ROOT}/${name}")
          get_filename_component(candidate ${candidate} ABSOLUTE)
          if(target STREQUAL "" AND EXISTS ${candidate})
            set(target ${candidate})
          endif()
        endforeach()
      elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+/[^>]+)>")
        # <folder/file.h> reaches a project file through the include path
        # just as "folder/file.h" does.
        set(name ${CMAKE_MATCH_1})
        get_filename_component(candidate "${SOURCE_ROOT}/${name}" ABSOLUTE)
        if(EXISTS ${candidate} AND NOT IS_DIRECTORY ${candidate})
          set(project_include TRUE)
          set(target ${candidate})
        endif()
      endif()
      if(project_include)
        if(target STREQUAL "")
          if(name MATCHES "^ui_")
            string(APPEND errors "${file}: includes the form header ${name} below the UI floor\n")
          elseif(NOT name STREQUAL "BuildSettings.h" AND NOT name MATCHES "\\.moc$"
                 AND NOT name MATCHES "^moc_")
            string(APPEND errors "${file}: includes ${name}, which is no file of src/\n")
          endif()
        elseif(NOT DEFINED floor_of_${target})
          string(APPEND errors "${file}: includes ${name}, which belongs to no floor\n")
        elseif(NOT "${floor_of_${target}}" IN_LIST ALLOWED_${layer})
          string(APPEND errors
                 "${file} (floor ${layer}) includes ${name} (floor ${floor_of_${target}})\n")
        endif()
      elseif(line MATCHES "#[ \t]*include[ \t]*<(${forbidden_qt_${layer}})/")
        string(APPEND errors "${file} (floor ${layer}) includes a ${CMAKE_MATCH_1} header\n")
      endif()
    endforeach()
  endforeach()
endforeach()

# The service panel reaches the main window's folder only through its PanelHost.
foreach(layer ${LAYERS})
  foreach(file ${FILES_${layer}})
    if(file MATCHES "/service/[^/]+$")
      file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<](\\.\\./)*app/")
      if(lines)
        string(APPEND errors "${file}: includes a file of app/ (the panel has its PanelHost)\n")
      endif()
    endif()
  endforeach()
endforeach()

if(NOT errors STREQUAL "")
  message(FATAL_ERROR "A dependency points the wrong way:\n${errors}")
endif()
