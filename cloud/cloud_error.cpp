/*
 * Turns failures into CloudError values, and CloudError values into one-line text.
 * error_from_answer maps an HTTP status and the error code in the body to a kind, reading numbers
 * and strings from the body as the kind needs them. Store and document failures map to Damaged,
 * NewerFormat or ProjectUnusable. describe_error formats each kind with the fields that kind uses.
 */
#include "cloud/cloud_error.hpp"

#include <fmt/format.h>

#include <charconv>
#include <limits>

#include "document/errors.hpp"
#include "document/json_object.hpp"
#include "platform/json/reader.hpp"
#include "storage/store_error.hpp"

namespace morvalet::cloud {

// Sets only the kind and the text; every other field keeps its default, which describe_error reads
// as absent or zero.
CloudError CloudError::of(Kind kind, std::string text) {
    CloudError error;
    error.kind = kind;
    error.text = std::move(text);
    return error;
}

std::string describe_error(const CloudError& error) {
    using Kind = CloudError::Kind;
    // Each kind has its own case. Where an optional field is absent, a shorter text without the
    // number is used, and SpaceFull needs both used and allowed for the longer text.
    switch (error.kind) {
    case Kind::Unreachable:
        return fmt::format("the cloud cannot be reached: {}", error.text);
    case Kind::TooOld:
        return fmt::format("this Morvalet is too old for the cloud (it answers protocol {} to {})", error.oldest,
                           error.current);
    case Kind::BeingUpdated:
        return fmt::format("the cloud is being updated (it speaks protocol {})", error.current);
    case Kind::NotSignedIn:
        return "this device is not signed in";
    case Kind::WrongCode:
        if (error.attempts_left) return fmt::format("the code is wrong ({} tries left)", *error.attempts_left);
        return "the code is wrong";
    case Kind::NoSubscription:
        return "there is no subscription";
    case Kind::ReadOnly:
        if (error.until) return fmt::format("the cloud's copy is read-only until {}", *error.until);
        return "the cloud's copy is read-only";
    case Kind::SpaceFull:
        if (error.used && error.allowed)
            return fmt::format("the cloud's space is full ({} of {} bytes)", *error.used, *error.allowed);
        return "the cloud's space is full";
    case Kind::LeftAlone:
        return fmt::format("the cloud asks to be left alone for {} seconds", error.count);
    case Kind::NotAnswering:
        return fmt::format("the cloud is not answering: {}", error.text);
    case Kind::NoSuchProject:
        return "the cloud has no such project";
    case Kind::LimitReached:
        return fmt::format("a limit of the cloud was reached: {}", error.text);
    case Kind::Refused:
        return fmt::format("the cloud refused ({} {})", error.status, error.text);
    case Kind::MissingLists:
        return fmt::format("the cloud lacks the chunk lists of {} files", error.files.size());
    case Kind::UnexpectedAnswer:
        return fmt::format("the cloud's answer is not what was expected: {}", error.text);
    case Kind::Damaged:
        return fmt::format("what the cloud sent is damaged: {}", error.text);
    case Kind::NewerFormat:
        return fmt::format("made with a newer Morvalet: {}", error.text);
    case Kind::ProjectUnusable:
        return fmt::format("the project could not be used: {}", error.text);
    case Kind::AnotherSong:
        return "the cloud's project is another song";
    // SecondLine reads the same count field that LeftAlone uses for seconds, here as a number of
    // edits.
    case Kind::SecondLine:
        return fmt::format("{} edits come from a second line of the same author and were not taken in", error.count);
    case Kind::AlreadySynchronising:
        return "this project is being synchronised already";
    case Kind::Stopped:
        return "stopped";
    }
    // Reached only by a value outside the listed kinds.
    return "stopped";
}

namespace {

// A member that counts only as a non-negative integer written without sign,
// fraction or exponent, within `largest`.
std::optional<std::uint64_t> answer_number(const std::optional<document::JsonObject>& body, std::string_view name,
                                           std::uint64_t largest) {
    // The member's raw text must be all digits, which rejects signs, fractions, exponents and
    // quoted numbers before from_chars runs: 2 gives 2, while -1, 2.0, 1e3 or "2" give none. A
    // value too large for 64 bits, or above `largest`, also gives none, and callers then use their
    // own default.
    if (!body) return std::nullopt;
    const auto text = body->find(name);
    if (!text || text->empty()) return std::nullopt;
    for (char c : *text)
        if (c < '0' || c > '9') return std::nullopt;
    std::uint64_t value = 0;
    const auto [end, failure] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (failure != std::errc() || end != text->data() + text->size() || value > largest) return std::nullopt;
    return value;
}

// The member counts only when it is a JSON string; the reader decodes its escapes, and a number, a
// null or a malformed string gives none.
std::optional<std::string> answer_string(const std::optional<document::JsonObject>& body, std::string_view name) {
    if (!body) return std::nullopt;
    const auto text = body->find(name);
    if (!text) return std::nullopt;
    platform::json::Reader reader(*text);
    if (reader.peek() != platform::json::Kind::string) return std::nullopt;
    auto value = reader.read_string();
    if (!value) return std::nullopt;
    return std::move(*value);
}

// These are the ceilings for fields held in 32 and in 64 bits, so a 32-bit field is never filled
// by cutting down a larger number.
constexpr std::uint64_t u32_largest = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint64_t u64_largest = std::numeric_limits<std::uint64_t>::max();

// Reads the hashes under "files" as far as they can be read: elements that are not strings, or are
// not valid hex hashes, are skipped, and a read failure ends the list with what was gathered so
// far.
std::vector<units::ContentHash> listed_files(const std::optional<document::JsonObject>& body) {
    std::vector<units::ContentHash> files;
    if (!body) return files;
    const auto text = body->find("files");
    if (!text) return files;
    platform::json::Reader reader(*text);
    if (reader.peek() != platform::json::Kind::array || !reader.begin_array("a sequence")) return files;
    for (;;) {
        auto more = reader.next_element();
        // No element is left, or the array cannot be read further.
        if (!more || !*more) return files;
        if (reader.peek() == platform::json::Kind::string) {
            auto element = reader.read_string();
            if (!element) return files;
            if (auto hash = units::content_hash_from_hex(*element)) files.push_back(*hash);
        } else if (!reader.skip_value()) {
            return files;
        }
    }
}

}  // namespace

// Statuses and codes not matched below fall through to Refused, which keeps the status and the
// code.
CloudError error_from_answer(std::uint16_t status, const std::string& code,
                             const std::optional<document::JsonObject>& body) {
    using Kind = CloudError::Kind;
    CloudError error;
    switch (status) {
    case 400:
        if (code == "wrong_code") {
            error.kind = Kind::WrongCode;
            // attemptsLeft is kept only when it is a plain integer that fits 32 bits; otherwise
            // the text leaves out the count.
            if (auto left = answer_number(body, "attemptsLeft", u32_largest))
                error.attempts_left = static_cast<std::uint32_t>(*left);
            return error;
        }
        if (code == "client_too_new") {
            error.kind = Kind::BeingUpdated;
            error.current = static_cast<std::uint32_t>(answer_number(body, "current", u32_largest).value_or(0));
            return error;
        }
        break;
    // Any 401 means the device is not signed in, whatever the code.
    case 401:
        return CloudError::of(Kind::NotSignedIn);
    case 403:
        if (code == "read_only") {
            error.kind = Kind::ReadOnly;
            error.until = answer_string(body, "readOnlyUntil");
            return error;
        }
        if (code == "not_subscribed") return CloudError::of(Kind::NoSubscription);
        if (code == "quota_exceeded") {
            error.kind = Kind::SpaceFull;
            error.used = answer_number(body, "bytesUsed", u64_largest);
            error.allowed = answer_number(body, "bytesAllowed", u64_largest);
            return error;
        }
        // LimitReached keeps the code as its text, which describe_error shows after the colon.
        if (code == "too_many_files" || code == "too_many_chunks") return CloudError::of(Kind::LimitReached, code);
        break;
    case 404:
        if (code == "no_such_file")
            return CloudError::of(Kind::Damaged, "the cloud holds a batch that names a file and has no list for it");
        if (code == "no_such_project") return CloudError::of(Kind::NoSuchProject);
        break;
    case 409:
        if (code == "missing_files") {
            error.kind = Kind::MissingLists;
            // The hashes the service lists as missing; describe_error shows only how many there
            // are.
            error.files = listed_files(body);
            return error;
        }
        if (code == "too_many_projects") return CloudError::of(Kind::LimitReached, code);
        break;
    case 426:
        error.kind = Kind::TooOld;
        // A missing or unusable oldest or current becomes 0.
        error.oldest = static_cast<std::uint32_t>(answer_number(body, "oldest", u32_largest).value_or(0));
        error.current = static_cast<std::uint32_t>(answer_number(body, "current", u32_largest).value_or(0));
        return error;
    case 429:
        error.kind = Kind::LeftAlone;
        // Without a usable retryAfterSeconds, the service is left alone for 30 seconds.
        error.count = answer_number(body, "retryAfterSeconds", u64_largest).value_or(30);
        return error;
    default:
        // Any status from 500 to 599 is NotAnswering, with the status and the code as its text: a
        // 503 with the code x gives "503 x". Other statuses fall through to Refused.
        if (status >= 500 && status <= 599) return CloudError::of(Kind::NotAnswering, fmt::format("{} {}", status, code));
        break;
    }
    error.kind = Kind::Refused;
    error.status = status;
    error.text = code;
    return error;
}

CloudError error_from_received_data(const store::StoreError& error) {
    // Chunks that the store finds corrupted, or refuses, came from the service, so they count as
    // Damaged; any other store failure is mapped as an ordinary store failure.
    if (std::holds_alternative<store::StoreError::Corrupted>(error.kind) ||
        std::holds_alternative<store::StoreError::RefusedChunk>(error.kind))
        return CloudError::of(CloudError::Kind::Damaged, store::describe_error(error));
    return error_from_store(error);
}

CloudError error_from_store(const store::StoreError& error) {
    // A store laid out by a newer program is NewerFormat; any other store failure leaves the
    // project unusable.
    if (std::holds_alternative<store::StoreError::NewerLayout>(error.kind))
        return CloudError::of(CloudError::Kind::NewerFormat, store::describe_error(error));
    return CloudError::of(CloudError::Kind::ProjectUnusable, store::describe_error(error));
}

CloudError error_from_project_failure(const document::DocumentError& failure) {
    // The newer version is named in the text when the failure carries it.
    if (const auto* newer = std::get_if<document::DocumentError::Newer>(&failure.value))
        return CloudError::of(CloudError::Kind::NewerFormat,
                              newer->version ? fmt::format("a newer Morvalet ({})", *newer->version) : "a newer Morvalet");
    return CloudError::of(CloudError::Kind::ProjectUnusable, document::describe_error(failure));
}

}  // namespace morvalet::cloud
