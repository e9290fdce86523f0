/*
 * Checks fixed display texts for each HistoryError kind and fixed debug texts for ids and for
 * session, versioning and edit errors. The cases sit in tables and are compared one by one, so a
 * failure shows both the text and the expectation.
 */
#include "versioning/history_error.hpp"

#include <gtest/gtest.h>

#include <string>

#include "versioning/debug_text.hpp"

namespace morvalet::versioning {
namespace history_error_test {

using command::EditError;
using model::EditRefusal;
using session::SessionError;

TEST(HistoryError, DisplayTexts) {
    // The build's own identity has its version overwritten so that the parenthesised text is
    // predictable.
    auto newer = WrittenBy::this_build();
    newer.version = "0.9.0";
    const model::ObjectId id{42, 17};
    struct Case {
        HistoryError error;
        std::string text;
    };
    // The Inconsistent case shows the nesting: the versioning error's debug text wraps the session
    // error, which wraps the edit error, giving Session(Refused(Missing(…))).
    const Case cases[] = {
        {{HistoryError::NewerFormat{std::nullopt, 5}}, "made with a newer Morvalet, in format 5 where this one knows up to 2"},
        {{HistoryError::NewerFormat{newer, 5}},
         "made with a newer Morvalet (0.9.0), in format 5 where this one knows up to 2"},
        {malformed("missing field `kind` at line 1 column 80"),
         "an object is not what it should be: missing field `kind` at line 1 column 80"},
        {{HistoryError::Inconsistent{{VersioningError::Session{SessionError::refused(EditError::missing(id))}}}},
         "the history does not hold together: Session(Refused(Missing(0000002a.17)))"},
    };
    for (const Case& c : cases) EXPECT_EQ(describe(c.error), c.text);

    // A store error is checked against store::describe itself rather than a fixed string, so this
    // holds whatever wording the store uses.
    const store::StoreError missing{store::StoreError::Missing{}};
    EXPECT_EQ(describe(HistoryError{HistoryError::Store{missing}}), store::describe(missing));
}

TEST(HistoryError, DebugTexts) {
    const model::ObjectId id{42, 17};
    // The braces give physical, logical and replica in that order, which is the field order the
    // debug text prints.
    const VersionId version{{1700000000000, 0, 42}};
    struct Case {
        std::string text;
        std::string expected;
    };
    // An ObjectId prints as eight hex digits of the replica, a dot, then the sequence in decimal.
    // 42 gives 0000002a, and 0x123456789abcdef0 gives 9abcdef0, so only the low 32 bits appear.
    // Replicas inside IdentityTaken and IdeaId print all sixteen digits: 42 gives
    // 000000000000002a.
    const Case cases[] = {
        {debug_text(id), "0000002a.17"},
        {debug_text(model::ObjectId{0x123456789abcdef0u, 0}), "9abcdef0.0"},
        {debug_text(SessionError::refused(EditError::missing(id))), "Refused(Missing(0000002a.17))"},
        {debug_text(SessionError::clock_failed(commands::ClockError::CounterExhausted)), "Clock(CounterExhausted)"},
        {debug_text(SessionError::clock_failed(commands::ClockError::TooFarAhead)), "Clock(TooFarAhead)"},
        {debug_text(VersioningError{VersioningError::Session{SessionError::gesture_open()}}), "Session(GestureOpen)"},
        {debug_text(VersioningError{VersioningError::Session{
             SessionError::refused(EditError::structure(EditRefusal::second_instrument({42, 9})))}}),
         "Session(Refused(Structure(SecondInstrument(0000002a.9))))"},
        {debug_text(VersioningError{VersioningError::IdentityTaken{42}}), "IdentityTaken(replica 000000000000002a)"},
        {debug_text(VersioningError{VersioningError::IdentityTaken{0xfedcba9876543210u}}),
         "IdentityTaken(replica fedcba9876543210)"},
        {debug_text(VersioningError{VersioningError::NoSuchIdea{IdeaId{42}}}),
         "NoSuchIdea(IdeaId(replica 000000000000002a))"},
        {debug_text(VersioningError{VersioningError::NotJoined{IdeaId{1}}}), "NotJoined(IdeaId(replica 0000000000000001))"},
        {debug_text(VersioningError{VersioningError::AlreadyJoined{IdeaId{1}}}),
         "AlreadyJoined(IdeaId(replica 0000000000000001))"},
        {debug_text(VersioningError{VersioningError::NoSuchVersion{version}}),
         "NoSuchVersion(VersionId(Timestamp { physical: 1700000000000, logical: 0, replica: 42 }))"},
        {debug_text(EditError::no_such_parameter(id)), "NoSuchParameter(0000002a.17)"},
        {debug_text(EditError::not_notes(id)), "NotNotes(0000002a.17)"},
        {debug_text(EditError::not_audio(id)), "NotAudio(0000002a.17)"},
        {debug_text(EditError::out_of_range()), "OutOfRange"},
        {debug_text(EditError::master_is_fixed()), "MasterIsFixed"},
        {debug_text(EditError::identities_exhausted()), "IdentitiesExhausted"},
        {debug_text(EditError::overflow()), "Overflow"},
        {debug_text(EditRefusal::already_exists(id)), "AlreadyExists(0000002a.17)"},
        {debug_text(EditRefusal::missing(id)), "Missing(0000002a.17)"},
        {debug_text(EditRefusal::master_is_fixed()), "MasterIsFixed"},
        {debug_text(EditRefusal::would_nest_in_itself()), "WouldNestInItself"},
        {debug_text(EditRefusal::still_in_use(id)), "StillInUse(0000002a.17)"},
        {debug_text(EditRefusal::would_feed_back()), "WouldFeedBack"},
        {debug_text(EditRefusal::not_automatable(id)), "NotAutomatable(0000002a.17)"},
    };
    // Each text was computed when the table was built; the loop only compares.
    for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

}  // namespace
}  // namespace morvalet::versioning
