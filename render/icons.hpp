/*
 * Declares the built-in Icon constants that icons.cpp defines, and all(), which lists every one of
 * them.
 */
#pragma once
// The 72 built-in icons. Which view draws which icon is that view's business.
#include <span>

#include "render/icon.hpp"

namespace morvalet::render::icons {

// The extern here is required, because a const object at namespace scope otherwise has internal
// linkage. The definitions in icons.cpp get external linkage from these declarations because that
// file includes this header. Each name needs exactly one definition there and an entry at the
// matching position in all().
extern const Icon app_window;
extern const Icon arrow_left;
extern const Icon arrow_right;
extern const Icon audio_lines;
extern const Icon audio_waveform;
extern const Icon check;
extern const Icon chevron_down;
extern const Icon circle;
extern const Icon close;
extern const Icon cloud;
extern const Icon download;
extern const Icon drum;
extern const Icon ear;
extern const Icon external_link;
extern const Icon file_plus;
extern const Icon flag;
extern const Icon folder;
extern const Icon folder_open;
extern const Icon guitar;
extern const Icon hand;
extern const Icon hard_drive;
extern const Icon headphones;
extern const Icon help;
extern const Icon history;
extern const Icon keyboard;
extern const Icon keyboard_music;
extern const Icon layout_list;
extern const Icon layout_panels;
extern const Icon library;
extern const Icon metronome;
extern const Icon minus;
extern const Icon music;
extern const Icon panel_left;
extern const Icon panel_right;
extern const Icon pencil;
extern const Icon piano;
extern const Icon play;
extern const Icon plug;
extern const Icon plus;
extern const Icon redo;
extern const Icon refresh;
extern const Icon repeat;
extern const Icon rotate_back;
extern const Icon rows;
extern const Icon save;
extern const Icon scissors;
extern const Icon scroll_text;
extern const Icon search;
extern const Icon settings_sliders;
extern const Icon shield;
extern const Icon sliders_horizontal;
extern const Icon spinner;
extern const Icon split;
extern const Icon timer;
extern const Icon undo;
extern const Icon upload;
extern const Icon volume;
extern const Icon volume_mute;
extern const Icon volume_off;
extern const Icon warning;
extern const Icon wind;
// From menu_check onwards the icons use 12-unit and 10-unit grids, and brand_mark a 32-unit grid,
// rather than the 24-unit grid of the names above.
extern const Icon menu_check;
extern const Icon chevron_down_small;
extern const Icon transport_play;
extern const Icon transport_stop;
extern const Icon transport_record;
extern const Icon transport_to_start;
extern const Icon window_close;
extern const Icon window_maximize;
extern const Icon window_restore;
extern const Icon window_minimize;
extern const Icon brand_mark;

// Every icon above, in the order listed (for tests and the reference sheet).
std::span<const Icon* const> all();

}  // namespace morvalet::render::icons
