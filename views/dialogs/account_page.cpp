/*
 * Runs the settings dialog's account page, where a person signs in by email address and a mailed
 * code. follow_sign_in reacts only when the sign-in step changes, clearing fields and moving
 * focus; it marks the first step it sees with 255. lay_out_account places everything from the step
 * and from the description line counts that the last draw stored. draw_account_page draws the
 * page, then writes back those line counts and the caret stops, so layout and caret placement
 * follow the previous frame. The pointer, key and text-input handlers reach only the field the
 * step makes editable, and account_hover picks help and pointer shapes.
 */
#include "views/dialogs/account_page.hpp"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "render/painter.hpp"
#include "render/theme.hpp"
#include "views/dialogs/settings_actions.hpp"
#include "views/dialogs/settings_widgets.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::dialogs {

namespace account_page {

// Every step but connected shows a field.
bool has_field(SignInStep step) { return step != SignInStep::connected; }
// Only the address before sending and the code once sent can be typed.
bool editable(SignInStep step) { return step == SignInStep::not_connected || step == SignInStep::code_sent; }

// The email field for the two steps before a code is sent, the code field for every later step.
widgets::TextField& field_of(SettingsDialog& dialog, SignInStep step) {
    return step == SignInStep::not_connected || step == SignInStep::sending_code ? dialog.email_field
                                                                                  : dialog.code_field;
}

// Resets the text, the composition, the caret and anchor, and any selection drag.
void empty(widgets::TextField& field) {
    field.text.clear();
    field.composition.clear();
    field.caret = field.anchor = 0;
    field.selecting = false;
}

// The connected status has two forms, depending on whether the address is known.
std::string_view status_id(SignInStep step, bool address_known) {
    switch (step) {
        case SignInStep::not_connected: return "settings-account-not-connected";
        case SignInStep::sending_code: return "settings-account-sending";
        case SignInStep::code_sent: return "settings-account-code-sent";
        case SignInStep::checking_code: return "settings-account-checking";
        case SignInStep::connected:
            return address_known ? "settings-account-connected" : "settings-account-connected-unknown";
    }
    return "";
}

std::string_view main_button_id(SignInStep step) {
    switch (step) {
        case SignInStep::not_connected: return "settings-account-send-code";
        case SignInStep::sending_code:
        case SignInStep::checking_code: return "settings-account-stop";
        case SignInStep::code_sent: return "settings-account-sign-in";
        case SignInStep::connected: return "settings-account-disconnect";
    }
    return "";
}

// Only paid and read-only plans carry a date.
std::optional<std::string> date_of(const studio::PlanView& plan) {
    if (const auto* paid = std::get_if<studio::plan_view::Paid>(&plan)) return paid->until;
    if (const auto* read_only = std::get_if<studio::plan_view::ReadOnly>(&plan)) return read_only->until;
    return std::nullopt;
}

views::HoverHelp pointer_only(views::PointerShape shape) {
    views::HoverHelp help;
    help.pointer = shape;
    return help;
}

}  // namespace account_page

// Gives gibibytes with one decimal, truncated: 1.5 GiB (1610612736 bytes) gives a tenfold of
// 16106127360, whole part 1, tenth 15 % 10 = 5, so "1.5". Above max / 10 the tenfold saturates
// instead of wrapping.
std::string account_space_text(std::uint64_t bytes) {
    constexpr std::uint64_t gib = std::uint64_t{1} << 30;
    const std::uint64_t tenfold =
        bytes > std::numeric_limits<std::uint64_t>::max() / 10 ? std::numeric_limits<std::uint64_t>::max() : bytes * 10;
    return fmt::format("{}.{}", tenfold / (10 * gib), (tenfold / gib) % 10);
}

// Each trouble kind has its own message; a refusal is told apart by its reason code, and an
// unknown reason gets the general refusal.
std::string_view trouble_message_id(const studio::SignInTrouble& trouble) {
    namespace t = studio::sign_in_trouble;
    if (std::holds_alternative<t::Keeper>(trouble)) return "settings-account-trouble-keeper";
    if (std::holds_alternative<t::Removed>(trouble)) return "settings-account-trouble-removed";
    if (const auto* wrong = std::get_if<t::WrongCode>(&trouble))
        return wrong->count ? "settings-account-trouble-wrong-code-tries" : "settings-account-trouble-wrong-code";
    if (std::holds_alternative<t::TooManyRequests>(trouble)) return "settings-account-trouble-too-many-requests";
    if (std::holds_alternative<t::JustSent>(trouble)) return "settings-account-trouble-just-sent";
    if (std::holds_alternative<t::Offline>(trouble)) return "settings-account-trouble-offline";
    if (std::holds_alternative<t::TooOld>(trouble)) return "settings-account-trouble-too-old";
    if (std::holds_alternative<t::NoService>(trouble)) return "settings-account-trouble-no-service";
    const std::string& code = std::get<t::Refused>(trouble).reason;
    if (code == "no_code" || code == "code_expired") return "settings-account-trouble-code-expired";
    if (code == "invalid_code") return "settings-account-trouble-code-shape";
    if (code == "invalid_email") return "settings-account-trouble-address";
    if (code == "too_many_devices") return "settings-account-trouble-too-many";
    if (code == "too_many_attempts") return "settings-account-trouble-attempts";
    return "settings-account-trouble-refused";
}

// A trouble replaces the step's paragraph. Connected builds on the plan message, with an empty
// date for plans that have none.
std::string account_paragraph(const localization::Localizer* localizer, const studio::AccountViewData& account) {
    if (account.trouble) {
        const std::string_view id = trouble_message_id(*account.trouble);
        if (const auto* wrong = std::get_if<studio::sign_in_trouble::WrongCode>(&*account.trouble); wrong && wrong->count)
            return message_text(localizer, id, {{"count", static_cast<double>(*wrong->count)}});
        return message_text(localizer, id);
    }
    switch (account.step) {
        case SignInStep::not_connected: return message_text(localizer, "settings-account-sign-in-description");
        case SignInStep::sending_code: return message_text(localizer, "settings-account-sending-description");
        case SignInStep::code_sent: return message_text(localizer, "settings-account-code-sent-description");
        case SignInStep::checking_code: return message_text(localizer, "settings-account-checking-description");
        case SignInStep::connected: break;
    }
    const std::string date = account_page::date_of(account.plan).value_or("");
    std::string paragraph = message_text(localizer, studio::plan_message_id(account.plan), {{"date", date}});
    // The space sentence shows only when an allowance is known (nonzero).
    if (account.space.allowed != 0) {
        const std::string used = account_space_text(account.space.used);
        const std::string allowed = account_space_text(account.space.allowed);
        paragraph += " " + message_text(localizer, "settings-account-space", {{"used", used}, {"allowed", allowed}});
    }
    if (!account.token_in_keyring) paragraph += " " + message_text(localizer, "settings-account-session-only");
    return paragraph;
}

// Acts only when the step changes. `first` tells the dialog's first look apart from a real
// transition, and a pending focus request is used up on each change.
void SettingsDialog::follow_sign_in(const studio::AccountViewData& account) {
    const auto step = static_cast<std::uint8_t>(account.step);
    if (step == seen_account_state) return;
    const bool first = seen_account_state == 255;
    seen_account_state = step;
    const bool requested = std::exchange(focus_requested, false);
    // Both fields lose focus first; each case below gives it back to at most one.
    email_field.focused = false;
    code_field.focused = false;
    const bool on_page = category == SettingsCategory::account;
    switch (account.step) {
        case SignInStep::not_connected:
            account_page::empty(code_field);
            // After a sign-out the address field takes focus on the account page, except on the
            // first look unless focus was requested.
            if (on_page && (!first || requested)) email_field.focused = true;
            break;
        case SignInStep::sending_code:
            // Fills the address from the account only when the field is empty, with the caret at
            // its end.
            if (email_field.text.empty()) {
                email_field.text = account.email.value_or("");
                email_field.caret = email_field.anchor = email_field.text.size();
            }
            break;
        case SignInStep::code_sent:
            // A code typed before the dialog opened stays on the first look.
            if (first) {
                if (on_page && requested) code_field.focused = true;
            } else {
                account_page::empty(code_field);
                if (on_page) code_field.focused = true;
            }
            break;
        case SignInStep::checking_code: break;
        case SignInStep::connected:
            account_page::empty(email_field);
            account_page::empty(code_field);
            break;
    }
}

// Positions are relative to layout.top; description heights are 14 per line counted at the last
// draw. An account description of 3 lines puts the field label at 86 and the buttons at 148.
float lay_out_account(const SettingsDialog& dialog, SettingsLayout& layout, SignInStep step, bool project_open) {
    const auto y = [&](float relative) { return layout.top + relative; };
    const auto set = [&](SettingsButton which, render::Rect rect) { layout.buttons[static_cast<std::size_t>(which)] = rect; };
    const auto lines = [&](Description which) { return 14 * dialog.lines(which); };
    const float left = layout.left;
    const float half = (layout.width - 8) / 2;
    layout.status_line = render::Rect{left, y(0), layout.width, 24};
    layout.descriptions[static_cast<std::size_t>(Description::account)] = y(32);
    const float f = 32 + lines(Description::account) + 12;
    float g = f;
    if (account_page::has_field(step)) {
        layout.field_label = render::Rect{left, y(f), layout.width, 18};
        layout.field_box = render::Rect{left, y(f + 26), layout.width, 28};
        g = f + 62;
    }
    set(SettingsButton::account_main, {left, y(g), half, 28});
    // While a code is out the buttons form a 2 × 2 grid: main and new code, then change address
    // and the account page.
    if (step == SignInStep::code_sent) {
        set(SettingsButton::account_new_code, {left + half + 8, y(g), half, 28});
        set(SettingsButton::account_change_address, {left, y(g + 36), half, 28});
        if (dialog.account_page_known) set(SettingsButton::account_page, {left + half + 8, y(g + 36), half, 28});
    } else if (dialog.account_page_known) {
        set(SettingsButton::account_page, {left + half + 8, y(g), half, 28});
    }
    const float s1 = step == SignInStep::code_sent ? g + 72 : g + 36;
    layout.separators.push_back(y(s1));
    float end = 0;
    // With a project open the keep-in-sync row is a toggle button; without one there is no button
    // rect, and keep_row spans the description so hover help still finds it.
    if (project_open) {
        layout.keep_row = render::Rect{left, y(s1 + 13), layout.width, 18};
        set(SettingsButton::keep_in_sync, *layout.keep_row);
        layout.descriptions[static_cast<std::size_t>(Description::keep_in_sync)] = y(s1 + 39);
        end = s1 + 39 + lines(Description::keep_in_sync);
    } else {
        layout.descriptions[static_cast<std::size_t>(Description::keep_in_sync)] = y(s1 + 13);
        end = s1 + 13 + lines(Description::keep_in_sync);
        layout.keep_row = render::Rect{left, y(s1 + 13), layout.width, lines(Description::keep_in_sync)};
    }
    const float s2 = end + 12;
    layout.separators.push_back(y(s2));
    layout.descriptions[static_cast<std::size_t>(Description::account_free)] = y(s2 + 13);
    // Returns the page's height below layout.top, including 12 after the last description.
    return s2 + 13 + lines(Description::account_free) + 12;
}

// Draws only what the layout placed; each description stores its line count for the next layout.
void draw_account_page(SettingsDialog& dialog, const SettingsValues& values, const views::ViewModel& model,
                       render::Painter& painter, const SettingsLayout& layout) {
    const render::Theme& theme = model.theme;
    const studio::AccountViewData& account = values.account;
    const SignInStep step = account.step;
    const auto* localizer = model.localizer;
    const auto description = [&](Description which, std::string_view text) {
        if (const auto y = layout.descriptions[static_cast<std::size_t>(which)])
            dialog.lines(which) = draw_description(painter, theme, text, layout.left, *y, layout.width, theme.text_tertiary);
    };
    const auto button = [&](SettingsButton which, std::string_view id) {
        const auto& rect = layout.buttons[static_cast<std::size_t>(which)];
        const auto& flags = dialog.buttons[static_cast<std::size_t>(which)];
        if (rect) draw_dialog_button(painter, theme, *rect, message_text(localizer, id), flags.hovered, flags.pressed, true, true);
    };

    // Shows the signed-in account's address when connected, else the address being signed in with.
    const std::optional<std::string>& address = step == SignInStep::connected ? account.account_email : account.email;
    const std::string email = address.value_or("");
    draw_section_title(painter, theme, *layout.status_line,
                       message_text(localizer, account_page::status_id(step, address.has_value()), {{"email", email}}));
    description(Description::account, account_paragraph(localizer, account));

    if (layout.field_box) {
        const bool address_field = step == SignInStep::not_connected || step == SignInStep::sending_code;
        painter.draw_text(message_text(localizer, address_field ? "settings-account-email" : "settings-account-code"),
                          *layout.field_label, render::TextStyle::Ui, theme.text_secondary, theme.text_caption);
        const render::TextStyle style = address_field ? render::TextStyle::Ui : render::TextStyle::Mono;
        widgets::TextField& field = account_page::field_of(dialog, step);
        widgets::text_field::draw_framed(field, painter, theme, *layout.field_box, style);
        auto stops = render::text::measure(painter, field.text, style, theme.text_body).stops;
        (address_field ? dialog.email_stops : dialog.code_stops) = std::move(stops);
    }
    button(SettingsButton::account_main, account_page::main_button_id(step));
    button(SettingsButton::account_new_code, "settings-account-send-new-code");
    button(SettingsButton::account_change_address, "settings-account-change-address");
    button(SettingsButton::account_page, "settings-account-page");

    // The keep-in-sync button rect exists only when a project is open, and that choice also picks
    // the description.
    if (const auto& row = layout.buttons[static_cast<std::size_t>(SettingsButton::keep_in_sync)]) {
        draw_toggle_row(painter, theme, *row, message_text(localizer, "settings-keep-in-sync"),
                        account.sync && account.sync->keep_in_sync);
        description(Description::keep_in_sync, message_text(localizer, "settings-keep-in-sync-description"));
    } else {
        description(Description::keep_in_sync, message_text(localizer, "settings-keep-in-sync-no-project"));
    }
    description(Description::account_free, message_text(localizer, "settings-account-free-description"));
}

// Only an editable field takes the caret from a press; stops missing from the last draw act as
// none, and the text starts 6 in from the box.
void account_pointer(SettingsDialog& dialog, const SettingsValues& values, const views::PointerEvent& event,
                     const SettingsLayout& layout, views::Actions&) {
    const SignInStep step = values.account.step;
    if (!layout.field_box || !account_page::editable(step)) return;
    widgets::TextField& field = account_page::field_of(dialog, step);
    const auto& stops = step == SignInStep::not_connected ? dialog.email_stops : dialog.code_stops;
    const std::vector<render::CaretStop> none;
    widgets::text_field::caret_at_x(field, event, *layout.field_box, stops ? *stops : none, layout.field_box->x + 6);
}

// Claims every key while an editable field has focus; Submit from the field presses the main
// button as a click would.
bool account_key(SettingsDialog& dialog, const SettingsValues& values, const views::KeyEvent& event,
                 views::Actions& actions) {
    const SignInStep step = values.account.step;
    if (!account_page::editable(step)) return false;
    widgets::TextField& field = account_page::field_of(dialog, step);
    if (!field.focused) return false;
    if (widgets::text_field::key(field, event, dialog.clipboard) == widgets::TextFieldResult::Submit)
        press_button(dialog, SettingsButton::account_main, values, actions);
    return true;
}

// Passes text input to the focused editable field, and claims nothing otherwise.
bool account_ime(SettingsDialog& dialog, const SettingsValues& values, const views::TextInput& input) {
    const SignInStep step = values.account.step;
    if (!account_page::editable(step)) return false;
    widgets::TextField& field = account_page::field_of(dialog, step);
    if (!field.focused) return false;
    widgets::text_field::ime_input(field, input);
    return true;
}

// Checks the areas in a fixed order and ends with a plain arrow; each described area's hint
// message id is its title id plus "-hint".
views::HoverHelp account_hover(const SettingsDialog&, const SettingsValues& values, const views::ViewModel& model,
                               const SettingsLayout& layout, float x, float y) {
    const auto over = [&](const std::optional<render::Rect>& rect) { return rect && render::Rect::contains(*rect, x, y); };
    const auto described = [&](std::string_view title, std::string_view anchor, render::Rect target,
                               views::PointerShape shape) {
        views::HoverHelp help;
        help.title = message_text(model.localizer, title);
        help.description = message_text(model.localizer, std::string(title) + "-hint");
        help.manual_anchor = std::string(anchor);
        help.anchor = target;
        help.pointer = shape;
        return help;
    };
    const SignInStep step = values.account.step;
    if (over(layout.status_line))
        return described("settings-account", "sync#connect-this-computer", *layout.status_line, views::PointerShape::Arrow);
    if (over(layout.field_label)) {
        const bool address = step == SignInStep::not_connected || step == SignInStep::sending_code;
        return described(address ? "settings-account-email" : "settings-account-code", "sync#connect-this-computer",
                         *layout.field_label, views::PointerShape::Arrow);
    }
    // The keep-in-sync row shows a hand only when the account has sync data.
    if (over(layout.keep_row))
        return described("settings-keep-in-sync", "sync#keep-in-sync", *layout.keep_row,
                         values.account.sync ? views::PointerShape::Hand : views::PointerShape::Arrow);
    if (over(layout.field_box)) return account_page::pointer_only(views::PointerShape::Text);
    for (const SettingsButton which : {SettingsButton::account_main, SettingsButton::account_new_code,
                                       SettingsButton::account_change_address, SettingsButton::account_page})
        if (over(layout.buttons[static_cast<std::size_t>(which)]))
            return account_page::pointer_only(views::PointerShape::Hand);
    return account_page::pointer_only(views::PointerShape::Arrow);
}

}  // namespace morvalet::dialogs
