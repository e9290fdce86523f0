// Compares the formatter with the published Fluent formatter for JavaScript.
// Its results for every catalogue message in every language are kept in
// testdata/fluent_reference.txt, so the comparison runs offline too;
// tools/update-fluent-reference writes that file again after the messages
// change. Where npm can fetch the formatter, a second test compares with it
// live.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"
#include "localization/language.hpp"
#include "localization/localizer.hpp"

namespace morvalet::localization {
namespace reference_test {

std::string hex(std::string_view text) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : text) {
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}

struct Case {
    std::string locale;
    // Borrowed from the compiled-in file (or the test's own source), so the
    // many cases of one file share one text and are told apart by address.
    std::string_view source;
    std::string id;
    std::vector<std::pair<std::string, std::variant<std::string, double>>> arguments;
};

std::vector<std::string> lines_of(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

// The reference's results, in hex, or none when it could not be run.
std::optional<std::vector<std::string>> run_reference(const std::vector<Case>& cases) {
    static const base::testing::TemporaryFolder folder;
    static const bool installed = std::system(("cd '" + folder.path().native() +
                                               "' && timeout 120 npm install --silent --no-audit "
                                               "--no-fund --no-save @fluent/bundle@0.19.1 "
                                               ">/dev/null 2>&1")
                                                  .c_str()) == 0;
    if (!installed) return std::nullopt;
    const std::string input = folder / "cases.txt";
    const std::string output = folder / "results.txt";
    {
        std::ofstream out(input);
        // Each distinct bundle is written once and named by its number.
        std::map<std::pair<std::string, const char*>, std::size_t> bundles;
        for (const Case& c : cases)
            if (bundles.try_emplace({c.locale, c.source.data()}, bundles.size()).second)
                out << "bundle\t" << c.locale << '\t' << hex(c.source) << '\n';
        for (const Case& c : cases) {
            out << bundles.at({c.locale, c.source.data()}) << '\t' << c.id;
            for (const auto& [name, value] : c.arguments) {
                out << '\t' << name << '=';
                if (const auto* number = std::get_if<double>(&value))
                    out << "n:" << *number;
                else
                    out << "s:" << hex(std::get<std::string>(value));
            }
            out << '\n';
        }
    }
    const std::string command = "node '" + std::string(MORVALET_TESTDATA) +
                                "/fluent_reference.mjs' '" + folder.path().native() + "' '" +
                                input + "' >'" + output + "'";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    return lines_of(output);
}

std::string ours(const Case& c) {
    static std::map<std::pair<std::string, const char*>, Localizer> loaded;
    auto [place, fresh] = loaded.try_emplace({c.locale, c.source.data()});
    if (fresh) {
        auto bundle = load_bundle(c.locale, c.source);
        if (bundle) place->second.bundles.push_back(std::move(*bundle));
    }
    const Localizer& localizer = place->second;
    if (localizer.bundles.empty()) return "load failed";
    std::vector<MessageArgument> arguments;
    for (const auto& [name, value] : c.arguments) {
        if (const auto* number = std::get_if<double>(&value))
            arguments.emplace_back(name, *number);
        else
            arguments.emplace_back(name, std::string_view(std::get<std::string>(value)));
    }
    const std::string text = format_message(localizer, c.id, arguments);
    return text == c.id ? "-" : hex(text);
}

// Every catalogue message in every language, with each argument a plural
// selector meets, and a few of the syntax's corners.
std::vector<Case> reference_cases() {
    std::vector<Case> cases;
    // The published formatter writes numbers in each locale's own way; whole
    // numbers under 1000 read the same either way, and English fractions too.
    const double counts[] = {0, 1, 2, 3, 5, 11, 21, 22, 1.5};
    std::map<std::string, std::vector<std::string>> argument_names;
    for (const std::string& line :
         lines_of(std::string(MORVALET_TESTDATA) + "/catalogue_arguments.txt")) {
        std::istringstream words(line);
        std::string id;
        words >> id;
        for (std::string name; words >> name;) argument_names[id].push_back(name);
    }
    for (const Language& language : languages()) {
        for (const std::string& id :
             lines_of(std::string(MORVALET_TESTDATA) + "/catalogue_ids.txt")) {
            const auto names = argument_names.find(id);
            const std::size_t rounds = names == argument_names.end()
                                           ? 1
                                           : std::size(counts) - (language.code == "en" ? 0 : 1);
            for (std::size_t round = 0; round < rounds; ++round) {
                Case c{std::string(language.code), language.messages, id, {}};
                if (names != argument_names.end())
                    for (const std::string& name : names->second) {
                        if (name.ends_with('#'))
                            c.arguments.emplace_back(name.substr(0, name.size() - 1),
                                                     counts[round]);
                        else
                            c.arguments.emplace_back(name, "«" + name + "»");
                    }
                cases.push_back(std::move(c));
            }
        }
    }
    static const std::string syntax =
        "block =\n    First line\n\n      indented more\n    { $x }\n\n"
        "inline = Starts here\n  and goes on   \n"
        "escapes = { \"\\\"q\\\" \\\\ \\u00e9 \\U01F600\" }{ 5 }{ -1.5 }\n"
        "-brand = Studio\n    .short = St\nname = { -brand } ({ -brand.short })\n"
        "pick = { $n ->\n    [0] zero\n    [one] one\n    [red] red\n   *[other] other\n}\n"
        "missing = { nowhere }\n";
    for (const char* id : {"block", "inline", "escapes", "name", "missing"})
        cases.push_back({"en", syntax, id, {{"x", std::string("end")}}});
    for (const double n : {0.0, 1.0, 4.0}) cases.push_back({"en", syntax, "pick", {{"n", n}}});
    cases.push_back({"en", syntax, "pick", {{"n", std::string("red")}}});

    return cases;
}

// What identifies a case in the recorded results: its language, message and
// arguments, tab-separated.
std::string key_of(const Case& c) {
    std::string key = c.locale + '\t' + c.id + '\t';
    for (const auto& [name, value] : c.arguments) {
        key += name + '=';
        if (const auto* number = std::get_if<double>(&value)) {
            std::ostringstream text;
            text << *number;
            key += "n:" + text.str();
        } else {
            key += "s:" + hex(std::get<std::string>(value));
        }
        key += ';';
    }
    return key;
}

// The syntax corners come from this file, not from a message file; their
// cases are recorded with a locale of their own so they never meet the
// catalogue's.
std::string recorded_key(const Case& c, std::size_t catalogue_cases, std::size_t index) {
    return (index < catalogue_cases ? "" : "syntax:") + key_of(c);
}

std::size_t catalogue_case_count(const std::vector<Case>& cases) {
    std::size_t n = 0;
    for (const Case& c : cases)
        if (c.source.data() != cases.back().source.data()) ++n;
    return n;
}

const std::string recorded_path = std::string(MORVALET_TESTDATA) + "/fluent_reference.txt";

// key → the reference's result (hex of the text, or "-").
std::map<std::string, std::string> recorded_results() {
    std::map<std::string, std::string> recorded;
    for (const std::string& line : lines_of(recorded_path)) {
        const auto tab = line.rfind('\t');
        if (tab != std::string::npos) recorded[line.substr(0, tab)] = line.substr(tab + 1);
    }
    return recorded;
}

TEST(Reference, CatalogueAndTranslationsFormatAsTheRecordedReferenceDid) {
    const std::vector<Case> cases = reference_cases();
    const std::size_t catalogue = catalogue_case_count(cases);
    const auto recorded = recorded_results();
    ASSERT_FALSE(recorded.empty()) << recorded_path << " is missing or empty";
    std::size_t unrecorded = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto found = recorded.find(recorded_key(cases[i], catalogue, i));
        if (found == recorded.end()) {
            ++unrecorded;
            continue;
        }
        EXPECT_EQ(ours(cases[i]), found->second) << cases[i].locale << " " << cases[i].id;
    }
    EXPECT_EQ(unrecorded, 0u) << "messages without a recorded reference result: run tools/update-fluent-reference";
}

// With MORVALET_FLUENT_REFERENCE_OUT naming a file, the live results are
// written there in the recorded form (tools/update-fluent-reference).
TEST(Reference, CatalogueAndTranslationsFormatAsThePublishedFormatterDoes) {
    const std::vector<Case> cases = reference_cases();
    const auto reference = run_reference(cases);
    if (!reference) GTEST_SKIP() << "the published Fluent formatter could not be fetched";
    ASSERT_EQ(reference->size(), cases.size());
    if (const char* out = std::getenv("MORVALET_FLUENT_REFERENCE_OUT"); out != nullptr && *out != '\0') {
        const std::size_t catalogue = catalogue_case_count(cases);
        std::map<std::string, std::string> lines;
        for (std::size_t i = 0; i < cases.size(); ++i) lines[recorded_key(cases[i], catalogue, i)] = (*reference)[i];
        std::ofstream file(out);
        for (const auto& [key, result] : lines) file << key << '\t' << result << '\n';
        ASSERT_TRUE(file.flush()) << "could not write " << out;
    }
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(ours(cases[i]), (*reference)[i]) << cases[i].locale << " " << cases[i].id;
}

}  // namespace reference_test
}  // namespace morvalet::localization
