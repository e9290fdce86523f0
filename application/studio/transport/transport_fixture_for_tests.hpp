#pragma once
// For tests of the transport and the recording inputs: a studio with an
// open output and the engine messages it sends in words (read from a ring
// put in place of its output's ring to the audio thread).
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "application/studio/record/request_song_for_tests.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/record/studio_fixture_for_tests.hpp"
#include "playback/audio_output.hpp"
#include "playback/take_writer.hpp"

namespace morvalet::studio::testing {

inline std::string text_of(units::RationalParts parts) { return fmt::format("{}/{}", parts.numerator, parts.denominator); }

// The engine messages the studio queued, in words.
inline std::string words(const engine::EngineMessage& message) {
    namespace m = engine::message;
    if (const auto* play = std::get_if<m::Play>(&message)) return "play " + text_of(play->position);
    if (const auto* record = std::get_if<m::PlayAndRecord>(&message))
        return "play " + text_of(record->record_start) + " after " + text_of(record->count_in);
    if (std::holds_alternative<m::Stop>(message)) return "stop";
    if (const auto* locate = std::get_if<m::Locate>(&message)) return "locate " + text_of(locate->position);
    if (const auto* mono = std::get_if<m::SetMono>(&message)) return mono->mono ? "mono on" : "mono off";
    if (const auto* arm = std::get_if<m::ArmTrack>(&message))
        return arm->present ? fmt::format("hear {:x}", arm->track) : "hear nothing";
    return fmt::format("kind {}", message.index());
}

// Takes the studio's end of the ring to the audio thread, so that the test
// reads what the studio sends from then on.
struct EngineTap {
    ring::Consumer<engine::EngineMessage> consumer;
    std::vector<std::string> taken() {
        std::vector<std::string> list;
        while (auto message = consumer.try_pop()) list.push_back(words(*message));
        return list;
    }
};
inline EngineTap tap_engine(Studio& studio) {
    auto [producer, consumer] = ring::make_ring<engine::EngineMessage>(audio::message_ring_slots);
    studio.output->output->control_producer = std::move(producer);
    return {std::move(consumer)};
}

// A studio whose output is open, with a default input to record from; a
// take still running at the end is finished, so that its writer stops.
struct StudioWithOutput {
    StudioWithOutput() {
        fixture.with_output = true;
        fixture.devices->devices = {{{"default", "Default Audio Device"}, 2, true}};
        studio = fixture.open();
        EXPECT_TRUE(audio::open_output(*studio->output));
        engine = tap_engine(*studio);
    }
    ~StudioWithOutput() {
        if (studio->audio_take) (void)takes::finish_take(std::move(*studio->audio_take));
    }
    StudioFixture fixture;
    std::unique_ptr<Studio> studio;
    EngineTap engine;
};

}  // namespace morvalet::studio::testing
