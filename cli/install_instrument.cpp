/*
 * Installs one instrument into the library, from either a bundle file or a catalogue number, and
 * waits until the installation ends. install_instrument opens the library, makes a message channel
 * that only needs to exist, and sets a deadline from `patience`. If the argument is a file, it
 * retries library.install until the catalogue has arrived; otherwise it parses the argument with
 * instrument_number and asks the library to load that number. Both paths end in wait_for. wait_for
 * refreshes the library after each 50 ms pause, shows progress through InstallProgress on a
 * terminal, and turns the status into a report or a failure, or into a failure once the deadline
 * passes.
 */
#include "cli/install_instrument.hpp"

#include <time.h>
#include <unistd.h>

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>

#include "base/text.hpp"
#include "cli/instruments.hpp"

namespace morvalet::cli {

namespace {

using Clock = std::chrono::steady_clock;
using instruments::InstrumentStatus;

// 50 ms on the monotonic clock, resumed for the rest of its time when a
// signal cuts it short.
void pause() {
    // The sleep targets an absolute time, so repeating it after EINTR never adds to the 50 ms.
    timespec until{};
    ::clock_gettime(CLOCK_MONOTONIC, &until);
    until.tv_nsec += 50'000'000;
    // Carries whole seconds: 980,000,000 ns plus 50,000,000 ns becomes 30,000,000 ns and one more
    // second.
    if (until.tv_nsec >= 1'000'000'000) {
        until.tv_nsec -= 1'000'000'000;
        ++until.tv_sec;
    }
    while (::clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
    }
}

std::string label_of(const instruments::Library& library, std::uint32_t number) {
    const formats::CatalogEntry* entry = library.entry(number);
    // The name comes from the catalogue's server.
    return entry != nullptr ? fmt::format("{} {}", number, base::terminal_text(entry->name)) : std::to_string(number);
}

// The installation's progress on standard error while it is a terminal,
// cleared before the result is printed; nothing otherwise.
class InstallProgress {
public:
    // Progress is drawn only when standard error is a terminal, so redirected error output
    // receives none of these lines.
    InstallProgress() : shown_(::isatty(STDERR_FILENO) == 1) {}
    ~InstallProgress() {
        // The line is cleared only if progress was drawn, so a run that showed none writes nothing
        // here.
        if (written_) write("\r\x1b[K");
    }
    InstallProgress(const InstallProgress&) = delete;
    InstallProgress& operator=(const InstallProgress&) = delete;

    void show(const std::string& label, float progress) {
        if (!shown_) return;
        written_ = true;
        // The fraction is clamped and printed three wide: 1.2 shows as 100%, and 0.456 shows as "
        // 46%".
        write(fmt::format("\r\x1b[Kinstalling {} {:3.0f}%", label, 100.0f * std::clamp(progress, 0.0f, 1.0f)));
    }

private:
    static void write(const std::string& text) {
        // A line that cannot be shown is not worth a failure.
        [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
    }
    bool shown_ = false;
    bool written_ = false;
};

// Waits, pass by pass, until the library knows how the installation of
// `number` ended.
Outcome wait_for(instruments::Library& library, std::uint32_t number, const instruments::PlaybackSender& reports,
                 Clock::time_point deadline) {
    InstallProgress progress;
    for (;;) {
        library.refresh();
        const std::string label = label_of(library, number);
        const InstrumentStatus status = library.status(number);
        // A finished state, present or failed, is checked before anything else, so it ends the
        // wait even after the deadline has passed.
        if (std::holds_alternative<InstrumentStatus::Present>(status.value))
            return Outcome::report(fmt::format("installed {}\n", label));
        if (const auto* failed = std::get_if<InstrumentStatus::Failed>(&status.value))
            return Outcome::failure(fmt::format("{} was not installed: {}", label, failed->text));
        if (const auto* installing = std::get_if<InstrumentStatus::Installing>(&status.value)) {
            progress.show(label, installing->progress);
        } else if (library.entry(number) != nullptr) {
            library.load_reporting(number, reports);
        } else if (auto failure = library.catalogue_failure()) {
            return Outcome::failure(fmt::format("{} was not installed: {}", label, *failure));
        } else if (!library.entries().empty()) {
            return Outcome::failure(fmt::format("{} is not an instrument of the library", label));
        } else {
            library.load_reporting(number, reports);
        }
        // The deadline is checked after each full pass, so even zero patience gets one look at the
        // status.
        if (Clock::now() >= deadline)
            return Outcome::failure(fmt::format("{} was not installed: the source did not answer in time", label));
        pause();
    }
}

}  // namespace

std::optional<std::uint32_t> instrument_number(std::string_view text) {
    // A single leading plus sign is accepted; "+" or "" alone gives no number.
    if (text.starts_with('+')) text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so "4294967296" is refused before the value can overflow.
        if (value > 0xFFFFFFFFu) return std::nullopt;
    }
    // Zero is not an instrument number, and neither is "000"; "007" gives 7.
    if (value == 0) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

Outcome install_instrument(const Options& options, const std::string& argument, Clock::duration patience) {
    auto opened = open_library(options);
    if (!opened) return Outcome::failure(std::move(opened.error()));
    instruments::Library& library = *opened;
    // The jobs' messages to a playback have nobody to read them here; the
    // channel only has to exist while the library runs.
    auto [reports, reports_end] = ring::make_channel<feeder::FeederMessage>();
    const Clock::time_point deadline = Clock::now() + patience;

    std::error_code ec;
    // If the file cannot be checked, the error code makes this false, and the argument is then
    // read as a number.
    if (std::filesystem::is_regular_file(argument, ec)) {
        for (;;) {
            library.refresh();
            auto started = library.install(argument);
            if (started) return wait_for(library, *started, reports, deadline);
            // Until the catalogue has arrived or failed, a refused install is retried; after that,
            // the library's own error is returned.
            if (!library.entries().empty() || library.catalogue_failure())
                return Outcome::failure(std::move(started.error()));
            if (Clock::now() >= deadline) return Outcome::failure("the instrument catalogue did not arrive");
            pause();
        }
    }
    const std::optional<std::uint32_t> number = instrument_number(argument);
    // The argument is neither a regular file nor a positive decimal number that fits in 32 bits.
    if (!number) return Outcome::failure(fmt::format("{} is neither a bundle file nor an instrument's number", argument));
    library.load_reporting(*number, reports);
    return wait_for(library, *number, reports, deadline);
}

}  // namespace morvalet::cli
