/*
 * Tests the startup pieces against fixed inputs. It covers the command line's first pass, the
 * usage and version texts, accepted and refused arguments with their exact messages, the interface
 * scale steps and the link forms. It then covers the language read from the environment, the
 * package file beside the program, the home folders and start line, the failure box's English
 * words, and how the studio services outlive their handle. Each table test runs its cases through
 * one function and names the failing case in its message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "application/startup/build_identity.hpp"
#include "application/startup/start_record.hpp"
#include "application/startup/startup_failure.hpp"
#include "application/startup/studio_command_line.hpp"
#include "application/startup/studio_services_assembly.hpp"
#include "application/startup/system_language.hpp"
#include "base/temporary_folder_for_tests.hpp"

namespace startup_test {

// Turns a brace list of literals into the vector of words that the parsing functions take.
std::vector<std::string> words(std::initializer_list<const char*> list) {
    return std::vector<std::string>(list.begin(), list.end());
}

}  // namespace startup_test

namespace morvalet::application {

TEST(StudioCommandLine, HelpAndVersionComeFirstWhateverSurroundsThem) {
    using startup_test::words;
    // Help and version are looked for before any other check, so an unknown word before them is
    // never reported. The first of them in order decides, so "--width -h -v" gives Help.
    EXPECT_EQ(first_pass(words({"--bogus", "-v"})), FirstPassAnswer::Version);
    EXPECT_EQ(first_pass(words({"--width", "-h", "-v"})), FirstPassAnswer::Help);
    EXPECT_EQ(first_pass(words({"--version", "--help"})), FirstPassAnswer::Version);
    // Only the exact spellings count, so "-H" is not help.
    EXPECT_EQ(first_pass(words({"--bogus", "-H"})), FirstPassAnswer::None);
    EXPECT_EQ(first_pass(words({})), FirstPassAnswer::None);
}

TEST(StudioCommandLine, TheUsageTextLinesUpItsDescriptions) {
    const std::string_view text = usage_text();
    // The size pins the whole usage text, so any change to the text must change this number too.
    EXPECT_EQ(text.size(), 542u);
    EXPECT_FALSE(text.ends_with('\n'));
    std::size_t option_lines = 0;
    // Walks the text line by line. The last line has no newline, so find gives npos and min clamps
    // the end to the text's size.
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        // Only option lines start with two blanks; the heading and the usage line do not.
        if (line.starts_with("  ")) {
            ++option_lines;
            // Two blanks, the option padded to 33 characters, the description
            // from column 36.
            EXPECT_EQ(line[34], ' ') << line;
            // Index 34 is the last blank of the padding and index 35 is the description's first
            // letter.
            EXPECT_NE(line[35], ' ') << line;
        }
        start = end + 1;
    }
    // The usage lists six options, although the parser accepts more.
    EXPECT_EQ(option_lines, 6u);
}

TEST(StudioCommandLine, TheVersionTextNamesTheWholeBuild) {
    // The five fields appear in the order version, commit, target, package, profile.
    EXPECT_EQ(version_text({"0.5.1", "0123456789ab", "x86_64-unknown-linux-gnu", "deb", "release"}),
              "Morvalet 0.5.1 (0123456789ab, x86_64-unknown-linux-gnu, deb, release)");
}

TEST(StudioCommandLine, AcceptedArguments) {
    struct Case {
        std::vector<std::string> arguments;
        std::function<void(CommandLine&)> expect;
    };
    // Each case starts from a default CommandLine and sets only the fields its arguments should
    // change, so every other field must keep its default. An option takes the next word even when
    // that word looks like an option ("--home --width"). The later of two appearances wins, and so
    // does the later of two bare words.
    const Case cases[] = {
        {{}, [](CommandLine&) {}},
        {{"--home", "--width"}, [](CommandLine& l) { l.home = "--width"; }},
        {{"--width", "320", "--height", "8000", "--scale", "0.5"},
         [](CommandLine& l) {
             // The range bounds themselves, 320 and 8000, are accepted.
             l.width = 320;
             l.height = 8000;
             l.scale = 0.5f;
         }},
        {{"--width", "+1e3", "--scale", "4"},
         [](CommandLine& l) {
             // A leading plus and an exponent are read, so "+1e3" gives 1000.
             l.width = 1000;
             l.scale = 4;
         }},
        {{"--interface-scale", "1.05"}, [](CommandLine& l) { l.interface_scale = 1.05f; }},
        {{"--appearance", "light", "--appearance", "dark"},
         [](CommandLine& l) { l.appearance = AppearanceChoice::Dark; }},
        {{"--scene", "focus", "--theme", "paper", "--snapshot", "out.png", "--measure"},
         [](CommandLine& l) {
             l.scene = "focus";
             l.theme = "paper";
             l.snapshot = "out.png";
             l.measure = true;
         }},
        {{"--instruments", "/lib", "--instruments-source", "https://example.org/i"},
         [](CommandLine& l) {
             l.instruments = "/lib";
             l.instruments_source = "https://example.org/i";
         }},
        {{"first", "second"}, [](CommandLine& l) { l.project = "second"; }},
        {{"MORVALET:open", "--project", "/p"},
         [](CommandLine& l) {
             // A morvalet link is kept apart from the project, so the --project after it still
             // sets the project.
             l.link = "MORVALET:open";
             l.project = "/p";
         }},
        {{"file:///home/a/My%20Song"}, [](CommandLine& l) { l.project = "/home/a/My Song"; }},
        {{"files:/x"}, [](CommandLine& l) { l.project = "files:/x"; }},
        {{"/tmp/bad\xff"}, [](CommandLine& l) { l.project = "/tmp/bad\xff"; }},
    };
    for (const Case& c : cases) {
        CommandLine expected;
        c.expect(expected);
        const auto parsed = parse_command_line(c.arguments);
        // ASSERT stops at the first refused case and shows its first word with the parser's
        // message.
        ASSERT_TRUE(parsed) << (c.arguments.empty() ? "" : c.arguments[0]) << ": " << parsed.error();
        EXPECT_EQ(*parsed, expected) << (c.arguments.empty() ? "" : c.arguments[0]);
    }
}

TEST(StudioCommandLine, RefusedArgumentsAndTheirMessages) {
    // Each message must match exactly. When several words are wrong, the first in order decides:
    // "-x --bogus" names -x, and "ok --width 1 --bogus" stops at the width before it reaches
    // --bogus.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus"}, "unknown argument `--bogus`; morvalet --help lists them"},
        {{"-x", "--bogus"}, "unknown argument `-x`; morvalet --help lists them"},
        {{"--width"}, "--width needs a number from 320 to 8000"},
        {{"--width", "319.9"}, "--width needs a number from 320 to 8000"},
        {{"--width", "NaN"}, "--width needs a number from 320 to 8000"},
        {{"--width", "abc"}, "--width needs a number from 320 to 8000"},
        {{"--height", "8000.5"}, "--height needs a number from 240 to 8000"},
        {{"--scale", "4.01"}, "--scale needs a number from 0.5 to 4"},
        {{"--scale", "inf"}, "--scale needs a number from 0.5 to 4"},
        {{"--interface-scale", "1.02"}, "--interface-scale is 0.9 to 1.5 in steps of 0.05"},
        {{"--interface-scale", "0.85"}, "--interface-scale is 0.9 to 1.5 in steps of 0.05"},
        {{"--interface-scale", "1.55"}, "--interface-scale is 0.9 to 1.5 in steps of 0.05"},
        {{"--interface-scale"}, "--interface-scale is 0.9 to 1.5 in steps of 0.05"},
        {{"--appearance", "Dark"}, "--appearance is dark or light"},
        {{"--project"}, "--project needs a path"},
        {{"--home"}, "--home needs a path"},
        {{"--snapshot"}, "--snapshot needs a path"},
        {{"--instruments-source"}, "--instruments-source needs an address or a folder"},
        {{"--scene"}, "--scene needs a name"},
        {{"--theme"}, "--theme needs a theme's id"},
        {{"file:/tmp/x"}, "file:/tmp/x is not a file's link"},
        {{"file://other/tmp/x"}, "file://other/tmp/x names a file on another computer"},
        {{"file://"}, "file:// names a file on another computer"},
        {{"ok", "--width", "1", "--bogus"}, "--width needs a number from 320 to 8000"},
    };
    for (const auto& [arguments, message] : cases) {
        const auto parsed = parse_command_line(arguments);
        // Every case here has at least one word, so arguments[0] exists.
        ASSERT_FALSE(parsed) << arguments[0];
        EXPECT_EQ(parsed.error(), message);
    }
}

TEST(StudioCommandLine, InterfaceScaleSteps) {
    // Values one float step outside the ends pass, such as 1.5000001 and 0.89999986, while
    // 0.8999998 and 1.5000002 fail. 1.00004 is 2.0008 steps, within the 0.001 tolerance, and
    // passes; 1.001 is 2.02 steps and fails, as does NaN.
    for (const float accepted : {0.9f, 0.95f, 1.0f, 1.05f, 1.15f, 1.5f, 1.5000001f, 0.89999986f, 1.00004f})
        EXPECT_TRUE(interface_scale_accepted(accepted)) << accepted;
    for (const float refused : {0.8999998f, 1.5000002f, 1.02f, 1.17f, 1.001f, std::nanf("")})
        EXPECT_FALSE(interface_scale_accepted(refused)) << refused;
}

TEST(StudioCommandLine, OwnLinksAndFileAddresses) {
    // The scheme matches in any case, and "morvalet:" with nothing after it still counts.
    // "morvaleto:x" and "/morvalet:x" fail because their first colon is not right after the eight
    // letters.
    for (const char* link : {"MORVALET:open", "morvalet:", "MorValet:x:y"}) EXPECT_TRUE(is_own_link(link)) << link;
    for (const char* path : {"morvaleto:x", "x:morvalet", "morvalet", "/morvalet:x", ""})
        EXPECT_FALSE(is_own_link(path)) << path;

    // Flattens the three outcomes into one string, so each expectation is a single comparison.
    const auto path_of = [](std::string_view text) -> std::string {
        const auto outcome = file_url_path(text);
        if (const auto* path = std::get_if<std::filesystem::path>(&outcome)) return path->native();
        if (std::holds_alternative<NotAnAddress>(outcome)) return "not an address";
        return "refused: " + std::get<RefusedAddress>(outcome).reason;
    };
    EXPECT_EQ(path_of("file:///home/a/My%20Song"), "/home/a/My Song");
    EXPECT_EQ(path_of("FILE://localhost/tmp/x"), "/tmp/x");
    // Both %2f and %2F decode to a slash. "%zz" names no byte and "%4" is cut short, so both stay
    // as written.
    EXPECT_EQ(path_of("file:///a%2fb%2Fc%zz%4"), "/a/b/c%zz%4");
    EXPECT_EQ(path_of("file:///%ff"), "/\xff");
    // "%00" decodes to a zero byte, so the link is refused.
    EXPECT_EQ(path_of("file:///a/b.morvalet%00x"), "refused: file:///a/b.morvalet%00x is not a file's link")
        << "a zero byte would name another file";
    // localhost with no slash after it is refused, just like a remote host.
    EXPECT_EQ(path_of("file://localhost"), "refused: file://localhost names a file on another computer");
    EXPECT_EQ(path_of("file://other/tmp/x"), "refused: file://other/tmp/x names a file on another computer");
    EXPECT_EQ(path_of("file:/tmp/x"), "refused: file:/tmp/x is not a file's link");
    // "files:" is another scheme, and "/tmp/file:x" has its colon too late, so both are handed
    // back as not an address.
    EXPECT_EQ(path_of("files:/x"), "not an address");
    EXPECT_EQ(path_of("/tmp/file:x"), "not an address");
}

TEST(StudioCommandLine, DemoMeasureOnlyWithoutAProject) {
    CommandLine line;
    line.measure = true;
    // measure becomes demo_measure only when no project is given.
    EXPECT_TRUE(start_options(line).demo_measure);
    line.project = "/p";
    EXPECT_FALSE(start_options(line).demo_measure);
    line.measure = false;
    line.project.reset();
    EXPECT_FALSE(start_options(line).demo_measure);
}

TEST(SystemLanguage, TheFirstOfferedCandidateWins) {
    using Environment = std::map<std::string, std::string, std::less<>>;
    // Inside LANGUAGE's colon list, the first offered entry wins. An empty LC_ALL is passed over.
    // When LANGUAGE and LC_ALL both name languages that are not offered, the result is none even
    // though LANG names French. LANGUAGE with a bad byte falls through to LC_ALL. Regional names
    // map as "pt_BR" to "pt-BR" and "zh_CN" to "zh-Hans".
    const std::pair<Environment, std::optional<std::string>> cases[] = {
        {{{"LANGUAGE", "xx:de:fr"}, {"LANG", "en_US.UTF-8"}}, "de"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "pt_BR.UTF-8"}, {"LANG", "fr_FR"}}, "pt-BR"},
        {{{"LANGUAGE", "xx"}, {"LC_ALL", "xx_YY"}, {"LANG", "fr_FR"}}, std::nullopt},
        {{{"LANGUAGE", "::"}, {"LANG", "zh_CN.UTF-8"}}, "zh-Hans"},
        {{{"LANGUAGE", "de\xff"}, {"LC_ALL", "ja_JP"}}, "ja"},
        {{}, std::nullopt},
    };
    for (const auto& [environment, language] : cases) {
        // The lookup reads from the case's map instead of from the process environment.
        const auto found = system_language_from([&](std::string_view name) -> std::optional<std::string> {
            const auto it = environment.find(name);
            if (it == environment.end()) return std::nullopt;
            return it->second;
        });
        EXPECT_EQ(found, language);
    }
}

TEST(BuildIdentity, ThePackageFileBesideTheProgram) {
    base::testing::TemporaryFolder root;
    std::filesystem::create_directories(root / "bin");
    std::filesystem::create_directories(root / "share" / "morvalet");
    const auto program = root / "bin" / "morvalet";
    const auto package_file = root / "share" / "morvalet" / "package";

    // With no package file present, the package is "source".
    EXPECT_EQ(build_identity_for(program).package, "source");
    // The file's text is trimmed of blanks. Text with an inner space, empty text, or text longer
    // than 32 characters falls back to "source"; exactly 32 characters are kept.
    const std::pair<std::string, std::string> cases[] = {
        {"deb\n", "deb"}, {"  flatpak-nightly \t\n", "flatpak-nightly"}, {"My Build", "source"},
        {"", "source"},   {std::string(33, 'a'), "source"},              {std::string(32, 'a'), std::string(32, 'a')},
    };
    for (const auto& [text, package] : cases) {
        std::ofstream(package_file) << text;
        EXPECT_EQ(build_identity_for(program).package, package) << text;
    }
    std::ofstream(package_file) << "deb";
    // Given a relative program path, the package is "source", even though "deb" is written beside
    // the real program.
    EXPECT_EQ(build_identity_for("bin/morvalet").package, "source");

    const auto build = build_identity_for(program);
    // The commit must be twelve lowercase hexadecimal digits.
    EXPECT_EQ(build.version, "0.5.1");
    EXPECT_EQ(build.target, "x86_64-unknown-linux-gnu");
    EXPECT_EQ(build.profile, "release");
    EXPECT_EQ(build.commit.size(), 12u);
    EXPECT_EQ(build.commit.find_first_not_of("0123456789abcdef"), std::string::npos);
}

TEST(StartRecord, HomeFoldersAndTheStartLine) {
    const auto folders = settle_home_folders(std::filesystem::path("/h"));
    ASSERT_TRUE(folders);
    EXPECT_EQ(folders->projects, "/h/projects");
    EXPECT_EQ(folders->deleted_projects, "/h/deleted-projects");
    EXPECT_EQ(folders->settings, "/h/settings");
    EXPECT_EQ(folders->local, "/h/local");
    EXPECT_EQ(folders->cache, "/h/cache");
    EXPECT_EQ(folders->journal, "/h/journal");

    const diagnostics::BuildIdentity build{"0.5.1", "0123456789ab", "x86_64-unknown-linux-gnu", "source", "release"};
    diagnostics::System system;
    // Only os_version is set here. The expected text shows the defaults of os and architecture as
    // "linux" and "x86_64".
    system.os_version = "debian 12";
    EXPECT_EQ(start_line_message(build, system),
              "Morvalet 0.5.1 (0123456789ab, x86_64-unknown-linux-gnu, source, release) on linux debian 12 (x86_64)");
    system.os_version.reset();
    EXPECT_TRUE(start_line_message(build, system).ends_with(" on linux unknown version (x86_64)"));
}

TEST(StartupFailure, TheMessageBoxWordsInEnglish) {
    const auto english = localization::bundles_for_language("en");
    // The body joins the reason, a blank line and the journal file's path. Without a journal
    // folder, the body is the reason alone.
    const auto with_journal = startup_failure_message(english, std::filesystem::path("/h/journal"), "no window: gone");
    EXPECT_EQ(with_journal.title, "Morvalet could not start");
    EXPECT_EQ(with_journal.body, "no window: gone\n\nThe details are in the journal:\n/h/journal/journal.log");
    const auto without = startup_failure_message(english, std::nullopt, "no window: gone");
    EXPECT_EQ(without.body, "no window: gone");
}

TEST(StudioServices, TheHomeTheStudioIsGivenKeepsTheServicesAliveForItsJobs) {
    // A file job's body holds the home it calls: the services it belongs to
    // stay until the last such holder lets go, even after the run dropped
    // its own handle.
    auto services = std::make_shared<StudioServices>(home::HomeStart{});
    // The weak pointer reports when the services are finally destroyed.
    const std::weak_ptr<StudioServices> watched = services;
    std::shared_ptr<studio::HomeServices> held_by_a_job = services->environment().home;
    // The home handed out points into the services' own home member and shares their ownership, so
    // holding it holds the whole services object.
    EXPECT_EQ(held_by_a_job.get(), &services->home);
    services.reset();
    // Dropping the run's own handle leaves the services alive while a job still holds the home.
    EXPECT_FALSE(watched.expired());
    held_by_a_job.reset();
    EXPECT_TRUE(watched.expired());
}

}  // namespace morvalet::application
