#pragma once
// Functions of shared libraries opened when first needed rather than at
// program start: a library that brings in many others would otherwise cost
// every run of the program their loading, whether it uses them or not.
//
// A user lists its functions once, as an X-macro, and keeps them in a table
// of pointers of their own types:
//   #define FUNCTIONS(X) X(zlibVersion) X(inflate)
//   struct Zlib { FUNCTIONS(MORVALET_LIBRARY_POINTER) };
#include <optional>
#include <span>
#include <string>

namespace morvalet::base {

struct LibraryFunction {
    const char* name;
    void** address;  // where the function's address goes
};

// Opens each of `libraries` (they stay open until the program ends) and
// looks every function up in them; the reason when a library cannot be
// opened or a function is in none of them.
std::optional<std::string> load_library_functions(std::span<const char* const> libraries,
                                                  std::span<const LibraryFunction> functions);

}  // namespace morvalet::base

#define MORVALET_LIBRARY_POINTER(name) decltype(&::name) name = nullptr;
