/*
 * Turns an instrument's manifest text into a Manifest in three stages: read_raw_manifest parses
 * the JSON into a RawManifest, broken_rules checks it and collects one message per broken rule,
 * and convert moves the checked values into the Manifest, turning note numbers into cents. A parse
 * failure becomes FormatError::Malformed, and any broken rule becomes FormatError::Invalid
 * carrying every message, so convert only ever sees a manifest that passed all rules. The two
 * public validate_manifest overloads differ only in how a referenced file counts as present:
 * membership in a given set of names, or a regular file that stat finds under a folder.
 */
#include <fmt/format.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>
#include <map>

#include "formats/instruments/manifest.hpp"
#include "formats/instruments/raw_manifest.hpp"
#include "formats/instruments/safe_relative_path.hpp"
#include "platform/json/float_text.hpp"

namespace morvalet::formats {
namespace {

using FilePresent = std::function<bool(const std::string&)>;

// One bound serves note, release, choke-group, range and undamped pitches alike, which keeps the
// later multiplication by 100 in convert within int32.
bool is_pitch(std::int64_t pitch) { return pitch >= 0 && pitch <= 127; }

// Plain decimal, no exponent; whole values without a fraction (8.0 gives 8).
std::string number_text(double value) {
    // If the written text ends in ".0", those two characters are dropped, so "8.0" becomes "8"
    // while "8.05" is left as written.
    std::string out;
    platform::json::append_plain_decimal(out, value);
    if (out.ends_with(".0")) out.resize(out.size() - 2);
    return out;
}

// Splits at each hyphen and needs every piece to be one or more ASCII letters a to z:
// "grand-piano" passes, while "", "-piano", "piano-", "grand--piano" and "piano2" fail because
// they give an empty piece or a character that is not a letter.
bool is_kebab_case(std::string_view id) {
    if (id.empty()) return false;
    for (;;) {
        auto hyphen = id.find('-');
        auto piece = id.substr(0, hyphen);
        if (piece.empty()) return false;
        if (!std::all_of(piece.begin(), piece.end(), [](char c) { return c >= 'a' && c <= 'z'; }))
            return false;
        if (hyphen == std::string_view::npos) return true;
        id.remove_prefix(hyphen + 1);
    }
}

// Both gain bounds are open, so exactly 0 or 8 is refused. NaN fails every comparison, so both
// checks refuse it.
bool is_gain(double gain) { return gain > 0 && gain < 8; }
bool is_velocity(double velocity) { return velocity >= 0 && velocity <= 1; }

// Checks every rule without stopping at the first failure, so the caller gets all messages at
// once, each prefixed with the manifest's id. present is asked only about names that pass
// is_safe_relative_path.
std::vector<std::string> broken_rules(const RawManifest& raw, std::string_view folder,
                                      const FilePresent& present) {
    std::vector<std::string> problems;
    auto problem = [&](std::string text) { problems.push_back(fmt::format("{}: {}", raw.id, text)); };

    // Compared exactly, with no case folding: id "harp" in folder "Harp" is reported.
    if (raw.id != folder) problem(fmt::format("id does not match its folder {}", folder));
    if (!is_kebab_case(raw.id)) problem("id is not kebab-case");
    const std::pair<std::string_view, const std::string*> texts[] = {
        {"name", &raw.name},       {"description", &raw.description},
        {"source", &raw.source},   {"license", &raw.license},
        {"licenseUrl", &raw.license_url}, {"sourceUrl", &raw.source_url},
    };
    for (auto [field, text] : texts)
        if (text->empty()) problem(fmt::format("{} is empty", field));
    // Only 48000 is accepted; any other rate is reported with its value.
    if (raw.sample_rate != 48000) problem(fmt::format("sample rate {}", raw.sample_rate));
    if (!is_gain(raw.gain)) problem(fmt::format("gain {}", number_text(raw.gain)));
    if (!is_pitch(raw.lowest_pitch) || !is_pitch(raw.highest_pitch)) problem("pitch range");
    // Kept apart from the bounds check so that an inverted range of valid pitches, such as 72 to
    // 60, gets its own message.
    if (raw.lowest_pitch > raw.highest_pitch) problem("pitch range is inverted");

    const auto& articulation = raw.articulation;
    // Only the field that the kind uses is checked: a Piano's release_seconds is ignored, and
    // OneShot has nothing to check.
    switch (articulation.kind) {
        case RawArticulation::Kind::Piano:
            if (!is_pitch(articulation.first_undamped_pitch)) problem("articulation");
            break;
        case RawArticulation::Kind::Sustained:
        case RawArticulation::Kind::Decaying:
            // Written as a negated comparison so that a NaN release time is refused along with
            // zero and negative ones.
            if (!(articulation.release_seconds > 0)) problem("articulation");
            break;
        case RawArticulation::Kind::OneShot:
            break;
    }

    // A group needs at least two pitches, all valid: [36] and [36, 200] are each reported, for
    // example as "choke group [36, 200]".
    for (const auto& group : raw.choke_groups)
        if (group.size() < 2 || !std::all_of(group.begin(), group.end(), is_pitch))
            problem(fmt::format("choke group [{}]", fmt::join(group, ", ")));

    const auto& layers = raw.layers;
    if (layers.empty()) problem("no layers");
    // Layers must rise in velocity without sharing any value, because each next lowest must be
    // strictly above this highest: 0–0.5 followed by 0.5–1 is reported as an overlap, while 0–0.49
    // followed by 0.5–1 passes, since gaps between layers are allowed.
    for (std::size_t i = 0; i < layers.size(); ++i) {
        const auto& layer = layers[i];
        if (!is_velocity(layer.lowest_velocity) || !is_velocity(layer.highest_velocity))
            problem(fmt::format("layer {} range", i));
        if (layer.highest_velocity < layer.lowest_velocity) problem(fmt::format("layer {} is inverted", i));
        if (i + 1 < layers.size() && !(layers[i + 1].lowest_velocity > layer.highest_velocity))
            problem(fmt::format("layers {} and {} overlap", i, i + 1));
        if (!is_gain(layer.gain)) problem(fmt::format("layer {} gain", i));
    }
    // Exact comparisons, so an edge at 0.0001 or 0.9999 is reported. With no layers, both messages
    // are added next to "no layers".
    if (layers.empty() || layers.front().lowest_velocity != 0) problem("layers do not start at 0");
    if (layers.empty() || layers.back().highest_velocity != 1) problem("layers do not end at 1");

    // Every pitch that has any note must have a recording for each layer index from 0 to
    // layer_count - 1, while pitches with no notes need none. A note with a bad pitch is still
    // grouped, so it also brings missing-layer messages for that pitch. Two notes with the same
    // pitch and layer collapse in the set and are not reported.
    const auto layer_count = static_cast<std::int64_t>(layers.size());
    std::map<std::int64_t, std::set<std::int64_t>> layers_by_pitch;
    for (const auto& note : raw.notes) {
        if (!is_pitch(note.pitch)) problem(fmt::format("note pitch {}", note.pitch));
        if (note.layer < 0 || note.layer >= layer_count) problem(fmt::format("note layer {}", note.layer));
        layers_by_pitch[note.pitch].insert(note.layer);
    }
    for (const auto& [pitch, named] : layers_by_pitch)
        for (std::int64_t j = 0; j < layer_count; ++j)
            if (!named.contains(j)) problem(fmt::format("pitch {} has no recording for layer {}", pitch, j));

    for (const auto& release : raw.releases)
        if (!is_pitch(release.pitch)) problem(fmt::format("release pitch {}", release.pitch));

    // A set, so a file shared by several notes is checked and reported once, in sorted order. The
    // views point into raw, which outlives the set.
    std::set<std::string_view> names;
    for (const auto& note : raw.notes) names.insert(note.file);
    for (const auto& release : raw.releases) names.insert(release.file);
    names.insert(raw.pedal_down.begin(), raw.pedal_down.end());
    names.insert(raw.pedal_up.begin(), raw.pedal_up.end());
    for (auto name : names) {
        // The else keeps any name that fails the path check away from present, so the stat-based
        // overload only looks up names that passed it.
        if (!instruments::is_safe_relative_path(name))
            problem(fmt::format("file {} points outside the instrument", name));
        else if (!present(std::string(name)))
            problem(fmt::format("missing file {}", name));
    }
    return problems;
}

// Only called once every rule passed: pitches are note numbers 0 to 127 and
// layer indexes lie inside the layers.
std::int32_t cents(std::int64_t note) { return static_cast<std::int32_t>(note) * 100; }
// Clamping only changes values outside 0 to 1, which the rules already refuse. Narrowing to float
// can round a value such as 0.1.
float velocity(double value) { return static_cast<float>(std::clamp(value, 0.0, 1.0)); }

// Takes raw by value so that its strings and vectors are moved rather than copied. Pitches become
// cents by multiplying by 100 (note 60 gives 6000), and layer indexes are cast to size_t
// unchecked, both on the strength of the rules having passed.
Manifest convert(RawManifest raw) {
    Manifest manifest;
    manifest.id = std::move(raw.id);
    manifest.name = std::move(raw.name);
    manifest.description = std::move(raw.description);
    manifest.source = std::move(raw.source);
    manifest.license = std::move(raw.license);
    manifest.license_url = std::move(raw.license_url);
    manifest.source_url = std::move(raw.source_url);
    manifest.category = raw.category;
    for (const auto& layer : raw.layers)
        manifest.layers.push_back({velocity(layer.lowest_velocity), velocity(layer.highest_velocity),
                                   static_cast<float>(layer.gain)});
    for (auto& note : raw.notes)
        manifest.notes.push_back({std::move(note.file), static_cast<std::size_t>(note.layer), cents(note.pitch)});
    for (auto& release : raw.releases)
        manifest.releases.push_back({std::move(release.file), cents(release.pitch)});
    for (const auto& group : raw.choke_groups) {
        auto& converted = manifest.choke_groups.emplace_back();
        for (auto pitch : group) converted.push_back(cents(pitch));
    }
    manifest.pedal_down = std::move(raw.pedal_down);
    manifest.pedal_up = std::move(raw.pedal_up);
    switch (raw.articulation.kind) {
        case RawArticulation::Kind::Piano:
            manifest.articulation.kind = Articulation::Piano{cents(raw.articulation.first_undamped_pitch)};
            break;
        case RawArticulation::Kind::Sustained:
            manifest.articulation.kind = Articulation::Sustained{raw.articulation.release_seconds};
            break;
        case RawArticulation::Kind::Decaying:
            manifest.articulation.kind = Articulation::Decaying{raw.articulation.release_seconds};
            break;
        case RawArticulation::Kind::OneShot:
            manifest.articulation.kind = Articulation::OneShot{};
            break;
    }
    manifest.sample_rate = raw.sample_rate;
    manifest.lowest_pitch = cents(raw.lowest_pitch);
    manifest.highest_pitch = cents(raw.highest_pitch);
    manifest.gain = static_cast<float>(raw.gain);
    // Any value other than Exact maps to Nearest.
    manifest.pitch_mapping =
        raw.pitch_mapping == RawPitchMapping::Exact ? PitchMapping::Exact : PitchMapping::Nearest;
    return manifest;
}

// The rules run only on a manifest that parsed, and convert runs only when the rules returned no
// problem.
base::Result<Manifest, FormatError> validate_with(std::string_view bytes, std::string_view folder,
                                                  const FilePresent& present) {
    auto raw = read_raw_manifest(bytes);
    if (!raw) return base::fail(FormatError{FormatError::Malformed{platform::json::describe(raw.error())}});
    auto problems = broken_rules(*raw, folder, present);
    if (!problems.empty()) return base::fail(FormatError{FormatError::Invalid{std::move(problems)}});
    return convert(std::move(*raw));
}

}  // namespace

// A name counts as present only when it is in the set exactly as the manifest writes it.
base::Result<Manifest, FormatError> validate_manifest(std::string_view bytes, std::string_view folder,
                                                      const std::set<std::string, std::less<>>& files) {
    return validate_with(bytes, folder, [&](const std::string& name) { return files.contains(name); });
}

// Returns views into manifest, so the set is usable only while manifest lives unchanged. It
// gathers the same four kinds of names that broken_rules checks.
std::set<std::string_view> manifest_file_names(const Manifest& manifest) {
    std::set<std::string_view> names;
    for (const auto& note : manifest.notes) names.insert(note.file);
    for (const auto& release : manifest.releases) names.insert(release.file);
    names.insert(manifest.pedal_down.begin(), manifest.pedal_down.end());
    names.insert(manifest.pedal_up.begin(), manifest.pedal_up.end());
    return names;
}

}  // namespace morvalet::formats

namespace morvalet::instruments {

// Present means stat succeeds and reports a regular file, so a folder with the name counts as
// missing. stat follows symbolic links, so a link counts when it leads to a regular file.
base::Result<formats::Manifest, formats::FormatError> validate_manifest(
    std::string_view bytes, std::string_view folder, const std::filesystem::path& folder_path) {
    return formats::validate_with(bytes, folder, [&](const std::string& name) {
        struct stat status {};
        auto path = folder_path / name;
        return ::stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    });
}

}  // namespace morvalet::instruments
