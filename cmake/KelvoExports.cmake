# A shared library exports exactly the names its public headers declare:
# everything is compiled hidden (the headers make their own declarations
# visible), and a version script made from the same headers gives the names
# their version node and keeps everything else local, such as the C++
# run-time's template instantiations. The script follows the headers: CMake
# runs again when one changes.
include(${CMAKE_CURRENT_LIST_DIR}/KelvoPublicNames.cmake)

function(kelvo_export_public_names target node)
  kelvo_public_names(names ${ARGN})
  list(JOIN names ";\n    " globals)
  set(script ${CMAKE_CURRENT_BINARY_DIR}/${target}.map)
  file(CONFIGURE OUTPUT ${script} CONTENT "${node} {\n  global:\n    ${globals};\n  local:\n    *;\n};\n")
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${ARGN})
  target_link_options(${target} PRIVATE "LINKER:--version-script=${script}")
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${script})
endfunction()
