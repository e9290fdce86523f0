/*
 * Sends stored crash reports to a server, one HTTP POST per report, through the libcurl functions
 * reached via lib(). send_report refuses bodies over the size limit, makes sure libcurl can be
 * loaded, parses the address with libcurl's URL handle and allows only https, or http to a
 * loopback host. It then sets up one transfer pinned to that parsed address and scheme, and maps
 * the outcome to a SendError. send_stored_reports walks a list of reports in order, removes each
 * file whose send succeeded and writes every outcome to the journal. start_sending_reports runs
 * that walk on its own thread, which owns moved copies of the address and the list.
 */
#include "diagnostics/crash_send.hpp"

#include <unistd.h>

#include <memory>
#include <mutex>

#include <fmt/core.h>

#include "base/thread_name.hpp"
#include "diagnostics/journal.hpp"
#include "platform/curl/libcurl.hpp"

namespace morvalet::diagnostics {

// Only Unreachable carries the HTTP layer's text and only Answered carries a status; TooLarge
// reuses the shared TooLarge wording, which the tests expect as "the report is larger than 1048576
// bytes".
std::string describe(const SendError& error) {
    switch (error.kind) {
        case SendError::Kind::TooLarge: return describe(TooLarge{});
        case SendError::Kind::Unreachable: return fmt::format("the server cannot be reached: {}", error.detail);
        case SendError::Kind::Answered: return fmt::format("the server answered {}", error.status);
    }
    // Reached only if kind holds a value outside the three enumerators, giving empty text.
    return {};
}

}  // namespace morvalet::diagnostics

namespace morvalet::crash {
using diagnostics::SendError;

namespace {

using libcurl::lib;

// One deleter type for all three libcurl handle kinds: overload resolution picks the matching
// release call, so each unique_ptr below frees its handle with the right function.
struct CurlDeleter {
    void operator()(CURL* curl) const { lib().curl_easy_cleanup(curl); }
    void operator()(CURLU* url) const { lib().curl_url_cleanup(url); }
    void operator()(curl_slist* list) const { lib().curl_slist_free_all(list); }
};

// The status stays 0 because no answer was received.
SendError unreachable(std::string text) { return SendError{SendError::Kind::Unreachable, std::move(text), 0}; }

// Returning size * count tells libcurl every byte was taken, so the answer's body is dropped
// rather than written to standard output, libcurl's default; any other count would end the
// transfer with a write error.
std::size_t discard_body(char*, std::size_t size, std::size_t count, void*) { return size * count; }

bool is_loopback_host(std::string_view host) {
    return host == "localhost" || host == "[::1]" || host == "::1" || host.starts_with("127.");
}

// The one protocol the address may use: "https", or "http" for a loopback
// host. Anything else is refused before a connection is made.
base::Result<std::string, SendError> allowed_protocol(CURLU* url) {
    // libcurl allocates both strings; the short-circuit at the && leaves host null when the scheme
    // cannot be read, and curl_free accepts null.
    char* scheme = nullptr;
    char* host = nullptr;
    const bool parsed = lib().curl_url_get(url, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
                        lib().curl_url_get(url, CURLUPART_HOST, &host, 0) == CURLUE_OK;
    // The texts are copied before curl_free releases the buffers; a null part becomes an empty
    // string, which matches no accepted scheme.
    const std::string scheme_text = scheme ? scheme : "";
    const std::string host_text = host ? host : "";
    lib().curl_free(scheme);
    lib().curl_free(host);
    if (!parsed) return base::fail(unreachable("the address is not a valid address"));
    // The returned scheme later becomes the only protocol the transfer may use, so this check and
    // the transfer agree.
    if (scheme_text == "https") return scheme_text;
    if (scheme_text == "http" && is_loopback_host(host_text)) return scheme_text;
    return base::fail(unreachable("only https addresses are accepted"));
}

}  // namespace

base::Status<SendError> send_report(std::string_view address, std::string_view body) {
    // A body of exactly max_report_bytes still goes out; only larger ones stop here, before
    // libcurl is touched.
    if (body.size() > diagnostics::max_report_bytes) return base::fail(SendError{SendError::Kind::TooLarge, {}, 0});

    // load yields a value only when libcurl cannot be used, and that text becomes the error's
    // detail.
    if (auto unusable = libcurl::load()) return base::fail(unreachable(std::move(*unusable)));

    // The address is copied into a std::string because a string_view need not end in a NUL, and
    // libcurl takes a C string.
    const std::unique_ptr<CURLU, CurlDeleter> url(lib().curl_url());
    if (!url || lib().curl_url_set(url.get(), CURLUPART_URL, std::string(address).c_str(), 0) != CURLUE_OK)
        return base::fail(unreachable("the address is not a valid address"));
    // On a refused scheme or host, MORVALET_TRY returns that SendError from send_report at once.
    const std::string protocol = MORVALET_TRY(allowed_protocol(url.get()));

    const std::unique_ptr<CURL, CurlDeleter> curl(lib().curl_easy_init());
    if (!curl) return base::fail(unreachable("the HTTP client could not be started"));
    curl_slist* raw_headers = lib().curl_slist_append(nullptr, "Content-Type: application/json");
    // Without this a body over 1 KiB waits for a "100 Continue" first.
    raw_headers = lib().curl_slist_append(raw_headers, "Expect:");
    const std::unique_ptr<curl_slist, CurlDeleter> headers(raw_headers);
    // Zeroed, so an empty first byte at the failure check shows that libcurl wrote no message.
    char error_text[CURL_ERROR_SIZE] = {};

    CURL* c = curl.get();
    // The transfer uses the very URL handle that allowed_protocol inspected, so the checked
    // address is the one connected to.
    lib().curl_easy_setopt(c, CURLOPT_CURLU, url.get());
    // Restricting protocols to the one checked scheme keeps libcurl from switching to any other.
    lib().curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, protocol.c_str());
    // Redirects are not followed, so a 3xx answer comes back as Answered, such as 302.
    lib().curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 0L);
    lib().curl_easy_setopt(c, CURLOPT_POST, 1L);
    // libcurl does not copy POSTFIELDS, so body must outlive curl_easy_perform, which it does
    // within this call; the explicit size allows zero bytes and no terminating NUL.
    lib().curl_easy_setopt(c, CURLOPT_POSTFIELDS, body.data());
    lib().curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
    lib().curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers.get());
    // libcurl copies string options, so the temporary std::string may end with this statement.
    lib().curl_easy_setopt(c, CURLOPT_USERAGENT, std::string(user_agent).c_str());
    lib().curl_easy_setopt(c, CURLOPT_TIMEOUT, send_time_limit_seconds);
    // Keeps libcurl from using signals for its timeouts, which matters on the background sending
    // thread.
    lib().curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    lib().curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    lib().curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    // With this off, an HTTP error status still yields CURLE_OK and is judged from the response
    // code below.
    lib().curl_easy_setopt(c, CURLOPT_FAILONERROR, 0L);
    lib().curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, discard_body);
    lib().curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error_text);

    const CURLcode result = lib().curl_easy_perform(c);
    // The specific message in error_text is preferred; the generic text for the result code is the
    // fallback.
    if (result != CURLE_OK)
        return base::fail(unreachable(error_text[0] ? error_text : lib().curl_easy_strerror(result)));
    long status = 0;
    lib().curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    // 204 counts as success; 199 and 302 are answered failures.
    if (status >= 200 && status <= 299) return {};
    return base::fail(SendError{SendError::Kind::Answered, {}, static_cast<std::uint16_t>(status)});
}

void send_stored_reports(const std::string& address, const std::vector<diagnostics::StoredReport>& reports) {
    // Reports go one at a time in the list's order; a failure is logged and the loop moves on.
    for (const diagnostics::StoredReport& stored : reports) {
        const auto sent = send_report(address, stored.text);
        if (sent) {
            journal::write_line(journal::Level::Info, "crash reports", "a report was sent");
            ::unlink(stored.path.c_str());
        } else {
            journal::write_line(journal::Level::Warning, "crash reports",
                                fmt::format("a report was not sent: {}", describe(sent.error())));
        }
    }
}

std::thread start_sending_reports(std::string address, std::vector<diagnostics::StoredReport> reports) {
    // The lambda owns moved copies, so the caller's arguments may go away; the returned thread
    // must be joined or detached before it is destroyed.
    return std::thread([address = std::move(address), reports = std::move(reports)] {
        base::name_this_thread("crash reports");
        send_stored_reports(address, reports);
    });
}

}  // namespace morvalet::crash
