/*
 * An HTTP client on libcurl with two paths. send_request streams a GET through a multi handle,
 * following redirects itself and checking each hop, and get_with_limit reads such a stream up to a
 * byte limit. NetworkClient::send makes one blocking exchange with the service agent. Both paths
 * share one TransferState per easy handle: on_header collects the final answer's head, on_body
 * collects the body within an optional limit, and on_progress enforces the time-outs that libcurl
 * lacks. address_fault must come before any libcurl call, because it is what loads the library.
 */
#include "network/client.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "network/answer_head.hpp"
#include "platform/curl/libcurl.hpp"
#include "base/text.hpp"

namespace morvalet::network {

namespace {

using Clock = std::chrono::steady_clock;

using libcurl::lib;

// RFC 9110 token characters.
bool is_header_name(std::string_view name) {
    if (name.empty()) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        if ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) return true;
        // strchr also finds the string's terminator, so '\0' has to be excluded separately.
        return std::strchr("!#$%&'*+-.^_`|~", c) != nullptr && c != '\0';
    });
}

bool is_header_value(std::string_view value) {
    return std::none_of(value.begin(), value.end(), [](char c) {
        // The cast to unsigned char keeps bytes from 0x80 up from reading as negative. They are
        // allowed, while other control bytes and DEL are refused.
        auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7F;
    });
}

// An ASCII lower-case copy, used so that has_header matches names in any case.
std::string lower(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = base::ascii_lower(c);
    return out;
}

// An address libcurl can take: no NUL (which would cut it short) and a URL
// its parser accepts.
std::optional<std::string> address_fault(const std::string& address) {
    if (address.find('\0') != std::string::npos) return "the address holds a NUL byte";
    // Every exchange asks this first: nothing of libcurl's is called before.
    if (auto unusable = libcurl::load()) return unusable;
    CURLU* url = lib().curl_url();
    if (url == nullptr) return "out of memory";
    // The handle exists only to parse the address, and it is freed before `code` is read.
    CURLUcode code = lib().curl_url_set(url, CURLUPART_URL, address.c_str(), 0);
    lib().curl_url_cleanup(url);
    if (code != CURLUE_OK) return fmt::format("{}: {}", lib().curl_url_strerror(code), address);
    return std::nullopt;
}

// libcurl's millisecond options take a long.
long milliseconds(std::chrono::milliseconds time) { return static_cast<long>(time.count()); }

}  // namespace

// What the callbacks of one transfer share with the caller. Lives at a fixed
// place for as long as its easy handle. Outside the file's unnamed namespace,
// since BodyStream::Transfer, which the header declares, holds one.
struct TransferState {
    // Set by make_easy, and read by on_progress for the time-out settings.
    const AgentConfig* config = nullptr;
    // The callbacks use this handle to ask libcurl for the response code and the pretransfer time.
    CURL* easy = nullptr;
    // libcurl writes its error message here. The buffer starts zeroed, so failure_text can tell
    // whether a message was written.
    char error_buffer[CURL_ERROR_SIZE] = {};

    // Cleared at each status line and each interim answer, so only the final answer's head is
    // kept.
    HeaderList headers;
    // Set when the head of an answer with a status of 200 or more ends. Header lines that arrive
    // after it are trailers and are ignored.
    bool head_complete = false;
    std::uint16_t status = 0;

    // Set at the first progress call after the connection is ready, and used as the start of the
    // send time-out.
    std::optional<Clock::time_point> request_started;
    // Set once the whole request body has gone out, and used as the start of the head time-out.
    std::optional<Clock::time_point> request_sent;
    Clock::time_point head_arrived;
    Clock::time_point last_byte;  // of the body, or the head's end before one
    // The stall time-out's present stretch: when it began, and the body's
    // bytes since.
    Clock::time_point stretch_began;
    std::uint64_t stretch_bytes = 0;
    // Set by on_progress just before it aborts. It wins over libcurl's own text, which would only
    // report that a callback aborted.
    std::optional<std::string> timeout_text;

    // For send this holds the whole body. For a stream it holds the bytes received and not yet
    // passed on by read_piece.
    std::string body;
    // Only send sets a limit. Streams keep every byte, and get_with_limit counts on its own.
    std::uint64_t limit = no_limit;
    bool too_large = false;

    // The time-out text is chosen first, then libcurl's buffer, then the generic text for the
    // code.
    std::string failure_text(CURLcode code) const {
        if (timeout_text) return *timeout_text;
        if (error_buffer[0] != '\0') return error_buffer;
        return lib().curl_easy_strerror(code);
    }
};

namespace {

// Fewer bytes than this in a stall time-out's stretch is a stall too.
constexpr std::uint64_t trickle_bytes = 1024;

// With a limit of 10, 8 bytes held and a chunk of 5, room is 11 - 8 = 3, so 3 bytes are kept. The
// body is then 11 bytes, over the limit, and the return of 0 makes libcurl end the transfer with a
// write error.
std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<TransferState*>(user);
    std::size_t length = size * count;
    // Only real data moves last_byte, so empty calls do not hold off the stall time-out.
    if (length > 0) state.last_byte = Clock::now();
    state.stretch_bytes += length;
    if (state.limit != no_limit) {
        // Keep at most limit + 1 bytes: the one over the limit tells TooLarge.
        std::uint64_t room = state.limit + 1 - std::min<std::uint64_t>(state.body.size(), state.limit + 1);
        state.body.append(data, std::min<std::uint64_t>(length, room));
        if (state.body.size() > state.limit) {
            state.too_large = true;
            return 0;
        }
        return length;
    }
    state.body.append(data, length);
    return length;
}

// libcurl calls this once per line, including status lines and blank lines, for interim answers
// and redirect answers too.
std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
    auto& state = *static_cast<TransferState*>(user);
    std::size_t length = size * count;
    if (state.head_complete) return length;  // trailers
    std::string_view line(data, length);
    // A status line starts a new answer, so the previous answer's lines are dropped.
    if (line.starts_with("HTTP/")) {
        state.headers.clear();
        return length;
    }
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.empty()) {
        long code = 0;
        // The response code at a blank line is that of the answer whose head just ended.
        lib().curl_easy_getinfo(state.easy, CURLINFO_RESPONSE_CODE, &code);
        if (code >= 200) {
            state.head_complete = true;
            state.status = static_cast<std::uint16_t>(code);
            // The body's stall and receive time-outs all start from the head's end.
            state.head_arrived = Clock::now();
            state.last_byte = state.head_arrived;
            state.stretch_began = state.head_arrived;
        } else {
            state.headers.clear();  // an interim answer such as 100 Continue
        }
        return length;
    }
    // Lines that read_header_line refuses are left out of the headers.
    if (auto header = read_header_line(line)) state.headers.push_back(std::move(*header));
    return length;
}

// The head and phase time-outs that libcurl has no option for.
int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t upload_total, curl_off_t upload_now) {
    auto& state = *static_cast<TransferState*>(user);
    const AgentConfig& config = *state.config;
    Clock::time_point now = Clock::now();
    // Records the time-out text when `limit` has passed since `since`.
    auto over = [&](Clock::time_point since, std::chrono::milliseconds limit, const char* what) {
        if (now - since <= limit) return false;
        state.timeout_text = fmt::format("Operation timed out: {} took longer than {} milliseconds", what,
                                         limit.count());
        return true;
    };
    if (state.head_complete) {
        if (config.receive_timeout && over(state.head_arrived, *config.receive_timeout, "receiving the answer"))
            return 1;
        if (config.stall_timeout) {
            const std::chrono::milliseconds stall = *config.stall_timeout;
            if (now - state.last_byte > stall) {
                state.timeout_text = fmt::format("Operation timed out: the server sent nothing for {} milliseconds",
                                                 stall.count());
                return 1;
            }
            // A server that keeps a download alive with a byte now and then
            // stalls it as surely as one that sends nothing.
            if (now - state.stretch_began > stall) {
                // With a stall of 30 s, a stretch that ends after 30 s with 800 bytes fails, while
                // one with 5000 bytes starts a new stretch.
                if (state.stretch_bytes < trickle_bytes) {
                    state.timeout_text = fmt::format(
                        "Operation timed out: the server sent only {} bytes in {} milliseconds", state.stretch_bytes,
                        stall.count());
                    return 1;
                }
                state.stretch_began = now;
                state.stretch_bytes = 0;
            }
        }
        return 0;
    }
    curl_off_t pretransfer = 0;
    lib().curl_easy_getinfo(state.easy, CURLINFO_PRETRANSFER_TIME_T, &pretransfer);
    // A pretransfer time of 0 means the connection is not yet ready for the request.
    if (pretransfer <= 0) return 0;  // still connecting: the connect time-out applies
    if (!state.request_started) state.request_started = now;
    if (!state.request_sent) {
        // For a GET without a body both counts are 0, so the request counts as sent at the first
        // call.
        if (upload_now >= upload_total) {
            state.request_sent = now;
        } else {
            if (config.send_timeout && over(*state.request_started, *config.send_timeout, "sending the request"))
                return 1;
            return 0;
        }
    }
    // A head time-out of 0 turns the check off.
    if (config.head_timeout.count() > 0 && over(*state.request_sent, config.head_timeout, "waiting for the answer"))
        return 1;
    return 0;
}

// The state's address goes to libcurl for the callbacks and the error buffer, so the state must
// not move while the handle lives. If no handle can be made, the state is left untouched.
CURL* make_easy(TransferState& state, const AgentConfig& config, const std::string& address) {
    CURL* easy = lib().curl_easy_init();
    if (easy == nullptr) return nullptr;
    state.config = &config;
    state.easy = easy;
    lib().curl_easy_setopt(easy, CURLOPT_URL, address.c_str());
    lib().curl_easy_setopt(easy, CURLOPT_USERAGENT, config.user_agent.c_str());
    lib().curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Limits libcurl to these two schemes, so the checks on the address cannot be bypassed through
    // another protocol.
    lib().curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // The server is always checked against the system's certificates.
    lib().curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    lib().curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    lib().curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, static_cast<long>(CURL_HTTP_VERSION_1_1));
    // A connect time-out of 0 leaves libcurl's own default in place.
    if (config.connect_timeout.count() > 0)
        lib().curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, milliseconds(config.connect_timeout));
    lib().curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, state.error_buffer);
    lib().curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_body);
    lib().curl_easy_setopt(easy, CURLOPT_WRITEDATA, &state);
    lib().curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, on_header);
    lib().curl_easy_setopt(easy, CURLOPT_HEADERDATA, &state);
    lib().curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, on_progress);
    lib().curl_easy_setopt(easy, CURLOPT_XFERINFODATA, &state);
    // libcurl calls the progress callback only while this option is 0.
    lib().curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
    return easy;
}

// The name passed in must already be lower case, since only the header's name is lowered.
bool has_header(const HeaderList& headers, std::string_view name) {
    return std::any_of(headers.begin(), headers.end(), [&](const auto& header) { return lower(header.first) == name; });
}

// The number of redirects followed; the next Location after that many is refused.
constexpr int most_redirects = 10;

}  // namespace

std::string_view method_text(Method method) {
    switch (method) {
        case Method::Get: return "GET";
        case Method::Put: return "PUT";
        case Method::Post: return "POST";
        case Method::Delete: return "DELETE";
    }
    // Reached only for a value outside the listed methods.
    return "GET";
}

// No send or receive time-out is set here, and a head time-out of 15 s applies to both agents.
AgentConfig agent_config() {
    return AgentConfig{.user_agent = "Morvalet",
                       .connect_timeout = std::chrono::seconds(15),
                       .head_timeout = std::chrono::seconds(15),
                       .stall_timeout = std::chrono::seconds(30)};
}

// The fetch agent turns 4xx and 5xx statuses into failures. The service agent leaves statuses to
// the caller and gets send and receive limits of 120 s.
std::shared_ptr<NetworkClient> new_client() {
    AgentConfig fetch = agent_config();
    fetch.statuses_are_failures = true;
    AgentConfig service = agent_config();
    service.send_timeout = std::chrono::seconds(120);
    service.receive_timeout = std::chrono::seconds(120);
    return std::make_shared<NetworkClient>(Agent(std::move(fetch)), Agent(std::move(service)));
}

// ---- streamed answers ------------------------------------------------------

struct BodyStream::Transfer {
    CURLM* multi = nullptr;
    CURL* easy = nullptr;
    TransferState state;
    bool done = false;
    CURLcode result = CURLE_OK;
    std::size_t offset = 0;  // bytes of state.body already handed out
    // Polled between waits while read_piece has nothing to hand out.
    std::function<bool()> interrupt;
    bool interrupted = false;

    Transfer() = default;
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    // The easy handle leaves the multi handle before either is cleaned up, and the multi handle
    // goes last.
    ~Transfer() {
        if (easy != nullptr) {
            if (multi != nullptr) lib().curl_multi_remove_handle(multi, easy);
            lib().curl_easy_cleanup(easy);
        }
        if (multi != nullptr) lib().curl_multi_cleanup(multi);
    }

    // The callbacks run inside curl_multi_perform. The done message carries the transfer's final
    // result.
    void pump() {
        int running = 0;
        lib().curl_multi_perform(multi, &running);
        int queued = 0;
        while (CURLMsg* message = lib().curl_multi_info_read(multi, &queued)) {
            if (message->msg == CURLMSG_DONE) {
                done = true;
                result = message->data.result;
            }
        }
    }
    void wait() {
        int events = 0;
        // Waits at most 200 ms, or less when there is socket activity, so the interrupt is checked
        // at least about that often.
        lib().curl_multi_poll(multi, nullptr, 0, 200, &events);
    }
};

// These members are defined here, where Transfer is complete, because the unique_ptr needs the
// full type to destroy it.
BodyStream::BodyStream(std::unique_ptr<Transfer> transfer) : transfer_(std::move(transfer)) {}
BodyStream::BodyStream(BodyStream&&) noexcept = default;
BodyStream& BodyStream::operator=(BodyStream&&) noexcept = default;
BodyStream::~BodyStream() = default;

// A stream is only made once a final head has arrived, so the status has been set.
std::uint16_t BodyStream::status() const { return transfer_->state.status; }
void BodyStream::set_interrupt(std::function<bool()> interrupt) { transfer_->interrupt = std::move(interrupt); }
bool BodyStream::interrupted() const { return transfer_->interrupted; }

// The view points into state.body and stays valid only until the next call, which first erases the
// bytes already handed out. With 100 bytes pending and `most` at 64, the call returns 64 bytes,
// and the next call erases them and returns the other 36.
Result<std::string_view> BodyStream::read_piece(std::size_t most) {
    Transfer& t = *transfer_;
    std::string& pending = t.state.body;
    if (t.offset > 0) {
        pending.erase(0, t.offset);
        t.offset = 0;
    }
    while (pending.empty() && !t.done) {
        if (t.interrupt && t.interrupt()) {
            t.interrupted = true;
            // An interrupt also gives an empty view, and the caller tells it apart from the end
            // with interrupted().
            return std::string_view();
        }
        t.wait();
        t.pump();
    }
    if (pending.empty()) {
        // A transfer that ended with bytes still pending hands them out first, and only then
        // reports its failure.
        if (t.result != CURLE_OK) return base::fail(NetworkError::unreachable(t.state.failure_text(t.result)));
        return std::string_view();
    }
    std::size_t length = std::min(most, pending.size());
    t.offset = length;
    return std::string_view(pending.data(), length);
}

// Each pass handles one hop: check the address, start a GET, wait for the head, then either follow
// a Location or return the stream with the transfer still running.
Result<BodyStream> send_request(const Agent& agent, std::string_view address) {
    std::string current(address);
    for (int redirects = 0;; ++redirects) {
        // Every hop is checked again, because a Location may point anywhere.
        if (!is_secure_address(current)) return base::fail(NetworkError::not_secure(current));
        if (auto fault = address_fault(current)) return base::fail(NetworkError::unreachable(*fault));

        // Each hop gets a fresh transfer, and the previous one is destroyed when the loop goes on.
        auto transfer = std::make_unique<BodyStream::Transfer>();
        transfer->multi = lib().curl_multi_init();
        transfer->easy = make_easy(transfer->state, agent.config(), current);
        if (transfer->multi == nullptr || transfer->easy == nullptr)
            return base::fail(NetworkError::unreachable("out of memory"));
        lib().curl_easy_setopt(transfer->easy, CURLOPT_HTTPGET, 1L);
        lib().curl_multi_add_handle(transfer->multi, transfer->easy);

        transfer->pump();
        // Body bytes that arrive along with the head stay in state.body for read_piece.
        while (!transfer->state.head_complete && !transfer->done) {
            transfer->wait();
            transfer->pump();
        }
        if (!transfer->state.head_complete) {
            // A transfer that finished without a final head is still a failure, even when libcurl
            // reports success.
            CURLcode code = transfer->result == CURLE_OK ? CURLE_GOT_NOTHING : transfer->result;
            return base::fail(NetworkError::unreachable(transfer->state.failure_text(code)));
        }
        std::uint16_t status = transfer->state.status;
        if (status >= 300 && status <= 399) {
            char* location = nullptr;
            // The text belongs to the easy handle, and it is copied into `current` before this
            // transfer is destroyed.
            lib().curl_easy_getinfo(transfer->easy, CURLINFO_REDIRECT_URL, &location);
            if (location != nullptr) {
                // Checked only when a Location is present; a 3xx answer without one is returned as
                // it is.
                if (redirects == most_redirects)
                    return base::fail(
                        NetworkError::unreachable(fmt::format("Maximum ({}) redirects followed", most_redirects)));
                // Never to a plain-http server elsewhere, and once on https
                // never back to plain http, not even on this computer, where
                // any local program may be listening.
                if (!is_allowed_redirect(current, location)) return base::fail(NetworkError::not_secure(location));
                current = location;
                continue;
            }
        }
        if (agent.config().statuses_are_failures && status >= 400 && status <= 599)
            return base::fail(NetworkError::status_of(std::string(address), status));
        return BodyStream(std::move(transfer));
    }
}

// Reads one byte past the limit at most. With a limit of 100 and 90 bytes read, `most` is 11, and
// if all 11 arrive the total of 101 is refused as too large.
Result<std::string> get_with_limit(const NetworkClient& client, std::string_view address, std::uint64_t limit) {
    BodyStream stream = MORVALET_TRY(send_request(client.fetch_agent(), address));
    std::string body;
    constexpr std::size_t piece = 65536;
    for (;;) {
        std::size_t most = piece;
        if (limit != no_limit) most = static_cast<std::size_t>(std::min<std::uint64_t>(piece, limit + 1 - body.size()));
        std::string_view bytes = MORVALET_TRY(stream.read_piece(most));
        // No interrupt is set on this stream, so an empty view means the body has ended.
        if (bytes.empty()) break;
        body.append(bytes);
        if (limit != no_limit && body.size() > limit)
            return base::fail(NetworkError::too_large(std::string(address), limit));
    }
    return body;
}

// ---- service exchanges -----------------------------------------------------

Result<HttpAnswer> NetworkClient::send(const Exchange& exchange) {
    // The address and every header are checked before address_fault, so bad input fails without
    // loading libcurl.
    if (!is_secure_address(exchange.address)) return base::fail(NetworkError::not_secure(exchange.address));
    for (const auto& [name, value] : exchange.headers) {
        if (!is_header_name(name))
            return base::fail(NetworkError::unreachable("invalid HTTP header name"));
        // The value may be a secret (a device token): it is never echoed.
        if (!is_header_value(value))
            return base::fail(NetworkError::unreachable(fmt::format("invalid HTTP header value for {}", name)));
    }
    if (auto fault = address_fault(exchange.address)) return base::fail(NetworkError::unreachable(*fault));

    // Stays on the stack for the whole blocking perform, which is as long as the easy handle uses
    // it.
    TransferState state;
    state.limit = exchange.answer_limit;
    CURL* easy = make_easy(state, service_agent_.config(), exchange.address);
    if (easy == nullptr) return base::fail(NetworkError::unreachable("out of memory"));
    // Frees the header list and the easy handle on every return path below.
    struct Cleanup {
        CURL* easy;
        curl_slist* headers = nullptr;
        ~Cleanup() {
            lib().curl_slist_free_all(headers);
            lib().curl_easy_cleanup(easy);
        }
    } cleanup{easy};

    std::string method(method_text(exchange.method));
    lib().curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
    // A body given as post fields goes out whatever the method word says.
    lib().curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(exchange.body.size()));
    // libcurl reads the body from the exchange without copying it, so the body must stay unchanged
    // until perform returns.
    lib().curl_easy_setopt(easy, CURLOPT_POSTFIELDS, exchange.body.data());

    auto append = [&](const std::string& line) {
        // On failure the previous list is kept in `cleanup`, so it is still freed.
        curl_slist* grown = lib().curl_slist_append(cleanup.headers, line.c_str());
        if (grown == nullptr) return false;
        cleanup.headers = grown;
        return true;
    };
    // After the first failed append, no more are tried.
    bool ok = true;
    for (const auto& [name, value] : exchange.headers)
        // "Name;" is libcurl's way to send a header with an empty value.
        ok = ok && append(value.empty() ? name + ";" : name + ": " + value);
    // The body is sent as given: no form content type of libcurl's own and
    // no wait for an interim answer.
    if (!has_header(exchange.headers, "content-type")) ok = ok && append("Content-Type:");
    // An empty "Expect:" keeps libcurl from waiting for a 100 Continue before sending the body.
    if (!has_header(exchange.headers, "expect")) ok = ok && append("Expect:");
    if (!ok) return base::fail(NetworkError::unreachable("out of memory"));
    lib().curl_easy_setopt(easy, CURLOPT_HTTPHEADER, cleanup.headers);

    CURLcode code = lib().curl_easy_perform(easy);
    // Checked before `code`, because the refusal in on_body also makes perform fail with a write
    // error.
    if (state.too_large) return base::fail(NetworkError::too_large(exchange.address, exchange.answer_limit));
    if (code != CURLE_OK) return base::fail(NetworkError::unreachable(state.failure_text(code)));
    // The status and headers are those of the final answer, since on_header clears anything
    // earlier.
    return HttpAnswer{.status = state.status, .headers = std::move(state.headers), .body = std::move(state.body)};
}

}  // namespace morvalet::network
