/*
 * Gives tests a ProjectHistory that is just a song name and a list of edit strings, saved and
 * loaded through a real store. prepare_save picks the edits not yet written, judged by the count
 * of hashes in the StandInSaved state. StandInPrepared::write then stores each edit as a file,
 * writes a head file holding the name and the hex hashes of all written edits, and points the
 * reference at those files and the head. load_stand_in reads that head back line by line and
 * rebuilds the song.
 */
#pragma once
// A small history for the tests of opening and saving: a song name and a
// list of edits, each edit one stored file, and a head file that names the
// song and lists the edits. It writes and reads through the real store, so a
// head whose files are missing fails to load.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/project/history_seam.hpp"

namespace morvalet::document::testing {

struct StandInSong {
    std::string name;
    std::vector<std::string> edits;
    friend bool operator==(const StandInSong&, const StandInSong&) = default;
};

// Keeps, across saves, the hashes of every edit already stored, so that a later save writes only
// the new ones.
class StandInSaved final : public SavedState {
public:
    std::vector<units::ContentHash> written;  // the edits' files, in order
};

inline std::span<const std::uint8_t> bytes_of(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

inline versioning::HistoryError store_failure(store::StoreError error) {
    return {versioning::HistoryError::Store{std::move(error)}};
}

class StandInPrepared final : public PreparedSave {
public:
    // before_write lets a test run code on the saving thread at the moment a write starts.
    StandInPrepared(std::string name, std::vector<std::string> fresh, std::function<void()> before_write)
        : name_(std::move(name)), fresh_(std::move(fresh)), before_write_(std::move(before_write)) {}

    base::Result<units::ContentHash, versioning::HistoryError> write(const store::Store& store,
                                                                     const store::ReferenceName& reference,
                                                                     SavedStatePtr& saved) override {
        if (before_write_) before_write_();
        // Any saved state that is not a StandInSaved, including none, is replaced by an empty one,
        // so the written list starts from nothing.
        if (!dynamic_cast<StandInSaved*>(saved.get())) saved = std::make_unique<StandInSaved>();
        auto& state = static_cast<StandInSaved&>(*saved);
        for (const auto& edit : fresh_) {
            auto hash = store.write_bytes(bytes_of(edit));
            // On failure, hashes stored earlier in this call remain in the state, because `saved`
            // is taken by reference.
            if (!hash) return base::fail(store_failure(std::move(hash.error())));
            state.written.push_back(*hash);
        }
        // With fresh_ cleared, a second write on the same object stores no edits again and only
        // rewrites the head from the state.
        fresh_.clear();
        // The head is a marker line, then the song name, then one hex hash per edit. Every line
        // ends in a line feed, which load_stand_in requires.
        std::string head_text = "stand-in head\n" + name_ + "\n";
        for (const auto& hash : state.written) head_text += units::content_hash_to_hex(hash) + "\n";
        auto head = store.write_bytes(bytes_of(head_text));
        if (!head) return base::fail(store_failure(std::move(head.error())));
        // The reference names every edit file plus the head.
        std::set<units::ContentHash> needed(state.written.begin(), state.written.end());
        needed.insert(*head);
        if (auto set = store.write_reference(reference, needed); !set)
            return base::fail(store_failure(std::move(set.error())));
        return *head;
    }

private:
    std::string name_;
    std::vector<std::string> fresh_;
    std::function<void()> before_write_;
};

class StandInHistory final : public ProjectHistory {
public:
    explicit StandInHistory(StandInSong song) : song(std::move(song)) {}

    std::string project_name() const override { return song.name; }
    // The stand-in keeps no song records; only the name is its own.
    const model::ProjectRecord& current_song() const override {
        // record_ is mutable, so this const call can refresh the name on each call. The returned
        // reference lives as long as the history.
        record_.name = song.name;
        return record_;
    }
    std::unique_ptr<PreparedSave> prepare_save(const SavedState* saved) const override {
        const auto* state = dynamic_cast<const StandInSaved*>(saved);
        const std::size_t written = state ? state->written.size() : 0;
        // Example: with five edits and a state holding two hashes, fresh holds the last three
        // edits.
        std::vector<std::string> fresh(song.edits.begin() + static_cast<std::ptrdiff_t>(written), song.edits.end());
        // An empty state writes everything again.
        if (!state) fresh = song.edits;
        return std::make_unique<StandInPrepared>(song.name, std::move(fresh), before_write);
    }

    StandInSong song;
    std::function<void()> before_write;  // runs on the saving thread

private:
    mutable model::ProjectRecord record_;
};

// Builds a history with the given name and, by default, no edits.
inline std::unique_ptr<StandInHistory> stand_in(std::string name, std::vector<std::string> edits = {}) {
    return std::make_unique<StandInHistory>(StandInSong{std::move(name), std::move(edits)});
}

// Throws std::bad_cast when the history is not a StandInHistory.
inline StandInSong& song_of(ProjectHistory& history) { return dynamic_cast<StandInHistory&>(history).song; }

// The two trailing integers of the loader signature are ignored here.
inline base::Result<std::unique_ptr<ProjectHistory>, versioning::HistoryError> load_stand_in(
    const store::Store& store, const units::ContentHash& head, std::uint64_t, std::uint64_t) {
    auto bytes = store.read_file(head);
    if (!bytes) return base::fail(store_failure(std::move(bytes.error())));
    const std::string text(bytes->begin(), bytes->end());
    std::vector<std::string> lines;
    // Every line must end in a line feed, so text after the last line feed makes the head
    // malformed. An empty file gives no lines and then fails the check below.
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t lf = text.find('\n', at);
        if (lf == std::string::npos) return base::fail(versioning::malformed("no line feed"));
        lines.push_back(text.substr(at, lf - at));
        at = lf + 1;
    }
    if (lines.size() < 2 || lines[0] != "stand-in head") return base::fail(versioning::malformed("not a head"));
    StandInSong song{lines[1], {}};
    // Each remaining line must parse as a hash of a file the store can read, and its bytes become
    // one edit, in head order.
    for (std::size_t i = 2; i < lines.size(); ++i) {
        const auto hash = units::content_hash_from_hex(lines[i]);
        if (!hash) return base::fail(versioning::malformed("not a hash"));
        auto edit = store.read_file(*hash);
        if (!edit) return base::fail(store_failure(std::move(edit.error())));
        song.edits.emplace_back(edit->begin(), edit->end());
    }
    return std::unique_ptr<ProjectHistory>(std::make_unique<StandInHistory>(std::move(song)));
}

}  // namespace morvalet::document::testing
