/*
 * Tests the settings Account page through a fixture that holds the dialog, the settings values and
 * a layout, and checks the actions each key, click or typed text produces. The text helpers are
 * checked directly: the space figure, the message id for each sign-in trouble and the joined
 * paragraph. The page tests then move the sign-in step forward by editing the values and call
 * look() after each change, so the dialog picks up the new step before keys or clicks are sent.
 */
#include "views/dialogs/account_page.hpp"

#include <gtest/gtest.h>

#include <limits>

#include "views/dialogs/settings_fixture_for_tests.hpp"

namespace morvalet::dialogs {
namespace account_page_test {

using views::Key;
using views::PointerShape;
using views::testing::ActionsAre;
namespace vt = views::testing;
namespace trouble = studio::sign_in_trouble;

// Shows that the tenths are truncated and not rounded: 1073741823 bytes is one byte short of 2^30,
// and ten times it over 2^30 is 9.99…, which prints as "0.9". For the largest input, ten times the
// byte count would overflow, so it saturates at the maximum; that over 2^30 gives 17179869183
// tenths, "1717986918.3".
TEST(AccountTexts, SpaceInTenthsOfGibibytesTruncated) {
    const std::pair<std::uint64_t, std::string_view> cases[] = {
        {0, "0.0"},
        {1073741823, "0.9"},
        {(std::uint64_t{3} << 30) / 2, "1.5"},
        {std::numeric_limits<std::uint64_t>::max(), "1717986918.3"},
    };
    for (const auto& [bytes, text] : cases) EXPECT_EQ(account_space_text(bytes), text) << bytes;
}

// Two refusal codes share the expired-code message, and any code without its own message falls
// back to the generic refusal. A wrong code that carries a count of tries left gets a different id
// from one that carries none.
TEST(AccountTexts, TroublesByKindAndServiceCode) {
    const std::pair<studio::SignInTrouble, std::string_view> cases[] = {
        {trouble::Keeper{}, "settings-account-trouble-keeper"},
        {trouble::WrongCode{}, "settings-account-trouble-wrong-code"},
        {trouble::WrongCode{2}, "settings-account-trouble-wrong-code-tries"},
        {trouble::Refused{"code_expired"}, "settings-account-trouble-code-expired"},
        {trouble::Refused{"no_code"}, "settings-account-trouble-code-expired"},
        {trouble::Refused{"invalid_email"}, "settings-account-trouble-address"},
        {trouble::Refused{"too_many_devices"}, "settings-account-trouble-too-many"},
        {trouble::Refused{"something_new"}, "settings-account-trouble-refused"},
        {trouble::Offline{}, "settings-account-trouble-offline"},
        {trouble::NoService{}, "settings-account-trouble-no-service"},
    };
    for (const auto& [given, id] : cases) EXPECT_EQ(trouble_message_id(given), id);
}

// The shifts give 1.5 GiB used of 5 GiB allowed, printed as "1.5 GB of 5.0 GB". The later edits
// drop sentences one by one: with an allowance of zero the space sentence goes, and with the token
// in the keyring the session sentence goes. Once a trouble is set, its text replaces the plan
// sentences.
TEST(AccountTexts, ConnectedParagraphJoinsPlanSpaceAndSession) {
    const auto localizer = localization::bundles_for_language("en");
    studio::AccountViewData account;
    account.step = SignInStep::connected;
    account.plan = studio::plan_view::Asking{};
    account.space = {std::uint64_t{3} << 29, std::uint64_t{5} << 30};
    account.token_in_keyring = false;
    EXPECT_EQ(account_paragraph(&localizer, account),
              "Checking your plan… 1.5 GB of 5.0 GB used. This computer has no safe place to keep your key, so you "
              "stay connected until you quit Morvalet. Next time, connect again.");
    account.space.allowed = 0;
    account.token_in_keyring = true;
    account.plan = studio::plan_view::Paid{"2027-01-31", false, false};
    EXPECT_EQ(account_paragraph(&localizer, account), "Your plan is paid until 2027-01-31.");
    account.trouble = trouble::WrongCode{1};
    EXPECT_EQ(account_paragraph(&localizer, account), "That code is not right. You have one try left.");
}

struct AccountPage : testing::SettingsFixture {
    AccountPage() { dialog.category = SettingsCategory::account; }
    // Sets the step and the entered address together, so a case that moves to a later step also
    // says which address was used.
    void step(SignInStep s, std::optional<std::string> email = std::nullopt) {
        values.account.step = s;
        values.account.email = std::move(email);
    }
    // A hover query at the corner is the fixture's way to let the dialog sync its fields and their
    // focus with the current values; the tests below read that focus and text only after calling
    // it.
    void look() { dialog.hover_help(fixture.model(), rect(), 0, 0); }
};

// Enter on the empty field still sends the command with an empty address, so any check of the
// address is left to the command.
TEST_F(AccountPage, TypedAddressIsSentAsItIsWithEnterOrTheButton) {
    dialog.focus_requested = true;
    look();
    EXPECT_TRUE(dialog.email_field.focused) << "opened to connect";
    EXPECT_THAT(keys({vt::key(Key::Enter)}),
                ActionsAre(std::vector{std::string("Command account.send-code email \"\"")}));
    EXPECT_TRUE(type("me@example.org"));
    EXPECT_THAT(click(*button(SettingsButton::account_main)),
                ActionsAre(std::vector{std::string("Command account.send-code email \"me@example.org\"")}));
    EXPECT_THAT(keys({vt::key(Key::Escape)}), ActionsAre(std::vector{std::string("Overlay closed")}))
        << "Escape closes even from the field";
}

// Clicking inside the field box must not focus it, and neither keys nor typed text change it. The
// main button turns into the stop command.
TEST_F(AccountPage, WhileSendingTheFieldIsReadOnlyAndStopStops) {
    look();
    step(SignInStep::sending_code, "me@example.org");
    look();
    EXPECT_EQ(dialog.email_field.text, "me@example.org");
    const render::Rect box = *layout().field_box;
    events({vt::press(box.x + 10, box.y + 10), vt::release(box.x + 10, box.y + 10)});
    EXPECT_FALSE(dialog.email_field.focused);
    EXPECT_TRUE(keys({vt::key(U'x')}).empty());
    EXPECT_FALSE(type("x"));
    EXPECT_EQ(dialog.email_field.text, "me@example.org");
    EXPECT_THAT(click(*button(SettingsButton::account_main)),
                ActionsAre(std::vector{std::string("Command account.stop-signing-in")}));
}

// While a code is on its way or being checked the page takes every key and
// does nothing with it: neither the scale nor the category moves.
TEST_F(AccountPage, WhileSendingOrCheckingKeysDoNothing) {
    struct Case {
        SignInStep step;
        bool still;
    };
    const Case cases[] = {{SignInStep::sending_code, true},
                          {SignInStep::checking_code, true},
                          {SignInStep::connected, false},
                          {SignInStep::not_connected, false}};
    // The category is reset on each pass because, in the steps that let keys through, the arrow
    // key moves it to the next page. Both fields are unfocused first so the keys reach the page
    // and not a field.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.step));
        dialog.category = SettingsCategory::account;
        step(c.step, "me@example.org");
        look();
        dialog.email_field.focused = dialog.code_field.focused = false;
        const auto scale = keys({vt::key(U'+'), vt::key(U'-'), vt::key(U'0')});
        // In the idle steps each of the three zoom keys gives one action.
        if (c.still) EXPECT_TRUE(scale.empty());
        else EXPECT_EQ(scale.size(), 3u);
        keys({vt::key(Key::ArrowDown)});
        EXPECT_EQ(dialog.category, c.still ? SettingsCategory::account : SettingsCategory::updates);
    }
    EXPECT_THAT(keys({vt::key(Key::Escape)}), ActionsAre(std::vector{std::string("Overlay closed")}));
}

TEST_F(AccountPage, CodeSentButtons) {
    look();
    step(SignInStep::code_sent, "me@example.org");
    look();
    EXPECT_TRUE(dialog.code_field.focused) << "the code field takes the focus when the code was sent";
    EXPECT_TRUE(type("123456"));
    EXPECT_THAT(keys({vt::key(Key::Enter)}),
                ActionsAre(std::vector{std::string("Command account.enter-code code \"123456\"")}));
    EXPECT_THAT(click(*button(SettingsButton::account_new_code)),
                ActionsAre(std::vector{std::string("Command account.send-code email \"me@example.org\"")}));
    // Changing the address puts the sent address back in the email field and focuses it, so the
    // user edits it rather than typing it again.
    EXPECT_THAT(click(*button(SettingsButton::account_change_address)),
                ActionsAre(std::vector{std::string("Command account.change-address")}));
    EXPECT_EQ(dialog.email_field.text, "me@example.org");
    EXPECT_TRUE(dialog.email_field.focused);
}

// Reopening the dialog keeps a partly typed code ("12"). The code field still gets the focus, just
// as when the code first arrives.
TEST_F(AccountPage, OpenedWhileTheCodeWasSentKeepsTheCodeTyped) {
    step(SignInStep::code_sent, "me@example.org");
    dialog.code_field.text = "12";
    dialog.focus_requested = true;
    look();
    EXPECT_EQ(dialog.code_field.text, "12");
    EXPECT_TRUE(dialog.code_field.focused);
}

// The "99" typed while another page was shown is cleared, and the field is not focused, when the
// code_sent step is first seen away from the Account page.
TEST_F(AccountPage, CodeArrivingWhileAnotherPageIsShownLeavesTheFieldEmptyAndUnfocused) {
    step(SignInStep::sending_code, "me@example.org");
    look();
    dialog.select_category(SettingsCategory::audio);
    dialog.code_field.text = "99";
    step(SignInStep::code_sent, "me@example.org");
    look();
    dialog.select_category(SettingsCategory::account);
    EXPECT_EQ(dialog.code_field.text, "");
    EXPECT_FALSE(dialog.code_field.focused);
}

TEST_F(AccountPage, KeepInSyncNeedsAnOpenProject) {
    step(SignInStep::connected);
    values.account.account_email = "me@example.org";
    // With no project open the sync view is unset. The keep-in-sync row is still laid out, but
    // clicks on it do nothing and the pointer stays an arrow.
    const SettingsLayout without = layout();
    ASSERT_TRUE(without.keep_row);
    EXPECT_TRUE(click(*without.keep_row).empty());
    EXPECT_EQ(dialog.hover_help(fixture.model(), rect(), without.keep_row->x + 2, without.keep_row->y + 2).pointer,
              PointerShape::Arrow);

    // Any sync value at all makes the row active: clicking toggles it, and hovering gives a hand
    // pointer and a manual anchor.
    values.account.sync = studio::SyncView{false, false, false};
    look();
    const auto row = *button(SettingsButton::keep_in_sync);
    EXPECT_THAT(click(row), ActionsAre(std::vector{std::string("Command project.keep-in-sync")}));
    const views::HoverHelp help = dialog.hover_help(fixture.model(), rect(), row.x + 2, row.y + 2);
    EXPECT_EQ(help.manual_anchor, "sync#keep-in-sync");
    EXPECT_EQ(help.pointer, PointerShape::Hand);
    EXPECT_THAT(click(*button(SettingsButton::account_main)),
                ActionsAre(std::vector{std::string("Command account.disconnect")}));
    EXPECT_FALSE(layout().field_box) << "no field once connected";
}

TEST_F(AccountPage, AccountPageIsOfferedOnlyWithAnAddressTheBuildHas) {
    look();
    EXPECT_FALSE(button(SettingsButton::account_page));
    // The button appears only when the values carry an account page address, and clicking it opens
    // that address.
    values.account_page = "https://example.org/account";
    look();
    EXPECT_THAT(click(*button(SettingsButton::account_page)),
                ActionsAre(std::vector{std::string("OpenPath https://example.org/account")}));
}

}  // namespace account_page_test
}  // namespace morvalet::dialogs
