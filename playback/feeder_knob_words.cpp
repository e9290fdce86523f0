/*
 * Gathers the studio's wishes for the texts of parameter values per device, and asks a running
 * bridged plug-in for them on a thread of its own, one job per device at a time. Wishes collect in
 * knob_requests. ask_knob_words moves them into a job and marks the device in knob_jobs. The job's
 * answer comes back as a KnobWords message, whose handler posts the words, frees the device, and
 * asks again with the wishes that waited.
 */
#include "playback/feeder_knob_words.hpp"

#include <algorithm>
#include <bit>
#include <utility>

#include "plugins/bridge.hpp"

namespace morvalet::feeder {

namespace {

// Values are told apart by their bits: 0.0 and -0.0 may read differently.
std::map<std::uint32_t, std::vector<double>> questions_of(const ParameterValues& wishes) {
    std::map<std::uint32_t, std::vector<double>> questions;
    for (const auto& [parameter, value] : wishes) {
        // A linear scan, over at most most_knob_wishes values per job.
        std::vector<double>& values = questions[parameter];
        const auto bits = std::bit_cast<std::uint64_t>(value);
        const bool asked = std::any_of(values.begin(), values.end(),
                                       [&](double held) { return std::bit_cast<std::uint64_t>(held) == bits; });
        if (!asked) values.push_back(value);
    }
    return questions;
}

}  // namespace

void handle_knob_words_wanted(FeederState& state, message::KnobWordsWanted received) {
    ParameterValues& waiting = state.knob_requests[received.device];
    waiting.insert(waiting.end(), received.wishes.begin(), received.wishes.end());
    // If a job for the device is already running, the new wishes wait in knob_requests.
    ask_knob_words(state, received.device, state.self_sender);
}

void handle_knob_words(FeederState& state, message::KnobWords received) {
    state.mailboxes.knob_words->append_all(std::move(received.words));
    // The job is erased before asking again, so that ask_knob_words does not take the finished job
    // for a running one.
    state.knob_jobs.erase(received.device);
    // Wishes that came while the job ran go next.
    ask_knob_words(state, received.device, state.self_sender);
}

void ask_knob_words(FeederState& state, model::ObjectId device, const FeederSender& sender) {
    if (state.knob_jobs.contains(device)) return;
    auto plugin = state.tables.plugins.find(device);
    // With no plug-in entry or an empty sender, no job is made and the wishes stay waiting.
    if (plugin == state.tables.plugins.end() || !sender) return;
    if (!plugin->second.running || !plugin->second.bridge) return;
    auto waiting = state.knob_requests.find(device);
    if (waiting == state.knob_requests.end()) return;
    ParameterValues wishes = std::move(waiting->second);
    state.knob_requests.erase(waiting);
    // Keeps the newest wishes: of 100 wishes, the first 36 are erased and the values 36 to 99
    // remain.
    if (wishes.size() > most_knob_wishes)
        wishes.erase(wishes.begin(), wishes.end() - static_cast<std::ptrdiff_t>(most_knob_wishes));

    KnobWordsJob job{sender, plugin->second.bridge, questions_of(wishes), device};
    // A job that cannot start takes its wishes with it; the next wishes ask
    // again.
    if (state.services.start_thread("plugin knob words",
                                    [job = std::move(job)]() mutable { knob_words_job(std::move(job)); }))
        state.knob_jobs.insert(device);
}

void knob_words_job(KnobWordsJob job) {
    std::vector<ParameterWords> answers;
    for (auto& [parameter, values] : job.questions) {
        ParameterWords answer{{}, job.device, parameter};
        if (job.bridge) {
            auto texts = job.bridge->knob_texts(parameter, values, job.limit);
            // A failed question is words unknown, not a notice.
            if (texts) {
                // Texts pair with values by position: a shorter reply leaves the later values out,
                // and an empty entry is skipped.
                for (std::size_t i = 0; i < values.size() && i < texts->size(); ++i)
                    if ((*texts)[i]) answer.words.emplace_back(values[i], std::move(*(*texts)[i]));
            }
        }
        answers.push_back(std::move(answer));
    }
    // A feeder that ended drops the answer.
    job.sender.send(message::KnobWords{std::move(answers), job.device});
}

}  // namespace morvalet::feeder
