#pragma once
// For the tests of this folder: the journal and crash folder the test
// program set up for its whole run, and what tests read back from it.
#include <signal.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "diagnostics/crash_store.hpp"

namespace morvalet::plugins_testing {

// A figure of /proc/self/status in kB ("VmRSS", "VmHWM"), or none.
inline std::optional<std::size_t> memory_figure(const std::string& name) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with(name + ":")) return static_cast<std::size_t>(std::stoull(line.substr(name.size() + 1)));
    return std::nullopt;
}

// How far this process's peak resident memory rose above what it held
// while `work` ran, in bytes; none where the peak cannot be reset.
template <class Work>
std::optional<std::size_t> peak_memory_growth(Work&& work) {
    {
        std::ofstream reset("/proc/self/clear_refs");
        reset << "5";
        if (!reset.flush()) return std::nullopt;
    }
    const auto before = memory_figure("VmRSS");
    work();
    const auto peak = memory_figure("VmHWM");
    if (!before || !peak) return std::nullopt;
    return *peak > *before ? (*peak - *before) * 1024 : 0;
}

// Opened once before the first case (see environment_test.cpp).
const std::filesystem::path& journal_folder();

inline std::string journal_text() {
    std::ifstream in(journal_folder() / "journal.log", std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline std::size_t crash_report_count() { return crash::list_reports(journal_folder()).size(); }

inline std::string fake(const std::string& name) { return std::string(MORVALET_TESTDATA) + "/" + name; }

// Ends a process the fake hosts started and noted in `pid_file`.
inline void end_noted_process(const std::filesystem::path& pid_file) {
    std::ifstream in(pid_file);
    long pid = 0;
    if (in >> pid && pid > 0) ::kill(static_cast<pid_t>(pid), SIGKILL);
}

}  // namespace morvalet::plugins_testing

namespace morvalet::plugins_testing {

// The stored crash reports of plug-in hosts whose description names `name`.
inline std::vector<diagnostics::CrashReport> reports_naming(const std::string& name) {
    std::vector<diagnostics::CrashReport> found;
    for (auto& stored : crash::list_reports(journal_folder()))
        if (stored.report.crashed.plugin.name == name) found.push_back(std::move(stored.report));
    return found;
}

// How often `text` occurs in the journal.
inline std::size_t journal_count(const std::string& text) {
    const std::string journal = journal_text();
    std::size_t count = 0;
    for (std::size_t at = journal.find(text); at != std::string::npos; at = journal.find(text, at + 1)) ++count;
    return count;
}

}  // namespace morvalet::plugins_testing
