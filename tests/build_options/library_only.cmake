# Each case turns parts off and hides the packages only those parts need:
# configuring must succeed (a part that still asked for a hidden package
# would fail it) and the build must hold none of the parts turned off.
# Variables: see tests/build_options/CMakeLists.txt.
cmake_minimum_required(VERSION 3.25)

set(without_tool_tests_bench
  "-DKELVO_TOOL=OFF;-DKELVO_TESTS=OFF;-DKELVO_BENCH=OFF"
  "-DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON;-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON"
  "-DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON")
set(without_tool_tests_bench_absent tintora kelvo_tests rop_bench)
# What scripts/install-deps.sh --library installs: the library, the SDL2
# host and the examples, without the reference.
set(library_and_sdl
  ${without_tool_tests_bench}
  "-DKELVO_DOCS=OFF;-DCMAKE_DISABLE_FIND_PACKAGE_Doxygen=ON")
set(library_and_sdl_absent ${without_tool_tests_bench_absent} docs)
set(library_alone
  ${without_tool_tests_bench}
  "-DKELVO_SDL=OFF;-DKELVO_EXAMPLES=OFF;-DKELVO_DOCS=OFF;-DKELVO_FUZZ=OFF"
  "-DCMAKE_DISABLE_FIND_PACKAGE_SDL2=ON;-DCMAKE_DISABLE_FIND_PACKAGE_Doxygen=ON")
set(library_alone_absent ${without_tool_tests_bench_absent} kelvo_sdl kelvo_demo kelvo_minimal docs)

file(REMOVE_RECURSE ${WORK_DIR})
foreach(case without_tool_tests_bench library_and_sdl library_alone)
  set(build ${WORK_DIR}/${case})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -S ${SOURCE_DIR} -B ${build} -G ${GENERATOR}
      -DCMAKE_C_COMPILER=${C_COMPILER} -DCMAKE_CXX_COMPILER=${CXX_COMPILER} ${${case}}
    RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${case}: configuring failed:\n${output}")
  endif()
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${build} --target help
                  OUTPUT_VARIABLE targets ERROR_VARIABLE targets)
  if(NOT targets MATCHES "(^|\n)kelvo: ")
    message(FATAL_ERROR "${case}: no kelvo library target:\n${targets}")
  endif()
  foreach(target IN LISTS ${case}_absent)
    if(targets MATCHES "(^|\n)${target}: ")
      message(FATAL_ERROR "${case}: the build still has ${target}")
    endif()
  endforeach()
endforeach()
file(REMOVE_RECURSE ${WORK_DIR})
