# The package's version is the one kelvo.h declares, so that the header a
# program builds with, KelvoVersion() and the package never disagree.
file(STRINGS ${CMAKE_CURRENT_LIST_DIR}/../kelvo/kelvo.h kelvo_version_lines
     REGEX "^#define KELVO_VERSION_(MAJOR|MINOR|PATCH) [0-9]+$")
foreach(part MAJOR MINOR PATCH)
  set(line ${kelvo_version_lines})
  list(FILTER line INCLUDE REGEX "_${part} ")
  string(REGEX REPLACE ".* " "" KELVO_VERSION_${part} "${line}")
endforeach()
set(KELVO_VERSION ${KELVO_VERSION_MAJOR}.${KELVO_VERSION_MINOR}.${KELVO_VERSION_PATCH})
