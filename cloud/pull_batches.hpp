#pragma once
// Reading the batches of a project's journal that came after a cursor,
// page by page, with every payload checked.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cloud/cloud_request.hpp"
#include "cloud/sync_records.hpp"

namespace morvalet::cloud {

// The payload formats this program writes and reads.
inline constexpr std::uint32_t payload_format = 1;
inline constexpr std::uint32_t payload_history_format = 2;

// How much one pull gathers at most: a service that keeps offering pages
// must not fill memory, whether with payloads or with the files its batches
// name. The pull stops after the page that reaches any bound, with `more`
// set in what it gathered, and the next pull goes on from the cursor
// reached. A page is taken whole, since its cursor is the only place to go
// on from, so a pull holds at most a bound and one page (one answer).
struct PullBound {
    std::uint64_t pages = 64;
    std::uint64_t payload_bytes = 33'554'432;  // 32 MiB of batch payloads
    std::uint64_t files = 65'536;              // distinct files named, held until they are fetched
};

// The batches after `cursor`, up to the bound. With an expected creator
// every batch must carry it; without one, the first batch's creator is the
// one to check.
CloudResult<PulledBatches> pull_batches(const CloudClient& client, std::string_view project, std::uint64_t cursor,
                                        std::optional<std::uint64_t> expected_creator,
                                        const processes::Process& process, PullBound bound = {});

struct PayloadReading {
    std::uint32_t format = 0;
    std::uint32_t history = 0;
    std::uint64_t creator = 0;
    std::vector<session::Transaction> transactions;
    std::vector<versioning::VersionEvent> versions;
};

// One payload read as a batch of the journal, or the failure as the pull
// reports it.
CloudResult<PayloadReading> read_payload(std::string_view payload);

}  // namespace morvalet::cloud
