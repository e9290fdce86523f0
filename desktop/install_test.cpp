// The install as a person or a package makes it, judged by the desktop's
// own tools: an install under a temporary DESTDIR for what it writes and
// what its manifest takes away again, and an install into a temporary
// prefix whose programs, entry, file type and manual pages are used as the
// desktop and a person use them.
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/command_output_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "cli/program_for_tests.hpp"

namespace install_test {

namespace fs = std::filesystem;
using morvalet::base::testing::command_output;
using morvalet::base::testing::TemporaryFolder;
using morvalet::cli::testing::Ran;
using morvalet::cli::testing::run;
using morvalet::cli::testing::sanitizer_environment;

const std::vector<std::string> programs = {"morvalet", "morvalet-cli", "morvalet-plugin-host"};

// Below the prefix, every file an install writes.
const std::set<std::string> installed_files = {
    "bin/morvalet",
    "bin/morvalet-cli",
    "bin/morvalet-plugin-host",
    "share/morvalet/installation",
    "share/applications/org.morvalet.Morvalet.desktop",
    "share/metainfo/org.morvalet.Morvalet.metainfo.xml",
    "share/mime/packages/org.morvalet.Morvalet.xml",
    "share/icons/hicolor/scalable/apps/org.morvalet.Morvalet.svg",
    "share/icons/hicolor/16x16/apps/org.morvalet.Morvalet.png",
    "share/icons/hicolor/24x24/apps/org.morvalet.Morvalet.png",
    "share/icons/hicolor/32x32/apps/org.morvalet.Morvalet.png",
    "share/icons/hicolor/48x48/apps/org.morvalet.Morvalet.png",
    "share/icons/hicolor/64x64/apps/org.morvalet.Morvalet.png",
    "share/icons/hicolor/128x128/apps/org.morvalet.Morvalet.png",
    "share/icons/hicolor/256x256/apps/org.morvalet.Morvalet.png",
    "share/icons/hicolor/512x512/apps/org.morvalet.Morvalet.png",
    "share/man/man1/morvalet.1",
    "share/man/man1/morvalet-cli.1",
    "share/man/man1/morvalet-plugin-host.1",
};

std::string read_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The regular files below `folder`, relative to it.
std::set<std::string> files_below(const fs::path& folder) {
    std::set<std::string> found;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        if (it->is_regular_file()) found.insert(fs::relative(it->path(), folder).string());
    return found;
}

std::string shell_word(const fs::path& path) { return "'" + path.string() + "'"; }

class Installed : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        folder_ = new TemporaryFolder;
        fs::create_directories(work());
        // The manifest of the DESTDIR install is kept aside: the second
        // install writes its own over it.
        staged_install_ = new Ran(install({"DESTDIR=" + staged().string()}, "/usr/local"));
        if (staged_install_->status == 0)
            fs::copy_file(fs::path(MORVALET_BUILD_TREE) / "install_manifest.txt", staged_manifest());
        prefix_install_ = new Ran(install({}, prefix().string()));
    }
    static void TearDownTestSuite() {
        delete staged_install_;
        delete prefix_install_;
        delete folder_;
    }

    static Ran install(std::vector<std::string> environment, const std::string& prefix) {
        auto kept = sanitizer_environment();
        environment.insert(environment.begin(), kept.begin(), kept.end());
        environment.push_back("PATH=/usr/bin:/bin");
        return run(MORVALET_CMAKE, {"--install", MORVALET_BUILD_TREE, "--prefix", prefix}, environment);
    }

    static fs::path staged() { return folder_->path() / "staged"; }
    static fs::path staged_manifest() { return folder_->path() / "staged-manifest.txt"; }
    static fs::path prefix() { return folder_->path() / "prefix"; }
    static fs::path work() { return folder_->path() / "work"; }

    // A person's environment: a home of their own, the tests' sanitiser
    // settings, and no plug-in host named.
    static std::vector<std::string> person(const std::string& name) {
        auto environment = sanitizer_environment();
        const fs::path home = work() / name;
        fs::create_directories(home / "tmp");
        environment.push_back("HOME=" + home.string());
        environment.push_back("TMPDIR=" + (home / "tmp").string());
        environment.push_back("PATH=/usr/bin:/bin");
        return environment;
    }

    static inline TemporaryFolder* folder_ = nullptr;
    static inline Ran* staged_install_ = nullptr;
    static inline Ran* prefix_install_ = nullptr;
};

TEST_F(Installed, UnderDestdirItWritesEveryFileItsManifestNamesAndTheManifestTakesThemAway) {
    ASSERT_EQ(staged_install_->status, 0) << staged_install_->out << staged_install_->err;
    const fs::path root = staged() / "usr" / "local";
    EXPECT_EQ(files_below(staged()).size(), installed_files.size()) << "nothing is written outside the prefix";
    EXPECT_EQ(files_below(root), installed_files);
    for (const auto& program : programs) {
        struct stat st {};
        ASSERT_EQ(::stat((root / "bin" / program).c_str(), &st), 0) << program;
        EXPECT_EQ(st.st_mode & 0111, 0111u) << program << " can be run by everyone";
    }
    // A copy installed so is looked after by whoever installed it, and never
    // offered to replace itself.
    EXPECT_EQ(read_text(root / "share/morvalet/installation"), "package-manager\n");
    // The entry names the program where it runs once the files are in place,
    // not where they were staged.
    const std::string entry = read_text(root / "share/applications/org.morvalet.Morvalet.desktop");
    EXPECT_NE(entry.find("\nExec=/usr/local/bin/morvalet %U\n"), std::string::npos) << entry;
    EXPECT_NE(entry.find("\nStartupWMClass=org.morvalet.Morvalet\n"), std::string::npos) << entry;
    // Each picture is the size its folder names.
    for (const auto& file : installed_files) {
        if (!file.ends_with(".png")) continue;
        const std::string side = fs::path(file).parent_path().parent_path().filename().string();
        EXPECT_EQ(command_output("identify -format '%wx%h' " + shell_word(root / file)), side) << file;
    }

    // The manifest names the files where they will be, below the prefix;
    // the uninstall takes DESTDIR as the install did.
    std::set<std::string> listed;
    for (const auto& line : lines_of(read_text(staged_manifest())))
        listed.insert(fs::relative(line, "/usr/local").string());
    EXPECT_EQ(listed, installed_files);
    const Ran removed = run(MORVALET_CMAKE,
                            {"-DMANIFEST=" + staged_manifest().string(), "-P",
                             std::string(MORVALET_SOURCE_DIR) + "/desktop/uninstall.cmake"},
                            {"DESTDIR=" + staged().string(), "PATH=/usr/bin:/bin"});
    ASSERT_EQ(removed.status, 0) << removed.err;
    EXPECT_EQ(files_below(staged()), std::set<std::string>{});
    EXPECT_FALSE(fs::exists(root / "share/morvalet"));
}

// The installed programs run from any folder: the command-line program
// renders the demo named relative to the folder it runs in, and a song
// through a plug-in with the plug-in host that lies beside it.
TEST_F(Installed, TheInstalledCommandLineProgramRendersFromAnotherFolderWithTheHostBesideIt) {
    ASSERT_EQ(prefix_install_->status, 0) << prefix_install_->out << prefix_install_->err;
    const fs::path elsewhere = work() / "elsewhere";
    fs::create_directories(elsewhere / "clap");
    fs::copy_file(MORVALET_TEST_CLAP_MODULE, elsewhere / "clap" / "test-plugins.clap");
    const auto environment = person("render");
    const std::string cli = (prefix() / "bin" / "morvalet-cli").string();
    const auto maker = [&](std::vector<std::string> arguments) {
        const Ran made = run(MORVALET_MAKER, arguments, environment);
        EXPECT_EQ(made.status, 0) << made.err;
    };
    maker({(elsewhere / "Demo").string(), "--packed", (elsewhere / "Demo.morvalet").string()});
    maker({(elsewhere / "Gain").string(), "--bars", "1", "--gain", "clap", "-6"});

    const auto in_elsewhere = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"-C", elsewhere.string(), cli});
        return run("/usr/bin/env", arguments, environment);
    };
    const Ran demo = in_elsewhere({"render", "Demo.morvalet", "Demo.wav"});
    ASSERT_EQ(demo.status, 0) << demo.err;
    EXPECT_TRUE(demo.out.starts_with("wrote Demo.wav\n")) << demo.out;
    EXPECT_EQ(command_output("ffprobe -v error -show_entries stream=codec_name,sample_rate,channels -of csv=p=0 " +
                             shell_word(elsewhere / "Demo.wav")),
              "pcm_s24le,48000,2\n");

    const Ran gain = in_elsewhere({"render", "Gain", "Gain.wav", "--plugins", "clap"});
    ASSERT_EQ(gain.status, 0) << gain.err;
    EXPECT_TRUE(fs::is_regular_file(elsewhere / "Gain.wav"));
}

TEST_F(Installed, TheEntryTheMetadataAndTheFileTypePassTheDesktopsToolsAndReachTheStudio) {
    ASSERT_EQ(prefix_install_->status, 0) << prefix_install_->out << prefix_install_->err;
    const fs::path share = prefix() / "share";
    const fs::path entry = share / "applications/org.morvalet.Morvalet.desktop";
    EXPECT_EQ(command_output("desktop-file-validate " + shell_word(entry) + " 2>&1; echo $?"), "0\n");
    // The metadata alone, and with the entry and icon it names.
    EXPECT_EQ(command_output("appstreamcli validate --no-net " +
                             shell_word(share / "metainfo/org.morvalet.Morvalet.metainfo.xml") + " >/dev/null 2>&1; echo $?"),
              "0\n");
    EXPECT_EQ(command_output("appstreamcli validate-tree --no-net " + shell_word(prefix()) + " >/dev/null 2>&1; echo $?"),
              "0\n");
    // Without DESTDIR the install brought the file-type database up to date.
    ASSERT_TRUE(fs::exists(share / "mime/mime.cache"));

    // A packed project under a name that says nothing is still known by its
    // header; a project folder's file by its name; a plain zstd file is not
    // taken for a project.
    const fs::path files = work() / "files";
    fs::create_directories(files);
    const Ran made = run(MORVALET_MAKER,
                         {(files / "Song").string(), "--bars", "1", "--packed", (files / "Song.morvalet").string()},
                         sanitizer_environment());
    ASSERT_EQ(made.status, 0) << made.err;
    fs::copy_file(files / "Song.morvalet", files / "Sent to me");
    ASSERT_EQ(command_output("zstd -q -o " + shell_word(files / "plain.zst") + " " + shell_word(entry) + "; echo $?"), "0\n");
    const std::string desktop = "XDG_DATA_DIRS=" + shell_word(share.string() + ":/usr/share") + " XDG_DATA_HOME=" + shell_word(work() / "no-data") +
                                " XDG_CONFIG_HOME=" + shell_word(work() / "no-config") + " ";
    const auto type_of = [&](const fs::path& file) {
        return command_output(desktop + "gio info -a standard::content-type " + shell_word(file) +
                              " | sed -n 's/^ *standard::content-type: //p'");
    };
    EXPECT_EQ(type_of(files / "Sent to me"), "application/x-morvalet-project\n");
    fs::path folder_file;
    for (const auto& entry_in_folder : fs::directory_iterator(files / "Song"))
        if (entry_in_folder.path().extension() == ".morvalet") folder_file = entry_in_folder.path();
    ASSERT_FALSE(folder_file.empty()) << "the project folder holds its project file";
    EXPECT_EQ(type_of(folder_file), "application/x-morvalet-project\n");
    EXPECT_EQ(type_of(files / "plain.zst"), "application/zstd\n");

    // The desktop offers the studio for projects and morvalet: links.
    for (const char* type : {"application/x-morvalet-project", "x-scheme-handler/morvalet"}) {
        const std::string answer = command_output(desktop + "gio mime " + type + " 2>&1");
        const auto registered = answer.find("Registered applications:\n");
        EXPECT_NE(registered, std::string::npos) << type << ": " << answer;
        EXPECT_NE(answer.find("\torg.morvalet.Morvalet.desktop\n", registered), std::string::npos)
            << type << ": " << answer;
    }
}

// `man` shows each program's help as the program prints it, and the
// studio's page every option the studio takes, the files it keeps and the
// environment it reads.
TEST_F(Installed, EachManualPageHoldsItsProgramsHelpAndTheStudiosPageAllItTakes) {
    ASSERT_EQ(prefix_install_->status, 0) << prefix_install_->out << prefix_install_->err;
    const fs::path manuals = prefix() / "share" / "man";
    const auto environment = person("manual");
    std::string studio_page;
    for (const auto& program : programs) {
        const std::string found = command_output("MANPATH=" + shell_word(manuals) + " man -w " + program);
        EXPECT_EQ(found, (manuals / "man1" / (program + ".1")).string() + "\n") << program;
        const std::string page = command_output("MANWIDTH=250 LANG=C.UTF-8 man -l " + shell_word(manuals / "man1" / (program + ".1")));
        const Ran help = run((prefix() / "bin" / program).string(), {"--help"}, environment);
        ASSERT_EQ(help.status, 0) << program;
        // Every line of the help, in order, indented as a page's text is.
        const auto shown = lines_of(page);
        auto at = shown.begin();
        for (const auto& line : lines_of(help.out)) {
            if (line.empty()) continue;
            at = std::find(at, shown.end(), "       " + line);
            ASSERT_NE(at, shown.end()) << program << ": the page lacks the help's line \"" << line << "\"\n" << page;
        }
        if (program == "morvalet") studio_page = page;
    }

    const auto section = [&](const std::string& name, const std::string& next) {
        const auto begin = studio_page.find("\n" + name + "\n");
        const auto end = studio_page.find("\n" + next + "\n");
        return begin == std::string::npos || end == std::string::npos ? std::string()
                                                                       : studio_page.substr(begin, end - begin);
    };
    // Each at the start of a line, as the help and a list of options show it.
    const std::string options = section("OPTIONS", "FILES");
    for (const char* option : {"--project", "--home", "--instruments", "--instruments-source", "--snapshot", "--width",
                               "--height", "--scale", "--scene", "--appearance", "--theme", "--interface-scale",
                               "--measure", "-h", "-v"})
        EXPECT_TRUE(std::regex_search(options, std::regex(std::string("\n +") + option + "[ ,\n]"))) << option;
    const std::string files = section("FILES", "ENVIRONMENT");
    for (const char* file : {"settings.json", "key-bindings.json", "known-projects.json", "recent-projects.json",
                             "plugins.json", "journal.log", "crashes/", "themes/", "../share/morvalet/installation"})
        EXPECT_NE(files.find(file), std::string::npos) << file;
    const std::string environment_section = section("ENVIRONMENT", "EXIT STATUS");
    for (const char* variable :
         {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR", "TMPDIR",
          "LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "DISPLAY",
          "MORVALET_WINDOW_SYSTEM", "DBUS_SESSION_BUS_ADDRESS", "MORVALET_PLUGIN_HOST", "CLAP_PATH", "APPIMAGE",
          "SNAP", "COMPUTERNAME", "HOSTNAME"})
        EXPECT_TRUE(std::regex_search(environment_section, std::regex(std::string("[^A-Z_]") + variable + "[^A-Z_]")))
            << variable;
}

}  // namespace install_test
