// Reading and writing speed of the JSON engine on record-shaped text.
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::platform::json {
namespace {

// One record-shaped object, with fields that go through the u64, i32, u8, f64 and string readers.
struct Note {
    std::uint64_t replica = 0;
    std::uint64_t sequence = 0;
    std::int32_t pitch = 0;
    std::uint8_t velocity = 0;
    double start = 0;
    std::string name;
};

Result<Note> read_note(Reader& reader) {
    // A static table is built once, on the first call, and reused by every later read. Each entry
    // pairs a key with the member it fills and the reader method that parses it.
    static const RecordFields<Note> fields{"struct Note",
                                           {
                                               required("replica", &Note::replica, &Reader::read_u64),
                                               required("sequence", &Note::sequence, &Reader::read_u64),
                                               required("pitch", &Note::pitch, &Reader::read_i32),
                                               required("velocity", &Note::velocity, &Reader::read_u8),
                                               required("start", &Note::start, &Reader::read_f64),
                                               required("name", &Note::name, &Reader::read_string),
                                           }};
    return fields.read(reader);
}

std::string notes_text(int count) {
    // A fixed seed, so every run reads and writes the same text.
    std::mt19937_64 random(1);
    std::string out;
    Writer writer(out);
    writer.begin_array();
    for (int i = 0; i < count; ++i) {
        writer.begin_object()
            .key("replica").write_integer(random())
            .key("sequence").write_integer(static_cast<std::uint64_t>(i))
            .key("pitch").write_integer(static_cast<int>(random() % 128))
            .key("velocity").write_integer(static_cast<unsigned>(random() % 128))
            .key("start").write_f64(static_cast<double>(random() % 100000) / 960.0)
            .key("name").write_string("note \"" + std::to_string(i) + "\"")
            .end_object();
    }
    writer.end_array();
    return out;
}

void read_notes(benchmark::State& state) {
    // The text is built once, outside the timed loop, so only reading is measured; throughput is
    // iterations times the text's size.
    const std::string text = notes_text(10'000);
    for (auto _ : state) {
        auto notes = read_document(text, [](Reader& reader) { return read_list(reader, read_note); });
        benchmark::DoNotOptimize(notes);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(read_notes);

// Generating the random fields is timed together with the writing, since the text is rebuilt in
// each iteration.
void write_notes(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        const std::string text = notes_text(10'000);
        bytes += text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(write_notes);

void write_floats(benchmark::State& state) {
    // 4096 doubles drawn uniformly from [-1e6, 1e6) with a fixed seed.
    std::mt19937_64 random(2);
    std::vector<double> values(4096);
    for (auto& v : values) v = std::uniform_real_distribution<double>(-1e6, 1e6)(random);
    std::string out;
    for (auto _ : state) {
        // Clearing keeps the string's capacity, so after the first iteration appending does not
        // reallocate.
        out.clear();
        for (const double v : values) append_f64(out, v);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * values.size()));
}
BENCHMARK(write_floats);

}  // namespace
}  // namespace morvalet::platform::json
