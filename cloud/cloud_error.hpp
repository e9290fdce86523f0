#pragma once
// The one failure of the account and synchronisation code: a kind that
// callers branch on, the data its text needs, and the one-line text.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "units/content_hash.hpp"

namespace morvalet::document {
class JsonObject;
struct DocumentError;
}  // namespace morvalet::document
namespace morvalet::store {
struct StoreError;
}

namespace morvalet::cloud {

struct CloudError {
    // Numbered as the studio numbers them; the order is part of the contract.
    enum class Kind : std::uint8_t {
        Unreachable = 0,
        TooOld = 1,
        BeingUpdated = 2,
        NotSignedIn = 3,
        WrongCode = 4,
        NoSubscription = 5,
        ReadOnly = 6,
        SpaceFull = 7,
        LeftAlone = 8,
        NotAnswering = 9,
        NoSuchProject = 10,
        LimitReached = 11,
        Refused = 12,
        MissingLists = 13,
        UnexpectedAnswer = 14,
        Damaged = 15,
        NewerFormat = 16,
        ProjectUnusable = 17,
        AnotherSong = 18,
        SecondLine = 19,
        AlreadySynchronising = 20,
        Stopped = 21,
    };
    Kind kind = Kind::UnexpectedAnswer;
    // Unreachable, NotAnswering, LimitReached, UnexpectedAnswer, Damaged,
    // NewerFormat, ProjectUnusable: the detail; Refused: the refusal code.
    std::string text;
    std::uint16_t status = 0;                    // Refused
    std::uint32_t oldest = 0;                    // TooOld
    std::uint32_t current = 0;                   // TooOld, BeingUpdated
    std::optional<std::uint32_t> attempts_left;  // WrongCode
    std::optional<std::string> until;            // ReadOnly
    std::optional<std::uint64_t> used;           // SpaceFull
    std::optional<std::uint64_t> allowed;        // SpaceFull
    std::uint64_t count = 0;                     // LeftAlone: seconds; SecondLine: edits
    std::vector<units::ContentHash> files;       // MissingLists

    static CloudError of(Kind kind, std::string text = {});

    friend bool operator==(const CloudError&, const CloudError&) = default;
};

template <class T>
using CloudResult = std::expected<T, CloudError>;
using CloudStatus = std::expected<void, CloudError>;

std::string describe_error(const CloudError& error);
inline std::string describe(const CloudError& error) { return describe_error(error); }

// The refusal of a status outside 200 to 299 with the body's "error" code;
// `body` is the answer when it is a JSON object, none otherwise.
CloudError error_from_answer(std::uint16_t status, const std::string& code,
                             const std::optional<document::JsonObject>& body);

// For failures met while storing what the service sent: data the store
// refuses means the service's data is damaged.
CloudError error_from_received_data(const store::StoreError& error);
CloudError error_from_store(const store::StoreError& error);
// A project made with a newer program is of a newer format; any other
// failure to open or create one makes it unusable.
CloudError error_from_project_failure(const document::DocumentError& failure);

}  // namespace morvalet::cloud
