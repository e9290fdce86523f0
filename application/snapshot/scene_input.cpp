/*
 * Plays scene-specific input into the window and turns a pending import into its report. Pointer
 * and key events go through the studio's window services, as real input would, so the scene shows
 * the state that this input leads to. Both functions do nothing when their target is absent.
 */
#include "application/snapshot/scene_input.hpp"

#include "application/studio/record/studio.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "document/imports/import_remark.hpp"
#include "views/interface/events.hpp"
#include "views/view_model/import_state.hpp"

namespace morvalet::snapshot {

void simulate_scene_input(studio::StudioUi& ui, std::string_view scene) {
    // Without window services there is nowhere to send input, so every scene is left unchanged.
    studio::WindowServices* window = ui.studio->window_services;
    if (!window) return;
    if (scene == "focus") {
        const views::KeyEvent tab{views::Key::Tab, false, false, false};
        // The empty text means the two presses type nothing; they only move the focus twice.
        window->key_event(ui, tab, "");
        window->key_event(ui, tab, "");
    } else if (scene == "import-sounds") {
        // Where the import dialog's first sound button lies in the scene.
        views::PointerEvent press;
        press.kind = views::PointerKind::Press;
        press.clicks = 1;
        // At a 1280-wide window this is 640 + 170 = 810.
        press.x = ui.window.width / 2 + 170;
        press.y = 195;
        // The release copies the press position, so the click lands and ends on the same button,
        // with its click count set back to 0.
        views::PointerEvent release = press;
        release.kind = views::PointerKind::Release;
        release.clicks = 0;
        window->pointer_event(ui, press);
        window->pointer_event(ui, release);
    }
}

void fill_import_choice(studio::Studio& studio) {
    // Without an import in progress there is nothing to turn into a report, and no import is
    // started.
    if (!studio.import) return;
    document::ImportRemark left_out;
    left_out.kind = document::ImportRemarkKind::clip_left_out;
    left_out.track = "Keys";
    left_out.clip = "Bridge";
    studio.import->stage = studio::ImportStage::report;
    // Replaces any earlier remarks, so the report shows exactly this one.
    studio.import->remarks = {left_out};
}

}  // namespace morvalet::snapshot
