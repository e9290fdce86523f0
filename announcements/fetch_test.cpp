/*
 * Tests load_signed_file end to end against a local FileServer that serves a temporary folder of
 * files signed by the test fixtures. Published ties together the folder, the server, an
 * installation and the remembered State. Each test publishes files, loads them, then inspects the
 * outcomes, the state and the server's request count. The cases cover first acceptance and
 * unchanged reloads, skipped files, growing sequences and retired certificates, files and
 * certificates for a newer reader, a failure at each step, trailing slashes and check_sequence's
 * pair order.
 */
#include "announcements/fetch.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "announcements/file_server_for_tests.hpp"
#include "announcements/installation.hpp"
#include "announcements/signed_fixture_for_tests.hpp"
#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::announcements {
namespace fetch_test {

using namespace announcements::testing;

// One hour into the fixture's day `today`, so the floor division in load_signed_file yields that
// day.
constexpr std::int64_t now = today * 86400 + 3600;
using Outcomes = std::pair<std::string, std::string>;

// Gives each outcome a short name. Failed keeps its text for exact comparison, while Unreachable
// drops its reason.
std::string outcome_text(const FileOutcome& outcome) {
    return std::visit(
        [](const auto& o) -> std::string {
            using O = std::decay_t<decltype(o)>;
            if constexpr (std::is_same_v<O, file_outcome::NotChecked>) return "not checked";
            else if constexpr (std::is_same_v<O, file_outcome::NewFile>) return "new file";
            else if constexpr (std::is_same_v<O, file_outcome::Unchanged>) return "unchanged";
            else if constexpr (std::is_same_v<O, file_outcome::NeedsNewerReader>) return "needs newer reader";
            else if constexpr (std::is_same_v<O, file_outcome::Unreachable>) return "unreachable";
            else return "failed: " + o.text;
        },
        outcome);
}

// A served folder holding the announcement files as a test publishes them.
struct Published {
    // The folder is declared before the server, so it exists when the server is built from its
    // path.
    base::testing::TemporaryFolder folder;
    FileServer server{folder.path()};
    // Version 0.5.1 on Linux x64. One test later sets `managed` to stop update checks.
    Installation installation{{0, 5, 1}, Platform::linux, Architecture::x64, false, false};
    State state;

    void put(const std::string& name, const std::string& bytes) {
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    // `served` as "updates.json" or "notices.json", signed under `certificate`.
    void publish(const std::string& certificate, const std::string& file) {
        // The fixture's name chooses the served name, and the signature file signs the fixture's
        // bytes under the given certificate.
        const std::string served = file.starts_with("notices") ? "notices.json" : "updates.json";
        put(served, read_signed(file));
        put(served + ".sig", signature_file(certificate, file));
    }
    // An empty base means the server's own address. The two flags become the settings'
    // check_updates and show_notices.
    std::pair<std::string, std::string> load(bool updates = true, bool notices = true, std::string base = "") {
        auto fetcher = http_fetch_file(base.empty() ? server.base() : base);
        const auto [u, n] = load_signed_file(*fetcher, master_key(), state, installation,
                                             {site_domain, updates, notices}, now);
        return {outcome_text(u), outcome_text(n)};
    }
};

TEST(Fetch, AcceptsNewFilesOnceAndThenFindsThemUnchanged) {
    Published p;
    p.publish("certificate-1.txt", "updates-1.json");
    p.publish("certificate-1.txt", "notices-1.json");
    // Preset so the test can see an accepted file clear the flag.
    p.state.updates.newer_format = true;
    EXPECT_EQ((p.load()), (Outcomes("new file", "new file")));
    ASSERT_TRUE(p.state.update_file && p.state.notice_file);
    EXPECT_EQ(p.state.updates, (Accepted{1, 1, false}));
    EXPECT_EQ(p.state.update_file->releases.at(0).version, (Version{0, 6, 0}));
    const State first = p.state;
    // Set before a reload that finds both files unchanged, which must clear it again and leave the
    // state equal to `first`.
    p.state.notices.newer_format = true;
    EXPECT_EQ((p.load()), (Outcomes("unchanged", "unchanged")));
    EXPECT_EQ(p.state, first);
    // Two loads of two files, each a file request plus a signature request, make eight.
    EXPECT_EQ(p.server.requests(), 8);
}

TEST(Fetch, AsksForNothingItWasNotToCheck) {
    Published p;
    p.publish("certificate-1.txt", "updates-1.json");
    p.publish("certificate-1.txt", "notices-1.json");
    ASSERT_EQ(p.load(false, true).second, "new file");
    // With both files skipped, prune_shown still runs: "gone" is dropped, "end-of-support" is
    // kept, and no request is made.
    p.state.shown = {"gone", "end-of-support"};
    const int before = p.server.requests();
    EXPECT_EQ(p.load(false, false), (Outcomes("not checked", "not checked")));
    EXPECT_EQ(p.server.requests(), before);
    EXPECT_EQ(p.state.shown, std::vector<std::string>{"end-of-support"});

    // A managed copy never fetches the update manifest.
    p.installation.managed = true;
    EXPECT_EQ((p.load()), (Outcomes("not checked", "unchanged")));
    EXPECT_FALSE(p.state.update_file);
}

TEST(Fetch, SequencesOnlyGrow) {
    Published p;
    // Sequence 9 is accepted first, so sequence 2 under the same certificate is refused and the
    // state stays as it was.
    p.publish("certificate-1.txt", "updates-9.json");
    ASSERT_EQ(p.load(true, false).first, "new file");
    const State after_nine = p.state;
    p.publish("certificate-1.txt", "updates-2.json");
    EXPECT_EQ(p.load(true, false).first,
              "failed: sequence 2 under certificate 1 is older than sequence 9 under certificate 1, already accepted");
    EXPECT_EQ(p.state, after_nine);
    // A newer certificate starts the file sequences again.
    p.publish("certificate-2.txt", "updates-1.json");
    EXPECT_EQ(p.load(true, false).first, "new file");
    EXPECT_EQ(p.state.updates, (Accepted{2, 1, false}));
    // The notices file is measured against the certificate the updates file raised.
    p.publish("certificate-1.txt", "notices-1.json");
    EXPECT_EQ(p.load().second, "failed: certificate 1 is retired: certificate 2 was accepted before");
    EXPECT_FALSE(p.state.notice_file);
}

TEST(Fetch, RecordsAFileForANewerReaderWithoutKeepingIt) {
    Published p;
    p.publish("certificate-1.txt", "updates-1.json");
    ASSERT_EQ(p.load(true, false).first, "new file");
    const auto kept = p.state.update_file;
    // The newer-format file records its sequence 10 and sets the flag while the old file stays
    // kept, so sequence 9 is refused afterwards.
    p.publish("certificate-1.txt", "updates-newer-reader.json");
    EXPECT_EQ(p.load(true, false).first, "needs newer reader");
    EXPECT_EQ(p.state.updates, (Accepted{1, 10, true}));
    EXPECT_EQ(p.state.update_file, kept);
    p.publish("certificate-1.txt", "updates-9.json");
    EXPECT_NE(p.load(true, false).first.find("is older than sequence 10"), std::string::npos);

    // A certificate for a newer reader only sets the flag.
    p.publish("certificate-format-2.txt", "notices-1.json");
    EXPECT_EQ(p.load(false, true).second, "needs newer reader");
    EXPECT_EQ(p.state.notices, (Accepted{0, 0, true}));
}

TEST(Fetch, TurnsEveryFailureIntoTheFilesOutcome) {
    Published p;
    // The updates certificate has expired. The notices file gains a trailing space, so its bytes
    // no longer match their signature.
    p.publish("certificate-expired.txt", "updates-1.json");
    p.publish("certificate-1.txt", "notices-1.json");
    p.put("notices.json", read_signed("notices-1.json") + " ");
    EXPECT_EQ((p.load()), (Outcomes(
                            "failed: the certificate has expired",
                            "failed: the file is not signed by the key its certificate names")));
    // Bytes that are not valid UTF-8 are refused before the signature file is parsed.
    p.put("updates.json.sig", "\xFF\xFE");
    EXPECT_EQ(p.load(true, false).first, "failed: the signature file is not text");
    p.put("updates.json.sig", "certificate AA==\n");
    EXPECT_EQ(p.load(true, false).first,
              "failed: the signature file does not have the certificate, its signature and the signature");
    // One byte over the file limit makes the fetch fail.
    p.put("updates.json", std::string(announcement_file_limit + 1, ' '));
    EXPECT_NE(p.load(true, false).first.find("failed: "), std::string::npos);
    std::filesystem::remove(p.folder / "updates.json");
    EXPECT_NE(p.load(true, false).first.find("404"), std::string::npos);
    // None of the failures changed the remembered state.
    EXPECT_EQ(p.state, State{});

    // Nothing listens on port 1: unreachable, and the other file is still tried.
    EXPECT_EQ(p.load(true, true, "http://127.0.0.1:1"),
              Outcomes("unreachable", "unreachable"));
}

TEST(Fetch, TrailingSlashesOfTheBaseAskForTheSameAddresses) {
    Published p;
    p.publish("certificate-1.txt", "updates-1.json");
    // Three trailing slashes on the base still reach the same file.
    EXPECT_EQ(p.load(true, false, p.server.base() + "///").first, "new file");
}

TEST(Fetch, ChecksSequencePairsCertificateFirst) {
    // Record {2,5} is checked against pairs below, equal to and above it, certificate first. Only
    // the accepted pair (3,1) is kept.
    Accepted record{2, 5, false};
    EXPECT_EQ(check_sequence(record, 2, 0).error(), "sequence numbers start at 1");
    EXPECT_EQ(check_sequence(record, 2, 5), false);
    EXPECT_FALSE(check_sequence(record, 1, 99));
    EXPECT_EQ(check_sequence(record, 3, 1), true);
    EXPECT_EQ(record, (Accepted{3, 1, false}));
}

}  // namespace fetch_test
}  // namespace morvalet::announcements
