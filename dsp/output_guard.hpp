#pragma once
// The last stage before the device: silences a runaway signal (samples that
// are not finite or far beyond full scale) so it never reaches the speakers,
// and lets sound back in, faded, once the signal has stayed clean a while.
#include <cstdint>
#include <span>

namespace morvalet::dsp {

class OutputGuard {
public:
    // Trips after about 2 ms of bad samples and holds about 250 ms of clean
    // ones before sound passes again, both counted at `sample_rate`.
    explicit OutputGuard(std::uint32_t sample_rate);

    // Examines the first min(left, right) positions of a rendered block and
    // rewrites the block in place when the guard mutes or fades in. True
    // exactly when this call switched the guard from passing to muted.
    bool process(std::span<float> left, std::span<float> right);

    bool muted() const { return muted_; }
    std::uint64_t bad_run() const { return bad_run_; }
    std::uint64_t clean_run() const { return clean_run_; }
    std::uint64_t trip_after() const { return trip_after_; }
    std::uint64_t hold() const { return hold_; }

private:
    bool muted_ = false;
    // While passing: bad positions over the current run of blocks that each
    // held at least one.
    std::uint64_t bad_run_ = 0;
    // While muted: clean positions since the last bad one.
    std::uint64_t clean_run_ = 0;
    std::uint64_t trip_after_ = 0;
    std::uint64_t hold_ = 0;
};

}  // namespace morvalet::dsp
