#pragma once
// The sync service's JSON records of chunks, files, batches, pushes and
// the account's projects. Readers take the object form (members in any
// order, unknown ones skipped, none twice) and the array form of the values
// in the order declared; writers make compact JSON.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.hpp"
#include "platform/json/error.hpp"
#include "units/content_hash.hpp"

namespace morvalet::platform::json {
class Reader;
}

namespace morvalet::cloud {

struct WireChunk {
    units::ContentHash hash;
    std::uint64_t length = 0;
    friend bool operator==(const WireChunk&, const WireChunk&) = default;
};

struct WireList {
    std::optional<units::ContentHash> file;
    std::uint64_t length = 0;
    std::vector<WireChunk> chunks;
    friend bool operator==(const WireList&, const WireList&) = default;
};

// A pulled batch; the identifier a push sends is not read back.
struct WireBatch {
    std::vector<units::ContentHash> files;
    std::string payload;
    friend bool operator==(const WireBatch&, const WireBatch&) = default;
};

struct RemoteProject {
    std::string id;
    std::string name;
    std::optional<std::string> created_at;
    std::uint64_t bytes = 0;
    std::uint64_t cursor = 0;
    friend bool operator==(const RemoteProject&, const RemoteProject&) = default;
};

platform::json::Result<WireChunk> read_wire_chunk(platform::json::Reader& reader);
platform::json::Result<WireList> read_wire_list(platform::json::Reader& reader);
platform::json::Result<WireBatch> read_wire_batch(platform::json::Reader& reader);
platform::json::Result<RemoteProject> read_remote_project(platform::json::Reader& reader);
// The arrays of records: the first failure ends the whole array.
platform::json::Result<std::vector<RemoteProject>> read_remote_projects(platform::json::Reader& reader);
platform::json::Result<std::vector<WireBatch>> read_wire_batches(platform::json::Reader& reader);
// {"stored": boolean}.
platform::json::Result<bool> read_stored_answer(platform::json::Reader& reader);
// {"cursor": unsigned 64-bit}.
platform::json::Result<std::uint64_t> read_push_answer(platform::json::Reader& reader);

// Reads a whole answer body as one record: only blanks may follow it. The
// failure is the reader's message with its place.
template <class F>
auto read_whole_answer(std::string_view body, F read) -> base::Result<
    typename std::invoke_result_t<F&, platform::json::Reader&>::value_type, std::string>;

// Whether a list received for `asked` holds together; the failure's text
// names the asked file.
base::Status<std::string> check_wire_list(const WireList& list, const units::ContentHash& asked);

// {"batch":…,"files":[…],"payload":…}.
std::string write_wire_batch(std::string_view batch, const std::vector<units::ContentHash>& files,
                             std::string_view payload);
// {"length":…,"chunks":[{"hash":…,"length":…},…]}: the file is named in the path.
std::string write_chunk_list(const std::vector<WireChunk>& chunks, std::uint64_t length);

}  // namespace morvalet::cloud

#include "platform/json/reader.hpp"

template <class F>
auto morvalet::cloud::read_whole_answer(std::string_view body, F read) -> base::Result<
    typename std::invoke_result_t<F&, platform::json::Reader&>::value_type, std::string> {
    platform::json::Reader reader(body);
    auto value = std::invoke(read, reader);
    if (!value) return std::unexpected(platform::json::describe(value.error()));
    if (auto ended = reader.end(); !ended) return std::unexpected(platform::json::describe(ended.error()));
    return std::move(*value);
}
