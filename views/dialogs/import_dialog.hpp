#pragma once
// The import of another program's project or a MIDI file, before anything is
// written: what the file holds, what plays each part (chosen here), what
// stays behind; then Import or Cancel. After the import it shows, as its
// report, what came across. Its texts are the studio's, read afresh on
// every call.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "render/geometry.hpp"
#include "views/interface/dialog.hpp"
#include "views/view_model/project_import.hpp"
#include "widgets/shared_painters.hpp"

namespace morvalet::dialogs {

using ImportSource = std::function<std::optional<studio::ImportDialogData>(const views::ViewModel&)>;

class ImportDialog final : public views::Dialog {
public:
    explicit ImportDialog(ImportSource import) : import(std::move(import)) {}

    void draw(const views::ViewModel& model, render::Painter& painter, render::Rect rect) override;
    void pointer(const views::ViewModel& model, const views::PointerEvent& event, render::Rect rect,
                 views::Actions& actions) override;
    bool key(const views::ViewModel& model, const views::KeyEvent& event, views::Actions& actions) override;
    views::HoverHelp hover_help(const views::ViewModel& model, render::Rect rect, float x, float y) override;
    render::Rect place(render::Rect content) override;

    // Sizes the per-part and per-sentence state, the body's content and its
    // preferred height, and keeps the scroll offset in range.
    void layout_body(std::size_t parts, std::size_t sentences, float dialog_height);

    static render::Rect body_area(render::Rect dialog);
    render::Rect choose_box(render::Rect dialog, std::size_t part) const;
    render::Rect primary_box(render::Rect dialog) const;
    render::Rect cancel_box(render::Rect dialog) const;

    ImportSource import;
    // The texts the last draw showed shortened, where they stood, with
    // their whole form for the hover help.
    struct Shortened {
        render::Rect rect;
        std::string whole;
    };
    std::vector<Shortened> shortened;
    std::vector<widgets::ButtonState> part_buttons;
    std::vector<float> note_heights;
    widgets::ScrollArea body;
    float preferred_body_height = 240;
    float primary_width = 66;
    float cancel_width = 66;
    widgets::ButtonState close;
    widgets::ButtonState primary;
    widgets::ButtonState cancel;
};

// The instrument menu for part `part` of the import, the one the inspector
// opens for a track, with the part's current sound marked; each entry
// chooses its sound for that part.
std::vector<studio::MenuEntry> import_sound_entries(const views::ViewModel& model, std::size_t part,
                                                    const document::SoundChoice& current);

}  // namespace morvalet::dialogs
