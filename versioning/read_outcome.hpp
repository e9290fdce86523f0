#pragma once
// For the tests: read a whole text with one reader and name the outcome, so
// tables of cases can hold the expected failure text ("ok" on success).
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/json/reader.hpp"
// Every writer, so that `written` finds the overload for any record
// whichever of these headers a test happened to include first.
#include "versioning/clip_json.hpp"
#include "versioning/device_json.hpp"
#include "versioning/event_json.hpp"
#include "versioning/field_json.hpp"
#include "versioning/field_writers.hpp"
#include "versioning/operation_json.hpp"
#include "versioning/project_json.hpp"
#include "versioning/small_values.hpp"
#include "versioning/stamp_json.hpp"
#include "versioning/stored_objects.hpp"
#include "versioning/track_json.hpp"
#include "versioning/written_by.hpp"
#include "versioning/record_json.hpp"

namespace morvalet::versioning::testing {

template <class F>
std::string outcome_of(std::string_view text, F read) {
    auto result = json::read_document(text, read);
    return result ? std::string("ok") : result.error().text;
}

template <class T>
std::string outcome(std::string_view text) {
    return outcome_of(text, read_json<T>);
}

template <class T>
T read_ok(std::string_view text) {
    auto result = json::read_document(text, read_json<T>);
    if (!result) throw std::runtime_error(json::describe(result.error()));
    return std::move(*result);
}

template <class T>
std::string written(const T& value) {
    std::string out;
    write_json(value, out);
    return out;
}

// One row of a table of cases: the reader, the text (owned, so rows may be
// built from temporaries) and the expected outcome.
struct Case {
    std::string (*read)(std::string_view);
    std::string text;
    std::string_view expected;
};

}  // namespace morvalet::versioning::testing
