/*
 * Turns the export reports from the output's mailbox into status or problem lines.
 * take_export_results drains the mailbox. For each report, export_result_text picks a message by
 * clipping, shortfall, or change. The report is matched to the first ended, untaken export of the
 * same path, which collects the silenced plugins. Such parts make the line a problem, otherwise it
 * is a status.
 */
#include "application/studio/jobs/export_results.hpp"

#include <cmath>
#include <string_view>
#include <vector>

#include "application/studio/record/studio.hpp"
#include "base/utf8.hpp"
#include "model/project.hpp"

namespace morvalet::studio {

// For example, "/a/b/" yields "/", "a", "b" and an empty element, so the name is "b". A bare "/"
// gives the empty string.
std::string export_file_name(const std::filesystem::path& path) {
    std::string last;
    for (const std::filesystem::path& part : path) {
        const std::string& text = part.native();
        // The root and the empty element a trailing separator leaves are no
        // components; neither is "." inside a path.
        if (text.empty() || text == "." || part == path.root_directory()) continue;
        last = text;
    }
    return base::lossy_utf8(last);
}

double to_one_decimal(float value) {
    // std::round takes halves away from zero.
    return std::round(static_cast<double>(value) * 10.0) / 10.0;
}

std::string export_result_text(const Studio& studio, const exporting::ExportReport& report) {
    const std::string name = export_file_name(report.path);
    // The render measures nothing, loudness or peak, when the mix is silent.
    if (!report.loudness || !report.peak) return studio.format("status-export-silent", {{"name", name}});

    const float over = report.over;
    const float short_by = report.short_by;
    const float change = report.change;
    std::string_view id = "status-export-measured";
    std::string track;
    // Clipping outranks shortfall, which outranks a change beyond ±0.05. A change of 0.04
    // therefore keeps the plain measured message.
    if (over > 0.0f) {
        id = "status-export-clips";
        const model::ProjectRecord* song = studio.song();
        if (song && report.loudest_track) {
            // If the loudest track is no longer in the song, the message falls back to clipping
            // without a track name.
            const auto found = song->tracks.find(*report.loudest_track);
            if (found != song->tracks.end()) {
                id = "status-export-clips-track";
                track = found->second.name;
            }
        }
    } else if (short_by > 0.05f) {
        id = "status-export-short";
    } else if (change < -0.05f) {
        id = "status-export-turned-down";
    } else if (change > 0.05f) {
        id = "status-export-turned-up";
    }

    // The change is given as an absolute value, because its direction is already carried by the
    // message id.
    std::vector<localization::MessageArgument> arguments{
        {"name", std::string_view(name)},
        {"loudness", to_one_decimal(*report.loudness)},
        {"peak", to_one_decimal(*report.peak)},
        {"change", std::abs(to_one_decimal(change))},
        {"short", to_one_decimal(short_by)},
        {"over", to_one_decimal(over)},
    };
    // Only the track-naming message takes the track argument.
    if (id == "status-export-clips-track") arguments.emplace_back("track", std::string_view(track));
    return localization::format_message(studio.localizer, id, arguments);
}

std::string silent_parts_text(const Studio& studio, const std::vector<SilentPart>& silent) {
    std::string text;
    for (const SilentPart& part : silent) {
        // The parts are joined by single spaces.
        if (!text.empty()) text += ' ';
        std::vector<localization::MessageArgument> arguments;
        for (const auto& [name, value] : part.arguments) arguments.emplace_back(name, std::string_view(value));
        text += localization::format_message(studio.localizer, part.message, arguments);
    }
    return text;
}

SilentPart silenced_part(const exporting::SilencedPlugin& plugin) {
    return SilentPart{std::string(exporting::silenced_message(plugin.reason)),
                      {{"plugin", plugin.plugin},
                       {"track", plugin.track},
                       {"time", exporting::song_time_text(plugin.second)}}};
}

namespace {

// The export a report comes from: the oldest one to that file that has
// ended and whose result has not been taken yet.
ExportEntry* export_of(std::vector<ExportEntry>& exports, const exporting::ExportReport& report) {
    // The report's path is compared as text with the "path" argument of each export's process
    // label.
    const std::string path = base::lossy_utf8(report.path.native());
    for (ExportEntry& entry : exports) {
        // Exports already taken are skipped, so two exports to one file each receive one report,
        // in list order.
        if (entry.result_taken || !entry.process || !entry.process->ended()) continue;
        for (const auto& [name, value] : entry.process->label().arguments)
            if (name == "path" && value == path) return &entry;
    }
    return nullptr;
}

}  // namespace

bool Studio::take_export_results() {
    // Without an output there is no mailbox, so nothing is taken.
    if (!output) return false;
    std::vector<exporting::ExportReport> taken = output->feeder.mailboxes().export_results->take();
    for (const exporting::ExportReport& report : taken) {
        std::string text = export_result_text(*this, report);
        ExportEntry* entry = export_of(exports, report);
        // A report whose export is not found is still shown, as a plain status.
        if (entry) {
            entry->result_taken = true;
            for (const exporting::SilencedPlugin& plugin : report.silenced)
                entry->silent.push_back(silenced_part(plugin));
        }
        // A file that lacks an instrument is no plain success: it says what
        // it left out, as a problem.
        if (entry && !entry->silent.empty()) {
            push_problem(text + ' ' + silent_parts_text(*this, entry->silent));
        } else {
            push_status(std::move(text));
        }
    }
    // True when at least one report was handled in this pass.
    return !taken.empty();
}

}  // namespace morvalet::studio
