/*
 * Sends each request to the service and retries it when appropriate. send_cloud_request loops:
 * form_exchange builds the address and headers, then the shared transport sends. An unreachable
 * service is tried again after waits of 1 s and then 2 s; other network failures become
 * UnexpectedAnswer. Statuses 429 and 5xx are retried up to four times with waits that grow by
 * their unit each time. Any other non-2xx answer is mapped by error_from_answer. A stop request is
 * checked before the first send and after every wait. StudioPause carries out the waits in slices.
 */
#include "cloud/cloud_request.hpp"

#include <thread>

#include "base/text.hpp"
#include "document/json_object.hpp"
#include "platform/json/reader.hpp"
#include "processes/process_list.hpp"

namespace morvalet::cloud {

std::string project_path(std::string_view project_id) {
    return "/projects/" + base::percent_encoded_segment(project_id);
}

// A zero or negative duration returns at once. Otherwise it checks for a stop before each slice of
// at most 100 ms, so 250 ms becomes slices of 100, 100 and 50.
void StudioPause::wait(std::chrono::milliseconds duration, const processes::Process& process) {
    if (duration.count() <= 0) return;
    const auto deadline = now_() + duration;
    for (;;) {
        if (process.asked_to_stop()) return;
        const auto now = now_();
        if (now >= deadline) return;
        sleep_(std::min<Clock::duration>(deadline - now, std::chrono::milliseconds(100)));
    }
}

namespace {

constexpr int connection_retries = 2;
constexpr int busy_retries = 4;
constexpr std::uint64_t longest_busy_wait_seconds = 120;

network::Exchange form_exchange(const CloudClient& client, network::Method method, std::string_view path,
                                const std::optional<std::string>& body, std::string_view content_type,
                                std::uint64_t answer_limit) {
    network::Exchange exchange;
    std::string_view base = client.address;
    while (!base.empty() && base.back() == '/') base.remove_suffix(1);
    exchange.address = std::string(base);
    exchange.address += path;
    exchange.headers.emplace_back("Morvalet-Protocol", "1");
    if (client.token) exchange.headers.emplace_back("Authorization", "Bearer " + *client.token);
    if (body) {
        exchange.headers.emplace_back("Content-Type", std::string(content_type));
        exchange.body = *body;
    }
    exchange.answer_limit = answer_limit;
    exchange.method = method;
    return exchange;
}

// The refusal's body when it is a JSON object; anything else counts as null.
std::optional<document::JsonObject> refusal_body(const std::string& body) {
    auto parsed = document::parse_json_object(body);
    if (!parsed) return std::nullopt;
    return std::move(*parsed);
}

// Returns the "error" member when it is a JSON string; otherwise an empty code, which
// error_from_answer also receives.
std::string refusal_code(const std::optional<document::JsonObject>& body) {
    if (!body) return {};
    const auto text = body->find("error");
    if (!text) return {};
    platform::json::Reader reader(*text);
    if (reader.peek() != platform::json::Kind::string) return {};
    auto code = reader.read_string();
    return code ? std::move(*code) : std::string();
}

// The wait unit in seconds of a busy answer; none when the status is not one.
std::optional<std::uint64_t> busy_unit(std::uint16_t status, const std::optional<document::JsonObject>& body) {
    if (status == 429) {
        const CloudError left = error_from_answer(429, {}, body);
        return left.count;
    }
    if (status >= 500 && status <= 599) return 5;
    return std::nullopt;
}

}  // namespace

CloudResult<network::HttpAnswer> send_cloud_request(const CloudClient& client, network::Method method,
                                                    std::string_view path, const std::optional<std::string>& body,
                                                    std::string_view content_type, std::uint64_t answer_limit,
                                                    const processes::Process& process) {
    using Kind = CloudError::Kind;
    // An already stopped process sends nothing.
    if (process.asked_to_stop()) return std::unexpected(CloudError::of(Kind::Stopped));
    int connection_failures = 0;
    int busy = 0;
    for (;;) {
        const network::Exchange exchange = form_exchange(client, method, path, body, content_type, answer_limit);
        auto answer = client.transport->send(exchange);
        if (!answer) {
            const network::NetworkError& failure = answer.error();
            if (failure.kind != network::NetworkError::Kind::Unreachable)
                return std::unexpected(CloudError::of(Kind::UnexpectedAnswer, network::describe_error(failure)));
            // The first two unreachable failures wait 1 s and 2 s; the third failure returns
            // Unreachable with the transport's text.
            if (connection_failures == connection_retries)
                return std::unexpected(CloudError::of(Kind::Unreachable, failure.text));
            ++connection_failures;
            client.pause->wait(std::chrono::seconds(connection_failures), process);
            if (process.asked_to_stop()) return std::unexpected(CloudError::of(Kind::Stopped));
            continue;
        }
        if (answer->status >= 200 && answer->status <= 299) return std::move(*answer);
        const auto refusal = refusal_body(answer->body);
        const std::string code = refusal_code(refusal);
        // A unit over 120 s is not waited for: LeftAlone carries it as its count (121 in the
        // test). This happens even before any retry.
        if (const auto unit = busy_unit(answer->status, refusal); unit && !client.no_busy_retries) {
            if (*unit > longest_busy_wait_seconds) {
                CloudError error = CloudError::of(Kind::LeftAlone);
                error.count = *unit;
                return std::unexpected(std::move(error));
            }
            // Waits grow by the unit on each attempt, so 5xx gives waits of 5, 10, 15 and 20 s.
            // The fifth busy answer goes on to error_from_answer.
            if (busy < busy_retries) {
                ++busy;
                client.pause->wait(std::chrono::seconds(*unit * static_cast<std::uint64_t>(busy)), process);
                if (process.asked_to_stop()) return std::unexpected(CloudError::of(Kind::Stopped));
                continue;
            }
        }
        // Also reached when busy retries are used up or turned off, so the last answer's status
        // and code decide the error.
        return std::unexpected(error_from_answer(answer->status, code, refusal));
    }
}

}  // namespace morvalet::cloud
