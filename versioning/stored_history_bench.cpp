// Loading a long stored history, and saving it again after one edit.
//
// The project: 64 tracks, one clip showing a content of 20000 notes, and a
// journal of 100000 renames with a checkpoint 255 transactions before the end,
// as the history takes one every 256. Loading reads every transaction and
// replays only those after the checkpoint; a save after one edit writes one
// transaction, the segments, the head and the reference.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <system_error>

#include "model/project.hpp"
#include "storage/store.hpp"
#include "versioning/load_history.hpp"
#include "versioning/materialize.hpp"
#include "versioning/write_history.hpp"

namespace morvalet::versioning {
namespace {

namespace fs = std::filesystem;
namespace o = command::operation;
namespace fv = command::field_value;

constexpr std::size_t journal_length = 100000;
constexpr std::size_t track_count = 64;
constexpr std::size_t note_count = 20000;
constexpr std::uint64_t creator = 9;

Timestamp stamp_of(std::size_t i) { return {1000 + i, 0, creator}; }

Transaction rename(std::size_t i) {
    Covers seen;
    if (i > 0) commands::raise_covers(seen, stamp_of(i - 1));
    return Transaction{std::nullopt,
                       {o::Assign{command::Field::song(command::FieldKind::project_name), fv::Name{"Untitled"},
                                  fv::Name{"Take " + std::to_string(i)}}},
                       stamp_of(i),
                       std::move(seen),
                       command::EditKind::rename_project};
}

model::ProjectRecord big_song() {
    model::IdAllocator ids{creator, 1};
    model::ProjectRecord song = *model::new_project(ids);
    const model::ObjectId master = song.master;
    model::ObjectId first_track{};
    for (std::size_t t = 0; t < track_count; ++t) {
        model::TrackRecord track;
        track.id = *ids.allocate();
        track.parent = master;
        track.order = *model::OrderKey::from_bytes({static_cast<std::uint8_t>(t + 1)});
        track.name = "Track " + std::to_string(t + 1);
        if (t == 0) first_track = track.id;
        song.tracks.emplace(track.id, track);
    }
    model::NoteMap notes;
    for (std::size_t n = 0; n < note_count; ++n) {
        const model::ObjectId id = *ids.allocate();
        notes.emplace(id, model::NoteRecord{id, 4800 + static_cast<std::int32_t>(n % 24) * 100,
                                            rational::exact(static_cast<std::int64_t>(n), 4),
                                            rational::exact(1, 4), 100});
    }
    const model::ObjectId content = *ids.allocate();
    song.contents.emplace(content, model::ContentRecord{std::move(notes)});
    const model::ObjectId clip = *ids.allocate();
    song.clips.emplace(clip, *model::clip_new("Long", clip, first_track, content, rational::exact(0, 1),
                                              rational::exact(static_cast<std::int64_t>(note_count), 4)));
    return song;
}

struct StoredProject {
    fs::path root;
    std::optional<store::Store> store;
    ContentHash head;
};

// Removes the benchmark's store when the program ends: it holds some 200,000
// files, in memory where /dev/shm is used.
struct RemovedAtExit {
    fs::path root;
    ~RemovedAtExit() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// Made once: writing 100000 objects takes longer than any measurement.
StoredProject& stored_project() {
    static StoredProject project = [] {
        StoredProject made;
        std::string pattern = (fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path()) /
                              "history-bench-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        made.root = pattern;
        ::setenv("XDG_RUNTIME_DIR", pattern.c_str(), 1);
        made.store.emplace(*store::Store::open(made.root / "store"));

        History history;
        history.replica = creator;
        history.stored.creator = creator;
        model::IdAllocator ids{creator, 1};
        history.stored.initial = *model::new_project(ids);
        for (std::size_t i = 0; i < journal_length; ++i) {
            commands::raise_covers(history.main.covers, stamp_of(i));
            add_to_journal(history.stored, rename(i));
        }
        Checkpoint checkpoint;
        checkpoint.state = big_song();
        const std::size_t covered = journal_length - 255;
        commands::raise_covers(checkpoint.covers, stamp_of(covered - 1));
        checkpoint.transaction_count = covered;
        history.stored.checkpoint = std::move(checkpoint);
        made.head = *write_whole_history(history, *made.store, "project");
        return made;
    }();
    static const RemovedAtExit removed{project.root};
    return project;
}

void BM_LoadHistory(benchmark::State& state) {
    StoredProject& project = stored_project();
    for (auto _ : state) {
        auto history = load_history(*project.store, project.head, creator);
        if (!history) state.SkipWithError(describe(history.error()).c_str());
        benchmark::DoNotOptimize(history);
    }
}
BENCHMARK(BM_LoadHistory)->Unit(benchmark::kMillisecond)->Iterations(3);

// The store reading alone: head, segments, every transaction, the checkpoint.
void BM_ReadStoredParts(benchmark::State& state) {
    StoredProject& project = stored_project();
    for (auto _ : state) {
        auto parts = load_stored_parts(*project.store, project.head);
        if (!parts) state.SkipWithError(describe(parts.error()).c_str());
        benchmark::DoNotOptimize(parts);
    }
}
BENCHMARK(BM_ReadStoredParts)->Unit(benchmark::kMillisecond)->Iterations(3);

// Counts the objects a save writes.
class CountingStore final : public HistoryStore {
public:
    explicit CountingStore(const store::Store& store) : store_(store) {}
    store::Result<ContentHash> write_bytes(std::span<const std::uint8_t> bytes) override {
        ++objects;
        return store_.write_bytes(bytes);
    }
    store::Status write_reference(const store::ReferenceName& name, const std::set<ContentHash>& hashes) override {
        return store_.write_reference(name, hashes);
    }
    std::size_t objects = 0;

private:
    const store::Store& store_;
};

void BM_SaveAfterOneEdit(benchmark::State& state) {
    StoredProject& project = stored_project();
    auto loaded = load_history(*project.store, project.head, creator);
    if (!loaded) {
        state.SkipWithError(describe(loaded.error()).c_str());
        return;
    }
    History history = std::move(*loaded);
    StoredObjects stored;
    CountingStore counting(*project.store);
    (void)write_history(prepare_write(history, stored), counting, "project", stored);
    std::size_t next = journal_length;
    std::size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        commands::raise_covers(history.main.covers, stamp_of(next));
        add_to_journal(history.stored, rename(next++));
        counting.objects = 0;
        state.ResumeTiming();
        auto head = write_history(prepare_write(history, stored), counting, "project", stored);
        if (!head) state.SkipWithError(describe(head.error()).c_str());
        objects = counting.objects;
    }
    state.counters["objects_written"] = static_cast<double>(objects);
}
BENCHMARK(BM_SaveAfterOneEdit)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace
}  // namespace morvalet::versioning
