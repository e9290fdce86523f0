/*
 * Turns the account's state into what the account views draw: the service's plan becomes a
 * PlanView with its dates cut to the day, the account's trouble becomes the page's SignInTrouble,
 * and the sign-in phase becomes a step. plan_message_id then picks the settings message for a
 * PlanView. The functions are plain mappings with no shared state. plan_view_of reaches date_text
 * through cut_date, so every plan date on the page is at most the day part of the service's text.
 */
#include "views/view_model/account_view_data.hpp"

#include <optional>
#include <string>
#include <variant>

namespace morvalet::studio {

namespace account_view_data_parts {

// Joins several lambdas into one callable, so std::visit can take one lambda for each alternative;
// a variant alternative with no matching lambda fails to compile.
template <class... Alternatives>
struct Overloaded : Alternatives... {
    using Alternatives::operator()...;
};
// Lets Overloaded{...} deduce its bases from the lambdas it is given.
template <class... Alternatives>
Overloaded(Alternatives...) -> Overloaded<Alternatives...>;

// A UTF-8 continuation byte never begins a character.
bool begins_character(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) != 0x80; }

// A missing date stays missing; a present one is cut by date_text.
std::optional<std::string> cut_date(const std::optional<std::string>& text) {
    if (!text) return std::nullopt;
    return date_text(*text);
}

}  // namespace account_view_data_parts

// Cuts only where byte 11 starts a character, so no multibyte character is split. A 20-byte text
// whose 11th byte is ASCII gives its first 10 bytes. A text of exactly 10 bytes comes back whole.
// So does one whose 11th byte has the form 10xxxxxx.
std::string date_text(std::string_view text) {
    constexpr std::size_t day_bytes = 10;
    if (text.size() > day_bytes && account_view_data_parts::begins_character(text[day_bytes]))
        return std::string(text.substr(0, day_bytes));
    return std::string(text);
}

// Each plan alternative maps to one PlanView alternative. Asking and Unchecked are never produced
// here, since they depend on whether a summary is held or failed.
PlanView plan_view_of(const AccountPlan& plan) {
    using account_view_data_parts::cut_date;
    return std::visit(account_view_data_parts::Overloaded{
                          [](const account_plan::Active& active) -> PlanView {
                              // The field order differs from account_plan::Active: Paid takes
                              // renewal_cancelled before payment_failed.
                              return plan_view::Paid{cut_date(active.until), active.renewal_cancelled,
                                                     active.payment_failed};
                          },
                          [](const account_plan::ReadOnly& read_only) -> PlanView {
                              return plan_view::ReadOnly{cut_date(read_only.until)};
                          },
                          [](const account_plan::None&) -> PlanView { return plan_view::None{}; },
                      },
                      plan);
}

std::string_view plan_message_id(const PlanView& plan) {
    return std::visit(account_view_data_parts::Overloaded{
                          [](const plan_view::Asking&) -> std::string_view { return "settings-account-asking"; },
                          [](const plan_view::Paid& paid) -> std::string_view {
                              // Without a date, both flags are ignored: the message has no { $date
                              // } to say until when.
                              if (!paid.until) return "settings-account-plan-active";
                              // A failed payment matters more than a renewal
                              // the person already cancelled.
                              if (paid.payment_failed) return "settings-account-plan-payment-failed";
                              if (paid.renewal_cancelled) return "settings-account-plan-ending";
                              return "settings-account-plan-until";
                          },
                          [](const plan_view::ReadOnly& read_only) -> std::string_view {
                              // Only the dated read-only message takes { $date }.
                              return read_only.until ? "settings-account-plan-read-only"
                                                     : "settings-account-plan-read-only-undated";
                          },
                          [](const plan_view::None&) -> std::string_view { return "settings-account-plan-none"; },
                          [](const plan_view::Unchecked&) -> std::string_view {
                              return "settings-account-plan-unchecked";
                          },
                      },
                      plan);
}

SignInTrouble sign_in_trouble_of(const AccountTrouble& trouble) {
    namespace from = account_trouble;
    namespace to = sign_in_trouble;
    // Both variants list their alternatives in the same order, so each trouble maps to the one at
    // the same index and its code is unchanged.
    return std::visit(account_view_data_parts::Overloaded{
                          // The keeper's own reason is for the journal, not the page.
                          [](const from::Keeper&) -> SignInTrouble { return to::Keeper{}; },
                          [](const from::Removed&) -> SignInTrouble { return to::Removed{}; },
                          [](const from::Refused& refused) -> SignInTrouble { return to::Refused{refused.code}; },
                          [](const from::WrongCode& wrong) -> SignInTrouble { return to::WrongCode{wrong.tries_left}; },
                          [](const from::TooManyRequests&) -> SignInTrouble { return to::TooManyRequests{}; },
                          [](const from::JustSent&) -> SignInTrouble { return to::JustSent{}; },
                          [](const from::Offline&) -> SignInTrouble { return to::Offline{}; },
                          [](const from::TooOld&) -> SignInTrouble { return to::TooOld{}; },
                          [](const from::NoService&) -> SignInTrouble { return to::NoService{}; },
                      },
                      trouble);
}

SignInStep sign_in_step(SignInPhase phase) {
    switch (phase) {
        case SignInPhase::not_connected:
        // The keyring is still being opened, so the person has not begun a sign-in step yet.
        case SignInPhase::opening_keeper:
            return SignInStep::not_connected;
        case SignInPhase::sending_code:
            return SignInStep::sending_code;
        case SignInPhase::code_sent:
            return SignInStep::code_sent;
        case SignInPhase::checking_code:
            return SignInStep::checking_code;
        case SignInPhase::connected:
            return SignInStep::connected;
    }
    // Reached only when the phase holds a value outside the six named ones.
    base::panic("a sign-in phase is one of the six");
}

// Walks every component and keeps the last one that is not skipped. For "a/b/", the components are
// "a", "b", "" and the result is "b". For "a/.", the result is "a". For "a/..", "/" or ".", the
// result is none.
std::optional<std::string> plain_folder_name(const std::filesystem::path& folder) {
    std::optional<std::string> last;
    bool first = true;
    for (const auto& component : folder) {
        const std::string& text = component.native();
        // An empty component comes from a trailing separator. A "." is skipped only after the
        // first component, so a path that is just "." keeps it and then returns none.
        const bool skipped = text.empty() || (text == "." && !first);
        first = false;
        if (!skipped) last = text;
    }
    if (!last || *last == "/" || *last == "." || *last == "..") return std::nullopt;
    return last;
}

}  // namespace morvalet::studio
