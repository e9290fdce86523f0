// morvalet-make-project: writes a small song as a project folder, and on
// request as a packed project file too.
#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

#include "tools/demo_project.hpp"

namespace {

// Printed to stderr on refusal and to stdout under --help; it lists every option the loop below
// takes.
constexpr std::string_view usage =
    "usage: morvalet-make-project <folder> [--packed <file.morvalet>] [--midi <file.mid>] [--bars <n>]\n"
    "                             [--audio] [--silence] [--plugin] [--sampled <instrument number>] [--dense]\n"
    "                             [--tone-only] [--gain <clap|vst3> <value> [--gain-in-state | --gain-ramp | --gain-hold]]\n"
    "                             [--effect <clap|vst3> <id> <name> [--divisor-ramp]]\n";

// Parses the whole text as an unsigned 32-bit number: an empty text, a sign, trailing characters
// or a value above 4294967295 give no value.
std::optional<std::uint32_t> number(std::string_view text) {
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    return value;
}

int refuse() {
    std::fputs(usage.data(), stderr);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    // A first pass answers help and version wherever they stand, before any option is checked, so
    // `Song --help` prints help and makes nothing.
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == "-h" || argument == "--help") {
            std::fputs("Make a small song as a Morvalet project folder, for trying the programs and for tests.\n\n",
                       stdout);
            std::fputs(usage.data(), stdout);
            return 0;
        }
        if (argument == "-v" || argument == "--version") {
            std::fputs("morvalet-make-project " MORVALET_VERSION "\n", stdout);
            return 0;
        }
    }
    morvalet::tools::SongRecipe recipe;
    std::optional<std::string> folder;
    morvalet::tools::MadeFiles files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Options taking one value use this; `--gain` and `--effect` check their own counts, and
        // an option missing its values falls to the refusal at the end.
        const bool has_value = i + 1 < argc;
        if (argument == "--audio") {
            recipe.audio = true;
        } else if (argument == "--silence") {
            recipe.silence = true;
        } else if (argument == "--plugin") {
            recipe.plugin = true;
        } else if (argument == "--dense") {
            recipe.dense = true;
        } else if (argument == "--tone-only") {
            recipe.tone_only = true;
        } else if (argument == "--gain" && i + 2 < argc) {
            const std::string_view format = argv[++i];
            if (format != "clap" && format != "vst3") return refuse();
            const std::string_view text = argv[++i];
            double value = 0;
            const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (error != std::errc{} || end != text.data() + text.size()) return refuse();
            // Flags given earlier are kept: `--gain-ramp --gain clap -6` gives a CLAP gain of -6
            // with ramp set, and a second `--gain` replaces format and value but keeps the flags.
            const bool as_state = recipe.gain && recipe.gain->as_state, ramp = recipe.gain && recipe.gain->ramp,
                       hold = recipe.gain && recipe.gain->hold;
            recipe.gain = morvalet::tools::SongRecipe::Gain{format == "vst3", value, as_state, ramp, hold};
        } else if (argument == "--gain-in-state") {
            // A flag ahead of `--gain` makes a default gain to hold it until `--gain` fills in
            // format and value.
            if (!recipe.gain) recipe.gain.emplace();
            recipe.gain->as_state = true;
        } else if (argument == "--gain-ramp") {
            if (!recipe.gain) recipe.gain.emplace();
            recipe.gain->ramp = true;
        } else if (argument == "--gain-hold") {
            if (!recipe.gain) recipe.gain.emplace();
            recipe.gain->hold = true;
        } else if (argument == "--effect" && i + 3 < argc) {
            const std::string_view format = argv[++i];
            if (format != "clap" && format != "vst3") return refuse();
            // The id and then the name are taken as the next two words, as they stand.
            const std::string id = argv[++i];
            recipe.effect = morvalet::tools::SongRecipe::Effect{format == "vst3", id, argv[++i]};
        } else if (argument == "--divisor-ramp" && recipe.effect) {
            recipe.effect->divisor_ramp = true;
        } else if (argument == "--packed" && has_value) {
            files.packed = argv[++i];
        } else if (argument == "--midi" && has_value) {
            files.midi = argv[++i];
        } else if (argument == "--bars" && has_value) {
            const auto bars = number(argv[++i]);
            if (!bars) return refuse();
            recipe.bars = *bars;
        } else if (argument == "--sampled" && has_value) {
            const auto instrument = number(argv[++i]);
            if (!instrument) return refuse();
            recipe.sampled_instrument = *instrument;
        } else if (!argument.starts_with("-") && !folder) {
            // A word that looks like an option is never taken for a folder.
            folder = std::string(argument);
        } else {
            return refuse();
        }
    }
    if (!folder) return refuse();
    // The recipe, the folder and any requested packed or MIDI file go to make_project, whose error
    // text is printed after the program's name.
    auto made = morvalet::tools::make_project(recipe, *folder, files);
    if (!made) {
        std::fprintf(stderr, "morvalet-make-project: %s\n", made.error().c_str());
        return 1;
    }
    return 0;
}
