/*
 * Sends the studio's account and project requests to the cloud service and reads their answers.
 * Each call builds a CloudClient, sends a JSON body built by string_object, and parses the answer
 * against a fixed record layout through read_answer, which turns a badly shaped answer into an
 * UnexpectedAnswer error that names the request path. The two sign-in calls go without a token and
 * with no_busy_retries set; the account and device calls carry the caller's token, and the project
 * calls use the client they are given. Typed email addresses and sign-in codes are checked here as
 * well, code point by code point, before anything is sent.
 */
#include "cloud/account_requests.hpp"

#include "base/utf8.hpp"
#include "cloud/wire_values.hpp"
#include "platform/json/reader.hpp"
#include "platform/json/record.hpp"
#include "platform/json/writer.hpp"

namespace morvalet::cloud {

namespace json = platform::json;

namespace {

constexpr std::string_view json_type = "application/json";

CloudClient account_client(const AccountService& service, std::optional<std::string> token, bool no_busy_retries) {
    return CloudClient{service.address, std::move(token), service.transport, service.pause, no_busy_retries};
}

// {"a":"…","b":"…"} with the members in the given order.
std::string string_object(std::initializer_list<std::pair<std::string_view, std::string_view>> members) {
    std::string out = "{";
    bool first = true;
    for (const auto& [name, value] : members) {
        if (!first) out += ',';
        first = false;
        json::append_string(out, name);
        out += ':';
        json::append_string(out, value);
    }
    out += '}';
    return out;
}

// The result type is the value type of the json::Result that read returns; a reading error is
// prefixed with the path, as in "/api/account: …".
template <class F>
auto read_answer(std::string_view path, std::string_view body, F read)
    -> CloudResult<typename std::invoke_result_t<F&, json::Reader&>::value_type> {
    auto value = read_whole_answer(body, read);
    if (!value)
        return std::unexpected(
            CloudError::of(CloudError::Kind::UnexpectedAnswer, std::string(path) + ": " + value.error()));
    return std::move(*value);
}


// The account answer as it arrives. Fields read with with_default keep these defaults when the
// answer leaves them out.
struct SummaryAnswer {
    std::string email;
    std::string state;
    std::optional<std::string> until;
    std::uint64_t bytes_used = 0;
    std::uint64_t bytes_allowed = 0;
    std::optional<std::string> read_only_until;
    bool payment_failed = false;
    bool renewal_cancelled = false;
};

struct ProjectsAnswer {
    std::vector<RemoteProject> projects;
};

}  // namespace

// Only success matters here: the answer must be one well-formed JSON value, which is skipped, and
// the true it yields is thrown away.
CloudStatus send_sign_in_code(const AccountService& service, std::string_view email, std::string_view language,
                              const processes::Process& process) {
    constexpr std::string_view path = "/api/sign-in/studio/code";
    auto answer = send_cloud_request(account_client(service, std::nullopt, true), network::Method::Post, path,
                                     string_object({{"email", email}, {"language", language}}), json_type,
                                     json_answer_limit, process);
    if (!answer) return std::unexpected(std::move(answer).error());
    auto read = read_answer(path, answer->body, [](json::Reader& reader) -> json::Result<bool> {
        if (auto skipped = reader.skip_value(); !skipped) return std::unexpected(std::move(skipped).error());
        return true;
    });
    if (!read) return std::unexpected(std::move(read).error());
    return {};
}

// Both token and deviceId must be present, or the call fails as an unexpected answer.
CloudResult<SignInAnswer> verify_sign_in_code(const AccountService& service, std::string_view email,
                                              std::string_view code, std::string_view device_name,
                                              const processes::Process& process) {
    constexpr std::string_view path = "/api/sign-in/studio/verify";
    auto answer = send_cloud_request(account_client(service, std::nullopt, true), network::Method::Post, path,
                                     string_object({{"email", email}, {"code", code}, {"name", device_name}}),
                                     json_type, json_answer_limit, process);
    if (!answer) return std::unexpected(std::move(answer).error());
    return read_answer(path, answer->body, [](json::Reader& reader) {
        static const json::RecordFields<SignInAnswer> fields{
            "struct SignInAnswer",
            {
                json::required("token", &SignInAnswer::token, read_wire_text),
                json::required("deviceId", &SignInAnswer::device_id, read_wire_text),
            }};
        return fields.read(reader);
    });
}

CloudResult<AccountSummary> read_account(const AccountService& service, const std::optional<std::string>& token,
                                         const processes::Process& process) {
    constexpr std::string_view path = "/api/account";
    auto answer = send_cloud_request(account_client(service, token, false), network::Method::Get, path,
                                     std::nullopt, json_type, json_answer_limit, process);
    if (!answer) return std::unexpected(std::move(answer).error());
    auto summary = read_answer(path, answer->body, [](json::Reader& reader) {
        static const json::RecordFields<SummaryAnswer> fields{
            "struct SummaryAnswer",
            {
                json::required("email", &SummaryAnswer::email, read_wire_text),
                json::required("state", &SummaryAnswer::state, read_wire_text),
                json::nullable("until", &SummaryAnswer::until, read_wire_text),
                json::with_default("bytesUsed", &SummaryAnswer::bytes_used, read_wire_count, std::uint64_t{0}),
                json::with_default("bytesAllowed", &SummaryAnswer::bytes_allowed, read_wire_count, std::uint64_t{0}),
                json::nullable("readOnlyUntil", &SummaryAnswer::read_only_until, read_wire_text),
                json::with_default("paymentFailed", &SummaryAnswer::payment_failed, &json::Reader::read_bool, false),
                json::with_default("renewalCancelled", &SummaryAnswer::renewal_cancelled, &json::Reader::read_bool,
                                   false),
            }};
        return fields.read(reader);
    });
    if (!summary) return std::unexpected(std::move(summary).error());
    // "none" keeps the Unsubscribed state set here; "active" uses until and the two flags, and
    // "read-only" uses only readOnlyUntil. Any other state string is an error, not a default.
    AccountSummary result{summary->email, account_state::Unsubscribed{}, summary->bytes_used, summary->bytes_allowed};
    if (summary->state == "active")
        result.state = account_state::Active{summary->until, summary->renewal_cancelled, summary->payment_failed};
    else if (summary->state == "read-only")
        result.state = account_state::ReadOnly{summary->read_only_until};
    else if (summary->state != "none")
        return std::unexpected(
            CloudError::of(CloudError::Kind::UnexpectedAnswer, "the account is in a state called " + summary->state));
    return result;
}

// The answer's body is never read: only a failed request counts.
CloudStatus forget_device(const AccountService& service, const std::optional<std::string>& token,
                          const processes::Process& process) {
    auto answer = send_cloud_request(account_client(service, token, false), network::Method::Delete,
                                     "/api/devices/self", std::nullopt, json_type, json_answer_limit, process);
    if (!answer) return std::unexpected(std::move(answer).error());
    return {};
}

// Takes the caller's client rather than building one from an AccountService.
CloudResult<std::vector<RemoteProject>> list_projects(const CloudClient& client, const processes::Process& process) {
    constexpr std::string_view path = "/projects";
    auto answer = send_cloud_request(client, network::Method::Get, path, std::nullopt, json_type, json_answer_limit,
                                     process);
    if (!answer) return std::unexpected(std::move(answer).error());
    auto list = read_answer(path, answer->body, [](json::Reader& reader) {
        static const json::RecordFields<ProjectsAnswer> fields{
            "struct ProjectsAnswer", {json::required("projects", &ProjectsAnswer::projects, read_remote_projects)}};
        return fields.read(reader);
    });
    if (!list) return std::unexpected(std::move(list).error());
    return std::move(list->projects);
}

// A PUT to the project's own path carries the name as the whole body.
CloudStatus announce_project(const CloudClient& client, std::string_view project_id, std::string_view name,
                             const processes::Process& process) {
    const std::string path = project_path(project_id);
    auto answer = send_cloud_request(client, network::Method::Put, path, string_object({{"name", name}}), json_type,
                                     json_answer_limit, process);
    if (!answer) return std::unexpected(std::move(answer).error());
    return {};
}

namespace {

// The code points Unicode gives the White_Space property, going well beyond the ASCII space and
// tab.
bool is_white_space(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The code points of `text` with their byte offsets; ill-formed bytes stand
// as U+FFFD of their own length.
struct CodePoint {
    char32_t value;
    std::size_t start;
    std::size_t end;
};

// Each entry's start is the previous entry's end, so the entries cover every byte of text with no
// gaps.
std::vector<CodePoint> code_points(std::string_view text) {
    std::vector<CodePoint> points;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        const auto c = base::next_code_point(text, at);
        points.push_back({c.value_or(base::replacement_character), start, at});
    }
    return points;
}

}  // namespace

std::optional<std::string> read_email_address(std::string_view typed) {
    const auto points = code_points(typed);
    std::size_t first = 0;
    std::size_t last = points.size();
    while (first < last && is_white_space(points[first].value)) ++first;
    while (last > first && is_white_space(points[last - 1].value)) --last;
    if (first == last) return std::nullopt;
    // The offsets are byte positions in typed, so the address returned keeps the typed bytes
    // unchanged.
    const std::string_view address = typed.substr(points[first].start, points[last - 1].end - points[first].start);
    if (address.size() > 254) return std::nullopt;
    std::size_t ats = 0;
    for (std::size_t i = first; i < last; ++i) {
        const char32_t c = points[i].value;
        if (is_white_space(c) || c == '"' || c == '\'' || c == ';' || c == '\\' || c == '`') return std::nullopt;
        if (c == '@') ++ats;
    }
    if (ats != 1) return std::nullopt;
    const std::size_t at = address.find('@');
    if (at == 0) return std::nullopt;
    const std::string_view domain = address.substr(at + 1);
    if (domain.size() < 3 || domain.find('.') == std::string_view::npos || domain.front() == '.' ||
        domain.back() == '.')
        return std::nullopt;
    return std::string(address);
}

// Spaces and hyphens are dropped, so "123-456" and "123 456" both give "123456". Only ASCII digits
// are accepted, and the loop stops as soon as a seventh digit appears.
std::optional<std::string> normalise_sign_in_code(std::string_view typed) {
    std::string digits;
    for (const CodePoint& point : code_points(typed)) {
        if (is_white_space(point.value) || point.value == '-') continue;
        if (point.value < '0' || point.value > '9') return std::nullopt;
        digits += static_cast<char>(point.value);
        if (digits.size() > 6) return std::nullopt;
    }
    if (digits.size() != 6) return std::nullopt;
    return digits;
}

}  // namespace morvalet::cloud
