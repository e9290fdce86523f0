#pragma once
// For tests: the one song that the synchronisation tests' computers share,
// created by replica 1, as computer `replica` holds it before any edit.
#include <cstdint>
#include <optional>

#include <gtest/gtest.h>

#include "model/project.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/history.hpp"

namespace morvalet::cloud::testing {

inline versioning::History song_history(std::uint64_t replica) {
    model::IdAllocator allocator{1, 1};
    auto made = versioning::assemble_history(
        versioning::StoredPart{*model::new_project(allocator), 1, std::nullopt, {}}, replica, {}, {}, {}, {});
    EXPECT_TRUE(made.has_value());
    return std::move(*made);
}

}  // namespace morvalet::cloud::testing
