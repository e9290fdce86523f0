/*
 * Turns the open project's history into the pop-up's texts. Both queries go through line_of, which
 * gives null when no studio is pointed at or no project is open, and then ask the versioning
 * questions of that line. earlier_values collapses repeated neighbours, prefers a plug-in's own
 * text for a knob's value over the generic words, and stops at most_earlier_values rows.
 */
#include "application/home/field_history.hpp"

#include <span>
#include <string>
#include <utility>

#include "application/studio/record/studio.hpp"
#include "model/device.hpp"
#include "versioning/line_of_work.hpp"
#include "versioning/line_questions.hpp"
#include "versioning/words.hpp"

namespace morvalet::home {

namespace field_history {

// The line of work in use of the studio's open project; null on the start
// screen. The questions only read it.
const versioning::History* line_of(const studio::Studio* studio) {
    // No studio pointed at gives the same empty answer as the start screen.
    if (!studio) return nullptr;
    return const_cast<studio::Studio*>(studio)->history();
}

// A plug-in's own text for a knob's number, when the studio knows it.
const std::string* plugin_text(const studio::Studio& studio, const model::ProjectRecord& song,
                               const command::Field& field, const command::FieldValue& value) {
    // Each check below falls back to null, so the caller uses the generic words: only a plug-in
    // device's parameter, named by a knob id and set to a number, can have a text of its own.
    if (field.kind != command::FieldKind::device_parameter || !field.parameter) return nullptr;
    const auto device = song.devices.find(field.object);
    if (device == song.devices.end() || !device->second.plugin) return nullptr;
    const auto knob = device::plugin_knob_id(field.parameter->text());
    if (!knob) return nullptr;
    const auto* parameter = std::get_if<command::field_value::Parameter>(&value);
    if (!parameter) return nullptr;
    const double* number = parameter->value.as_number();
    if (!number) return nullptr;
    // Looked up by the device, the knob and the number, so a value with no text noted for it gives
    // null.
    return studio.view_state.knob_texts.find(field.object, *knob, *number);
}

}  // namespace field_history

std::optional<std::string> FieldHistoryTexts::last_change(const std::vector<model::ObjectId>& objects) const {
    const versioning::History* line = field_history::line_of(studio_);
    if (!line) return std::nullopt;
    const auto change = versioning::last_change(*line, std::span<const model::ObjectId>(objects));
    if (!change) return std::nullopt;
    return studio_->format("history-last-change",
                           {{"edit", studio::edit_kind_text(*studio_, change->kind)},
                            {"when", studio_->describe_version_time(change->stamp.physical, change->here)}});
}

std::vector<studio::EarlierValue> FieldHistoryTexts::earlier_values(const command::Field& field) const {
    std::vector<studio::EarlierValue> rows;
    const versioning::History* line = field_history::line_of(studio_);
    if (!line) return rows;
    const model::ProjectRecord& song = versioning::current_project(*line);
    // Items come newest first: for the values -12, -9, -12, -12 the rows are -12, -9 and -12.
    for (const versioning::EarlierValue& item : versioning::earlier_values(*line, field)) {
        // Only a run of one value collapses; the same value coming back
        // later gets a row again.
        if (!rows.empty() && command::field_values_equal(rows.back().value, item.to)) continue;
        studio::EarlierValue row;
        const std::string* own = field_history::plugin_text(*studio_, song, field, item.to);
        // The plug-in's text wins over the generic words, which describe the value against the
        // project as it is now.
        row.label = own ? *own : versioning::value_words(song, item.to);
        row.detail = studio_->describe_version_time(item.stamp.physical, item.here);
        row.value = item.to;
        rows.push_back(std::move(row));
        // Counted after the push, so the list ends at most_earlier_values rows even when older
        // values remain.
        if (rows.size() == most_earlier_values) break;
    }
    return rows;
}

}  // namespace morvalet::home
