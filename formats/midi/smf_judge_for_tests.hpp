#pragma once
// For tests: writes MIDI bytes to a temporary file and has a python3 reader
// in formats/midi/testdata print them: the strict one, one line per event,
// or the tolerant one, one line per note as players read them.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "base/temporary_folder_for_tests.hpp"

namespace morvalet::midi_file::testing {

struct Judgement {
    int status = -1;
    std::vector<std::string> lines;
};

inline Judgement run_judge(const char* script, const std::vector<std::uint8_t>& bytes) {
    base::testing::TemporaryFolder folder;
    const auto path = folder / "song.mid";
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    const std::string command = std::string("python3 ") + MORVALET_SOURCE_DIR +
                                "/formats/midi/testdata/" + script + " '" + path.native() + "'";
    Judgement judgement;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return judgement;
    std::string line;
    for (int c; (c = std::fgetc(pipe)) != EOF;) {
        if (c == '\n') {
            judgement.lines.push_back(line);
            line.clear();
        } else {
            line.push_back(static_cast<char>(c));
        }
    }
    judgement.status = ::pclose(pipe);
    return judgement;
}

inline Judgement judge_smf(const std::vector<std::uint8_t>& bytes) { return run_judge("read_smf.py", bytes); }

// "TRACK START LENGTH CHANNEL KEY VELOCITY" per note.
inline Judgement judge_notes(const std::vector<std::uint8_t>& bytes) { return run_judge("notes_smf.py", bytes); }

}  // namespace morvalet::midi_file::testing
