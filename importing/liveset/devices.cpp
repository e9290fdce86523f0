/*
 * Turns a Live Set track's Devices element into a TrackDevices: on a MIDI track the first readable
 * plug-in or instrument-tagged device becomes the sound, and the rest are listed in chain order as
 * plug-ins or as built-in devices known only by display name. Plug-ins are read from the first
 * element inside PluginDesc, and VST3 ones also get a hex id built from four signed Uid fields.
 * Plug-ins without a readable description are dropped.
 */
#include "importing/liveset/devices.hpp"

#include <unicode/uchar.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <utility>

#include <fmt/format.h>

#include "base/utf8.hpp"

namespace morvalet::live_set {

namespace {

// Tags that may become a MIDI track's sound; elsewhere, or once a sound is taken, they are listed
// like any built-in device.
constexpr std::array<std::string_view, 14> instrument_tags = {
    "Drift",           "Operator",         "Collision",         "UltraAnalog",        "MultiSampler",
    "LoungeLizard",    "StringStudio",     "InstrumentMeld",    "OriginalSimpler",    "DrumGroupDevice",
    "InstrumentVector", "InstrumentImpulse", "MxDeviceInstrument", "InstrumentGroupDevice",
};

// Looked up before any splitting. Without its entry, FilterEQ3 would split at each capital into
// "Filter E Q3".
constexpr std::array<std::pair<std::string_view, std::string_view>, 22> display_names = {{
    {"Eq8", "EQ Eight"},
    {"Tube", "Dynamic Tube"},
    {"Hybrid", "Hybrid Reverb"},
    {"FilterEQ3", "EQ Three"},
    {"StereoGain", "Utility"},
    {"UltraAnalog", "Analog"},
    {"Compressor2", "Compressor"},
    {"MultiSampler", "Sampler"},
    {"LoungeLizard", "Electric"},
    {"StringStudio", "Tension"},
    {"InstrumentMeld", "Meld"},
    {"OriginalSimpler", "Simpler"},
    {"DrumGroupDevice", "Drum Rack"},
    {"InstrumentVector", "Wavetable"},
    {"InstrumentImpulse", "Impulse"},
    {"MxDeviceInstrument", "Max for Live instrument"},
    {"MxDeviceMidiEffect", "Max for Live MIDI effect"},
    {"MxDeviceAudioEffect", "Max for Live effect"},
    {"InstrumentGroupDevice", "Instrument Rack"},
    {"MidiEffectGroupDevice", "MIDI Effect Rack"},
    {"AudioEffectGroupDevice", "Audio Effect Rack"},
    {"ProxyAudioEffectGroupDevice", "Audio Effect Rack"},
}};

bool is_instrument_tag(std::string_view tag) {
    for (const std::string_view known : instrument_tags)
        if (known == tag) return true;
    return false;
}

bool is_plugin_tag(std::string_view tag) { return tag == "PluginDevice" || tag == "AuPluginDevice"; }

bool plays_samples_tag(std::string_view tag) {
    return tag == "InstrumentImpulse" || tag == "OriginalSimpler" || tag == "MultiSampler";
}

// A signed 32-bit decimal integer: an optional sign and digits only.
std::optional<std::uint32_t> uid_field(Element uid, std::string_view field) {
    auto text = value_at(uid, {field});
    if (!text) return std::nullopt;
    std::string_view digits = *text;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) return std::nullopt;
    for (const char c : digits)
        if (c < '0' || c > '9') return std::nullopt;
    // Unsigned 64-bit holds the magnitude of -2147483648; a run of digits too long even for that
    // makes from_chars fail below.
    std::uint64_t size = 0;
    const auto [stop, error] = std::from_chars(digits.data(), digits.data() + digits.size(), size);
    if (error != std::errc() || stop != digits.data() + digits.size()) return std::nullopt;
    if (size > (negative ? 2147483648ULL : 2147483647ULL)) return std::nullopt;
    const std::int64_t value = negative ? -static_cast<std::int64_t>(size) : static_cast<std::int64_t>(size);
    // Two's complement bits: -2 becomes 0xFFFFFFFE, -2147483648 becomes 0x80000000.
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(value));
}

// Any of the four fields missing or unreadable gives no id, never a partial one.
std::optional<std::string> vst3_class_id(Element info) {
    const Element uid = child_named(info, "Uid");
    if (!uid) return std::nullopt;
    std::string id;
    for (const std::string_view field : {"Fields.0", "Fields.1", "Fields.2", "Fields.3"}) {
        const auto word = uid_field(uid, field);
        if (!word) return std::nullopt;
        // Eight upper-case hex digits per field, so a complete id is 32 characters.
        id += fmt::format("{:08X}", *word);
    }
    return id;
}

document::ImportedSound instrument_sound(Element instrument) {
    // Finds a plug-in at any depth, such as inside a rack's branches; only the first in document
    // order is read.
    const Element plugin = first_in_subtree(instrument, [](Element e) { return is_plugin_tag(e.name()); });
    // Only an Instrument Rack plays the plug-in it holds; if that plug-in is unreadable, the rack
    // falls back to a sample sound.
    if (plugin && std::string_view(instrument.name()) == "InstrumentGroupDevice") {
        if (auto found = read_plugin_desc(plugin)) return {std::move(*found)};
    }
    document::ImportedSound::Sample sample;
    sample.name = device_display_name(instrument.name());
    sample.drums = std::string_view(instrument.name()) == "DrumGroupDevice";
    // The instrument itself counts too, so a lone Simpler, or a Drum Rack of Simplers, plays
    // samples.
    sample.samples = static_cast<bool>(first_in_subtree(instrument, [](Element e) { return plays_samples_tag(e.name()); }));
    return {std::move(sample)};
}

}  // namespace

std::string device_display_name(std::string_view tag) {
    for (const auto& [known, name] : display_names)
        if (known == tag) return std::string(name);
    std::string spaced;
    std::size_t at = 0;
    bool first = true;
    while (at < tag.size()) {
        const std::size_t start = at;
        // The bytes next_code_point passed over are copied unchanged; only a code point it read
        // that is upper case, after the first, gets a space: ÉchoÜber gives "Écho Über".
        const auto code_point = base::next_code_point(tag, at);
        if (!first && code_point && u_isupper(static_cast<UChar32>(*code_point))) spaced += ' ';
        spaced.append(tag.substr(start, at - start));
        first = false;
    }
    return spaced;
}

std::optional<document::ImportedPlugin> read_plugin_desc(Element device) {
    const Element desc = child_named(device, "PluginDesc");
    if (!desc) return std::nullopt;
    Element info = desc.first_child();
    while (info && info.type() != pugi::node_element) info = info.next_sibling();
    if (!info) return std::nullopt;
    const std::string_view kind = info.name();
    document::ImportedPlugin plugin;
    if (kind == "VstPluginInfo") {
        plugin.name = std::string(value_at(info, {"PlugName"}).value_or(""));
        plugin.format = document::ImportedPlugin::Format::Vst;
    } else if (kind == "Vst3PluginInfo") {
        plugin.name = std::string(value_at(info, {"Name"}).value_or(""));
        plugin.format = document::ImportedPlugin::Format::Vst3;
        // A Uid that cannot be read leaves only the id empty; the plug-in is kept.
        plugin.id = vst3_class_id(info);
    } else if (kind == "AuPluginInfo") {
        plugin.name = std::string(value_at(info, {"Name"}).value_or(""));
        plugin.format = document::ImportedPlugin::Format::AudioUnit;
    } else {
        return std::nullopt;
    }
    // A nameless plug-in counts as unreadable: read_devices drops it and next_device_name falls
    // back to the tag.
    if (plugin.name.empty()) return std::nullopt;
    return plugin;
}

std::string next_device_name(Element device) {
    if (auto plugin = read_plugin_desc(device)) return std::move(plugin->name);
    return device_display_name(device.name());
}

// A track without the DeviceChain/DeviceChain/Devices path gives no devices and the default,
// unspecified sound.
TrackDevices read_devices(Element track, bool is_midi_track) {
    TrackDevices chain;
    bool has_sound = false;
    for (const Element device : element_children(element_at(track, {"DeviceChain", "DeviceChain", "Devices"}))) {
        const std::string_view tag = device.name();
        const bool takes_sound = is_midi_track && !has_sound;
        // Plug-ins are checked first, so one can be a MIDI track's sound directly; an unreadable
        // one is skipped without ending the search for a sound.
        if (is_plugin_tag(tag)) {
            auto plugin = read_plugin_desc(device);
            if (!plugin) continue;
            if (takes_sound) {
                chain.sound = {std::move(*plugin)};
                has_sound = true;
            } else {
                chain.devices.push_back({std::move(*plugin)});
            }
        } else if (takes_sound && is_instrument_tag(tag)) {
            chain.sound = instrument_sound(device);
            has_sound = true;
        } else {
            chain.devices.push_back({document::ImportedDevice::BuiltIn{device_display_name(tag)}});
        }
    }
    return chain;
}

}  // namespace morvalet::live_set
