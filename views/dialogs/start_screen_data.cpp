/*
 * Builds what the start screen reads each frame from the studio's account view, and derives the
 * letter shown on the account button from the signed-in address. The account page address is
 * filled in first, so it is present even when the model lends no studio and the rest of the data
 * stays empty. Remote projects become cloud rows in the same order, and the account step becomes
 * the screen's account state.
 */
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "views/dialogs/settings_values.hpp"
#include "views/dialogs/start_screen.hpp"
#include "views/view_model/studio_readings.hpp"
#include "views/view_model/view_model.hpp"

namespace morvalet::dialogs {

StartScreenData start_screen_data_of(const views::ViewModel& model) {
    StartScreenData data;
    data.account_page = account_page_address();
    if (!model.studio) return data;
    const studio::AccountViewData account = model.studio->account_view_data();
    for (const studio::RemoteChoice& choice : account.remote_projects) {
        // Each remote project starts as Available with fraction 0; only a pending download changes
        // its state below.
        CloudProjectRow row{choice.id, choice.name, CloudProjectRow::State::Available, 0, choice.bytes};
        if (choice.download) {
            // A download that knows its fraction shows a percentage, and one without a fraction
            // shows plain Downloading.
            row.state = choice.download->fraction ? CloudProjectRow::State::DownloadingFraction
                                                  : CloudProjectRow::State::Downloading;
            row.fraction = choice.download->fraction.value_or(0);
        }
        data.cloud.push_back(std::move(row));
    }
    data.email = account.account_email;
    data.account_state = static_cast<std::uint8_t>(account.step);
    return data;
}

std::optional<std::string> account_initial_of(const std::optional<std::string>& email) {
    if (!email) return std::nullopt;
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(email->data());
    const auto length = static_cast<std::int32_t>(email->size());
    for (std::int32_t i = 0; i < length;) {
        UChar32 c = 0;
        // U8_NEXT moves i past one code point and gives a negative c for an ill-formed sequence,
        // which is skipped like any other character that is not a letter or digit.
        U8_NEXT(bytes, i, length, c);
        if (c < 0 || !u_isalnum(c)) continue;
        // ASCII letters are upper-cased by subtracting 32, and everything else goes through
        // u_toupper, so "7" stays "7" and "é" becomes "É".
        const UChar32 upper = c < 0x80 ? (c >= 'a' && c <= 'z' ? c - 32 : c) : u_toupper(c);
        std::string out;
        char buffer[4];
        std::int32_t at = 0;
        UBool error = false;
        // The buffer holds the four bytes any code point can need; an append error gives no
        // initial rather than a broken string.
        U8_APPEND(reinterpret_cast<std::uint8_t*>(buffer), at, 4, upper, error);
        if (error) return std::nullopt;
        out.assign(buffer, static_cast<std::size_t>(at));
        return out;
    }
    // Reached when there is no letter or digit at all, as with "@.".
    return std::nullopt;
}

}  // namespace morvalet::dialogs
