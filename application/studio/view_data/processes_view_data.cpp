/*
 * Builds the rows of the process panel. First come the rows for the process list's jobs. Standing
 * rows follow for failed instrument loads, a missing or newer catalogue, failed installations, a
 * failed save, a paused sync and the last status message. list_processes pulls job rows one at a
 * time from next_process_row, which skips young automatic syncs and picks each row's text by kind.
 * process_lines renders labels and shows a numeric instrument argument by its catalogue name. Each
 * standing row has a fixed id or an id offset by position, so the view can keep track of it
 * between calls.
 */
#include "views/view_model/processes_view_data.hpp"

#include <charconv>
#include <chrono>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "application/studio/jobs/export_results.hpp"
#include "application/studio/record/studio.hpp"
#include "model/device.hpp"
#include "model/project.hpp"

namespace morvalet::studio {

namespace processes_view_data {

// An automatic synchronisation shows only once it has run this long, so
// that the quick ones never flash in the status bar.
constexpr std::chrono::nanoseconds hidden_sync_time = std::chrono::milliseconds(1500);

// A catalogue number written in decimal (a leading "+" allowed), 1 or more.
std::optional<std::uint32_t> instrument_number(std::string_view text) {
    // From "+12" the plus goes; a lone "+" is then empty and rejected.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    // Checking the digits first rejects signs and letters; "12a" and "-12" fail here.
    for (const char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint32_t number = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // An overflow such as 4294967296 sets an error and is rejected; zero is not a number. Leading
    // zeros pass, so "012" is 12.
    if (error != std::errc{} || end != text.data() + text.size() || number == 0) return std::nullopt;
    return number;
}

ProcessRowState state_of(const processes::Process& process) {
    // Cancellation is checked before the outcome, so a cancelled process shows as cancelled even
    // if it has an outcome. Any outcome on an ended process is a failure.
    if (!process.ended()) return {ProcessRowState::Running{}};
    if (process.cancelled()) return {ProcessRowState::Cancelled{}};
    if (auto outcome = process.outcome()) return {ProcessRowState::Failed{std::move(*outcome)}};
    return {ProcessRowState::Succeeded{}};
}

std::string_view argument_of(const processes::ProcessLabel& label, std::string_view name) {
    // The first argument with the name wins; with none the view is empty.
    for (const auto& [key, value] : label.arguments)
        if (key == name) return value;
    return {};
}

ProcessRow standing_row(std::string text, std::string detail, std::uint64_t id, ProcessKind kind) {
    // A standing row is always a failure with no known progress and no cancel button; `detail` is
    // the failure's text.
    return ProcessRow{std::move(text), {ProcessRowState::Failed{std::move(detail)}}, false, 0.0f, id, false, kind};
}

bool song_plays_sampled_instrument(const model::ProjectRecord& song) {
    for (const auto& [id, track] : song.tracks) {
        const auto settings = model::track_instrument_settings(song, id);
        // One track playing a sampled instrument is enough.
        if (settings && std::holds_alternative<model::InstrumentSettings::Sampled>(settings->value)) return true;
    }
    return false;
}

std::string sync_pause_text(const Studio& studio, const SyncPause& pause) {
    return std::visit(
        [&](const auto& reason) -> std::string {
            using Reason = std::decay_t<decltype(reason)>;
            if constexpr (std::is_same_v<Reason, sync_pause::NoPlan>) {
                return studio.format("sync-paused-no-plan");
            } else if constexpr (std::is_same_v<Reason, sync_pause::ReadOnly>) {
                // A read-only pause without an end has its own text; with one, only the date part
                // of the timestamp is shown.
                if (!reason.until) return studio.format("sync-paused-read-only-undated");
                const std::string date = date_part(*reason.until);
                return studio.format("sync-paused-read-only", {{"date", date}});
            } else if constexpr (std::is_same_v<Reason, sync_pause::Full>) {
                // Both figures are needed; if either is missing the text says the use is unknown.
                if (!reason.used || !reason.allowed) return studio.format("sync-paused-full-unknown");
                const std::string used = gigabytes_text(*reason.used);
                const std::string allowed = gigabytes_text(*reason.allowed);
                return studio.format("sync-paused-full", {{"used", used}, {"allowed", allowed}});
            } else if constexpr (std::is_same_v<Reason, sync_pause::StudioTooOld>) {
                return studio.format("sync-paused-studio-too-old");
            } else if constexpr (std::is_same_v<Reason, sync_pause::Gone>) {
                return studio.format("sync-paused-gone");
            } else if constexpr (std::is_same_v<Reason, sync_pause::AnotherSong>) {
                return studio.format("sync-paused-another-song");
            } else if constexpr (std::is_same_v<Reason, sync_pause::Limit>) {
                return studio.format("sync-paused-limit");
            } else if constexpr (std::is_same_v<Reason, sync_pause::Damaged>) {
                return studio.format("sync-paused-damaged");
            } else if constexpr (std::is_same_v<Reason, sync_pause::Newer>) {
                return studio.format("sync-paused-newer");
            } else if constexpr (std::is_same_v<Reason, sync_pause::SecondLine>) {
                return studio.format("sync-paused-second-line");
            } else if constexpr (std::is_same_v<Reason, sync_pause::Disk>) {
                return studio.format("sync-paused-disk", {{"reason", reason.reason}});
            } else {
                // Any remaining reason is a refusal and shows the reason's own text.
                return studio.format("sync-paused-refused", {{"reason", reason.reason}});
            }
        },
        pause);
}

}  // namespace processes_view_data

std::string Studio::instrument_name(std::uint32_t number) const {
    if (instruments)
        if (const auto* entry = instruments->entry(number)) return entry->name;
    // Without a library, or for a number the catalogue lacks, the number is shown in decimal.
    return std::to_string(number);
}

std::string Studio::instrument_in_song(std::uint32_t number) const {
    const model::ProjectRecord* shown = song();
    std::string tracks;
    if (shown)
        for (const model::TrackRecord* track : model::tracks_in_order(*shown)) {
            const auto settings = model::track_instrument_settings(*shown, track->id);
            const auto* sampled =
                settings ? std::get_if<model::InstrumentSettings::Sampled>(&settings->value) : nullptr;
            if (!sampled || sampled->instrument != number) continue;
            if (!tracks.empty()) tracks += ", ";
            tracks += track->name;
        }
    const auto* entry = instruments ? instruments->entry(number) : nullptr;
    // When no track plays the instrument, the result is its catalogue name, or its number.
    if (tracks.empty()) return entry ? entry->name : std::to_string(number);
    // The catalogue name follows in parentheses unless it is exactly the joined text. For example,
    // tracks "Voice" and "Lead" playing an instrument named "Grand" give "Voice, Lead (Grand)".
    if (entry && entry->name != tracks) tracks += " (" + entry->name + ")";
    return tracks;
}

std::string Studio::process_lines(const processes::ProcessLabel& label) const {
    std::vector<std::string_view> values;
    values.reserve(label.arguments.size());
    for (const auto& [name, value] : label.arguments) {
        std::string_view shown = value;
        // Only an "instrument" argument that parses as a catalogue number is replaced, and only if
        // an entry has that number. Otherwise the argument's own text is kept.
        if (name == "instrument" && instruments)
            if (const auto number = processes_view_data::instrument_number(value))
                for (const formats::CatalogEntry& entry : instruments->entries())
                    if (entry.number == *number) {
                        shown = entry.name;
                        break;
                    }
        values.push_back(shown);
    }
    std::vector<localization::MessageArgument> arguments;
    arguments.reserve(values.size());
    // `values` holds one view per argument in the same order, so index i pairs each name with its
    // shown value. The views point into the label or the catalogue entries, which outlive the
    // call.
    for (std::size_t i = 0; i < values.size(); ++i) arguments.emplace_back(label.arguments[i].first, values[i]);
    return localization::format_message(localizer, label.message, arguments);
}

std::optional<ProcessRow> Studio::next_process_row(const std::vector<processes::ProcessList::Row>& rows,
                                                   std::size_t& next) const {
    // `next` is advanced past every row read, skipped ones included, so the next call resumes
    // after them.
    while (next < rows.size()) {
        const processes::ProcessList::Row& row = rows[next++];
        const processes::Process& process = *row.process;
        // An automatic sync's row stays hidden for its first 1.5 s. A sync the person asked for
        // shows at once. The comparison is strict, so a sync exactly 1.5 s old shows.
        if (project.open && sync && sync->job && !sync->job->asked_by_person && sync->job->process_id == row.id &&
            clocks.monotonic() - sync->job->started < processes_view_data::hidden_sync_time)
            continue;
        const processes::ProcessLabel& label = process.label();
        ProcessRow shown;
        shown.kind = process_kind(label.message);
        shown.state = processes_view_data::state_of(process);
        if (auto* done = std::get_if<ProcessRowState::Succeeded>(&shown.state.value);
            done && shown.kind == ProcessKind::Exporting) {
            shown.text = format("export-done", {{"path", processes_view_data::argument_of(label, "path")}});
            for (const ExportEntry& entry : exports)
                if (entry.process_id == row.id) done->remark = silent_parts_text(*this, entry.silent);
        } else if (shown.kind == ProcessKind::Exporting &&
                 std::holds_alternative<ProcessRowState::Cancelled>(shown.state.value))
            shown.text = format("export-cancelled");
        else
            shown.text = process_lines(label);
        const std::optional<float> progress = process.progress();
        // An export's or instrument's bar shows from the start, empty while
        // the progress is unknown.
        const bool always_a_bar = shown.kind == ProcessKind::Exporting || shown.kind == ProcessKind::Instrument;
        // Any other kind shows a bar only once the process reports progress.
        shown.progress_known = always_a_bar || progress.has_value();
        shown.progress = progress.value_or(0.0f);
        shown.id = row.id;
        // A process can be cancelled only while it runs and only if its flags allow it.
        shown.cancellable = process.flags().cancellable && !process.ended();
        return shown;
    }
    return std::nullopt;
}

std::vector<ProcessRow> Studio::list_processes() const {
    std::vector<ProcessRow> rows;
    const std::vector<processes::ProcessList::Row> listed = processes->rows();
    // The reserve is a size guess; more rows than that are still appended.
    rows.reserve(listed.size() + 4);
    std::size_t next = 0;
    while (auto row = next_process_row(listed, next)) rows.push_back(std::move(*row));

    using processes_view_data::standing_row;
    if (instruments) {
        std::uint64_t position = 0;
        // Position counts every loading state, not only failed ones, so a failed instrument's row
        // id depends on its place among all loads: the second one begun gets standing_row_ids + 1.
        for (const auto& [number, load] : instruments->loading_states()) {
            if (load.failed) {
                std::string detail = format("process-instrument-unusable");
                if (const auto note = instruments->notes().find(number); note != instruments->notes().end())
                    detail += " (" + note->second + ")";
                rows.push_back(standing_row(
                    process_lines({"process-loading-instrument", {{"instrument", std::to_string(number)}}}),
                    std::move(detail), standing_row_ids + position, ProcessKind::Instrument));
            }
            ++position;
        }
    }
    const model::ProjectRecord* shown = song();
    // The missing-catalogue row shows only when the song plays a sampled instrument and no
    // catalogue entries are at hand.
    if (shown && (!instruments || instruments->entries().empty()) &&
        processes_view_data::song_plays_sampled_instrument(*shown)) {
        const bool folder = instruments && instruments->folder();
        // Without a folder the title says all there is; the library's own
        // English note would only say it again.
        rows.push_back(standing_row(format(folder ? "process-catalogue-unreachable" : "process-instruments-missing"),
                                    folder ? instruments->message().value_or(std::string()) : std::string(),
                                    catalogue_missing_row, ProcessKind::Other));
    }
    if (instruments && instruments->newer_catalogue())
        rows.push_back(standing_row(format("process-catalogue-newer"), format("process-catalogue-newer-description"),
                                    catalogue_newer_row, ProcessKind::Other));
    if (instruments) {
        std::uint64_t position = 0;
        // Here position counts only the installations whose status really is Failed, since entries
        // that are not skip the increment.
        for (const std::uint32_t number : instruments->failed_installations()) {
            const instruments::InstrumentStatus status = instruments->status(number);
            const auto* failed = std::get_if<instruments::InstrumentStatus::Failed>(&status.value);
            if (!failed) continue;
            // An unreachable source gets its own text. Any other failure shows its text, or
            // "stopped" when it has none.
            std::string detail = failed->kind == instruments::InstallOutcome::Kind::Unreachable
                                     ? format("process-instrument-unreachable")
                                 : failed->text.empty() ? std::string("stopped")
                                                        : failed->text;
            rows.push_back(standing_row(
                process_lines({"process-installing-instrument", {{"instrument", std::to_string(number)}}}),
                std::move(detail), installation_problem_rows + position, ProcessKind::Instrument));
            ++position;
        }
    }
    if (project.open && project.open->last_failure())
        rows.push_back(standing_row(format("process-saving"), *project.open->last_failure(), failed_save_row,
                                    ProcessKind::Saving));
    if (project.open && sync && sync->pause)
        rows.push_back(standing_row(format("process-sync-name"), processes_view_data::sync_pause_text(*this, *sync->pause),
                                    sync_paused_row, ProcessKind::Other));
    // The last status shows while last_status_at is set. It is a failure or a success by
    // last_status_problem.
    if (!status.empty() && last_status_at) {
        // A failure's message is its own text: the row has no detail.
        const ProcessRowState state = last_status_problem ? ProcessRowState{ProcessRowState::Failed{}}
                                                          : ProcessRowState{ProcessRowState::Succeeded{}};
        rows.push_back(ProcessRow{status.back(), state, false, 0.0f, last_status_row, false, ProcessKind::Other});
    }
    return rows;
}

}  // namespace morvalet::studio
