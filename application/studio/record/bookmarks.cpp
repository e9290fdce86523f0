/*
 * Studio commands for bookmarks kept in the project's history. They set a bookmark, open a
 * bookmark as a new idea, and list bookmarks for display. The same file also changes key bindings.
 * Each history command returns early when there is no history, and reports a refusal from the
 * versioning layer as status.
 */
#include "application/studio/record/bookmarks.hpp"

#include <chrono>
#include <utility>
#include <variant>

#include "application/studio/record/age_text.hpp"
#include "application/studio/record/studio.hpp"
#include "application/studio/requests/track_requests.hpp"
#include "document/random_id.hpp"
#include "versioning/history_error.hpp"
#include "versioning/ideas.hpp"

namespace morvalet::studio {

void Studio::set_bookmark() {
    auto* line = history();
    if (!line) return;
    // The name's number is the count plus one: with two bookmarks called Verse and Chorus, the new
    // one is numbered 3.
    const auto count = versioning::list_bookmarks(*line).size();
    auto name = created_name(*this, "bookmark-name", {{"count", count + 1}});
    // When no name can be made, nothing is bookmarked.
    if (!name) return;
    const auto named = versioning::name_version(*line, *name, clocks.wall_milliseconds());
    if (!named) {
        report_refusal(named.error());
        return;
    }
    // The bookmark lives in the history, so it is kept only by a save.
    project.last_edit = clocks.monotonic();
    project.open->mark_unsaved();
    push_status(format("bookmark-set", {{"name", *name}}));
}

void Studio::try_again_from_bookmark(std::size_t index) {
    auto* line = history();
    if (!line) return;
    const auto bookmarks = versioning::list_bookmarks(*line);
    if (index >= bookmarks.size()) {
        push_status(format("bookmark-gone"));
        return;
    }
    const versioning::Bookmark& bookmark = bookmarks[index];
    const auto started = versioning::start_idea(*line, bookmark.name, bookmark,
                                                versioning::IdeaId{document::new_random_id()},
                                                clocks.wall_milliseconds());
    if (!started) {
        report_refusal(started.error());
        return;
    }
    // Opening an idea counts as an edit: redo is switched off, the edit time is stamped and
    // after_edit runs once.
    redo_available = false;
    project.last_edit = clocks.monotonic();
    after_edit(*this);
    push_status(format("bookmark-opened", {{"name", bookmark.name}}));
}

std::vector<BookmarkRow> Studio::bookmark_rows() {
    std::vector<BookmarkRow> rows;
    auto* line = history();
    if (!line) return rows;
    const auto bookmarks = versioning::list_bookmarks(*line);
    const WallTime now = clocks.wall();
    // `index-- > 0` walks from size-1 down to 0 without wrapping, so three bookmarks give rows
    // with indexes 2, 1 and 0.
    for (std::size_t index = bookmarks.size(); index-- > 0;) {
        const WallTime set_at{std::chrono::duration_cast<WallTime::duration>(
            std::chrono::milliseconds(static_cast<std::int64_t>(bookmarks[index].when)))};
        rows.push_back({bookmarks[index].name, application::age_text(localizer, set_at, now), index});
    }
    return rows;
}

void Studio::change_key_binding(const KeyBindingChange& change) {
    // Without window services nothing changes, not even the in-memory bindings.
    if (!window_services) return;
    if (const auto* bind = std::get_if<KeyBindingChange::Bind>(&change.value))
        window_services->bind_key(key_bindings, bind->command, bind->shortcut);
    else if (const auto* reset = std::get_if<KeyBindingChange::Reset>(&change.value))
        key_bindings.user.erase(reset->command);
    else
        window_services->clear_custom_keys(key_bindings);
    // Without a home folder, the change lives only in memory for this run.
    if (!home) return;
    // The change stays in force for this run whether or not it is saved.
    const auto written = window_services->write_key_bindings(key_bindings, home->settings / "key-bindings.json");
    // A failed write is reported as a problem, with the reason text put into the message.
    if (!written) push_problem(format("status-key-bindings-not-saved", {{"reason", written.error()}}));
}

}  // namespace morvalet::studio
