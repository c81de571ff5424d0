# Runs Doxygen with the build's Doxyfile into a folder of its own.
#   BuildsWithoutAWarningAndListsTheHeadersGroups: the installed headers
#     give no warning at all, the HTML has its main page, and that page
#     lists kelvo.h's groups in the header's order.
#   FailsOnAnUndocumentedDeclaration: one undocumented function beside the
#     headers fails the run, which names it.
# Variables: see tests/docs/CMakeLists.txt.
cmake_minimum_required(VERSION 3.25)

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
set(config "@INCLUDE = ${DOXYFILE}\nOUTPUT_DIRECTORY = ${WORK_DIR}/out\n")
if(CASE STREQUAL "FailsOnAnUndocumentedDeclaration")
  file(WRITE ${WORK_DIR}/extra.h "/** \\file extra.h\n * \\brief A header beside the others. */\nint KelvoUndocumentedCall(int value);\n")
  string(APPEND config "INPUT += ${WORK_DIR}/extra.h\n")
endif()
file(WRITE ${WORK_DIR}/Doxyfile "${config}")
execute_process(COMMAND ${DOXYGEN} ${WORK_DIR}/Doxyfile WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)

if(CASE STREQUAL "FailsOnAnUndocumentedDeclaration")
  if(status EQUAL 0 OR NOT output MATCHES "KelvoUndocumentedCall")
    message(FATAL_ERROR "an undocumented function passed (${status}):\n${output}")
  endif()
  file(REMOVE_RECURSE ${WORK_DIR})
  return()
endif()

if(NOT status EQUAL 0 OR NOT output STREQUAL "")
  message(FATAL_ERROR "Doxygen failed or warned (${status}):\n${output}")
endif()
if(NOT EXISTS ${WORK_DIR}/out/html/index.html)
  message(FATAL_ERROR "no main page in ${WORK_DIR}/out/html")
endif()

# The header's "\name Title" lines against the main page's "N. **Title**" items.
file(STRINGS ${HEADER} names REGEX "\\\\name ")
list(TRANSFORM names REPLACE "^.*\\\\name +" "")
list(TRANSFORM names REPLACE " *\\*/ *$" "")
list(TRANSFORM names STRIP)
file(STRINGS ${MAIN_PAGE} items REGEX "^[0-9]+\\. \\*\\*")
list(TRANSFORM items REPLACE "^[0-9]+\\. \\*\\*([^*]+)\\*\\*.*$" "\\1")
if(NOT names STREQUAL items)
  message(FATAL_ERROR "kelvo.h's groups:\n  ${names}\nthe main page lists:\n  ${items}")
endif()
file(REMOVE_RECURSE ${WORK_DIR})
