# English: the source language. Every message id the product uses exists here;
# other languages translate what they can and fall back to these.

## Transport

transport-play = Play
transport-stop = Stop
transport-return-to-start = Return to start
transport-loop = Loop
transport-metronome = Metronome
transport-tempo = Tempo
transport-position = Position

## Tracks

track-mute = Mute
track-solo = Solo
track-arm = Arm
track-arm-description = Click to get the track ready to record. Press Record to start a take.
track-arm-notes-description = Click so that the notes you play are recorded on this track when you press Record.
track-armed = Armed
track-armed-description = The track records when you press Record. Click to stop it recording.
track-recording = Recording
track-recording-description = This track is recording now. Stop the transport to keep the take.
track-volume = Volume
track-pan = Pan
track-add = Add

## Common

menu-project = Project menu
action-undo = Undo
action-redo = Redo
settings-interface-size = Interface size
settings-animations = Animations
learn-more = Learn more

## With arguments

clips-selected =
    { $count ->
        [one] { $count } clip selected
       *[other] { $count } clips selected
    }
loading-instrument = Loading { $instrument } · { $percent }%

## Areas of the studio

view-browser = Browser
view-timeline = Timeline
view-editor = Editor
view-inspector = Inspector
view-mixer = Mixer
view-piano-roll = Piano roll
view-launcher = Clip launcher
view-devices = Devices
view-not-built = Not built yet
editor-tab-notes = Notes
editor-tab-mixer = Mixer
editor-tab-keyboard = Keyboard
panel-drag-to-open = Drag to open

## Menus

menu-group-project = Project
menu-group-studio = Studio

## Commands

command-transport-toggle = Play or stop
command-transport-home = Return to start
command-transport-loop = Loop on or off
command-marker-add = Add marker
command-transport-next-marker = Next marker
command-transport-previous-marker = Previous marker
command-transport-tempo-change = Change the tempo at the playhead…
status-tempo-change-at-start = The song's own tempo is set in the transport; a tempo change goes after the start.
marker-name = Marker { $number }
command-marker-remove = Remove marker
command-transport-loop-selection = Loop the selection
status-loop-needs-clips = Select the clips to loop first
command-transport-metronome = Metronome on or off
command-transport-count-in = Count-in
command-transport-tap-tempo = Tap tempo
command-mixer-mono = Listen in mono
command-mixer-forget-overs = Count overs from zero
command-history-undo = Undo
command-history-redo = Redo
command-project-save = Save project
command-project-open = Open project…
command-project-open-file = Open project file…
command-project-save-copy = Save project as file…
command-project-save-copy-description = One .morvalet file with the project and its recordings
command-project-create-shortcut = Create shortcut…
command-project-create-shortcut-description = A small file that opens this project with a double click, wherever you put it
command-project-export-all = Export all projects…
command-project-show-projects = Show projects on disk
command-project-rename-listed = Rename
command-project-export-listed = Export…
command-project-show-listed = Show on disk
command-project-delete-listed = Delete
command-project-restore-listed = Bring back
command-project-import-audio = Load audio…
command-project-import = Import from another program…
command-project-import-description = Makes a new project from a MIDI file, an Ableton Live set or an FL Studio project; the file itself is left as it is
command-project-import-report = What changed in the import
command-project-new = New project
command-project-open-demo = Open the demo project
command-project-close = Close project
command-project-export = Export mix…
command-project-export-midi = Export notes as MIDI
command-project-export-midi-description = The song's notes for another program, a track per part, swing included
command-track-add-synth = Add synth track
command-track-add-drums = Add drum track
command-track-add-audio = Add audio track
command-track-remove = Delete track
command-track-duplicate = Duplicate track
track-name-copy = { $name } copy
command-track-group = Group tracks
command-track-group-description = Puts the selected tracks under one group track that mixes them together
command-track-shared-reverb = Add shared reverb
command-track-shared-reverb-description = Adds one reverb track that the other tracks send to, so they sit in the same room
track-name-group = Group
track-name-shared-reverb = Shared reverb
command-track-arm = Arm track for recording
command-track-capture-played = Capture what was played
command-track-capture-played-description = Makes a clip of the notes you just played, even though nothing was recording
command-edit-copy = Copy
command-edit-cut = Cut
command-edit-paste = Paste
command-edit-deselect = Select nothing
command-view-browser = Show or hide the browser
command-view-inspector = Show or hide the inspector
command-view-bottom-panel = Show or hide the bottom panel
command-view-shortcuts = Keyboard shortcuts…
command-view-settings = Settings…
command-view-palette = Command palette
command-note-input-toggle = Musical typing on or off

## Status bar

status-ready = Ready
status-last-edit = Last edit: { $edit }
status-audio-off = Audio off · press { $key }
status-saved = Saved
process-loading-instrument = Loading { $instrument }
process-saving = Saving project
process-exporting = Exporting { $name }
process-instruments-missing = Instruments folder not found
status-not-built = { $name } is not built yet
status-audio-not-opened = Sound is off, the device did not open: { $reason }
status-audio-dropouts =
    { $count ->
        [one] { $count } dropout
       *[other] { $count } dropouts
    }
status-audio-lost = The audio device went away · press Space to reconnect
process-instrument-unusable = The instrument's files could not be read
process-installing-instrument = Downloading { $instrument }
process-instrument-unreachable = The instrument library cannot be reached
process-catalogue-unreachable = Instrument library offline
process-catalogue-newer = The instrument library needs a newer Morvalet
process-catalogue-newer-description = The list of instruments was made for a newer Morvalet. Update Morvalet to see all of it.
process-cancel = Cancel

## New tracks

track-name-synth = Synth
track-name-drums = Drums
track-name-audio = Audio
track-add-audio-description = A new track for recordings and audio files

## Settings menu

settings-technical-details = Technical details
settings-animations-on = On
settings-animations-reduced = Reduced
settings-animations-off = Off
settings-size-smaller = Smaller
settings-size-larger = Larger

## Editing commands

clip-duplicate = Duplicate
clip-split = Split
edit-delete = Delete
note-quantize = Quantize notes
note-humanize = Humanize notes
edit-select-all = Select all

## Arrangement

arrangement-tracks = Tracks
arrangement-duplicate = Duplicate
arrangement-split = Split at playhead
arrangement-copy = Copy
arrangement-cut = Cut
arrangement-paste = Paste
arrangement-delete = Delete
clip-name-notes = Notes
clip-name-take = Take
clip-name-capture = Capture

## Note editor

note-editor-quantize = Quantize
note-editor-humanize = Humanize
note-editor-velocity = Velocity
note-editor-grid = Grid
note-editor-strength = Strength
note-editor-swing = Swing
note-editor-swing-description = The song's swing: every second sixteenth plays late, up to the triplet at 100 %
note-editor-key = Key
note-editor-key-none = No key
note-editor-key-description = The song's key. Notes outside it are shaded, and the scale shows which notes fit.
note-editor-key-style = Key style
note-editor-layout = Layout
note-editor-steps-unavailable = Too many steps to show as pads. Pick a coarser grid, or switch to the piano roll.
note-editor-nothing-open = Double-click a clip to edit its notes.
note-editor-audio-clip = This clip is a recording; it has no notes to edit.
note-editor-empty-clip = No notes yet. Double-click to add one.
note-editor-notes =
    { $count ->
        [one] { $count } note
       *[other] { $count } notes
    }
note-editor-selected = { $count } selected

## Panels

inspector-empty = Select a track to see its settings.
inspector-section-mix = Mix
inspector-section-instrument = Instrument
inspector-kind-instrument = Instrument track
inspector-kind-audio = Audio track
inspector-kind-group = Group track
inspector-kind-master = Master
track-color = Color
track-rename = Rename
track-volume-description = How loud the track is in the mix. Reset returns to 0 dB.
track-pan-description = Where the track sits between left and right. Reset returns to the middle.
send-to = to { $track }
send-level-description = How much of this track goes to the other track. Drag to change it.
instrument-synth = Synth
instrument-synth-drums = Synth Drums
instrument-none = No instrument
instrument-group-synth = Synth
instrument-group-plugins = Plugins
instrument-group-drums = Drums and percussion
instrument-not-in-catalogue = This instrument is not in the catalogue on this computer
instrument-state-available = Recordings load when the studio starts audio.
instrument-state-loading = Loading recordings · { $percent } %
instrument-state-ready = Ready
instrument-state-not-installed = Not on this computer yet. The recordings download when a track plays it.
instrument-state-installing = Downloading recordings · { $percent } %
instrument-state-unreachable = The instrument library cannot be reached. The track is silent until it can; the studio keeps trying.
instrument-state-failed = Could not load the recordings. The track is silent.
synth-cutoff = Cutoff
synth-cutoff-description = How bright the sound is: lower cuts the high frequencies away.
synth-resonance = Resonance
synth-resonance-description = Lifts the frequencies around the cutoff, for a sharper, ringing tone.
synth-envelope = Envelope
synth-envelope-description = How loudness changes over each note: attack, decay, sustain and release.
synth-attack = Attack
synth-attack-description = How long a note takes to reach full loudness after it starts.
synth-decay = Decay
synth-decay-description = How long the note takes to fall from full loudness to the sustain level.
synth-sustain = Sustain
synth-sustain-description = The level a held note stays at.
synth-release = Release
synth-release-description = How long the sound fades after the note ends.
synth-detune = Detune
synth-detune-description = Spreads the voices slightly apart in pitch for a fuller sound.
synth-saw = Saw
synth-square = Square
synth-triangle = Triangle
synth-sine = Sine
drums-decay = Decay
drums-decay-description = How long each drum rings before it fades.
drums-tone = Tone
drums-tone-description = Darker or brighter drums.
mixer-empty = No tracks yet.
mixer-master = Master
keyboard-musical-typing = Musical typing
keyboard-musical-typing-description = Play the selected track from the laptop keyboard. While it is on, the letter keys are notes instead of shortcuts.
keyboard-no-instrument = Select an instrument track to play it
keyboard-octave = Octave
keyboard-range = { $lowest } to { $highest }
keyboard-dynamics = Dynamics
keyboard-dynamics-description = How hard the laptop keys strike. Arrow up and down change it, Shift adds an accent.
keyboard-pedal = Pedal
keyboard-pedal-description = Hold Tab while musical typing is on. A MIDI keyboard uses its own pedal.
keyboard-midi-none = No MIDI keyboard found
browser-tab-samples = Samples
browser-tab-project = Project
browser-import = Load audio…
browser-import-description = Places them on the selected audio track at the playback cursor, or on a new one.
browser-library-link = Find samples in the library
browser-no-recordings = Audio files you load appear here. WAV, MP3, FLAC and OGG work.
browser-empty-project = No tracks yet.
browser-clip-count =
    { $count ->
        [one] { $count } clip
       *[other] { $count } clips
    }

## Palette and dialogs

palette-placeholder = Run a command
palette-no-match = No command matches “{ $query }”. Every feature is reachable here: if it is missing, it does not exist yet.
palette-count =
    { $count ->
        [one] command
       *[other] commands
    }
palette-count-more = commands, scroll for more
palette-move = move
palette-run = run
command-group-transport = Transport
command-group-history = Project
command-group-project = Project
command-group-track = Track
command-group-clip = Clip
command-group-edit = Edit
command-group-note = Notes
command-group-view = View
command-group-note-input = Keyboard
command-group-marker = Markers
command-group-mixer = Mixer
command-group-idea = Project
dialog-done = Done
settings-title = Settings
settings-category-interface = Interface
settings-category-audio = Audio
settings-category-updates = Updates
settings-category-privacy = Privacy
settings-category-storage = Storage
settings-theme = Theme
settings-theme-previous = Previous theme
settings-theme-next = Next theme
settings-appearance-system = System
settings-appearance-light = Light
settings-appearance-dark = Dark
settings-theme-description = Colours, text sizes and corners. Every theme has a light and a dark side; with System, the studio changes sides when your computer does. Your own themes are TOML files in the themes folder.
settings-open-themes-folder = Open themes folder
settings-theme-not-toml = { $theme }: line { $line } is not TOML, so Morvalet is shown instead.
settings-theme-newer = { $theme } was made for a newer Morvalet, so Morvalet is shown instead.
settings-theme-missing = { $theme } is no longer in the themes folder, so Morvalet is shown instead.
settings-theme-not-applied = Not applied from { $theme }: { $names }.
status-themes-folder-not-opened = The themes folder could not be opened: { $reason }
settings-check-for-updates = Tell me when a newer version exists
settings-show-notices = Show notices from Morvalet
settings-publisher-description = Who made this theme.
settings-show-activity-in-discord = Show in Discord that I am making music
settings-show-activity-in-discord-description = Lets your chat program show that you are making music in Morvalet.
settings-show-project-in-discord = Include the project's name, tempo and key
settings-show-project-in-discord-description = Off, people only see that you are making music; on, they also see the open project's name, tempo and key, so leave it off for a song that is not public yet.
offer-discord-title = Show in Discord that you are making music?
offer-discord-sentence = Your Discord profile would say “Making music” and for how long. Project names stay private.
offer-discord-accept = Show
offer-discord-decline = No, thanks
settings-interface-size-description = Makes text, controls and spacing larger or smaller together. Remembered on this computer; the layout for your window width does not change.
settings-language = Language
settings-language-description = The language of the studio's text. System follows this computer's language; a change applies at once.
language-system = System
language-name = English
settings-animations-description = Menus, panels and meters move briefly to show where things come from. Reduced keeps colour changes only; off stops all movement and saves a little processor time.
settings-technical-details-description = Shows processor load in the transport bar, and sample rate and latency in the status bar. Off by default: working audio needs no numbers.
settings-input = Recording input
settings-input-default = System default
settings-input-previous = Previous input
settings-input-next = Next input
settings-input-monitoring = Hear the input while a track is armed
settings-input-description = Takes are recorded from this input. Hearing it plays what it picks up through the armed track, at that track's level; off by default, because a microphone that hears the speakers howls.
settings-motion-on = On
settings-motion-reduced = Reduced
settings-motion-off = Off
shortcuts-title = Keyboard shortcuts
shortcuts-taken = { $key } already runs { $command }. Use it here instead? { $command } will have no shortcut.
shortcuts-use-here = Use it here
shortcuts-keep-there = Keep it there
shortcuts-refused-tab = Tab moves between controls and cannot be a shortcut
shortcuts-press-keys = Press keys…
shortcuts-no-key = None
shortcuts-change = Change
shortcuts-reset = Reset
shortcuts-clear = Remove shortcut
shortcuts-reset-all = Reset all
export-title = Export mix
export-range = Range
export-whole-song = Whole song
export-loop = Loop range
export-format = WAV, 48 kHz stereo
export-24-bit = 24-bit
export-32-bit-float = 32-bit float
export-start = Export
export-starting = Starting…
export-done = Saved as { $path }
export-cancelled = Export cancelled, nothing was saved
project-import-title = Import { $name }
project-import-report-title = What changed in { $name }
project-import-summary = { $tracks }, { $notes }, { $tempo } BPM, { $signature }
project-import-summary-recordings = { $tracks }, { $notes }, { $recordings }, { $tempo } BPM, { $signature }
project-import-count-tracks =
    { $count ->
        [one] 1 track
       *[other] { $count } tracks
    }
project-import-count-recordings =
    { $count ->
        [one] 1 recording
       *[other] { $count } recordings
    }
project-import-parts = Choose what plays each part
project-import-parts-chosen = What plays each part now
project-import-left-behind = What stays behind
project-import-left-behind-report = What stayed behind
project-import-note = Makes a new project. The file stays as it is.
project-import-import = Import
project-import-importing = Importing…
project-import-cancel = Cancel
project-import-close = Close
project-import-description = Makes a new project from this file with the sounds chosen here.
project-import-part-notes =
    { $count ->
        [one] 1 note
       *[other] { $count } notes
    }
project-import-part-asks = { $notes }, asks for { $sound }
project-import-part-had = { $notes }, played by { $sound }
project-import-part-had-missing = { $notes }, played by { $sound }, which is not on this computer
project-import-sound-drums = General MIDI drums
project-import-sound-none = Nothing plays its notes
project-import-signature-changes =
    { $count ->
        [one] The time signature changes once in the song; a project has one, so the first one is used.
       *[other] The time signature changes { $count } times in the song; a project has one, so the first one is used.
    }
project-import-signature-not-kept = The song is in { $signature }, which a project cannot hold, so it is in 4/4 here. The notes stay where they are.
project-import-tempo-not-kept = A tempo of { $tempo } BPM is outside a project's range, so the tempo before it carries on.
project-import-pedal = The sustain pedal stays behind, so held notes end sooner: { $tracks }.
project-import-expression = Pitch bends and pressure stay behind: { $tracks }.
project-import-sound-changes = These parts change sound partway through; they keep their first sound: { $tracks }.
project-import-lyrics = The lyrics stay behind.
project-import-notes-ended =
    { $count ->
        [one] 1 note had no end in the file, so it ends where its track ends.
       *[other] { $count } notes had no end in the file, so they end where their tracks end.
    }
project-import-cut-short = The file ends early. Everything up to that point is here.
project-import-track-left-out = { $track } could not be made and was left out.
project-import-clip-left-out = { $track }: the clip { $clip } could not be placed and was left out.
project-import-curve-left-out = { $track }: the automation of a fader or pan could not be kept.
project-import-fader-not-kept = { $track }: the fader was set beyond a track's range, so it is at its usual level.
project-import-effects = Effects left out on { $track }: { $effects }.
project-import-returns = Return tracks stay behind, with their effects and the sends to them: { $tracks }.
project-import-session-left-out =
    { $count ->
        [one] 1 clip in Session View stays behind.
       *[other] { $count } clips in Session View stay behind.
    }
project-import-session-laid-out =
    { $count ->
        [one] The song was in Session View, so its 1 clip is laid out on the timeline.
       *[other] The song was in Session View, so its { $count } clips are laid out scene after scene.
    }
project-import-device-curves = Automation of effects, sends and the main fader stays behind: { $tracks }.
project-import-clip-curves = Automation drawn inside clips stays behind: { $tracks }.
project-import-muted-clips =
    { $count ->
        [one] 1 clip that was turned off stays behind.
       *[other] { $count } clips that were turned off stay behind.
    }
project-import-tempo-glides = The tempo glides in the song; here it changes step by step, on each beat.
project-import-warping =
    { $count ->
        [one] 1 clip changes speed along its recording; here it holds one speed.
       *[other] { $count } clips change speed along their recordings; here each holds one speed.
    }
project-import-pitch =
    { $count ->
        [one] 1 clip is moved in pitch by more than two octaves or by cents; here that move is left out.
       *[other] { $count } clips are moved in pitch by more than two octaves or by cents; here that move is left out.
    }
project-import-repeats = { $track }: the clip { $clip } repeats too many times to write out in full, so it plays once.
project-import-recording-missing =
    { $count ->
        [one] { $name } could not be found, so its clip is left out.
       *[other] { $name } could not be found, so its { $count } clips are left out.
    }
project-import-recording-not-audio = { $name } is in a format this studio cannot read, so its clips are left out.
project-import-recording-too-large = { $name } is too large to bring in, so its clips are left out.
project-import-recording-not-stored = { $name } could not be copied into the project, so its clips are left out.
project-import-plugin-settings = These plugins come across with their default settings; what was set inside them stays behind: { $plugins }.
project-import-patterns-laid-out =
    { $count ->
        [one] The song was never placed in the playlist, so its 1 pattern is placed at the start.
       *[other] The song was never placed in the playlist, so its { $count } patterns are laid out one after the other.
    }
project-import-muted-clips-kept =
    { $count ->
        [one] 1 clip was muted in the playlist; here it plays.
       *[other] { $count } clips were muted in the playlist; here they play.
    }
project-import-automation-clips =
    { $count ->
        [one] 1 automation clip stays behind.
       *[other] { $count } automation clips stay behind.
    }
project-import-arrangements =
    { $count ->
        [one] 1 more arrangement stays behind; the first one comes across.
       *[other] { $count } more arrangements stay behind; the first one comes across.
    }
project-import-notes-outside =
    { $count ->
        [one] 1 note is too high for a project and stays behind.
       *[other] { $count } notes are too high for a project and stay behind.
    }
project-import-mixer = The mixer's levels, panning and routing stay behind, and so does what was set on each channel: level, pan, filter, delay, arpeggio, envelopes, stretching and time offset. Every track starts at its usual level.
project-import-grooves =
    { $count ->
        [one] 1 clip was played to a groove; here it plays straight, so its timing and accents change.
       *[other] { $count } clips were played to a groove; here they play straight, so their timing and accents change.
    }
project-import-chance =
    { $count ->
        [one] 1 note played by chance or with varying velocity; here it plays every time, as written.
       *[other] { $count } notes played by chance or with varying velocity; here they play every time, as written.
    }
project-import-timing-offset = These tracks played ahead of the beat or behind it; here they sit on it: { $tracks }.
project-import-split-pan = The left and right of these tracks were panned apart; here each has one pan: { $tracks }.
project-import-crossfader = The crossfader stays behind, so these tracks play at full level: { $tracks }.
project-import-routing = These tracks were routed to something other than the main output; here they go directly to it: { $tracks }.
project-import-takes = Takes that were not chosen for the song stay behind: { $tracks }.
project-import-curves-straightened = Curved fader moves and fades become straight lines here: { $tracks }.
project-import-main-pan = The whole song was panned; here it sits in the middle.
project-import-scene-tempos =
    { $count ->
        [one] 1 scene set its own tempo or time signature; here the song keeps one.
       *[other] { $count } scenes set their own tempo or time signature; here the song keeps one.
    }
project-import-controllers = Modulation, expression and other controller moves stay behind, so these parts sound plainer: { $tracks }.
project-import-system-messages =
    { $count ->
        [one] 1 message meant for a particular synthesizer stays behind.
       *[other] { $count } messages meant for a particular synthesizer stay behind.
    }
project-import-note-slides =
    { $count ->
        [one] 1 slide note starts on its own here instead of gliding from the note before.
       *[other] { $count } slide notes start on their own here instead of gliding from the note before.
    }
project-import-note-settings =
    { $count ->
        [one] What was set on 1 note stays behind: pan, fine pitch or modulation.
       *[other] What was set on { $count } notes stays behind: pan, fine pitch or modulation.
    }
project-import-tuning = These parts were tuned away from their notes; here they sound as written: { $tracks }.
project-import-song-tuning =
    { $count ->
        [one] The whole song was tuned { $amount } cent away; here it is at concert pitch.
       *[other] The whole song was tuned { $amount } cents away; here it is at concert pitch.
    }
project-import-swing = The swing of the song stays behind, so its notes play straight.
project-import-pattern-curves =
    { $count ->
        [one] Automation recorded inside 1 pattern stays behind.
       *[other] Automation recorded inside { $count } patterns stays behind.
    }
project-import-samples = { $track }: the samples it played stay behind. Its notes are here, but they will be played by { $sound }, so it will not sound like the original.
project-import-samples-unplayed = { $track }: the samples it played stay behind. Its notes are here, but nothing plays them until you choose a sound.
project-import-samples-off-kit =
    { $track }: the samples it played stay behind, and { $sound } has drums on only a few keys. { $count ->
        [one] 1 of its { $notes } makes no sound.
       *[other] { $count } of its { $notes } make no sound.
    }
project-import-samples-silent = { $track }: the samples it played stay behind, and none of its notes fall on a key { $sound } has a drum on. You will hear nothing from this part until you choose another sound.
project-import-off-kit =
    { $track }: { $sound } has drums on only a few keys. { $count ->
        [one] 1 of its { $notes } makes no sound.
       *[other] { $count } of its { $notes } make no sound.
    }
project-import-kit-silent = { $track }: none of its notes fall on a key { $sound } has a drum on. You will hear nothing from this part until you choose another sound.
project-import-newer = Saved by { $version }, a newer version than this studio knows. Compare the song with the original.
project-import-tempo-out-of-range = A tempo of { $tempo } BPM is outside a project's range, so the song keeps the usual tempo.
project-import-main-volume = The main output's level was set beyond its range, so it is at its usual level.
project-import-synth-setting = { $track }: the synth's “{ $setting }” of { $value } is outside its range, so it is at its usual value.
project-import-filter-envelope = Filter envelope
project-import-drum-kit-settings = { $track }: the drum kit's decay or tone is outside its range, so the kit plays with its usual settings.
project-import-instrument-unknown = { $track }: the instrument { $name } is not one this studio knows, so the track plays no instrument.
project-import-instrument-unnamed = { $track }: the instrument has no name, so the track plays no instrument.
project-import-notes-left-out =
    { $count ->
        [one] { $track }: in the clip { $clip }, a note a project cannot hold is left out: pitch { $pitch } on beat { $beat }.
       *[other] { $track }: in the clip { $clip }, { $count } notes a project cannot hold are left out; the first is pitch { $pitch } on beat { $beat }.
    }
project-import-clip-recording-missing = { $track }: the recording of the clip { $clip } is not in the file, so the clip is left out.
project-import-clip-offset = { $track }: the clip { $clip } starts at a place its recording does not have, so it is left out.
project-import-clip-level = { $track }: the level of the clip { $clip } is not a number, so the clip is left out.
project-import-edit-refused = “{ $edit }” could not be done, so it is left out: { $reason }
project-import-sample-missing = { $name } is not in the file, so its clips are left out.
status-project-imported = { $name } is imported.
status-project-imported-with-remarks = { $name } is imported, with changes.
status-no-import-report = No project has been imported since the studio started.
status-import-not-recognised = { $name } is not a MIDI file, an Ableton Live set or an FL Studio project.
status-import-damaged = { $name } is damaged and cannot be imported.
status-import-too-large = { $name } is too big for a project, so it was not imported.
status-import-empty = { $name } holds no notes, so there is nothing to import.
status-import-unreadable = { $name } could not be read: { $reason }
status-import-not-written = The project could not be written: { $reason }
open-project-title = Projects
open-project-none = No projects yet. New project starts one.
open-project-reading = Reading your projects…
open-project-with-recordings = with recordings
open-project-open-description = Opens the chosen project.
open-project-rename = Rename
open-project-rename-description = Gives the chosen project a new name. Its shortcuts keep opening it.
open-project-export = Export…
open-project-export-description = Writes the chosen project and its recordings as one .morvalet file: the way to take it to another computer.
open-project-show = Show on disk
open-project-show-description = Opens the folder where Morvalet keeps the chosen project. Copying the files there does not take the song along; export it instead.
open-project-delete = Delete
open-project-delete-description = Moves the chosen project out of the list. It can be brought back from here for 30 days, then it is gone.
open-project-restore = Restore
open-project-restore-description = Brings the chosen project back into the list, as it was when it was deleted.
open-project-deleted = Deleted · { $age }
open-project-browse-description = Opens a .morvalet file from elsewhere, such as one sent to you, and adds it to your projects.
open-project-current = Open now
open-project-open = Open
age-just-now = Just now
age-minutes = { $count } min ago
age-hours = { $count } h ago
age-days =
    { $count ->
        [one] { $count } day ago
       *[other] { $count } days ago
    }
process-all = All processes
transport-time-signature = Time signature
inspector-section-recorded = Recorded
inspector-audio-hint = Drop audio files onto this track in the arrangement, or load them from the browser. To record the microphone, arm the track with the round button in its header and press play.
control-gesture-hint = Drag vertically, Shift for fine steps. Double-click to type a value, { $key }+click to reset.
drums-key-kick = Kick
drums-key-snare = Snare
drums-key-clap = Clap
drums-key-closed-hat = Closed hat
drums-key-open-hat = Open hat
drums-key-kick-2 = Kick 2
drums-key-side-stick = Side stick
drums-key-snare-2 = Snare 2
drums-key-floor-tom-low = Floor tom low
drums-key-floor-tom-high = Floor tom high
drums-key-pedal-hat = Pedal hat
drums-key-tom-low = Tom low
drums-key-tom-low-mid = Tom low mid
drums-key-tom-high-mid = Tom high mid
drums-key-crash = Crash
drums-key-tom-high = Tom high
drums-key-ride = Ride
drums-key-china = China
drums-key-ride-bell = Ride bell
drums-key-tambourine = Tambourine
drums-key-splash = Splash
drums-key-cowbell = Cowbell
drums-key-crash-2 = Crash 2
drums-key-vibraslap = Vibraslap
drums-key-ride-2 = Ride 2
drums-key-bongo-high = Bongo high
drums-key-bongo-low = Bongo low
drums-key-conga-high-muted = Conga high muted
drums-key-conga-high = Conga high
drums-key-conga-low = Conga low
drums-key-timbale-high = Timbale high
drums-key-timbale-low = Timbale low
drums-key-agogo-high = Agogo high
drums-key-agogo-low = Agogo low
drums-key-cabasa = Cabasa
drums-key-maracas = Maracas
drums-key-whistle-short = Whistle short
drums-key-whistle-long = Whistle long
drums-key-guiro-short = Guiro short
drums-key-guiro-long = Guiro long
drums-key-claves = Claves
drums-key-wood-block-high = Wood block high
drums-key-wood-block-low = Wood block low
drums-key-cuica-muted = Cuica muted
drums-key-cuica-open = Cuica open
drums-key-triangle-muted = Triangle muted
drums-key-triangle-open = Triangle open
browser-import-label = Load audio files
browser-library-label = Morvalet sample library
browser-library-description = Free instruments and samples with clear licences, ready to use in your tracks. Opens in your web browser.
browser-sample-description = Drag it onto a track to place it there. Double-click places it at the playback cursor, on the selected audio track or a new one.
browser-no-match = No sample matches “{ $query }”.
browser-search-samples = Search samples
browser-search-project = Search project
browser-clip-notes = notes
browser-clip-audio = audio
browser-kept-with-project = Kept with the project
browser-sample-count =
    { $count ->
        [one] { $count } sample
       *[other] { $count } samples
    }
status-audio-off-no-key = Audio off
status-every-command = Every command is in the command palette
status-clip-on-track = { $clip } on { $track }
status-musical-typing = Musical typing
status-musical-typing-key = Musical typing · { $key } to turn off
hint-quantize = { $key } to quantize
hint-delete = { $key } to delete
hint-duplicate = { $key } to duplicate
hint-split = { $key } to split
hint-open-commands = { $key } to open commands
hint-play = { $key } to play
notes-selected =
    { $count ->
        [one] { $count } note selected
       *[other] { $count } notes selected
    }
process-running = { $count } running
process-failed = { $count } failed
process-count =
    { $count ->
        [one] { $count } process
       *[other] { $count } processes
    }
menu-project-description = Save and open projects, export the mix, shortcuts, settings.
transport-loop-on = Loop is on
transport-loop-off = Loop is off
transport-record-description = Plays the song and records onto the armed track, or the selected one. Press again to keep the take.
transport-loop-description = Repeat the marked range of the ruler while playing.
transport-metronome-on = Metronome is on
transport-metronome-off = Metronome is off
transport-metronome-description = Clicks on every beat while playing, accented on the bar.
transport-count-in-off = Count-in is off
transport-count-in-bars =
    { $count ->
        [one] Count-in: one bar
       *[other] Count-in: { $count } bars
    }
transport-count-in-description = Before a take, plays bars of metronome so you hear the beat before you come in. Click for none, one bar or two.
transport-tap-tempo = Tap tempo
transport-tap-tempo-description = Tap along to the beat, here or with the key: the song takes the tempo you tap.
transport-position-description = Bar, beat and tick of the playhead. A beat has 960 ticks.
transport-tempo-description = Drag vertically, Shift for fine steps. Double-click to type a value.
transport-tempo-unit = BPM
transport-time-signature-description = Beats in a bar, and which note is the beat. Notes keep their positions when it changes.
transport-project-name = Project name
transport-project-name-description = Double-click to rename. Exports are named after it.
transport-commands = Commands
transport-commands-description = Every action, searchable.
transport-load = CPU
transport-load-label = Audio load
transport-load-description = Share of each audio block's time budget spent rendering. Near 100% the sound starts to crackle.
transport-load-off-description = The sound device is not open. Press play to try it again.
transport-load-under-one = <1%
transport-load-percent = { $percent }%
transport-memory = RAM
transport-memory-label = Memory
transport-memory-description = Memory the studio holds right now. Plugins run on their own and are not counted here.
transport-frames = FPS
transport-frames-label = Frames per second
transport-frames-description = How many times the window was drawn in the last second. The studio draws only when something changes, so a still screen reads low.
action-undo-edit = Undo: { $edit }
action-nothing-to-undo = Nothing to undo
action-nothing-to-redo = Nothing to redo
command-project-export-description = Render the song to a WAV file
command-view-shortcuts-description = See and change every key
command-view-settings-description = Interface size, animations, technical details
window-minimize = Minimize
window-maximize = Maximize
window-restore = Restore
window-close = Close
keyboard-musical-typing-on = Musical typing is on
keyboard-octave-down = Octave down
keyboard-octave-up = Octave up
keyboard-octave-description = The arrow keys do the same while musical typing is on.
keyboard-midi-none-description = Plug one in: it is picked up without restarting.
keyboard-midi-problem-description = MIDI input cannot be used right now, so no MIDI keyboard plays here. Morvalet looks again every minute.
keyboard-midi-connected-description = Plays the selected track with real velocity and its own sustain pedal.
dialog-close = Close
shortcuts-search = Find a command or a key
shortcuts-no-match = No command matches “{ $query }”.
shortcuts-saved = Saved on this computer.
shortcuts-press-the-keys = Press the new keys
shortcuts-escape-keeps = Esc keeps the current one.
export-span = { $from } to { $to } · { $length }
export-whole-song-detail = { $span }, plus the ringing tail
export-24-bit-detail = Opens everywhere. Anything above 0 dB is clipped.
export-32-bit-float-detail = Keeps peaks above 0 dB, for further mixing or mastering.
export-rendering = Rendering · { $percent } %
export-failed = Export failed: { $reason }
export-again = Export again
export-note = Muted tracks are left out.
export-loudness = Loudness
export-as-it-is = As it is
export-as-it-is-detail = The level is left exactly as it sounds here.
export-streaming = For streaming
export-streaming-detail = Set to the -14 LUFS services play songs at, peaks under -1 dB. No limiter is added.
export-files = Files
export-mix-only = The mix
export-mix-only-detail = One file of the whole song.
export-stems = The mix and its parts
export-stems-detail = Also one file per top-level track, as long as the mix: together they are the mix.
open-project-browse = Browse…
instrument-custom-synth = Custom synth
instrument-custom-synth-description = An edited synth sound
instrument-synth-drums-description = Synthesized drum kit on General MIDI keys
instrument-group-keys = Keys
instrument-group-strings = Strings
instrument-group-winds = Winds and brass
instrument-group-mallets = Mallets
instrument-group-plucked = Plucked
inspector-section-drums = Drums
tooltip-learn-more = Learn more
product-wordmark = morvalet
start-section-start = Start
start-section-recent = Recent projects
start-recent-none = Projects you open appear here.
start-recent-missing = Missing
start-recent-missing-description = It is no longer among your projects: it was deleted, or it is on another computer. Restore it from Projects, or remove it from the list.
start-recent-remove = Remove from the list
start-recent-remove-description = The project itself stays on the disk.
start-menu = Shortcuts and settings
start-drop-needs-project = Open or create a project first, then drop audio onto it.

## Jobs and take/project sentences

process-saving-take = Saving the take
undo-nothing-left = Nothing left to undo of "{ $edit }": it has been changed since
undo-refused = "{ $edit }" cannot be undone: something was built on it since. Undo moves on to the edit before it
redo-refused = That cannot be redone: something was built on it since
dialog-already-open = A file dialog is already open. Answer or close it first
dialog-answer-for-another-project = That was chosen for another project, which is no longer open. Nothing was done
status-file-chooser-failed = No file chooser could be opened: { $reason }
job-cancelled-on-leaving = Cancelled when the project was closed: { $name }
process-tidying-store = Clearing out old history
process-recovering-take = Recovering a take
process-opening = Opening { $name }
process-saving-copy = Saving a copy of { $name }
process-reading-projects = Reading your projects
process-renaming-project = Renaming { $name }
process-exporting-projects = Exporting projects
process-writing = Writing { $name }
process-importing = Importing { $name }
process-scanning-plugins = Looking for plugins
process-loading-plugin = Loading { $name }
status-plugin-not-found = That plugin is no longer on this computer
process-importing-files = Importing { $count } files
process-pasting = Bringing over the recordings of what was copied
status-copy-saved = A copy was saved as { $path }
status-take-recovered = A take that was being recorded when the studio last stopped was recovered
status-project-recovered = Part of that project could not be read from the disk (edits lost: { $edits }, recordings lost: { $recordings }). What could be read is open as a new project, { $name }. The damaged folder was not changed
status-project-was-a-copy = This folder is a copy of a project that is still on this computer. It is now a project of its own: what is done here stays here, and the original is as it was
status-job-for-another-project = Something finished for a project that is no longer open; nothing was changed
status-input-lost = The input device went away; the take ends where it stopped
status-close-refused = Not closed: the project could not be saved ({ $reason }). Close again to leave without saving.
status-close-refused-work = Not closed: work is still running ({ $jobs }). Close again to cancel it and leave.
status-export-instrument-loading = { $instrument } is still loading; export again when it has finished
status-export-instrument-missing = { $instrument } is not on this computer and is missing from the exported file
export-silent-not-installed = { $instrument } is silent in the file: it is not on this computer.
export-silent-unreachable = { $instrument } is silent in the file: the instrument library cannot be reached.
export-silent-failed = { $instrument } is silent in the file: its recordings could not be loaded.
export-silent-plugin-not-finite = { $plugin } on { $track } is silent in the file in places: it put out invalid samples, first at { $time }.
export-silent-plugin-failed = { $plugin } on { $track } is silent in the file in places: it reported an error while playing, first at { $time }.
status-export-silent = Exported { $name }. It is silent, so there was nothing to measure.
status-export-measured = Exported { $name } at { $loudness } LUFS, peaking at { $peak } dB.
status-export-turned-down = Exported { $name }, turned down by { $change } dB to { $loudness } LUFS, as streaming services would.
status-export-turned-up = Exported { $name }, turned up by { $change } dB to { $loudness } LUFS.
status-export-short = Exported { $name } at { $loudness } LUFS: { $short } dB quieter than streaming plays, because turning it up further would clip. A Limiter on the master makes it louder.
status-export-clips = Exported { $name }, but it goes { $over } dB over full scale and clips. Turn the master down or put a Limiter on it.
status-export-clips-track = Exported { $name }, but it goes { $over } dB over full scale and clips. The loudest track is { $track }. Turn the master down or put a Limiter on it.

# Commands a view runs on the thing it names
command-transport-play = Play
command-transport-record = Record
command-transport-stop = Stop
command-transport-seek = Move the cursor
command-track-add = Add track
command-device-add-plugin = Add plugin
command-device-open-window = Open the plugin's window
command-device-restart-plugin = Restart the plugin
command-sample-place = Place the sample
command-project-export-start = Export
command-project-open-folder = Open the folder
command-process-cancel = Cancel
command-settings-change = Change the setting
status-needs-telling = { $name }: nothing was given to act on

## Devices of a track

device-synth-description = The built-in synthesizer: a few knobs from soft pads to sharp leads.
device-sampler-description = Plays recorded instruments: each key plays recordings of a real instrument.
device-sampler-instrument-description = The recorded instrument this sampler plays.
synth-waveform = Waveform
synth-waveform-description = The basic shape of the sound, from smooth to buzzing.
synth-preset = Preset
synth-preset-description = A starting point for the synth's knobs.
device-plugin = Plugin
plugin-knob-description = A setting of this plugin. Drag to change it.
device-plugin-description = A plugin installed on this computer, running in its own process.
device-reverb = Reverb
device-reverb-description = Puts the sound in a room, from a small booth to a large hall.
reverb-mix = Mix
reverb-mix-description = How much of the room is heard against the dry sound.
reverb-decay = Decay
reverb-decay-description = How long the room rings after the sound stops.
reverb-pre-delay = Pre delay
reverb-pre-delay-description = A short wait before the room answers, which keeps the sound clear.
reverb-brightness = Brightness
reverb-brightness-description = How bright or dark the room sounds.
device-equalizer = EQ
device-equalizer-description = Raises or lowers ranges of frequencies to shape the tone.
eq-band-1 = Band 1
eq-band-2 = Band 2
eq-band-3 = Band 3
eq-band-4 = Band 4
eq-band-5 = Band 5
eq-band-6 = Band 6
eq-on = On
eq-on-description = Turns this band on or off.
eq-shape = Shape
eq-shape-description = How the band changes the sound: a bell, a shelf or a cut.
eq-shape-bell = Bell
eq-shape-low-shelf = Low shelf
eq-shape-high-shelf = High shelf
eq-shape-low-cut = Low cut
eq-shape-high-cut = High cut
eq-frequency = Frequency
eq-frequency-description = The frequency this band works around.
eq-gain = Gain
eq-gain-description = How much the band raises or lowers its frequencies.
eq-width = Width
eq-width-description = How wide a range of frequencies the band changes.
eq-spectrum-description = The frequencies of the sound as it plays, before and after the equalizer.
device-compressor = Compressor
device-compressor-description = Turns loud parts down so the sound is more even.
compressor-threshold = Threshold
compressor-threshold-description = The level above which the sound is turned down.
compressor-ratio = Ratio
compressor-ratio-description = How strongly sound above the threshold is turned down.
compressor-attack = Attack
compressor-attack-description = How quickly the compressor reacts to a loud sound.
compressor-release = Release
compressor-release-description = How quickly it lets go once the sound is quieter again.
compressor-gain = Gain
compressor-gain-description = Turns the result back up after compression.
compressor-mix = Mix
compressor-mix-description = How much compressed sound is mixed with the original.
compressor-source = Listen to
compressor-source-description = The track whose level drives the compressor. None uses this track itself.
compressor-listen-low-cut = Listen low cut
compressor-listen-low-cut-description = Lets the compressor ignore the lowest frequencies, so bass does not make it pump.
compressor-reduction-description = How much the compressor is turning the sound down now.
device-ducker = Ducker
device-ducker-description = Turns this track down while another track plays, to make room for it.
ducker-source = Source
ducker-source-description = The track that makes this one duck.
ducker-amount = Amount
ducker-amount-description = How far this track is turned down.
ducker-release = Release
ducker-release-description = How quickly the track comes back up.
ducker-reduction-description = How much the ducker is turning the sound down now.
device-gate = Gate
device-gate-description = Silences the sound between the parts that are loud enough.
gate-threshold = Threshold
gate-threshold-description = Sound quieter than this is silenced.
gate-attack = Attack
gate-attack-description = How quickly the gate opens.
gate-hold = Hold
gate-hold-description = How long the gate stays open after the sound falls below the threshold.
gate-release = Release
gate-release-description = How quickly the gate closes.
gate-range = Range
gate-range-description = How far the gate turns the sound down when it is closed.
gate-reduction-description = How much the gate is turning the sound down now.
device-limiter = Limiter
device-limiter-description = Keeps peaks under a ceiling so the sound never clips.
limiter-gain = Gain
limiter-gain-description = Turns the sound up before limiting, for a louder result.
limiter-ceiling = Ceiling
limiter-ceiling-description = The highest level the output reaches.
limiter-release = Release
limiter-release-description = How quickly the limiter lets go after a peak.
limiter-reduction-description = How much the limiter is turning the sound down now.
device-delay = Delay
device-delay-description = Repeats the sound as echoes.
delay-time = Time
delay-time-description = The time between echoes, in steps of the beat.
delay-time-1-32 = 1/32
delay-time-1-16-triplet = 1/16 triplet
delay-time-1-16 = 1/16
delay-time-1-8-triplet = 1/8 triplet
delay-time-1-16-dotted = 1/16 dotted
delay-time-1-8 = 1/8
delay-time-1-4-triplet = 1/4 triplet
delay-time-1-8-dotted = 1/8 dotted
delay-time-1-4 = 1/4
delay-time-1-4-dotted = 1/4 dotted
delay-time-1-2 = 1/2
delay-feedback = Feedback
delay-feedback-description = How many echoes follow: more feedback, longer trails.
delay-mix = Mix
delay-mix-description = How loud the echoes are against the original.
delay-tone = Tone
delay-tone-description = Darker or brighter echoes.
delay-stereo = Side to side
delay-stereo-description = Lets the echoes bounce between left and right.
device-filter = Filter
device-filter-description = Cuts away high or low frequencies.
filter-shape = Shape
filter-shape-description = Which frequencies pass: low, high or a band.
filter-shape-low-pass = Low pass
filter-shape-high-pass = High pass
filter-shape-band-pass = Band pass
filter-shape-notch = Notch
filter-frequency = Frequency
filter-frequency-description = Where the filter starts to cut.
filter-resonance = Resonance
filter-resonance-description = Lifts the frequencies around the cut, for a sharper tone.
device-drive = Drive
device-drive-description = Adds warmth, grit or fuzz by pushing the sound harder.
drive-amount = Amount
drive-amount-description = How hard the sound is pushed.
drive-shape = Shape
drive-shape-description = The character of the drive: soft, tape, tube or fuzz.
drive-shape-soft = Soft
drive-shape-tape = Tape
drive-shape-tube = Tube
drive-shape-fuzz = Fuzz
drive-tone = Tone
drive-tone-description = Darker or brighter drive.
drive-mix = Mix
drive-mix-description = How much driven sound is mixed with the original.
device-chorus = Chorus
device-chorus-description = Thickens the sound with slightly moving copies of itself.
chorus-rate = Rate
chorus-rate-description = How fast the copies move.
chorus-depth = Depth
chorus-depth-description = How far the copies move.
chorus-feedback = Feedback
chorus-feedback-description = Feeds the copies back for a stronger, jet-like sound.
chorus-mix = Mix
chorus-mix-description = How much of the copies is heard against the original.
device-utility = Utility
device-utility-description = Level, pan, width, mono and phase in one place.
utility-gain = Gain
utility-gain-description = Turns the sound up or down.
utility-pan = Pan
utility-pan-description = Moves the sound between left and right.
utility-width = Width
utility-width-description = Narrows the stereo image towards mono or widens it.
utility-mono = Mono
utility-mono-description = Plays the sound in mono, to check how it holds up.
utility-phase = Phase
utility-phase-description = Flips the phase of the sound.
utility-mono-below = Mono below
utility-mono-below-description = Makes the frequencies below this one mono, which keeps the bass steady.
mixer-loudness-song = Song loudness
mixer-loudness-song-description = How loud the song has been since playback started, in LUFS, the measure streaming services use.
mixer-loudness-now = Loudness now
mixer-loudness-now-description = How loud the last three seconds are, by the same measure.
mixer-true-peak = True peak
mixer-true-peak-description = The highest peak since playback started. Above -1 dB the song can clip once it is turned into an MP3 or streamed.
mixer-overs = Overs
mixer-overs-description = How many times the master went over 0 dB, which an exported file cuts off flat. Click to count from zero again.
mixer-mono-on = Mono
mixer-mono-off = Stereo
mixer-mono-description = Plays the whole mix in mono to check it. Nothing is changed in the song.
mixer-spectrum = Spectrum
mixer-spectrum-description = The frequencies of the master as it plays.
device-source-none = Nothing
device-source-removed = A removed track
device-source-none-description = Choose the track whose sound drives this device.
device-presets = Presets
device-presets-description = Starting points for this device's knobs.
preset-eq-clear-the-rumble = Clear the rumble
preset-eq-tighten-a-kick = Tighten a kick
preset-eq-air-on-a-vocal = Air on a vocal
preset-eq-less-mud = Less mud
preset-eq-soften-the-top = Soften the top
preset-compressor-even-out-a-vocal = Even out a vocal
preset-compressor-punchy-drums = Punchy drums
preset-compressor-steady-bass = Steady bass
preset-compressor-body-underneath = Body underneath
preset-compressor-glue-the-mix = Glue the mix
preset-ducker-room-for-the-kick = Room for the kick
preset-ducker-pumping = Pumping
preset-ducker-under-the-voice = Under the voice
preset-gate-tight-drum = Tight drum
preset-gate-quiet-between-phrases = Quiet between phrases
preset-gate-silence-the-amp = Silence the amp
preset-limiter-catch-the-peaks = Catch the peaks
preset-limiter-louder = Louder
preset-limiter-loud = Loud
preset-delay-slap-behind-the-voice = Slap behind the voice
preset-delay-dotted-eighth = Dotted eighth
preset-delay-side-to-side = Side to side
preset-delay-long-dark-trail = Long dark trail
preset-filter-dark-and-distant = Dark and distant
preset-filter-telephone = Telephone
preset-filter-thin = Thin
preset-filter-ready-to-sweep = Ready to sweep
preset-drive-a-little-warmth = A little warmth
preset-drive-thicker-bass = Thicker bass
preset-drive-crunch = Crunch
preset-drive-fuzz = Fuzz
preset-chorus-gentle-widening = Gentle widening
preset-chorus-lush = Lush
preset-chorus-wobble = Wobble
preset-chorus-jet = Jet
preset-utility-check-in-mono = Check in mono
preset-utility-wider = Wider
preset-utility-flip-the-phase = Flip the phase
preset-reverb-small-room = Small room
preset-reverb-warm-hall = Warm hall
preset-reverb-behind-the-voice = Behind the voice
preset-reverb-far-away = Far away
inspector-add-effect = Add effect
inspector-add-effect-description = Adds an effect at the end of this track's chain.
inspector-more = More
inspector-more-description = Shows every knob of this device.
inspector-fewer = Fewer
inspector-fewer-description = Shows only the main knobs of this device.
device-bypass = Switch off
device-turn-on = Switch on
device-remove = Remove
device-move-hint = Drag to move it along the chain.
device-load-description = { $load } of each audio block goes to this device. When the sound crackles, the device with the largest share is the one to switch off or replace.
knob-automation-hint = Alt-click to give this knob a curve, so that it can move over time.
automation-lane-hint = Double-click to put a point, drag a point to move it, double-click a point to take it away. Points land on the grid; hold { $key } to place one freely.

## Audio clips

clip-play-as-recorded = Play as recorded
clip-follow-tempo = Follow the song's tempo
clip-follow-tempo-repitched = Follow the song's tempo, changing pitch
clip-tempo-halve = Halve the recording's tempo
clip-tempo-double = Double the recording's tempo
clip-tempo-from-song = Take the song's tempo
clip-tempo-type = Type the recording's tempo…
clip-transpose-up = Transpose up a semitone
clip-transpose-down = Transpose down a semitone
clip-louder = Raise clip level by 1 dB
clip-quieter = Lower clip level by 1 dB
clip-reverse = Reverse
clip-fade-in-command = Fade in to the playhead
clip-fade-out-command = Fade out from the playhead
clip-fades-clear-command = Remove fades
clip-audio-group-tempo = Tempo
clip-audio-group-sound = Sound
clip-audio-group-fades = Fades
clip-audio-as-recorded = As recorded
clip-audio-as-recorded-description = The recording plays at its own speed, whatever the song's tempo.
clip-audio-follow = Follow tempo
clip-audio-follow-description = The recording is stretched to follow the song's tempo, keeping its pitch.
clip-audio-follow-repitched = Follow tempo, change pitch
clip-audio-follow-repitched-description = The recording follows the song's tempo by playing faster or slower, so its pitch changes with it.
clip-audio-tempo-halve = Half
clip-audio-tempo-halve-description = Takes the recording's tempo as half of what it was.
clip-audio-tempo-double = Double
clip-audio-tempo-double-description = Takes the recording's tempo as twice what it was.
clip-audio-tempo-type = Type…
clip-audio-tempo-type-description = Type the tempo the recording was played at.
recording-tempo-title = Recording tempo
recording-tempo-explanation = The tempo this recording was played at, in beats per minute.
recording-tempo-keep = Keep
tempo-change-title = Tempo change
tempo-change-explanation = The tempo the song plays at from here on, in beats per minute.
tempo-change-tag = { $tempo } BPM
tempo-change-add-here = Change the tempo here…
tempo-change-set = Set tempo…
tempo-change-remove = Remove tempo change
recording-tempo-refused = A tempo between 20 and 400 BPM, as a number: 87 or 87.5
clip-audio-tempo-from-song = From the song
clip-audio-tempo-from-song-description = Takes the song's tempo as the recording's tempo.
clip-audio-transpose-up = Up
clip-audio-transpose-down = Down
clip-audio-transpose-description = Moves the pitch without changing the length, up to two octaves.
clip-audio-louder = Louder by 1 dB
clip-audio-quieter = Quieter
clip-audio-level-description = Changes the clip's level in steps of 1 dB.
clip-audio-reverse = Reverse
clip-audio-reverse-description = Plays the recording backwards.
clip-fade-in = Fade in to the playhead
clip-fade-in-description = Fades the clip in from its start to the playhead.
clip-fade-out = Fade out from the playhead
clip-fade-out-description = Fades the clip out from the playhead to its end.
clip-fades-clear = Remove fades
clip-fades-clear-description = Takes away the clip's fades.
status-clip-tempo-out-of-range = That would be a tempo outside what a song can have.
status-clip-transposed-far = A recording can be moved by two octaves at most.
status-clip-level-limit = A clip's level stays between 60 dB down and 24 dB up.
status-fade-needs-cursor = Put the playhead inside the clip: the fade ends, or begins, there.
browser-recording-tempo = { $tempo } BPM
process-fitting-tempo = Fitting the recording to the tempo
divergences-title = Changed in two places
divergences-description = Things that were changed differently on two computers. One version was kept; you can bring back the other.
divergences-none = Nothing was changed in two places at once.
divergences-note = The song holds what was kept. Either answer is an edit: Undo takes it back.
divergence-keep = Keep as is
divergence-bring-back = Bring back the other
status-divergences =
    { $count ->
        [one] { $count } changed in two places
       *[other] { $count } changed in two places
    }
divergence-kept-here = Kept: { $value }, set on this computer
divergence-kept-elsewhere = Kept: { $value }, set on another computer
divergence-other-here = Not kept: { $value }, set on this computer
divergence-other-elsewhere = Not kept: { $value }, set on another computer
divergence-deletion-kept-here = Kept, with the change made on this computer
divergence-deletion-kept-elsewhere = Kept, with the change made on another computer
divergence-deletion-other-here = Not kept: it was deleted on this computer
divergence-deletion-other-elsewhere = Not kept: it was deleted on another computer
divergence-instrument-subject = Instrument of { $track }
divergence-idea-subject = Idea “{ $name }”
divergence-idea-kept = Kept into the song on one computer
divergence-idea-let-go = Let go on one computer
divergence-idea-other =
    { $count ->
        [one] Not in the song: edits made to it on { $count } other computer after that
       *[other] Not in the song: edits made to it on { $count } other computers after that
    }
divergence-settled = Settled: { $subject }
divergence-gone = That question is already settled
command-view-divergences = Changed in two places…
command-divergence-keep = Keep this version
command-divergence-bring-back = Bring back the other version
clip-consolidate = Join into one clip
arrangement-consolidate = Join into one clip
status-consolidate-needs-clips = Select two or more clips of notes on one track to make one clip of them
status-consolidate-refused = Only clips of notes on one track can be made into one clip; recordings are joined by rendering, which is not built yet
history-when-here = { $age } on this computer
history-when-elsewhere = { $age } on another computer
history-last-change = Last changed: { $edit }, { $when }
history-earlier-values = Earlier values
history-no-earlier-values = No earlier values yet
history-undo-one-device = Undo the last edit of this device
history-undo-one-track = Undo the last edit of this track
history-undo-one-clip = Undo the last change of this clip
history-undo-one-note = Undo the last change of these notes
history-undone-one = Undid "{ $edit }"
history-nothing-of-mine = Nothing of yours to undo here: it was not changed on this computer, or every change was already undone
history-undo-one-refused = That edit cannot be undone: something was built on it since
note-title = Note to self
note-explanation = One line for the next time you open this project.
note-keep = Keep
note-clear = Clear the note
command-project-note = Project note…
bookmark-name = It was good here { $count }
bookmark-set = Marked "{ $name }" in History
bookmark-gone = That bookmark is no longer in this project
bookmark-opened = Working on "{ $name }" as an idea; the song as it is now is one command away
bookmark-none = No bookmarks yet: press B where the song sounds right
command-history-bookmark = Mark this moment
command-history-bookmarks = Bookmarks…
command-idea-back-to-song = Back to the song
command-history-try-again-from = Try again from here
command-view-back = Back
command-view-forward = Forward
drive-level = Level
drive-level-description = The level after the drive.
clip-handle-fade-in = Drag to fade in
clip-handle-fade-out = Drag to fade out
clip-handle-level = Drag to change the clip's level

## Plugin window

plugin-window = Plugin window
plugin-window-description = Opens the plugin's own window, or closes it when it is open.
plugin-window-title = { $plugin } on { $track }
plugin-knobs = Choose knobs…
plugin-knobs-description = Choose which of the plugin's knobs are shown on its face.
plugin-knobs-placeholder = Find a knob of this plugin
plugin-knobs-no-match = No knob of this plugin is called “{ $query }”. Some plugins name their knobs only in their own window.
plugin-knobs-count =
    { $count ->
        [one] knob
       *[other] knobs
    }
plugin-knobs-count-more = knobs, scroll for more
plugin-knobs-run = show
plugin-knobs-on-face = Shown
plugin-knobs-off-face = Not shown
plugin-restart = Restart
plugin-restart-description = Starts the plugin again with its last settings.
plugin-listen = Listens to
plugin-listen-description = The track whose sound this plugin listens to.
plugin-status-starting = Starting…
plugin-status-missing = Not installed on this computer. The song keeps its settings.
plugin-status-stopped = Stopped: { $reason }

## Edit kinds

edit-rename-project = Rename project
edit-write-note = Write note
edit-set-tempo = Set tempo
edit-set-time-signature = Set time signature
edit-set-loop = Set loop
edit-toggle-loop = Toggle loop
edit-toggle-metronome = Toggle metronome
edit-set-swing = Set swing
edit-set-key = Set key
edit-add-track = Add track
edit-delete-track = Delete track
edit-move-track = Move track
edit-rename-track = Rename track
edit-set-track-color = Set track color
edit-set-volume = Set volume
edit-set-pan = Set pan
edit-mute = Mute
edit-solo = Solo
edit-change-instrument = Change instrument
edit-change-setting = Change setting
edit-load-starting-point = Load starting point
edit-bypass-device = Bypass device
edit-add-device = Add device
edit-add-plugin = Add plugin
edit-change-plugin = Change plugin
edit-choose-knobs-shown = Choose knobs shown
edit-remove-device = Remove device
edit-move-device = Move device
edit-replace-device = Replace device
edit-write-automation = Write automation
edit-delete-automation = Delete automation
edit-move-automation-point = Move automation point
edit-add-send = Add send
edit-set-send-level = Set send level
edit-remove-send = Remove send
edit-group-tracks = Group tracks
edit-add-marker = Add marker
edit-rename-marker = Rename marker
edit-move-marker = Move marker
edit-remove-marker = Remove marker
edit-add-tempo-change = Add tempo change
edit-move-tempo-change = Move tempo change
edit-set-tempo-change = Set tempo change
edit-remove-tempo-change = Remove tempo change
edit-duplicate-track = Duplicate track
edit-add-shared-reverb = Add shared reverb
edit-create-clip = Create clip
edit-move-clip = Move clip
edit-trim-clip = Trim clip
edit-split-clip = Split clip
edit-consolidate-clips = Consolidate clips
edit-duplicate-clip = Duplicate clip
edit-delete-clip = Delete clip
edit-rename-clip = Rename clip
edit-set-clip-level = Set clip level
edit-follow-tempo = Follow tempo
edit-set-clip-tempo = Set clip tempo
edit-transpose-clip = Transpose clip
edit-reverse-clip = Reverse clip
edit-fade-clip = Fade clip
edit-add-note = Add note
edit-delete-notes = Delete notes
edit-move-notes = Move notes
edit-resize-notes = Resize notes
edit-set-velocity = Set velocity
edit-transpose-notes = Transpose notes
edit-humanize-notes = Humanize notes
edit-quantize-notes = Quantize notes
edit-paste = Paste
edit-keep-other-version = Keep other version
edit-keep-as-is = Keep as is
edit-restore-earlier-value = Restore an earlier value

# Announcements, replacing this program with a newer version, and the licences
announcement-update = Version { $version } is available
announcement-update-description = Press to open the download page.
announcement-newer = Install the newest Morvalet by hand
announcement-newer-description = This version can no longer read what Morvalet publishes, so it will not hear of updates or notices. Press to open the download page.
job-announcements = Reading announcements from Morvalet
announcement-replace = Update to version { $version }
announcement-replace-description = Downloads the new version and puts it in place of this AppImage; it opens the next time you start Morvalet.
announcement-replaced = Version { $version } opens the next time you start Morvalet
announcement-replaced-description = The new version has replaced this AppImage. The studio you have open works as before until you close it.
announcement-replace-failed = The update was not installed; this copy is unchanged
announcement-replace-failed-again = Press to try again.
replace-failed-folder = Morvalet cannot write to { $folder }, the folder this AppImage is in. Move the AppImage to a folder of your own, or download the new version from { $site }.
replace-failed-unreachable = The download server could not be reached. Check the connection.
replace-failed-incomplete = The download stopped before the whole file arrived.
replace-failed-mismatch = The downloaded file is not the one Morvalet published, so it was thrown away.
replace-failed-space = There is not enough free space beside this AppImage for the new version.
replace-failed-not-kept = The new version could not be written: { $reason }
job-replacing = Downloading Morvalet { $version }
command-help-licences = Licences
command-help-licences-description = The licences of the software and sounds Morvalet is built with
command-group-help = Help

## Start-up failure

startup-failed-title = Morvalet could not start
startup-failed-body =
    { $reason }

    The details are in the journal:
    { $path }

## Crash reports

crash-report-title = Morvalet closed unexpectedly
crash-report-sentence-studio = Morvalet closed unexpectedly last time. May it send a short report of what happened to Morvalet? The report has nothing in it that names you or your projects.
crash-report-sentence-plugin = A plugin stopped working last time. May Morvalet send a short report of what happened to Morvalet? The report has nothing in it that names you or your projects.
crash-report-show = Show exactly what would be sent
crash-report-hide = Hide what would be sent
crash-report-send = Send the report
crash-report-decline = Don't send
crash-report-always = Always send
crash-report-never = Never send
settings-crash-reports = Crash reports
settings-crash-reports-ask = Ask
settings-crash-reports-always = Always send
settings-crash-reports-never = Never send
settings-crash-reports-description = When Morvalet closes unexpectedly, it can send a short report to Morvalet so the cause can be fixed. There is no name, project or file in it, and you can read it before it is sent.
settings-devices = Devices

## Connected devices

devices-title = Devices
devices-outputs = Sound outputs
devices-outputs-description = Where Morvalet plays. The one in use is the one your computer plays sound through.
devices-outputs-none = No sound output is connected.
devices-inputs = Sound inputs
devices-inputs-description = Where recordings come from. You choose the input in Settings.
devices-inputs-none = No sound input is connected.
devices-midi = MIDI devices
devices-midi-description = Keyboards and controllers that are connected. Their notes play the instrument track you have selected.
devices-midi-none = No MIDI device is connected.
devices-in-use = In use
devices-channels =
    { $number ->
        [one] { $number } channel
       *[other] { $number } channels
    }
device-error-none = no device is connected
device-error-gone = the device { $name } is no longer connected
device-error-unsupported = the device cannot run this way: { $reason }
device-error-system = the system reported a problem: { $reason }
device-error-midi-unavailable = the system reported a problem: MIDI support could not be initialized
device-error-port = { $port }: { $reason }

## Storage

storage-total = Morvalet keeps { $size } on this computer
storage-other = Everything else
storage-clear = Clear
storage-projects = Projects
storage-projects-description = Your songs, kept by Morvalet in { $place }. Uninstalling Morvalet leaves them there; before reinstalling the system or moving to another computer, export them.
storage-projects-show = Show
storage-projects-show-description = Opens the folder where Morvalet keeps your projects.
storage-projects-export-all = Export all…
storage-projects-export-all-description = Writes every project, with its recordings, as one .morvalet file each into a folder you choose.
storage-journal = Journal
storage-journal-description = A short record of what Morvalet did, kept to help find a problem. It holds no music or audio.
storage-crash-reports = Crash reports
storage-crash-reports-description = Reports of times Morvalet closed unexpectedly, waiting to be sent. Clearing them means they are never sent.
storage-prepared = Stretched recordings
storage-prepared-description = Recordings made to fit your song's tempo, kept in the open project so they don't have to be made again. They are made again when they are needed.
storage-listening = What Morvalet heard
storage-listening-description = The tempo and key Morvalet found in the recordings of the open project. They are found again when they are needed.
storage-plugins = Plugin list
storage-plugins-description = The plugins found on this computer. Morvalet looks for them again the next time it starts.
storage-instruments = Instruments
storage-instruments-description = Instruments you downloaded. Morvalet never clears them: they are yours to keep.

## Runaway output

status-audio-runaway = The sound was muted for a moment because the output became far too loud, to protect your ears and speakers. A plugin or an effect is the likely cause.

## Graphics

graphics-none = Morvalet could not find a graphics adapter to draw with. The graphics driver may be missing or too old: install the latest one for your computer's graphics, then start Morvalet again. ({ $reason })

## Failures in the status bar

status-settings-not-saved = The settings could not be saved: { $reason }
status-recent-not-saved = The list of recent projects could not be saved: { $reason }
status-key-bindings-not-saved = The key bindings could not be saved: { $reason }
status-shortcut-without-project = { $name } is only a shortcut: the project itself is not on this computer. To take a project to another computer, export it from Morvalet (Projects, Export…) and open that file there.
status-shortcut-newer = This shortcut was made with a newer Morvalet ({ $version }). Update Morvalet to open it.
status-shortcut-unreadable = This shortcut could not be read: { $reason }
status-shortcut-created = A shortcut to the project was saved as { $path }. Double-click it to open the project.
status-shortcut-not-created = The shortcut was not created: { $reason }
status-shortcut-needs-a-kept-project = This project is not kept on this computer, so there is nothing for a shortcut to open.
status-project-name-empty = A project needs a name; the name was left as it was.
status-projects-exported =
    { $count ->
        [one] One project was exported to { $folder }.
       *[other] { $count } projects were exported to { $folder }.
    }
status-no-projects-to-export = There are no projects to export yet.
status-project-deleted = { $name } was deleted. It can be brought back from Projects for 30 days.
status-project-not-deleted = { $name } was not deleted: { $reason }
status-open-project-not-deleted = The open project is not deleted. Close it first, then delete it from Projects.
status-project-restored = { $name } is back among your projects.
status-project-not-restored = { $name } was not brought back: { $reason }
status-shortcut-to-deleted-project = { $name } was deleted from this computer. Restore it from Projects to open it.
status-project-not-exported = { $name } was not exported: { $reason }
status-cannot-show-on-disk = The folder could not be shown: { $reason }
status-project-not-saved-first = The project could not be saved first, so nothing was done: { $reason }
status-project-stays-open = The project stays open, it could not be saved: { $reason }
status-demo-not-built = The demo could not be built: { $reason }
status-refused = That was refused: { $reason }
status-link-not-opened = { $path } could not be opened: { $reason }
status-file-not-supported = { $path } is not audio or a project.
status-take-gap =
    { $number ->
        [one] The take has a gap: { $number } frame was lost while the computer was busy.
       *[other] The take has a gap: { $number } frames were lost while the computer was busy.
    }
status-take-short = The take is shorter than what was sung: { $reason }
status-select-track-to-record = Select the track to record on first.
status-take-empty = Nothing was played, so no clip was made.
status-take-notes-dropped =
    { $count ->
        [one] { $count } note past the limit of the take was not kept.
       *[other] { $count } notes past the limit of the take were not kept.
    }
status-select-instrument-to-capture = Select the instrument track you played on first.
status-count-in-off = Takes start without a count-in
status-count-in-bars =
    { $count ->
        [one] Takes start after one bar of count-in
       *[other] Takes start after { $count } bars of count-in
    }
status-nothing-to-capture = Nothing was played on this track lately.
status-capture-while-recording = Stop the take first: only what was played outside a take can be kept.
status-inputs-not-listed = The inputs could not be listed: { $reason }
status-devices-not-listed = The devices could not be listed: { $reason }
status-recording-kept = { $reason }. What was recorded is kept and comes back when the project is next opened.
status-plugin-file-skipped = The plugin file { $path } was skipped. { $reason }

## Account and sync

command-group-account = Account
command-account-connect = Connect to your account…
command-account-disconnect = Disconnect this computer from your account
command-account-send-code = Send a sign-in code
command-account-enter-code = Enter the code…
command-account-change-address = Use another email address
command-account-stop-signing-in = Stop signing in
command-project-keep-in-sync = Keep in sync
command-project-keep-in-sync-description = Send this project to your account and bring in changes from your other computers
command-project-sync-now = Sync now
command-project-sync-now-description = Get changes from your other computers and send yours
command-project-bring-from-account = Download a project from your account
process-synchronising = Syncing { $name }
process-downloading-project = Downloading { $name }
process-sync-name = Sync
settings-category-account = Account
settings-account = Your account
settings-account-hint = Connect this computer to sync your projects with your other computers. Morvalet works fully without it.
settings-account-not-connected = Not connected
settings-account-connected = Connected as { $email }
settings-account-connected-unknown = Connected
settings-account-email = Your email address
settings-account-email-hint = Morvalet emails a six-digit code to this address. There is no password, and an address with no account gets one.
settings-account-code = Code from the email
settings-account-code-hint = The six digits Morvalet emailed you. The code works once, for 10 minutes.
settings-account-send-code = Send code
settings-account-send-new-code = Send a new code
settings-account-change-address = Change address
settings-account-sign-in = Sign in
settings-account-stop = Stop
settings-account-sending = Sending the code…
settings-account-code-sent = Code sent to { $email }
settings-account-checking = Checking the code…
settings-account-sign-in-description = Type the address you sign in with and Morvalet emails you a six-digit code. There is no password, and an address with no account gets one. Making music needs no account.
settings-account-sending-description = Asking your account to email the code. You can stop and change the address.
settings-account-code-sent-description = Type the six digits from the email. The code works once, for 10 minutes. If nothing comes, look in your spam folder, or send a new code.
settings-account-checking-description = Checking the code you typed.
settings-account-disconnect = Disconnect this computer
settings-account-page = Open my account page
settings-account-asking = Checking your plan…
settings-account-plan-until = Your plan is paid until { $date }.
settings-account-plan-ending = Your plan ends on { $date } and will not renew.
settings-account-plan-payment-failed = The last payment did not go through. Your plan stays until { $date }. Update your card on your account page.
settings-account-plan-active = Your plan is active.
settings-account-plan-read-only = Your plan has ended. Your projects in the cloud are read-only until { $date }, then removed. The projects on your computers are untouched.
settings-account-plan-read-only-undated = Your plan has ended. Your projects in the cloud are read-only for 30 days, then removed. The projects on your computers are untouched.
settings-account-plan-none = You have no plan, so nothing syncs. You can choose one on your account page.
settings-account-plan-unchecked = Morvalet could not check your plan just now. It asks again in a minute.
settings-account-space = { $used } GB of { $allowed } GB used.
settings-account-session-only = This computer has no safe place to keep your key, so you stay connected until you quit Morvalet. Next time, connect again.
settings-account-trouble-keeper = Morvalet could not open this computer's password keeper. Unlock or start it, then connect again.
settings-account-trouble-removed = This computer was removed from your account, so it is disconnected. Connect it again to carry on.
settings-account-trouble-address = That does not look like an email address. Check it and try again.
settings-account-trouble-code-shape = The code is six digits, as in the email.
settings-account-trouble-code-expired = That code has expired or was already used. Send a new code.
settings-account-trouble-attempts = Too many wrong tries for that code. Send a new code.
settings-account-trouble-wrong-code = That code is not right. Check the email and try again.
settings-account-trouble-wrong-code-tries =
    { $count ->
        [one] That code is not right. You have one try left.
       *[other] That code is not right. You have { $count } tries left.
    }
settings-account-trouble-too-many-requests = Too many codes or tries just now. Wait a while, then try again.
settings-account-trouble-just-sent = A code was just sent. Give it half a minute, then send a new one.
settings-account-trouble-too-many = Ten computers are already connected to your account. Remove one on your account page, then connect this one.
settings-account-trouble-refused = Your account did not accept this computer. Try again, and if it keeps happening, write to us.
settings-account-trouble-offline = Morvalet could not reach your account. Check your connection and try again.
settings-account-trouble-too-old = This version of Morvalet is too old to connect. Update Morvalet, then try again.
settings-account-trouble-no-service = This copy of Morvalet was built without an account service, so there is nothing to connect to. Your connection is fine, and making music needs no account.
settings-keep-in-sync = Keep this project in sync
settings-keep-in-sync-hint = Sends this project to your account and brings in changes from your other computers. Off until you turn it on.
settings-keep-in-sync-description = Sends this project to your account and brings in changes from your other computers. Sync is off for each project until you turn it on, and each project uses space in your account.
settings-keep-in-sync-no-project = Open a project to choose whether it is kept in sync.
settings-account-free-description = Making music in Morvalet is free and never needs an account or a connection. Only sync needs a plan. If a plan ends, your projects stay on your computers, and the copy in the cloud is read-only for 30 days, then removed.
status-account-connected = This computer is connected to your account.
status-account-disconnected = This computer is disconnected from your account. Your projects are as they were.
status-account-removed = This computer was removed from your account, so it is disconnected. Connect it again in Settings to carry on.
status-sync-needs-a-saved-project = Save this project first, then turn on Keep in sync.
status-sync-chosen-not-connected = This computer is not connected to your account. Connect it in Settings and this project will sync.
status-sync-on = This project is kept in sync with your account.
status-sync-off = This project is no longer kept in sync. Its copy in your account stays until you delete it on your account page.
status-sync-not-kept = This project is not kept in sync. Turn on Keep in sync to sync it.
status-sync-done =
    Synced { $name }. Changes received: { $received ->
        [0] none
        [one] 1
       *[other] { $received }
    }. Changes sent: { $sent ->
        [0] none
        [one] 1
       *[other] { $sent }
    }.
status-sync-up-to-date = { $name } is up to date.
status-sync-offline = Morvalet cannot reach your account. Keep working: this project syncs when you are back online.
status-download-done = Downloaded { $name }.
status-download-failed = { $name } was not downloaded: { $reason }
status-download-one-at-a-time = Another project is downloading. Wait for it to finish.
status-download-unavailable = Projects cannot be downloaded from an account in this copy of Morvalet, so nothing was downloaded.
download-reason-offline = Morvalet cannot reach your account. Try again when you are online.
download-reason-removed = This computer was removed from your account. Connect it again in Settings.
download-reason-no-plan = Your account has no plan. Choose one on your account page.
download-reason-update = It needs a newer Morvalet. Update Morvalet and try again.
download-reason-gone = It is no longer in your account.
download-reason-damaged = The download arrived damaged, so none of it was kept. Try again.
download-reason-disk = The files could not be written on this computer. Check its free space and try again.
download-reason-other = Something unexpected happened and nothing was kept. Try again.
sync-paused-no-plan = Your account has no plan, so this project is not syncing. Choose a plan on your account page. Your work on this computer is not affected.
sync-paused-read-only = Your plan has ended, so changes here are not being sent. Your copy in the cloud is read-only until { $date }. Renew on your account page to carry on.
sync-paused-read-only-undated = Your plan has ended, so changes here are not being sent. Renew on your account page to carry on.
sync-paused-full = Your cloud space is full: { $used } GB of { $allowed } GB. Free some on your account page, or turn off Keep in sync for a project you do not need there.
sync-paused-full-unknown = Your cloud space is full. Free some on your account page, or turn off Keep in sync for a project you do not need there.
sync-paused-studio-too-old = This version of Morvalet is too old to sync. Update Morvalet to carry on.
sync-paused-gone = This project is no longer in your account, so it is no longer kept in sync.
sync-paused-another-song = A different song in your account has the same identity as this project, so this one is no longer kept in sync.
sync-paused-limit = Your account has reached its limit on projects or recordings. Remove something you no longer need on your account page.
sync-paused-damaged = What your account sent for this project did not check out, so none of it was used. Your project is unchanged. Try Sync now again.
sync-paused-newer = This project was saved by a newer Morvalet. Update Morvalet to sync it.
sync-paused-second-line = This project looks restored from a backup, or copied and then changed separately. Nothing was sent, and nothing was lost. Turn off Keep in sync, or open the project on the computer that made it.
sync-paused-disk = Sync could not use this project's files: { $reason }
sync-paused-refused = Your account did not accept an update from Morvalet ({ $reason }). Your project is unchanged. Try Sync now again, and if it keeps happening, write to us.
start-cloud-in-account = In your account
start-account-sign-in = Sign in
start-account-signing-in = Signing in…
start-account-signing-in-description = Finish signing in in Settings.
start-account-sign-in-description = Connect this computer to your account to keep your projects the same on all your computers. Making music needs no account.
start-account-menu = Your account
start-cloud-download = Download
start-cloud-downloading = Downloading…
start-cloud-downloading-percent = Downloading { $percent }%
