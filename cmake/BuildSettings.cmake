# Build settings: values compiled into the program, never kept in the settings file.
# Each is a cache variable, so a build can set its own value with -D<NAME>=...
# They are written into generated/BuildSettings.h.

set(SOLVARENKO_BUILD_SETTINGS_H ${CMAKE_BINARY_DIR}/generated/BuildSettings.h)
configure_file(${CMAKE_SOURCE_DIR}/cmake/BuildSettings.h.in ${SOLVARENKO_BUILD_SETTINGS_H} @ONLY)
