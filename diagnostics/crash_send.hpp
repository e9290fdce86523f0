#pragma once
// Sending stored crash reports to the crash report endpoint.
#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "base/result.hpp"
#include "diagnostics/crash_store.hpp"

namespace morvalet::diagnostics {

struct SendError {
    enum class Kind : std::uint8_t { TooLarge, Unreachable, Answered };
    Kind kind = Kind::Unreachable;
    std::string detail;        // Unreachable: the HTTP layer's text
    std::uint16_t status = 0;  // Answered: the HTTP status
};
std::string describe(const SendError& error);

}  // namespace morvalet::diagnostics

namespace morvalet::crash {

inline constexpr std::string_view user_agent = "morvalet-crash-report/0.5.1";
inline constexpr long send_time_limit_seconds = 20;

// One POST of `body` to `address`, which must be an https address (a
// loopback http address is accepted too, for local testing). Statuses 200 to
// 299 are success.
base::Status<diagnostics::SendError> send_report(std::string_view address, std::string_view body);

// Sends each report's stored text in order; a sent report's file is
// removed, one that failed is kept for a later start. Each outcome is noted
// in the journal.
void send_stored_reports(const std::string& address, const std::vector<diagnostics::StoredReport>& reports);

// send_stored_reports on a new thread named "crash reports".
std::thread start_sending_reports(std::string address, std::vector<diagnostics::StoredReport> reports);

}  // namespace morvalet::crash
