#pragma once
// The small records the instrument library, its installation jobs and its
// loading jobs exchange, and what the interface reads for one instrument.
// Where instruments come from is `settings::InstrumentSource`, how a job
// ended is `InstallOutcome`.
#include <cstdint>
#include <string>
#include <variant>

#include "playback/install_outcome.hpp"
#include "playback/instruments_source.hpp"

namespace morvalet::instruments {

using settings::InstrumentSource;

// How far the load of one instrument has come. A load starts from the state
// with every value zero or false.
struct LoadingState {
    std::uint64_t done = 0;          // files handled, loaded or failed
    std::uint64_t total = 0;         // files to handle
    std::uint64_t failed_files = 0;  // files that could not be read, decoded or used
    bool playable = false;           // the instrument has been handed to the playback
    bool failed = false;             // the load itself failed (its manifest, or its job)

    // Whether the state alone shows the load over: it failed or handled
    // every file. A load with nothing to handle (total 0) is over once its
    // job has been collected, which only the library knows.
    bool ended() const { return failed || (total > 0 && done >= total); }

    friend bool operator==(const LoadingState&, const LoadingState&) = default;
};

// What a loading job tells the library after every file.
struct InstrumentLoadProgress {
    std::uint32_t instrument = 0;
    LoadingState state;
    friend bool operator==(const InstrumentLoadProgress&, const InstrumentLoadProgress&) = default;
};

// The library's answer for one instrument number.
struct InstrumentStatus {
    // An installation failed; `kind` is Unreachable, Refused or Failed.
    struct Failed {
        InstallOutcome::Kind kind = InstallOutcome::Kind::Failed;
        std::string text;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    // Installed, loading or loaded.
    struct Present {
        friend bool operator==(const Present&, const Present&) = default;
    };
    // Not on this computer; the bundle's size, 0 when unknown.
    struct Available {
        std::uint64_t bytes = 0;
        friend bool operator==(const Available&, const Available&) = default;
    };
    struct Installing {
        float progress = 0.0f;  // 0 while unknown
        friend bool operator==(const Installing&, const Installing&) = default;
    };

    std::variant<Failed, Present, Available, Installing> value;
    friend bool operator==(const InstrumentStatus&, const InstrumentStatus&) = default;
};

}  // namespace morvalet::instruments
