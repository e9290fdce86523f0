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

}  // namespace morvalet::studio
