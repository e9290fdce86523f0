#pragma once
// The fixed example data the snapshot scenes show in place of what the
// running studio gets from the network, the devices or the disk.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "diagnostics/crash_store.hpp"
#include "importing/song/imported_song.hpp"
#include "views/view_model/account_state.hpp"
#include "views/view_model/kept_data.hpp"
#include "views/view_model/overlay_dialogs.hpp"
#include "views/view_model/start_screen.hpp"

namespace morvalet::snapshot {

// A signed-in account with a paid plan, 4 GiB of 30 GiB used and three
// projects kept in it, one of them being downloaded.
struct DemoAccount {
    studio::SignInState sign_in;
    std::vector<studio::RemoteProject> projects;
    std::string downloading;  // the id of the project being downloaded
    float fraction = 0.4F;    // of every row's download
};
DemoAccount demo_account();

// Two outputs, two inputs and one MIDI input, as the devices dialog lists
// them.
std::vector<studio::DeviceEntry> demo_devices();

// The seven rows of the settings' storage page.
std::vector<studio::KeptDataSize> demo_storage();

// The start screen's four example projects, one of them missing.
std::vector<studio::RecentProjectRow> example_recent_projects();

// The example report of a stop in the mixer, rendered, at a fixed time.
diagnostics::StoredReport example_crash_report();

// One part asking for `sound`, holding `notes` identical placeholder notes.
document::ImportedPart example_import_part(std::string name, document::ImportedSound sound, std::uint64_t notes);

// "Night Drive.mid" as read for import: four parts at 96 beats per minute
// in 4/4 with their remarks; `many` adds sixteen horn parts and forty
// clips left out.
document::ReadImport example_midi_import(bool many);

// The sign-in scenes: the account's state and the address and code the
// settings' fields hold; none for a name that is no sign-in scene.
struct SignInScene {
    studio::SignInState sign_in;
    std::string address;
    std::string code;
};
std::optional<SignInScene> sign_in_scene(std::string_view scene);

}  // namespace morvalet::snapshot
