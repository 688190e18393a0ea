# Read by ctest (see quillow_test_area): a test program runs as a few GoogleTest shards, one
# process each (GTEST_TOTAL_SHARDS, GTEST_SHARD_INDEX). Each process pays the sanitizers' start-up
# and exit checks, which cost more than most tests, so a shard holds about QUILLOW_SHARD_TESTS
# tests; and a program has at most as many shards as there are cores, the programs' shards
# running side by side. Every test runs in a folder of its own with an empty save folder
# (tests/support/test_isolation.h), so any tests may share a process. The output of a failing
# shard ends with the names of its failing tests; after a crash, the last test started is the one.
# The long soak tests (QUILLOW_SOAK_TESTS) are entries of their own that ctest starts first.
# Inputs: QUILLOW_TEST_EXE, QUILLOW_TEST_COUNT (cache of the program's test count),
# QUILLOW_TEST_DIR (working folder), QUILLOW_TEST_ENV (environment of every shard).
set(QUILLOW_SHARD_TESTS 25)
set(QUILLOW_SOAK_TESTS
  LevelSaveTest.KillsDuringRepeatedSavesLeaveTheLevelWhole
  EffectParticles.ParticlesStayWithinTheirPoolsOverALongRun
  Program.RunsEverythingInAnEmptyFolderUntilClosed
  Program.ScriptFinalisersChangeInstancesWhileScriptsChurnMemory)
get_filename_component(program "${QUILLOW_TEST_EXE}" NAME)
if(NOT EXISTS "${QUILLOW_TEST_EXE}")
  add_test("${program}_NOT_BUILT" "${program}_NOT_BUILT")
  return()
endif()
if(NOT EXISTS "${QUILLOW_TEST_COUNT}" OR NOT "${QUILLOW_TEST_COUNT}" IS_NEWER_THAN "${QUILLOW_TEST_EXE}")
  execute_process(COMMAND "${QUILLOW_TEST_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${QUILLOW_TEST_DIR}" OUTPUT_VARIABLE listing ERROR_VARIABLE errors
    RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(WARNING "${program} could not list its tests (${result}): ${errors}")
    add_test("${program}_CANNOT_LIST" "${QUILLOW_TEST_EXE}" --gtest_list_tests)
    return()
  endif()
  # A test's line starts with two spaces; a suite's starts in column one.
  string(REGEX MATCHALL "\n  [^ \n]" tests "\n${listing}")
  list(LENGTH tests count)
  set(soaks "")
  foreach(soak IN LISTS QUILLOW_SOAK_TESTS)
    string(REGEX MATCH "^([^.]+)\\.(.+)$" parts "${soak}")
    if(listing MATCHES "(^|\n)${CMAKE_MATCH_1}\\.[^\n]*\n(  [^\n]*\n)*  ${CMAKE_MATCH_2}(\n|$)")
      list(APPEND soaks "${soak}")
    endif()
  endforeach()
  list(LENGTH soaks soak_count)
  math(EXPR count "${count} - ${soak_count}")
  file(WRITE "${QUILLOW_TEST_COUNT}" "set(count ${count})\nset(soaks [==[${soaks}]==])\n")
endif()
include("${QUILLOW_TEST_COUNT}")

# The cores this run may use (nproc follows the process's CPU affinity, as with taskset).
execute_process(COMMAND nproc OUTPUT_VARIABLE cores OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
if(NOT result EQUAL 0 OR NOT cores MATCHES "^[0-9]+$")
  cmake_host_system_information(RESULT cores QUERY NUMBER_OF_LOGICAL_CORES)
endif()
math(EXPR shards "(${count} + ${QUILLOW_SHARD_TESTS} / 2) / ${QUILLOW_SHARD_TESTS}")
if(shards GREATER cores)
  set(shards ${cores})
endif()
if(shards LESS 1)
  set(shards 1)
endif()
foreach(soak IN LISTS soaks)
  add_test("${program}:${soak}" "${QUILLOW_TEST_EXE}" "--gtest_filter=${soak}")
  set_tests_properties("${program}:${soak}" PROPERTIES
    WORKING_DIRECTORY "${QUILLOW_TEST_DIR}" COST 100000 ENVIRONMENT "${QUILLOW_TEST_ENV}")
endforeach()
set(filter "")
if(soaks)
  list(JOIN soaks ":" filter)
  set(filter "--gtest_filter=-${filter}")
endif()
math(EXPR last "${shards} - 1")
foreach(index RANGE ${last})
  math(EXPR number "${index} + 1")
  set(name "${program}:${number}/${shards}")
  add_test("${name}" "${QUILLOW_TEST_EXE}" ${filter})
  # ctest starts the costliest entries first: the larger shards before the small programs.
  math(EXPR cost "${count} / ${shards}")
  set_tests_properties("${name}" PROPERTIES
    WORKING_DIRECTORY "${QUILLOW_TEST_DIR}" COST ${cost}
    ENVIRONMENT "${QUILLOW_TEST_ENV};GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${index}")
endforeach()
