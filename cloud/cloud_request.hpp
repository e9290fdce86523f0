#pragma once
// Every request to the account and synchronisation service: the address,
// the protocol header, the bearer token and the content type are added here,
// refused connections and busy answers are waited for and tried again, and
// every refusal becomes a CloudError.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "cloud/cloud_error.hpp"
#include "network/client.hpp"

namespace morvalet::processes {
class Process;
}

namespace morvalet::cloud {

// The largest answer read whole when it is a JSON record.
inline constexpr std::uint64_t json_answer_limit = 67'108'864;

// Waits between attempts unless the request's process is asked to stop.
// Shared by every thread that sends requests.
class Pause {
public:
    virtual ~Pause() = default;
    virtual void wait(std::chrono::milliseconds duration, const processes::Process& process) = 0;
};

// Sleeps on the monotonic clock in steps of at most 100 ms, so a stop
// request is noticed within that time.
class StudioPause final : public Pause {
public:
    using Clock = std::chrono::steady_clock;
    StudioPause() = default;
    // With a clock and a sleep of the caller's (tests keep time themselves).
    StudioPause(std::function<Clock::time_point()> now, std::function<void(Clock::duration)> sleep)
        : now_(std::move(now)), sleep_(std::move(sleep)) {}
    void wait(std::chrono::milliseconds duration, const processes::Process& process) override;

private:
    std::function<Clock::time_point()> now_ = [] { return Clock::now(); };
    // sleep_for resumes after a signal, so each step sleeps its whole length.
    std::function<void(Clock::duration)> sleep_ = [](Clock::duration time) { std::this_thread::sleep_for(time); };
};

// One client per request or job; cheap to build, the transport and the
// pause are shared.
struct CloudClient {
    std::string address;  // the service's base address; trailing "/" allowed
    std::optional<std::string> token;
    std::shared_ptr<network::Transport> transport;
    std::shared_ptr<Pause> pause;
    bool no_busy_retries = false;  // answers 429 and 5xx are not waited for
};

// "/projects/" and the service's id of a project as one path segment,
// whatever bytes the id holds: the service names its projects, and a name
// such as "a/../b" must not reach another path.
std::string project_path(std::string_view project_id);

// The answer of a status from 200 to 299, or the failure. `content_type` is
// sent only with a body (an empty body included).
CloudResult<network::HttpAnswer> send_cloud_request(const CloudClient& client, network::Method method,
                                                    std::string_view path, const std::optional<std::string>& body,
                                                    std::string_view content_type, std::uint64_t answer_limit,
                                                    const processes::Process& process);

}  // namespace morvalet::cloud
