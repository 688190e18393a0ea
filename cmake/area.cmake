# quillow_area(<dir> [DEPS <targets>...])
# Builds every .cpp under src/<dir> into the static library quillow_<dir with / as _>, which
# links the area made before it (the areas are made in their order, lowest first).
set(QUILLOW_AREA_TARGETS "" CACHE INTERNAL "")
function(quillow_area dir)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  string(REPLACE "/" "_" name "${dir}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/src/${dir}/*.cpp ${PROJECT_SOURCE_DIR}/src/${dir}/*.c)
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(quillow_${name} STATIC ${sources})
  target_include_directories(quillow_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src ${PROJECT_BINARY_DIR}/generated)
  target_link_libraries(quillow_${name} PUBLIC Threads::Threads ${ARG_DEPS})
  if(QUILLOW_AREA_TARGETS)
    list(GET QUILLOW_AREA_TARGETS -1 below)
    target_link_libraries(quillow_${name} PUBLIC ${below})
  endif()
  set(QUILLOW_AREA_TARGETS ${QUILLOW_AREA_TARGETS} quillow_${name} CACHE INTERNAL "")
endfunction()

# quillow_test_area(<dir>): every .cpp under tests/<dir> becomes one GoogleTest program.
function(quillow_test_area dir)
  string(REPLACE "/" "_" name "${dir}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${dir}/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/fuzz/")
  if(NOT sources)
    return()
  endif()
  add_executable(test_${name} ${sources})
  if(CMAKE_UNITY_BUILD)
    # In a batch the names a file keeps to itself (in an unnamed namespace) meet its neighbours',
    # so they must differ; and as a batch includes its files, the compiler would take such a
    # file's fixtures for a header's.
    target_compile_options(test_${name} PRIVATE -Wno-subobject-linkage)
  endif()
  target_include_directories(test_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(test_${name} PRIVATE quillow_core quillow_test_main quillow_testlib GTest::gtest GTest::gmock)
  # ctest counts the program's tests when it runs and runs them as shards (cmake/test_shards.cmake).
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/test_${name}_shards_include.cmake)
  file(GENERATE OUTPUT ${include_file} CONTENT
"set(QUILLOW_TEST_EXE [==[$<TARGET_FILE:test_${name}>]==])
set(QUILLOW_TEST_COUNT [==[${CMAKE_CURRENT_BINARY_DIR}/test_${name}_count.cmake]==])
set(QUILLOW_TEST_DIR [==[${CMAKE_CURRENT_BINARY_DIR}]==])
set(QUILLOW_TEST_ENV [==[QUILLOW_TEST_SOURCE=${PROJECT_SOURCE_DIR}/tests]==])
include([==[${PROJECT_SOURCE_DIR}/cmake/test_shards.cmake]==])
")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# quillow_benchmark_area(<dir>): every .cpp under benchmarks/<dir> becomes one Google Benchmark program.
function(quillow_benchmark_area dir)
  string(REPLACE "/" "_" name "${dir}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/benchmarks/${dir}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(bench_${name} ${sources})
  target_include_directories(bench_${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(bench_${name} PRIVATE quillow_core quillow_testlib benchmark::benchmark benchmark::benchmark_main)
endfunction()

# Shared test helpers and fixture writers (tests/support), used by tests and benchmarks.
function(quillow_add_testlib)
  if(TARGET quillow_testlib)
    return()
  endif()
  find_package(GTest REQUIRED)
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/support/*.cpp)
  list(FILTER sources EXCLUDE REGEX "/test_main\\.cpp$")
  add_library(quillow_testlib STATIC ${PROJECT_SOURCE_DIR}/cmake/empty.cpp ${sources})
  if(CMAKE_UNITY_BUILD)
    target_compile_options(quillow_testlib PRIVATE -Wno-subobject-linkage)  # as the test programs
  endif()
  target_include_directories(quillow_testlib PUBLIC ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(quillow_testlib PUBLIC quillow_core GTest::gtest)
  # The main of the test programs: every test in a fresh folder with an empty save folder.
  add_library(quillow_test_main OBJECT ${PROJECT_SOURCE_DIR}/tests/support/test_main.cpp)
  target_link_libraries(quillow_test_main PUBLIC quillow_testlib)
endfunction()

# quillow_generate_game_code(<area dir> <generator target> COMMENT <text> DATA <files...> OUTPUTS <names...>)
# Runs tools/generate_game_code.py <target> over src/<area>/data into generated/<area>/ and adds
# the generated .cpp files to the area's library.
function(quillow_generate_game_code dir generator_target)
  cmake_parse_arguments(ARG "" "COMMENT" "DATA;OUTPUTS" ${ARGN})
  find_package(Python3 REQUIRED COMPONENTS Interpreter)
  string(REPLACE "/" "_" name "${dir}")
  file(GLOB generator CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/tools/generate_game_code.py ${PROJECT_SOURCE_DIR}/tools/gamegen/*.py)
  set(outputs ${ARG_OUTPUTS})
  list(TRANSFORM outputs PREPEND ${PROJECT_BINARY_DIR}/generated/${dir}/)
  add_custom_command(
      OUTPUT ${outputs}
      COMMAND Python3::Interpreter ${PROJECT_SOURCE_DIR}/tools/generate_game_code.py ${generator_target}
              --data ${PROJECT_SOURCE_DIR}/src/${dir}/data --out ${PROJECT_BINARY_DIR}/generated
      DEPENDS ${ARG_DATA} ${generator}
      COMMENT "${ARG_COMMENT}"
      VERBATIM)
  # The headers are generated with the sources, before anything that includes them compiles.
  target_sources(quillow_${name} PRIVATE ${outputs})
  # Large files of their own: each compiles alone, beside the batches of a batched build.
  set_source_files_properties(${outputs} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()
