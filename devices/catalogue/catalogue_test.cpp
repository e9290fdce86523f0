/*
 * Checks the device catalogue against fixed expectations: the stored order and names of the kinds,
 * the text format of every id and help reference, the consistency of parameter ranges and
 * defaults, the kernel number block of each kind, the presets, and the equaliser layout. Small
 * helpers check the shape of ids and build trace text, and each test walks every kind by number
 * from 0 up to kind_count, so a new kind is covered without editing the loops. Kinds past the
 * table and a bad equaliser band index are tested separately.
 */
#include "devices/catalogue/catalogue.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "devices/catalogue/preset.hpp"

namespace morvalet::devices::catalogue {
namespace {

// Lowercase words (a-z, 0-9) joined by single hyphens.
bool is_kebab(std::string_view text) {
    // The edge checks make "-reverb" and "reverb-" fail, and they mean the first character is
    // never a hyphen, so text[i - 1] below is only read for i of at least 1.
    if (text.empty() || text.front() == '-' || text.back() == '-') return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        const bool word = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        // A hyphen passes only after a word character, so "eq-band-1" passes and "a--b" fails at
        // its second hyphen.
        if (!word && !(c == '-' && text[i - 1] != '-')) return false;
    }
    return true;
}

// A manual page, "#" and an anchor.
bool is_help_reference(std::string_view text) {
    // Splits at the first '#'; both the page and the anchor must be kebab, so an empty side or a
    // second '#' in the anchor fails.
    const auto hash = text.find('#');
    return hash != std::string_view::npos && is_kebab(text.substr(0, hash)) &&
           is_kebab(text.substr(hash + 1));
}

DeviceKind kind_at(std::size_t number) { return static_cast<DeviceKind>(number); }

// Records a failure instead of stopping when a kind has no description; callers only pass numbers
// below kind_count.
const DeviceDescription& device(DeviceKind kind) {
    const DeviceDescription* found = description(kind);
    if (found == nullptr) ADD_FAILURE() << "no description";
    return *found;
}

// Trace text such as "synth cutoff"; kind_name is dereferenced, so it is only called with numbers
// below kind_count.
std::string where(std::size_t number, const ParameterDescription& parameter) {
    return std::string(*kind_name(kind_at(number))) + " " + std::string(parameter.key);
}

TEST(DeviceKinds, KeepTheirStoredOrderNamesAndRoles) {
    struct Row {
        std::string_view name;
        std::string_view name_id;
        bool effect;
    };
    // Row position equals the stored kind number, so reordering the enum or the table fails here.
    const Row rows[] = {
        {"synth", "instrument-synth", false},
        {"drums", "inspector-section-drums", false},
        {"sampler", "inspector-section-recorded", false},
        {"reverb", "device-reverb", true},
        {"equalizer", "device-equalizer", true},
        {"compressor", "device-compressor", true},
        {"ducker", "device-ducker", true},
        {"gate", "device-gate", true},
        {"limiter", "device-limiter", true},
        {"delay", "device-delay", true},
        {"filter", "device-filter", true},
        {"drive", "device-drive", true},
        {"chorus", "device-chorus", true},
        {"utility", "device-utility", true},
        {"plugin", "device-plugin", true},
    };
    // The row count must match kind_count exactly, so adding a kind also needs a row.
    ASSERT_EQ(std::size(rows), kind_count);
    for (std::size_t number = 0; number < kind_count; ++number) {
        SCOPED_TRACE(rows[number].name);
        const auto kind = kind_from_number(static_cast<std::uint8_t>(number));
        ASSERT_TRUE(kind);
        EXPECT_EQ(kind_name(*kind), rows[number].name);
        // Checks that a name maps back to the same kind.
        EXPECT_EQ(kind_from_name(rows[number].name), kind);
        EXPECT_EQ(device(*kind).name_id, rows[number].name_id);
        EXPECT_EQ(is_effect(*kind), rows[number].effect);
    }
    // Spot checks of stored numbers independent of the row table: reverb is 3 and plugin, the
    // last, is 14.
    EXPECT_EQ(kind_from_number(3), DeviceKind::reverb);
    EXPECT_EQ(kind_from_number(14), DeviceKind::plugin);
}

TEST(DeviceKinds, AValueAboveTheLastFindsNothing) {
    // 15 is the first value past plugin; 255 is the largest value a uint8_t holds.
    for (const unsigned number : {15u, 16u, 200u, 255u}) {
        SCOPED_TRACE(number);
        const auto kind = static_cast<DeviceKind>(number);
        EXPECT_EQ(kind_from_number(static_cast<std::uint8_t>(number)), std::nullopt);
        EXPECT_EQ(description(kind), nullptr);
        EXPECT_EQ(parameter(kind, "mix"), nullptr);
        EXPECT_EQ(is_effect(kind), std::nullopt);
        EXPECT_EQ(kind_name(kind), std::nullopt);
        EXPECT_EQ(preset(kind, "small-room"), nullptr);
    }
    // Name lookup is exact: wrong case, a trailing space and other spellings such as "plug-in" or
    // "eq" all find nothing.
    for (const std::string_view name : {"", "Synth", "synth ", "plug-in", "eq"}) {
        EXPECT_EQ(kind_from_name(name), std::nullopt) << name;
    }
}

TEST(Catalogue, EveryNameAndMessageIdIsKebabAndEveryHelpAPageAndAnchor) {
    for (std::size_t number = 0; number < kind_count; ++number) {
        const DeviceDescription& kind = device(kind_at(number));
        SCOPED_TRACE(*kind_name(kind_at(number)));
        EXPECT_TRUE(is_kebab(kind.name_id));
        EXPECT_TRUE(is_kebab(kind.description_id));
        EXPECT_TRUE(is_help_reference(kind.help)) << kind.help;
        if (kind.second_help) {
            EXPECT_TRUE(is_help_reference(*kind.second_help));
        }
        std::set<std::string_view> keys;
        for (const ParameterDescription& parameter : kind.parameters) {
            SCOPED_TRACE(where(number, parameter));
            EXPECT_TRUE(is_kebab(parameter.key));
            // Every parameter key is capped at 31 characters.
            EXPECT_LE(parameter.key.size(), 31u);
            // Keys must be unique within a kind; the same key may appear in different kinds
            // because the set is rebuilt per kind.
            EXPECT_TRUE(keys.insert(parameter.key).second) << "key given twice";
            EXPECT_TRUE(is_kebab(parameter.label_id));
            EXPECT_TRUE(is_kebab(parameter.description_id));
            EXPECT_TRUE(is_help_reference(parameter.help)) << parameter.help;
            if (parameter.group) {
                EXPECT_TRUE(is_kebab(*parameter.group));
            }
            // Only a choice with an option list has options to check; an open choice only has its
            // default key.
            if (const auto* choice = std::get_if<ChoiceRange>(&parameter.range)) {
                EXPECT_TRUE(is_kebab(choice->default_key));
                if (choice->options) {
                    for (const ChoiceOption& option : *choice->options) {
                        EXPECT_TRUE(is_kebab(option.key)) << option.key;
                        EXPECT_TRUE(is_kebab(option.label_id)) << option.label_id;
                    }
                }
            }
        }
        for (const MeterDescription& meter : kind.meters) {
            // Both meter alternatives carry description_id and help, so one generic lambda checks
            // either.
            std::visit(
                [](const auto& m) {
                    EXPECT_TRUE(is_kebab(m.description_id));
                    EXPECT_TRUE(is_help_reference(m.help)) << m.help;
                },
                meter);
        }
        for (const PresetDescription& p : kind.presets) {
            EXPECT_TRUE(is_kebab(p.name_key)) << p.name_key;
            EXPECT_TRUE(is_kebab(p.message_id)) << p.message_id;
        }
    }
}

TEST(Catalogue, EveryDefaultLiesWithinItsHardRangeAndTheKnobWithinTheHardBounds) {
    for (std::size_t number = 0; number < kind_count; ++number) {
        for (const ParameterDescription& parameter : device(kind_at(number)).parameters) {
            SCOPED_TRACE(where(number, parameter));
            if (const auto* range = std::get_if<ContinuousRange>(&parameter.range)) {
                EXPECT_LE(range->hard_minimum, range->default_value);
                EXPECT_LE(range->default_value, range->hard_maximum);
                // The hard and shown bounds must be strictly ordered, and the knob must lie inside
                // the hard bounds.
                EXPECT_LT(range->hard_minimum, range->hard_maximum);
                EXPECT_LT(range->shown_minimum, range->shown_maximum);
                EXPECT_LE(range->hard_minimum, range->shown_minimum);
                EXPECT_LE(range->shown_maximum, range->hard_maximum);
                // A logarithmic knob cannot start at zero or below.
                if (range->logarithmic) {
                    EXPECT_GT(range->shown_minimum, 0);
                }
                // 7 is the highest ParameterUnit code (pan), so this rejects any stored unit
                // number outside the enum.
                EXPECT_LE(static_cast<unsigned>(range->unit), 7u);
            }
            // Track sources start at no track and so have no default; every other kind of range
            // must yield a default that fits its own parameter.
            const auto initial = default_value(parameter);
            if (std::holds_alternative<TrackSourceRange>(parameter.range)) {
                EXPECT_EQ(initial, std::nullopt);
            } else {
                ASSERT_TRUE(initial);
                EXPECT_TRUE(fits(parameter, *initial));
            }
        }
    }
}

TEST(Catalogue, DescriptionIdsFollowTheLabelIds) {
    for (std::size_t number = 0; number < kind_count; ++number) {
        for (const ParameterDescription& parameter : device(kind_at(number)).parameters) {
            SCOPED_TRACE(where(number, parameter));
            // The sampler's instrument is the one parameter whose description id does not follow
            // its label id.
            if (kind_at(number) == DeviceKind::sampler && parameter.key == "instrument") {
                EXPECT_EQ(parameter.description_id, "device-sampler-instrument-description");
            } else {
                EXPECT_EQ(parameter.description_id,
                          std::string(parameter.label_id) + "-description");
            }
        }
    }
}

TEST(Catalogue, KernelNumbersStayInsideTheirKindsBlockAndNeverRepeat) {
    struct Block {
        DeviceKind kind;
        unsigned first;
        unsigned last;
    };
    // Sampler, gate order aside, and plugin appear here as listed; kinds without a row, the
    // sampler and the plugin, are not checked for blocks.
    const Block blocks[] = {
        {DeviceKind::synth, 101, 110},      {DeviceKind::drums, 201, 202},
        {DeviceKind::reverb, 301, 304},     {DeviceKind::equalizer, 401, 455},
        {DeviceKind::compressor, 501, 507}, {DeviceKind::ducker, 601, 602},
        {DeviceKind::limiter, 701, 703},    {DeviceKind::delay, 801, 805},
        {DeviceKind::filter, 901, 903},     {DeviceKind::drive, 1001, 1005},
        {DeviceKind::gate, 1101, 1105},     {DeviceKind::chorus, 1201, 1204},
        {DeviceKind::utility, 1301, 1306},
    };
    for (const Block& block : blocks) {
        std::set<unsigned> seen;
        for (const ParameterDescription& parameter : device(block.kind).parameters) {
            SCOPED_TRACE(where(static_cast<std::size_t>(block.kind), parameter));
            // Track source parameters must have no kernel number and are left out of the count.
            if (std::holds_alternative<TrackSourceRange>(parameter.range)) {
                EXPECT_EQ(parameter.kernel_number, std::nullopt);
                continue;
            }
            ASSERT_TRUE(parameter.kernel_number);
            const unsigned n = *parameter.kernel_number;
            EXPECT_GE(n, block.first);
            EXPECT_LE(n, block.last);
            EXPECT_TRUE(seen.insert(n).second) << n << " given twice";
        }
        // Every number of the block is used (the equaliser leaves gaps
        // between its bands).
        const std::size_t expected =
            block.kind == DeviceKind::equalizer ? 30 : block.last - block.first + 1;
        // The equaliser uses 30 of the 55 numbers from 401 to 455: five per band in steps of ten,
        // so 401 to 405, then 411 to 415, and so on up to 451 to 455.
        EXPECT_EQ(seen.size(), expected) << *kind_name(block.kind);
    }
    // Checks that the sampler's instrument never reaches the kernel.
    EXPECT_EQ(parameter(DeviceKind::sampler, "instrument")->kernel_number, std::nullopt);
}

TEST(Catalogue, HelpAndRoleOfEachKindAgree) {
    for (std::size_t number = 0; number < kind_count; ++number) {
        const DeviceKind kind = kind_at(number);
        const DeviceDescription& d = device(kind);
        SCOPED_TRACE(*kind_name(kind));
        // Every effect except utility and plugin must carry a second help reference equal to its
        // first; instruments must carry none.
        const bool has_second_help =
            d.effect && kind != DeviceKind::utility && kind != DeviceKind::plugin;
        ASSERT_EQ(d.second_help.has_value(), has_second_help);
        if (has_second_help) {
            EXPECT_EQ(*d.second_help, d.help);
        }
        // A kind shows at most one meter.
        EXPECT_LE(d.meters.size(), 1u);
    }
    // The plug-in kind describes nothing itself: no parameters, meters or presets.
    EXPECT_TRUE(device(DeviceKind::plugin).parameters.empty());
    EXPECT_TRUE(device(DeviceKind::plugin).meters.empty());
    EXPECT_TRUE(device(DeviceKind::plugin).presets.empty());
}

TEST(Catalogue, PresetIdsNameTheirKindAndEveryPresetLoads) {
    struct Short {
        DeviceKind kind;
        std::string_view name;
    };
    // The short names used in preset message ids; the equaliser uses "eq" rather than its kind
    // name.
    const Short shorts[] = {
        {DeviceKind::reverb, "reverb"},
        {DeviceKind::equalizer, "eq"},
        {DeviceKind::compressor, "compressor"},
        {DeviceKind::ducker, "ducker"},
        {DeviceKind::gate, "gate"},
        {DeviceKind::limiter, "limiter"},
        {DeviceKind::delay, "delay"},
        {DeviceKind::filter, "filter"},
        {DeviceKind::drive, "drive"},
        {DeviceKind::chorus, "chorus"},
        {DeviceKind::utility, "utility"},
    };
    std::size_t kinds_with_presets = 0;
    for (std::size_t number = 0; number < kind_count; ++number) {
        const DeviceKind kind = kind_at(number);
        const DeviceDescription& d = device(kind);
        if (d.presets.empty()) continue;
        ++kinds_with_presets;
        std::string_view short_name;
        for (const Short& s : shorts) {
            if (s.kind == kind) short_name = s.name;
        }
        // A kind with presets but no short name stops this test, so presets on an unlisted kind
        // are caught.
        ASSERT_FALSE(short_name.empty()) << *kind_name(kind);
        std::set<std::string_view> names;
        for (const PresetDescription& p : d.presets) {
            SCOPED_TRACE(p.name_key);
            EXPECT_TRUE(names.insert(p.name_key).second);
            // A reverb preset keyed small-room would need the id preset-reverb-small-room.
            EXPECT_EQ(p.message_id,
                      "preset-" + std::string(short_name) + "-" + std::string(p.name_key));
            // Looking up by name must return the very same entry, not an equal copy.
            EXPECT_EQ(preset(kind, p.name_key), &p);
            std::set<std::string_view> listed;
            for (const PresetSetting& setting : p.settings) {
                EXPECT_TRUE(listed.insert(setting.key).second) << setting.key << " listed twice";
            }
            // Each preset's values must load into the kind's parameters and fit their ranges.
            EXPECT_TRUE(load_preset(d, p)) << "a listed value does not fit";
        }
    }
    // Together with the check above, the kinds with presets are exactly the eleven listed.
    EXPECT_EQ(kinds_with_presets, std::size(shorts));
}

TEST(Parameter, FindsTheKeyByteForByteAndNothingOnThePluginKind) {
    const ParameterDescription* cutoff = parameter(DeviceKind::synth, "cutoff");
    ASSERT_NE(cutoff, nullptr);
    EXPECT_EQ(cutoff->key, "cutoff");
    // 102 lies inside the synth block 101 to 110.
    EXPECT_EQ(cutoff->kernel_number, 102);
    // Key lookup is case-sensitive and never matches a prefix.
    EXPECT_EQ(parameter(DeviceKind::synth, "Cutoff"), nullptr);
    EXPECT_EQ(parameter(DeviceKind::synth, "cutof"), nullptr);
    EXPECT_EQ(parameter(DeviceKind::reverb, "cutoff"), nullptr);
    // The plug-in kind has no parameters, so any key, even the empty one or keys other kinds use,
    // finds nothing.
    for (const std::string_view key : {"", "p0", "source", "mix", "gain"}) {
        EXPECT_EQ(parameter(DeviceKind::plugin, key), nullptr) << key;
    }
}

TEST(Equalizer, BandsHoldFiveParametersEachWithTheirGroupNumbersAndDefaults) {
    struct Band {
        bool on;
        std::string_view shape;
        double frequency;
    };
    const Band bands[] = {
        {false, "low-cut", 30}, {true, "low-shelf", 120}, {true, "bell", 400},
        {true, "bell", 1500},   {true, "bell", 5000},     {true, "high-shelf", 10000},
    };
    const char* const parts[] = {"on", "shape", "frequency", "gain", "width"};
    const DeviceDescription& eq = device(DeviceKind::equalizer);
    ASSERT_EQ(eq.parameters.size(), 30u);
    for (std::size_t b = 0; b < equalizer_band_count; ++b) {
        SCOPED_TRACE(b);
        const auto keys = equalizer_band_keys(b);
        const std::string group = "eq-band-" + std::to_string(b + 1);
        for (std::size_t i = 0; i < 5; ++i) {
            // Keys count bands from 1, so band index 0 gives band-1-on and so on.
            const std::string key = "band-" + std::to_string(b + 1) + "-" + parts[i];
            EXPECT_EQ(keys[i], key);
            const ParameterDescription& p = eq.parameters[b * 5 + i];
            EXPECT_EQ(p.key, key);
            EXPECT_EQ(p.group, group);
            // For band index 2 and part 3 this gives 401 + 20 + 3 = 423, the kernel number of
            // band-3-gain.
            EXPECT_EQ(p.kernel_number, 401 + 10 * b + i);
        }
        const auto& on = std::get<ToggleRange>(eq.parameters[b * 5].range);
        const auto& shape = std::get<ChoiceRange>(eq.parameters[b * 5 + 1].range);
        const auto& frequency = std::get<ContinuousRange>(eq.parameters[b * 5 + 2].range);
        const auto& gain = std::get<ContinuousRange>(eq.parameters[b * 5 + 3].range);
        const auto& width = std::get<ContinuousRange>(eq.parameters[b * 5 + 4].range);
        // The first band starts switched off as a 30 Hz low cut; the others start on, ending with
        // a 10000 Hz high shelf.
        EXPECT_EQ(on.default_on, bands[b].on);
        EXPECT_EQ(shape.default_key, bands[b].shape);
        EXPECT_EQ(frequency.default_value, bands[b].frequency);
        EXPECT_EQ(gain.default_value, 0);
        EXPECT_EQ(width.default_value, 1.5);
    }
}

TEST(EqualizerDeathTest, ABandIndexAboveFiveStopsTheProgram) {
    // 6 equals equalizer_band_count, the first invalid index; the check matches "band index" in
    // the panic message.
    EXPECT_DEATH(equalizer_band_keys(6), "band index");
}

}  // namespace
}  // namespace morvalet::devices::catalogue
