/*
 * Drives the knob-words flow through a KnobFeeder that has a real job-host plug-in and the test's
 * own thread starter. It covers keeping only the newest wishes, asking each value once by its
 * bits, waiting for a running plug-in or an earlier job, dropping the wishes of a job that cannot
 * start, and a question that times out.
 */
#include "playback/feeder_knob_words.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"
#include "playback/feeder_for_tests.hpp"
#include "playback/plugin_jobs_for_tests.hpp"

namespace morvalet::feeder {
namespace {

using namespace std::chrono_literals;
using Words = std::vector<std::pair<double, std::string>>;

// The plug-in entry is set by hand. run_plugin marks it running, with a bridge from the job host,
// whose behaviour string chooses how the host answers.
struct KnobFeeder : testing::Feeder {
    base::testing::TemporaryFolder folder;
    const model::ObjectId device{1, 12};

    void run_plugin(const std::string& behaviour = "normal") {
        PluginEntry entry;
        entry.running = true;
        entry.bridge = playback_testing::job_host(folder.path(), behaviour);
        state.tables.plugins[device] = std::move(entry);
    }
    void wish(ParameterValues wishes) { handle_message(state, message::KnobWordsWanted{std::move(wishes), device}); }
    // Runs the started jobs and hands their answers to the feeder.
    std::vector<ParameterWords> answers() {
        run_bodies();
        // The pass receives the KnobWords messages the jobs sent and posts their words to the
        // mailbox.
        pass();
        return state.mailboxes.knob_words->take();
    }
};

ParameterValues wishes_for(std::uint32_t parameter, int from, int to) {
    ParameterValues wishes;
    // Gives wishes for the values from `from` up to `to` minus one; 0 to 100 gives 100 wishes.
    for (int value = from; value < to; ++value) wishes.emplace_back(parameter, value);
    return wishes;
}

TEST(FeederKnobWords, AsksTheNewest64WishesOncePerValueAndParameter) {
    KnobFeeder feeder;
    feeder.run_plugin();
    feeder.wish(wishes_for(3, 0, 100));
    EXPECT_EQ(feeder.started, std::vector<std::string>{"plugin knob words"});
    EXPECT_TRUE(feeder.state.knob_jobs.contains(feeder.device));
    auto answers = feeder.answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].parameter, 3u);
    EXPECT_EQ(answers[0].device, feeder.device);
    ASSERT_EQ(answers[0].words.size(), 64u);
    // Of the 100 wishes only the newest 64 are asked, so the words start at 36.
    for (std::size_t i = 0; i < 64; ++i) EXPECT_EQ(answers[0].words[i].first, 36.0 + static_cast<double>(i));
    EXPECT_FALSE(feeder.state.knob_jobs.contains(feeder.device));

    // Parameters in ascending id; a repeated value asked once, but 0.0 and
    // -0.0 apart; a value without a text missing from the words.
    feeder.wish({{5, 1.0}, {2, 0.0}, {5, 1.0}, {2, -0.0}, {5, 150.0}, {2, 0.0}});
    answers = feeder.answers();
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_EQ(answers[0].parameter, 2u);
    // The 150.0 wish gets no text from this host, so parameter 5 answers only 1.0.
    ASSERT_EQ(answers[0].words, (Words{{0.0, "0"}, {-0.0, "-0"}}));
    // signbit tells the two zeros apart, since == counts them as equal.
    EXPECT_FALSE(std::signbit(answers[0].words[0].first));
    EXPECT_TRUE(std::signbit(answers[0].words[1].first));
    EXPECT_EQ(answers[1].parameter, 5u);
    EXPECT_EQ(answers[1].words, (Words{{1.0, "1"}}));

    // An empty wish list still asks, and answers nothing.
    feeder.wish({});
    // Three jobs have started in all, because the empty list still started one.
    EXPECT_EQ(feeder.started.size(), 3u);
    EXPECT_TRUE(feeder.answers().empty());
    EXPECT_FALSE(feeder.state.knob_jobs.contains(feeder.device));
}

TEST(FeederKnobWords, WishesWaitForARunningPluginAndForTheJobBefore) {
    KnobFeeder feeder;
    feeder.state.tables.plugins[feeder.device] = PluginEntry{};  // starting
    feeder.wish({{4, 0.5}});
    EXPECT_TRUE(feeder.started.empty());
    feeder.run_plugin();
    feeder.pass();  // running alone asks nothing: only a wish or an answer does
    EXPECT_TRUE(feeder.started.empty());
    feeder.wish({{4, 0.25}});
    ASSERT_EQ(feeder.started.size(), 1u);

    // Two wishes while the job runs go together into the next job.
    feeder.wish({{4, 2.0}});
    feeder.wish({{6, 3.0}});
    // The first job is still running, so these wishes wait in knob_requests and no new thread
    // starts.
    EXPECT_EQ(feeder.started.size(), 1u);
    auto first = feeder.answers();
    ASSERT_EQ(first.size(), 1u);
    EXPECT_EQ(first[0].words, (Words{{0.5, "0.5"}, {0.25, "0.25"}}));
    // Answering the first job started the second one from the waiting wishes.
    ASSERT_EQ(feeder.started.size(), 2u);
    auto next = feeder.answers();
    ASSERT_EQ(next.size(), 2u);
    EXPECT_EQ(next[0].words, (Words{{2.0, "2"}}));
    EXPECT_EQ(next[1].words, (Words{{3.0, "3"}}));
}

// The studio asks for a text once: wishes made while the plug-in starts
// are asked as soon as it runs, or the knob would never read in its words.
TEST(FeederKnobWords, WishesMadeWhileThePluginStartedAreAskedOnceItRuns) {
    KnobFeeder feeder;
    feeder.state.tables.plugins[feeder.device] = PluginEntry{};  // starting
    feeder.wish({{4, 0.5}});
    EXPECT_TRUE(feeder.started.empty());
    // PluginStarted makes the entry run and asks at once with the wishes that were waiting.
    handle_message(feeder.state,
                   message::PluginStarted{playback_testing::job_host(feeder.folder.path(), "normal"), feeder.device});
    ASSERT_EQ(feeder.started, std::vector<std::string>{"plugin knob words"});
    auto answers = feeder.answers();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].words, (Words{{0.5, "0.5"}}));
}

TEST(FeederKnobWords, AJobThatCannotStartDropsItsWishesAndLeavesTheDeviceFree) {
    KnobFeeder feeder;
    feeder.run_plugin();
    feeder.threads_start = false;
    feeder.wish({{4, 0.5}});
    // Both sets are clear: the refused job took its wishes with it, and the device carries no job
    // mark.
    EXPECT_FALSE(feeder.state.knob_jobs.contains(feeder.device));
    EXPECT_FALSE(feeder.state.knob_requests.contains(feeder.device));
    feeder.threads_start = true;
    feeder.wish({{4, 1.0}});
    auto answers = feeder.answers();
    ASSERT_EQ(answers.size(), 1u);
    // Only the later wish is answered; 0.5 was lost with the refused job.
    EXPECT_EQ(answers[0].words, (Words{{1.0, "1"}}));
}

TEST(FeederKnobWords, AQuestionThatTimesOutGivesEmptyWordsAndTheNextIsAsked) {
    KnobFeeder feeder;
    feeder.run_plugin("slow-knobs");
    // A limit of 700 ms per parameter: the slow-knobs host gives no words for parameter 7 within
    // it, yet parameter 8 is still asked and answered.
    KnobWordsJob job{feeder.state.self_sender, feeder.state.tables.plugins.at(feeder.device).bridge,
                     {{7, {1.0}}, {8, {2.0}}}, feeder.device, 700ms};
    knob_words_job(std::move(job));
    // The job sends straight to the state's self_sender, so its message waits on the test's
    // receiver.
    auto received = feeder.receiver.try_receive();
    ASSERT_TRUE(received);
    auto& words = std::get<message::KnobWords>(*received);
    EXPECT_EQ(words.device, feeder.device);
    ASSERT_EQ(words.words.size(), 2u);
    EXPECT_EQ(words.words[0].parameter, 7u);
    EXPECT_TRUE(words.words[0].words.empty());
    EXPECT_EQ(words.words[1].parameter, 8u);
    EXPECT_EQ(words.words[1].words, (Words{{2.0, "2"}}));
}

}  // namespace
}  // namespace morvalet::feeder
