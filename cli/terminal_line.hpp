#pragma once
// While standard error is a terminal, what the program is busy with, on one
// line rewritten in place and cleared before the result is printed; nothing
// at all otherwise, so that what a script reads stays exact.
#include <string_view>

namespace morvalet::cli {

class TerminalLine {
public:
    TerminalLine();
    ~TerminalLine();
    TerminalLine(const TerminalLine&) = delete;
    TerminalLine& operator=(const TerminalLine&) = delete;

    void show(std::string_view text);

private:
    bool shown_ = false;
    bool used_ = false;
};

}  // namespace morvalet::cli
