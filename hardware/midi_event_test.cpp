#include "hardware/midi_event.hpp"

#include <alsa/asoundlib.h>
#include <gtest/gtest.h>

#include <vector>

#include "hardware/sequencer_event.hpp"

namespace morvalet::hardware {
namespace {

using Bytes = std::vector<std::uint8_t>;
using namespace midi_event;

TEST(DecodeMidi, ChannelMessages) {
    const std::vector<std::pair<Bytes, MidiEvent>> cases = {
        {{0x90, 0x3C, 0x00}, NoteOff{0, 6000}},
        {{0x93, 0x3C, 0x64}, NoteOn{3, 6000, 100}},
        {{0x8F, 0x7F, 0x40}, NoteOff{15, 12700}},
        {{0xE0, 0x00, 0x40}, PitchBend{0, 0}},
        {{0xE1, 0x00, 0x00}, PitchBend{1, -8192}},
        {{0xE2, 0x7F, 0x7F}, PitchBend{2, 8191}},
        {{0xB0, 0x40, 0x7F}, Sustain{0, true}},
        {{0xB0, 0x40, 0x3F}, Sustain{0, false}},
        {{0xB4, 0x40, 0x40}, Sustain{4, true}},
        {{0xB5, 0x78, 0x00}, AllNotesOff{5}},
        {{0xB5, 0x7B, 0x00}, AllNotesOff{5}},
        {{0xB6, 0x01, 0x22}, ControlChange{6, 1, 0x22}},
        {{0x90, 0x3C, 0x64, 0x11}, NoteOn{0, 6000, 100}},
    };
    for (const auto& [bytes, event] : cases) {
        auto decoded = decode_midi(bytes);
        ASSERT_TRUE(decoded) << "first byte " << int(bytes[0]);
        EXPECT_EQ(*decoded, event) << "first byte " << int(bytes[0]);
    }
}

TEST(DecodeMidi, IgnoresWhatIsNotPlayed) {
    const std::vector<Bytes> ignored = {
        {},                  // empty
        {0x90},              // one byte
        {0xC0, 0x05},        // two bytes: program change
        {0xD0, 0x40},        // two bytes: channel pressure
        {0xF0, 0x7E, 0x7F},  // system exclusive
        {0xF8, 0x00, 0x00},  // clock
        {0x3C, 0x64, 0x00},  // a data byte first
        {0x90, 0x80, 0x40},  // a status byte where data belongs
        {0x90, 0x3C, 0xFF},
        {0x90, 0x3C, 0x40, 0x90},
        {0xA0, 0x3C, 0x40},  // key pressure
    };
    for (const auto& bytes : ignored) EXPECT_FALSE(decode_midi(bytes)) << bytes.size() << " bytes";
}

// Events as the sequencer delivers them, turned back into messages by the
// same parser the MIDI input uses.
TEST(EventFromSequencer, DecodesTheMessageAnEventCarries) {
    snd_midi_event_t* raw = nullptr;
    ASSERT_EQ(snd_midi_event_new(256, &raw), 0);
    std::unique_ptr<snd_midi_event_t, void (*)(snd_midi_event_t*)> parser(raw, snd_midi_event_free);
    snd_midi_event_no_status(raw, 1);

    snd_seq_event_t event{};
    snd_seq_ev_set_noteon(&event, 2, 64, 90);
    EXPECT_EQ(event_from_sequencer(raw, event), MidiEvent(NoteOn{2, 6400, 90}));
    // A second note on of the channel still carries its status byte.
    snd_seq_ev_set_noteon(&event, 2, 65, 0);
    EXPECT_EQ(event_from_sequencer(raw, event), MidiEvent(NoteOff{2, 6500}));
    snd_seq_ev_set_controller(&event, 0, 64, 127);
    EXPECT_EQ(event_from_sequencer(raw, event), MidiEvent(Sustain{0, true}));
    snd_seq_ev_set_pitchbend(&event, 1, -8192);
    EXPECT_EQ(event_from_sequencer(raw, event), MidiEvent(PitchBend{1, -8192}));
    snd_seq_ev_set_pgmchange(&event, 0, 5);
    EXPECT_EQ(event_from_sequencer(raw, event), std::nullopt);
    event = {};
    event.type = SND_SEQ_EVENT_PORT_SUBSCRIBED;
    EXPECT_EQ(event_from_sequencer(raw, event), std::nullopt);
}

}  // namespace
}  // namespace morvalet::hardware
