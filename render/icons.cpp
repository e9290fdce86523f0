/*
 * Defines the built-in icons: each is a constant array of path strings in SVG path syntax, plus an
 * Icon built from that array, a grid size and two more values. The path arrays sit in an unnamed
 * namespace, so other files reach them only through the Icon objects declared in icons.hpp. all()
 * gathers pointers to every Icon into one static array, in declaration order. Adding an icon takes
 * four steps: a path array, an Icon definition, an extern in the header, and an entry in all()
 * with the array's size raised to match.
 */
#include "render/icons.hpp"

#include <array>
#include <string_view>

namespace morvalet::render::icons {

namespace {
using namespace std::string_view_literals;
// Each path is a std::string_view literal, so std::array deduces both the element type and the
// count from the initialiser. Storage at namespace scope with constexpr lasts for the whole
// program, so whatever the Icon objects keep of these arrays stays valid. Segments such as "M6
// 7h.01" are 0.01 units long. Stroked with the round caps described for the rasteriser, each one
// leaves a dot about as wide as the stroke.
constexpr std::array app_window_paths{"M4 5h16a1 1 0 0 1 1 1v12a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1V6a1 1 0 0 1 1-1z"sv, "M3 9h18"sv, "M6 7h.01"sv, "M9 7h.01"sv};
// A lowercase m that opens a path counts as absolute, and the pairs after it are relative
// line-tos. So "m11 6-6 6 6 6" visits (11,6), (5,12) and (11,18).
constexpr std::array arrow_left_paths{"M19 12H5"sv, "m11 6-6 6 6 6"sv};
constexpr std::array arrow_right_paths{"M5 12h14"sv, "m13 6 6 6-6 6"sv};
constexpr std::array audio_lines_paths{"M4 10v4"sv, "M8 6v12"sv, "M12 3v18"sv, "M16 7v10"sv, "M20 10v4"sv};
constexpr std::array audio_waveform_paths{"M2 12h3l2-6 3 12 3-9 2 5 2-2h5"sv};
constexpr std::array check_paths{"M20 6 9 17l-5-5"sv};
constexpr std::array chevron_down_paths{"m6 9 6 6 6-6"sv};
// A whole circle needs two arcs, because an arc that ends where it starts draws nothing. Here two
// half circles of radius 9 run from (12,3) to (12,21) and back, around (12,12). Help, music,
// scissors, search and timer use the same two-arc form.
constexpr std::array circle_paths{"M12 3a9 9 0 1 0 0 18 9 9 0 1 0 0-18z"sv};
// After the first pair of an M, further pairs are implicit line-tos. So "M6 6 18 18" is one
// diagonal from (6,6) to (18,18); scissors uses the same form.
constexpr std::array close_paths{"M6 6 18 18"sv, "M18 6 6 18"sv};
constexpr std::array cloud_paths{"M7 18a4 4 0 0 1-.6-7.95A6 6 0 0 1 18 9a4.5 4.5 0 0 1 0 9z"sv};
constexpr std::array download_paths{"M12 4v11"sv, "m7 10 5 5 5-5"sv, "M5 20h14"sv};
constexpr std::array drum_paths{"M4 10a8 3 0 1 0 16 0 8 3 0 1 0-16 0z"sv, "M4 10v7a8 3 0 0 0 16 0v-7"sv, "M8 3l4 7"sv, "M16 3l-4 7"sv};
constexpr std::array ear_paths{"M7 9a5 5 0 0 1 10 0c0 3-3 4-3 7a3 3 0 0 1-5.5 1.5"sv, "M10 10a2 2 0 0 1 4 0"sv};
constexpr std::array external_link_paths{"M14 4h6v6"sv, "M20 4 11 13"sv, "M18 14v5a1 1 0 0 1-1 1H5a1 1 0 0 1-1-1V7a1 1 0 0 1 1-1h5"sv};
constexpr std::array file_plus_paths{"M14 3H7a2 2 0 0 0-2 2v14a2 2 0 0 0 2 2h10a2 2 0 0 0 2-2V8z"sv, "M14 3v5h5"sv, "M12 11v6"sv, "M9 14h6"sv};
constexpr std::array flag_paths{"M5 21V4"sv, "M5 4h12l-2.5 4 2.5 4H5"sv};
constexpr std::array folder_paths{"M3 7a2 2 0 0 1 2-2h4l2 2h8a2 2 0 0 1 2 2v8a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2z"sv};
constexpr std::array folder_open_paths{"M3 17V7a2 2 0 0 1 2-2h4l2 2h6a2 2 0 0 1 2 2v1"sv, "M3 18l2.6-7.3A1 1 0 0 1 6.5 10H21l-2.6 7.3a1 1 0 0 1-.9.7H3z"sv};
constexpr std::array guitar_paths{"M14 10l6-6"sv, "M18 2l4 4"sv, "M10.5 9.5a3.5 3.5 0 0 0-5 1L4 13a4 4 0 0 0 7 7l2.5-1.5a3.5 3.5 0 0 0 1-5z"sv, "M8.5 13.5l2 2"sv};
constexpr std::array hand_paths{"M8 13V5.5a1.5 1.5 0 0 1 3 0V11"sv, "M11 10V4.5a1.5 1.5 0 0 1 3 0V11"sv, "M14 10.5V6a1.5 1.5 0 0 1 3 0v7c0 4-2.5 8-7 8-3 0-4.5-1.5-6-4l-1.5-3a1.5 1.5 0 0 1 2.6-1.5L8 15"sv};
constexpr std::array hard_drive_paths{"M3 14h18"sv, "M5.5 6h13l2.5 8v4a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1v-4z"sv, "M7 16.5h.01"sv, "M10 16.5h.01"sv};
constexpr std::array headphones_paths{"M4 15v-3a8 8 0 0 1 16 0v3"sv, "M4 15h3v5H5a1 1 0 0 1-1-1z"sv, "M20 15h-3v5h2a1 1 0 0 0 1-1z"sv};
constexpr std::array help_paths{"M12 3a9 9 0 1 0 0 18 9 9 0 1 0 0-18z"sv, "M9.5 9.5a2.5 2.5 0 1 1 3.5 2.3c-.7.3-1 .9-1 1.7v.3"sv, "M12 17h.01"sv};
constexpr std::array history_paths{"M3 12a9 9 0 1 0 2.6-6.4L3 8"sv, "M3 3v5h5"sv, "M12 7v5l3 2"sv};
constexpr std::array keyboard_paths{"M3 6h18v12H3z"sv, "M7 10h.01"sv, "M11 10h.01"sv, "M15 10h.01"sv, "M8 14h8"sv};
constexpr std::array keyboard_music_paths{"M2 7h20v12H2z"sv, "M6 7v7"sv, "M10 7v7"sv, "M14 7v7"sv, "M18 7v7"sv, "M9 3h6"sv};
constexpr std::array layout_list_paths{"M3 4h6v6H3z"sv, "M3 14h6v6H3z"sv, "M13 6h8"sv, "M13 9h5"sv, "M13 16h8"sv, "M13 19h5"sv};
constexpr std::array layout_panels_paths{"M3 4h18v16H3z"sv, "M9 4v16"sv, "M9 12h12"sv};
constexpr std::array library_paths{"M5 4v16"sv, "M10 4v16"sv, "M15 5l4 15"sv};
constexpr std::array metronome_paths{"M8.5 3h7l4.5 18H4z"sv, "M12 16l5-10"sv, "M6.5 16h11"sv};
constexpr std::array minus_paths{"M5 12h14"sv};
constexpr std::array music_paths{"M9 18V5l11-2v13"sv, "M3 18a3 3 0 1 0 6 0 3 3 0 1 0-6 0z"sv, "M14 16a3 3 0 1 0 6 0 3 3 0 1 0-6 0z"sv};
constexpr std::array panel_left_paths{"M3 4h18v16H3z"sv, "M9 4v16"sv};
constexpr std::array panel_right_paths{"M3 4h18v16H3z"sv, "M15 4v16"sv};
constexpr std::array pencil_paths{"M16 3l5 5L8 21H3v-5z"sv, "M13 6l5 5"sv};
constexpr std::array piano_paths{"M3 4h18v16H3z"sv, "M9 20v-6"sv, "M15 20v-6"sv, "M7 4v10h4V4"sv, "M13 4v10h4V4"sv};
constexpr std::array play_paths{"M7 4l13 8-13 8z"sv};
constexpr std::array plug_paths{"M9 2v5"sv, "M15 2v5"sv, "M6 7h12v4a6 6 0 0 1-12 0z"sv, "M12 17v5"sv};
constexpr std::array plus_paths{"M5 12h14"sv, "M12 5v14"sv};
constexpr std::array redo_paths{"M20 8H9a5 5 0 0 0 0 10h4"sv, "m16 4 4 4-4 4"sv};
constexpr std::array refresh_paths{"M20 12a8 8 0 0 1-14.3 4.9"sv, "M4 12a8 8 0 0 1 14.3-4.9"sv, "M19 3v5h-5"sv, "M5 21v-5h5"sv};
constexpr std::array repeat_paths{"M4 11V9a3 3 0 0 1 3-3h13"sv, "m17 3 3 3-3 3"sv, "M20 13v2a3 3 0 0 1-3 3H4"sv, "m7 21-3-3 3-3"sv};
// Rotate_back repeats the first two paths of history and drops its third. The strings are separate
// copies, so editing one array does not change the other.
constexpr std::array rotate_back_paths{"M3 12a9 9 0 1 0 2.6-6.4L3 8"sv, "M3 3v5h5"sv};
// The inner lines split the box from y 4 to y 20 into thirds: 4 + 16/3 ≈ 9.33 and 4 + 32/3 ≈
// 14.67.
constexpr std::array rows_paths{"M3 4h18v16H3z"sv, "M3 9.33h18"sv, "M3 14.67h18"sv};
constexpr std::array save_paths{"M5 3h11l5 5v11a2 2 0 0 1-2 2H5a2 2 0 0 1-2-2V5a2 2 0 0 1 2-2z"sv, "M7 3v5h8V3"sv, "M7 21v-7h10v7"sv};
constexpr std::array scissors_paths{"M3 6a3 3 0 1 0 6 0 3 3 0 1 0-6 0z"sv, "M3 18a3 3 0 1 0 6 0 3 3 0 1 0-6 0z"sv, "M8.1 8.1 20 20"sv, "M8.1 15.9 20 4"sv};
constexpr std::array scroll_text_paths{"M8 21h10a2 2 0 0 0 2-2V5a2 2 0 0 0-2-2H8a2 2 0 0 0-2 2v14a2 2 0 0 1-2 2h4"sv, "M10 8h6"sv, "M10 12h6"sv, "M10 16h4"sv};
constexpr std::array search_paths{"M4 11a7 7 0 1 0 14 0 7 7 0 1 0-14 0z"sv, "M21 21l-5-5"sv};
constexpr std::array settings_sliders_paths{"M6 4v5"sv, "M6 13v7"sv, "M3.5 11h5"sv, "M12 4v9"sv, "M12 17v3"sv, "M9.5 15h5"sv, "M18 4v2"sv, "M18 10v10"sv, "M15.5 8h5"sv};
constexpr std::array shield_paths{"M12 3l8 3v6c0 4.5-3.4 8-8 9-4.6-1-8-4.5-8-9V6z"sv};
constexpr std::array sliders_horizontal_paths{"M4 6h5"sv, "M13 6h7"sv, "M11 3.5v5"sv, "M4 12h10"sv, "M18 12h2"sv, "M16 9.5v5"sv, "M4 18h2"sv, "M10 18h10"sv, "M8 15.5v5"sv};
// One large arc of radius 9 runs clockwise from (12,3) to (12 − 9, 12). That is three quarters of
// the circle, and the path is left open.
constexpr std::array spinner_paths{"M12 3a9 9 0 1 1-9 9"sv};
constexpr std::array split_paths{"M12 3v7l-6 6v5"sv, "M12 10l6 6v5"sv};
constexpr std::array timer_paths{"M10 2h4"sv, "M12 14l3-3"sv, "M4 14a8 8 0 1 0 16 0 8 8 0 1 0-16 0z"sv};
constexpr std::array undo_paths{"M4 8h11a5 5 0 0 1 0 10h-4"sv, "m8 4-4 4 4 4"sv};
constexpr std::array upload_paths{"M12 15V4"sv, "m7 9 5-5 5 5"sv, "M5 20h14"sv};
constexpr std::array volume_paths{"M4 9h4l5-4v14l-5-4H4z"sv, "M16.5 8.5a5 5 0 0 1 0 7"sv, "M19 6a8.5 8.5 0 0 1 0 12"sv};
constexpr std::array volume_mute_paths{"M4 9h4l5-4v14l-5-4H4z"sv, "m16 9 5 6"sv, "m21 9-5 6"sv};
constexpr std::array volume_off_paths{"M4 9h4l5-4v14l-5-4H4z"sv, "M3 3l18 18"sv};
constexpr std::array warning_paths{"M12 3 2 20h20z"sv, "M12 9v5"sv, "M12 17h.01"sv};
constexpr std::array wind_paths{"M3 8h10a3 3 0 1 0-3-3"sv, "M3 12h15a3 3 0 1 1-3 3"sv, "M3 16h6"sv};
// The icons from here on use smaller grids. Menu_check and chevron_down_small keep their
// coordinates within 0 to 12, matching the 12.0f they are built with below.
constexpr std::array menu_check_paths{"M2.5 6.2 5 8.5l4.5-5"sv};
constexpr std::array chevron_down_small_paths{"m3 4.5 3 3 3-3"sv};
// The transport paths are closed shapes, each ending in z, with small arcs at their corners.
constexpr std::array transport_play_paths{"M3.5 2.6a1 1 0 0 1 1.5-.87l6.2 3.58a.8.8 0 0 1 0 1.38L5 10.27a1 1 0 0 1-1.5-.87z"sv};
constexpr std::array transport_stop_paths{"M3.4 2.4h5.2a1 1 0 0 1 1 1v5.2a1 1 0 0 1-1 1H3.4a1 1 0 0 1-1-1V3.4a1 1 0 0 1 1-1z"sv};
constexpr std::array transport_record_paths{"M6 2.4a3.6 3.6 0 1 0 0 7.2 3.6 3.6 0 1 0 0-7.2z"sv};
constexpr std::array transport_to_start_paths{"M2.5 2.5h1.6v7H2.5z"sv, "M10 2.8v6.4a.6.6 0 0 1-.95.49L4.6 6.49a.6.6 0 0 1 0-.98l4.45-3.2a.6.6 0 0 1 .95.49z"sv};
// The window paths keep their coordinates half a unit inside the 0 to 10 grid. A stroke one unit
// wide, centred on them, reaches the grid's edge but does not pass it.
constexpr std::array window_close_paths{"M0.5 0.5 9.5 9.5"sv, "M9.5 0.5 0.5 9.5"sv};
constexpr std::array window_maximize_paths{"M0.5 0.5h9v9h-9z"sv};
// The second path is open and drawn relatively: v-2 goes to (2.5,0.5), h7 to (9.5,0.5), v7 to
// (9.5,7.5) and h-2 to (7.5,7.5). It stops at the front square's edges, x 7.5 and y 2.5.
constexpr std::array window_restore_paths{"M0.5 2.5h7v7h-7z"sv, "M2.5 2.5v-2h7v7h-2"sv};
constexpr std::array window_minimize_paths{"M0.5 5h9"sv};
// The brand mark's shapes reach 30 on a 32-unit grid. Its bars span y 3 to 29, at x 14 to 18 and x
// 22 to 30.
constexpr std::array brand_mark_paths{"M4 11a3 3 0 1 0 6 0 3 3 0 1 0-6 0z"sv, "M4 21a3 3 0 1 0 6 0 3 3 0 1 0-6 0z"sv, "M14 3h4v26h-4z"sv, "M22 3h8v26h-8z"sv};
}  // namespace

// Every icon on the 24-unit grid shares the values 24.0f, 1.75f and false. The first number
// matches the span of its path coordinates.
const Icon app_window{app_window_paths, 24.0f, 1.75f, false};
const Icon arrow_left{arrow_left_paths, 24.0f, 1.75f, false};
const Icon arrow_right{arrow_right_paths, 24.0f, 1.75f, false};
const Icon audio_lines{audio_lines_paths, 24.0f, 1.75f, false};
const Icon audio_waveform{audio_waveform_paths, 24.0f, 1.75f, false};
const Icon check{check_paths, 24.0f, 1.75f, false};
const Icon chevron_down{chevron_down_paths, 24.0f, 1.75f, false};
const Icon circle{circle_paths, 24.0f, 1.75f, false};
const Icon close{close_paths, 24.0f, 1.75f, false};
const Icon cloud{cloud_paths, 24.0f, 1.75f, false};
const Icon download{download_paths, 24.0f, 1.75f, false};
const Icon drum{drum_paths, 24.0f, 1.75f, false};
const Icon ear{ear_paths, 24.0f, 1.75f, false};
const Icon external_link{external_link_paths, 24.0f, 1.75f, false};
const Icon file_plus{file_plus_paths, 24.0f, 1.75f, false};
const Icon flag{flag_paths, 24.0f, 1.75f, false};
const Icon folder{folder_paths, 24.0f, 1.75f, false};
const Icon folder_open{folder_open_paths, 24.0f, 1.75f, false};
const Icon guitar{guitar_paths, 24.0f, 1.75f, false};
const Icon hand{hand_paths, 24.0f, 1.75f, false};
const Icon hard_drive{hard_drive_paths, 24.0f, 1.75f, false};
const Icon headphones{headphones_paths, 24.0f, 1.75f, false};
const Icon help{help_paths, 24.0f, 1.75f, false};
const Icon history{history_paths, 24.0f, 1.75f, false};
const Icon keyboard{keyboard_paths, 24.0f, 1.75f, false};
const Icon keyboard_music{keyboard_music_paths, 24.0f, 1.75f, false};
const Icon layout_list{layout_list_paths, 24.0f, 1.75f, false};
const Icon layout_panels{layout_panels_paths, 24.0f, 1.75f, false};
const Icon library{library_paths, 24.0f, 1.75f, false};
const Icon metronome{metronome_paths, 24.0f, 1.75f, false};
const Icon minus{minus_paths, 24.0f, 1.75f, false};
const Icon music{music_paths, 24.0f, 1.75f, false};
const Icon panel_left{panel_left_paths, 24.0f, 1.75f, false};
const Icon panel_right{panel_right_paths, 24.0f, 1.75f, false};
const Icon pencil{pencil_paths, 24.0f, 1.75f, false};
const Icon piano{piano_paths, 24.0f, 1.75f, false};
const Icon play{play_paths, 24.0f, 1.75f, false};
const Icon plug{plug_paths, 24.0f, 1.75f, false};
const Icon plus{plus_paths, 24.0f, 1.75f, false};
const Icon redo{redo_paths, 24.0f, 1.75f, false};
const Icon refresh{refresh_paths, 24.0f, 1.75f, false};
const Icon repeat{repeat_paths, 24.0f, 1.75f, false};
const Icon rotate_back{rotate_back_paths, 24.0f, 1.75f, false};
const Icon rows{rows_paths, 24.0f, 1.75f, false};
const Icon save{save_paths, 24.0f, 1.75f, false};
const Icon scissors{scissors_paths, 24.0f, 1.75f, false};
const Icon scroll_text{scroll_text_paths, 24.0f, 1.75f, false};
const Icon search{search_paths, 24.0f, 1.75f, false};
const Icon settings_sliders{settings_sliders_paths, 24.0f, 1.75f, false};
const Icon shield{shield_paths, 24.0f, 1.75f, false};
const Icon sliders_horizontal{sliders_horizontal_paths, 24.0f, 1.75f, false};
const Icon spinner{spinner_paths, 24.0f, 1.75f, false};
const Icon split{split_paths, 24.0f, 1.75f, false};
const Icon timer{timer_paths, 24.0f, 1.75f, false};
const Icon undo{undo_paths, 24.0f, 1.75f, false};
const Icon upload{upload_paths, 24.0f, 1.75f, false};
const Icon volume{volume_paths, 24.0f, 1.75f, false};
const Icon volume_mute{volume_mute_paths, 24.0f, 1.75f, false};
const Icon volume_off{volume_off_paths, 24.0f, 1.75f, false};
const Icon warning{warning_paths, 24.0f, 1.75f, false};
const Icon wind{wind_paths, 24.0f, 1.75f, false};
const Icon menu_check{menu_check_paths, 12.0f, 1.6f, false};
const Icon chevron_down_small{chevron_down_small_paths, 12.0f, 1.4f, false};
// Each icon built with true has 0.0f as its third value and only closed paths that end in z. Every
// icon built with false has a non-zero third value.
const Icon transport_play{transport_play_paths, 12.0f, 0.0f, true};
const Icon transport_stop{transport_stop_paths, 12.0f, 0.0f, true};
const Icon transport_record{transport_record_paths, 12.0f, 0.0f, true};
const Icon transport_to_start{transport_to_start_paths, 12.0f, 0.0f, true};
const Icon window_close{window_close_paths, 10.0f, 1.0f, false};
const Icon window_maximize{window_maximize_paths, 10.0f, 1.0f, false};
const Icon window_restore{window_restore_paths, 10.0f, 1.0f, false};
const Icon window_minimize{window_minimize_paths, 10.0f, 1.0f, false};
const Icon brand_mark{brand_mark_paths, 32.0f, 0.0f, true};

// All() hands out a span over a function-local static array. The language initialises that array
// once, even when the first calls come from several threads, and the span stays valid for the rest
// of the program.
std::span<const Icon* const> all() {
    // The 72 must equal the number of entries. With fewer entries, std::array value-initialises
    // the missing trailing elements to null pointers. With more, the code fails to compile.
    static const std::array<const Icon*, 72> list{
        &app_window,
        &arrow_left,
        &arrow_right,
        &audio_lines,
        &audio_waveform,
        &check,
        &chevron_down,
        &circle,
        &close,
        &cloud,
        &download,
        &drum,
        &ear,
        &external_link,
        &file_plus,
        &flag,
        &folder,
        &folder_open,
        &guitar,
        &hand,
        &hard_drive,
        &headphones,
        &help,
        &history,
        &keyboard,
        &keyboard_music,
        &layout_list,
        &layout_panels,
        &library,
        &metronome,
        &minus,
        &music,
        &panel_left,
        &panel_right,
        &pencil,
        &piano,
        &play,
        &plug,
        &plus,
        &redo,
        &refresh,
        &repeat,
        &rotate_back,
        &rows,
        &save,
        &scissors,
        &scroll_text,
        &search,
        &settings_sliders,
        &shield,
        &sliders_horizontal,
        &spinner,
        &split,
        &timer,
        &undo,
        &upload,
        &volume,
        &volume_mute,
        &volume_off,
        &warning,
        &wind,
        &menu_check,
        &chevron_down_small,
        &transport_play,
        &transport_stop,
        &transport_record,
        &transport_to_start,
        &window_close,
        &window_maximize,
        &window_restore,
        &window_minimize,
        &brand_mark,
    };
    // The array converts implicitly to the returned span, which refers to the static array itself
    // rather than to a copy.
    return list;
}

}  // namespace morvalet::render::icons
