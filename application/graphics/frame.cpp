/*
 * Draws one studio frame per call and turns the surface's answer into a FrameOutcome. render_frame
 * hands over to FrameSteps, which as a friend of GraphicsState reads and writes its frame
 * counters, shown flag, first-frame instant and text-input area. FrameSteps::render checks the
 * device watch, acquires a surface texture, and then draws, configures an outdated surface again
 * or marks the device lost. A lost device at either end of the frame leads to
 * GraphicsState::rebuild. FrameSteps::draw paints the views through the renderer, presents, shows
 * the window on its first presented frame and updates the frame-rate and memory readings.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "application/graphics/graphics_state.hpp"
#include "application/graphics/start_measurement.hpp"
#include "application/studio/window_pass/frame_painter.hpp"
#include "application/studio/window_pass/studio_ui.hpp"
#include "platform/window/window_shell.hpp"
#include "render/gpu/renderer.hpp"

namespace morvalet::graphics {

double effective_interface_scale(double setting) {
    // The setting is kept as a 32-bit float, so its bounds and steps are
    // judged in floats: 1.5 stored as a float is still on the last step.
    const float scale = static_cast<float>(setting);
    // The bounds sit just outside 0.9 and 1.5 so those values still pass after rounding to float;
    // anything outside them, and NaN, makes the negated test true and gives 1.
    if (!(scale >= 0.89999986f && scale <= 1.5000001f)) return 1.0;
    // A value on a step gives a near-whole count: 1.25 gives (1.25 - 0.9) / 0.05 = 7 and is kept,
    // while 1.23 gives 6.6, which is 0.4 from a whole number, so the scale is 1. The double
    // setting is returned, not the float.
    const float steps = (scale - 0.9f) / 0.05f;
    return std::abs(steps - std::round(steps)) < 0.001f ? setting : 1.0;
}

double scale_in_force(double window_scale, double interface_scale_setting) {
    double scale = window_scale * effective_interface_scale(interface_scale_setting);
    // This guards against a zero, negative, infinite or NaN window factor: 2.0 × 1.25 = 2.5
    // passes, while 0 × 1.25 falls back to 1.
    return std::isfinite(scale) && scale > 0 ? scale : 1.0;
}

// The steps of a frame that reach into the state's own counters.
struct FrameSteps {
    static void count_rate(GraphicsState& state, studio::StudioUi& ui, Clock::time_point now) {
        // The count stops at the largest value instead of wrapping.
        if (state.frames_counted_ < std::numeric_limits<std::uint32_t>::max()) ++state.frames_counted_;
        // rate_instant_ starts when the state is constructed, so the first reading spans the time
        // since then.
        double elapsed = std::chrono::duration<double>(now - state.rate_instant_).count();
        if (elapsed < 1.0) return;
        // Frames divided by the seconds since the last reading: 90 frames in 1.5 s gives 60.
        double rate = std::round(state.frames_counted_ / elapsed);
        state.readings_.frames_per_second = static_cast<std::uint32_t>(
            std::clamp(rate, 0.0, static_cast<double>(std::numeric_limits<std::uint32_t>::max())));
        // Each reading starts a new interval, so readings come at most about once a second, and
        // memory is read only on these same steps.
        state.rate_instant_ = now;
        state.frames_counted_ = 0;
        state.readings_.memory = memory_in_use();
        ui.readings.frames_per_second = state.readings_.frames_per_second;
        ui.readings.memory = state.readings_.memory;
    }

    static FrameOutcome render(GraphicsState& state, studio::StudioUi& ui, window_shell::Window& window, double t,
                               Clock::time_point start, StartMeasurement* measurement) {
        Graphics* graphics = state.graphics();
        // A device lost in an earlier frame is rebuilt before anything is acquired from it.
        if (graphics && graphics->watch->lost()) {
            state.rebuild();
            return FrameOutcome::Rebuilding;
        }
        const float scale = static_cast<float>(scale_in_force(window.scale_factor(), ui.interface_scale));
        if (!graphics) return FrameOutcome::Skipped;

        FrameOutcome outcome = FrameOutcome::Skipped;
        SurfaceTexture acquired = graphics->surface->acquire();
        // Optimal and Suboptimal both draw. Outdated configures again with the stored
        // configuration and asks for a redraw so the next frame tries again. Lost only raises the
        // watch's flag, which is handled below. Timeout, Hidden and Other skip the frame without
        // asking for a redraw.
        switch (acquired.status) {
        case SurfaceStatus::Optimal:
        case SurfaceStatus::Suboptimal: outcome = draw(state, *graphics, acquired, ui, window, t, start, scale, measurement); break;
        case SurfaceStatus::Outdated:
            if (auto configured = graphics->surface->configure(graphics->configuration); !configured)
                graphics->watch->report(configured.error());
            window.request_redraw();
            outcome = FrameOutcome::Reconfigured;
            break;
        case SurfaceStatus::Lost: graphics->watch->mark_lost(); break;
        case SurfaceStatus::Timeout:
        case SurfaceStatus::Hidden:
        case SurfaceStatus::Other: break;
        }
        // This is checked again because this frame may have raised the flag, either through a Lost
        // status or through a DeviceLost error reported by configure, draw or present.
        if (state.graphics() && state.graphics()->watch->lost()) {
            state.rebuild();
            return FrameOutcome::Rebuilding;
        }
        return outcome;
    }

    static FrameOutcome draw(GraphicsState& state, Graphics& graphics, const SurfaceTexture& acquired,
                             studio::StudioUi& ui, window_shell::Window& window, double t, Clock::time_point start,
                             float scale, StartMeasurement* measurement) {
        auto frame_started = Clock::now();
        const auto& target = acquired.texture->descriptor;
        auto drawn = graphics.renderer->draw_frame(*acquired.view, target.width, target.height, scale,
                                                   [&](render::Painter& painter) {
                                                       studio::RenderFramePainter frame_painter(painter);
                                                       ui.draw_frame(frame_painter, t);
                                                   },
                                                   acquired.kept.get());
        // What the views queued while drawing (a hover's help, a scroll
        // kept in range) is performed before the next input.
        if (!ui.actions.empty()) ui.handle_view_actions();
        // The queued actions run even when the draw failed; only then is the error reported and
        // the frame skipped.
        if (!drawn) {
            graphics.watch->report(drawn.error());
            return FrameOutcome::Skipped;
        }
        // The area is optional: none clears the one kept from the last frame, and the IME cursor
        // area moves only when there is one.
        state.text_input_area_ = *drawn;
        if (*drawn) window.set_ime_cursor_area((*drawn)->x, (*drawn)->y, (*drawn)->width, (*drawn)->height);

        window.pre_present_notify();
        if (auto presented = graphics.surface->present(); !presented) {
            graphics.watch->report(presented.error());
            return FrameOutcome::Skipped;
        }
        // Only the first presented frame shows the window, and it asks for one more redraw.
        if (!state.window_shown_) {
            state.window_shown_ = true;
            window.set_visible(true);
            window.request_redraw();
        }
        auto now = Clock::now();
        count_rate(state, ui, now);
        // first_frame_ is still empty during the first frame, so that frame's time goes only to
        // the timing marks below and never to count_frame.
        if (state.first_frame_ && measurement && measurement->on)
            measurement->count_frame(std::chrono::duration<double>(Clock::now() - frame_started).count());
        if (!state.first_frame_) {
            state.first_frame_ = now;
            write_timing_mark("first frame drawn", now - frame_started);
            write_timing_mark("from the start to the first frame", now - start);
            if (measurement) measurement->note_first_frame(now);
        }
        return FrameOutcome::Presented;
    }
};

FrameOutcome render_frame(GraphicsState& state, studio::StudioUi& ui, window_shell::Window& window, double t,
                          Clock::time_point start, StartMeasurement* measurement) {
    return FrameSteps::render(state, ui, window, t, start, measurement);
}

}  // namespace morvalet::graphics
