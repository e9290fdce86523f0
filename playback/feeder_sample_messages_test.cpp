/*
 * Tests the feeder's handling of finished jobs and instrument messages by sending messages through
 * handle_message on a test Feeder and checking its state, outbox and notices. One table covers,
 * for a wide range of message kinds, whether handling sets rebuild_needed. The other tests follow
 * decoded recordings, the decoder count and queue, fittings that arrive ready or end, and the
 * removal of an instrument's samples. Tests that inspect the outbox call open_output first and
 * then clear the outbox, so that only what the handler under test sends is counted.
 */
#include "playback/feeder_sample_messages.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "playback/feeder_for_tests.hpp"
#include "playback/plan/fixture_for_tests.hpp"
#include "playback/plan/keys.hpp"
#include "processes/process_list.hpp"

namespace morvalet::feeder {
namespace feeder_sample_messages_test {

using namespace std::chrono_literals;
using plan::testing::hash_of;
using testing::Feeder;
using testing::some_audio;

// One prepared key shared by every fitting case; here it only serves as the key of the prepared
// table and as the source of plan::prepared_source.
const plan::PreparedKey fitting{hash_of(1), 2'000'000, 0, plan::StretchMode::Tonal, false};

// A new record on each call, because the messages that take a song take ownership of it.
std::unique_ptr<model::ProjectRecord> a_song() {
    return std::make_unique<model::ProjectRecord>(plan::testing::Song().record);
}

// An instrument whose zones, release zones and pedal noises name `ids`.
devices::SampledInstrument playing(std::vector<std::uint64_t> zones, std::vector<std::uint64_t> releases,
                                   std::vector<std::uint64_t> down, std::vector<std::uint64_t> up) {
    // Ids are copied in as given, repeats included; the removal test depends on repeats to check
    // that each sample is forgotten only once.
    devices::SampledInstrument instrument;
    for (std::uint64_t id : zones) instrument.zones.push_back({.sample = id});
    for (std::uint64_t id : releases) instrument.release_zones.push_back({.sample = id});
    instrument.pedal_down = std::move(down);
    instrument.pedal_up = std::move(up);
    return instrument;
}

// name is also the gtest suffix of the case; rebuilds is the rebuild_needed value expected after
// handling; message may seed the state before it returns the message.
struct RebuildCase {
    std::string name;
    bool rebuilds = false;
    // Readies the state and gives the message.
    std::function<FeederMessage(Feeder&)> message;
};

// Lets gtest print a failing case by its name instead of its raw bytes.
std::ostream& operator<<(std::ostream& out, const RebuildCase& c) { return out << c.name; }

std::vector<RebuildCase> rebuild_cases() {
    using namespace message;
    // Each entry pairs one message with the rebuild_needed value that handling it should leave.
    return {
        {"Song", true, [](Feeder&) -> FeederMessage { return message::Song{a_song()}; }},
        {"Instrument", true,
         [](Feeder&) -> FeederMessage {
             // A non-null instrument, because handle_instrument returns early on null without
             // asking a rebuild.
             return Instrument{std::make_unique<devices::SampledInstrument>(), 3};
         }},
        {"StoreFolderAnother", true, [](Feeder&) -> FeederMessage { return StoreFolder{"/songs/b/objects"}; }},
        {"StoreFolderSame", false, [](Feeder&) -> FeederMessage { return StoreFolder{"/songs/a//objects/"}; }},
        {"RecordingDecoded", true,
         [](Feeder&) -> FeederMessage { return RecordingDecoded{some_audio(), hash_of(4), true}; }},
        {"FittingReadyWanted", true,
         [](Feeder& feeder) -> FeederMessage {
             // A waiting entry, so the result is still wanted and asks a rebuild; the
             // FittingReadyForgotten case leaves it out and expects none.
             feeder.state.tables.prepared[fitting] = {};
             return FittingReady{some_audio(), fitting};
         }},
        {"FittingReadyForgotten", false,
         [](Feeder&) -> FeederMessage { return FittingReady{some_audio(), fitting}; }},
        {"FittingEnded", false,
         [](Feeder& feeder) -> FeederMessage {
             // A waiting entry that fails: the handler marks it failed and posts a notice but does
             // not set rebuild_needed.
             feeder.state.tables.prepared[fitting] = {};
             return FittingEnded{"too long", fitting};
         }},
        {"RecordingFailed", false,
         [](Feeder&) -> FeederMessage { return RecordingFailed{"damaged", hash_of(4)}; }},
        {"SamplesLoaded", false,
         [](Feeder&) -> FeederMessage { return SamplesLoaded{some_audio(), (1ull << 63) + 1}; }},
        {"InstrumentRemovedKnown", true,
         [](Feeder& feeder) -> FeederMessage {
             // The instrument has to exist, because handle_instrument_removed returns at once for
             // an unknown number, as the next case expects.
             feeder.state.tables.instruments[3] = {};
             return InstrumentRemoved{3};
         }},
        {"InstrumentRemovedUnknown", false, [](Feeder&) -> FeederMessage { return InstrumentRemoved{3}; }},
        {"PluginCatalogue", true,
         [](Feeder&) -> FeederMessage {
             return PluginCatalogue{std::make_unique<catalogue::Catalogue>(), std::nullopt};
         }},
        {"PluginStarted", true,
         [](Feeder&) -> FeederMessage { return PluginStarted{base::fail(std::string("no")), {1, 9}}; }},
        {"RestartPlugin", true, [](Feeder&) -> FeederMessage { return RestartPlugin{{1, 9}}; }},
        {"PluginCaptured", false, [](Feeder&) -> FeederMessage { return PluginCaptured{{}, {}, {}, {1, 9}}; }},
        {"OpenPluginWindow", false,
         [](Feeder&) -> FeederMessage { return OpenPluginWindow{WindowRequest{}, {1, 9}}; }},
        {"KnobWordsWanted", false,
         [](Feeder&) -> FeederMessage { return KnobWordsWanted{{{1, 0.5}}, {1, 9}}; }},
        {"KnobWords", false, [](Feeder&) -> FeederMessage { return KnobWords{{}, {1, 9}}; }},
        {"PluginStateLoaded", true,
         [](Feeder&) -> FeederMessage { return PluginStateLoaded{"refused", {1, 9}}; }},
        {"PluginNotice", false, [](Feeder&) -> FeederMessage { return PluginNotice{"hello"}; }},
        {"OutputOpened", true,
         [](Feeder&) -> FeederMessage {
             // Two rings of capacity 8; the message keeps only the sending end toward audio and
             // the receiving end of disposals, and the other two ends are dropped when the lambda
             // returns.
             auto [to_audio, from_feeder] = ring::make_ring<engine::EngineMessage>(8);
             auto [to_feeder, from_audio] = ring::make_ring<engine::Disposal>(8);
             return OutputOpened{std::move(to_audio), std::move(from_audio), 2048, 48000};
         }},
        {"OutputLost", false, [](Feeder&) -> FeederMessage { return OutputLost{}; }},
        {"Export", false,
         [](Feeder&) -> FeederMessage {
             // The song and the process are both fresh, so this case depends on no earlier state.
             return Export{"/nowhere/a.wav", a_song(),
                           std::make_shared<processes::Process>(processes::ProcessLabel{}, processes::ProcessFlags{}),
                           {}};
         }},
        {"Stop", false, [](Feeder&) -> FeederMessage { return Stop{}; }},
    };
}

class FeederRebuildTable : public ::testing::TestWithParam<RebuildCase> {};

TEST_P(FeederRebuildTable, AsksARebuildExactlyWhenThePlayedMaterialChanged) {
    // Set before the message is built, so the two StoreFolder cases compare against it: the test
    // treats "/songs/a//objects/" as the same folder and "/songs/b/objects" as another.
    Feeder feeder;
    feeder.state.store_folder = "/songs/a/objects";
    FeederMessage message = GetParam().message(feeder);
    // Cleared after message() has seeded the state, so only handle_message's own effect is
    // measured.
    feeder.state.rebuild_needed = false;
    handle_message(feeder.state, std::move(message));
    EXPECT_EQ(feeder.state.rebuild_needed, GetParam().rebuilds);
}

// The case names become test names, so they must stay valid gtest identifiers: letters, digits and
// underscores only.
INSTANTIATE_TEST_SUITE_P(EveryKind, FeederRebuildTable, ::testing::ValuesIn(rebuild_cases()),
                         [](const auto& info) { return info.param.name; });

TEST(FeederRecordings, ADecodedRecordingIsHeldPlayedAndGivenToTheEngine) {
    Feeder feeder;
    auto& state = feeder.state;
    feeder.open_output();
    // Opening the output may queue messages of its own; clearing the outbox leaves only what the
    // two decodings send.
    state.outbox.clear();
    auto audio = std::make_shared<devices::SampleData>();
    audio->rate = 44100;
    // The same recording is decoded twice, once with each flag, and the stretch mode is
    // overwritten each time.
    for (bool rhythmic : {true, false}) {
        handle_message(state, message::RecordingDecoded{audio, hash_of(5), rhythmic});
        // The analysis's flag is false for sharply peaked recordings, which
        // take the rhythmic stretch.
        EXPECT_EQ(state.tables.stretch_modes.at(hash_of(5)),
                  rhythmic ? plan::StretchMode::Tonal : plan::StretchMode::Rhythmic);
    }
    EXPECT_TRUE(state.tables.recordings.at(hash_of(5)).loaded);
    EXPECT_EQ(state.tables.recordings.at(hash_of(5)).rate, 44100u);
    const std::uint64_t id = plan::recording_source(hash_of(5));
    EXPECT_EQ(state.engine_samples.at(id), audio);
    // One PutAudio for each decoding, so two in all; the back one comes from the second.
    ASSERT_EQ(state.outbox.size(), 2u);
    auto put = std::get<engine::message::PutAudio>(std::move(state.outbox.back()));
    EXPECT_EQ(put.id, id);
    EXPECT_EQ(put.audio, audio);
}

TEST(FeederRecordings, DecoderReportsNeverCountBelowZeroAndQueuedDecodersStart) {
    Feeder feeder;
    auto& state = feeder.state;
    state.store_folder = "/songs/a/objects";
    // Six recordings are queued, hashes 10 to 15.
    for (std::uint8_t i = 10; i < 16; ++i) state.decode_queue.push_back(hash_of(i));
    state.decoders_running = 0;
    // The report arrives with the count at 0: it stays at 0, then start_decoders starts 4 of the
    // 6, which leaves 2 queued.
    handle_message(state, message::RecordingFailed{"the file is damaged: short", hash_of(2)});
    EXPECT_EQ(state.decoders_running, 4u);
    EXPECT_EQ(feeder.started.size(), 4u);
    EXPECT_TRUE(state.tables.recordings.at(hash_of(2)).failed);
    EXPECT_EQ(state.mailboxes.notices->take(),
              std::vector<std::string>{"a recording could not be played: the file is damaged: short"});

    // Each report frees one place, taken at once by the next queued one.
    handle_message(state, message::RecordingDecoded{some_audio(), hash_of(10), false});
    // The count goes from 4 to 3, then back to 4 as one of the 2 queued starts, which leaves 1
    // queued.
    EXPECT_EQ(state.decoders_running, 4u);
    EXPECT_EQ(state.decode_queue.size(), 1u);
    state.decode_queue.clear();
    // With the queue empty nothing restarts, so six reports take the count from 4 to 0, and the
    // last two leave it at 0.
    for (int i = 0; i < 6; ++i) handle_message(state, message::RecordingFailed{"x", hash_of(3)});
    EXPECT_EQ(state.decoders_running, 0u);
}

TEST(FeederFittings, AReadyFittingIsPlayedOnlyWhileWanted) {
    Feeder feeder;
    auto& state = feeder.state;
    feeder.open_output();
    state.outbox.clear();
    // There is no entry for the key yet, so the result is dropped: nothing is sent and nothing is
    // held.
    handle_message(state, message::FittingReady{some_audio(), fitting});
    EXPECT_TRUE(state.outbox.empty());
    EXPECT_TRUE(state.engine_samples.empty());

    auto process = std::make_shared<processes::Process>(processes::ProcessLabel{}, processes::ProcessFlags{});
    // A waiting entry that holds the running job's process.
    state.tables.prepared[fitting] = PreparedEntry{false, false, process};
    auto audio = some_audio();
    handle_message(state, message::FittingReady{audio, fitting});
    EXPECT_TRUE(state.tables.prepared.at(fitting).ready);
    // Handling the result replaced the entry with PreparedEntry{true, false, nullptr}, so only the
    // test's own reference to the process is left.
    EXPECT_EQ(process.use_count(), 1);  // the entry let go of the job's process
    EXPECT_EQ(state.engine_samples.at(plan::prepared_source(fitting)), audio);
    ASSERT_EQ(state.outbox.size(), 1u);
    EXPECT_EQ(std::get<engine::message::PutAudio>(state.outbox.front()).id, plan::prepared_source(fitting));
}

TEST(FeederFittings, AnEndedFittingFailsOrGoesAndFreesAPlace) {
    struct Case {
        const char* name;
        std::optional<PreparedEntry> before;
        std::optional<std::string> failure;
        std::optional<PreparedEntry> after;
        bool notice;
    };
    // running has ready and failed both false, ready has only ready set, and failed has only
    // failed set.
    const PreparedEntry running{}, ready{true}, failed{false, true};
    // before is the entry the case seeds (none when empty), failure is the job's report, after is
    // the entry expected afterwards (none when erased), and notice says whether one is posted.
    const std::vector<Case> cases{
        {"stopped while running", running, std::nullopt, std::nullopt, false},
        {"stopped once ready", ready, std::nullopt, ready, false},
        {"stopped once failed", failed, std::nullopt, failed, false},
        {"failed while running", running, "too long", failed, true},
        {"failed, key forgotten", std::nullopt, "too long", std::nullopt, false},
        {"stopped, key forgotten", std::nullopt, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Feeder for each case, so next_fitting_check starts unset and every case expects
        // it at feeder.now.
        Feeder feeder;
        auto& state = feeder.state;
        if (c.before) state.tables.prepared[fitting] = *c.before;
        handle_message(state, message::FittingEnded{c.failure, fitting});
        auto found = state.tables.prepared.find(fitting);
        ASSERT_EQ(found != state.tables.prepared.end(), c.after.has_value());
        if (c.after) {
            EXPECT_EQ(found->second.ready, c.after->ready);
            EXPECT_EQ(found->second.failed, c.after->failed);
        }
        const auto notices = state.mailboxes.notices->take();
        if (c.notice) {
            EXPECT_EQ(notices, std::vector<std::string>{
                                   "a recording could not be fitted to the tempo and plays as recorded: too long"});
        } else {
            EXPECT_TRUE(notices.empty());
        }
        EXPECT_EQ(state.next_fitting_check, feeder.now);
    }

    // A check already set keeps its instant.
    Feeder feeder;
    // A check that is already set is left as it is, since the handler only fills it in when it is
    // empty.
    feeder.state.next_fitting_check = feeder.now + 40ms;
    handle_message(feeder.state, message::FittingEnded{std::nullopt, fitting});
    EXPECT_EQ(feeder.state.next_fitting_check, feeder.now + 40ms);
}

TEST(FeederInstruments, ARemovedInstrumentsSamplesAreEachForgottenOnce) {
    Feeder feeder;
    auto& state = feeder.state;
    // The ids are taken from one base value so that the six loaded samples and the instrument's
    // zones line up; the value itself plays no role.
    const std::uint64_t base = 1ull << 63;
    for (std::uint64_t id = base; id < base + 6; ++id)
        handle_message(state, message::SamplesLoaded{some_audio(), id});
    // Loading samples never asks a rebuild; only the instrument that plays them does.
    EXPECT_FALSE(state.rebuild_needed);
    // Instrument 7 names base+3 twice, base+1 in both a zone and a release zone, and base+2 in
    // both pedal lists, which makes three distinct ids.
    handle_message(state, message::Instrument{std::make_unique<devices::SampledInstrument>(playing(
                                                  {base + 3, base + 1, base + 3}, {base + 1}, {base + 2}, {base + 2})),
                                              7});
    feeder.open_output();
    state.outbox.clear();
    state.rebuild_needed = false;

    handle_message(state, message::InstrumentRemoved{7});
    EXPECT_FALSE(state.tables.instruments.contains(7));
    EXPECT_TRUE(state.rebuild_needed);
    std::vector<std::uint64_t> removed;
    for (const auto& sent : state.outbox) removed.push_back(std::get<engine::message::RemoveAudio>(sent).id);
    // One RemoveAudio for each distinct id, in ascending order because the handler sorts the ids
    // and removes repeats before forgetting them.
    EXPECT_EQ(removed, (std::vector<std::uint64_t>{base + 1, base + 2, base + 3}));
    // base, base+4 and base+5 belong to no instrument, so they stay held.
    EXPECT_EQ(state.engine_samples.size(), 3u);  // samples of no instrument stay

    state.outbox.clear();
    state.rebuild_needed = false;
    // The instrument is already gone, so the handler returns early: nothing is sent and no rebuild
    // is asked.
    handle_message(state, message::InstrumentRemoved{7});
    EXPECT_TRUE(state.outbox.empty());
    EXPECT_FALSE(state.rebuild_needed);
}

}  // namespace
}  // namespace morvalet::feeder
