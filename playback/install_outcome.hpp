#pragma once
// How one installation job or catalogue fetch ended, with the kind numbers
// the instrument library records.
#include <cstdint>
#include <string>
#include <utility>

namespace morvalet::instruments {

struct InstallOutcome {
    enum class Kind : std::uint8_t {
        Cancelled = 0,    // the job found its process asked to stop
        Unreachable = 1,  // the source could not be reached or the transfer broke off; retried later
        Refused = 2,      // the source does not offer the instrument as the catalogue describes it
        Failed = 3,       // the instrument could not be put in place on this computer
        Installed = 4,    // for a catalogue fetch, `text` holds the fetched bytes
        Broken = 5,       // the job could not run at all; recorded as Failed
    };
    Kind kind = Kind::Installed;
    std::string text;  // one line, except the fetched bytes of a catalogue

    static InstallOutcome installed(std::string bytes = {}) { return {Kind::Installed, std::move(bytes)}; }
    static InstallOutcome cancelled() { return {Kind::Cancelled, {}}; }
    static InstallOutcome unreachable(std::string text) { return {Kind::Unreachable, std::move(text)}; }
    static InstallOutcome refused(std::string text) { return {Kind::Refused, std::move(text)}; }
    static InstallOutcome failed(std::string text) { return {Kind::Failed, std::move(text)}; }
    static InstallOutcome broken(std::string text) { return {Kind::Broken, std::move(text)}; }

    friend bool operator==(const InstallOutcome&, const InstallOutcome&) = default;
};

}  // namespace morvalet::instruments
