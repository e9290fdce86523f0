/*
 * Checks the event JSON both ways. One test compares written text with exact expected strings. A
 * second runs a table of input texts through the list and value readers, comparing each outcome
 * string ("ok" or the error text) with the expected one. A few extra checks confirm that different
 * accepted forms read to equal values. The list-reader wrappers turn each read into that outcome
 * string through outcome_of.
 */
#include "versioning/event_json.hpp"

#include <gtest/gtest.h>

#include <string>

#include "versioning/read_outcome.hpp"

namespace morvalet::versioning {
namespace event_json_test {

using namespace testing;

// A shared stamp and two object ids, pasted into the inputs below.
const std::string stamp = R"({"physical":1700000000000,"logical":0,"replica":42})";
const std::string id_2_5 = R"({"replica":2,"sequence":5})";
const std::string id_2_40 = R"({"replica":2,"sequence":40})";
// This copy has to keep the writer's order, because it builds the expected "unknown variant"
// message, whose list follows the table.
constexpr std::string_view deleted_names[] = {"Track",  "Clip",        "Content", "Note",  "Send",
                                              "Marker", "TempoChange", "Device",  "Point"};

// Each wrapper adapts one list reader to the Case table's reader signature.
std::string idea_events(std::string_view text) { return outcome_of(text, read_idea_events); }
std::string joined_ideas(std::string_view text) { return outcome_of(text, read_joined_ideas); }
std::string version_events(std::string_view text) { return outcome_of(text, read_version_events); }
std::string contests(std::string_view text) { return outcome_of(text, read_contests); }

// Besides the exact text, the Contest case also checks that reading the written text gives back an
// equal value.
TEST(EventJson, WrittenFormsAreExact) {
    EXPECT_EQ(written(DeletedObject(deleted::Point{{2, 5}, {2, 40}})),
              R"({"Point":{"device":{"replica":2,"sequence":5},"point":{"replica":2,"sequence":40}}})");
    EXPECT_EQ(written(DeletedObject(deleted::Track{{1, 12}})), R"({"Track":{"replica":1,"sequence":12}})");
    EXPECT_EQ(written(IdeaChange(idea_change::Joined{})), R"("joined")");
    EXPECT_EQ(written(IdeaChange(idea_change::LeftAsIs{})), R"({"left-as-is":{"covered":{}}})");
    Covers covers;
    // Raising empty covers with stamp {7,1,3} adds an entry keyed by its replica, which is written
    // as "3":{"physical":7,"logical":1,"replica":3} under "started_from".
    commands::raise_covers(covers, {7, 1, 3});
    const IdeaEvent event{IdeaId{4}, {9, 0, 3}, idea_change::Started{"Idea", covers}};
    EXPECT_EQ(written(event), R"({"idea":4,"stamp":{"physical":9,"logical":0,"replica":3},"change":{"started":)"
                              R"({"name":"Idea","started_from":{"3":{"physical":7,"logical":1,"replica":3}}}}})");
    // The largest 64-bit id must be written in full, with no rounding.
    EXPECT_EQ(written(JoinedIdea{IdeaId{18446744073709551615u}, 2}), R"({"idea":18446744073709551615,"author":2})");
    const VersionEvent named{VersionId{{9, 0, 3}}, {10, 0, 3}, version_change::Renamed{"Final"}};
    EXPECT_EQ(written(named), R"({"version":{"physical":9,"logical":0,"replica":3},)"
                              R"("stamp":{"physical":10,"logical":0,"replica":3},"change":{"renamed":{"name":"Final"}}})");
    const Contest contest{deleted::Clip{{2, 5}, {2, 40}}, {1, 0, 1}, {2, 0, 2}};
    EXPECT_EQ(written(contest), R"({"object":{"Clip":{"clip":{"replica":2,"sequence":5},)"
                                R"("content":{"replica":2,"sequence":40}}},)"
                                R"("deleted_by":{"physical":1,"logical":0,"replica":1},)"
                                R"("changed_by":{"physical":2,"logical":0,"replica":2}})");
    EXPECT_EQ(read_ok<Contest>(written(contest)), contest);
}

// Each input uses the reader a real file section would use, so an error text is checked exactly as
// a user would see it.
TEST(EventJson, ReaderFormsAndRefusals) {
    const std::string name_rule = "a name is not empty after trimming";
    // These prefixes stop right after "change": (or after "deleted_by"), and each case appends the
    // rest. The contest prefix lacks "changed_by", which is why "[contest}]" reports the missing
    // field.
    const std::string event = "{\"idea\":4,\"stamp\":" + stamp + ",\"change\":";
    const std::string version = "{\"version\":" + stamp + ",\"stamp\":" + stamp + ",\"change\":";
    const std::string contest = "{\"object\":{\"Track\":" + id_2_5 + "},\"deleted_by\":" + stamp;
    const std::string unknown_track = json::unknown_variant_text("track", deleted_names);
    // The cases cover both accepted forms: " " trimmed to empty breaks the name rule, and an
    // object tag in the wrong case is an unknown variant.
    const Case cases[] = {
        {idea_events, "[]", "ok"},
        {idea_events, "{}", "invalid type: map, expected a sequence"},
        {idea_events, "[" + event + "\"joined\"}]", "ok"},
        {idea_events, "[" + event + "{\"joined\":null}}]", "ok"},
        {idea_events, "[" + event + "{\"reopened\":null}}]", "ok"},
        {idea_events, "[" + event + "{\"joined\":{}}}]", "invalid type: map, expected unit"},
        {idea_events, "[" + event + "\"renamed\"}]", "invalid type: unit variant, expected struct variant"},
        {idea_events, "[" + event + "\"kept\"}]", "invalid type: unit variant, expected struct variant"},
        {idea_events, "[" + event + "{\"started\":{\"name\":\" \",\"started_from\":{}}}}]", name_rule},
        {idea_events, "[" + event + "{\"started\":[\"x\"]}}]",
         "invalid length 1, expected struct variant IdeaChange::Started with 2 elements"},
        {idea_events, "[" + event + "{\"left-as-is\":[]}}]",
         "invalid length 0, expected struct variant IdeaChange::LeftAsIs with 1 element"},
        {idea_events, "[" + event + "{\"kept\":{\"covered\":{\"a\":1}}}}]",
         "invalid value: string \"a\", expected a replica number in quotes"},
        {idea_events, "[[4," + stamp + ",\"joined\"]]", "ok"},
        {idea_events, "[[4," + stamp + "]]", "invalid length 2, expected struct IdeaEvent with 3 elements"},
        {idea_events, "[" + event + "\"Joined\"}]",
         "unknown variant `Joined`, expected one of `started`, `joined`, `renamed`, `released`, `kept`, "
         "`reopened`, `left-as-is`"},
        {joined_ideas, R"([{"idea":4,"author":2},[5,3]])", "ok"},
        {joined_ideas, R"([{"idea":4}])", "missing field `author`"},
        {version_events, "[" + version + "{\"renamed\":{\"name\":\"  \"}}}]", name_rule},
        {version_events, "[" + version + "{\"named\":[\"Mix\",{}]}}]", "ok"},
        {version_events, "[" + version + "{\"named\":[\"Mix\"]}}]",
         "invalid length 1, expected struct variant VersionChange::Named with 2 elements"},
        {version_events, "[" + version + "\"named\"}]", "invalid type: unit variant, expected struct variant"},
        {contests, "[" + contest + "}]", "missing field `changed_by`"},
        {contests, "[" + contest + ",\"changed_by\":" + stamp + ",\"note\":[1]}]", "ok"},
        {contests, "[{\"object\":{\"track\":" + id_2_5 + "}}]",
         unknown_track},
        {contests, R"([{"object":"Track"}])", "invalid type: unit variant, expected newtype variant"},
        {contests, R"([{"object":"Clip"}])", "invalid type: unit variant, expected struct variant"},
        {outcome<DeletedObject>, "{\"Clip\":{\"clip\":" + id_2_5 + "}}", "missing field `content`"},
        {outcome<DeletedObject>, R"({"Clip":{}})", "missing field `clip`"},
        {outcome<DeletedObject>, "{\"Note\":[" + id_2_5 + "]}",
         "invalid length 1, expected struct variant DeletedObject::Note with 2 elements"},
        {outcome<DeletedObject>, "{\"Send\":" + id_2_5 + ",\"Track\":" + id_2_5 + "}", "expected value"},
    };
    // The input text is printed with any mismatch, so a failure shows which case failed.
    for (const Case& c : cases) EXPECT_EQ(c.read(c.text), c.expected) << c.text;

    // Point is read here from its positional array form, not the keyed form the writer produces.
    EXPECT_EQ(read_ok<DeletedObject>("{\"Point\":[" + id_2_5 + "," + id_2_40 + "]}"),
              DeletedObject(deleted::Point{{2, 5}, {2, 40}}));
    // The bare "joined" in keyed form and {"joined":null} in positional form read to equal events.
    EXPECT_EQ(read_ok<IdeaEvent>(event + "\"joined\"}"), read_ok<IdeaEvent>("[4," + stamp + ",{\"joined\":null}]"));
    // The name "\t Final  " is trimmed to "Final" while it is read.
    const auto renamed = read_ok<VersionEvent>(version + "{\"renamed\":{\"name\":\"\\t Final  \"}}}");
    EXPECT_EQ(std::get<version_change::Renamed>(renamed.change).name, "Final");
    // The positional form and a keyed form with members in a different order give equal values;
    // the covers stamp itself is positional, [1,0,1].
    const auto named = read_ok<VersionChange>(R"({"named":["Mix",{"1":[1,0,1]}]})");
    EXPECT_EQ(named, read_ok<VersionChange>(R"({"named":{"covers":{"1":[1,0,1]},"name":"Mix"}})"));
}

}  // namespace
}  // namespace morvalet::versioning
