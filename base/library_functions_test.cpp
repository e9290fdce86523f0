/*
 * Loads strlen from the C library into a table made with MORVALET_LIBRARY_POINTER and calls it,
 * then checks the message for an absent function and for a library that cannot be loaded.
 */
#include "base/library_functions.hpp"

#include <gtest/gtest.h>

#include <cstring>

namespace morvalet::base {
namespace {

TEST(LibraryFunctions, FindsFunctionsAndNamesWhatIsMissing) {
    struct {
        MORVALET_LIBRARY_POINTER(strlen)
    } table;
    const char* libc[] = {"libc.so.6"};
    // The cast lets the typed pointer slot take the void* address that dlsym returns.
    const LibraryFunction wanted[] = {{"strlen", reinterpret_cast<void**>(&table.strlen)}};
    EXPECT_EQ(load_library_functions(libc, wanted), std::nullopt);
    ASSERT_NE(table.strlen, nullptr);
    EXPECT_EQ(table.strlen("four"), 4u);

    // The absent name must leave its slot untouched.
    void* never = nullptr;
    const LibraryFunction absent[] = {{"no_such_function_here", &never}};
    EXPECT_EQ(load_library_functions(libc, absent),
              "no_such_function_here is missing from libc.so.6");
    EXPECT_EQ(never, nullptr);

    const char* missing[] = {"libno-such-library.so.9"};
    const auto failure = load_library_functions(missing, wanted);
    ASSERT_TRUE(failure);
    // Only the start is checked, since the rest is the loader's own text.
    EXPECT_TRUE(failure->starts_with("libno-such-library.so.9 could not be loaded: ")) << *failure;
}

}  // namespace
}  // namespace morvalet::base
