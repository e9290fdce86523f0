#pragma once
// For tests: one text system for the whole test program (making one loads
// the fonts and the font configuration), with its atlas emptied per use.
#include "render/text_system.hpp"

namespace morvalet::render::testing {

inline TextSystem& shared_text_system() {
    static TextSystem* system = new TextSystem();  // lives to the end of the program
    return *system;
}

inline TextSystem& fresh_text_system() {
    TextSystem& system = shared_text_system();
    system.reset_atlas();
    return system;
}

}  // namespace morvalet::render::testing
