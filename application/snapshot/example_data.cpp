/*
 * Builds the fixed example data for the snapshot scenes: an account, devices, storage rows, recent
 * projects, a crash report, a MIDI import and the sign-in states. Each function builds its values
 * from literals every time it is called, so repeated calls give equal results. The helpers in
 * `example_data` shape single rows: project rows take their id and size from one number, and
 * remarks are built from a kind and a list of names. `sign_in_scene` looks a scene name up in a
 * table and fills in the address fields that the table's phase calls for.
 */
#include "application/snapshot/example_data.hpp"

#include <array>
#include <utility>

#include <fmt/format.h>

#include "diagnostics/crash_hook.hpp"
#include "diagnostics/crash_json.hpp"
#include "platform/paths/application.hpp"

namespace morvalet::snapshot {
namespace example_data {

// The one address shared by the demo account and every sign-in scene, so the pictures agree with
// each other.
constexpr std::string_view example_address = "alex@example.org";
// Bytes in a mebibyte, 2^20, used to turn a row number into a size.
constexpr std::uint64_t mebibyte = 1'048'576;

// Derives both the id and the size from `number`. For example, 3900 gives the id
// "00000000000000000000000000000f3c" (3900 is 0xf3c, zero-padded to 32 hex digits) and 3900 ×
// 1'048'576 = 4'089'446'400 bytes.
studio::RemoteProject remote_row(std::uint64_t number, std::string name) {
    return {fmt::format("{:032x}", number), std::move(name), number * mebibyte, std::nullopt, 0};
}

// Builds a remark that carries only a kind and the names it concerns; every other field keeps its
// default.
document::ImportRemark names_remark(document::ImportRemarkKind kind, std::vector<std::string> names) {
    document::ImportRemark remark;
    remark.kind = kind;
    remark.names = std::move(names);
    return remark;
}

}  // namespace example_data

DemoAccount demo_account() {
    using namespace example_data;
    // The summary's two numbers are 4 × 2^30 and 30 × 2^30, which give the 4 GiB of 30 GiB that
    // the header describes.
    DemoAccount account;
    account.sign_in.token = "example-device-token";
    account.sign_in.phase = studio::SignInPhase::connected;
    account.sign_in.summary = studio::AccountSummary{std::string(example_address),
                                                     studio::account_plan::Active{"2027-08-14", false, false},
                                                     4'294'967'296, 32'212'254'720};
    account.projects = {remote_row(3900, "Night line"), remote_row(2100, "Harbour, take two"),
                        remote_row(380, "Sketches")};
    // Takes the id of the second row ("Harbour, take two"); `sign_in_demo_account` matches against
    // this id to name the download.
    account.downloading = account.projects[1].id;
    return account;
}

std::vector<studio::DeviceEntry> demo_devices() {
    using studio::DeviceEntry;
    // Each row's id is its name with ASCII capitals lowered, and nothing else changed. "Scarlett
    // 2i2 USB" becomes "scarlett 2i2 usb" for both its output row and its input row, so those two
    // rows differ only by kind.
    const auto row = [](std::string name, std::string detail, bool in_use, std::uint8_t kind) {
        std::string id = name;
        for (char& c : id)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return DeviceEntry{std::move(id), std::move(name), std::move(detail), in_use, kind};
    };
    return {row("Scarlett 2i2 USB", "2 channels", true, DeviceEntry::audio_output),
            row("Built-in speakers", "2 channels", false, DeviceEntry::audio_output),
            row("Scarlett 2i2 USB", "2 channels", true, DeviceEntry::audio_input),
            row("Built-in microphone", "1 channel", false, DeviceEntry::audio_input),
            row("Keystation 61", "", true, DeviceEntry::midi_input)};
}

std::vector<studio::KeptDataSize> demo_storage() {
    using studio::KeptDataKind;
    return {
        {fmt::format("~/.local/share/{}/projects", paths::application_identifier), 6'120'000'000, KeptDataKind::Projects},
        {std::nullopt, 2'340'000, KeptDataKind::Journal},
        {std::nullopt, 0, KeptDataKind::CrashReports},
        {std::nullopt, 412'000'000, KeptDataKind::Prepared},
        {std::nullopt, 38'000, KeptDataKind::Analysis},
        {std::nullopt, 12'600, KeptDataKind::PluginList},
        {std::nullopt, 3'870'000'000, KeptDataKind::Instruments},
    };
}

std::vector<studio::RecentProjectRow> example_recent_projects() {
    struct Row {
        const char* name;
        const char* age;
        bool missing;
    };
    std::vector<studio::RecentProjectRow> rows;
    // The third field stays empty. The path is "/songs/" plus the name, so "Lost tape" gives
    // "/songs/Lost tape", and that row is the one flagged as missing.
    for (const Row& row : {Row{"Nightline", "2 hours ago", false}, Row{"Harbour lights", "1 day ago", false},
                           Row{"Lost tape", "12 days ago", true}, Row{"Slow morning", "30 days ago", false}})
        rows.push_back({row.name, fmt::format("/songs/{}", row.name), "", row.age, row.missing});
    return rows;
}

diagnostics::StoredReport example_crash_report() {
    diagnostics::PanicFacts facts;
    facts.message = "index out of bounds: the length is 3 but the index is 7";
    facts.location = "views/src/mixer:412:17";
    facts.thread = "main";
    // Four frames in one module with one build id; only the offsets differ, so the report shows a
    // short, stable stack.
    for (std::uint64_t offset : {1715004u, 1714704u, 1700034u, 1697024u})
        facts.stack.push_back({"morvalet", "0123456789abcdef0123456789abcdef01234567", offset});
    diagnostics::System system;
    system.os = "linux";
    system.os_version = "ubuntu 24.04";
    system.architecture = "x86_64";
    system.graphics = "Intel(R) Graphics (ADL GT2)";
    // The panic facts, the build fields and the system go in as given; the report the crash module
    // makes from them is then adjusted below.
    auto report = crash::report_from_panic(
        facts, {"0.1.0", "a1b2c3d4e5f6", "x86_64-unknown-linux-gnu", "deb", "release"}, system, 1834);
    // Overwrites whatever time the report got with a fixed time, so that each render of the scene
    // shows the same timestamp.
    report.occurred = "2026-10-10T12:00:00Z";
    diagnostics::StoredReport stored;
    stored.report = report;
    // When `report_text` gives nothing, `stored.text` keeps its default and only the structured
    // report is stored.
    if (auto text = crash::report_text(report)) stored.text = std::move(*text);
    return stored;
}

document::ImportedPart example_import_part(std::string name, document::ImportedSound sound, std::uint64_t notes) {
    document::ImportedPart part;
    part.name = std::move(name);
    // Only the count shows; drums sit on the kick so that none falls
    // outside the kit.
    const bool drums = std::holds_alternative<document::ImportedSound::GeneralMidiDrums>(sound.value);
    part.sound = std::move(sound);
    // Every note starts at 0 and lasts a quarter; only the third field depends on `drums`.
    document::ImportedNote note{rational::exact(0, 1), rational::exact(1, 4), drums ? 3600 : 6000, 100};
    document::ImportedClip clip;
    // `notes` copies of the same note; a count of 0 gives an empty clip that is still four beats
    // long.
    clip.content = document::ImportedNotes(notes, note);
    clip.name = part.name;
    clip.start = rational::exact(0, 1);
    clip.length = rational::exact(4, 1);
    part.clips.push_back(std::move(clip));
    return part;
}

document::ReadImport example_midi_import(bool many) {
    using document::ImportedSound;
    using document::ImportRemarkKind;
    using example_data::names_remark;
    // Wraps a General MIDI program number in a sound, so each part below names its program in one
    // call.
    const auto program = [](std::uint8_t number) { return ImportedSound{ImportedSound::GeneralMidiProgram{number}}; };
    document::ReadImport read;
    read.path = "Night Drive.mid";
    read.song.tempo = 96;
    read.song.signature = {4, model::NoteValue::quarter};
    // The note counts (212, 1048, 96, 640) are what the import dialog shows for each part.
    read.song.tracks = {example_import_part("Fingered Bass", program(33), 212),
                        example_import_part("Acoustic Grand Piano", program(0), 1048),
                        example_import_part("Strings", program(48), 96),
                        example_import_part("Drums", ImportedSound{ImportedSound::GeneralMidiDrums{}}, 640)};
    document::ImportRemark signature;
    signature.kind = ImportRemarkKind::signature_changes;
    // Only the count is set; the remark names no track.
    signature.count = 2;
    read.song.remarks = {signature, names_remark(ImportRemarkKind::pedal, {"Acoustic Grand Piano"}),
                         names_remark(ImportRemarkKind::expression, {"Fingered Bass", "Strings"})};
    // With `many`, the list grows to 20 parts and 43 remarks: 16 horn parts of 40 notes each, and
    // 40 left-out clips "Bridge 0" to "Bridge 39", all on "Strings".
    if (many) {
        for (int n = 1; n <= 16; ++n)
            read.song.tracks.push_back(example_import_part(fmt::format("Horn section {}", n), program(61), 40));
        for (int n = 0; n < 40; ++n) {
            document::ImportRemark left_out;
            left_out.kind = ImportRemarkKind::clip_left_out;
            left_out.track = "Strings";
            left_out.clip = fmt::format("Bridge {}", n);
            read.song.remarks.push_back(std::move(left_out));
        }
    }
    return read;
}

std::optional<SignInScene> sign_in_scene(std::string_view scene) {
    namespace trouble = studio::account_trouble;
    using studio::SignInPhase;
    struct Row {
        std::string_view scene;
        std::string_view code;
        SignInPhase phase;
        std::optional<studio::AccountTrouble> trouble;
    };
    // A `std::string` copy is made so that `substr` and `find` can be used when the refused scene
    // shortens the address.
    const std::string address(example_data::example_address);
    // The 12 names here are the same 12 that `scenes::sign_in_scenes` accepts, so any name that
    // `prepare_scene` lets through as a sign-in scene is found below.
    const std::array<Row, 12> rows{{
        {"account-address", "", SignInPhase::not_connected, std::nullopt},
        {"account-address-refused", "", SignInPhase::not_connected, trouble::Refused{"invalid_email"}},
        {"account-offline", "", SignInPhase::not_connected, trouble::Offline{}},
        {"account-too-many-requests", "", SignInPhase::not_connected, trouble::TooManyRequests{}},
        {"account-device-limit", "", SignInPhase::not_connected, trouble::Refused{"too_many_devices"}},
        {"account-sending", "", SignInPhase::sending_code, std::nullopt},
        {"account-code", "570 6", SignInPhase::code_sent, std::nullopt},
        {"account-just-sent", "", SignInPhase::code_sent, trouble::JustSent{}},
        {"account-wrong-code", "570634", SignInPhase::code_sent, trouble::WrongCode{3}},
        {"account-expired", "570634", SignInPhase::code_sent, trouble::Refused{"code_expired"}},
        {"account-too-many-tries", "570634", SignInPhase::code_sent, trouble::Refused{"too_many_attempts"}},
        {"account-checking", "570634", SignInPhase::checking_code, std::nullopt},
    }};
    // Linear search; the first row whose name matches wins. An unknown name falls through to
    // `nullopt`.
    for (const Row& row : rows) {
        if (row.scene != scene) continue;
        SignInScene made;
        // The refused scene cuts the address before its first '.', so the field holds an address
        // with no domain ending. If there were no dot, `find` would give `npos` and the whole
        // address would be kept.
        made.address = scene == "account-address-refused" ? address.substr(0, address.find('.')) : address;
        made.code = std::string(row.code);
        made.sign_in.phase = row.phase;
        made.sign_in.trouble = row.trouble;
        // The phases each fill in a different field: sending shows where the code is going, and
        // code_sent and checking_code show where it went. For any other phase both fields stay
        // empty.
        if (row.phase == SignInPhase::sending_code) made.sign_in.sending_to = made.address;
        if (row.phase == SignInPhase::code_sent || row.phase == SignInPhase::checking_code)
            made.sign_in.code_sent_to = made.address;
        return made;
    }
    return std::nullopt;
}

}  // namespace morvalet::snapshot
