/*
 * Tests AppImage replacement against a local file server. The Replacing fixture holds an install
 * folder with an old AppImage, a second folder the server publishes, and a Process that receives
 * progress and stop requests; its replace helper sends every download address to the server by
 * file name. The cases cover a good download and its permission bits, wrong sizes and digests, a
 * missing file, an unwritable folder, cancellation before and during the download, bad paths, and
 * which offers qualify.
 */
#include "announcements/replacement.hpp"

#include <openssl/sha.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "announcements/file_server_for_tests.hpp"
#include "announcements/installation.hpp"
#include "base/hang_deadline_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"
#include "processes/process_list.hpp"

namespace morvalet::announcements {
namespace replacement_test {

constexpr std::string_view domain = "site.example";

// Computes expected digests separately from the code under test, in the same lowercase hexadecimal
// form.
std::string sha256_hex(const std::string& bytes) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : digest) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

std::string read_all(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// `published` is declared before `server`, which serves from it, and `installed` before
// `appimage`; members are built in declaration order.
struct Replacing {
    base::testing::TemporaryFolder installed;  // holds the AppImage
    base::testing::TemporaryFolder published;  // what the server offers
    testing::FileServer server{published.path()};
    std::filesystem::path appimage = installed / "Morvalet.AppImage";
    processes::Process process{{"job-replacing", {}}, {true, true, false, false}};

    // Mode 0644 makes the added owner execute bit visible: a success gives 0744.
    Replacing() {
        std::ofstream(appimage) << "old version";
        std::filesystem::permissions(appimage, std::filesystem::perms(0644));
    }
    void publish(const std::string& name, const std::string& bytes) {
        std::ofstream(published / name, std::ios::binary) << bytes;
    }
    File download(const std::string& name, std::uint64_t bytes, std::string sha256) const {
        return File{Platform::linux, Architecture::x64, Package::appimage, name,
                    "https://downloads.site.example/" + name, bytes, std::move(sha256)};
    }
    std::optional<ReplaceFailure> replace(const File& file) {
        return appimage::replace_running_appimage(appimage, file, process, domain, [this](std::string_view address) {
            return server.base() + "/" + std::string(address.substr(address.rfind('/') + 1));
        });
    }
};

TEST(Replacement, PutsTheCheckedDownloadInPlaceWithTheOwnerExecuteBit) {
    Replacing r;
    const std::string image(100, 'A');
    r.publish("new.AppImage", image);
    // A stale arriving file must be removed rather than block the exclusive create.
    std::ofstream(appimage::arriving_path(r.appimage)) << "left by a crash";
    EXPECT_EQ(r.replace(r.download("new.AppImage", 100, sha256_hex(image))), std::nullopt);
    EXPECT_EQ(read_all(r.appimage), image);
    EXPECT_EQ(static_cast<int>(std::filesystem::status(r.appimage).permissions()), 0744);
    EXPECT_FALSE(std::filesystem::exists(appimage::arriving_path(r.appimage)));
    // All 100 of 100 bytes arrived, so the last progress is exactly 1.0.
    EXPECT_EQ(r.process.progress(), 1.0f);
}

TEST(Replacement, KeepsThePermissionBitsButNeverTheSetIdOrStickyBits) {
    // Each pair is the old mode and the expected new mode. 04755 loses set-user, 02755 set-group
    // and 01777 sticky, while 0600 gains the owner execute bit as 0700.
    const std::pair<mode_t, mode_t> cases[] = {
        {0644, 0744}, {0755, 0755}, {0600, 0700}, {04755, 0755}, {02755, 0755}, {06711, 0711}, {01777, 0777},
    };
    for (const auto& [old_mode, new_mode] : cases) {
        Replacing r;
        const std::string image(10, 'A');
        r.publish("new.AppImage", image);
        ASSERT_EQ(::chmod(r.appimage.c_str(), old_mode), 0);
        EXPECT_EQ(r.replace(r.download("new.AppImage", 10, sha256_hex(image))), std::nullopt);
        struct stat status {};
        ASSERT_EQ(::stat(r.appimage.c_str(), &status), 0);
        // Masking with 07777 keeps the special bits, so a surviving set-id or sticky bit would
        // fail the comparison.
        EXPECT_EQ(status.st_mode & 07777, new_mode) << std::oct << old_mode;
    }
}

TEST(Replacement, LeavesTheAppImageAsItWasWhenTheDownloadIsWrong) {
    Replacing r;
    const std::string image(100, 'A');
    r.publish("short", std::string(99, 'A'));
    r.publish("long", std::string(101, 'A'));
    r.publish("other", std::string(100, 'B'));
    // 99 bytes end early, so Incomplete; 101 go past the published 100, so Mismatch. "other" has
    // the right size but the wrong bytes, the all-'A' digest is upper case, and "missing" is not
    // published.
    const std::pair<File, ReplaceFailure> cases[] = {
        {r.download("short", 100, sha256_hex(image)), replace_failure::Incomplete{}},
        {r.download("long", 100, sha256_hex(image)), replace_failure::Mismatch{}},
        {r.download("other", 100, sha256_hex(image)), replace_failure::Mismatch{}},
        {r.download("other", 100, std::string(64, 'A')), replace_failure::Mismatch{}},
        {r.download("missing", 100, sha256_hex(image)), replace_failure::Unreachable{}},
    };
    for (const auto& [file, failure] : cases) {
        EXPECT_EQ(r.replace(file), failure) << file.name;
        // After every failure the old content stays and no arriving file remains.
        EXPECT_EQ(read_all(r.appimage), "old version");
        EXPECT_FALSE(std::filesystem::exists(appimage::arriving_path(r.appimage)));
    }
    // An upper-case digest is refused before anything is asked for.
    const int asked = r.server.requests();
    EXPECT_EQ(r.replace(r.download("other", 100, std::string(64, 'A'))), ReplaceFailure{replace_failure::Mismatch{}});
    EXPECT_EQ(r.server.requests(), asked);
}

// Whether `check` holds when run without the superuser's rights: as the
// superuser (which the tests are on CI), in a child that has become the
// user "nobody", who may not write where the superuser may.
template <class Check>
bool holds_without_privileges(Check check) {
    if (::geteuid() != 0) return check();
    const pid_t child = ::fork();
    if (child == 0) {
        // Groups and group id are dropped before the user id, which would forbid changing them
        // afterwards; a failure exits with 2, read as the check not holding.
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    // A failed fork or wait counts as the check not holding.
    if (child < 0 || ::waitpid(child, &status, 0) != child) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(Replacement, RefusesAFolderItMayNotWriteBeforeDownloading) {
    Replacing r;
    const std::string image(100, 'A');
    r.publish("new.AppImage", image);
    // 0555 lets the folder be read but not written, so creating the arriving file fails with a
    // permission error.
    std::filesystem::permissions(r.installed.path(), std::filesystem::perms(0555));
    EXPECT_TRUE(holds_without_privileges([&] {
        return r.replace(r.download("new.AppImage", 100, sha256_hex(image))) ==
               ReplaceFailure{replace_failure::Folder{r.installed.path()}};
    }));
    // No request reached the server, so the folder was refused before the download.
    EXPECT_EQ(r.server.requests(), 0);
    EXPECT_EQ(read_all(r.appimage), "old version");
    // Write permission is restored so the temporary folder's contents can be removed afterwards.
    std::filesystem::permissions(r.installed.path(), std::filesystem::perms(0755));
}

TEST(Replacement, StopsWhenCancelledAndNamesPathsThatAreNoFiles) {
    Replacing r;
    const std::string image(100, 'A');
    r.publish("new.AppImage", image);
    // The stop is asked before the call, so a check after the arriving file exists returns
    // Cancelled and the file is removed again.
    r.process.request_stop();
    EXPECT_EQ(r.replace(r.download("new.AppImage", 100, sha256_hex(image))),
              ReplaceFailure{replace_failure::Cancelled{}});
    EXPECT_EQ(read_all(r.appimage), "old version");
    EXPECT_FALSE(std::filesystem::exists(appimage::arriving_path(r.appimage)));

    // A fresh Process, since r.process still carries its stop request.
    processes::Process process{{"job-replacing", {}}, {true, true, false, false}};
    const File file = r.download("new.AppImage", 100, sha256_hex(image));
    // A bare name has no parent folder.
    EXPECT_EQ(appimage::replace_running_appimage("Morvalet.AppImage", file, process, domain),
              ReplaceFailure{replace_failure::NotKept{"Morvalet.AppImage is not in a folder"}});
    // The file name of this path is "..".
    EXPECT_EQ(appimage::replace_running_appimage(r.installed / "..", file, process, domain),
              ReplaceFailure{replace_failure::NotKept{(r.installed / "..").string() + " is not a file"}});
    const auto missing = appimage::replace_running_appimage(r.installed / "gone", file, process, domain);
    ASSERT_TRUE(missing);
    // The text is the stat failure for a file that does not exist.
    EXPECT_EQ(std::get<replace_failure::NotKept>(*missing).text,
              (r.installed / "gone").string() + ": No such file or directory");
}

TEST(Replacement, ACancelDuringTheDownloadLeavesTheAppImageAsItWas) {
    Replacing r;
    const std::string image(100, 'A');
    r.publish("new.AppImage", image);
    const File file = r.download("new.AppImage", 100, sha256_hex(image));
    std::optional<ReplaceFailure> outcome;
    // Runs on its own thread so this one can watch progress and cancel; every address goes to the
    // server's "/slow/" path.
    std::thread job([&] {
        outcome = appimage::replace_running_appimage(r.appimage, file, r.process, domain, [&](std::string_view) {
            return r.server.base() + "/slow/new.AppImage";
        });
    });
    // Cancelled once part of the file arrived.
    base::testing::eventually([&] { return r.process.progress() && *r.process.progress() > 0; });
    // Progress strictly between 0 and 1 shows the download was stopped part-way.
    EXPECT_GT(r.process.progress().value_or(0), 0.0f);
    EXPECT_LT(r.process.progress().value_or(1), 1.0f);
    r.process.request_stop();
    job.join();
    EXPECT_EQ(outcome, ReplaceFailure{replace_failure::Cancelled{}});
    EXPECT_EQ(read_all(r.appimage), "old version");
    EXPECT_FALSE(std::filesystem::exists(appimage::arriving_path(r.appimage)));
}

TEST(Replacement, OffersOnlyAnAppImageForThisInstallation) {
    // The last flag is the one `plain` clears below, so it marks an AppImage installation.
    const Installation appimage_copy{{0, 5, 1}, Platform::linux, Architecture::x64, false, true};
    UpdateOffer offer;
    offer.download = File{Platform::linux, Architecture::x64, Package::appimage, "M", "https://dl.site.example/M", 1,
                          std::string(64, 'a')};
    EXPECT_TRUE(appimage::replacement_download(offer, appimage_copy, domain));
    Installation plain = appimage_copy;
    plain.appimage = false;
    // Each following check removes one condition: the AppImage flag, then the package kind, then
    // the download itself.
    EXPECT_FALSE(appimage::replacement_download(offer, plain, domain));
    offer.download->package = Package::archive;
    EXPECT_FALSE(appimage::replacement_download(offer, appimage_copy, domain));
    offer.download.reset();
    EXPECT_FALSE(appimage::replacement_download(offer, appimage_copy, domain));
}

}  // namespace replacement_test
}  // namespace morvalet::announcements
