# What `cmake --install` adds beside the libraries' own rules: the kelvo
# command, the library's manual page, the CMake package (find_package(Kelvo))
# and the pkg-config files.
include(CMakePackageConfigHelpers)

install(TARGETS kelvo-cli RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/kelvo.3 DESTINATION ${CMAKE_INSTALL_MANDIR}/man3)

set(KELVO_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Kelvo)
install(EXPORT KelvoTargets NAMESPACE Kelvo:: DESTINATION ${KELVO_CMAKE_DIR})
if(TARGET kelvo_sdl)
  install(EXPORT KelvoSdlTargets NAMESPACE Kelvo:: DESTINATION ${KELVO_CMAKE_DIR})
endif()
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/KelvoConfig.cmake.in
  ${PROJECT_BINARY_DIR}/KelvoConfig.cmake INSTALL_DESTINATION ${KELVO_CMAKE_DIR})
write_basic_package_version_file(${PROJECT_BINARY_DIR}/KelvoConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/KelvoConfig.cmake ${PROJECT_BINARY_DIR}/KelvoConfigVersion.cmake
  DESTINATION ${KELVO_CMAKE_DIR})

# The .pc files find the prefix from their own place, so that any
# `cmake --install --prefix` gives working files.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(KELVO_PC_PREFIX ${CMAKE_INSTALL_PREFIX})
  set(KELVO_PC_LIBDIR ${CMAKE_INSTALL_FULL_LIBDIR})
  set(KELVO_PC_INCLUDEDIR ${CMAKE_INSTALL_FULL_INCLUDEDIR})
else()
  file(RELATIVE_PATH up /${CMAKE_INSTALL_LIBDIR}/pkgconfig /)
  string(REGEX REPLACE "/$" "" up "${up}")
  set(KELVO_PC_PREFIX "\${pcfiledir}/${up}")
  set(KELVO_PC_LIBDIR "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
  set(KELVO_PC_INCLUDEDIR "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
set(pc_files kelvo)
if(TARGET kelvo_sdl)
  list(APPEND pc_files kelvo-sdl)
endif()
foreach(name IN LISTS pc_files)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/${name}.pc.in ${PROJECT_BINARY_DIR}/${name}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/${name}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
