# Lists the dynamic symbols a shared library defines and fails on any that
# its public headers do not declare, and on any declared name it lacks.
# Variables: LIBRARY, HEADERS (comma-separated), NODE (the version node), NM, MODULE_DIR.
cmake_minimum_required(VERSION 3.25)
include(${MODULE_DIR}/KelvoPublicNames.cmake)

string(REPLACE "," ";" HEADERS "${HEADERS}")
kelvo_public_names(declared ${HEADERS})
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} RESULT_VARIABLE status
                OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}: ${errors}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(exported)
foreach(line IN LISTS lines)
  # "address type name@@node": the version node itself is an absolute symbol.
  if(line MATCHES "^[0-9a-f]* ([A-Za-z]) ([^ @]+)(@@?(.*))?$")
    if(NOT CMAKE_MATCH_2 STREQUAL NODE AND NOT CMAKE_MATCH_4 STREQUAL NODE)
      message(FATAL_ERROR "${LIBRARY}: ${CMAKE_MATCH_2} is not of version node ${NODE}")
    endif()
    if(NOT (CMAKE_MATCH_1 STREQUAL "A" AND CMAKE_MATCH_2 STREQUAL NODE))
      list(APPEND exported ${CMAKE_MATCH_2})
    endif()
  endif()
endforeach()

set(unexpected ${exported})
list(REMOVE_ITEM unexpected ${declared})
set(missing ${declared})
list(REMOVE_ITEM missing ${exported})
if(unexpected OR missing)
  list(JOIN unexpected "\n  " unexpected)
  list(JOIN missing "\n  " missing)
  message(FATAL_ERROR "${LIBRARY}\nexports names no public header declares:\n  ${unexpected}\n"
                      "lacks declared names:\n  ${missing}")
endif()
