/*
 * Keeps one process-wide journal record, guarded by a mutex, which open replaces and write_line
 * appends formatted lines to. Each line carries a UTC timestamp, a level letter, the target, and
 * the message folded onto one line with the home folder masked. The record counts the bytes in the
 * current file. Once that count reaches the limit, rotate shifts journal.log into numbered files
 * and opens a fresh one. A thread-local flag marks the thread holding the lock.
 */
#include "diagnostics/journal.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <optional>

#include <fmt/core.h>

#include "diagnostics/held_flag.hpp"
#include "diagnostics/home_mask.hpp"
#include "platform/files/whole_file_writer.hpp"
#include "platform/paths/path.hpp"
#include "diagnostics/unique_fd.hpp"

namespace morvalet::journal {
namespace fs = std::filesystem;
using diagnostics::FileError;
using diagnostics::UniqueFd;

namespace {

constexpr std::string_view current_name = "journal.log";
constexpr int listed_names = 64;

struct Journal {
    fs::path folder;
    std::uint64_t written = 0;
    std::uint64_t limit = 0;
    // The number of files kept in all, journal.log included; below 2, the current file is simply
    // deleted on rotation.
    std::uint64_t keep = 0;
    UniqueFd file;  // opened with O_APPEND: every write lands at the end, even after clearing
};

std::mutex journal_lock;
std::optional<Journal> slot;
thread_local bool holding_journal_lock = false;

class HeldJournalLock {
public:
    // Members are built in order and destroyed in reverse, so the flag is set only once the mutex
    // is held and is cleared before the mutex is released.
    HeldJournalLock() : lock_(journal_lock), held_(holding_journal_lock) {}

private:
    std::lock_guard<std::mutex> lock_;
    diagnostics::HeldFlag held_;
};

fs::path numbered(const fs::path& folder, std::uint64_t n) {
    return folder / fmt::format("journal.{}.log", n);
}

base::Result<UniqueFd, FileError> open_for_appending(const fs::path& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return base::fail(diagnostics::file_error_from_errno("open", path.string()));
    return UniqueFd(fd);
}

bool is_regular_file_followed(const fs::path& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

base::Status<FileError> rotate(Journal& journal) {
    const fs::path current = journal.folder / current_name;
    if (journal.keep >= 2) {
        ::unlink(numbered(journal.folder, journal.keep - 1).c_str());
        // Example with keep 3: journal.2.log is removed, journal.1.log becomes journal.2.log, then
        // journal.log becomes journal.1.log. Working downwards means no rename overwrites a file
        // not yet moved, and a missing source is skipped.
        for (std::uint64_t n = journal.keep - 1; n >= 1; --n) {
            const fs::path source = n == 1 ? current : numbered(journal.folder, n - 1);
            if (!is_regular_file_followed(source)) continue;
            const fs::path target = numbered(journal.folder, n);
            if (::rename(source.c_str(), target.c_str()) != 0)
                return base::fail(diagnostics::file_error_from_errno("rename", source.string()));
        }
    } else if (::unlink(current.c_str()) != 0) {
        return base::fail(diagnostics::file_error_from_errno("remove", current.string()));
    }
    journal.file = MORVALET_TRY(open_for_appending(current));
    journal.written = 0;
    return {};
}

// Writes all of `bytes`, repeating after a signal and continuing a short write.
bool write_all(int fd, std::string_view bytes) {
    return files::write_all(fd, std::as_bytes(std::span(bytes))).has_value();
}

std::string one_line(std::string_view message) {
    const std::string masked = diagnostics::mask_home_folder(message);
    std::string out;
    out.reserve(masked.size());
    for (std::size_t i = 0; i < masked.size(); ++i) {
        const char c = masked[i];
        if (c == '\r' || c == '\n') {
            // A CR LF pair becomes one separator, and a lone CR or LF becomes one each:
            // "a\r\nb\nc" gives "a | b | c".
            if (c == '\r' && i + 1 < masked.size() && masked[i + 1] == '\n') ++i;
            out += " | ";
        } else {
            out += c;
        }
    }
    return out;
}

// Days since 1970-01-01 to a proleptic Gregorian date.
struct Date {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

Date civil_from_days(std::int64_t days) {
    // Months are counted from March (mp 0 is month 3), so January and February fall in the next
    // year, as the month <= 2 test adds. Example: days 0 gives era 4, day_of_era 135080,
    // year_of_era 369, day_of_year 306, mp 10, hence 1970-01-01.
    days += 719468;
    const std::int64_t era = days / 146097;
    const std::int64_t day_of_era = days - era * 146097;
    const std::int64_t year_of_era =
        (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
    const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
    const std::int64_t mp = (5 * day_of_year + 2) / 153;
    const unsigned day = static_cast<unsigned>(day_of_year - (153 * mp + 2) / 5 + 1);
    const unsigned month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
    return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

}  // namespace

char level_letter(Level level) {
    switch (level) {
        case Level::Error: return 'E';
        case Level::Warning: return 'W';
        case Level::Info: return 'I';
    }
    return 'I';
}

bool lock_held_by_this_thread() { return holding_journal_lock; }

std::string format_timestamp(std::chrono::system_clock::time_point time, bool with_milliseconds) {
    using namespace std::chrono;
    const std::int64_t since_epoch = duration_cast<nanoseconds>(time.time_since_epoch()).count();
    // Times before 1970 are clamped to 0, so civil_from_days never sees a negative day count.
    const std::int64_t nanos_total = since_epoch < 0 ? 0 : since_epoch;
    const std::int64_t seconds = nanos_total / 1'000'000'000;
    const std::int64_t millis = (nanos_total % 1'000'000'000) / 1'000'000;
    const Date date = civil_from_days(seconds / 86400);
    // Example: 90061 seconds is day 1 and 3661 seconds into it, giving 1970-01-02T01:01:01.
    const std::int64_t of_day = seconds % 86400;
    std::string text = fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", date.year, date.month, date.day,
                                   of_day / 3600, of_day / 60 % 60, of_day % 60);
    if (with_milliseconds) text += fmt::format(".{:03}", millis);
    text += 'Z';
    return text;
}

base::Status<FileError> open(const fs::path& folder, std::uint64_t limit, std::uint64_t keep) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return base::fail(FileError{"create", folder.string(), ec});
    const fs::path current = folder / current_name;
    struct stat st {};
    const std::uint64_t existing = ::stat(current.c_str(), &st) == 0 ? static_cast<std::uint64_t>(st.st_size) : 0;
    // Opened before the record is built: a failure returning from inside its
    // initialiser would skip the destruction of members already made.
    UniqueFd file = MORVALET_TRY(open_for_appending(current));
    Journal journal{folder, existing, limit, keep, std::move(file)};
    // A file already at or over its limit is rotated before use, on the record not yet published,
    // so no lock is needed.
    if (journal.written >= journal.limit) MORVALET_CHECK(rotate(journal));
    HeldJournalLock lock;
    slot = std::move(journal);
    return {};
}

void write_line(Level level, std::string_view target, std::string_view message) noexcept {
    HeldJournalLock lock;
    if (!slot) return;
    const std::string line = fmt::format("{} {} {}: {}\n", format_timestamp(std::chrono::system_clock::now(), true),
                                         level_letter(level), target, one_line(message));
    // Rotation is checked before writing, so a file can pass its limit by one line. At 990 of 1000
    // bytes, a 50-byte line is written, making 1040, and the next line rotates first.
    if (slot->written >= slot->limit && !rotate(*slot)) {
        // After a failed rotation or write, the journal is dropped and every later line is ignored
        // until open is called again.
        slot.reset();
        return;
    }
    if (!write_all(slot->file.get(), line)) {
        slot.reset();
        return;
    }
    slot->written += line.size();
}

std::vector<fs::path> existing_files(const fs::path& folder) {
    std::vector<fs::path> files;
    // Checks a fixed range of names whatever keep was, and stat follows links, so a link to a
    // regular file is listed too.
    for (int n = 0; n < listed_names; ++n) {
        fs::path path = n == 0 ? folder / current_name : numbered(folder, static_cast<std::uint64_t>(n));
        if (is_regular_file_followed(path)) files.push_back(std::move(path));
    }
    return files;
}

std::uint64_t size(const fs::path& folder) {
    std::uint64_t total = 0;
    for (const fs::path& path : existing_files(folder)) {
        struct stat st {};
        if (::stat(path.c_str(), &st) == 0) total += static_cast<std::uint64_t>(st.st_size);
    }
    return total;
}

void clear(const fs::path& folder) {
    for (const fs::path& path : existing_files(folder)) {
        if (path.filename() == current_name) {
            // journal.log is truncated rather than removed, so an open journal's descriptor keeps
            // writing to it, and with O_APPEND the next line lands at offset 0.
            UniqueFd emptied(::open(path.c_str(), O_WRONLY | O_TRUNC | O_CREAT | O_CLOEXEC, 0666));
        } else {
            ::unlink(path.c_str());
        }
    }
    {
        // This scope ends before write_line, which takes the same non-recursive mutex and would
        // otherwise wait forever.
        HeldJournalLock lock;
        if (slot && (slot->folder == folder || paths::same_path(slot->folder.native(), folder.native())))
            slot->written = 0;
    }
    write_line(Level::Info, "journal", "cleared by the person");
}

}  // namespace morvalet::journal
