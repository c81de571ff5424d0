# Installs the build into a fresh prefix, builds the tutorial's game from
# its installed copy, and builds the minimal example, an
# SDL host program, a game that calls SDL itself, a host of its own, a text
# and clipboard program, a program on reports and notices and one on PNG
# sheets against the installed package with CMake (shared and static
# targets) and with pkg-config (shared and static flags), runs them, and
# checks that every build of the example writes the picture the in-tree
# build writes. Variables: see tests/install/CMakeLists.txt.
cmake_minimum_required(VERSION 3.25)

# Runs a command; fails with the command and its output when it fails.
function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    list(JOIN ARGN " " command)
    message(FATAL_ERROR "${command}\nfailed (${status}):\n${output}")
  endif()
  set(output "${output}" PARENT_SCOPE)
endfunction()

# The prefix alone decides where files go.
unset(ENV{DESTDIR})
file(REMOVE_RECURSE ${WORK_DIR})
set(prefix ${WORK_DIR}/prefix)
set(libdir ${prefix}/${LIBDIR})
run(${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix})

# The parts the builds below do not reach.
foreach(path
    ${LIBDIR}/libkelvo.so.${SOVERSION} ${LIBDIR}/libkelvo_sdl.so.${SOVERSION}
    share/applications/tintora.desktop share/mime/packages/tintora.xml
    share/doc/kelvo/html/index.html share/doc/kelvo/html/kelvo_8h.html share/doc/kelvo/tutorial.md
    share/man/man1/kelvo.1 share/man/man1/tintora.1 share/man/man3/kelvo.3)
  if(NOT EXISTS ${prefix}/${path})
    message(FATAL_ERROR "not installed: ${path}")
  endif()
endforeach()
foreach(program kelvo tintora)
  run(${prefix}/bin/${program} --version)
  if(NOT output MATCHES "${VERSION}")
    message(FATAL_ERROR "${program} --version says: ${output}")
  endif()
endforeach()

# The installed programs find the installed sample archive from where they
# are, also after the prefix has moved, and only there.
file(SHA256 ${SAMPLE_ARCHIVE} sample)
file(SHA256 ${prefix}/share/kelvo/sample.DAR installed_sample)
if(NOT installed_sample STREQUAL sample)
  message(FATAL_ERROR "share/kelvo/sample.DAR is not the sample archive")
endif()
set(moved ${WORK_DIR}/moved)
file(RENAME ${prefix} ${moved})
set(text ${moved}/bin/kelvo text --font IPAGothic --size 12 Kelvo -o ${WORK_DIR}/text.bmp)
run(${text})
run(${moved}/bin/kelvo_demo --frames 2 --snapshot ${WORK_DIR}/demo.bmp)
file(REMOVE ${moved}/share/kelvo/sample.DAR)
execute_process(COMMAND ${text} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(status EQUAL 0)
  message(FATAL_ERROR "kelvo text found a sample archive outside the prefix")
endif()
file(RENAME ${moved} ${prefix})

# The game example with its art and project, built on the installed package
# from a copy, run headless where its art is, and its frame checked.
set(game ${WORK_DIR}/game)
file(COPY ${prefix}/share/kelvo/examples/game DESTINATION ${WORK_DIR})
run(${CMAKE_COMMAND} -S ${game} -B ${game}/build -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_C_FLAGS=${SANITIZE_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_FLAGS}")
run(${CMAKE_COMMAND} --build ${game}/build)
run(${CMAKE_COMMAND} -DPROGRAM=${game}/build/game -DFRAMES=30 -DWORK_DIR=${game}
    -DSNAPSHOT=${game}/frame.bmp "-DCHECKS=38,128=e2;165,190=c4;93,108=43;8,8,60,26~0f"
    -P ${SOURCE_DIR}/../tutorial/check_snapshot.cmake)

set(bin ${WORK_DIR}/bin)
file(MAKE_DIRECTORY ${bin})

# CMake: a project of its own that finds the package in the prefix.
run(${CMAKE_COMMAND} -S ${SOURCE_DIR}/consumer -B ${WORK_DIR}/cmake -G ${GENERATOR}
    -DCMAKE_PREFIX_PATH=${prefix} -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF
    -DCMAKE_C_COMPILER=${C_COMPILER} "-DCMAKE_C_FLAGS=${SANITIZE_FLAGS}"
    "-DCMAKE_EXE_LINKER_FLAGS=${SANITIZE_FLAGS}" -DKELVO_EXAMPLE=${EXAMPLE}
    -DCMAKE_RUNTIME_OUTPUT_DIRECTORY=${bin})
run(${CMAKE_COMMAND} --build ${WORK_DIR}/cmake)

# pkg-config: the compile command of the README; the static build links the
# archive with the flags pkg-config gives for static linking.
set(ENV{PKG_CONFIG_PATH} ${libdir}/pkgconfig)
separate_arguments(sanitize UNIX_COMMAND "${SANITIZE_FLAGS}")
run(${PKG_CONFIG} --cflags --libs kelvo)
separate_arguments(flags UNIX_COMMAND "${output}")
run(${C_COMPILER} -std=c11 ${sanitize} -o ${bin}/pc_minimal ${EXAMPLE} ${flags})
run(${PKG_CONFIG} --cflags --libs kelvo-sdl)
separate_arguments(flags UNIX_COMMAND "${output}")
run(${C_COMPILER} -std=c11 ${sanitize} -o ${bin}/pc_sdl_window ${SOURCE_DIR}/consumer/sdl_window.c
    ${flags})
run(${C_COMPILER} -std=c11 ${sanitize} -o ${bin}/pc_sdl_game ${SOURCE_DIR}/consumer/sdl_game.c ${flags})
run(${PKG_CONFIG} --static --cflags --libs kelvo)
separate_arguments(flags UNIX_COMMAND "${output}")
list(TRANSFORM flags REPLACE "^-lkelvo$" "-l:libkelvo.a")
run(${C_COMPILER} -std=c11 ${sanitize} -o ${bin}/pc_minimal_static ${EXAMPLE} ${flags})

# Without a run path, programs built with pkg-config find the shared library
# as an installed system would: through the loader's search path.
set(ENV{LD_LIBRARY_PATH} ${libdir})
foreach(program sdl_window sdl_window_static pc_sdl_window text_clipboard text_clipboard_static
        tiny_host sdl_game pc_sdl_game)
  run(${bin}/${program})
endforeach()
# Reports, notices, free numbers and the version; PNG sheets; each in a
# folder of its own.
foreach(program errors errors_static image_file image_file_static)
  file(MAKE_DIRECTORY ${WORK_DIR}/${program})
  run(${bin}/${program} ${WORK_DIR}/${program})
endforeach()

run(${IN_TREE_EXAMPLE} ${WORK_DIR}/expected.bmp)
file(SIZE ${WORK_DIR}/expected.bmp size)
file(READ ${WORK_DIR}/expected.bmp magic LIMIT 2 HEX)
# 96 x 48 at 8 bits: file and info headers, 256 colours, rows.
if(NOT magic STREQUAL "424d" OR NOT size EQUAL 5686)
  message(FATAL_ERROR "the in-tree example wrote no 96 x 48 BMP file")
endif()
# x, y (rows stored bottom-up) and index: the ring, the sky through its
# transparent inside, the ground.
foreach(pixel "14;22;c8" "19;27;ff" "5;40;40")
  list(GET pixel 0 x)
  list(GET pixel 1 y)
  list(GET pixel 2 want)
  math(EXPR offset "1078 + (47 - ${y}) * 96 + ${x}")
  file(READ ${WORK_DIR}/expected.bmp got OFFSET ${offset} LIMIT 1 HEX)
  if(NOT got STREQUAL want)
    message(FATAL_ERROR "the example's pixel ${x}, ${y} is ${got}, not ${want}")
  endif()
endforeach()
file(SHA256 ${WORK_DIR}/expected.bmp expected)
foreach(program minimal minimal_static pc_minimal pc_minimal_static)
  run(${bin}/${program} ${WORK_DIR}/${program}.bmp)
  file(SHA256 ${WORK_DIR}/${program}.bmp actual)
  if(NOT actual STREQUAL expected)
    message(FATAL_ERROR "${program} drew another picture than the in-tree example")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
