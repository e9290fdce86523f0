#pragma once
// What the studio, the audio output and the background jobs tell the feeder
// thread. The kind of a message is the index of its alternative.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "devices/sampled_instrument.hpp"
#include "engine/messages.hpp"
#include "engine/shared_audio.hpp"
#include "model/records.hpp"
#include "platform/ring/ring.hpp"
#include "playback/plan/plan.hpp"
#include "plugins/catalogue.hpp"
#include "units/content_hash.hpp"

namespace morvalet::bridge {
class Bridge;
}
namespace morvalet::processes {
class Process;
}

namespace morvalet::feeder {

// (parameter id, value) pairs in id order.
using ParameterValues = std::vector<std::pair<std::uint32_t, double>>;

// The texts a plug-in gave for values of one of its parameters, in the
// order asked; values it gave no text for are missing.
struct ParameterWords {
    std::vector<std::pair<double, std::string>> words;
    model::ObjectId device;
    std::uint32_t parameter = 0;
};

// Hide the plug-in's own window, or show it.
struct WindowRequest {
    bool show = false;
    std::optional<std::uint64_t> above;  // the window it stays above
    std::string title;
    double scale = 1.0;
};

struct ExportOptions {
    bool loop_range = false;
    bool float_samples = false;
    bool streaming = false;
    bool stems = false;
};

namespace message {
struct Song {
    std::unique_ptr<model::ProjectRecord> song;  // never null
    // Numbers the songs the studio opens, so that a play waits for the state
    // of its own song (see engine::EngineState::song); edits keep it.
    std::uint64_t number = 0;
};
struct Instrument {
    std::unique_ptr<devices::SampledInstrument> instrument;  // never null
    std::uint32_t number = 0;
};
struct StoreFolder {
    std::filesystem::path path;
};
struct RecordingDecoded {
    engine::SharedAudio audio;
    units::ContentHash recording;
    bool rhythmic = false;
};
struct FittingReady {
    engine::SharedAudio audio;
    plan::PreparedKey key;
};
struct FittingEnded {
    std::optional<std::string> failure;  // none when the job was stopped
    plan::PreparedKey key;
};
struct RecordingFailed {
    std::string failure;
    units::ContentHash recording;
};
struct SamplesLoaded {
    engine::SharedAudio samples;
    std::uint64_t id = 0;
};
struct InstrumentRemoved {
    std::uint32_t number = 0;
};
struct PluginCatalogue {
    std::unique_ptr<catalogue::Catalogue> catalogue;  // never null
    std::optional<std::filesystem::path> host_program;
};
struct PluginStarted {
    base::Result<std::shared_ptr<bridge::Bridge>, std::string> bridge;
    model::ObjectId device;
};
struct RestartPlugin {
    model::ObjectId device;
};
struct PluginCaptured {
    ParameterValues values;
    std::optional<units::ContentHash> stored;  // the stored state, when stored
    std::optional<std::string> failure;
    model::ObjectId device;
};
struct OpenPluginWindow {
    WindowRequest request;
    model::ObjectId device;
};
struct KnobWordsWanted {
    ParameterValues wishes;
    model::ObjectId device;
};
struct KnobWords {
    std::vector<ParameterWords> words;
    model::ObjectId device;
};
struct PluginStateLoaded {
    std::string failure;
    model::ObjectId device;
};
struct PluginNotice {
    std::string text;
    // The device whose window failed to show, so that it counts as closed.
    std::optional<model::ObjectId> window_not_shown;
};
struct OutputOpened {
    ring::Producer<engine::EngineMessage> feeder_ring;
    ring::Consumer<engine::Disposal> return_ring;
    std::uint64_t block = 0;  // the largest, in frames
    std::uint32_t rate = 0;
};
struct OutputLost {};
struct Export {
    std::filesystem::path destination;
    std::unique_ptr<model::ProjectRecord> song;  // never null
    std::shared_ptr<processes::Process> process;
    ExportOptions options;
};
struct Stop {};
}  // namespace message

using FeederMessage =
    std::variant<message::Song, message::Instrument, message::StoreFolder, message::RecordingDecoded,
                 message::FittingReady, message::FittingEnded, message::RecordingFailed,
                 message::SamplesLoaded, message::InstrumentRemoved, message::PluginCatalogue,
                 message::PluginStarted, message::RestartPlugin, message::PluginCaptured,
                 message::OpenPluginWindow, message::KnobWordsWanted, message::KnobWords,
                 message::PluginStateLoaded, message::PluginNotice, message::OutputOpened,
                 message::OutputLost, message::Export, message::Stop>;

static_assert(std::variant_size_v<FeederMessage> == 22);
static_assert(sizeof(FeederMessage) <= 160);

}  // namespace morvalet::feeder
