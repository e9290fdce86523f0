#pragma once
// Fetching the two announcement files with their signature files, checking
// them against the master key and bringing the remembered state up to date.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "announcements/signature.hpp"
#include "announcements/state.hpp"
#include "network/client.hpp"

namespace morvalet::announcements {

struct Installation;

// Gets one file from the announcement server, at most `limit` bytes.
class FileFetcher {
public:
    virtual ~FileFetcher() = default;
    virtual network::Result<std::string> fetch(std::string_view file_name, std::uint64_t limit) = 0;
};

// The studio's fetcher: "{base}/{file}" over a client of its own. Every "/"
// at the end of the base address is dropped.
std::unique_ptr<FileFetcher> http_fetch_file(std::string_view base_address);

inline constexpr std::uint64_t announcement_file_limit = 524288;
inline constexpr std::uint64_t signature_file_limit = 32768;

namespace file_outcome {
struct NotChecked {};
struct NewFile {};
struct Unchanged {};
struct NeedsNewerReader {};
struct Unreachable {
    std::string reason;
};
struct Failed {
    std::string text;
};
}  // namespace file_outcome
using FileOutcome = std::variant<file_outcome::NotChecked, file_outcome::NewFile, file_outcome::Unchanged,
                                 file_outcome::NeedsNewerReader, file_outcome::Unreachable, file_outcome::Failed>;

// Takes the pair when it is not below the remembered one; whether it changed.
std::expected<bool, std::string> check_sequence(Accepted& record, std::uint64_t certificate_sequence,
                                                std::uint64_t file_sequence);

struct FetchSettings {
    std::string_view site_domain;
    bool check_updates = false;
    bool show_notices = false;
};

// Outcomes for updates.json and notices.json; `now` in whole seconds since
// 1970 UTC. The sequences in `state` only ever grow.
std::pair<FileOutcome, FileOutcome> load_signed_file(FileFetcher& fetcher, const CompositePublicKey& master_key,
                                                     State& state, const Installation& installation,
                                                     const FetchSettings& settings, std::int64_t now);

}  // namespace morvalet::announcements
