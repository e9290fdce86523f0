#include "document/recordings/analysis_record.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::analysis {
namespace {
namespace fs = std::filesystem;

units::ContentHash hash_of(std::uint8_t first) {
    units::ContentHash hash{};
    for (std::size_t i = 0; i < hash.bytes.size(); ++i) hash.bytes[i] = static_cast<std::uint8_t>(first + i);
    return hash;
}

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void put(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

const Record full_record{.version = 1,
                         .seconds = 4.0,
                         .tempo = TempoRecord{.beats_per_minute = 120.0,
                                              .confidence = 0.85f,
                                              .first_beat = 0.25,
                                              .whole_bars = true},
                         .key = KeyRecord{.tonic = 9, .minor = true, .confidence = 0.4f},
                         .rhythmic = true};

constexpr std::string_view full_text =
    "{\n"
    "  \"version\": 1,\n"
    "  \"seconds\": 4.0,\n"
    "  \"tempo\": {\n"
    "    \"beats_per_minute\": 120.0,\n"
    "    \"confidence\": 0.85,\n"
    "    \"first_beat\": 0.25,\n"
    "    \"whole_bars\": true\n"
    "  },\n"
    "  \"key\": {\n"
    "    \"tonic\": 9,\n"
    "    \"minor\": true,\n"
    "    \"confidence\": 0.4\n"
    "  },\n"
    "  \"rhythmic\": true\n"
    "}";

TEST(AnalysisRecord, PathIsUnderTheFirstTwoDigitsOfTheHash) {
    const auto path = record_path("/s", hash_of(0xab));
    EXPECT_EQ(path.native(),
              "/s/analysis/ab/abacadaeafb0b1b2b3b4b5b6b7b8b9babbbcbdbebfc0c1c2c3c4c5c6c7c8c9ca.json");
}

TEST(AnalysisRecord, ReadsChecksAndCorrectsCachedFiles) {
    const std::string tempo_120 = R"({"beats_per_minute": 120.0, "confidence": 0.5, "first_beat": 0.1, "whole_bars": false})";
    const auto with = [](std::string_view version, std::string_view tempo, std::string_view key) {
        return "{\"version\": " + std::string(version) + ", \"seconds\": 3.5, \"tempo\": " + std::string(tempo) +
               ", \"key\": " + std::string(key) + ", \"rhythmic\": false}";
    };
    const auto tempo = [](std::string_view bpm, std::string_view confidence, std::string_view first) {
        return "{\"beats_per_minute\": " + std::string(bpm) + ", \"confidence\": " + std::string(confidence) +
               ", \"first_beat\": " + std::string(first) + ", \"whole_bars\": true}";
    };
    const auto key = [](std::string_view tonic) {
        return "{\"tonic\": " + std::string(tonic) + ", \"minor\": false, \"confidence\": 2}";
    };
    struct Case {
        std::string name;
        std::string text;
        std::optional<Record> expected;
    };
    const auto record = [](std::optional<TempoRecord> t, std::optional<KeyRecord> k) {
        return Record{.version = 1, .seconds = 3.5, .tempo = t, .key = k, .rhythmic = false};
    };
    const TempoRecord plain{120.0, 0.5f, 0.1, false};
    const std::vector<Case> cases = {
        {"version 1", with("1", tempo_120, "null"), record(plain, std::nullopt)},
        {"version 2", with("2", tempo_120, "null"), std::nullopt},
        {"version 0", with("0", tempo_120, "null"), std::nullopt},
        {"tempo 19.9", with("1", tempo("19.9", "0.5", "0"), "null"), std::nullopt},
        {"tempo 400.5", with("1", tempo("400.5", "0.5", "0"), "null"), std::nullopt},
        {"tempo 20", with("1", tempo("20", "0.5", "0"), "null"), record(TempoRecord{20.0, 0.5f, 0.0, true}, {})},
        {"tempo 400", with("1", tempo("400", "0.5", "0"), "null"), record(TempoRecord{400.0, 0.5f, 0.0, true}, {})},
        {"confidence 1.5, first beat -0.1", with("1", tempo("90", "1.5", "-0.1"), "null"),
         record(TempoRecord{90.0, 1.0f, 0.0, true}, {})},
        {"confidence -0.2", with("1", tempo("90", "-0.2", "2"), "null"), record(TempoRecord{90.0, 0.0f, 2.0, true}, {})},
        {"tonic 12", with("1", "null", key("12")), std::nullopt},
        {"tonic 11, confidence 2", with("1", "null", key("11")), record({}, KeyRecord{11, false, 1.0f})},
        {"tonic 256", with("1", "null", key("256")), std::nullopt},
        {"no tempo member", R"({"version": 1, "seconds": 3.5, "rhythmic": false, "other": [1, {"x": 2}]})",
         record({}, {})},
        {"no rhythmic", R"({"version": 1, "seconds": 3.5, "tempo": null, "key": null})", std::nullopt},
        {"tempo without whole_bars",
         with("1", R"({"beats_per_minute": 120, "confidence": 0.5, "first_beat": 0.1})", "null"), std::nullopt},
        {"array form", R"([1, 3.5, [120.0, 0.5, 0.1, false], null, false])", record(plain, {})},
        {"array form too short", R"([1, 3.5, null, null])", std::nullopt},
        {"doubled member", R"({"version": 1, "seconds": 3.5, "seconds": 3.5, "rhythmic": false})", std::nullopt},
        {"wrong type", R"({"version": 1, "seconds": "3.5", "rhythmic": false})", std::nullopt},
        {"negative seconds", R"({"version": 1, "seconds": -1, "rhythmic": false})", std::nullopt},
        {"negative zero seconds", R"({"version": 1, "seconds": -0.0, "rhythmic": false})",
         Record{.seconds = -0.0}},
        {"trailing text", with("1", "null", "null") + " x", std::nullopt},
        {"not JSON", "{\"version\": 1,", std::nullopt},
    };
    base::testing::TemporaryFolder store;
    for (const Case& c : cases) {
        const auto hash = hash_of(static_cast<std::uint8_t>(&c - cases.data()));
        const auto path = record_path(store.path(), hash);
        put(path, c.text);
        EXPECT_EQ(read_record(store.path(), hash), c.expected) << c.name;
        // Reading never repairs the file, even where it corrected the values.
        EXPECT_EQ(contents(path), c.text) << c.name;
    }
    EXPECT_EQ(read_record(store.path(), hash_of(200)), std::nullopt) << "missing file";
}

TEST(AnalysisRecord, WritesTheExactLayoutAndReadsItBack) {
    base::testing::TemporaryFolder store;
    const Record bare{.version = 1, .seconds = 1e-7, .tempo = {}, .key = {}, .rhythmic = false};
    struct Case {
        Record record;
        std::string_view text;
    };
    for (const Case& c : {Case{full_record, full_text},
                          Case{bare, "{\n  \"version\": 1,\n  \"seconds\": 1e-7,\n  \"tempo\": null,\n"
                                     "  \"key\": null,\n  \"rhythmic\": false\n}"}}) {
        const auto hash = hash_of(c.record.tempo ? 1 : 2);
        ASSERT_TRUE(write_record(store.path(), hash, c.record));
        const auto path = record_path(store.path(), hash);
        EXPECT_EQ(contents(path), c.text);
        EXPECT_EQ(read_record(store.path(), hash), c.record);
    }
    // Python's JSON reader judges both files in one start, which is slow on a busy machine.
    const std::string files = "'" + record_path(store.path(), hash_of(1)).native() + "' '" +
                              record_path(store.path(), hash_of(2)).native() + "'";
    EXPECT_EQ(base::testing::command_output(
                  "python3 -c 'import json, sys\nfor f in sys.argv[1:]: json.load(open(f))\nprint(\"ok\")' " + files),
              "ok\n");
}

TEST(AnalysisRecord, WritesNullForValuesThatAreNotFinite) {
    Record record = full_record;
    record.tempo->first_beat = std::numeric_limits<double>::infinity();
    EXPECT_NE(record_text(record).find("\"first_beat\": null,"), std::string::npos);
}

TEST(AnalysisRecord, AFolderThatCannotBeMadeFailsAndWritesNothing) {
    base::testing::TemporaryFolder store;
    put(store / "analysis", "a file where the folder should be");
    const auto written = write_record(store.path(), hash_of(3), full_record);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().code, ENOTDIR);
    EXPECT_EQ(written.error().text, document::io_error_from_errno(ENOTDIR).text);
    EXPECT_EQ(contents(store / "analysis"), "a file where the folder should be");
}

TEST(AnalysisRecord, KeepsTheFolderWithinItsBudgetDroppingTheOldestFirst) {
    base::testing::TemporaryFolder store;
    // Sparse files: their sizes count against the budget without using the disk.
    const auto sparse = [&](const fs::path& path, std::uint64_t bytes, std::time_t modified) {
        fs::create_directories(path.parent_path());
        std::ofstream(path).close();
        fs::resize_file(path, bytes);
        const timespec times[2] = {{modified, 0}, {modified, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    };
    const auto oldest = store / "analysis" / "00" / "oldest.json";
    const auto older = store / "analysis" / "ff" / "older.json";
    sparse(oldest, 30 << 20, 1'000'000);
    sparse(older, 30 << 20, 2'000'000);
    ASSERT_TRUE(write_record(store.path(), hash_of(4), full_record));
    EXPECT_TRUE(fs::exists(oldest)) << "within the budget nothing goes";

    sparse(store / "analysis" / "00" / "old.json", 5 << 20, 1'500'000);
    ASSERT_TRUE(write_record(store.path(), hash_of(5), full_record));
    EXPECT_FALSE(fs::exists(oldest));
    EXPECT_TRUE(fs::exists(store / "analysis" / "00" / "old.json"));
    EXPECT_TRUE(fs::exists(older));
    EXPECT_TRUE(read_record(store.path(), hash_of(4)));
    EXPECT_TRUE(read_record(store.path(), hash_of(5)));
}

}  // namespace
}  // namespace morvalet::analysis
