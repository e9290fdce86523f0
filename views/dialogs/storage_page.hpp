#pragma once
// The settings' Storage page: how much the studio keeps, kind by kind, with
// Clear for what it can make again, and Show and Export all for projects.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "views/dialogs/settings_dialog.hpp"

namespace morvalet::dialogs {

// Decimal units: "999 bytes", "1.0 KB", "12 MB"; one decimal below 10,
// ties to even, never beyond TB.
std::string storage_size_text(std::uint64_t bytes);

// The three groups of the usage bar, each summed without wrapping.
struct StorageTotals {
    std::uint64_t projects = 0;
    std::uint64_t instruments = 0;
    std::uint64_t other = 0;
    std::uint64_t total = 0;
};
StorageTotals storage_totals(std::span<const KeptRow> rows);

// The bar's segments in the order projects, instruments, everything else
// (group 0, 1, 2), only for groups that hold data: each at least 3 px, the
// widest giving up what the others take beyond the bar.
struct UsageSegment {
    int group = 0;
    float width = 0;
};
std::vector<UsageSegment> usage_segments(const StorageTotals& totals, float width);

// Lays the page into `layout` (content top already set); gives the bottom.
float lay_out_storage(const SettingsDialog& dialog, SettingsLayout& layout);
void draw_storage_page(SettingsDialog& dialog, const views::ViewModel& model, render::Painter& painter,
                       const SettingsLayout& layout);
void storage_pointer(SettingsDialog& dialog, const views::PointerEvent& event, const SettingsLayout& layout,
                     views::Actions& actions);
views::HoverHelp storage_hover(const SettingsDialog& dialog, const views::ViewModel& model,
                               const SettingsLayout& layout, float x, float y);

}  // namespace morvalet::dialogs
