/*
 * Turns a string into lines of shaped glyph runs for one text style and pixel size, and caches the
 * result. layout splits the text into paragraphs at hard line breaks. Each paragraph is shaped as
 * one line or, when a finite maximum width is given, shaped whole and then cut at ICU line-break
 * opportunities and reshaped line by line. Shaping a line first itemises it: ICU bidi gives runs
 * in visual order, each split where the font able to draw its characters changes, and each piece
 * is shaped with HarfBuzz into clusters in text order. All offsets in the result are byte offsets
 * into the original UTF-8, and the cache and shaping buffer live in the TextSystem.
 */
#include "render/text_layout.hpp"

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include <fmt/format.h>

#include "base/text.hpp"
#include "base/utf8.hpp"
#include "render/text_system.hpp"

namespace morvalet::render::text {
namespace {

// Layouts kept for reuse before the cache starts over.
constexpr std::size_t layout_cache_limit = 8192;

// The shaper's scale is a 26.6 integer. Sizes beyond the glyph cache's
// largest size key (2^24 / 64 px) are shaped at that size: no glyph of them
// fits the atlas anyway, and the scale must not overflow.
int shaper_scale(float font_px) {
    // 2^24 / 64 = 262,144 px, and times 64 that is 2^24, which fits an int. Example: 12 px becomes
    // 768; negative sizes become 0.
    constexpr float largest_px = 16'777'216.0f / 64.0f;
    return static_cast<int>(std::lround(std::clamp(font_px, 0.0f, largest_px) * 64.0f));
}

// Holds what stays fixed for every run of one layout call; letter_spacing is in px and is added
// after each cluster.
struct Settings {
    Font* primary = nullptr;
    float font_px = 0;
    std::string variations;  // settings text, or empty
    float letter_spacing = 0;
};

// A byte range [start, end) of the text, with its direction and the font that will shape it.
struct Item {
    std::uint32_t start = 0;
    std::uint32_t end = 0;
    bool right_to_left = false;
    Font* font = nullptr;
};

bool is_hard_break(char32_t c) {
    // LF, CR, VT, FF, NEL, line separator and paragraph separator each end a paragraph.
    return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Code points that belong to the cluster before them keep its font.
bool follows_previous(char32_t c) {
    auto category = u_charType(static_cast<UChar32>(c));
    // Combining marks, zero-width joiner and non-joiner, and both blocks of variation selectors.
    return category == U_NON_SPACING_MARK || category == U_ENCLOSING_MARK || category == U_COMBINING_SPACING_MARK ||
           c == 0x200D || c == 0x200C || (c >= 0xFE00 && c <= 0xFE0F) || (c >= 0xE0100 && c <= 0xE01EF);
}

// The text as UTF-16 with, for every UTF-16 index, the byte offset it starts
// at (one extra entry for the end).
struct Utf16 {
    std::vector<UChar> units;
    std::vector<std::uint32_t> byte_at;
};

Utf16 to_utf16(std::string_view text, std::uint32_t start, std::uint32_t end) {
    Utf16 out;
    std::size_t at = start;
    while (at < end) {
        std::size_t here = at;
        // The view is cut at end so decoding never reads beyond it; ill-formed bytes become
        // U+FFFD.
        char32_t c = base::next_code_point(text.substr(0, end), at).value_or(base::replacement_character);
        if (c > 0xFFFF) {
            // Surrogate pair: 0xD7C0 equals 0xD800 - (0x10000 >> 10). Example: U+1F600 gives
            // 0xD83D and 0xDE00, and both units map to the same byte offset.
            out.units.push_back(static_cast<UChar>(0xD7C0 + (c >> 10)));
            out.units.push_back(static_cast<UChar>(0xDC00 | (c & 0x3FF)));
            out.byte_at.push_back(static_cast<std::uint32_t>(here));
            out.byte_at.push_back(static_cast<std::uint32_t>(here));
        } else {
            out.units.push_back(static_cast<UChar>(c));
            out.byte_at.push_back(static_cast<std::uint32_t>(here));
        }
    }
    // The extra entry lets an exclusive UTF-16 end, such as a run's logical_start + length, map to
    // a byte offset.
    out.byte_at.push_back(end);
    return out;
}

bool all_ascii(std::string_view text) {
    // Text made only of ASCII holds no right-to-left characters, so bidi analysis can be skipped
    // for it.
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// Splits a run of one direction where the font that has its characters
// changes; right-to-left pieces are returned in visual order.
void split_by_font(TextSystem& system, std::string_view text, Item run, Font* primary, std::vector<Item>& out) {
    std::size_t first = out.size();
    Font* current = nullptr;
    std::uint32_t piece_start = run.start;
    std::size_t at = run.start;
    std::string_view limited = text.substr(0, run.end);
    while (at < run.end) {
        std::size_t here = at;
        char32_t c = base::next_code_point(limited, at).value_or(base::replacement_character);
        Font* font;
        // Marks and white space after a character keep its font, so a cluster is not split between
        // faces. The run's first code point has no current font to keep.
        if (current != nullptr && (follows_previous(c) || base::is_white_space(c))) {
            font = current;
        } else if (primary->has_glyph(c) || base::is_white_space(c) || c < 0x20) {
            font = primary;
        } else {
            font = system.fonts.fallback_for(c);
            if (font == nullptr) font = primary;  // drawn as the primary face's missing-glyph box
        }
        // A new piece starts whenever the chosen font changes, and the pending piece ends at this
        // code point's first byte.
        if (font != current) {
            if (current != nullptr) out.push_back({piece_start, static_cast<std::uint32_t>(here), run.right_to_left, current});
            current = font;
            piece_start = static_cast<std::uint32_t>(here);
        }
    }
    if (current != nullptr) out.push_back({piece_start, run.end, run.right_to_left, current});
    // Only the pieces added by this call are reversed, so in a right-to-left run the piece last in
    // text order comes first, leftmost.
    if (run.right_to_left) std::reverse(out.begin() + static_cast<std::ptrdiff_t>(first), out.end());
}

// The line's runs in visual order.
std::vector<Item> itemise(TextSystem& system, std::string_view text, std::uint32_t start, std::uint32_t end,
                          Font* primary) {
    std::vector<Item> items;
    if (start == end) return items;
    std::string_view part = text.substr(start, end - start);
    if (all_ascii(part)) {
        split_by_font(system, text, {start, end, false, nullptr}, primary, items);
        return items;
    }
    Utf16 units = to_utf16(text, start, end);
    UErrorCode status = U_ZERO_ERROR;
    // UBIDI_DEFAULT_LTR takes the paragraph's direction from its first strong character, or
    // left-to-right when it has none.
    UBiDi* bidi = ubidi_openSized(static_cast<int32_t>(units.units.size()), 0, &status);
    ubidi_setPara(bidi, units.units.data(), static_cast<int32_t>(units.units.size()), UBIDI_DEFAULT_LTR, nullptr,
                  &status);
    int32_t count = U_SUCCESS(status) ? ubidi_countRuns(bidi, &status) : 0;
    // On any ICU failure the whole line is treated as one left-to-right run.
    if (U_FAILURE(status) || count <= 0) {
        ubidi_close(bidi);
        split_by_font(system, text, {start, end, false, nullptr}, primary, items);
        return items;
    }
    for (int32_t i = 0; i < count; ++i) {
        int32_t logical_start = 0, length = 0;
        UBiDiDirection direction = ubidi_getVisualRun(bidi, i, &logical_start, &length);
        // byte_at turns the run's UTF-16 bounds back into byte offsets of the whole text.
        Item run{units.byte_at[static_cast<std::size_t>(logical_start)],
                 units.byte_at[static_cast<std::size_t>(logical_start + length)], direction == UBIDI_RTL, nullptr};
        if (run.start < run.end) split_by_font(system, text, run, primary, items);
    }
    ubidi_close(bidi);
    return items;
}

void shape_run(TextSystem& system, std::string_view text, const Item& item, const Settings& settings,
               LayoutRun& run) {
    hb_buffer_t* buffer = system.shaping_buffer;
    hb_buffer_clear_contents(buffer);
    // The whole text is passed as context with only [start, end) to shape, so cluster values come
    // back as byte offsets into the whole text.
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), item.start,
                       static_cast<int>(item.end - item.start));
    hb_buffer_set_direction(buffer, item.right_to_left ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_guess_segment_properties(buffer);

    hb_font_t* font = item.font->hb_font;
    int scale = shaper_scale(settings.font_px);
    // The hb_font is shared between calls, so scale and variations are set on every call; without
    // that, a previous call's settings would remain.
    hb_font_set_scale(font, scale, scale);
    hb_variation_t variation;
    // Variations apply to the primary face only; fallback faces, and settings text that fails to
    // parse, get none.
    if (item.font == settings.primary && !settings.variations.empty() &&
        hb_variation_from_string(settings.variations.c_str(), -1, &variation))
        hb_font_set_variations(font, &variation, 1);
    else
        hb_font_set_variations(font, nullptr, 0);
    hb_shape(font, buffer, nullptr, 0);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    unsigned coordinate_count = 0;
    // The normalised coordinates in effect after the variations are stored with the run.
    const int* coordinates = hb_font_get_var_coords_normalized(font, &coordinate_count);

    run.font = item.font;
    run.font_id = item.font->id;
    run.face_index = item.font->face_index;
    run.coordinates.assign(coordinates, coordinates + coordinate_count);
    run.font_size = settings.font_px;
    run.right_to_left = item.right_to_left;
    run.text_start = item.start;
    run.text_end = item.end;
    run.glyphs.clear();
    run.clusters.clear();
    run.glyphs.reserve(count);

    for (unsigned i = 0; i < count;) {
        unsigned j = i;
        LayoutCluster cluster;
        // Stored relative to the item's start.
        cluster.byte_start = infos[i].cluster - item.start;
        cluster.glyph_start = static_cast<std::uint32_t>(run.glyphs.size());
        // Consecutive glyphs that share one cluster value form one cluster.
        while (j < count && infos[j].cluster == infos[i].cluster) {
            // Positions are 26.6 values, hence the division by 64; the sign of HarfBuzz's upward y
            // offset is flipped.
            run.glyphs.push_back({infos[j].codepoint, positions[j].x_offset / 64.0f, -positions[j].y_offset / 64.0f,
                                  positions[j].x_advance / 64.0f});
            ++j;
        }
        // Letter spacing widens every cluster after its last glyph.
        run.glyphs.back().advance += settings.letter_spacing;
        cluster.glyph_count = j - i;
        // The cluster's advance includes the letter spacing just added.
        for (unsigned k = cluster.glyph_start; k < run.glyphs.size(); ++k) cluster.advance += run.glyphs[k].advance;
        run.clusters.push_back(cluster);
        i = j;
    }
    // Clusters in text order, each ending where the next begins.
    if (item.right_to_left) std::reverse(run.clusters.begin(), run.clusters.end());
    // For right-to-left items the glyphs arrive in visual order, so the clusters had falling
    // offsets before the reversal. Example: an item of 6 bytes with clusters at 4, 2, 0 becomes
    // the ranges 0–2, 2–4, 4–6.
    for (std::size_t k = 0; k < run.clusters.size(); ++k)
        run.clusters[k].byte_end = k + 1 < run.clusters.size() ? run.clusters[k + 1].byte_start : item.end - item.start;
}

// Sets the shared hb_font's scale, then widens ascent and descent to cover this font. HarfBuzz
// gives the descender as a negative number, so it is negated.
void font_extents(Font& font, float font_px, float& ascent, float& descent) {
    int scale = shaper_scale(font_px);
    hb_font_set_scale(font.hb_font, scale, scale);
    hb_font_extents_t extents{};
    hb_font_get_h_extents(font.hb_font, &extents);
    ascent = std::max(ascent, extents.ascender / 64.0f);
    descent = std::max(descent, -extents.descender / 64.0f);
}

// One line of the text: [start, end) shaped, [start, full_end) its range
// (the line break character that ends it included).
LayoutLine shape_line(TextSystem& system, std::string_view text, std::uint32_t start, std::uint32_t end,
                      std::uint32_t full_end, const Settings& settings) {
    LayoutLine line;
    line.text_start = start;
    line.text_end = full_end;
    float x = 0;
    // Items come in visual order, so x is each run's left edge, measured from the line's start.
    for (const Item& item : itemise(system, text, start, end, settings.primary)) {
        LayoutRun run;
        shape_run(system, text, item, settings, run);
        run.x = x;
        for (const auto& cluster : run.clusters) x += cluster.advance;
        // The line's height covers every font used on it.
        font_extents(*item.font, settings.font_px, line.ascent, line.descent);
        line.runs.push_back(std::move(run));
    }
    // An empty line still gets the primary face's height.
    if (line.runs.empty()) font_extents(*settings.primary, settings.font_px, line.ascent, line.descent);
    line.width = x;
    return line;
}

// Line-break opportunities of a paragraph, as byte offsets after `start`,
// ending with `end`.
std::vector<std::uint32_t> break_opportunities(std::string_view text, std::uint32_t start, std::uint32_t end) {
    std::vector<std::uint32_t> breaks;
    // byte_at holds offsets into the whole text, so the breaks come back absolute rather than
    // relative to start.
    Utf16 units = to_utf16(text, start, end);
    UErrorCode status = U_ZERO_ERROR;
    UBreakIterator* iterator =
        ubrk_open(UBRK_LINE, "", units.units.data(), static_cast<int32_t>(units.units.size()), &status);
    if (U_SUCCESS(status)) {
        // Each position is where a following line may begin; the paragraph's own start is not
        // included.
        for (int32_t at = ubrk_next(iterator); at != UBRK_DONE; at = ubrk_next(iterator))
            breaks.push_back(units.byte_at[static_cast<std::size_t>(at)]);
    }
    if (iterator) ubrk_close(iterator);
    // end is always the last entry, even when ICU fails.
    if (breaks.empty() || breaks.back() != end) breaks.push_back(end);
    return breaks;
}

void wrap_paragraph(TextSystem& system, std::string_view text, std::uint32_t start, std::uint32_t end,
                    std::uint32_t full_end, const Settings& settings, float max_width, TextLayout& out) {
    LayoutLine whole = shape_line(system, text, start, end, full_end, settings);
    if (whole.width <= max_width) {
        out.lines.push_back(std::move(whole));
        return;
    }
    // Each cluster's start, advance and whether it is white space, in text order.
    struct Piece {
        std::uint32_t at;
        float advance;
        bool white;
    };
    std::vector<Piece> pieces;
    for (const auto& run : whole.runs) {
        for (const auto& cluster : run.clusters) {
            std::size_t at = run.text_start + cluster.byte_start;
            std::size_t next = at;
            // Only the cluster's first code point decides whether it counts as white space.
            char32_t c = base::next_code_point(text, next).value_or(0);
            pieces.push_back({static_cast<std::uint32_t>(at), cluster.advance, base::is_white_space(c)});
        }
    }
    // Runs are in visual order; sorting restores text order, which the trailing white-space test
    // in width needs.
    std::sort(pieces.begin(), pieces.end(), [](const Piece& a, const Piece& b) { return a.at < b.at; });
    // The width of [a, b) without the white space at its end, which hangs.
    auto width = [&](std::uint32_t a, std::uint32_t b) {
        // Example: with 10 px per cluster, the width of [0, 3) in "aa bb" is 20, because the space
        // after the ink is not counted.
        float sum = 0, upto_ink = 0;
        for (const auto& piece : pieces) {
            if (piece.at < a || piece.at >= b) continue;
            sum += piece.advance;
            if (!piece.white) upto_ink = sum;
        }
        return upto_ink;
    };
    std::vector<std::uint32_t> breaks = break_opportunities(text, start, end);
    std::uint32_t line_start = start;
    while (line_start < end) {
        // 0 means nothing has been chosen yet; every candidate is greater than line_start, so no
        // real break is 0.
        std::uint32_t chosen = 0;
        for (std::uint32_t at : breaks) {
            if (at <= line_start) continue;
            // The first opportunity is taken even when it is too wide, so each line advances;
            // later ones are taken only while they fit. Example: "aa bb" with 10 px clusters and a
            // width of 35: break 3 fits (20) and break 5 does not (50), giving lines [0, 3) and
            // [3, 5).
            if (chosen == 0 || width(line_start, at) <= max_width) chosen = at;
            if (width(line_start, at) > max_width) break;
        }
        if (chosen == 0) chosen = end;
        // Only the paragraph's last line includes its line-break character.
        std::uint32_t line_end_full = chosen == end ? full_end : chosen;
        out.lines.push_back(shape_line(system, text, line_start, chosen, line_end_full, settings));
        line_start = chosen;
    }
}

}  // namespace

// Ui sizes are clamped to 14..32 and rounded, so 20.4 gives 20 and 40 gives 32; a non-finite size
// gives 14.
std::optional<int> optical_size(TextStyle style, float logical_size) {
    switch (style) {
    case TextStyle::Ui: {
        if (!std::isfinite(logical_size)) return 14;
        return static_cast<int>(std::round(std::clamp(logical_size, 14.0f, 32.0f)));
    }
    case TextStyle::Display: return 32;
    case TextStyle::Mono: return std::nullopt;
    }
    return std::nullopt;
}

std::string variation_settings(TextStyle style, float logical_size) {
    auto o = optical_size(style, logical_size);
    // Nothing is set at 14 or below, or for Mono. Example: Ui at 20 gives "opsz" 20.
    if (!o || *o <= 14) return {};
    return fmt::format("\"opsz\" {}", *o);
}

std::shared_ptr<const TextLayout> layout(TextSystem& system, std::string_view text, TextStyle style, float font_px,
                                         float logical_size, std::optional<float> max_width) {
    std::string key;
    key.reserve(text.size() + 16);
    key.append(text);
    // The NUL closes the text part. The style byte and the raw bits of the three floats follow,
    // with -1 standing for no width limit.
    key.push_back('\0');
    key.push_back(static_cast<char>(style));
    auto append_bits = [&](float value) {
        // Raw bits, so 0.0 and -0.0 make different keys.
        auto bits = std::bit_cast<std::uint32_t>(value);
        key.append(reinterpret_cast<const char*>(&bits), sizeof bits);
    };
    append_bits(font_px);
    append_bits(logical_size);
    append_bits(max_width ? *max_width : -1.0f);
    // A hit returns the shared layout itself.
    if (auto found = system.layout_cache.find(key); found != system.layout_cache.end()) return found->second;

    Settings settings;
    settings.primary = &system.fonts.face_for(style);
    settings.font_px = font_px;
    settings.variations = variation_settings(style, logical_size);
    // Mono tightens every cluster by 1% of the pixel size, for example 0.12 px at 12 px.
    if (style == TextStyle::Mono) settings.letter_spacing = -0.01f * font_px;

    auto result = std::make_shared<TextLayout>();
    // Ill-formed bytes are shaped as U+FFFD by the shaper; offsets stay those of the text.
    std::uint32_t length = static_cast<std::uint32_t>(text.size());
    std::uint32_t paragraph_start = 0;
    std::size_t at = 0;
    while (true) {
        std::size_t here = at;
        char32_t c = 0;
        bool at_end = at >= length;
        if (!at_end) c = base::next_code_point(text, at).value_or(base::replacement_character);
        if (at_end || is_hard_break(c)) {
            std::uint32_t content_end = static_cast<std::uint32_t>(here);
            // CR followed by LF counts as one break, and the paragraph's full range covers both.
            if (!at_end && c == U'\r' && at < length && text[at] == '\n') ++at;  // CR LF is one break
            std::uint32_t full_end = static_cast<std::uint32_t>(at_end ? length : at);
            // No width, an infinite width or NaN means no wrapping.
            if (max_width && std::isfinite(*max_width))
                wrap_paragraph(system, text, paragraph_start, content_end, full_end, settings, *max_width, *result);
            else
                result->lines.push_back(shape_line(system, text, paragraph_start, content_end, full_end, settings));
            if (at_end) break;
            paragraph_start = full_end;
            // Example: "a\nb" gives the line [0, 1) with range [0, 2) and then [2, 3), while "a\n"
            // gives just one line. Empty text gives one empty line.
            if (paragraph_start >= length) break;  // a final line break starts no new line
        }
    }
    // When the cache is full it is dropped entirely rather than losing single entries.
    if (system.layout_cache.size() >= layout_cache_limit) system.layout_cache.clear();
    system.layout_cache.emplace(std::move(key), result);
    return result;
}

}  // namespace morvalet::render::text
