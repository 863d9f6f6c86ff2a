# Lists the suites of a Google Test program and writes a ctest file with one test per group of at
# most GROUP_SIZE tests of a suite (through the program's own sharding). Every test in a process of
# its own spent most of the run starting sanitizer-built processes; whole suites in one would make a
# few long suites the end of every run. The tests of a suite in SOLO_SUITES, which each play whole
# levels or start the game, keep a process each and start first.
# Usage: cmake -D PROGRAM=... -D OUTPUT=... -D GROUP_SIZE=8 -D ENVIRONMENT=A=1|B=2
#              -D SOLO_SUITES=S|T -P test_groups.cmake
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" ENVIRONMENT "${ENVIRONMENT}")
string(REPLACE "|" ";" SOLO_SUITES "${SOLO_SUITES}")

execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                OUTPUT_VARIABLE listing RESULT_VARIABLE result TIMEOUT 120)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${result}):\n${listing}")
endif()

string(REPLACE "\n" ";" lines "${listing}")
set(suites "")
foreach(line IN LISTS lines)
  # A parameter's note follows two spaces and a hash.
  string(REGEX REPLACE "  #.*$" "" line "${line}")
  if(line MATCHES "^([^ ].*)\\.$")
    set(suite "${CMAKE_MATCH_1}")
    string(MAKE_C_IDENTIFIER "${suite}" key)
    list(APPEND suites "${suite}")
    set(tests_${key} "")
  elseif(line MATCHES "^  ([^ ]+)$")
    set(test "${CMAKE_MATCH_1}")
    if(NOT test MATCHES "^DISABLED_")
      list(APPEND tests_${key} "${test}")
    endif()
  endif()
endforeach()

set(content "")
macro(add_group name filter cost environment)
  string(APPEND content
    "add_test([=[${name}]=] [==[${PROGRAM}]==] [=[--gtest_filter=${filter}]=])\n"
    "set_tests_properties([=[${name}]=] PROPERTIES ENVIRONMENT [=[${environment}]=] COST ${cost})\n")
endmacro()

foreach(suite IN LISTS suites)
  string(MAKE_C_IDENTIFIER "${suite}" key)
  list(LENGTH tests_${key} count)
  if(count EQUAL 0)
    continue()
  endif()
  if(suite IN_LIST SOLO_SUITES)
    foreach(test IN LISTS tests_${key})
      add_group("${suite}.${test}" "${suite}.${test}" 100 "${ENVIRONMENT}")
    endforeach()
    continue()
  endif()
  math(EXPR shards "(${count} + ${GROUP_SIZE} - 1) / ${GROUP_SIZE}")
  math(EXPR last "${shards} - 1")
  math(EXPR cost "${count} / ${shards}")
  foreach(index RANGE ${last})
    set(name "${suite}")
    if(shards GREATER 1)
      set(name "${suite}/${index}")
    endif()
    add_group("${name}" "${suite}.*" ${cost}
              "${ENVIRONMENT};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
  endforeach()
endforeach()
file(WRITE "${OUTPUT}" "${content}")
