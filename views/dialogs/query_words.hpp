#pragma once
// How the dialogs that search a list read what was typed: the query in
// Unicode lower case, split at white space into words, and a text matches
// when every word occurs in it. No ranking: the list keeps its order.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace morvalet::dialogs {

// Unicode lower case in every script the studio is translated to, so "ÜBER"
// finds "Übersicht" as "PLAY" finds "Play".
std::string lower_case(std::string_view text);

// The query lower-cased and split at white space (any Unicode space, so an
// input method's wide space separates words too); none for a blank query.
std::vector<std::string> query_words(std::string_view query);

// True when every word occurs in `lowered` (already lower-cased); true for
// no words.
bool holds_every_word(std::string_view lowered, std::span<const std::string> words);

}  // namespace morvalet::dialogs
