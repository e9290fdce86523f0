#pragma once
// What views push for the studio to perform, in tag order, and the pop-up
// menu that an action opens (each entry carries the action its choice
// pushes). Views never change the song or the studio themselves.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "commands/edit_command.hpp"
#include "commands/field_value.hpp"
#include "render/geometry.hpp"
#include "units/content_hash.hpp"
#include "views/view_model/boxed.hpp"
#include "views/view_model/command_argument.hpp"
#include "views/view_model/key_binding_change.hpp"
#include "views/view_model/note_event.hpp"
#include "views/view_model/overlay_request.hpp"
#include "views/view_model/selection.hpp"

namespace morvalet::render {
struct Icon;
}

namespace morvalet::studio {

struct Action;

// One step of a live drag: Begin at the first move past the threshold, a
// Step per move with the whole change since the press (it replaces the step
// before), End at the release, or Cancel to drop the provisional change.
struct GestureStep {
    struct Begin {};
    struct Step {
        command::EditCommand edit;
    };
    struct End {};
    struct Cancel {};
    std::variant<Begin, Step, End, Cancel> value;
};

struct MenuEntry {
    std::string label;
    std::vector<std::string> keys;  // key caps of the shortcut, drawn at the right
    std::optional<std::string> description;
    std::optional<std::string> section;  // a heading above the entry where the section changes
    const render::Icon* icon = nullptr;  // icons are told apart by identity
    bool disabled = false;
    bool checked = false;
    Boxed<Action> action;  // pushed when chosen
};

struct PopupMenu {
    std::vector<MenuEntry> entries;
    render::Rect anchor;       // window logical px
    bool align_right = false;  // right edge on the anchor's right edge
    // Where the frame placed it the first time it was drawn; kept after.
    std::optional<render::Rect> placement;
};

// The person's choice on the announcement banner.
struct AnnouncementChoice {
    bool dismiss = false;  // false: act on it
};

// The payloads below are the studio's own; its window work fills them in.
struct SampleDrag {
    model::ContentHash recording;
    std::string name;
};
struct PlaceSample {
    model::ContentHash recording;
    std::optional<model::ObjectId> track;  // none: a new audio track
    units::Rational position;
};

struct Action {
    enum class Kind : std::uint8_t {
        Edit = 0,
        Gesture = 1,
        RestoreValue = 2,
        UndoMine = 3,
        GoToPlace = 4,
        Note = 5,
        Command = 6,
        CommandWithArgument = 7,
        Menu = 8,
        Overlay = 9,
        OpenPath = 10,
        Announcement = 11,
        KeyBinding = 12,
        ImportChoice = 13,
        ForgetRecent = 14,
        SampleDrag = 15,
        PlaceSample = 16,
        Window = 17,
    };

    struct Edit {
        command::EditCommand edit;
    };
    struct Gesture {
        GestureStep step;
    };
    struct RestoreValue {
        command::FieldValue value;  // the earlier value
        command::Field field;
    };
    struct UndoMine {
        std::vector<model::ObjectId> objects;
    };
    struct GoToPlace {
        InterfacePlace place;
    };
    struct Note {
        NoteEvent event;
    };
    struct Command {
        std::string id;
    };
    struct CommandWithArgument {
        std::string id;
        CommandArgument argument;
    };
    struct Menu {
        PopupMenu menu;
    };
    struct Overlay {
        std::optional<OverlayRequest> request;  // none closes the dialog
    };
    struct OpenPath {
        std::string path;  // a file, folder or link
    };
    struct Announcement {
        AnnouncementChoice choice;
    };
    struct KeyBinding {
        KeyBindingChange change;
    };
    struct ImportChoice {
        ImportAction action;
    };
    struct ForgetRecent {
        std::string folder;
    };
    struct SampleDrag {
        studio::SampleDrag drag;
    };
    struct PlaceSample {
        studio::PlaceSample place;
    };
    struct Window {
        std::uint8_t code = 0;
    };

    // The alternatives' indices are the tags.
    std::variant<Edit, Gesture, RestoreValue, UndoMine, GoToPlace, Note, Command, CommandWithArgument, Menu,
                 Overlay, OpenPath, Announcement, KeyBinding, ImportChoice, ForgetRecent, SampleDrag, PlaceSample,
                 Window>
        value;

    Kind kind() const { return static_cast<Kind>(value.index()); }
};

// A one-line text of the action for tests and the journal: the kind and
// what it carries ("Command transport.toggle", "Menu [Cut: Command
// edit.cut; …]"); an edit by its kind name.
std::string describe(const Action& action);

}  // namespace morvalet::studio
