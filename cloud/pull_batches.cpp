/*
 * Pulls a project's batches from the service page by page and folds every batch into one
 * PulledBatches: its transactions, versions, covers, version stamps and files. Each payload is
 * read twice: a lenient read of its format marks first, so a newer format gets a clear NewerFormat
 * error even when the rest cannot be read, then a strict full read. The loop stops on an empty
 * page, on a cursor that does not advance, when the service reports no more pages, or when a
 * PullBound limit is reached, and only that last case sets `more`.
 */
#include "cloud/pull_batches.hpp"

#include <fmt/format.h>

#include "cloud/wire_records.hpp"
#include "cloud/wire_values.hpp"
#include "platform/json/record.hpp"
#include "versioning/event_json.hpp"
#include "versioning/transaction_json.hpp"

namespace morvalet::cloud {

namespace json = platform::json;
using Kind = CloudError::Kind;

namespace {

// One answer page: `cursor` is where the next request starts, and a missing `more` reads as false.
struct BatchesPage {
    std::vector<WireBatch> batches;
    std::uint64_t cursor = 0;
    bool more = false;
};

// Unlike read_reading, it does not pass UnknownFields::refuse, so the other payload fields do not
// stop the mark read.
struct Mark {
    std::uint32_t format = 0;
    std::uint32_t history = 0;
};

json::Result<BatchesPage> read_page(json::Reader& reader) {
    static const json::RecordFields<BatchesPage> fields{
        "struct BatchesPage",
        {
            json::required("batches", &BatchesPage::batches, read_wire_batches),
            json::required("cursor", &BatchesPage::cursor, read_wire_count),
            json::with_default("more", &BatchesPage::more, &json::Reader::read_bool, false),
        }};
    return fields.read(reader);
}

json::Result<Mark> read_mark(json::Reader& reader) {
    static const json::RecordFields<Mark> fields{
        "struct Mark",
        {
            json::required("format", &Mark::format, &json::Reader::read_u32),
            json::with_default("history", &Mark::history, &json::Reader::read_u32, std::uint32_t{0}),
        }};
    return fields.read(reader);
}

json::Result<PayloadReading> read_reading(json::Reader& reader) {
    static const json::RecordFields<PayloadReading> fields{
        "struct Reading",
        {
            json::required("format", &PayloadReading::format, &json::Reader::read_u32),
            json::required("history", &PayloadReading::history, &json::Reader::read_u32),
            json::required("creator", &PayloadReading::creator, &json::Reader::read_u64),
            json::required("transactions", &PayloadReading::transactions,
                           [](json::Reader& r) { return json::read_list(r, versioning::read_transaction); }),
            json::required("versions", &PayloadReading::versions, versioning::read_version_events),
        },
        json::UnknownFields::refuse};
    return fields.read(reader);
}

CloudError not_a_payload(const std::string& reason) {
    return CloudError::of(Kind::Damaged, "a batch is not a payload: " + reason);
}

}  // namespace

CloudResult<PayloadReading> read_payload(std::string_view payload) {
    auto mark = read_whole_answer(payload, read_mark);
    if (!mark) return std::unexpected(not_a_payload(mark.error()));
    // A mark one above payload_format, or above payload_history_format, is refused here as
    // NewerFormat before the strict read can call it damaged.
    if (mark->format > payload_format || mark->history > payload_history_format)
        return std::unexpected(CloudError::of(
            Kind::NewerFormat, fmt::format("a batch is in format {} with history format {}; this one knows {} and {}",
                                           mark->format, mark->history, payload_format, payload_history_format)));
    auto reading = read_whole_answer(payload, read_reading);
    if (!reading) return std::unexpected(not_a_payload(reading.error()));
    // Both reads parse the same text; marks that disagree are reported as Damaged.
    if (reading->format != mark->format || reading->history != mark->history)
        return std::unexpected(CloudError::of(Kind::Damaged, "a batch names two formats"));
    return std::move(*reading);
}

CloudResult<PulledBatches> pull_batches(const CloudClient& client, std::string_view project, std::uint64_t cursor,
                                        std::optional<std::uint64_t> expected_creator,
                                        const processes::Process& process, PullBound bound) {
    PulledBatches pulled;
    // Seeded with the expected creator, if given; otherwise the first batch sets it.
    pulled.creator = expected_creator;
    pulled.cursor = cursor;
    std::uint64_t pages = 0;
    std::uint64_t payload_bytes = 0;
    for (;;) {
        // With the cursor at 42, this asks for the project's path followed by "/batches?after=42".
        const std::string path = fmt::format("{}/batches?after={}", project_path(project), pulled.cursor);
        auto answer = send_cloud_request(client, network::Method::Get, path, std::nullopt, "", json_answer_limit,
                                         process);
        if (!answer) return std::unexpected(std::move(answer).error());
        auto page = read_whole_answer(answer->body, read_page);
        if (!page) return std::unexpected(CloudError::of(Kind::UnexpectedAnswer, path + ": " + page.error()));
        // An empty page ends the pull without moving the cursor, even if it claims more pages.
        if (page->batches.empty()) break;
        for (WireBatch& batch : page->batches) {
            auto reading = read_payload(batch.payload);
            // Any bad batch fails the whole pull, and batches already gathered are dropped.
            if (!reading) return std::unexpected(std::move(reading).error());
            // Every batch must name the same creator as the expected one, or as the first batch.
            if (pulled.creator && *pulled.creator != reading->creator)
                return std::unexpected(CloudError::of(Kind::AnotherSong));
            pulled.creator = reading->creator;
            for (auto& transaction : reading->transactions) {
                commands::raise_covers(pulled.covers, transaction.id);
                pulled.transactions.push_back(std::move(transaction));
            }
            for (auto& version : reading->versions) {
                add_version_stamp(pulled.version_stamps, version.stamp);
                pulled.versions.push_back(std::move(version));
            }
            pulled.files.insert(batch.files.begin(), batch.files.end());
            ++pulled.batches;
            // Counts the payload text, not the decoded records.
            payload_bytes += batch.payload.size();
        }
        ++pages;
        // A page that does not move the cursor on would be asked for again
        // and again: it ends the pull, whatever it says of more pages.
        if (page->cursor <= pulled.cursor) break;
        pulled.cursor = page->cursor;
        if (!page->more) break;
        // The bounds are checked only after a whole page is taken in, so one page can overshoot
        // them. With `bound.pages` at 1, the first page is gathered, `pages` reaches 1, `more` is
        // set and the loop stops, leaving the caller to resume from `pulled.cursor`.
        if (pages >= bound.pages || payload_bytes >= bound.payload_bytes || pulled.files.size() >= bound.files) {
            pulled.more = true;
            break;
        }
    }
    return pulled;
}

}  // namespace morvalet::cloud
