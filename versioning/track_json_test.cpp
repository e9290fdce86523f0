/*
 * Tests the track JSON readers and writers. RulesOfTheReaders runs texts through outcome<T> and
 * compares the exact error text, or "ok", so that range rules, type errors, duplicate and unknown
 * members, array lengths and the send rule each stay tied to one message. The other two tests
 * compare written text byte for byte and then read it back to an equal record.
 */
#include "versioning/track_json.hpp"

#include <gtest/gtest.h>

#include "versioning/read_outcome.hpp"

namespace morvalet::versioning {
namespace track_json_test {

using namespace testing;

// A valid mixer at 0 dB, centred, neither muted nor soloed, spliced into track texts that need
// one.
constexpr std::string_view mixer = R"({"volume":0.0,"pan":0.0,"muted":false,"soloed":false})";

// Sets id and order but no parent member, so each case supplies only the name, colour and mixer it
// varies. The result reads with no parent.
std::string track_with(std::string_view members) {
    return std::string(R"({"id":[1,2],"order":[128],)") + std::string(members) + "}";
}

TEST(TrackJson, RulesOfTheReaders) {
    const std::string no_name_or_color = track_with(std::string(R"("mixer":)") + std::string(mixer));
    const std::string blank_name = track_with(R"("name":"   ","color":"sky","mixer":)" + std::string(mixer));
    // Both volume bounds read, and values just past them or as large as 1e40 fail the same rule.
    // "gain" is an unknown member that is skipped whatever it holds, because the Mixer table does
    // not refuse unknowns. The last send array has five elements for four fields and fails as
    // trailing characters.
    const Case cases[] = {
        {outcome<model::Mixer>, R"({"volume":-60,"pan":-1,"muted":false,"soloed":true})", "ok"},
        {outcome<model::Mixer>, R"({"volume":12,"pan":1,"muted":false,"soloed":true})", "ok"},
        {outcome<model::Mixer>, R"({"volume":-60.5,"pan":0,"muted":false,"soloed":false})",
         "a volume lies between silence and +12 dB"},
        {outcome<model::Mixer>, R"({"volume":12.01,"pan":0,"muted":false,"soloed":false})",
         "a volume lies between silence and +12 dB"},
        {outcome<model::Mixer>, R"({"volume":1e40,"pan":0,"muted":false,"soloed":false})",
         "a volume lies between silence and +12 dB"},
        {outcome<model::Mixer>, R"({"volume":"0","pan":0,"muted":false,"soloed":false})",
         "invalid type: string \"0\", expected f32"},
        {outcome<model::Mixer>, R"({"volume":0,"pan":1.0001,"muted":false,"soloed":false})",
         "a pan lies between -1 (left) and 1 (right)"},
        {outcome<model::Mixer>, R"({"volume":0,"pan":0,"muted":0,"soloed":false})",
         "invalid type: integer `0`, expected a boolean"},
        {outcome<model::Mixer>, R"({"volume":0,"volume":0,"pan":0,"muted":false,"soloed":false})",
         "duplicate field `volume`"},
        {outcome<model::Mixer>, R"({"gain":{"x":[]},"volume":0,"pan":0,"muted":false,"soloed":false})", "ok"},
        {outcome<model::Mixer>, "[0,0,false]", "invalid length 3, expected struct Mixer with 4 elements"},
        {outcome<model::TrackRecord>, no_name_or_color, "missing field `name`"},
        {outcome<model::TrackRecord>, blank_name, "a name is not empty after trimming"},
        {outcome<model::TrackRecord>, R"([[1,2],[128],"Bass","sky",[0,0,false,false]])",
         "invalid length 1, expected struct ObjectId with 2 elements"},
        {outcome<model::TrackRecord>, R"([[1,2],null,[128],"Bass","sky",[0,0,false,false]])", "ok"},
        {outcome<model::TrackRecord>, R"([[1,2],null,[],"Bass","sky",[0,0,false,false]])",
         "an order key is not empty and does not end in zero"},
        {outcome<model::SendRecord>, R"({"id":[1,1],"from":[1,2],"to":[1,2],"level":-6})",
         "a send leads to another track"},
        {outcome<model::SendRecord>, R"({"id":[1,1],"from":[1,2],"to":[1,2],"level":13})",
         "a volume lies between silence and +12 dB"},
        {outcome<model::SendRecord>, R"({"id":[1,1],"from":[1,2],"to":[2,2],"level":-60})", "ok"},
        {outcome<model::SendRecord>, R"([[1,1],[1,2],[1,2],0.0,1])", "trailing characters"},
    };
    // Streaming the text into the failure shows which case broke.
    for (const Case& c : cases) EXPECT_EQ(c.read(c.text), c.expected) << c.text;
}

TEST(TrackJson, ParentIsNullWhenNoneAndMayBeLeftOut) {
    // OrderKey::middle() is written as [128], and the default-built mixer is written with volume
    // 0.0 and pan 0.0.
    model::TrackRecord track{{7, 1}, std::nullopt, model::OrderKey::middle(), "Master", model::TrackColor::slate, {}};
    const std::string text = written(track);
    // The writer gives an id as an object of replica and sequence, while track_with gives [1,2].
    // The reader takes both forms.
    EXPECT_EQ(text,
              R"({"id":{"replica":7,"sequence":1},"parent":null,"order":[128],"name":"Master","color":"slate",)"
              R"("mixer":{"volume":0.0,"pan":0.0,"muted":false,"soloed":false}})");
    EXPECT_EQ(read_ok<model::TrackRecord>(text), track);

    const auto left_out = read_ok<model::TrackRecord>(
        track_with(R"("name":"  Drums ","color":{"teal":null},"mixer":)" + std::string(mixer)));
    EXPECT_EQ(left_out.parent, std::nullopt);
    EXPECT_EQ(left_out.name, "Drums");
    EXPECT_EQ(left_out.color, model::TrackColor::teal);

    // A parent set to a value and a non-default mixer also cover the writer's non-null parent
    // branch in the round trip.
    track.parent = model::ObjectId{7, 1};
    track.mixer = {-6.5f, 0.1f, true, false};
    // A pan held as the 32-bit value nearest 0.1 is written with its own
    // shortest digits, not those of its 64-bit widening.
    EXPECT_EQ(written(track.mixer), R"({"volume":-6.5,"pan":0.1,"muted":true,"soloed":false})");
    EXPECT_EQ(read_ok<model::TrackRecord>(written(track)), track);
}

TEST(TrackJson, SendWrittenAndReadBack) {
    // A level of -12.25 is exact in 32 bits, so it is written as "-12.25".
    const model::SendRecord send{{3, 4}, {1, 2}, {2, 1}, -12.25f};
    EXPECT_EQ(written(send),
              R"({"id":{"replica":3,"sequence":4},"from":{"replica":1,"sequence":2},)"
              R"("to":{"replica":2,"sequence":1},"level":-12.25})");
    EXPECT_EQ(read_ok<model::SendRecord>(written(send)), send);
}

}  // namespace
}  // namespace morvalet::versioning
