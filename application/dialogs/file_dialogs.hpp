#pragma once
// The desktop's file chooser, asked through its portal on the session bus
// or, without one, through the desktop's dialog program.
// Each dialog runs on a thread of its own ("process-file-dialog") while the
// window keeps drawing; its one answer reaches the studio on a channel.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "processes/process_list.hpp"
#include "views/view_model/file_dialog_request.hpp"

namespace morvalet::dialogs {

enum class Chooses : std::uint8_t { one_file, several_files, one_folder, file_to_write };

// What one kind of dialog shows: its fixed English title, what it chooses,
// its one filter (none for a folder), the file name it proposes and the
// extension a chosen file to write is given.
struct DialogShape {
    std::string title;
    Chooses chooses = Chooses::one_file;
    std::string filter_name;               // empty: no filter
    std::vector<std::string> extensions;   // without the dot
    std::optional<std::string> proposed_file;
    std::optional<std::string> ensured_extension;
    friend bool operator==(const DialogShape&, const DialogShape&) = default;
};

DialogShape dialog_shape(const studio::FileDialogRequest& request);

// The path unchanged when its file name already ends in "." and `extension`
// (ignoring ASCII case, not counting a leading dot), else with them added.
std::filesystem::path ensure_extension(const std::filesystem::path& path, std::string_view extension);

// The local path a "file://" URI names, percent escapes decoded; none for
// any other URI, or one naming another host.
std::optional<std::filesystem::path> path_of_file_uri(std::string_view uri);

// Asks the chooser and waits for the person, on the calling thread: the
// chosen paths (extension ensured for the kinds that save), empty when the
// person cancelled. The portal on the session bus (unless another bus
// address is given); where no bus or no portal answers, zenity or else
// kdialog when installed. A chooser that cannot be run, refuses or breaks
// off is a failed answer with the reason.
studio::FileDialogAnswer run_file_dialog(const DialogShape& shape,
                                         const std::optional<std::filesystem::path>& start_folder,
                                         const std::optional<std::string>& bus_address = std::nullopt);

// Registers the unlisted process "process-file-dialog" and starts the dialog
// thread; the answer arrives once on the job's channel. When no thread can
// be started the failed answer "no thread to run it on: {error}" is there at
// once and the process carries that text.
studio::FileDialogJob start_file_dialog(const std::shared_ptr<processes::ProcessList>& processes,
                                        const studio::FileDialogRequest& request,
                                        const std::optional<std::filesystem::path>& start_folder);

}  // namespace morvalet::dialogs
