#pragma once
// The subcommand "benchmark": how much of the time budget the engine uses,
// for the built-in test songs or for one project at each block size.
#include <cstdint>
#include <string>

#include "cli/options.hpp"
#include "cli/outcome.hpp"

namespace morvalet::cli {

// The sizes of the made songs and the length of the device runs. The report
// uses the defaults; tests make them small so that a whole report is quick.
struct SongPlan {
    std::uint32_t small = 8, medium = 32, large = 100;  // tracks, all playing, at every block size
    std::uint32_t sparse = 50, sparse_playing = 2;       // at 128 frames
    std::uint32_t fader = 32;                            // with the moving fader, at 128 frames
    std::uint32_t edit_sizes[3] = {10, 50, 100};
    double device_seconds = 10;
};

Outcome benchmark_songs(const Options& options, const SongPlan& plan = {});
Outcome benchmark_project(const Options& options, const std::string& project);

}  // namespace morvalet::cli
