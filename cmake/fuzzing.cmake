# The fuzz tree: clang with libFuzzer and the address and undefined-behaviour
# sanitizers over libstdc++. Configure it with
#   cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=Fuzz -DMORVALET_FUZZ=ON \
#         -DMORVALET_TESTS=OFF -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16
# and build the target `fuzzers`, which builds only the libraries the fuzz
# programs link. tools/run-fuzzers runs them.
include_guard(GLOBAL)

option(MORVALET_FUZZ "Build the fuzz programs (needs clang with libFuzzer)" OFF)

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

function(morvalet_fuzz_target library label source)
  get_filename_component(name ${source} NAME_WE)
  get_filename_component(folder ${source} DIRECTORY)
  set(program ${label}_${name})
  add_executable(${program} EXCLUDE_FROM_ALL ${source})
  target_link_libraries(${program} PRIVATE ${library})
  target_link_options(${program} PRIVATE -fsanitize=fuzzer)
  add_dependencies(fuzzers ${program})
  set(dictionary -)
  if(EXISTS ${folder}/${name}.dict)
    set(dictionary ${folder}/${name}.dict)
  endif()
  file(APPEND ${CMAKE_BINARY_DIR}/fuzzers.txt
       "${program} ${CMAKE_CURRENT_BINARY_DIR}/${program} ${folder}/testdata/${name} ${dictionary}\n")
endfunction()
