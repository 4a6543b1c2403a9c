# Replays one scenario file through brivane-scenario in a fresh game folder and compares
# its output with the expected file beside it (set BRIVANE_RECORD=1 to rewrite that file).
#
# Lines "#! ..." of a scenario prepare the folder or add to the output (the runner itself
# skips them as comments):
#   #! realdict               use the game's real word lists instead of tests/scenarios/Os
#   #! write PATH TEXT        write TEXT to PATH (\n, \r and \t escapes; nothing after PATH: empty)
#   #! remove PATH            remove a file
#   #! mkdir PATH             make a directory
#   #! dump PATH              after the run, print PATH's content with escapes
cmake_minimum_required(VERSION 3.25)

foreach(var RUNNER GAME_DIR SCENARIO EXPECTED FIXTURE_DICT WORK)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "RunScenario: ${var} is not set")
  endif()
endforeach()

function(unescape text out)
  string(REPLACE "\\n" "\n" text "${text}")
  string(REPLACE "\\r" "\r" text "${text}")
  string(REPLACE "\\t" "\t" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# First word of `text` and the rest after one space.
function(split_word text first rest)
  string(FIND "${text}" " " space)
  if(space EQUAL -1)
    set(${first} "${text}" PARENT_SCOPE)
    set(${rest} "" PARENT_SCOPE)
  else()
    string(SUBSTRING "${text}" 0 ${space} head)
    math(EXPR after "${space} + 1")
    string(SUBSTRING "${text}" ${after} -1 tail)
    set(${first} "${head}" PARENT_SCOPE)
    set(${rest} "${tail}" PARENT_SCOPE)
  endif()
endfunction()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
foreach(f BrivanGrille.bmp 00.bmp Brivane.html)
  file(COPY "${GAME_DIR}/${f}" DESTINATION "${WORK}")
endforeach()

file(STRINGS "${SCENARIO}" directives REGEX "^#! ")
set(dict "${FIXTURE_DICT}")
foreach(line IN LISTS directives)
  if(line STREQUAL "#! realdict")
    set(dict "${GAME_DIR}/Os")
  endif()
endforeach()
file(COPY "${dict}/" DESTINATION "${WORK}/Os")

set(dumps)
foreach(line IN LISTS directives)
  string(SUBSTRING "${line}" 3 -1 line)
  split_word("${line}" verb rest)
  split_word("${rest}" path text)
  if(verb STREQUAL "write")
    unescape("${text}" text)
    file(WRITE "${WORK}/${path}" "${text}")
  elseif(verb STREQUAL "remove")
    file(REMOVE "${WORK}/${path}")
  elseif(verb STREQUAL "mkdir")
    file(MAKE_DIRECTORY "${WORK}/${path}")
  elseif(verb STREQUAL "dump")
    list(APPEND dumps "${path}")
  elseif(NOT verb STREQUAL "realdict")
    message(FATAL_ERROR "RunScenario: unknown directive '${line}'")
  endif()
endforeach()

execute_process(
  COMMAND "${RUNNER}" "${SCENARIO}"
  WORKING_DIRECTORY "${WORK}"
  OUTPUT_VARIABLE actual
  ERROR_VARIABLE errors
  RESULT_VARIABLE status
  TIMEOUT 120)
# The game folder's own path differs from one machine to the next.
string(REPLACE "${WORK}" "<game folder>" actual "${actual}")
string(APPEND actual "EXIT ${status}\n")
string(REGEX MATCHALL "line [0-9]+: [^\n]*" complaints "${errors}")
foreach(complaint IN LISTS complaints)
  string(APPEND actual "STDERR ${complaint}\n")
endforeach()
foreach(path IN LISTS dumps)
  if(EXISTS "${WORK}/${path}" AND NOT IS_DIRECTORY "${WORK}/${path}")
    # Read as bytes: a text read would drop the carriage returns.
    file(READ "${WORK}/${path}" hex HEX)
    string(REGEX MATCHALL ".." bytes "${hex}")
    set(content "")
    foreach(byte IN LISTS bytes)
      if(byte STREQUAL "0d")
        string(APPEND content "\\r")
      elseif(byte STREQUAL "0a")
        string(APPEND content "\\n")
      else()
        math(EXPR code "0x${byte}")
        string(ASCII ${code} char)
        string(APPEND content "${char}")
      endif()
    endforeach()
    string(APPEND actual "FILE ${path}: ${content}\n")
  else()
    string(APPEND actual "FILE ${path}: (none)\n")
  endif()
endforeach()

if("$ENV{BRIVANE_RECORD}" STREQUAL "1")
  file(WRITE "${EXPECTED}" "${actual}")
  message(STATUS "recorded ${EXPECTED}")
  return()
endif()
if(NOT EXISTS "${EXPECTED}")
  message(FATAL_ERROR "no expected output ${EXPECTED}; run with BRIVANE_RECORD=1 to record it")
endif()
file(READ "${EXPECTED}" expected)
if(NOT actual STREQUAL expected)
  file(WRITE "${WORK}/actual.out" "${actual}")
  execute_process(COMMAND diff -u "${EXPECTED}" "${WORK}/actual.out")
  message(FATAL_ERROR "scenario output differs from ${EXPECTED}")
endif()
