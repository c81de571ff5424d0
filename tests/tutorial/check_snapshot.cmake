# Runs a tutorial program for a number of frames and checks the snapshot it
# saves. Variables: PROGRAM, ARGS (after the frame count and the snapshot),
# FRAMES, WORK_DIR (where it runs; sheet.png is there), SNAPSHOT, CHECKS.
# Each check is "X,Y=II" (the pixel's palette index, in hex) or
# "L,T,R,B~II" (some pixel of the rectangle has that index).
cmake_minimum_required(VERSION 3.25)

file(REMOVE ${SNAPSHOT})
execute_process(COMMAND ${PROGRAM} ${FRAMES} ${SNAPSHOT} ${ARGS} WORKING_DIRECTORY ${WORK_DIR}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT status EQUAL 0 OR NOT EXISTS ${SNAPSHOT})
  message(FATAL_ERROR "${PROGRAM} failed (${status}):\n${output}")
endif()

# A little-endian 32-bit number of the file's header.
function(header_number offset out)
  file(READ ${SNAPSHOT} hex OFFSET ${offset} LIMIT 4 HEX)
  string(REGEX REPLACE "(..)(..)(..)(..)" "0x\\4\\3\\2\\1" hex "${hex}")
  math(EXPR value "${hex}")
  set(${out} ${value} PARENT_SCOPE)
endfunction()
header_number(10 bits)
header_number(18 width)
header_number(22 height)
math(EXPR stride "(${width} + 3) / 4 * 4")

# The hex indices of row y from x = left to right - 1.
function(row_indices y left right out)
  math(EXPR offset "${bits} + (${height} - 1 - ${y}) * ${stride} + ${left}")
  math(EXPR count "${right} - ${left}")
  file(READ ${SNAPSHOT} hex OFFSET ${offset} LIMIT ${count} HEX)
  string(REGEX MATCHALL ".." indices "${hex}")
  set(${out} "${indices}" PARENT_SCOPE)
endfunction()

foreach(check ${CHECKS})
  if(check MATCHES "^([0-9]+),([0-9]+)=(..)$")
    set(want ${CMAKE_MATCH_3})
    math(EXPR next "${CMAKE_MATCH_1} + 1")
    row_indices(${CMAKE_MATCH_2} ${CMAKE_MATCH_1} ${next} got)
    if(NOT got STREQUAL want)
      message(FATAL_ERROR "${PROGRAM}: pixel ${CMAKE_MATCH_1}, ${CMAKE_MATCH_2} is ${got}, not ${want}")
    endif()
  elseif(check MATCHES "^([0-9]+),([0-9]+),([0-9]+),([0-9]+)~(..)$")
    set(left ${CMAKE_MATCH_1})
    set(right ${CMAKE_MATCH_3})
    set(bottom ${CMAKE_MATCH_4})
    set(want ${CMAKE_MATCH_5})
    set(found FALSE)
    foreach(y RANGE ${CMAKE_MATCH_2} ${bottom})
      if(y LESS bottom AND NOT found)
        row_indices(${y} ${left} ${right} row)
        if(want IN_LIST row)
          set(found TRUE)
        endif()
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "${PROGRAM}: no pixel of index ${want} in ${check}")
    endif()
  else()
    message(FATAL_ERROR "bad check: ${check}")
  endif()
endforeach()
