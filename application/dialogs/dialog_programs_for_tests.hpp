#pragma once
// For tests: stand-ins for the desktop's dialog programs (zenity, kdialog)
// on a PATH the test sets.
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace morvalet::dialogs::testing {

// Sets PATH for the test's span and puts the old one back.
class PathForTest {
public:
    explicit PathForTest(const std::string& path) {
        if (const char* old = std::getenv("PATH")) kept_ = old;
        ::setenv("PATH", path.c_str(), 1);
    }
    ~PathForTest() { ::setenv("PATH", kept_.c_str(), 1); }

private:
    std::string kept_;
};

// A dialog program that writes each of its arguments on a line of `log`,
// prints `output` (a printf format without arguments) and ends with
// `status`.
inline void write_dialog_program(const std::filesystem::path& file, const std::filesystem::path& log, int status,
                                 const std::string& output = "") {
    std::ofstream out(file);
    out << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << log.native() << "'\n";
    if (!output.empty()) out << "printf '" << output << "'\n";
    out << "exit " << status << "\n";
    out.close();
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
}

inline std::string read_file(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

}  // namespace morvalet::dialogs::testing
