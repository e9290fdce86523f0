/*
 * Fetches updates.json or notices.json together with its .sig file, and verifies the signature and
 * certificate against the master key. It then passes the header through the format gate, reads the
 * whole file, and accepts its sequence pair only when the pair is not below the remembered one.
 * Each failing step returns a FileOutcome, and a file that is skipped keeps the default
 * NotChecked. The floor for certificate sequences is taken from both records in State, so a
 * certificate retired for one file is refused for the other.
 */
#include "announcements/fetch.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "announcements/installation.hpp"
#include "base/utf8.hpp"

namespace morvalet::announcements {

namespace {

class HttpFetcher final : public FileFetcher {
public:
    // One client is created per fetcher and reused for every request it makes.
    explicit HttpFetcher(std::string base) : base_(std::move(base)), client_(network::new_client()) {}
    network::Result<std::string> fetch(std::string_view file_name, std::uint64_t limit) override {
        return network::get_with_limit(*client_, fmt::format("{}/{}", base_, file_name), limit);
    }

private:
    std::string base_;
    std::shared_ptr<network::NetworkClient> client_;
};

// Only the Unreachable kind keeps the error's own text. Every other network error becomes Failed,
// with describe_error's text (a missing file reports 404).
FileOutcome network_outcome(const network::NetworkError& error) {
    if (error.kind == network::NetworkError::Kind::Unreachable) return file_outcome::Unreachable{error.text};
    return file_outcome::Failed{network::describe_error(error)};
}

// Views the fetched text as bytes without copying, so the span is valid only while `text` is
// alive.
std::span<const std::uint8_t> fetched_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The steps for one file; `Kept` is the file's record type, read whole by
// `read_file` after the signatures, the certificate and the gate passed.
template <class Kept, class ReadFile>
FileOutcome load_one(FileFetcher& fetcher, const CompositePublicKey& master_key, State& state, Purpose purpose,
                     Accepted& record, std::optional<Kept>& slot, ReadFile read_file, std::string_view site_domain,
                     std::int64_t today) {
    // Taking the higher of the two remembered certificate sequences makes a certificate accepted
    // for either file retire older ones for both.
    const std::uint64_t lowest = std::max(state.updates.certificate_sequence, state.notices.certificate_sequence);
    const std::string name(purpose == Purpose::updates ? "updates.json" : "notices.json");
    // The signature is requested only after the file arrives, so each file checked costs two
    // requests.
    auto file = fetcher.fetch(name, announcement_file_limit);
    if (!file) return network_outcome(file.error());
    auto signature = fetcher.fetch(name + ".sig", signature_file_limit);
    if (!signature) return network_outcome(signature.error());
    if (!base::is_valid_utf8(*signature)) return file_outcome::Failed{"the signature file is not text"};

    const auto verified = verify_signed_file(master_key, purpose, fetched_bytes(*file), *signature, today, lowest, site_domain);
    // Only a certificate in a newer format sets newer_format and reports NeedsNewerReader, leaving
    // the sequences untouched. Every other verification error becomes Failed with its description.
    if (!verified) {
        const auto* certificate = std::get_if<signed_file_error::Certificate>(&verified.error());
        if (certificate && std::holds_alternative<certificate_error::NewerFormat>(certificate->error)) {
            record.newer_format = true;
            return file_outcome::NeedsNewerReader{};
        }
        return file_outcome::Failed{describe(verified.error())};
    }
    const std::uint64_t certificate_sequence = *verified;

    const auto header = read_header(*file);
    if (!header) return file_outcome::Failed{header.error()};
    const auto gate_outcome = apply_format_gate(*header);
    if (const auto* inconsistent = std::get_if<gate::Inconsistent>(&gate_outcome))
        return file_outcome::Failed{inconsistent->text};
    // A file in a newer format still advances the sequence pair from its header, so an older file
    // cannot be accepted after it. The slot keeps the last file this reader understood.
    if (std::holds_alternative<gate::NeedsNewerReader>(gate_outcome)) {
        auto checked = check_sequence(record, certificate_sequence, header->sequence);
        if (!checked) return file_outcome::Failed{std::move(checked.error())};
        record.newer_format = true;
        return file_outcome::NeedsNewerReader{};
    }

    auto read = read_file(*file);
    if (!read) return file_outcome::Failed{std::move(read.error())};
    auto checked = check_sequence(record, certificate_sequence, read->sequence);
    if (!checked) return file_outcome::Failed{std::move(checked.error())};
    // Cleared for any file this reader can read, whether it turns out new or unchanged.
    record.newer_format = false;
    // An unchanged pair leaves the slot untouched, so the file just read is discarded.
    if (!*checked) return file_outcome::Unchanged{};
    slot = std::move(*read);
    return file_outcome::NewFile{};
}

}  // namespace

std::unique_ptr<FileFetcher> http_fetch_file(std::string_view base_address) {
    while (base_address.ends_with('/')) base_address.remove_suffix(1);
    return std::make_unique<HttpFetcher>(std::string(base_address));
}

std::expected<bool, std::string> check_sequence(Accepted& record, std::uint64_t certificate_sequence,
                                                std::uint64_t file_sequence) {
    // A zero file sequence is refused before any comparison and leaves the record as it was.
    if (file_sequence == 0) return std::unexpected(std::string("sequence numbers start at 1"));
    const auto offered = std::pair(certificate_sequence, file_sequence);
    const auto remembered = std::pair(record.certificate_sequence, record.highest_sequence);
    // Pairs compare certificate first, then file sequence. With {2,5} remembered, (1,99) is
    // refused and (3,1) is accepted.
    if (offered < remembered)
        return std::unexpected(fmt::format("sequence {} under certificate {} is older than sequence {} under "
                                           "certificate {}, already accepted",
                                           file_sequence, certificate_sequence, record.highest_sequence,
                                           record.certificate_sequence));
    // Also written when the pairs are equal, which then changes nothing.
    record.certificate_sequence = certificate_sequence;
    record.highest_sequence = file_sequence;
    return offered != remembered;
}

std::pair<FileOutcome, FileOutcome> load_signed_file(FileFetcher& fetcher, const CompositePublicKey& master_key,
                                                     State& state, const Installation& installation,
                                                     const FetchSettings& settings, std::int64_t now) {
    // Floor division into whole days, also for times before 1970: -1 gives day -1, not 0.
    const std::int64_t today = now >= 0 ? now / 86400 : (now - 86399) / 86400;
    std::pair<FileOutcome, FileOutcome> outcomes;
    // A managed installation never checks updates, whatever the settings say.
    if (settings.check_updates && !installation.managed)
        outcomes.first = load_one(
            fetcher, master_key, state, Purpose::updates, state.updates, state.update_file,
            [&](std::string_view text) { return read_update_file(text, settings.site_domain); }, settings.site_domain,
            today);
    if (settings.show_notices)
        outcomes.second = load_one(
            fetcher, master_key, state, Purpose::notices, state.notices, state.notice_file,
            [&](std::string_view text) { return read_notices_file(text, settings.site_domain); },
            settings.site_domain, today);
    // Runs on every call, even when neither file was checked and nothing was fetched.
    prune_shown(state, settings.site_domain);
    return outcomes;
}

}  // namespace morvalet::announcements
