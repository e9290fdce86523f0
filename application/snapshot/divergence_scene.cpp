#include "application/snapshot/divergence_scene.hpp"

#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "commands/edit_command.hpp"
#include "model/device.hpp"
#include "model/project.hpp"
#include "units/note_value.hpp"
#include "units/rational.hpp"
#include "versioning/assemble_history.hpp"
#include "versioning/debug_text.hpp"
#include "versioning/ideas.hpp"
#include "versioning/line_of_work.hpp"
#include "versioning/merge.hpp"

namespace morvalet::snapshot {

namespace divergence_scene {

// The other computer's replica, and the idea it joins under its own number.
constexpr std::uint64_t elsewhere_replica = 1742601;
constexpr versioning::IdeaId bridge_idea{1960449};
constexpr std::uint64_t bridge_author_elsewhere = 1960450;
constexpr const char* bridge_name = "Half-time bridge";

using Failure = std::unexpected<std::string>;

Failure failed(const versioning::VersioningError& error) { return Failure(versioning::debug_text(error)); }

std::expected<void, std::string> perform(versioning::History& history, const command::EditCommand& edit,
                                         std::uint64_t now) {
    auto performed = versioning::perform_command(history, edit, now);
    if (!performed) return failed(performed.error());
    return {};
}

// The idea and named-version events `from` holds that `to` has not seen,
// with the idea work they need.
std::expected<void, std::string> hand_events(const versioning::History& from, versioning::History& to,
                                             std::uint64_t now) {
    auto material = versioning::idea_material(from, versioning::journal_covers(to.stored));
    auto merged = versioning::merge_ideas(to, std::move(material), now);
    if (!merged) return failed(merged.error());
    std::vector<versioning::VersionEvent> versions;
    for (const auto& [stamp, event] : from.version_events)
        if (!to.version_events.contains(stamp)) versions.push_back(event);
    if (!versions.empty()) versioning::merge_version_events(to, std::move(versions), now);
    return {};
}

std::expected<void, std::string> build(studio::Studio& studio) {
    namespace edit = command::edit;
    versioning::History* here_pointer = studio.history();
    if (!here_pointer) return Failure("the scene needs an open project");
    versioning::History& here = *here_pointer;
    // Every step is stamped one millisecond after the one before it, so that
    // the two computers' work has an order.
    const std::uint64_t now = studio.clocks.wall_milliseconds();
    const auto at = [now](std::uint64_t step) { return now + step; };

    // 1. The other computer starts from everything this one has.
    auto assembled = versioning::assemble_history(here.stored, elsewhere_replica, here.main.covers, {}, {}, {});
    if (!assembled) return failed(assembled.error());
    versioning::History elsewhere = std::move(*assembled);

    // 2, 3. The first four tracks with an instrument, and the second's
    // first clip.
    const model::ProjectRecord& song = versioning::current_project(here);
    std::vector<model::ObjectId> played;
    for (const model::TrackRecord* track : model::tracks_in_order(song))
        if (model::track_instrument(song, track->id) && played.size() < 4) played.push_back(track->id);
    if (played.size() < 4) return Failure("the scene needs four tracks with an instrument");
    const auto second_clips = model::clips_on_track(song, played[1]);
    if (second_clips.empty()) return Failure("the scene needs a clip on the second track");
    const model::ObjectId clip = second_clips.front()->id;
    const units::Rational bar =
        rational::note_values_length(song.time_signature.beat_unit, song.time_signature.beats_per_bar);
    const units::Rational two_bars = rational::checked_add(bar, bar).value_or(units::Rational{});

    // 4, 5. Here an idea is started and left again for the song.
    if (auto started = versioning::start_idea(here, bridge_name, std::nullopt, bridge_idea, at(2)); !started)
        return failed(started.error());
    if (auto back = versioning::use_line(here, std::nullopt, at(3)); !back) return failed(back.error());
    // 6, 7, 8. Elsewhere hears of the idea, joins it, changes its tempo and
    // goes back to the song.
    if (auto handed = hand_events(here, elsewhere, at(4)); !handed) return handed;
    if (auto joined = versioning::join_idea(elsewhere, bridge_idea, bridge_author_elsewhere, at(5)); !joined)
        return failed(joined.error());
    if (auto into = versioning::use_line(elsewhere, bridge_idea, at(6)); !into) return failed(into.error());
    if (auto tempo = perform(elsewhere, edit::SetTempo{61}, at(7)); !tempo) return tempo;
    if (auto back = versioning::use_line(elsewhere, std::nullopt, at(8)); !back) return failed(back.error());
    // 9. Here the idea is let go.
    if (auto released = versioning::release_idea(here, bridge_idea, at(9)); !released)
        return failed(released.error());

    // 10 to 13. The same things changed apart.
    const auto here_level = check_level(-9.0F);
    if (!here_level) return Failure(here_level.error());
    if (auto r = perform(here, edit::SetVolume{played[1], *here_level}, at(10)); !r) return r;
    const auto elsewhere_level = check_level(-4.0F);
    if (!elsewhere_level) return Failure(elsewhere_level.error());
    if (auto r = perform(elsewhere, edit::SetVolume{played[1], *elsewhere_level}, at(11)); !r) return r;
    if (auto r = perform(elsewhere, edit::MoveClip{{clip}, bar, std::nullopt}, at(12)); !r) return r;
    if (auto r = perform(here, edit::MoveClip{{clip}, two_bars, std::nullopt}, at(13)); !r) return r;
    if (auto r = perform(elsewhere, edit::DeleteTrack{{played[3]}}, at(14)); !r) return r;
    if (auto r = perform(here, edit::SetPan{played[3], -0.3F}, at(15)); !r) return r;
    const model::InstrumentSettings drums{model::InstrumentSettings::Drums{0.5F, 0.5F}};
    if (auto r = perform(here, edit::ChangeInstrument{played[2], drums}, at(16)); !r) return r;
    model::InstrumentSettings::Synth synth;
    synth.preset.reset();
    synth.cutoff = 1800;
    synth.filter_envelope_octaves = 2;
    synth.attack = 0.005;
    synth.decay = 0.25;
    synth.release = 0.2;
    synth.resonance = 0.25F;
    synth.sustain = 0.6F;
    synth.detune = 8;
    synth.waveform = model::SynthWaveform::saw;
    if (auto r = perform(elsewhere, edit::ChangeInstrument{played[2], model::InstrumentSettings{synth}}, at(17)); !r)
        return r;

    // 14, 15. Here takes in the other computer's work: its transactions,
    // which record the contests, then its idea and version events.
    // Only the other computer's song: merging a transaction raises the
    // main line over its stamp, so its idea work, stamped under the idea's
    // own author, comes with the idea events below and stays in the idea.
    auto incoming = versioning::transactions_since(elsewhere.stored, elsewhere.main.covers,
                                                   versioning::journal_covers(here.stored));
    if (auto merged = versioning::merge_transactions(here, std::move(incoming), at(18)); !merged)
        return failed(merged.error());
    if (auto handed = hand_events(elsewhere, here, at(19)); !handed) return handed;

    // 16. As after any edit.
    studio.redo_available = false;
    studio.project.last_edit = studio.clocks.monotonic();
    studio::after_edit(studio);
    return {};
}

}  // namespace divergence_scene

std::expected<float, std::string> check_level(float level) {
    if (!std::isfinite(level) || level < -60.0F || level > 12.0F) return std::unexpected(std::string("a level"));
    return level;
}

std::expected<void, std::string> build_divergence_scene(studio::Studio& studio) {
    return divergence_scene::build(studio);
}

}  // namespace morvalet::snapshot
