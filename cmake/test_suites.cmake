# Read by ctest (see quillow_test_area): one test entry per GoogleTest suite of one program.
# A suite's tests share one process: each process pays the sanitizers' start-up and exit checks,
# which cost more than most tests, while suites still run apart and in parallel.
# Inputs: QUILLOW_SUITE_EXE, QUILLOW_SUITE_LIST (cache of the suite names), QUILLOW_SUITE_DIR
# (working folder), QUILLOW_SUITE_ENV (environment of every entry).
get_filename_component(program "${QUILLOW_SUITE_EXE}" NAME)
if(NOT EXISTS "${QUILLOW_SUITE_EXE}")
  add_test("${program}_NOT_BUILT" "${program}_NOT_BUILT")
  return()
endif()
if(NOT EXISTS "${QUILLOW_SUITE_LIST}" OR NOT "${QUILLOW_SUITE_LIST}" IS_NEWER_THAN "${QUILLOW_SUITE_EXE}")
  execute_process(COMMAND "${QUILLOW_SUITE_EXE}" --gtest_list_tests
    WORKING_DIRECTORY "${QUILLOW_SUITE_DIR}" OUTPUT_VARIABLE listing ERROR_VARIABLE errors
    RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(WARNING "${program} could not list its tests (${result}): ${errors}")
    add_test("${program}_CANNOT_LIST" "${QUILLOW_SUITE_EXE}" --gtest_list_tests)
    return()
  endif()
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  foreach(line IN LISTS lines)
    # A suite line starts in column one and ends its name with a dot ("Suite." or "Prefix/Suite/0.").
    if(line MATCHES "^([^ #][^ ]*)\\.")
      list(APPEND suites "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  file(WRITE "${QUILLOW_SUITE_LIST}" "set(suites [==[${suites}]==])\n")
endif()
include("${QUILLOW_SUITE_LIST}")
foreach(suite IN LISTS suites)
  set(name "${suite}")
  # Two programs may hold suites of one name: the later one carries its program's name.
  list(FIND QUILLOW_SUITES_SEEN "${name}" seen)
  if(NOT seen EQUAL -1)
    set(name "${program}:${suite}")
  endif()
  list(APPEND QUILLOW_SUITES_SEEN "${name}")
  add_test("${name}" "${QUILLOW_SUITE_EXE}" "--gtest_filter=${suite}.*")
  set_tests_properties("${name}" PROPERTIES
    WORKING_DIRECTORY "${QUILLOW_SUITE_DIR}" ENVIRONMENT "${QUILLOW_SUITE_ENV}")
endforeach()
