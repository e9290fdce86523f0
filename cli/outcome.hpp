#pragma once
// What one subcommand gives back: a report for standard output, printed as
// it is, or a failure for standard error, to which a line feed is added.
#include <string>
#include <utility>

namespace morvalet::cli {

struct Outcome {
    bool failed = false;
    std::string text;

    static Outcome report(std::string text) { return {false, std::move(text)}; }
    static Outcome failure(std::string text) { return {true, std::move(text)}; }
    friend bool operator==(const Outcome&, const Outcome&) = default;
};

}  // namespace morvalet::cli
