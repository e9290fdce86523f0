/*
 * Tests the device readers against a table of texts and expected outcomes, checks that a repeated
 * parameter name keeps its later value, and checks written forms and round trips. device_with
 * builds a minimal device text around a kind and extra members, and identity_text is a plug-in
 * identity with a single knob. Each case pairs a reader with a text and the message, or "ok", that
 * outcome_of reports for it.
 */
#include "versioning/device_json.hpp"

#include <gtest/gtest.h>

#include "model/device.hpp"
#include "versioning/read_outcome.hpp"

namespace morvalet::versioning {
namespace device_json_test {

using namespace testing;

// A two-space name and an empty vendor test that texts are kept exactly; with no "sidechain" it
// tests the default; its only knob is id 12, so a face of [12] is allowed and [13] is not.
constexpr std::string_view identity_text =
    R"({"format":"clap","id":"org.example.fuzz","name":"  ","vendor":"","version":"1.0","instrument":false,)"
    R"("knobs":[{"id":12,"name":"Drive","minimum":0,"maximum":1,"default":0.5,"stepped":false}]})";

// Fills every required device member with revision 1; `rest` goes just before the closing brace,
// so it must start with a comma.
std::string device_with(std::string_view kind, std::string_view rest) {
    return std::string(R"({"id":[1,5],"track":[1,1],"order":[128],"kind":")") + std::string(kind) +
           R"(","enabled":true,"parameters":{},"revision":1)" + std::string(rest) + "}";
}

// Runs the parameter reader alone on `text` and gives its outcome.
std::string parameters(std::string_view text) { return outcome_of(text, read_parameters); }

TEST(DeviceJson, RulesOfTheReaders) {
    const std::string plugin_member = std::string(R"(,"plugin":)") + std::string(identity_text);
    // Each text differs from a valid device in one way, and its index matches the case below that
    // checks it.
    const std::string texts[] = {
        device_with("reverb", ""),
        device_with("track", ""),
        device_with("reverb", plugin_member),
        device_with("plugin", R"(,"plugin":null)"),
        device_with("plugin", plugin_member),
        device_with("plugin", plugin_member + R"(,"face":[12,12])"),
        device_with("plugin", plugin_member + R"(,"face":[13])"),
        device_with("plugin", plugin_member + R"(,"face":[-1])"),
        device_with("reverb", R"(,"state":")" + std::string(64, '0') + "\""),
        device_with("reverb", R"(,"plugin":null,"plugin":null)"),
        R"({"id":[1,5],"track":[1,1],"order":[128],"kind":"reverb","enabled":true,"parameters":{},"revision":2})",
        R"([[1,5],[1,1],[128],"reverb",true,{},1])",
        R"([[1,5],[1,1],[128],"reverb",true,{}])",
    };
    // Notes on the cases: a face of [12,12] fails because each knob may appear only once; a state
    // of 64 characters is refused on a reverb; two "plugin" members fail as duplicates even though
    // both are null, unlike a repeated parameter name; revision 2 is refused by the device check;
    // the array form with seven elements passes and with six fails against ten members. The
    // 31-character name (10+1+10+1+9) is the longest accepted, while the 32-character one
    // (10+1+10+1+10) is refused.
    const Case cases[] = {
        {outcome<model::DeviceRecord>, texts[0], "ok"},
        {outcome<model::DeviceRecord>, texts[1],
         "unknown variant `track`, expected one of `synth`, `drums`, `sampler`, `reverb`, `equalizer`, "
         "`compressor`, `ducker`, `gate`, `limiter`, `delay`, `filter`, `drive`, `chorus`, `utility`, `plugin`"},
        {outcome<model::DeviceRecord>, texts[2], "only a plugin device names a plugin"},
        {outcome<model::DeviceRecord>, texts[3], "a plugin device names its plugin"},
        {outcome<model::DeviceRecord>, texts[4], "ok"},
        {outcome<model::DeviceRecord>, texts[5], "a plugin's face shows only knobs the song keeps, each once"},
        {outcome<model::DeviceRecord>, texts[6], "a plugin's face shows only knobs the song keeps, each once"},
        {outcome<model::DeviceRecord>, texts[7], "invalid value: integer `-1`, expected u32"},
        {outcome<model::DeviceRecord>, texts[8], "only a plugin device keeps a plugin's state"},
        {outcome<model::DeviceRecord>, texts[9], "duplicate field `plugin`"},
        {outcome<model::DeviceRecord>, texts[10], "a device plays with a revision of its sound that this build has"},
        {outcome<model::DeviceRecord>, texts[11], "ok"},
        {outcome<model::DeviceRecord>, texts[12], "invalid length 6, expected struct DeviceRecord with 10 elements"},
        {parameters, R"({"a":{"number":1},"band-2":{"number":1},"abcdefghij-abcdefghij-abcdefghi":{"toggle":true}})",
         "ok"},
        {parameters, R"({"":{"number":1}})", "a parameter name is lowercase words joined by hyphens"},
        {parameters, R"({"abcdefghij-abcdefghij-abcdefghij":{"number":1}})",
         "a parameter name is lowercase words joined by hyphens"},
        {parameters, R"({"Gain":{"number":1}})", "a parameter name is lowercase words joined by hyphens"},
        {parameters, R"({"-gain":{"number":1}})", "a parameter name is lowercase words joined by hyphens"},
        {parameters, R"({"gain-":{"number":1}})", "a parameter name is lowercase words joined by hyphens"},
        {parameters, R"({"band--2":{"number":1}})", "a parameter name is lowercase words joined by hyphens"},
        {parameters, R"({"band 2":{"number":1}})", "a parameter name is lowercase words joined by hyphens"},
        {parameters, R"({"gain":"number"})", "invalid type: unit variant, expected newtype variant"},
        {parameters, "[]", "invalid type: sequence, expected a map"},
    };
    // The text is streamed on failure so a broken case can be told apart.
    for (const Case& c : cases) EXPECT_EQ(c.read(c.text), c.expected) << c.text;
}

TEST(DeviceJson, ParametersKeepTheLaterOfTwoValues) {
    // Both values are read; the second, 0.75, overwrites 0.25 under the same name.
    auto values = json::read_document(R"({"mix":{"number":0.25},"mix":{"number":0.75}})", read_parameters);
    ASSERT_TRUE(values);
    ASSERT_EQ(values->size(), 1u);
    EXPECT_EQ(values->begin()->second, model::ParameterValue::number(0.75));
}

TEST(DeviceJson, WrittenForms) {
    model::DeviceRecord synth;
    synth.id = {1, 5};
    synth.track = {1, 1};
    // Inserted waveform first, yet written cutoff first, since the map orders by name; the number
    // 2000 is written as 2000.0.
    synth.parameters.emplace(model::ParameterName::builtin("waveform"), model::ParameterValue::choice("saw"));
    synth.parameters.emplace(model::ParameterName::builtin("cutoff"), model::ParameterValue::number(2000));
    // Members not set here show their defaults as written: order [128], enabled true, revision 1.
    EXPECT_EQ(written(synth),
              R"({"id":{"replica":1,"sequence":5},"track":{"replica":1,"sequence":1},"order":[128],"kind":"synth",)"
              R"("enabled":true,"parameters":{"cutoff":{"number":2000.0},"waveform":{"choice":"saw"}},)"
              R"("revision":1})");

    // A device read comes back with its kind's defaults for what it leaves
    // out, and writes back to the same bytes.
    const auto reverb = read_ok<model::DeviceRecord>(device_with("reverb", ""));
    // The device check gives the reverb its kind's parameters even though the text had none.
    EXPECT_FALSE(reverb.parameters.empty());
    const std::string text = written(reverb);
    EXPECT_EQ(text.find("\"plugin\""), std::string::npos);
    EXPECT_EQ(text.find("\"state\""), std::string::npos);
    EXPECT_EQ(text.find("\"face\""), std::string::npos);
    // Both the record and its written bytes survive a second read and write unchanged.
    EXPECT_EQ(read_ok<model::DeviceRecord>(text), reverb);
    EXPECT_EQ(written(read_ok<model::DeviceRecord>(text)), text);
}

TEST(DeviceJson, PluginIdentityKeepsItsTextsAndDefaultsSidechain) {
    const auto identity = read_ok<model::PluginIdentity>(identity_text);
    // The blank name is kept as two spaces, not trimmed.
    EXPECT_EQ(identity.name, "  ");
    EXPECT_FALSE(identity.sidechain);
    // "sidechain":false appears though the input left it out, and 0 and 1 come back as 0.0 and
    // 1.0.
    EXPECT_EQ(written(identity),
              R"({"format":"clap","id":"org.example.fuzz","name":"  ","vendor":"","version":"1.0",)"
              R"("instrument":false,"sidechain":false,"knobs":[{"id":12,"name":"Drive","minimum":0.0,)"
              R"("maximum":1.0,"default":0.5,"stepped":false}]})");

    // A plugin device with a 64-character state and a face naming the plugin's only knob, 12.
    const std::string plugin = device_with("plugin", std::string(R"(,"plugin":)") + std::string(identity_text) +
                                                         R"(,"state":")" + std::string(64, 'c') + R"(","face":[12])");
    const auto device = read_ok<model::DeviceRecord>(plugin);
    ASSERT_TRUE(device.plugin);
    EXPECT_EQ(device.face, std::vector<std::uint32_t>{12});
    // Reading the written device gives it back, with plugin, state and face intact.
    EXPECT_EQ(read_ok<model::DeviceRecord>(written(device)), device);
    EXPECT_NE(written(device).find(R"("face":[12])"), std::string::npos);
}

}  // namespace
}  // namespace morvalet::versioning
