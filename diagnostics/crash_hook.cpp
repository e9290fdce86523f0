#include "diagnostics/crash_hook.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

#include <fmt/core.h>

#include "base/panic.hpp"
#include "base/thread_name.hpp"
#include "diagnostics/crash_store.hpp"
#include "diagnostics/held_flag.hpp"
#include "diagnostics/journal.hpp"
#include "diagnostics/stack.hpp"

namespace morvalet::crash {
namespace fs = std::filesystem;
using namespace diagnostics;

namespace {

struct CrashContext {
    fs::path folder;
    BuildIdentity build;
    std::chrono::steady_clock::time_point started;
    std::mutex system_lock;
    System system;
    std::mutex marker_lock;
    std::optional<fs::path> marker;
};

// Set once and never freed: the hook may run on any thread until the end.
std::atomic<CrashContext*> context{nullptr};
std::mutex install_lock;

base::PanicHook previous_panic_hook = nullptr;
std::terminate_handler previous_terminate = nullptr;

thread_local bool recording_stop = false;
thread_local bool holding_system_lock = false;

constexpr int marker_lock_attempts = 100;
constexpr auto marker_lock_pause = std::chrono::milliseconds(10);

System copy_system(CrashContext& ctx) {
    // A stop raised while this thread copies the description must not wait
    // for itself; the report then goes without the graphics adapter.
    if (holding_system_lock) return System{};
    std::lock_guard lock(ctx.system_lock);
    const HeldFlag held(holding_system_lock);
    return ctx.system;
}

std::uint64_t seconds_since_start(const CrashContext& ctx) {
    const auto elapsed = std::chrono::steady_clock::now() - ctx.started;
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(elapsed).count());
}

bool same_file(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Turns every marker that nobody holds into an "unknown" report. Returns
// false when a report could not be stored: the scan stops there.
bool report_ended_runs(CrashContext& ctx) {
    const fs::path running = ctx.folder / "running";
    const UniqueFd dir(::open(running.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir) return true;
    std::vector<std::string> names;
    if (DIR* listing = ::fdopendir(::dup(dir.get()))) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string_view name = entry->d_name;
            if (name != "." && name != "..") names.emplace_back(name);
        }
        ::closedir(listing);
    }
    for (const std::string& name : names) {
        // Non-blocking and not through links: a FIFO or a link planted here
        // must neither stall the start nor reach outside the folder.
        const UniqueFd marker(::openat(dir.get(), name.c_str(), O_WRONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC));
        if (!marker) continue;
        struct stat opened {};
        if (::fstat(marker.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) continue;
        if (::flock(marker.get(), LOCK_EX | LOCK_NB) != 0) continue;  // a live run
        // Another start may have reported and removed this marker between our
        // open and our lock; only the file still under this name counts.
        struct stat named {};
        if (::fstatat(dir.get(), name.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !same_file(opened, named))
            continue;
        const CrashReport report = CrashReport::create(Crashed::unknown(), ctx.build, copy_system(ctx), 0);
        if (!store_report(ctx.folder, report)) return false;
        // Removed while still locked, so that no other start reports it again.
        ::unlinkat(dir.get(), name.c_str(), 0);
    }
    return true;
}

bool lock_with_retries(int fd) {
    for (int attempt = 0; attempt < marker_lock_attempts; ++attempt) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        if (errno != EWOULDBLOCK && errno != EINTR) return false;
        std::this_thread::sleep_for(marker_lock_pause);
    }
    return false;
}

// The marker is made and locked under a name outside "running" and only then
// renamed in, so that no scan ever sees it unlocked.
std::optional<RunMarker> mark_this_run(CrashContext& ctx) {
    const fs::path running = ctx.folder / "running";
    std::error_code ec;
    fs::create_directories(running, ec);
    if (ec) return std::nullopt;
    const int pid = ::getpid();
    const fs::path temporary = ctx.folder / fmt::format("running-{}.partial", pid);
    const fs::path path = running / fmt::format("{}.lock", pid);
    UniqueFd file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!file) return std::nullopt;
    if (!lock_with_retries(file.get()) || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    {
        std::lock_guard lock(ctx.marker_lock);
        ctx.marker = path;
    }
    return RunMarker{path, std::move(file)};
}

void record_stop(std::optional<std::string_view> payload, std::optional<SourcePlace> place) {
    CrashContext* ctx = context.load();
    if (ctx == nullptr || recording_stop) return;
    recording_stop = true;
    try {
        PanicFacts facts;
        facts.message = payload ? std::string(*payload) : std::string("a panic without a message");
        if (place) facts.location = fmt::format("{}:{}:{}", place->file, place->line, place->column);
        if (const std::string& name = base::this_thread_name(); !name.empty())
            facts.thread = name;
        else if (::gettid() == ::getpid())
            facts.thread = "main";
        facts.stack = capture_stack();
        const CrashReport report = report_from_panic(facts, ctx->build, copy_system(*ctx), seconds_since_start(*ctx));

        // A stop raised inside the journal's own lock cannot write a line;
        // the report is still stored.
        if (!journal::lock_held_by_this_thread()) {
            journal::write_line(journal::Level::Error, "crash",
                                fmt::format("panic in thread {}: {} at {}", facts.thread.value_or("unnamed"),
                                            facts.message, facts.location.value_or("an unknown place")));
        }
        if (store_report(ctx->folder, report)) {
            std::lock_guard lock(ctx->marker_lock);
            if (ctx->marker) ::unlink(ctx->marker->c_str());
        }
    } catch (...) {
        // Nothing may escape a stop in progress.
    }
    recording_stop = false;
}

void on_base_panic(std::string_view text, const std::source_location& where) {
    if (previous_panic_hook != nullptr) previous_panic_hook(text, where);
    panic_hook(text, diagnostics::SourcePlace::from(where));
}

[[noreturn]] void on_terminate() {
    std::optional<std::string> text;
    if (const std::exception_ptr current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& error) {
            text = error.what();
        } catch (const std::string& error) {
            text = error;
        } catch (const char* error) {
            if (error != nullptr) text = error;
        } catch (...) {
        }
    }
    record_stop(text, std::nullopt);
    if (previous_terminate != nullptr) previous_terminate();
    std::abort();
}

}  // namespace

void panic_hook(std::optional<std::string_view> payload, std::optional<SourcePlace> place) {
    record_stop(payload, place);
}

std::optional<RunMarker> install(const fs::path& journal_folder, BuildIdentity build) {
    auto fresh = std::make_unique<CrashContext>();
    fresh->folder = journal_folder;
    fresh->build = std::move(build);
    fresh->started = std::chrono::steady_clock::now();
    fresh->system = read_os_release();

    std::lock_guard lock(install_lock);
    if (context.load() != nullptr) return std::nullopt;
    CrashContext* ctx = fresh.release();
    context.store(ctx);

    std::optional<RunMarker> marker;
    if (report_ended_runs(*ctx)) marker = mark_this_run(*ctx);

    previous_panic_hook = base::set_panic_hook(on_base_panic);
    previous_terminate = std::set_terminate(on_terminate);
    return marker;
}

void remove_running_marker(RunMarker& marker) {
    if (!marker.file) return;
    if (CrashContext* ctx = context.load()) {
        std::lock_guard lock(ctx->marker_lock);
        if (ctx->marker == marker.path) ctx->marker.reset();
    }
    // Removed before the lock is let go: a start that scans in between must
    // not take a normal end for a dead run.
    ::unlink(marker.path.c_str());
    marker.file.reset();
}

CrashReport report_from_panic(const PanicFacts& facts, BuildIdentity build, System system,
                              std::uint64_t seconds_running) {
    CrashReport report =
        CrashReport::create(Crashed::application(), std::move(build), std::move(system), seconds_running);
    report.message = mask_home(facts.message);
    if (facts.location) report.location = mask_home(*facts.location);
    if (facts.thread) report.thread = mask_home(*facts.thread);
    const std::size_t kept = std::min(facts.stack.size(), max_stack_frames);
    for (std::size_t i = 0; i < kept; ++i) {
        const Frame& frame = facts.stack[i];
        report.stack.push_back(Frame{mask_home(frame.module), frame.identity, frame.offset});
    }
    return report;
}

void set_graphics(std::string text) {
    CrashContext* ctx = context.load();
    if (ctx == nullptr) return;
    std::lock_guard lock(ctx->system_lock);
    const HeldFlag held(holding_system_lock);
    ctx->system.graphics = std::move(text);
}

void record_plugin_host_end(PluginDescription plugin, std::string_view ended, const std::vector<std::string>& output) {
    CrashContext* ctx = context.load();
    if (ctx == nullptr) return;
    const CrashReport report = CrashReport::for_plugin_host(std::move(plugin), ended, output, ctx->build,
                                                            copy_system(*ctx), seconds_since_start(*ctx));
    if (auto stored = store_report(ctx->folder, report); !stored) {
        journal::write_line(journal::Level::Warning, "crash",
                            fmt::format("a plugin host's end could not be recorded: {}", describe(stored.error())));
    }
}

}  // namespace morvalet::crash
