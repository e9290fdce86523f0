# The fuzz tree: clang with libFuzzer and the address and undefined-behaviour
# sanitizers over libstdc++. Configure it with
#   cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Fuzz -DMORVALET_FUZZ=ON \
#         -DMORVALET_TESTS=OFF -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16
# and build the target `fuzzers`. tools/run-fuzzers runs them.
#
# A fuzz program compiles only the files it can reach, not the whole of the
# libraries it would link: each folder gets a second library,
# morvalet_<folder>_fuzzed, holding the files of the folder that some fuzz
# program reaches, and the fuzz programs link those. A file is reached when a
# reached file includes the header beside it or any header of its own folder
# that it includes itself: a file defining what a header of its folder
# declares includes that header, wherever in its list. This takes in more
# than is needed, never less; a file the rule still misses shows as an
# undefined symbol when the fuzz program links. MORVALET_FUZZ_REACHED_ONLY
# (on unless switched off) does this; off, each fuzz program links its
# folder's whole library.
include_guard(GLOBAL)

option(MORVALET_FUZZ "Build the fuzz programs (needs clang with libFuzzer)" OFF)
option(MORVALET_FUZZ_REACHED_ONLY "Compile for the fuzz programs only the library files they reach" ON)

if(MORVALET_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
    message(FATAL_ERROR "MORVALET_FUZZ needs clang (-DCMAKE_CXX_COMPILER=clang++-16)")
  endif()
  # Every library is instrumented for coverage; only the fuzz programs link
  # libFuzzer's main. The undefined-behaviour checks stop at the first
  # report so that the fuzzer counts it as a finding. Line tables are all a
  # report's stack needs (functions, files and lines, inlined frames too);
  # full debug information only makes the tree slower to compile.
  add_compile_options(-O1 -gline-tables-only -fsanitize=fuzzer-no-link,address,undefined
                      -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  # clang 16 reads libstdc++ 12's <expected> only when the concepts feature
  # macro has the value that header tests for; the language support is there.
  add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-U__cpp_concepts> $<$<COMPILE_LANGUAGE:CXX>:-D__cpp_concepts=202002L>)
  add_link_options(-fsanitize=address,undefined)
  if(NOT TARGET fuzzers)
    add_custom_target(fuzzers)
  endif()
  # One line per fuzz program for tools/run-fuzzers: name, program, seeds,
  # dictionary (or "-").
  file(WRITE ${CMAKE_BINARY_DIR}/fuzzers.txt "")
endif()

# The files of the repository a file includes, as paths from its root.
function(morvalet_fuzz_included file out)
  file(STRINGS ${CMAKE_SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
  set(included)
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*\"([^\"]+)\".*$" "\\1" path "${line}")
    if(EXISTS ${CMAKE_SOURCE_DIR}/${path} AND NOT IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${path})
      list(APPEND included ${path})
    endif()
  endforeach()
  set(${out} ${included} PARENT_SCOPE)
endfunction()

# Sets the global property MORVALET_FUZZ_REACHED to every library file (an
# absolute path) that a fuzz program of the folders in MORVALET_MODULES
# reaches; see the top of this file for the rule.
function(morvalet_fuzz_find_reached)
  set(starts)
  set(library_files)
  foreach(module IN LISTS MORVALET_MODULES)
    file(GLOB found RELATIVE ${CMAKE_SOURCE_DIR} ${CMAKE_SOURCE_DIR}/${module}/*.cpp)
    foreach(file IN LISTS found)
      if(file MATCHES "_fuzz\\.cpp$")
        list(APPEND starts ${file})
      elseif(NOT file MATCHES "_(test|bench)\\.cpp$|(^|/)main\\.cpp$")
        list(APPEND library_files ${file})
      endif()
    endforeach()
  endforeach()
  # Which library files each header brings in.
  foreach(file IN LISTS library_files)
    get_filename_component(folder ${file} DIRECTORY)
    string(REGEX REPLACE "\\.cpp$" ".hpp" beside ${file})
    set(headers)
    if(EXISTS ${CMAKE_SOURCE_DIR}/${beside})
      list(APPEND headers ${beside})
    endif()
    morvalet_fuzz_included(${file} included)
    foreach(header IN LISTS included)
      get_filename_component(header_folder ${header} DIRECTORY)
      if(header_folder STREQUAL folder)
        list(APPEND headers ${header})
      endif()
    endforeach()
    foreach(header IN LISTS headers)
      string(MAKE_C_IDENTIFIER "${header}" key)
      list(APPEND brings_${key} ${file})
    endforeach()
  endforeach()
  set(seen)
  set(reached)
  set(todo ${starts})
  while(todo)
    list(POP_FRONT todo file)
    if(file IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${file})
    morvalet_fuzz_included(${file} included)
    foreach(header IN LISTS included)
      list(APPEND todo ${header})
      string(MAKE_C_IDENTIFIER "${header}" key)
      foreach(brought IN LISTS brings_${key})
        list(APPEND todo ${brought})
        list(APPEND reached ${CMAKE_SOURCE_DIR}/${brought})
      endforeach()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES reached)
  set_property(GLOBAL PROPERTY MORVALET_FUZZ_REACHED ${reached})
endfunction()

# Declares morvalet_<label>_fuzzed, what a fuzz program of the folder links:
# the reached ones of `sources` over the same library for each dependency,
# or, when the folder has no reached file, only what it links.
function(morvalet_fuzz_library label sources depends libs)
  if(NOT MORVALET_FUZZ_REACHED_ONLY)
    add_library(morvalet_${label}_fuzzed INTERFACE)
    target_link_libraries(morvalet_${label}_fuzzed INTERFACE morvalet_${label})
    return()
  endif()
  get_property(computed GLOBAL PROPERTY MORVALET_FUZZ_REACHED SET)
  if(NOT computed)
    morvalet_fuzz_find_reached()
  endif()
  get_property(all_reached GLOBAL PROPERTY MORVALET_FUZZ_REACHED)
  set(reached)
  foreach(source IN LISTS sources)
    if(source IN_LIST all_reached)
      list(APPEND reached ${source})
    endif()
  endforeach()
  set(links)
  foreach(dep IN LISTS depends)
    string(REPLACE "/" "_" dep_label ${dep})
    list(APPEND links morvalet_${dep_label}_fuzzed)
  endforeach()
  set(slice morvalet_${label}_fuzzed)
  if(reached)
    add_library(${slice} STATIC EXCLUDE_FROM_ALL ${reached})
    target_include_directories(${slice} PUBLIC ${CMAKE_SOURCE_DIR})
    target_link_libraries(${slice} PUBLIC ${links} ${libs})
    # Batched as the folder's own library is, once the root has decided that.
    get_property(batching GLOBAL PROPERTY MORVALET_FUZZ_SLICES)
    if(NOT batching)
      cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL morvalet_fuzz_batch_slices)
    endif()
    set_property(GLOBAL APPEND PROPERTY MORVALET_FUZZ_SLICES ${label})
  else()
    add_library(${slice} INTERFACE)
    target_include_directories(${slice} INTERFACE ${CMAKE_SOURCE_DIR})
    target_link_libraries(${slice} INTERFACE ${links} ${libs})
  endif()
endfunction()

function(morvalet_fuzz_batch_slices)
  get_property(labels GLOBAL PROPERTY MORVALET_FUZZ_SLICES)
  foreach(label IN LISTS labels)
    # Data a folder assembles in after declaring its library (the embedded
    # fonts) goes with every slice of it: a reached file may name it.
    get_target_property(own_sources morvalet_${label} SOURCES)
    foreach(own IN LISTS own_sources)
      if(own MATCHES "\\.[sS]$")
        target_sources(morvalet_${label}_fuzzed PRIVATE ${own})
      endif()
    endforeach()
    get_target_property(unity morvalet_${label} UNITY_BUILD)
    if(unity)
      get_target_property(batch morvalet_${label} UNITY_BUILD_BATCH_SIZE)
      set_target_properties(morvalet_${label}_fuzzed PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${batch})
    endif()
  endforeach()
endfunction()

# The fuzz program of a tree without the engine (see morvalet_module), listed
# in the same fuzzers.txt for tools/run-fuzzers.
function(morvalet_fuzz_replay_target label library source test_libs)
  get_filename_component(name ${source} NAME_WE)
  get_filename_component(folder ${source} DIRECTORY)
  set(program ${label}_${name})
  add_executable(${program} ${source})
  target_link_libraries(${program} PRIVATE ${library} ${test_libs} morvalet_fuzz_driver)
  if(TARGET morvalet_shared_temporary_folder)
    target_link_libraries(${program} PRIVATE morvalet_shared_temporary_folder)
  endif()
  set(dictionary -)
  if(EXISTS ${folder}/${name}.dict)
    set(dictionary ${folder}/${name}.dict)
  endif()
  get_property(listed GLOBAL PROPERTY MORVALET_FUZZ_REPLAY_LISTED)
  if(NOT listed)
    file(WRITE ${CMAKE_BINARY_DIR}/fuzzers.txt "")
    set_property(GLOBAL PROPERTY MORVALET_FUZZ_REPLAY_LISTED ON)
  endif()
  file(APPEND ${CMAKE_BINARY_DIR}/fuzzers.txt
       "${program} ${CMAKE_CURRENT_BINARY_DIR}/${program} ${folder}/testdata/${name} ${dictionary}\n")
endfunction()

function(morvalet_fuzz_target label source)
  get_filename_component(name ${source} NAME_WE)
  get_filename_component(folder ${source} DIRECTORY)
  set(program ${label}_${name})
  add_executable(${program} EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${program} PRIVATE morvalet_${label}_fuzzed)
  target_link_options(${program} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${program})
  set(dictionary -)
  if(EXISTS ${folder}/${name}.dict)
    set(dictionary ${folder}/${name}.dict)
  endif()
  file(APPEND ${CMAKE_BINARY_DIR}/fuzzers.txt
       "${program} ${CMAKE_CURRENT_BINARY_DIR}/${program} ${folder}/testdata/${name} ${dictionary}\n")
endfunction()
