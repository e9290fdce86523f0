/*
 * Runs one start of the studio program, from its arguments to an exit status. Help and version are
 * answered before anything else is parsed, and a refused command line ends with status 2 before
 * any folder or journal is touched. A snapshot request renders with do-nothing account,
 * announcement and presence services and then returns. Otherwise a start line goes into the
 * journal and the instance is claimed, unless the run is measured. A start that finds the instance
 * held elsewhere hands its project and link over and ends; in every other case the studio runs and
 * takes the claim with it.
 */
#include "application/startup/studio_main.hpp"

#include <unistd.h>

#include <chrono>
#include <optional>
#include <variant>

#include "application/instance/claim.hpp"
#include "application/snapshot/snapshot_writer.hpp"
#include "application/startup/build_identity.hpp"
#include "application/startup/null_services.hpp"
#include "application/startup/run_studio.hpp"
#include "application/startup/start_record.hpp"
#include "application/startup/startup_failure.hpp"
#include "application/startup/studio_command_line.hpp"
#include "application/startup/system_language.hpp"
#include "base/text.hpp"
#include "platform/process/process.hpp"

namespace morvalet::application {

namespace studio_main_steps {

// What the studio prints steers nothing on the terminal, whatever a file
// put into it; the line feeds are the program's own.
void print(int fd, std::string_view text) { (void)process::write_all(fd, base::terminal_lines(text)); }

}  // namespace studio_main_steps

int studio_main(std::span<const std::string> arguments) {
    using studio_main_steps::print;
    const auto start_instant = std::chrono::steady_clock::now();

    switch (first_pass(arguments)) {
        case FirstPassAnswer::Version: print(STDOUT_FILENO, version_text(build_identity()) + "\n"); return 0;
        case FirstPassAnswer::Help: print(STDOUT_FILENO, std::string(usage_text()) + "\n"); return 0;
        case FirstPassAnswer::None: break;
    }
    auto parsed = parse_command_line(arguments);
    if (!parsed) {
        print(STDERR_FILENO, parsed.error() + "\n");
        return 2;
    }
    const CommandLine& line = *parsed;
    // Settled before the snapshot branch, although snapshots do not use the folders for a journal
    // or a claim. With no folders, no start line is written and no claim is tried.
    const auto folders = settle_home_folders(line.home);

    // Snapshots open no journal and claim nothing: they may run beside a
    // studio of the same home.
    if (line.snapshot) {
        const snapshot::SnapshotOptions options{*line.snapshot,
                                                line.width,
                                                line.height,
                                                line.scale,
                                                line.interface_scale,
                                                line.scene,
                                                line.theme,
                                                line.appearance == AppearanceChoice::Light,
                                                line.instruments,
                                                line.measure,
                                                system_language()};
        NoAccountServices account;
        NoAnnouncementServices announcements;
        NoPresenceServices presence;
        auto written = snapshot::write_snapshots(options, start_instant, {&account, &announcements, &presence});
        if (!written) {
            show_startup_failure(std::nullopt, written.error());
            return 1;
        }
        for (const std::string& printed : *written) print(STDOUT_FILENO, printed + "\n");
        return 0;
    }

    std::optional<StartRecord> record;
    // The record is kept so that a failed run can point the failure report at the journal it
    // opened.
    if (folders) record.emplace(write_start_line(*folders));

    std::optional<instance::Claimed> claim;
    // A measured run claims nothing, so it never hands over and may run beside a studio that
    // already holds the instance.
    if (folders && !line.measure) {
        auto outcome = instance::claim(instance::instance_folder(folders->local));
        // Any outcome other than these two falls through, and the studio runs without a claim.
        if (auto* claimed = std::get_if<instance::Claimed>(&outcome)) {
            claim = std::move(*claimed);
        } else if (auto* held = std::get_if<instance::HeldElsewhere>(&outcome)) {
            // A failed hand-over is silent: this start runs a studio of its own.
            if (instance::hand_over(held->folder, line.project, line.link)) return 0;
        }
    }

    auto ran = run_studio(StudioRun{start_options(line), folders, line.measure, start_instant, std::move(claim)});
    if (!ran) {
        show_startup_failure(record ? record->opened_journal() : std::nullopt, ran.error());
        return 1;
    }
    return 0;
}

}  // namespace morvalet::application
