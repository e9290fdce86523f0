/*
 * Builds the one-line text of an action for tests and the journal. describe visits the action's
 * alternative and writes its kind followed by what it carries. Object ids go through id_text, beat
 * positions through rational_text, command arguments through argument_text, and edits appear only
 * by their kind name. A menu describes each entry's action by calling describe again, so nested
 * menus read as nested brackets.
 */
#include "views/view_model/action.hpp"

#include <fmt/format.h>

#include "commands/edit_kind.hpp"

namespace morvalet::studio {
namespace {

// Replica 2, sequence 17 gives "2:17".
std::string id_text(model::ObjectId id) { return fmt::format("{}:{}", id.replica, id.sequence); }

// Three quarters of a beat gives "3/4", unreduced as the Rational reports it.
std::string rational_text(const units::Rational& r) {
    return fmt::format("{}/{}", r.numerator(), r.denominator());
}

// One overload per CommandArgument alternative. A new alternative without one here stops the visit
// from compiling.
std::string argument_text(const CommandArgument& argument) {
    struct {
        std::string operator()(const CommandArgument::Position& p) const { return "at " + rational_text(p.beats); }
        std::string operator()(const CommandArgument::Track& t) const { return "track " + id_text(t.track); }
        std::string operator()(const CommandArgument::Process& p) const { return fmt::format("process {}", p.id); }
        std::string operator()(const CommandArgument::Bookmark& b) const { return fmt::format("bookmark {}", b.index); }
        std::string operator()(const CommandArgument::SettingsChange& c) const {
            return fmt::format("settings change {} {} {}", c.kind, c.value, c.scale);
        }
        std::string operator()(const CommandArgument::ProjectFolder& f) const { return "folder " + f.folder.string(); }
        std::string operator()(const CommandArgument::ProjectRename& r) const {
            return fmt::format("folder {} as \"{}\"", r.folder.string(), r.name);
        }
        std::string operator()(const CommandArgument::ExportChoices& e) const {
            // Zero-padded to eight hex digits: choices 0x1A gives "export choices 0000001a".
            return fmt::format("export choices {:08x}", e.choices);
        }
        std::string operator()(const CommandArgument::Device& d) const { return "device " + id_text(d.device); }
        std::string operator()(const CommandArgument::PluginChoice& p) const {
            return fmt::format("plug-in {} on track {}", p.id, id_text(p.track));
        }
        std::string operator()(const CommandArgument::SamplePlacement&) const { return "sample"; }
        std::string operator()(const CommandArgument::Divergence& d) const { return fmt::format("divergence {}", d.id); }
        std::string operator()(const CommandArgument::Email& e) const { return "email \"" + e.address + "\""; }
        std::string operator()(const CommandArgument::Code& c) const { return "code \"" + c.code + "\""; }
        std::string operator()(const CommandArgument::CloudProject& c) const { return "cloud project " + c.id; }
        std::string operator()(const CommandArgument::NewTrack& n) const {
            struct {
                std::string operator()(const NewTrackInstrument::Synth& s) const {
                    // A synth without a preset prints "synth " with nothing after it.
                    return "synth " + s.settings.preset.value_or("");
                }
                std::string operator()(const NewTrackInstrument::DrumKit&) const { return "drum kit"; }
                std::string operator()(const NewTrackInstrument::Sampled& s) const {
                    return fmt::format("sampled {}", s.number);
                }
            } instrument;
            // The instrument is a second, inner visit, giving for example: new track "Bass" with
            // drum kit.
            return fmt::format("new track \"{}\" with {}", n.name, std::visit(instrument, n.instrument.value));
        }
    } visitor;
    return std::visit(visitor, argument.value);
}

// Only the edit's kind name is written, never its payload, so two edits of the same kind read
// alike.
std::string edit_text(const command::EditCommand& edit) {
    return std::string(command::kind_name(command::kind_of(edit)));
}

}  // namespace

std::string describe(const Action& action) {
    struct {
        std::string operator()(const Action::Edit& e) const { return "Edit " + edit_text(e.edit); }
        std::string operator()(const Action::Gesture& g) const {
            struct {
                std::string operator()(const GestureStep::Begin&) const { return "Begin"; }
                std::string operator()(const GestureStep::Step& s) const { return "Step " + edit_text(s.edit); }
                std::string operator()(const GestureStep::End&) const { return "End"; }
                std::string operator()(const GestureStep::Cancel&) const { return "Cancel"; }
            } step;
            // A step shows only its edit's kind name, e.g. "Gesture Step" followed by that name.
            return "Gesture " + std::visit(step, g.step.value);
        }
        std::string operator()(const Action::RestoreValue& r) const {
            return fmt::format("RestoreValue {} of {}", command::field_name(r.field.kind), id_text(r.field.object));
        }
        std::string operator()(const Action::UndoMine& u) const {
            std::string text = "UndoMine";
            // Ids keep the vector's order, each after a space: "UndoMine 1:4 1:5".
            for (model::ObjectId id : u.objects) text += " " + id_text(id);
            return text;
        }
        std::string operator()(const Action::GoToPlace& g) const {
            std::string text = "GoToPlace";
            if (g.place.editor_clip) text += " editing " + id_text(*g.place.editor_clip);
            // Empty sets write nothing, not even their name. Tracks {1:4} with no clips or notes
            // gives "GoToPlace tracks 1:4".
            auto list = [&](std::string_view name, const IdSet& ids) {
                if (ids.empty()) return;
                text += fmt::format(" {}", name);
                for (model::ObjectId id : ids) text += " " + id_text(id);
            };
            list("tracks", g.place.tracks);
            list("clips", g.place.clips);
            list("notes", g.place.notes);
            return text;
        }
        std::string operator()(const Action::Note& n) const {
            // The order of this table follows the numbering of NoteEvent::Kind.
            static constexpr std::string_view kinds[] = {"Preview", "On", "Off", "Pedal", "Controller", "Nothing"};
            const NoteEvent& e = n.event;
            // The remainder by 6 keeps the index inside the six-entry table.
            std::string_view kind = kinds[static_cast<std::size_t>(e.kind) % 6];
            // A pedal event writes its byte value where other kinds write the pitch.
            if (e.kind == NoteEvent::Kind::Pedal)
                return fmt::format("Note Pedal {} on {}", e.byte_value, id_text(e.track));
            return fmt::format("Note {} {} on {}", kind, e.pitch, id_text(e.track));
        }
        std::string operator()(const Action::Command& c) const { return "Command " + c.id; }
        std::string operator()(const Action::CommandWithArgument& c) const {
            return fmt::format("Command {} {}", c.id, argument_text(c.argument));
        }
        std::string operator()(const Action::Menu& m) const {
            std::string text = "Menu [";
            // Two entries, with the first disabled, give "Menu [Cut (disabled): Command edit.cut;
            // Paste: Command edit.paste]".
            for (std::size_t i = 0; i < m.menu.entries.size(); ++i) {
                const MenuEntry& entry = m.menu.entries[i];
                if (i > 0) text += "; ";
                text += entry.label;
                if (entry.disabled) text += " (disabled)";
                if (entry.checked) text += " (checked)";
                // Recursion: a submenu entry's action is itself a Menu, so it yields nested
                // brackets.
                if (entry.action) text += ": " + describe(*entry.action);
            }
            return text + "]";
        }
        std::string operator()(const Action::Overlay& o) const {
            if (!o.request) return "Overlay closed";
            // The request's kind is written as its number, not a name.
            return fmt::format("Overlay {}", static_cast<int>(o.request->kind));
        }
        std::string operator()(const Action::OpenPath& o) const { return "OpenPath " + o.path; }
        std::string operator()(const Action::Announcement& a) const {
            return a.choice.dismiss ? "Announcement dismissed" : "Announcement acted on";
        }
        std::string operator()(const Action::KeyBinding&) const { return "KeyBinding"; }
        std::string operator()(const Action::ImportChoice& i) const {
            // A Choose writes its row. Import writes "import", and any other alternative writes
            // "close".
            if (const auto* choose = std::get_if<ImportAction::Choose>(&i.action.value))
                return fmt::format("ImportChoice row {}", choose->row);
            return std::holds_alternative<ImportAction::Import>(i.action.value) ? "ImportChoice import"
                                                                                 : "ImportChoice close";
        }
        std::string operator()(const Action::ForgetRecent& f) const { return "ForgetRecent " + f.folder; }
        std::string operator()(const Action::SampleDrag& s) const { return "SampleDrag " + s.drag.name; }
        std::string operator()(const Action::PlaceSample&) const { return "PlaceSample"; }
        std::string operator()(const Action::Window& w) const { return fmt::format("Window {}", w.code); }
    } visitor;
    return std::visit(visitor, action.value);
}

}  // namespace morvalet::studio
