#pragma once
// The growing waveform of the audio take being recorded, as the arrangement
// draws it while the take runs.
#include <cstdint>
#include <vector>

#include "model/object_id.hpp"
#include "playback/take_writer.hpp"
#include "units/rational.hpp"

namespace morvalet::studio {

struct TakeOverview {
    std::vector<takes::Peak> peaks;  // one per bucket of samples, in order
    double peaks_per_second = 0.0;   // rate ÷ samples per bucket
    double rate = 0.0;               // the take's sample rate
    model::ObjectId track;           // where the take lies in the song
    units::RationalParts start;
    // Seconds of the file before what is heard at `start`: the output's and
    // the input's latency and the count-in.
    double latency = 0.0;
};

// max(rate ÷ 200, 1) in integer division: about 200 buckets a second.
std::uint32_t samples_per_bucket(std::uint32_t rate);

}  // namespace morvalet::studio
