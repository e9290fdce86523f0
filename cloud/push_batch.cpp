/*
 * Prepares, packs and pushes the project's unsent journal to the service. pack_journal_batches
 * drives the work. It opens the object store and first finishes any batch left pending. It then
 * splits the unsent history into bounded batches with pack_into_batches and turns each into a
 * payload and file list with prepare_batch. Each batch is recorded in the link as pending before
 * push_batch sends it. push_batch uploads the named files, posts the batch, re-uploads what the
 * service reports missing, and then folds the confirmation into the link and writes it.
 */
#include "cloud/push_batch.hpp"

#include "cloud/account_requests.hpp"
#include "cloud/pull_batches.hpp"
#include "cloud/wire_records.hpp"
#include "cloud/wire_values.hpp"
#include "document/random_id.hpp"
#include "storage/store.hpp"
#include "versioning/event_json.hpp"
#include "versioning/history_error.hpp"
#include "versioning/stored_objects.hpp"
#include "versioning/transaction_json.hpp"

namespace morvalet::cloud {

using Kind = CloudError::Kind;

// Uploads every file the batch names, then posts the batch at most three times. After each of the
// first two MissingLists refusals, the files that answer names are uploaded and the post is
// repeated. A third refusal, like any other failure, is returned with the link untouched. On
// success the batch's edit count is added to `edits_sent`, the link's pending record is folded
// into what the link knows and then cleared, and the link is written.
CloudStatus push_batch(const UploadContext& context, CloudLink& link, const Pending& pending,
                       std::uint64_t& edits_sent) {
    for (const units::ContentHash& file : pending.prepared.files)
        if (auto uploaded = upload_missing_chunks(context, file); !uploaded) return uploaded;
    const std::string path = project_path(context.project) + "/batches";
    for (int repeated = 0;; ++repeated) {
        auto answer = send_cloud_request(context.client, network::Method::Post, path,
                                         write_wire_batch(pending.batch, pending.prepared.files, pending.prepared.payload),
                                         "application/json", json_answer_limit, context.process);
        if (!answer) {
            if (answer.error().kind != Kind::MissingLists || repeated == 2) return std::unexpected(answer.error());
            for (const units::ContentHash& file : answer.error().files)
                if (auto uploaded = upload_missing_chunks(context, file); !uploaded) return uploaded;
            continue;
        }
        // An answer that does not read as a whole push answer with a cursor fails with the request
        // path in front, e.g. "/projects/p/batches: missing field `cursor`…", and the batch stays
        // pending to be sent again.
        auto cursor = read_whole_answer(answer->body, read_push_answer);
        if (!cursor) return std::unexpected(CloudError::of(Kind::UnexpectedAnswer, path + ": " + cursor.error()));
        edits_sent += pending.prepared.edits;
        // The covers and version stamps folded in come from the link's own pending record;
        // pack_journal_batches passes a copy of that same record as `pending`.
        if (link.pending) {
            commands::merge_covers(link.known.edits, link.pending->prepared.covers);
            for (const auto& version : link.pending->prepared.versions) add_version_stamp(link.known.versions, version);
            link.announced = true;
            // The cursor moves only when the answer is exactly one past it. With the cursor at 3,
            // an answer of 4 moves it to 4, but 5 leaves it at 3, so a pull from 3 still reaches
            // the batch in between. A cursor at the largest value is never advanced, so the +1
            // cannot wrap.
            if (link.cursor != std::numeric_limits<std::uint64_t>::max() && *cursor == link.cursor + 1)
                link.cursor = *cursor;
            link.pending.reset();
        }
        // Written on every successful push, even when the link held nothing pending.
        return write_cloud_link(link);
    }
}

// The set keeps each file once, however many operations of the edit name it.
std::set<units::ContentHash> files_named_by(const session::Transaction& transaction) {
    std::set<units::ContentHash> files;
    versioning::add_content_files(transaction, files);
    return files;
}

namespace {

// Used both to measure an edit when packing and to write it into the payload, so the measured text
// and the sent text are the same. A transaction the writer refuses fails with UnexpectedAnswer and
// the writer's description.
CloudResult<std::string> transaction_text(const session::Transaction& transaction) {
    std::string text;
    if (auto written = versioning::write_json(transaction, text); !written)
        return std::unexpected(CloudError::of(Kind::UnexpectedAnswer, versioning::describe(written.error())));
    return text;
}

// The same text serves for sizing events in pack_into_batches and for writing them in
// prepare_batch.
std::string version_text(const versioning::VersionEvent& event) {
    std::string text;
    versioning::write_json(event, text);
    return text;
}

}  // namespace

// Builds the payload by joining the JSON texts of the edits and events. For example, an empty
// batch from creator 7 gives {"format":1,"history":2,"creator":7,"transactions":[],"versions":[]}.
// It also gathers the covers raised by each edit's id, the event stamps, the distinct files named
// (sorted, through the set) and the edit count that push_batch adds to the sent total.
CloudResult<Prepared> prepare_batch(const JournalBatch& batch, std::uint64_t creator) {
    Prepared prepared;
    std::set<units::ContentHash> files;
    std::string payload = "{\"format\":" + std::to_string(payload_format) +
                          ",\"history\":" + std::to_string(payload_history_format) +
                          ",\"creator\":" + std::to_string(creator) + ",\"transactions\":[";
    for (std::size_t i = 0; i < batch.transactions.size(); ++i) {
        const auto& transaction = batch.transactions[i];
        auto text = transaction_text(transaction);
        if (!text) return std::unexpected(std::move(text).error());
        if (i) payload += ',';
        payload += *text;
        commands::raise_covers(prepared.covers, transaction.id);
        versioning::add_content_files(transaction, files);
    }
    payload += "],\"versions\":[";
    for (std::size_t i = 0; i < batch.version_events.size(); ++i) {
        if (i) payload += ',';
        payload += version_text(batch.version_events[i]);
        prepared.versions.push_back(batch.version_events[i].stamp);
    }
    payload += "]}";
    prepared.payload = std::move(payload);
    prepared.files.assign(files.begin(), files.end());
    prepared.edits = batch.transactions.size();
    return prepared;
}

// Packs greedily in order. An item joins the current batch unless that batch already holds
// something and the item would take it past a limit; in that case the batch is closed first. Sizes
// are the items' text lengths only, without the payload's frame or commas, and version events
// count toward size but not files.
CloudResult<std::vector<JournalBatch>> pack_into_batches(UnsentHistory unsent, bool announced) {
    std::vector<JournalBatch> finished;
    JournalBatch current;
    std::uint64_t size = 0;
    std::uint64_t file_count = 0;
    for (auto& transaction : unsent.transactions) {
        auto text = transaction_text(transaction);
        if (!text) return std::unexpected(std::move(text).error());
        const std::uint64_t length = text->size();
        const std::uint64_t named = files_named_by(transaction).size();
        // This check comes before any batch is closed, so an oversized edit fails the whole
        // packing even after edits that fit, e.g. 3000 then 921601 bytes.
        if (length > batch_size_limit)
            return std::unexpected(
                CloudError::of(Kind::LimitReached, "one edit is larger than a batch of the journal can be"));
        // Edits of 3000 and 918600 bytes sum to exactly 921600 and share a batch; 3001 and 918600
        // do not. Because the test requires a non-empty batch, an edit naming more than
        // batch_file_limit files still gets a batch of its own.
        if (!current.transactions.empty() &&
            (size + length > batch_size_limit || file_count + named > batch_file_limit)) {
            finished.push_back(std::move(current));
            current = {};
            size = file_count = 0;
        }
        current.transactions.push_back(std::move(transaction));
        size += length;
        file_count += named;
    }
    for (auto& event : unsent.versions) {
        const std::uint64_t length = version_text(event).size();
        // Events continue the batch the last edits left open, so edits and events can share one.
        if ((!current.transactions.empty() || !current.version_events.empty()) && size + length > batch_size_limit) {
            finished.push_back(std::move(current));
            current = {};
            size = file_count = 0;
        }
        current.version_events.push_back(std::move(event));
        size += length;
    }
    // A project none of whose batches reached the service sends one, empty
    // when there is nothing else.
    if (!current.transactions.empty() || !current.version_events.empty() || (finished.empty() && !announced))
        finished.push_back(std::move(current));
    return finished;
}

// A batch left pending by an earlier run is pushed before anything unsent is gathered. That push
// adds its covers to link.known, which removes its edits from the unsent history. Every new batch
// is prepared before the first new push, so a failed preparation sends nothing.
CloudResult<std::uint64_t> pack_journal_batches(const CloudClient& client, SyncHost& host, CloudLink& link,
                                                TransferCounts& counts, processes::Process& process) {
    const std::filesystem::path folder = host.project_folder();
    auto store = store::Store::open(folder / "objects");
    if (!store) return std::unexpected(error_from_store(store.error()));
    const UploadContext context{client, link.project, *store, counts, process};
    std::uint64_t confirmed = 0;
    if (link.pending) {
        // A copy, so that `pending` does not refer into the link that push_batch changes and
        // resets.
        const Pending earlier = *link.pending;
        if (auto pushed = push_batch(context, link, earlier, confirmed); !pushed) return std::unexpected(pushed.error());
    }
    auto finished = pack_into_batches(host.unsent_history(link.known), link.announced);
    if (!finished) return std::unexpected(std::move(finished).error());
    const std::uint64_t creator = host.creator();

    std::vector<Prepared> prepared;
    for (const JournalBatch& batch : *finished) {
        auto made = prepare_batch(batch, creator);
        if (!made) return std::unexpected(std::move(made).error());
        prepared.push_back(std::move(*made));
    }
    for (Prepared& batch : prepared) {
        // Each batch gets a fresh identity and is written into the link before its push. A run
        // that stops midway therefore sends the same batch, with the same identity, next time.
        link.pending = Pending{document::new_identity_text(), std::move(batch)};
        if (auto written = write_cloud_link(link); !written) return std::unexpected(written.error());
        const Pending copy = *link.pending;
        if (auto pushed = push_batch(context, link, copy, confirmed); !pushed) return std::unexpected(pushed.error());
    }

    const std::string name = host.project_name();
    // The name is announced only when it differs from the one the link records; after announcing,
    // the link records it and is written again.
    if (link.named && *link.named == name) return confirmed;
    if (auto announced = announce_project(client, link.project, name, process); !announced)
        return std::unexpected(announced.error());
    mark_created(link, name);
    if (auto written = write_cloud_link(link); !written) return std::unexpected(written.error());
    return confirmed;
}

}  // namespace morvalet::cloud
