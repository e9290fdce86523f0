#include "cli/terminal_line.hpp"

#include <unistd.h>

#include <string>

namespace morvalet::cli {
namespace {

void write_out(std::string_view text) {
    // A line that cannot be shown is not worth a failure.
    [[maybe_unused]] const ssize_t ignored = ::write(STDERR_FILENO, text.data(), text.size());
}

}  // namespace

TerminalLine::TerminalLine() : shown_(::isatty(STDERR_FILENO) == 1) {}

TerminalLine::~TerminalLine() {
    if (used_) write_out("\r\x1b[K");
}

void TerminalLine::show(std::string_view text) {
    if (!shown_) return;
    used_ = true;
    write_out("\r\x1b[K" + std::string(text));
}

}  // namespace morvalet::cli
