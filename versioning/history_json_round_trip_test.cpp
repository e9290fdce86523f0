// Every variant of the history's vocabulary is written, read back and
// written again: the value read must equal the value written and the second
// text must equal the first.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "commands/song_fixture.hpp"
#include "platform/json/reader.hpp"
#include "versioning/event_json.hpp"
#include "versioning/field_json.hpp"
#include "versioning/operation_json.hpp"

namespace morvalet::versioning {
namespace history_json_round_trip_test {

using command::Field;
using command::FieldKind;
using command::FieldValue;
using command::Operation;
namespace fv = command::field_value;
namespace op = command::operation;
namespace fixture = command::testing;

// A sample's label becomes the test's name. The text is written once, when the table is built, and
// the check closure carries the original value to compare against.
struct Sample {
    std::string label;
    std::string written;
    // Reads `written`; an empty text means it read back equal, else what went wrong.
    std::function<std::string(const std::string&)> check;
};

template <class T, class Equal>
Sample sample(std::string label, const T& value, Equal equal) {
    // The value and the equality are captured by copy, so the check still works after the
    // table-building function returns.
    std::string written;
    write_json(value, written);
    auto check = [value, equal](const std::string& text) -> std::string {
        // Reading goes through the whole-document reader with this type's read_json; a failure is
        // reported with the JSON reader's own description.
        auto read = json::read_document(text, read_json<T>);
        if (!read) return "does not read: " + json::describe(read.error());
        if (!equal(*read, value)) return "reads back different";
        std::string again;
        write_json(*read, again);
        // Writing the read value again and requiring the same bytes catches anything that reads
        // equal but writes differently, such as member order or number formatting.
        if (again != text) return "written again as " + again;
        return "";
    };
    return {std::move(label), std::move(written), check};
}

template <class T>
Sample sample(std::string label, const T& value) {
    // This overload is for types with their own ==; field values and operations pass an equality
    // explicitly.
    return sample(std::move(label), value, [](const T& a, const T& b) { return a == b; });
}

// Every id here is on replica 3 with the given sequence.
model::ObjectId id(std::uint64_t sequence) { return {3, sequence}; }

// Chooses the constructor that fits the kind, checking in this order: song fields carry no object,
// a device parameter needs a device and a parameter name, note fields need a content and a note,
// and every other kind names the single object id(41).
Field field_of(FieldKind kind) {
    if (command::is_song_field(kind)) return Field::song(kind);
    if (kind == FieldKind::device_parameter) return Field::device_parameter(id(7), fixture::name("cutoff"));
    if (command::is_note_field(kind)) return Field::of_note(kind, id(4), id(9));
    return Field::of(kind, id(41));
}

// There is one value per FieldValue alternative, in index order, which CoversEveryVariant checks.
// Several are edge values: Knobs holds 4294967295, the largest uint32; Level is 1e-7; positions
// are a negative 3/4 and a third, so rationals that are not whole numbers must survive.
std::vector<FieldValue> every_field_value() {
    const units::KeyRecord key{9, units::KeyMode::minor};
    return {
        fv::Name{"Verse"},
        fv::Note{"call the drummer"},
        fv::Tempo{128},
        fv::TimeSignature{{7, units::NoteValue::eighth}},
        fv::LoopRange{{fixture::beats(4), fixture::beats(33, 2)}},
        fv::Flag{true},
        fv::Swing{100},
        fv::Key{key},
        fv::Color{model::TrackColor::graphite},
        fv::Volume{-6.5f},
        fv::Pan{-1},
        fv::Place{id(2), fixture::key(128)},
        fv::Parameter{model::ParameterValue::choice("low-pass")},
        fv::State{model::ContentHash{}},
        fv::Knobs{{3, 7, 4294967295u}},
        fv::Order{*model::OrderKey::from_bytes({0, 5})},
        fv::Position{fixture::beats(-3, 4)},
        fv::Duration{fixture::beats(1, 3)},
        fv::Track{id(12)},
        fv::Pitch{-120},
        fv::Velocity{1},
        fv::Level{1e-7f},
        fv::Following{model::AudioFollowing::keeping_pitch},
        fv::OwnTempo{97.25},
        fv::Transposition{-24},
    };
}

model::DeviceRecord plugin_device() {
    auto device = fixture::device(id(14), id(4), model::DeviceKind::plugin, 0x40);
    device.plugin = fixture::plugin_identity();
    // One byte of the state hash is set so that the written hash differs from a
    // default-constructed one.
    device.state = model::ContentHash{};
    device.state->bytes[0] = 0xab;
    device.face = {7, 3};
    device.enabled = false;
    // A stored device holds every parameter of its kind.
    device.parameters.emplace(fixture::name("p3"), model::ParameterValue::number(1));
    device.parameters.emplace(fixture::name("p7"), model::ParameterValue::number(0.5));
    return device;
}

model::DeviceRecord reverb_device() {
    // The four named parameters are emplaced with distinct numbers, including fractions such as
    // 0.02.
    auto device = fixture::device(id(13), id(2), model::DeviceKind::reverb, 0x80);
    for (const auto& [name, number] : {std::pair{"brightness", 0.5}, {"decay", 1.8}, {"mix", 0.25}, {"pre-delay", 0.02}})
        device.parameters.emplace(fixture::name(name), model::ParameterValue::number(number));
    return device;
}

std::vector<Operation> every_operation() {
    const auto track = fixture::track(id(2), id(1), 0x80, "Bass");
    const model::ContentRecord notes{model::NoteMap{{id(6), fixture::note(id(6), fixture::beats(1, 2), 6400)}}};
    model::AudioReferenceRecord recording;
    recording.tempo = 93.5;
    recording.gain = -3;
    const model::ContentRecord audio{recording};
    const auto clip = fixture::clip(id(9), id(2), id(5), fixture::beats(4), fixture::beats(8));
    const model::SendRecord send{id(11), id(2), id(3), -12};
    const model::Marker marker{id(16), fixture::beats(8), "Chorus"};
    const model::TempoChange change{id(17), fixture::beats(16), 140};
    const model::AutomationTarget target{id(13), fixture::name("mix")};
    const model::PointRecord point{id(15), fixture::beats(2), 0.25};
    // One operation per alternative, in index order. Each create and delete pair reuses the same
    // record, so both directions write the same body.
    return {
        op::Assign{Field::of(FieldKind::track_volume, id(2)), fv::Volume{0}, fv::Volume{-6}},
        op::CreateTrack{track},
        op::DeleteTrack{track},
        op::CreateContent{id(5), notes},
        op::DeleteContent{id(8), audio},
        op::CreateClip{clip},
        op::DeleteClip{clip},
        op::InsertNote{id(5), fixture::note(id(7), fixture::beats(3))},
        op::RemoveNote{id(5), fixture::note(id(7), fixture::beats(3))},
        op::CreateSend{send},
        op::DeleteSend{send},
        op::CreateMarker{marker},
        op::DeleteMarker{marker},
        op::CreateTempoChange{change},
        op::DeleteTempoChange{change},
        op::CreateDevice{reverb_device()},
        op::DeleteDevice{plugin_device()},
        op::InsertPoint{target, point},
        op::RemovePoint{target, point},
    };
}

std::vector<Sample> every_sample() {
    std::vector<Sample> samples;
    // Every FieldKind is reached by casting 0 up to field_kind_count minus 1, so the kinds must
    // run contiguously from zero.
    for (std::size_t i = 0; i < command::field_kind_count; ++i) {
        const auto kind = static_cast<FieldKind>(i);
        samples.push_back(sample("Field_" + std::to_string(i), field_of(kind)));
    }
    const auto values = every_field_value();
    for (std::size_t i = 0; i < values.size(); ++i)
        samples.push_back(sample("FieldValue_" + std::to_string(i), values[i], command::field_values_equal));
    // Operations have no equality of their own: the same variant and the
    // same bytes written again stand for it.
    const auto operations = every_operation();
    for (std::size_t i = 0; i < operations.size(); ++i)
        samples.push_back(sample("Operation_" + std::to_string(i), operations[i],
                                 [](const Operation& a, const Operation& b) { return a.index() == b.index(); }));
    // One deleted object per alternative, in variant order; the compound kinds carry two distinct
    // ids, so swapped members would read back different.
    const DeletedObject deleted_objects[] = {
        deleted::Track{id(1)},  deleted::Clip{id(9), id(5)},   deleted::Content{id(5)},
        deleted::Note{id(5), id(6)}, deleted::Send{id(11)}, deleted::Marker{id(16)},
        deleted::TempoChange{id(17)}, deleted::Device{id(13)}, deleted::Point{id(13), id(15)},
    };
    for (std::size_t i = 0; i < std::size(deleted_objects); ++i)
        samples.push_back(sample("DeletedObject_" + std::to_string(i), deleted_objects[i]));
    Covers covers;
    // The braces give physical, logical and replica, so these are entries for replicas 10 and 9,
    // and the written covers hold more than one entry. LeftAsIs below uses empty covers.
    commands::raise_covers(covers, {1700000000000, 2, 10});
    commands::raise_covers(covers, {1700000000001, 0, 9});
    const IdeaChange idea_changes[] = {
        idea_change::Started{"Faster chorus", covers}, idea_change::Joined{}, idea_change::Renamed{"Slower"},
        idea_change::Released{covers}, idea_change::Kept{covers}, idea_change::Reopened{},
        idea_change::LeftAsIs{Covers{}},
    };
    for (std::size_t i = 0; i < std::size(idea_changes); ++i)
        samples.push_back(sample("IdeaChange_" + std::to_string(i), idea_changes[i]));
    const VersionChange version_changes[] = {version_change::Named{"Mix 1", covers}, version_change::Renamed{"Mix 2"}};
    for (std::size_t i = 0; i < std::size(version_changes); ++i)
        samples.push_back(sample("VersionChange_" + std::to_string(i), version_changes[i]));
    return samples;
}

// The suite is parameterised over samples; each instance runs its sample's check on its own
// written text.
class HistoryJsonRoundTrip : public ::testing::TestWithParam<Sample> {};

TEST_P(HistoryJsonRoundTrip, ReadsBackEqualAndWritesTheSameBytes) {
    const Sample& s = GetParam();
    EXPECT_EQ(s.check(s.written), "") << s.written;
}

// Labels become test names, so each must be unique and made only of letters, digits and
// underscores, as "Field_0" is.
INSTANTIATE_TEST_SUITE_P(EveryVariant, HistoryJsonRoundTrip, ::testing::ValuesIn(every_sample()),
                         [](const ::testing::TestParamInfo<Sample>& info) { return info.param.label; });

// The table above must hold every variant, or a new one would go untested.
TEST(HistoryJsonRoundTrip, CoversEveryVariant) {
    EXPECT_EQ(every_field_value().size(), std::variant_size_v<FieldValue>);
    EXPECT_EQ(every_operation().size(), std::variant_size_v<Operation>);
    // Requiring index i at position i means a repeated alternative in place of a missing one fails
    // even when the counts match.
    for (std::size_t i = 0; i < every_field_value().size(); ++i) EXPECT_EQ(every_field_value()[i].index(), i);
    for (std::size_t i = 0; i < every_operation().size(); ++i) EXPECT_EQ(every_operation()[i].index(), i);
}

}  // namespace
}  // namespace morvalet::versioning
