#include "cli/render_command.hpp"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <thread>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/thread_name.hpp"
#include "cli/instruments.hpp"
#include "cli/opening.hpp"
#include "cli/plugins.hpp"
#include "localization/localizer.hpp"
#include "playback/plan/instrument_numbers.hpp"
#include "storage/store_error.hpp"

namespace morvalet::cli {
namespace {

// While standard error is a terminal, the export's progress as one line
// rewritten in place, cleared when the render ends so that nothing of it is
// left among the report's lines.
class ProgressLine {
public:
    explicit ProgressLine(std::shared_ptr<const processes::Process> process) {
        if (::isatty(STDERR_FILENO) != 1) return;
        thread_ = std::thread([this, process = std::move(process)] {
            base::name_this_thread("render progress");
            while (!done_.load()) {
                const float progress = process->progress().value_or(0.0f);
                show(fmt::format("\rrendering {:3.0f}%", 100.0f * std::clamp(progress, 0.0f, 1.0f)));
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            show("\r\x1b[K");
        });
    }
    ~ProgressLine() {
        done_.store(true);
        if (thread_.joinable()) thread_.join();
    }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

private:
    static void show(const std::string& text) {
        // A line that cannot be shown is not worth a failure.
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
    }

    std::atomic<bool> done_{false};
    std::thread thread_;
};

}  // namespace

std::string report_lines(const std::string& output, const render::Report& report) {
    std::string out = fmt::format("wrote {}\n", output);
    if (report.loudness && report.peak)
        out += fmt::format("loudness {:.1f} LUFS, true peak {:.1f} dB\n", *report.loudness, *report.peak);
    // A change that is not a number is not zero either.
    if (!(report.change == 0.0f)) out += fmt::format("level changed by {:.1f} dB\n", report.change);
    if (report.short_by > 0.05f)
        out += fmt::format("{:.1f} dB quieter than streaming plays: turning it up further would clip\n",
                           report.short_by);
    if (report.over > 0.0f) out += fmt::format("goes {:.1f} dB over full scale\n", report.over);
    // The studio's own sentences, in English.
    static const localization::Localizer english = localization::bundles_for_language("en");
    for (const exporting::SilencedPlugin& plugin : report.silenced) {
        const std::string time = exporting::song_time_text(plugin.second);
        out += localization::format_message(english, exporting::silenced_message(plugin.reason),
                                            {{"plugin", std::string_view(plugin.plugin)},
                                             {"track", std::string_view(plugin.track)},
                                             {"time", std::string_view(time)}}) +
               "\n";
    }
    return out;
}

Outcome render(const Options& options, const std::string& project, const std::string& output) {
    auto opened = open_project(options, project);
    if (!opened) return Outcome::failure(std::move(opened.error()));
    // The export replaces its output whole: over the project file or inside
    // the store it would destroy the very project it reads.
    if (is_part_of_project(*opened, output))
        return Outcome::failure(fmt::format("not rendered: {} is part of the project", store::path_text(output)));

    // A song without sampled instruments needs no library, nor a home folder.
    std::optional<instruments::Library> library;
    if (!plan::instrument_numbers(opened->song).empty()) {
        auto opened_library = open_library(options);
        if (!opened_library) return Outcome::failure(std::move(opened_library.error()));
        library = std::move(*opened_library);
    }
    std::optional<PluginSetup> plugins;
    if (song_has_plugins(opened->song)) {
        auto setup = open_plugins(options, opened->store_folder);
        if (!setup) return Outcome::failure(std::move(setup.error()));
        plugins = std::move(*setup);
    }

    const auto progress = std::make_shared<processes::Process>(processes::ProcessLabel{"process-exporting", {}},
                                                               processes::ProcessFlags{});
    const render::Settings settings{options.loop_only, options.float_samples, options.streaming, options.stems};
    base::Result<render::Report, render::RenderError> report = [&] {
        ProgressLine line(progress);
        return render::render_project(opened->song, opened->store_folder, output, settings, std::move(plugins),
                                      progress, library ? &*library : nullptr);
    }();
    if (!report) return Outcome::failure("not rendered: " + render::describe(report.error()));

    std::string text;
    for (const std::string& note : opened->notes) text += base::terminal_text(note) + "\n";
    text += report_lines(output, *report);
    return Outcome::report(std::move(text));
}

}  // namespace morvalet::cli
