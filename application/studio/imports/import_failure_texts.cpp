#include "application/studio/imports/import_failure_texts.hpp"

#include <algorithm>

namespace morvalet::studio {

namespace import_failure_texts {

constexpr std::array<std::string_view, 6> message_ids{
    "status-import-not-recognised", "status-import-damaged", "status-import-too-large",
    "status-import-empty",          "status-import-unreadable", "status-import-not-written",
};

// Stands for the reason while the messages are formatted: a path's component
// cannot hold a NUL byte, so no file name can contain it.
constexpr std::string_view reason_marker{"\0reason\0", 8};

ImportFailureText split_at_reason(std::string formatted) {
    const std::size_t at = formatted.find(reason_marker);
    if (at == std::string::npos) return {std::move(formatted), std::nullopt};
    std::string after = formatted.substr(at + reason_marker.size());
    formatted.resize(at);
    return {std::move(formatted), std::move(after)};
}

std::string joined(const ImportFailureText& text, std::string_view detail) {
    if (!text.after) return text.before;
    std::string out = text.before;
    out += detail;
    out += *text.after;
    return out;
}

}  // namespace import_failure_texts

ImportFailureTexts prepare_import_failure_texts(const localization::Localizer& localizer, std::string_view name) {
    ImportFailureTexts prepared;
    for (std::size_t i = 0; i < prepared.texts.size(); ++i) {
        std::string formatted = localization::format_message(
            localizer, import_failure_texts::message_ids[i],
            {{"name", name}, {"reason", import_failure_texts::reason_marker}});
        // An empty path has no name to stand at the start: the sentence
        // then begins with what follows the name, not with its blank.
        if (name.empty()) {
            const std::size_t first = formatted.find_first_not_of(' ');
            formatted.erase(0, first == std::string::npos ? formatted.size() : first);
            if (!formatted.empty() && formatted[0] >= 'a' && formatted[0] <= 'z')
                formatted[0] = static_cast<char>(formatted[0] - 'a' + 'A');
        }
        prepared.texts[i] = import_failure_texts::split_at_reason(std::move(formatted));
    }
    return prepared;
}

}  // namespace morvalet::studio

namespace morvalet::application {

std::string import_failure_text(const studio::ImportFailureTexts& texts, const studio::ImportFailure& failure) {
    using Kind = studio::ImportFailure::Kind;
    switch (failure.kind) {
        case Kind::unreadable: return studio::import_failure_texts::joined(texts.texts[4], failure.detail);
        case Kind::not_written: return studio::import_failure_texts::joined(texts.texts[5], failure.detail);
        case Kind::refused: break;
    }
    // The refusal's alternatives are in the order of the first four texts.
    const studio::ImportFailureText& text = texts.texts[std::min<std::size_t>(failure.refusal.value.index(), 3)];
    // A refusal has no reason of its own to show; a translation that leaves
    // a place for one shows nothing there.
    return studio::import_failure_texts::joined(text, "");
}

}  // namespace morvalet::application
