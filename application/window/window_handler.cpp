/*
 * Drives the studio window from the window shell's callbacks. WindowHandler's three entry points
 * lend the event loop pointer only for the length of one call. start_window_loop creates the
 * window, opens the studio and wires up the clipboard, appearance following and wake-ups.
 * handle_window_event turns each shell event into StudioUi input, converting physical positions to
 * interface units and redrawing only when something changed. before_wait runs after each batch of
 * events: it handles close signals, measurement, graphics polling and handed-over notes, updates
 * the studio, and then sets how long the loop may sleep. Pointer position, modifiers, the held
 * flag, the resize edge and close_requested are handler state shared by these paths.
 */
#include "application/window/window_handler.hpp"

#include <cmath>
#include <utility>
#include <variant>

#include "application/window/input_rules.hpp"
#include "application/window/routing.hpp"
#include "application/window/studio_window_services.hpp"
#include "application/window/waiting.hpp"
#include "application/clipboard/copy_and_paste.hpp"
#include "application/home/studio_home.hpp"
#include "application/home/themes.hpp"
#include "application/instance/folder_watch.hpp"
#include "application/instance/handed_over_notes.hpp"
#include "application/instance/window_loop.hpp"
#include "application/system_appearance/system_appearance.hpp"
#include "diagnostics/journal.hpp"
#include "platform/paths/application.hpp"
#include "render/application_icon.hpp"

namespace morvalet::window {

// The window is created hidden; poll_graphics later shows it, either after a frame has been
// rendered or when show_window_if_late decides.
window_shell::WindowAttributes studio_window_attributes() {
    window_shell::WindowAttributes attributes;
    attributes.title = "Morvalet";
    attributes.logical_width = 1600;
    attributes.logical_height = 1000;
    attributes.visible = false;
    // The desktop matches the window to the program's entry by its
    // application id, the name its data folders carry too.
    attributes.general_name = std::string(paths::application_identifier);
    attributes.instance_name = "morvalet";
    // The sizes window managers and task switchers pick from; larger ones
    // they scale down from 128.
    for (std::uint32_t side : {16u, 24u, 32u, 48u, 64u, 128u})
        attributes.icon.push_back({side, render::draw_application_icon(side)});
    return attributes;
}

// If watching the instance folder fails, the failure is only written to the journal as a warning
// and the start carries on.
WindowHooks system_hooks() {
    WindowHooks hooks;
    hooks.watch_instance_folder = [](const std::filesystem::path& folder, window_shell::Waker waker,
                                     std::shared_ptr<const link::UndeletableNotes> undeletable) {
        if (auto started = instance::start_watching(folder, std::move(waker), std::move(undeletable)); !started)
            journal::write_line(journal::Level::Warning, "instance",
                                "the instance folder is not watched: " + instance::describe(started.error()));
    };
    hooks.follow_system_appearance = [](studio::SharedAppearance appearance, window_shell::Waker waker) {
        system_appearance::start(std::move(appearance), [waker = std::move(waker)] { waker.wake(); });
    };
    return hooks;
}

// Each entry point sets loop for the length of the call and clears it afterwards. Helpers that
// need it, such as exit_loop and start_window_loop, do nothing when called outside a callback.
void WindowHandler::resumed(window_shell::EventLoop& loop_) {
    loop = &loop_;
    start_window_loop(*this);
    loop = nullptr;
}

void WindowHandler::window_event(window_shell::EventLoop& loop_, window_shell::WindowEvent event) {
    loop = &loop_;
    handle_window_event(*this, std::move(event));
    loop = nullptr;
}

void WindowHandler::about_to_wait(window_shell::EventLoop& loop_) {
    loop = &loop_;
    before_wait(*this);
    loop = nullptr;
}

double WindowHandler::seconds_since_start() const {
    return std::chrono::duration<double>(now() - start_instant).count();
}

// With no window the scale is 1.0. Before the studio exists, the interface scale setting counts as
// 1.0.
double WindowHandler::scale_in_force() const {
    if (!window) return 1.0;
    const double setting = studio_ui ? studio_ui->studio->settings.interface_scale : 1.0;
    return graphics::scale_in_force(window->scale_factor(), setting);
}

namespace window_handler {

void exit_loop(WindowHandler& handler) {
    if (handler.loop) handler.loop->exit();
}

void redraw(WindowHandler& handler) {
    if (handler.window) handler.window->request_redraw();
}

// Theme::Unknown breaks out of the switch and maps to DesktopAppearance::unknown.
studio::DesktopAppearance appearance_of(window_shell::Theme theme) {
    switch (theme) {
        case window_shell::Theme::Light: return studio::DesktopAppearance::light;
        case window_shell::Theme::Dark: return studio::DesktopAppearance::dark;
        case window_shell::Theme::Unknown: break;
    }
    return studio::DesktopAppearance::unknown;
}

// The interface scale a first start chooses: 1.1 on a monitor at least
// 2200 logical pixels wide.
void choose_first_interface_scale(WindowHandler& handler, studio::Studio& studio) {
    // Without a current monitor the setting stays unchanged and is not saved. For example, 3840
    // physical pixels at factor 1.5 gives 2560 logical pixels and a scale of 1.1; at factor 2.0 it
    // gives 1920 and a scale of 1.0.
    const auto monitor = handler.window->current_monitor();
    if (!monitor) return;
    const double width = static_cast<double>(monitor->physical_width) / monitor->scale_factor;
    studio.settings.interface_scale = width >= 2199.9998779296875 ? 1.1f : 1.0f;
    studio.save_settings();
}

// When the input of the event being handled was made, in seconds since the
// start, by its time stamp.
double made_at(WindowHandler& handler, std::optional<std::uint32_t> stamp_ms) {
    return handler.input_clock.made_at(stamp_ms, handler.seconds_since_start());
}

std::uint64_t whole_milliseconds(double seconds) {
    // Times below zero clamp to 0, and fractions are dropped. For example, 1.2345 s becomes 1234
    // ms, which the click counter compares.
    return static_cast<std::uint64_t>(std::max(0.0, std::floor(seconds * 1000.0)));
}

// While one input is handled the studio knows how long ago it was made, for
// what it times itself (tapped tempo).
class MadeInputScope {
public:
    // input_made_at is set to the monotonic now, moved back by how late the input is being
    // handled. An input made 0.03 s ago ends up 30 ms in the past, and a negative lateness counts
    // as zero. The destructor clears it, so it holds only inside the scope. Copying is deleted, so
    // the reset happens exactly once.
    MadeInputScope(WindowHandler& handler, double made)
        : studio_(handler.studio_ui ? handler.studio_ui->studio.get() : nullptr) {
        if (!studio_) return;
        const std::chrono::duration<double> late(std::max(0.0, handler.seconds_since_start() - made));
        studio_->input_made_at =
            studio_->clocks.monotonic() - std::chrono::duration_cast<std::chrono::steady_clock::duration>(late);
    }
    ~MadeInputScope() {
        if (studio_) studio_->input_made_at.reset();
    }
    MadeInputScope(const MadeInputScope&) = delete;
    MadeInputScope& operator=(const MadeInputScope&) = delete;

private:
    studio::Studio* studio_;
};

// Builds the event from the stored pointer position and modifier state; control is reported as the
// primary modifier.
views::PointerEvent pointer_input(const WindowHandler& handler, views::PointerKind kind) {
    views::PointerEvent input;
    input.kind = kind;
    input.x = handler.pointer_x;
    input.y = handler.pointer_y;
    input.shift = handler.shift;
    input.alt = handler.alt;
    input.primary = handler.control;
    return input;
}

// Ends a drag the interface still believes is under way even though its release never arrived. It
// runs on motion with no button held and on focus loss.
void end_lost_drag(WindowHandler& handler) {
    if (!handler.studio_ui || !handler.studio_ui->pointer_drag_under_way()) return;
    handler.studio_ui->end_lost_drag(handler.seconds_since_start());
    redraw(handler);
}

void on_pointer_moved(WindowHandler& handler, window_shell::PhysicalPosition position,
                      std::optional<std::uint32_t> stamp_ms) {
    const double made = made_at(handler, stamp_ms);
    const double scale = handler.scale_in_force();
    // The interface position divides by the scale in force, which includes the interface scale.
    // The resize edge below uses only the window's scale factor, in logical pixels, with a zero
    // factor taken as 1.0.
    handler.pointer_x = static_cast<float>(position.x / scale);
    handler.pointer_y = static_cast<float>(position.y / scale);
    // The edge is cleared on every move, so a maximized window, or no window, never offers a
    // resize edge.
    handler.resize_edge.reset();
    if (handler.window && !handler.window->is_maximized()) {
        const double factor = handler.window->scale_factor() > 0 ? handler.window->scale_factor() : 1.0;
        const auto size = handler.window->inner_size();
        handler.resize_edge =
            resize_edge_at(position.x / factor, position.y / factor, size.width / factor, size.height / factor);
    }
    // Motion while no button is held means any drag under way has lost its release.
    if (!handler.pointer_held) end_lost_drag(handler);
    pointer_moved(handler, pointer_input(handler, views::PointerKind::Move), made);
}

void on_mouse_input(WindowHandler& handler, const window_shell::MouseInput& input) {
    using window_shell::MouseButton;
    // A button that says where the pointer is can find it elsewhere than the
    // last motion left it: the window appeared, or a dialog opened, under a
    // pointer at rest. The pointer is moved there first, so that the press
    // lands where it was made and what lies under it knows it is hovered.
    if (input.position) {
        const double scale = handler.scale_in_force();
        if (static_cast<float>(input.position->x / scale) != handler.pointer_x ||
            static_cast<float>(input.position->y / scale) != handler.pointer_y)
            on_pointer_moved(handler, *input.position, input.made_at_ms);
    }
    const double made = made_at(handler, input.made_at_ms);
    // A left press on a resize edge starts the system resize and returns. The interface never sees
    // that press, and pointer_held stays unset.
    if (input.button == MouseButton::Left && input.pressed) {
        if (handler.resize_edge) {
            if (handler.window) handler.window->drag_resize_window(*handler.resize_edge);
            return;
        }
        auto press = pointer_input(handler, views::PointerKind::Press);
        // The click counter takes the press time in whole milliseconds and the position, which
        // lets it count repeated clicks.
        press.clicks = handler.clicks.press(true, whole_milliseconds(made), handler.pointer_x, handler.pointer_y);
        handler.pointer_held = true;
        pointer_moved(handler, press, made);
    } else if (input.button == MouseButton::Left) {
        handler.pointer_held = false;
        pointer_moved(handler, pointer_input(handler, views::PointerKind::Release), made);
    } else if (input.button == MouseButton::Right && input.pressed) {
        pointer_moved(handler, pointer_input(handler, views::PointerKind::SecondaryPress), made);
    }
}

void on_wheel(WindowHandler& handler, const window_shell::MouseWheel& wheel) {
    auto input = pointer_input(handler, views::PointerKind::Wheel);
    // wheel_amount turns line steps or pixel amounts into the interface's wheel units.
    const auto [x, y] = views::wheel_amount(static_cast<float>(wheel.horizontal), static_cast<float>(wheel.vertical),
                                            wheel.in_lines);
    input.wheel_x = x;
    input.wheel_y = y;
    pointer_moved(handler, input, made_at(handler, wheel.made_at_ms));
}

// Gives whether the close check after the event may run: not after a key
// taken raw, nor after a release.
bool on_key(WindowHandler& handler, const window_shell::KeyboardInput& key) {
    // With no interface yet, the result is true, so the close check still runs.
    if (!handler.studio_ui) return true;
    studio::StudioUi& ui = *handler.studio_ui;
    const double t = made_at(handler, key.made_at_ms);
    // The scope stays alive for the whole key, so both the shortcut and the text see the same
    // input_made_at.
    const MadeInputScope made(handler, t);
    if (key.physical) {
        const views::RawKeyEvent raw{*key.physical, key.pressed, key.repeat, handler.shift, handler.alt,
                                     handler.control};
        // A key the interface takes raw stops here. It produces neither a shortcut nor text, and
        // returning false skips the close check.
        if (ui.handle_key(raw, t)) {
            redraw(handler);
            return false;
        }
    }
    // Releases that were not taken raw also end here, without a redraw.
    if (!key.pressed) return false;
    // A shortcut can change the interface scale setting. The scale is compared before and after so
    // the layout is rebuilt only when it actually moved.
    const double scale_before = graphics::effective_interface_scale(ui.studio->settings.interface_scale);
    if (auto code = key_code_of(key.logical, key.logical_is_character)) {
        const std::string_view physical = key.physical ? std::string_view(*key.physical) : std::string_view();
        // The shortcut code also consults the physical key name, empty when there is none, and
        // whether control is held.
        const views::Key shortcut = latin_shortcut_code(*code, physical, handler.control);
        key_event(ui, KeyRecord{{shortcut, handler.shift, handler.alt, handler.control}, key.physical, key.repeat}, t);
    }
    // Text is handed over separately after the shortcut. printable_text, which also looks at
    // control, decides whether any of it counts as typed text.
    if (key.text)
        if (auto text = printable_text(*key.text, handler.control))
            ui.handle_text_input(views::TextInput{views::TextInput::Kind::Typed, std::move(*text)}, t);
    if (graphics::effective_interface_scale(ui.studio->settings.interface_scale) != scale_before) scale_factor_changed(handler);
    redraw(handler);
    return true;
}

void on_focus(WindowHandler& handler, bool focused) {
    // On losing focus the held pointer is dropped and any lost drag is ended, because those
    // releases will now go elsewhere.
    if (!focused) {
        handler.pointer_held = false;
        end_lost_drag(handler);
        // Key releases go to the window with the focus now, so nothing
        // held here would ever be let go.
        if (handler.studio_ui) handler.studio_ui->release_held_keys();
        redraw(handler);
        return;
    }
    // Regaining focus reloads the user theme, so changes made to it in the meantime show.
    if (handler.studio_ui) application::reload_user_theme(*handler.studio_ui->studio);
    redraw(handler);
}

void on_theme(WindowHandler& handler, window_shell::Theme theme) {
    if (!handler.studio_ui) return;
    const auto& shared = handler.studio_ui->studio->desktop_appearance;
    if (!shared) return;
    const auto value = appearance_of(theme);
    // exchange returns the previous value, so a redraw happens only when the appearance actually
    // changed. Without a shared appearance nothing is stored.
    if (shared->exchange(value) != value) redraw(handler);
}

}  // namespace window_handler

// With no interface the loop exits at once. Otherwise the studio decides; a refusal redraws so
// that whatever it now shows appears.
void request_close(WindowHandler& handler) {
    if (!handler.studio_ui || handler.studio_ui->studio->request_close())
        window_handler::exit_loop(handler);
    else
        window_handler::redraw(handler);
}

void leave_without_window(WindowHandler& handler) {
    if (!handler.studio_ui) return;
    studio::Studio& studio = *handler.studio_ui->studio;
    // No one is left to close again: a refusal (awaited work, a failed save,
    // told to the journal with its reason) is followed at once by the second
    // close, which cancels and announces the work, or leaves unsaved.
    if (!studio.request_close()) (void)studio.request_close();
}

// Installed graphics need the scale and layout rebuilt; a failure is recorded and then a close is
// requested.
void poll_graphics(WindowHandler& handler) {
    if (!handler.graphics || !handler.window) return;
    const graphics::PollOutcome outcome = handler.graphics->poll(*handler.window);
    if (outcome.kind == graphics::PollOutcome::Kind::Installed) {
        scale_factor_changed(handler);
        window_handler::redraw(handler);
    } else if (outcome.kind == graphics::PollOutcome::Kind::Failed) {
        handler.failure = outcome.failure;
        request_close(handler);
    }
    // Until the window is shown, each poll renders a frame if graphics are ready. If the window is
    // still hidden after that, show_window_if_late decides by the current time.
    if (handler.graphics->window_shown()) return;
    if (handler.graphics->graphics()) render_frame(handler);
    if (!handler.graphics->window_shown()) handler.graphics->show_window_if_late(*handler.window, handler.now());
}

void render_frame(WindowHandler& handler) {
    if (!handler.graphics || !handler.window || !handler.studio_ui) return;
    graphics::render_frame(*handler.graphics, *handler.studio_ui, *handler.window, handler.seconds_since_start(),
                           handler.start_instant, &handler.measurement);
}

// A non-finite or non-positive factor counts as 1. The window area is in interface units, from at
// least one physical pixel per side. For example, 3200×2000 at a scale in force of 2 gives
// 1600×1000. The views are then rebuilt through the window services, when there are any.
void scale_factor_changed(WindowHandler& handler) {
    if (!handler.studio_ui || !handler.window) return;
    studio::StudioUi& ui = *handler.studio_ui;
    const double factor = handler.window->scale_factor();
    const double scale = handler.scale_in_force();
    const auto size = handler.window->inner_size();
    ui.scale = static_cast<float>(std::isfinite(factor) && factor > 0 ? factor : 1.0);
    ui.interface_scale = static_cast<float>(graphics::effective_interface_scale(ui.studio->settings.interface_scale));
    ui.studio->window_scale = ui.scale;
    ui.window = {0, 0, static_cast<float>(std::max<std::uint32_t>(size.width, 1) / scale),
                 static_cast<float>(std::max<std::uint32_t>(size.height, 1) / scale)};
    if (ui.studio->window_services) ui.studio->window_services->build_views(ui);
}

// The bars that span the window draw the window buttons only when nobody
// else draws a frame; a client-side title bar keeps its inset.
void follow_window_frame(WindowHandler& handler) {
    if (!handler.window || !handler.studio_ui) return;
    const window_shell::WindowFrame frame = handler.window->frame();
    studio::WindowFrame shown;
    using Kind = window_shell::WindowFrame::Kind;
    // buttons_mode is 2 with no frame, 1 with a client-side title bar, and 0 otherwise.
    shown.buttons_mode = frame.kind == Kind::None ? 2u : frame.kind == Kind::ClientTitleBar ? 1u : 0u;
    shown.left_inset = static_cast<float>(frame.left_inset);
    shown.maximized = handler.window->is_maximized();
    handler.studio_ui->window_frame = shown;
}

// Without a given time, the input counts as made now.
void pointer_moved(WindowHandler& handler, const views::PointerEvent& input) {
    pointer_moved(handler, input, handler.seconds_since_start());
}

void pointer_moved(WindowHandler& handler, const views::PointerEvent& input, double made_at) {
    if (!handler.studio_ui) return;
    studio::StudioUi& ui = *handler.studio_ui;
    const double scale_before = handler.scale_in_force();
    // Marks taken before the event are compared afterwards to tell whether a move changed what
    // shows.
    const PointerMarks before = pointer_marks(ui);
    const window_handler::MadeInputScope made(handler, made_at);
    const bool queued = pointer_event(ui, input, made_at);
    // Presses, releases, wheel turns and leaving always reach the
    // interface; a move draws only while it drags (also inside a dialog,
    // which keeps its drags to itself) or when it changed what shows, so a
    // pointer gliding over nothing costs no frame.
    bool changed = input.kind != views::PointerKind::Move || queued || handler.pointer_held || before.dragging ||
                   pointer_marks(ui) != before;
    if (handler.window) {
        handler.window->set_cursor(handler.resize_edge ? resize_cursor(*handler.resize_edge)
                                                       : cursor_for(interface_cursor(ui)));
        // The queue is taken and left empty, so each request runs once. Code 0 drags the window, 1
        // minimizes, 2 toggles maximized, and 3 only marks close_requested, which
        // handle_window_event acts on after the event. Each request forces a redraw, unknown codes
        // included.
        for (const std::uint8_t request : std::exchange(ui.window_requests, {})) {
            switch (request) {
                case 0: handler.window->drag_window(); break;
                case 1: handler.window->set_minimized(true); break;
                case 2: handler.window->set_maximized(!handler.window->is_maximized()); break;
                case 3: handler.close_requested = true; break;
                default: break;
            }
            changed = true;
        }
        follow_window_frame(handler);
    }
    // An interface click can change the interface scale, so the layout follows.
    if (handler.scale_in_force() != scale_before) scale_factor_changed(handler);
    if (changed) window_handler::redraw(handler);
}

void start_window_loop(WindowHandler& handler) {
    using window_handler::exit_loop;
    // Runs only once, and only inside a callback: it returns if a window already exists or no loop
    // is lent.
    if (handler.window || !handler.loop) return;
    auto made = handler.loop->create_window(handler.attributes());
    if (!made) {
        handler.failure = "no window: " + window_shell::describe(made.error());
        exit_loop(handler);
        return;
    }
    (*made)->set_ime_allowed(true);
    handler.window = std::move(*made);
    // Graphics learn when the window was made and are polled once before the studio opens.
    if (handler.graphics) handler.graphics->window_made(handler.now());
    poll_graphics(handler);

    const auto opening = handler.now();
    // If the studio cannot open, its message becomes the failure and the loop ends.
    auto opened = studio::Studio::open(handler.start_request.options, handler.start_request.environment);
    if (!opened) {
        handler.failure = opened.error();
        exit_loop(handler);
        return;
    }
    std::unique_ptr<studio::Studio> studio = std::move(*opened);
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(handler.now() - opening).count();
    journal::write_line(journal::Level::Info, "start", "studio read its files: " + std::to_string(spent) + " ms");

    // One system clipboard is shared by the studio and the text clipboard.
    if (auto clipboard = handler.loop->open_clipboard()) {
        std::shared_ptr<window_shell::Clipboard> system = std::move(*clipboard);
        studio->clipboard.system = system;
        application::install_text_clipboard(std::move(system));
    }
    if (handler.window_services)
        // By value: the services outlive the handler in the program's run.
        handler.window_services->seconds_since_start = [now = handler.now, start = handler.start_instant] {
            return std::chrono::duration<double>(now() - start).count();
        };
    // The first-start scale needs the monitor, so it is chosen only after the window exists.
    if (handler.first_start || application::first_start(*studio))
        window_handler::choose_first_interface_scale(handler, *studio);

    // The ui starts at scale 1 with a 1×1 window; scale_factor_changed below sets the real values.
    auto ui = std::make_unique<studio::StudioUi>(std::move(studio), 1.0f, 1.0f);
    ui->window = {0, 0, 1, 1};
    studio::Studio& s = *ui->studio;
    const window_shell::Waker waker = handler.loop->waker();
    if (handler.instance_folder && handler.hooks.watch_instance_folder)
        handler.hooks.watch_instance_folder(*handler.instance_folder, waker, handler.undeletable_notes);
    // The appearance is seeded from the window's theme before the system watcher starts and the
    // theme is applied.
    if (!s.desktop_appearance)
        s.desktop_appearance = std::make_shared<std::atomic<studio::DesktopAppearance>>();
    s.desktop_appearance->store(window_handler::appearance_of(handler.window->theme()));
    if (handler.hooks.follow_system_appearance) handler.hooks.follow_system_appearance(s.desktop_appearance, waker);
    application::apply_theme(s, false);
    // Background work ends the loop's sleep when it leaves a result.
    s.set_wake_up([waker] { application::notify_window_loop(waker); });

    // studio_ui is set only after everything is wired. Frame, scale and graphics are then updated
    // so the first frame can render with the studio present.
    handler.studio_ui = std::move(ui);
    follow_window_frame(handler);
    scale_factor_changed(handler);
    poll_graphics(handler);
}

void handle_window_event(WindowHandler& handler, window_shell::WindowEvent event) {
    using namespace window_shell;
    // Only on_key can turn the close check off.
    bool check_close = true;
    std::visit(
        [&](auto& e) {
            using Event = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<Event, Resized>) {
                if (handler.graphics) handler.graphics->resized(e.size.width, e.size.height);
                follow_window_frame(handler);
                scale_factor_changed(handler);
                window_handler::redraw(handler);
            } else if constexpr (std::is_same_v<Event, ScaleFactorChanged>) {
                scale_factor_changed(handler);
                window_handler::redraw(handler);
            } else if constexpr (std::is_same_v<Event, CloseRequested>) {
                request_close(handler);
            } else if constexpr (std::is_same_v<Event, FileDropped>) {
                // Dropped files are collected here and handed to the studio in before_wait.
                handler.dropped_files.push_back(std::move(e.path));
            } else if constexpr (std::is_same_v<Event, Focused>) {
                window_handler::on_focus(handler, e.focused);
            } else if constexpr (std::is_same_v<Event, ModifiersChanged>) {
                // The stored modifiers are used by later pointer and key events; the events
                // themselves carry none.
                handler.shift = e.shift;
                handler.control = e.control;
                handler.alt = e.alt;
            } else if constexpr (std::is_same_v<Event, KeyboardInput>) {
                check_close = window_handler::on_key(handler, e);
            } else if constexpr (std::is_same_v<Event, ImePreedit> || std::is_same_v<Event, ImeCommit>) {
                if (handler.studio_ui) {
                    const auto kind = std::is_same_v<Event, ImePreedit> ? views::TextInput::Kind::Composing
                                                                        : views::TextInput::Kind::Committed;
                    handler.studio_ui->handle_text_input(views::TextInput{kind, std::move(e.text)},
                                                         handler.seconds_since_start());
                }
                window_handler::redraw(handler);
            } else if constexpr (std::is_same_v<Event, PointerMoved>) {
                window_handler::on_pointer_moved(handler, e.position, e.made_at_ms);
            } else if constexpr (std::is_same_v<Event, PointerLeft>) {
                pointer_moved(handler, window_handler::pointer_input(handler, views::PointerKind::Leave));
            } else if constexpr (std::is_same_v<Event, MouseInput>) {
                window_handler::on_mouse_input(handler, e);
            } else if constexpr (std::is_same_v<Event, MouseWheel>) {
                window_handler::on_wheel(handler, e);
            } else if constexpr (std::is_same_v<Event, ThemeChanged>) {
                window_handler::on_theme(handler, e.theme);
            } else if constexpr (std::is_same_v<Event, RedrawRequested>) {
                render_frame(handler);
            }
        },
        event);
    // close_requested, set by a window request of code 3, is acted on after the event, but not
    // after a key taken raw or a key release.
    if (check_close && handler.close_requested) {
        handler.close_requested = false;
        request_close(handler);
    }
}

void before_wait(WindowHandler& handler) {
    // exchange(false) clears the signal, so each external close signal is handled once.
    if (handler.close_signal && handler.close_signal->exchange(false)) request_close(handler);
    // In measurement mode, a Close check copies any failure, requests a close and skips the rest
    // of the pass.
    if (handler.measure) {
        handler.measurement.on = true;
        const graphics::MeasureCheck check = graphics::check_measurement(handler.measurement, handler.now());
        if (check.kind == graphics::MeasureCheck::Kind::Close) {
            if (check.failure) handler.failure = check.failure;
            request_close(handler);
            return;
        }
    }
    poll_graphics(handler);
    if (handler.instance_folder) {
        // Any handed-over note focuses the window. Projects join the dropped files; links are only
        // written to the journal.
        auto notes = link::read_handed_over_notes(*handler.instance_folder, *handler.undeletable_notes);
        if (!notes.empty() && handler.window) handler.window->focus_window();
        for (auto& note : notes) {
            if (note.project) handler.dropped_files.push_back(std::move(*note.project));
            if (note.link) handler.handed_over_links.push_back(std::move(*note.link));
        }
    }
    const auto now = handler.now();
    const double t = handler.seconds_since_start();
    // Before the studio exists, drops and links stay queued for a later pass.
    if (!handler.studio_ui) return;
    studio::StudioUi& ui = *handler.studio_ui;
    if (!handler.dropped_files.empty()) studio::Studio::handle_file_drop(ui, std::exchange(handler.dropped_files, {}));
    for (const auto& link : std::exchange(handler.handed_over_links, {}))
        journal::write_line(journal::Level::Info, "link", link::describe_handed_over_link(link));

    const bool redraw = ui.update();
    // Measurement counts as animating, so frames keep coming while it runs.
    const bool animating = ui.next_wake_up(t) || handler.measure;
    const bool technical = ui.studio->settings.technical_details;
    // With technical details on, a redraw is forced at most once per forced_frame_interval.
    // Otherwise the window redraws only when the update or an animation asks for it.
    if (technical && now - handler.last_forced_frame >= forced_frame_interval) {
        handler.last_forced_frame = now;
        window_handler::redraw(handler);
    } else if (redraw || animating) {
        window_handler::redraw(handler);
    }

    WaitInputs inputs = wait_inputs(*ui.studio);
    inputs.graphics_opening = handler.graphics && handler.graphics->opening_under_way();
    // Without graphics nothing will ever show the window: the loop paces as
    // if it were shown.
    inputs.window_shown = !handler.graphics || handler.graphics->window_shown();
    inputs.animating = animating;
    // With no wake time the loop waits until the next event.
    const auto until = next_wake(inputs, now, handler.last_forced_frame);
    if (!handler.loop) return;
    if (until)
        handler.loop->set_control_flow(window_shell::ControlFlow::WaitUntil, *until);
    else
        handler.loop->set_control_flow(window_shell::ControlFlow::Wait);
}

}  // namespace morvalet::window
