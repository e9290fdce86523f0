#pragma once
// What a clip's body shows: an audio clip's waveform, fades, gain line and
// fade handles, a note clip's miniature, and the growing waveform of the
// take being recorded. They only paint.
#include <cstddef>
#include <optional>
#include <span>
#include <utility>

#include "dsp/peak_reduction.hpp"
#include "render/geometry.hpp"
#include "views/arrangement/geometry.hpp"

namespace morvalet::render {
struct Painter;
}
namespace morvalet::studio {
struct ViewModel;
struct RecordingTake;
}  // namespace morvalet::studio

namespace morvalet::arrangement {

class ArrangementView;

using Peak = dsp::PeakPair;  // as studio::Peak

// The lowest min and the highest max of peaks[i0, i1), each taken with 0, so
// every column reaches the centre line. i0 ≤ i1 ≤ peaks.size().
Peak reduce_column(std::span<const Peak> peaks, std::size_t i0, std::size_t i1);

// The run of peaks a column's span [ta, tb) of seconds covers at `rate` pairs
// per second; none when this column and every later one lie outside the
// peaks (a negative or unusable start, or a start past the end).
std::optional<std::pair<std::size_t, std::size_t>> column_peaks(double ta, double tb, std::size_t count,
                                                                double rate);

// What the track row worked out for one clip.
struct ClipGeometry {
    ClipBox box;
    float factor = 1;  // 0.45 on a muted track
    render::Color track_color;
};

void draw_audio_preview(render::Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
                        const model::ClipRecord& clip, const model::AudioReferenceRecord& audio,
                        const ClipGeometry& geometry);
void draw_note_preview(render::Painter& painter, const model::ClipRecord& clip, const model::NoteMap& notes,
                       const ClipGeometry& geometry);
// `box` is the take's box and `strip` its name strip's height.
void draw_take_waveform(render::Painter& painter, const ArrangementView& view, const studio::ViewModel& model,
                        const studio::RecordingTake& take, Rect box, float strip, render::Color track_color);

}  // namespace morvalet::arrangement
