/*
 * Asks the person for files or a folder, first through the desktop's file chooser portal on the
 * session bus and, when no portal answers there, through the zenity or kdialog programs.
 * start_file_dialog turns a request into a DialogShape and registers a process entry. It then runs
 * run_file_dialog on a detached thread, which sends one FileDialogAnswer into a channel whose
 * receiving end the returned job holds. run_on calls ask_on_bus, which connects to the bus and
 * calls ask_portal; only a failure marked no_portal lets the dialog programs be tried. Paths from
 * either route pass through as_chosen, which drops empty paths and appends the shape's ensured
 * extension.
 */
#include "application/dialogs/file_dialogs.hpp"

#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <expected>
#include <map>
#include <system_error>
#include <thread>
#include <utility>

#include <fmt/core.h>
#include <sdbus-c++/sdbus-c++.h>

#include "application/system_appearance/system_appearance.hpp"
#include "base/thread_name.hpp"
#include "platform/ring/channel.hpp"
#include "base/text.hpp"
#include "platform/paths/path.hpp"
#include "platform/process/process.hpp"
#include "platform/process/program_lookup.hpp"

namespace morvalet::dialogs {

namespace file_chooser {

using studio::FileDialogKind;

// The portal's bus name and object path. request_path also builds each request's path under
// portal_path.
constexpr const char* portal_name = "org.freedesktop.portal.Desktop";
constexpr const char* portal_path = "/org/freedesktop/portal/desktop";
constexpr const char* chooser_interface = "org.freedesktop.portal.FileChooser";
constexpr const char* request_interface = "org.freedesktop.portal.Request";

using Pattern = sdbus::Struct<std::uint32_t, std::string>;  // 0: a glob
using Filter = sdbus::Struct<std::string, std::vector<Pattern>>;
using Options = std::map<std::string, sdbus::Variant>;

// Maps each dialog kind to its title, what it chooses, its filter name and extensions, no proposed
// file name, and for the kinds that write a file, the extension every chosen path is made to end
// with. dialog_shape fills in the proposed file name later, from the request.
DialogShape shape_of(FileDialogKind kind) {
    const std::vector<std::string> project{"morvalet"};
    switch (kind) {
        case FileDialogKind::OpenProjectFile:
            return {"Open project", Chooses::one_file, "Morvalet project", project, std::nullopt, std::nullopt};
        case FileDialogKind::SaveCopy:
            return {"Save a copy as", Chooses::file_to_write, "Morvalet project", project, std::nullopt, "morvalet"};
        case FileDialogKind::ExportMix:
            return {"Export mix", Chooses::file_to_write, "WAV audio", {"wav"}, std::nullopt, "wav"};
        case FileDialogKind::CreateShortcut:
            return {"Create shortcut", Chooses::file_to_write, "Morvalet project", project, std::nullopt, "morvalet"};
        case FileDialogKind::ExportListedProject:
            return {"Export project", Chooses::file_to_write, "Morvalet project", project, std::nullopt, "morvalet"};
        case FileDialogKind::ExportAllProjects:
            // A folder chooser lists no extensions. ask_portal therefore sends no filter options,
            // and the program arguments carry no file filter.
            return {"Export all projects to", Chooses::one_folder, "", {}, std::nullopt, std::nullopt};
        case FileDialogKind::ImportAudioFiles:
            return {"Import audio",
                    Chooses::several_files,
                    "Audio",
                    {"wav", "wave", "aif", "aiff", "aifc", "flac", "mp3", "ogg", "oga", "opus", "m4a", "caf"},
                    std::nullopt,
                    std::nullopt};
        case FileDialogKind::ImportProject:
            return {"Import a project", Chooses::one_file, "Project of another program",
                    {"mid", "midi", "als", "flp"}, std::nullopt, std::nullopt};
        case FileDialogKind::ExportMidi:
            return {"Export notes as MIDI", Chooses::file_to_write, "MIDI file", {"mid"}, std::nullopt, "mid"};
    }
    // Reached only for a value outside the listed enumerators, which falls back to the
    // open-project shape.
    return shape_of(FileDialogKind::OpenProjectFile);
}

Filter filter_of(const DialogShape& shape) {
    std::vector<Pattern> patterns;
    // Each extension becomes a glob pattern of kind 0; for example, "wav" gives (0, "*.wav").
    for (const std::string& extension : shape.extensions) patterns.emplace_back(0u, "*." + extension);
    return Filter(shape.filter_name, std::move(patterns));
}

// The portal names the request after the caller's unique bus name without
// its colon, dots turned to underscores, and the token the caller chose.
std::string request_path(std::string_view unique_name, std::string_view token) {
    // For example, unique name ":1.42" with token "morvalet_3" gives
    // "/org/freedesktop/portal/desktop/request/1_42/morvalet_3".
    std::string sender(unique_name.starts_with(':') ? unique_name.substr(1) : unique_name);
    for (char& c : sender)
        if (c == '.') c = '_';
    return fmt::format("{}/request/{}/{}", portal_path, sender, token);
}

std::string next_token() {
    // A static atomic counter keeps tokens distinct within the process even when dialogs run on
    // several threads at once. The first call returns "morvalet_1".
    static std::atomic<std::uint64_t> counter{0};
    return fmt::format("morvalet_{}", ++counter);
}

// What the chooser answered: the person's choice (code 0), a cancel (1),
// an end of its own (2), or nothing yet.
struct Response {
    bool arrived = false;
    // Starts at 2, so a response that never had a code read from its message counts as an end
    // without an answer.
    std::uint32_t code = 2;
    std::vector<std::string> uris;
};

// Why no choice came back. `no_portal`: nothing on the bus answers for the
// file chooser, so another chooser may be tried.
struct ChooserFailure {
    std::string reason;
    bool no_portal = false;
};

using Chosen = std::expected<std::vector<std::filesystem::path>, ChooserFailure>;

// The bus's own answers that mean no file chooser portal is there at all.
bool names_no_portal(const std::string& error_name) {
    // These are the errors the bus gives when nothing serves the portal call. Any other error name
    // is reported as a refusal with no_portal false, so no dialog program is tried after it.
    for (const char* name : {"org.freedesktop.DBus.Error.ServiceUnknown", "org.freedesktop.DBus.Error.NameHasNoOwner",
                             "org.freedesktop.DBus.Error.UnknownMethod", "org.freedesktop.DBus.Error.UnknownInterface",
                             "org.freedesktop.DBus.Error.UnknownObject"})
        if (error_name == name) return true;
    return false;
}

// Drops empty paths. With an ensured extension of "wav", "mix" becomes "mix.wav", while "mix.WAV"
// stays as it is.
std::vector<std::filesystem::path> as_chosen(const DialogShape& shape, const std::vector<std::filesystem::path>& paths) {
    std::vector<std::filesystem::path> chosen;
    for (const std::filesystem::path& path : paths) {
        if (path.empty()) continue;
        chosen.push_back(shape.ensured_extension ? ensure_extension(path, *shape.ensured_extension) : path);
    }
    return chosen;
}

Chosen ask_portal(sdbus::IConnection& connection, const DialogShape& shape,
                  const std::optional<std::filesystem::path>& start_folder) {
    const std::string token = next_token();
    std::string expected_path = request_path(connection.getUniqueName(), token);
    Response response;
    // Subscribed before the call, so an answer that comes at once is not lost.
    auto on_response = connection.addMatch(
        fmt::format("type='signal',sender='{}',interface='{}',member='Response'", portal_name, request_interface),
        [&](sdbus::Message& message) {
            // The match receives Response signals for every request from the portal. Only the one
            // on expected_path counts, and only the first of those, since arrived shuts out any
            // later signal.
            if (message.getPath() != expected_path || response.arrived) return;
            std::uint32_t code = 2;
            std::map<std::string, sdbus::Variant> results;
            message >> code >> results;
            response.arrived = true;
            response.code = code;
            // A response without a "uris" entry, or with one of another type, leaves uris empty,
            // which later yields no chosen paths.
            if (auto found = results.find("uris"); found != results.end() &&
                                                   found->second.containsValueOfType<std::vector<std::string>>())
                response.uris = found->second.get<std::vector<std::string>>();
        });
    bool portal_gone = false;
    // Watches ownership of the portal's bus name. An empty new owner means the portal left the
    // bus, and setting portal_gone ends the wait loop below instead of leaving it waiting for a
    // Response that cannot come.
    auto on_owner = connection.addMatch(
        fmt::format("type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
                    "member='NameOwnerChanged',arg0='{}'",
                    portal_name),
        [&](sdbus::Message& message) {
            std::string name, old_owner, new_owner;
            message >> name >> old_owner >> new_owner;
            if (name == portal_name && new_owner.empty()) portal_gone = true;
        });

    Options options;
    // The token decides the request path the portal will use, which is why expected_path was
    // computed from it before the call.
    options["handle_token"] = sdbus::Variant(token);
    options["modal"] = sdbus::Variant(true);
    if (!shape.extensions.empty()) {
        options["filters"] = sdbus::Variant(std::vector<Filter>{filter_of(shape)});
        // The one filter is both offered and preselected.
        options["current_filter"] = sdbus::Variant(filter_of(shape));
    }
    if (start_folder && !start_folder->empty()) {
        // A path of bytes, with its terminating zero.
        const std::string& native = start_folder->native();
        // For example, "/tmp" is sent as the five bytes '/', 't', 'm', 'p', 0.
        std::vector<std::uint8_t> bytes(native.begin(), native.end());
        bytes.push_back(0);
        options["current_folder"] = sdbus::Variant(bytes);
    }
    const bool saving = shape.chooses == Chooses::file_to_write;
    // Only a save dialog receives a proposed name; open and folder dialogs never get current_name.
    if (saving && shape.proposed_file) options["current_name"] = sdbus::Variant(*shape.proposed_file);
    if (shape.chooses == Chooses::several_files) options["multiple"] = sdbus::Variant(true);
    if (shape.chooses == Chooses::one_folder) options["directory"] = sdbus::Variant(true);

    sdbus::ObjectPath handle;
    try {
        auto portal = sdbus::createProxy(connection, portal_name, portal_path);
        auto call = portal->createMethodCall(chooser_interface, saving ? "SaveFile" : "OpenFile");
        // The empty first string names no parent window. The title and options follow it, matching
        // the method's "ssa{sv}" arguments.
        call << std::string() << shape.title << options;
        auto reply = portal->callMethod(call);
        reply >> handle;
    } catch (const sdbus::Error& error) {
        // Marked no_portal, so run_on goes on to the dialog programs; every other error name is a
        // plain failure.
        if (names_no_portal(error.getName()))
            return std::unexpected(ChooserFailure{"no file chooser portal answers on the session bus", true});
        return std::unexpected(
            ChooserFailure{fmt::format("the file chooser portal refused: {}", error.getMessage().empty()
                                                                                ? error.getName()
                                                                                : error.getMessage())});
    }
    // An older portal may choose the request's path itself.
    if (handle != expected_path && !response.arrived) expected_path = handle;

    bool connection_broke = false;
    // Pumps the connection by hand. processPendingRequest dispatches one queued message, which
    // runs the matches above. When nothing is queued, the loop polls the bus descriptor with the
    // library's timeout. An interrupted poll simply retries.
    while (!response.arrived && !portal_gone && !connection_broke) {
        if (connection.processPendingRequest()) continue;
        const auto poll_data = connection.getEventLoopPollData();
        pollfd descriptor{poll_data.fd, poll_data.events, 0};
        const int ready = ::poll(&descriptor, 1, poll_data.getPollTimeout());
        if (ready < 0 && errno != EINTR) connection_broke = true;
        // A hangup or error with no readable data marks the connection broken. When POLLIN is also
        // set, the remaining data is processed first.
        if (ready > 0 && (descriptor.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
            (descriptor.revents & POLLIN) == 0)
            connection_broke = true;
    }
    if (!response.arrived) {
        if (portal_gone) return std::unexpected(ChooserFailure{"the file chooser portal went away"});
        return std::unexpected(ChooserFailure{"the session bus connection broke"});
    }
    // A cancel is an empty list, not a failure, so the caller sees that nothing was chosen.
    if (response.code == 1) return std::vector<std::filesystem::path>{};
    if (response.code != 0)
        return std::unexpected(ChooserFailure{"the file chooser ended without an answer"});
    std::vector<std::filesystem::path> paths;
    // URIs that are not local file URIs are skipped without an error.
    for (const std::string& uri : response.uris)
        if (std::optional<std::filesystem::path> path = path_of_file_uri(uri)) paths.push_back(std::move(*path));
    return as_chosen(shape, paths);
}

// The address of the session bus, or none when the environment names none.
std::optional<std::string> session_bus_address(const std::optional<std::string>& bus_address) {
    // An explicit address wins over the environment. Without DBUS_SESSION_BUS_ADDRESS,
    // XDG_RUNTIME_DIR=/run/user/1000 gives "unix:path=/run/user/1000/bus".
    if (bus_address) return *bus_address;
    if (const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS")) return std::string(session);
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (runtime == nullptr) return std::nullopt;
    return fmt::format("unix:path={}/bus", runtime);
}

// Whether the bus's socket file is plainly not there. The bus library keeps
// a little memory of every connection it fails to make, so a missing bus is
// told without it where that is easy.
bool bus_socket_missing(const std::string& address) {
    const std::optional<system_appearance::BusSocket> socket = system_appearance::find_bus_socket(address);
    // An address that find_bus_socket does not resolve, or an abstract socket, counts as present
    // and is left to the connection attempt.
    if (!socket || socket->abstract) return false;  // left to the library
    std::error_code error;
    return !std::filesystem::exists(socket->name, error);
}

Chosen ask_on_bus(const DialogShape& shape, const std::optional<std::filesystem::path>& start_folder,
                  const std::optional<std::string>& bus_address) {
    const std::optional<std::string> address = session_bus_address(bus_address);
    // Marked no_portal, so with no bus at all the dialog programs are still tried.
    if (!address) return std::unexpected(ChooserFailure{"no session bus is named in the environment", true});
    if (bus_socket_missing(*address))
        return std::unexpected(ChooserFailure{"no session bus is running", true});
    std::unique_ptr<sdbus::IConnection> connection;
    try {
        connection = sdbus::createSessionBusConnectionWithAddress(*address);
    } catch (const sdbus::Error& error) {
        return std::unexpected(
            ChooserFailure{fmt::format("the session bus cannot be reached: {}", error.getMessage()), true});
    }
    try {
        // sdbus errors thrown inside ask_portal but outside its own try block, such as from
        // addMatch or the pumping loop, land here and are not marked no_portal.
        return ask_portal(*connection, shape, start_folder);
    } catch (const sdbus::Error& error) {
        return std::unexpected(ChooserFailure{fmt::format("the session bus failed: {}", error.getMessage())});
    }
}

// A dialog program's arguments for the shape: zenity's, or kdialog's.
std::vector<std::string> zenity_arguments(const DialogShape& shape,
                                          const std::optional<std::filesystem::path>& start_folder) {
    // For one file, the arguments are just these two plus any start name and filter added below.
    std::vector<std::string> arguments{"--file-selection", "--title=" + shape.title};
    switch (shape.chooses) {
        case Chooses::one_file: break;
        // The newline separator makes zenity print one path per line, which is how ask_program
        // splits its output.
        case Chooses::several_files: arguments.insert(arguments.end(), {"--multiple", "--separator=\n"}); break;
        case Chooses::one_folder: arguments.emplace_back("--directory"); break;
        case Chooses::file_to_write: arguments.insert(arguments.end(), {"--save", "--confirm-overwrite"}); break;
    }
    std::string start;
    // The trailing slash lets a proposed name follow the folder directly; for example, "/tmp" and
    // "mix.wav" give "--filename=/tmp/mix.wav".
    if (start_folder && !start_folder->empty()) start = start_folder->native() + "/";
    if (shape.chooses == Chooses::file_to_write && shape.proposed_file) start += *shape.proposed_file;
    if (!start.empty()) arguments.push_back("--filename=" + start);
    if (!shape.extensions.empty()) {
        // For example, "WAV audio" with "wav" gives "--file-filter=WAV audio | *.wav".
        std::string filter = shape.filter_name + " |";
        for (const std::string& extension : shape.extensions) filter += " *." + extension;
        arguments.push_back("--file-filter=" + filter);
    }
    return arguments;
}

std::vector<std::string> kdialog_arguments(const DialogShape& shape,
                                           const std::optional<std::filesystem::path>& start_folder) {
    std::vector<std::string> arguments{"--title", shape.title};
    switch (shape.chooses) {
        case Chooses::one_file: arguments.emplace_back("--getopenfilename"); break;
        case Chooses::several_files:
            arguments.insert(arguments.end(), {"--multiple", "--separate-output", "--getopenfilename"});
            break;
        case Chooses::one_folder: arguments.emplace_back("--getexistingdirectory"); break;
        case Chooses::file_to_write: arguments.emplace_back("--getsavefilename"); break;
    }
    // kdialog always receives a start argument, "." when no folder is given; saving with a
    // proposed name then gives "./mix.wav".
    std::string start = start_folder && !start_folder->empty() ? start_folder->native() : std::string(".");
    if (shape.chooses == Chooses::file_to_write && shape.proposed_file) start += "/" + *shape.proposed_file;
    arguments.push_back(start);
    if (!shape.extensions.empty()) {
        std::string patterns;
        for (const std::string& extension : shape.extensions)
            patterns += (patterns.empty() ? "*." : " *.") + extension;
        arguments.push_back(fmt::format("{} ({})", shape.filter_name, patterns));
    }
    return arguments;
}

// What a dialog program printed, one chosen path a line; at most this much
// is read, which no real choice comes near.
constexpr std::size_t most_program_output = 1 << 20;

// Runs a dialog program and waits for the person: none when it is not
// installed, so that the next may be tried.
std::optional<Chosen> ask_program(std::string_view name, std::vector<std::string> arguments,
                                  const DialogShape& shape) {
    const std::optional<std::string> program = process::find_program(name);
    if (!program) return std::nullopt;
    auto child = process::Child::start({*program, std::move(arguments), process::Input::null_device, true, false});
    if (!child) return Chosen(std::unexpected(ChooserFailure{fmt::format("{} does not start: {}", name,
                                                                         process::describe(child.error()))}));
    base::UniqueFd output = child->take_output();
    std::string printed;
    char buffer[4096];
    while (true) {
        const ssize_t n = ::read(output.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (printed.size() < most_program_output) printed.append(buffer, static_cast<std::size_t>(n));
    }
    // Closes this end of the pipe before waiting on the child.
    output = base::UniqueFd();
    const auto end = child->wait();
    if (!end) return Chosen(std::unexpected(ChooserFailure{fmt::format("{}: {}", name, process::describe(end.error()))}));
    // Both programs end with 1 when the person closes the dialog.
    if (end->kind == process::ExitStatus::Kind::exited && end->value == 1) return Chosen(std::vector<std::filesystem::path>{});
    if (!end->success()) {
        const std::string how = end->kind == process::ExitStatus::Kind::exited
                                    ? fmt::format("ended with status {}", end->value)
                                    : fmt::format("ended by signal {}", end->value);
        return Chosen(std::unexpected(ChooserFailure{fmt::format("{} {}", name, how)}));
    }
    if (printed.size() > most_program_output)
        return Chosen(std::unexpected(ChooserFailure{fmt::format("{} printed too much", name)}));
    std::vector<std::filesystem::path> paths;
    std::string_view rest(printed);
    while (!rest.empty()) {
        const std::size_t line_end = rest.find('\n');
        const std::string_view line = rest.substr(0, line_end);
        // Empty lines are dropped, and a last line without a newline still counts; "a\n\nb" gives
        // the two paths a and b.
        if (!line.empty()) paths.emplace_back(std::string(line));
        if (line_end == std::string_view::npos) break;
        rest.remove_prefix(line_end + 1);
    }
    // A single-choice shape keeps only the first printed path.
    if (shape.chooses != Chooses::several_files && paths.size() > 1) paths.resize(1);
    return Chosen(as_chosen(shape, paths));
}

studio::FileDialogAnswer run_on(const DialogShape& shape, const std::optional<std::filesystem::path>& start_folder,
                                const std::optional<std::string>& bus_address) {
    Chosen chosen = ask_on_bus(shape, start_folder, bus_address);
    // Without a portal, the desktop's own dialog programs choose, as they
    // show the start-up failure.
    if (!chosen && chosen.error().no_portal) {
        // kdialog is tried only when zenity is not installed. A zenity that ran and failed returns
        // a failure, which ends the search.
        if (auto by_zenity = ask_program("zenity", zenity_arguments(shape, start_folder), shape))
            chosen = std::move(*by_zenity);
        else if (auto by_kdialog = ask_program("kdialog", kdialog_arguments(shape, start_folder), shape))
            chosen = std::move(*by_kdialog);
    }
    // When neither program is installed, chosen still holds the bus failure, and its reason is
    // what the caller sees.
    if (!chosen) return studio::FileDialogAnswer::failed(std::move(chosen.error().reason));
    return studio::FileDialogAnswer{std::move(*chosen), std::nullopt};
}

}  // namespace file_chooser

DialogShape dialog_shape(const studio::FileDialogRequest& request) {
    DialogShape shape = file_chooser::shape_of(request.kind);
    // Only shapes with an ensured extension take the request's name; for ExportMidi, the name
    // "Take" gives "Take.mid".
    if (shape.ensured_extension && request.proposed_name)
        shape.proposed_file = *request.proposed_name + "." + *shape.ensured_extension;
    return shape;
}

std::filesystem::path ensure_extension(const std::filesystem::path& path, std::string_view extension) {
    const std::filesystem::path name = path.filename();
    const std::string& text = name.native();
    // The names "." and ".." and an empty file name are never taken to carry an extension, so they
    // always get one appended.
    if (!name.empty() && text != "." && text != "..") {
        const auto after = paths::split_name(text).extension;
        // Compared ignoring ASCII case, so "song.MID" is kept unchanged for "mid".
        if (after && base::equal_ignoring_ascii_case(*after, extension)) return path;
    }
    std::filesystem::path ensured = path;
    ensured += ".";
    ensured += std::string(extension);
    return ensured;
}

std::optional<std::filesystem::path> path_of_file_uri(std::string_view uri) {
    constexpr std::string_view scheme = "file://";
    if (uri.size() < scheme.size()) return std::nullopt;
    if (!base::equal_ignoring_ascii_case(uri.substr(0, scheme.size()), scheme)) return std::nullopt;
    std::string_view rest = uri.substr(scheme.size());
    const std::size_t slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return std::nullopt;
    rest = rest.substr(slash);
    // Query and fragment are no part of a file's path.
    rest = rest.substr(0, rest.find_first_of("?#"));
    // A failed percent decoding gives none, the same as a decoded zero byte.
    auto path = base::percent_decoded(rest);
    // A zero byte cannot stand in a path.
    if (!path || path->find('\0') != std::string::npos) return std::nullopt;
    return std::filesystem::path(std::move(*path));
}

studio::FileDialogAnswer run_file_dialog(const DialogShape& shape,
                                         const std::optional<std::filesystem::path>& start_folder,
                                         const std::optional<std::string>& bus_address) {
    return file_chooser::run_on(shape, start_folder, bus_address);
}

studio::FileDialogJob start_file_dialog(const std::shared_ptr<processes::ProcessList>& processes,
                                        const studio::FileDialogRequest& request,
                                        const std::optional<std::filesystem::path>& start_folder) {
    auto started = processes::ProcessList::start(processes, processes::ProcessLabel{"process-file-dialog", {}},
                                                 processes::ProcessFlags{});
    // The channel carries exactly one answer per job: the thread's result, or the failure sent
    // when no thread starts.
    auto [sender, receiver] = ring::make_channel<studio::FileDialogAnswer>();
    studio::FileDialogJob job{std::move(receiver), started.process};
    const DialogShape shape = dialog_shape(request);
    try {
        // The lambda copies shape, start_folder and sender, so the detached thread owns everything
        // it uses after this function returns.
        std::thread([shape, start_folder, sender, process = started.process]() mutable {
            base::name_this_thread("process-file-dialog");
            // No bus address is passed here, so the session bus is found from the environment.
            sender.send(run_file_dialog(shape, start_folder));
            // The answer is sent before the process entry is finished.
            process->finish(std::nullopt);
            // The sending end goes with the thread's copy.
            sender = ring::Sender<studio::FileDialogAnswer>();
        }).detach();
    } catch (const std::system_error& error) {
        const std::string text = fmt::format("no thread to run it on: {}", error.code().message());
        sender.send(studio::FileDialogAnswer::failed(text));
        started.process->finish(text);
    }
    return job;
}

}  // namespace morvalet::dialogs
