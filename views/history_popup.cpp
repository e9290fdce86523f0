/*
 * Builds the earlier-values popup for one field of one object, anchored at the pressed value and
 * aligned right. It starts with a disabled caption when the history reports a last change. Next
 * comes an "Earlier values" section that lists each value the history holds for the field; a value
 * equal to the present one is checked and has no action. The menu always ends with an undo entry
 * for the object.
 */
#include "views/history_popup.hpp"

#include "commands/operation.hpp"
#include "localization/localizer.hpp"
#include "views/view_model/earlier_value.hpp"

namespace morvalet::history {

studio::PopupMenu earlier_values_popup(const studio::ViewModel& model, const command::Field& field,
                                       model::ObjectId object, std::string_view undo_message, render::Rect anchor) {
    // Dereferenced without a check, so a localizer is required here.
    const localization::Localizer& localizer = *model.localizer;
    // Absent when the object is gone: then no earlier value is the present one.
    std::optional<command::FieldValue> current;
    if (model.project) current = command::read_field(*model.project, field);

    studio::PopupMenu popup;
    popup.anchor = anchor;
    popup.align_right = true;
    std::vector<studio::MenuEntry>& entries = popup.entries;

    std::vector<studio::EarlierValue> values;
    // Without history there is neither a caption nor any earlier value, so the menu shows only the
    // "none" line and the undo entry.
    if (model.history) {
        if (std::optional<std::string> line = model.history->last_change({object})) {
            studio::MenuEntry caption;
            caption.label = std::move(*line);
            caption.disabled = true;
            entries.push_back(std::move(caption));
        }
        values = model.history->earlier_values(field);
    }

    std::string heading = localization::format_message(localizer, "history-earlier-values");
    // The disabled "none" line carries the section heading, so the heading still appears when the
    // list is empty.
    if (values.empty()) {
        studio::MenuEntry none;
        none.label = localization::format_message(localizer, "history-no-earlier-values");
        none.section = heading;
        none.disabled = true;
        entries.push_back(std::move(none));
    }
    for (std::size_t i = 0; i < values.size(); ++i) {
        studio::EarlierValue& earlier = values[i];
        studio::MenuEntry entry;
        entry.label = std::move(earlier.label);
        entry.description = std::move(earlier.detail);
        // Only the first value carries the heading, so the section title appears once.
        if (i == 0) entry.section = heading;
        // A repeated value that matches the present one is checked each time. A value of another
        // kind with the same number, such as Pan −6 against Volume −6, is not treated as equal in
        // the tests.
        entry.checked = current && command::field_values_equal(earlier.value, *current);
        // The present value restores nothing; choosing it only closes the menu.
        if (!entry.checked) entry.action = studio::Action{studio::Action::RestoreValue{std::move(earlier.value), field}};
        entries.push_back(std::move(entry));
    }

    studio::MenuEntry undo;
    undo.label = localization::format_message(localizer, undo_message);
    // Added whether or not the object still exists; the test for a missing object still gets this
    // entry.
    undo.action = studio::Action{studio::Action::UndoMine{{object}}};
    entries.push_back(std::move(undo));
    return popup;
}

}  // namespace morvalet::history
