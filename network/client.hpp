#pragma once
// The program's HTTP client: two agents configured once (plain downloads and
// the sync service), shared by every thread that talks to the network. Every
// call blocks its thread until the answer or the failure.
#include <chrono>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/result.hpp"
#include "network/address.hpp"
#include "network/error.hpp"

namespace morvalet::network {

template <class T>
using Result = base::Result<T, NetworkError>;

inline constexpr std::uint64_t no_limit = std::numeric_limits<std::uint64_t>::max();

enum class Method : std::uint8_t { Get = 0, Put = 1, Post = 2, Delete = 3 };
std::string_view method_text(Method method);

using HeaderList = std::vector<std::pair<std::string, std::string>>;

struct Exchange {
    std::string address;
    HeaderList headers;  // sent in this order
    std::string body;    // sent whatever the method, even when empty
    std::uint64_t answer_limit = no_limit;
    Method method = Method::Get;
};

struct HttpAnswer {
    std::uint16_t status = 0;
    HeaderList headers;  // names in lower case; only visible-ASCII values
    std::string body;
};

// What the sync code needs of the network: one exchange at a time per call.
class Transport {
public:
    virtual ~Transport() = default;
    virtual Result<HttpAnswer> send(const Exchange& exchange) = 0;
};

// One agent's fixed settings. A time-out that is none is not applied.
struct AgentConfig {
    std::string user_agent;
    std::chrono::milliseconds connect_timeout{0};
    // From the end of sending the request to the end of the answer's head.
    std::chrono::milliseconds head_timeout{0};
    std::optional<std::chrono::milliseconds> send_timeout;
    std::optional<std::chrono::milliseconds> receive_timeout;
    // From the answer's head on: the longest time without a byte of the
    // body, or with less than a kilobyte of it, so that a server that stalls
    // or trickles after its head ends the transfer.
    std::optional<std::chrono::milliseconds> stall_timeout;
    // Whether an answer of status 400 to 599 is a failure of the call.
    bool statuses_are_failures = false;
};

// The part both agents share: the product name as user agent, 15-second
// connect and answer-head time-outs, and 30 seconds at most without a byte
// of the body.
AgentConfig agent_config();

class Agent {
public:
    explicit Agent(AgentConfig config) : config_(std::move(config)) {}
    const AgentConfig& config() const { return config_; }

private:
    AgentConfig config_;
};

// An answer body still arriving. Move-only; dropping it abandons the transfer.
class BodyStream {
public:
    BodyStream(BodyStream&&) noexcept;
    BodyStream& operator=(BodyStream&&) noexcept;
    ~BodyStream();

    std::uint16_t status() const;

    // Called between waits for data (at least every 200 ms); when it answers
    // true, read_piece gives up and returns an empty piece with interrupted()
    // set, so a stalled server never holds back a cancel.
    void set_interrupt(std::function<bool()> interrupt);
    bool interrupted() const;

    // The next bytes of the body, at most `most` of them; empty at the end
    // (or when interrupted). The view lasts until the next call.
    Result<std::string_view> read_piece(std::size_t most);

    struct Transfer;
    explicit BodyStream(std::unique_ptr<Transfer> transfer);

private:
    std::unique_ptr<Transfer> transfer_;
};

class NetworkClient : public Transport {
public:
    NetworkClient(Agent fetch, Agent service) : fetch_agent_(std::move(fetch)), service_agent_(std::move(service)) {}

    const Agent& fetch_agent() const { return fetch_agent_; }
    const Agent& service_agent() const { return service_agent_; }

    // One sync service exchange on the service agent; every status is an
    // answer.
    Result<HttpAnswer> send(const Exchange& exchange) override;

private:
    Agent fetch_agent_;
    Agent service_agent_;
};

std::shared_ptr<NetworkClient> new_client();

// A GET of the address. With an agent whose statuses are failures, 400 to
// 599 is NetworkError::Status. Redirects are followed only to secure
// addresses.
Result<BodyStream> send_request(const Agent& agent, std::string_view address);

// The whole body under the limit: exactly `limit` bytes are accepted, one
// more is TooLarge.
Result<std::string> get_with_limit(const NetworkClient& client, std::string_view address, std::uint64_t limit);

}  // namespace morvalet::network
