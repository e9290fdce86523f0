# morvalet_module(DEPENDS <modules…> [LIBS <libraries…>] [TEST_LIBS <libraries…>]
#                 [FOLDERS <sub-folders…>])
#
# Declares the static library of the calling folder, morvalet_<folder with "/"
# written "_">, from every .cpp beside its CMakeLists.txt except tests
# (*_test.cpp), benchmarks (*_bench.cpp), fuzz targets (*_fuzz.cpp) and a
# program's main.cpp. Its tests become one executable <label>_tests whose cases
# run as one CTest entry carrying the label. FOLDERS names sub-folders whose
# files belong to the same library and test program: a large module grouped
# by concern without a library per group.
#
# With MORVALET_FUZZ (a clang tree, see cmake/fuzzing.cmake) each fuzz target
# <name>_fuzz.cpp becomes the program <label>_<name>_fuzz, built by the target
# `fuzzers` only, with its seeds in testdata/<name>_fuzz/ and its dictionary
# in <name>_fuzz.dict beside it when the format has keywords. It links only
# the files it reaches (morvalet_<folder>_fuzzed, see cmake/fuzzing.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/fuzzing.cmake)
function(morvalet_module)
  cmake_parse_arguments(M "" "" "DEPENDS;LIBS;TEST_LIBS;FOLDERS" ${ARGN})
  file(RELATIVE_PATH folder ${CMAKE_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(REPLACE "/" "_" label ${folder})
  set(target morvalet_${label})

  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(sub IN LISTS M_FOLDERS)
    list(APPEND dirs ${CMAKE_CURRENT_SOURCE_DIR}/${sub})
  endforeach()
  set(all_sources)
  set(tests)
  set(benches)
  set(fuzzers)
  foreach(dir IN LISTS dirs)
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*.cpp)
    list(APPEND all_sources ${found})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*_test.cpp)
    list(APPEND tests ${found})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*_bench.cpp)
    list(APPEND benches ${found})
    file(GLOB found CONFIGURE_DEPENDS ${dir}/*_fuzz.cpp)
    list(APPEND fuzzers ${found})
  endforeach()
  set(sources ${all_sources})
  foreach(excluded IN LISTS tests benches fuzzers)
    list(REMOVE_ITEM sources ${excluded})
  endforeach()
  list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/main.cpp)

  set(deps)
  foreach(dep IN LISTS M_DEPENDS)
    string(REPLACE "/" "_" dep_label ${dep})
    list(APPEND deps morvalet_${dep_label})
  endforeach()

  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${deps} ${M_LIBS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${deps} ${M_LIBS})
  endif()

  if(MORVALET_TESTS AND tests)
    add_executable(${label}_tests ${tests})
    target_link_libraries(${label}_tests PRIVATE ${target} ${M_TEST_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
    if(TARGET morvalet_shared_temporary_folder)
      # The program's own temporary folder, removed when it ends.
      target_link_libraries(${label}_tests PRIVATE morvalet_shared_temporary_folder)
    endif()
    if(TARGET morvalet_allocation_counter)
      # Counts allocations where no sanitizer hook does (base/CMakeLists.txt).
      target_link_libraries(${label}_tests PRIVATE morvalet_allocation_counter)
    endif()
    if(MORVALET_SANITIZE)
      # The libraries under test carry the sanitizers; the test code itself
      # is left plain, which halves the check build's compile time. The
      # program still links the sanitizer runtimes. Nor does the test code
      # carry debug lines (a fifth of its compile time): a failed check names
      # its own place, and a sanitizer report its functions.
      target_compile_options(${label}_tests PRIVATE -fno-sanitize=all -g0)
    endif()
    target_compile_definitions(${label}_tests PRIVATE
      MORVALET_TESTDATA="${CMAKE_CURRENT_SOURCE_DIR}/testdata"
      MORVALET_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
    # One CTest entry per folder: starting a sanitised test program costs far
    # more than most of its cases, so each program runs all its cases once.
    add_test(NAME ${label} COMMAND ${label}_tests)
    set_tests_properties(${label} PROPERTIES LABELS ${label})
  endif()

  if(MORVALET_TESTS AND NOT MORVALET_FUZZ AND fuzzers)
    # Without the fuzzing engine each fuzz target still becomes a program,
    # over the folder's own library and the driver in base/testing, which
    # `make test` runs over its seeds and random changes of them.
    foreach(fuzzer IN LISTS fuzzers)
      morvalet_fuzz_replay_target(${label} ${target} ${fuzzer} "${M_TEST_LIBS}")
    endforeach()
  endif()

  if(MORVALET_FUZZ)
    morvalet_fuzz_library(${label} "${sources}" "${M_DEPENDS}" "${M_LIBS}")
    foreach(fuzzer IN LISTS fuzzers)
      morvalet_fuzz_target(${label} ${fuzzer})
    endforeach()
  endif()

  if(MORVALET_BENCHMARKS AND benches)
    add_executable(${label}_bench ${benches})
    target_link_libraries(${label}_bench PRIVATE ${target} benchmark::benchmark benchmark::benchmark_main)
  endif()
endfunction()
