/*
 * Checks how played notes become engine messages and where they are kept. The tests cover the
 * message each note event kind gives, how play_note_event splits events between a note take and
 * the played-notes buffer, and that it drops events while the output will not open. They also
 * check how poll_midi_input reports changes and failures. LiveStudio replaces the studio's
 * monotonic clock with a shared instant that the tests set and move by hand, so take start times
 * and the time between polls are exact.
 */
#include "application/studio/transport/note_input.hpp"

#include <gtest/gtest.h>

#include <chrono>

#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "application/studio/transport/transport_fixture_for_tests.hpp"
#include "playback/plan/keys.hpp"

namespace morvalet::studio {
namespace note_input_test {

using namespace std::chrono_literals;
// Finds a track's id by name in the fixture song; a missing name fails the test and gives a
// default id.
model::ObjectId track_named(const Studio& studio, const std::string& name) {
    for (const auto& [id, record] : studio.song()->tracks)
        if (record.name == name) return id;
    ADD_FAILURE() << "no track " << name;
    return {};
}
using Kind = note_take::PlayedEvent::Kind;

// A studio with an open output whose clock the test moves.
struct LiveStudio {
    testing::StudioWithOutput with;
    Studio& studio = *with.studio;
    // Starting an hour after the default Instant leaves room for times before now, as the early
    // event in the take test uses.
    std::shared_ptr<Instant> now = std::make_shared<Instant>(Instant{} + std::chrono::hours(1));
    LiveStudio() {
        // Capturing the shared pointer by value lets the clock read whatever the test writes into
        // *now.
        studio.clocks.monotonic = [now = now] { return *now; };
    }
};

TEST(EngineMessageFor, SoundsEachKindOnItsTrack) {
    namespace m = engine::message;
    const model::ObjectId track{3, 9};
    const std::uint64_t key = plan::track_key(track);
    const auto preview = engine_message_for(NoteEvent::preview(6400, 0.5f, track), key);
    ASSERT_TRUE(preview && std::holds_alternative<m::Audition>(*preview));
    // The audition length comes from preview_seconds, not from the event.
    EXPECT_EQ(std::get<m::Audition>(*preview).duration, 0.3);
    EXPECT_EQ(std::get<m::Audition>(*preview).pitch, 6400);
    EXPECT_EQ(std::get<m::Audition>(*preview).track, key);
    const auto on = engine_message_for(NoteEvent::on(6000, 0.75f, track), key);
    ASSERT_TRUE(on && std::holds_alternative<m::NoteOn>(*on));
    EXPECT_EQ(std::get<m::NoteOn>(*on).velocity, 0.75f);
    const auto off = engine_message_for(NoteEvent::off(6000, track), key);
    EXPECT_TRUE(off && std::holds_alternative<m::NoteOff>(*off));
    for (const bool down : {true, false}) {
        const auto pedal = engine_message_for(NoteEvent::pedal(down, track), key);
        ASSERT_TRUE(pedal && std::holds_alternative<m::Sustain>(*pedal));
        EXPECT_EQ(std::get<m::Sustain>(*pedal).down, down);
    }
    // The bend is built through note_event_from_midi, so this also checks that its semitones reach
    // PitchBend unchanged.
    const NoteEvent bend = note_event_from_midi(midi::NoteInputEvent::bend(-1.5f, track, {}), {});
    const auto controller = engine_message_for(bend, key);
    ASSERT_TRUE(controller && std::holds_alternative<m::PitchBend>(*controller));
    EXPECT_EQ(std::get<m::PitchBend>(*controller).bend, -1.5f);
    // A default-built event is expected to sound nothing.
    EXPECT_FALSE(engine_message_for(NoteEvent{}, key));
}

TEST(PlayNoteEvent, DuringANoteTakeKeepsOnlyItsOwnTracksNotes) {
    LiveStudio live;
    Studio& studio = live.studio;
    const model::ObjectId keys = track_named(studio, "Keys");
    const model::ObjectId drums = track_named(studio, "Drums");
    studio.note_take.emplace();
    studio.note_take->track = keys;
    studio.note_take->started = *live.now;
    // Emptying the engine's received list so that only the four events below are compared.
    live.with.engine.taken();

    studio.play_note_event(NoteEvent::on(6000, 0.5f, keys));
    studio.play_note_event(NoteEvent::off(6200, drums));  // sounds, kept nowhere
    studio.play_note_event(NoteEvent::preview(6400, 0.5f, keys));
    studio.play_note_event(NoteEvent::pedal(true, keys));
    // All four events sound, the drums off and the preview included, and their messages arrive in
    // sending order.
    EXPECT_EQ(live.with.engine.taken(), (std::vector<std::string>{"kind 10", "kind 11", "kind 9", "kind 12"}));

    // Only the keys' note on and pedal reached the take; the note is still held, so no finished
    // note exists yet, and the take kept the played-notes buffer empty.
    const note_take::NoteTake& take = studio.note_take->clock.take;
    EXPECT_EQ(take.held.size(), 1u);
    EXPECT_TRUE(take.held.contains(6000));
    EXPECT_TRUE(take.pedal_down);
    EXPECT_TRUE(take.notes.empty());
    EXPECT_TRUE(studio.played_notes.empty());

    // An event from before the take began is not the take's.
    NoteEvent early = NoteEvent::on(6100, 0.5f, keys);
    // One second before the take started, so the event is sounded but not recorded.
    early.time = *live.now - 1s;
    studio.play_note_event(early);
    EXPECT_FALSE(take.held.contains(6100));
}

TEST(PlayNoteEvent, OutsideATakeFillsThePlayedNotes) {
    LiveStudio live;
    Studio& studio = live.studio;
    const model::ObjectId keys = track_named(studio, "Keys");
    studio.play_note_event(NoteEvent::on(6000, 0.5f, keys));
    studio.play_note_event(NoteEvent::preview(6400, 0.5f, keys));
    studio.play_note_event(NoteEvent::off(6000, keys));
    // Only the note on and note off are kept; the preview, of kind Other, is expected to be left
    // out of the buffer.
    ASSERT_EQ(studio.played_notes.size(), 2u);
    EXPECT_EQ(studio.played_notes[0].event.kind, Kind::NoteOn);
    EXPECT_EQ(studio.played_notes[1].event.kind, Kind::NoteOff);
    // The transport stands still: no position is kept.
    EXPECT_FALSE(studio.played_notes[0].playhead.playing);
    EXPECT_FALSE(studio.played_notes[0].playhead.position);
}

TEST(PlayNoteEvent, OpensTheOutputOrDropsTheEvent) {
    testing::StudioFixture fixture;
    fixture.with_output = true;
    // A single default device with 2 channels, so the second attempt has a device to open.
    fixture.devices->devices = {{{"default", "Default Audio Device"}, 2, true}};
    auto studio = fixture.open();
    const model::ObjectId keys = track_named(*studio, "Keys");

    fixture.devices->output_errors = {hardware::DeviceError{hardware::DeviceErrorKind::system_problem, "busy"}};
    // The one listed output error makes this first attempt fail, so the note is neither sounded
    // nor kept.
    studio->play_note_event(NoteEvent::on(6000, 0.5f, keys));
    EXPECT_FALSE(studio->output->output);
    EXPECT_TRUE(studio->played_notes.empty());

    // With that error used up, the output opens and the note is kept.
    studio->play_note_event(NoteEvent::on(6000, 0.5f, keys));
    EXPECT_TRUE(studio->output->output);
    EXPECT_EQ(studio->played_notes.size(), 1u);
}

TEST(PollMidiInput, PlaysWhatArrivedAndRedrawsOnlyForChanges) {
    LiveStudio live;
    Studio& studio = live.studio;
    hardware::FakeMidiPorts& ports = live.with.fixture.midi_ports;
    const model::ObjectId keys = track_named(studio, "Keys");
    ports.set_ports({"Keystation"});

    EXPECT_TRUE(studio.poll_midi_input(keys));  // the port is listed and connected
    EXPECT_TRUE(ports.connected("Keystation"));
    EXPECT_FALSE(studio.poll_midi_input(keys));
    // Drains the engine messages left over from connecting.
    live.with.engine.taken();

    ASSERT_TRUE(ports.play("Keystation", hardware::midi_event::NoteOn{0, 6000, 100}));
    ASSERT_TRUE(ports.play("Keystation", hardware::midi_event::NoteOff{0, 6000}));
    // The note on and note off reach the engine in one poll, and both land in the played notes on
    // the track passed in.
    EXPECT_TRUE(studio.poll_midi_input(keys));
    EXPECT_EQ(live.with.engine.taken(), (std::vector<std::string>{"kind 10", "kind 11"}));
    ASSERT_EQ(studio.played_notes.size(), 2u);
    EXPECT_EQ(studio.played_notes[0].event.track, keys);

    *live.now += 2s;
    EXPECT_FALSE(studio.poll_midi_input(keys));  // listed again, the same
    ports.set_ports({"Keystation Mk2"});
    *live.now += 2s;
    // The renamed port changes the listed names, which this poll reports once and the next one no
    // longer does.
    EXPECT_TRUE(studio.poll_midi_input(keys));
    EXPECT_FALSE(studio.poll_midi_input(keys));
}

TEST(PollMidiInput, AFailureReadsInTheStudiosLanguage) {
    LiveStudio live;
    Studio& studio = live.studio;
    hardware::FakeMidiPorts& ports = live.with.fixture.midi_ports;
    studio.localizer = localization::bundles_for_language("de");
    const model::ObjectId keys = track_named(studio, "Keys");

    ports.fail_listing(hardware::midi_unavailable());
    studio.poll_midi_input(keys);
    // The listing failure is shown in the localizer's language, its reason included.
    EXPECT_EQ(studio.transport_view_data().midi_inputs.failure,
              "das System meldete ein Problem: MIDI ließ sich nicht starten");

    // A port that does not connect is named before the reason.
    ports.set_ports({"Keystation"});
    // The port is listed but refuses the connection with a device-gone error.
    ports.refuse("Keystation", hardware::device_gone("Keystation"));
    *live.now += 60s;
    studio.poll_midi_input(keys);
    EXPECT_EQ(studio.transport_view_data().midi_inputs.failure,
              "Keystation: das Gerät Keystation ist nicht mehr angeschlossen");
}

}  // namespace note_input_test
}  // namespace morvalet::studio
