#pragma once
// What the loop's pacing reads of the studio.
#include "application/window/input_rules.hpp"

namespace morvalet::studio {
class Studio;
}

namespace morvalet::window {

// Background work the loop wakes for every 100 ms: a job not asked to stop,
// a save, a project just opened whose follow-up has not run, an open file
// dialog, a synchronisation or download under way, or
// the account's keyring read or code check.
bool studio_busy(const studio::Studio& studio);

// The studio's share of the loop's wait: busy, the technical details, the
// unsaved or saving project and what keeps the loop waking each second.
WaitInputs wait_inputs(const studio::Studio& studio);

}  // namespace morvalet::window
