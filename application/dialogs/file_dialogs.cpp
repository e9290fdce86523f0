#include "application/dialogs/file_dialogs.hpp"

#include <poll.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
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

namespace morvalet::dialogs {

namespace file_chooser {

using studio::FileDialogKind;

constexpr const char* portal_name = "org.freedesktop.portal.Desktop";
constexpr const char* portal_path = "/org/freedesktop/portal/desktop";
constexpr const char* chooser_interface = "org.freedesktop.portal.FileChooser";
constexpr const char* request_interface = "org.freedesktop.portal.Request";

using Pattern = sdbus::Struct<std::uint32_t, std::string>;  // 0: a glob
using Filter = sdbus::Struct<std::string, std::vector<Pattern>>;
using Options = std::map<std::string, sdbus::Variant>;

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
    return shape_of(FileDialogKind::OpenProjectFile);
}

Filter filter_of(const DialogShape& shape) {
    std::vector<Pattern> patterns;
    for (const std::string& extension : shape.extensions) patterns.emplace_back(0u, "*." + extension);
    return Filter(shape.filter_name, std::move(patterns));
}

// The portal names the request after the caller's unique bus name without
// its colon, dots turned to underscores, and the token the caller chose.
std::string request_path(std::string_view unique_name, std::string_view token) {
    std::string sender(unique_name.starts_with(':') ? unique_name.substr(1) : unique_name);
    for (char& c : sender)
        if (c == '.') c = '_';
    return fmt::format("{}/request/{}/{}", portal_path, sender, token);
}

std::string next_token() {
    static std::atomic<std::uint64_t> counter{0};
    return fmt::format("morvalet_{}", ++counter);
}

// What the chooser answered: the person's choice, a cancel, or nothing
// yet (the portal went away or the connection ended count as a cancel).
struct Response {
    bool arrived = false;
    std::uint32_t code = 2;
    std::vector<std::string> uris;
};

std::vector<std::filesystem::path> ask_portal(sdbus::IConnection& connection, const DialogShape& shape,
                                              const std::optional<std::filesystem::path>& start_folder) {
    const std::string token = next_token();
    std::string expected_path = request_path(connection.getUniqueName(), token);
    Response response;
    // Subscribed before the call, so an answer that comes at once is not lost.
    auto on_response = connection.addMatch(
        fmt::format("type='signal',sender='{}',interface='{}',member='Response'", portal_name, request_interface),
        [&](sdbus::Message& message) {
            if (message.getPath() != expected_path || response.arrived) return;
            std::uint32_t code = 2;
            std::map<std::string, sdbus::Variant> results;
            message >> code >> results;
            response.arrived = true;
            response.code = code;
            if (auto found = results.find("uris"); found != results.end() &&
                                                   found->second.containsValueOfType<std::vector<std::string>>())
                response.uris = found->second.get<std::vector<std::string>>();
        });
    bool portal_gone = false;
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
    options["handle_token"] = sdbus::Variant(token);
    options["modal"] = sdbus::Variant(true);
    if (!shape.extensions.empty()) {
        options["filters"] = sdbus::Variant(std::vector<Filter>{filter_of(shape)});
        options["current_filter"] = sdbus::Variant(filter_of(shape));
    }
    if (start_folder && !start_folder->empty()) {
        // A path of bytes, with its terminating zero.
        const std::string& native = start_folder->native();
        std::vector<std::uint8_t> bytes(native.begin(), native.end());
        bytes.push_back(0);
        options["current_folder"] = sdbus::Variant(bytes);
    }
    const bool saving = shape.chooses == Chooses::file_to_write;
    if (saving && shape.proposed_file) options["current_name"] = sdbus::Variant(*shape.proposed_file);
    if (shape.chooses == Chooses::several_files) options["multiple"] = sdbus::Variant(true);
    if (shape.chooses == Chooses::one_folder) options["directory"] = sdbus::Variant(true);

    auto portal = sdbus::createProxy(connection, portal_name, portal_path);
    auto call = portal->createMethodCall(chooser_interface, saving ? "SaveFile" : "OpenFile");
    call << std::string() << shape.title << options;
    auto reply = portal->callMethod(call);
    sdbus::ObjectPath handle;
    reply >> handle;
    // An older portal may choose the request's path itself.
    if (handle != expected_path && !response.arrived) expected_path = handle;

    while (!response.arrived && !portal_gone) {
        if (connection.processPendingRequest()) continue;
        const auto poll_data = connection.getEventLoopPollData();
        pollfd descriptor{poll_data.fd, poll_data.events, 0};
        const int ready = ::poll(&descriptor, 1, poll_data.getPollTimeout());
        if (ready < 0 && errno != EINTR) break;
        if (ready > 0 && (descriptor.revents & (POLLHUP | POLLERR | POLLNVAL)) != 0 &&
            (descriptor.revents & POLLIN) == 0)
            break;
    }
    std::vector<std::filesystem::path> chosen;
    if (!response.arrived || response.code != 0) return chosen;
    for (const std::string& uri : response.uris) {
        std::optional<std::filesystem::path> path = path_of_file_uri(uri);
        if (!path) continue;
        chosen.push_back(shape.ensured_extension ? ensure_extension(*path, *shape.ensured_extension) : *path);
    }
    return chosen;
}

// Whether the bus's socket file is plainly not there. The bus library keeps
// a little memory of every connection it fails to make, so a missing bus is
// told without it where that is easy.
bool bus_socket_missing(const std::optional<std::string>& bus_address) {
    std::string address;
    if (bus_address) {
        address = *bus_address;
    } else if (const char* session = std::getenv("DBUS_SESSION_BUS_ADDRESS")) {
        address = session;
    } else {
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        if (runtime == nullptr) return true;
        address = fmt::format("unix:path={}/bus", runtime);
    }
    const std::optional<system_appearance::BusSocket> socket = system_appearance::find_bus_socket(address);
    if (!socket || socket->abstract) return false;  // left to the library
    std::error_code error;
    return !std::filesystem::exists(socket->name, error);
}

studio::FileDialogAnswer run_on(const DialogShape& shape, const std::optional<std::filesystem::path>& start_folder,
                                const std::optional<std::string>& bus_address) {
    // A chooser that cannot be reached or refuses is the same as a cancel.
    if (bus_socket_missing(bus_address)) return studio::FileDialogAnswer{};
    try {
        std::unique_ptr<sdbus::IConnection> connection =
            bus_address ? sdbus::createSessionBusConnectionWithAddress(*bus_address)
                        : sdbus::createSessionBusConnection();
        return studio::FileDialogAnswer{ask_portal(*connection, shape, start_folder), std::nullopt};
    } catch (const sdbus::Error&) {
        return studio::FileDialogAnswer{};
    }
}

}  // namespace file_chooser

DialogShape dialog_shape(const studio::FileDialogRequest& request) {
    DialogShape shape = file_chooser::shape_of(request.kind);
    if (shape.ensured_extension && request.proposed_name)
        shape.proposed_file = *request.proposed_name + "." + *shape.ensured_extension;
    return shape;
}

std::filesystem::path ensure_extension(const std::filesystem::path& path, std::string_view extension) {
    const std::filesystem::path name = path.filename();
    const std::string& text = name.native();
    if (!name.empty() && text != "." && text != "..") {
        const auto after = paths::split_name(text).extension;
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
    auto [sender, receiver] = ring::make_channel<studio::FileDialogAnswer>();
    studio::FileDialogJob job{std::move(receiver), started.process};
    const DialogShape shape = dialog_shape(request);
    try {
        std::thread([shape, start_folder, sender, process = started.process]() mutable {
            base::name_this_thread("process-file-dialog");
            sender.send(run_file_dialog(shape, start_folder));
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
