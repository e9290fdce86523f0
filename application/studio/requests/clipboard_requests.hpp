#pragma once
// What the clipboard, note and sample-placing requests share.
#include <string>

#include "model/records.hpp"

namespace morvalet::studio {

// The first clip of the song showing a recording: what a placed copy of it
// takes over.
struct SampleClip {
    std::string name;
    units::Rational length;
    model::AudioReferenceRecord audio;
};

// What the drag ghost of a dragged recording draws: the recording, its
// name and how long a placed copy would be.
struct SamplePreview {
    units::ContentHash recording;
    std::string name;
    units::Rational length;
    friend bool operator==(const SamplePreview&, const SamplePreview&) = default;
};

}  // namespace morvalet::studio
