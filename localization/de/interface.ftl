# German translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Abspielen
transport-stop = Stopp
transport-return-to-start = Zum Anfang
transport-loop = Schleife
transport-metronome = Metronom
transport-tempo = Tempo
transport-position = Position

## Tracks

track-mute = Stumm
track-solo = Solo
track-arm = Aufnahmebereit
track-arm-description = Klicke, um die Spur für die Aufnahme bereit zu machen. Drücke Aufnahme, um einen Take zu beginnen.
track-arm-notes-description = Klicke, damit die Noten, die du spielst, auf dieser Spur aufgenommen werden, wenn du Aufnahme drückst.
track-armed = Bereit
track-armed-description = Die Spur nimmt auf, wenn du Aufnahme drückst. Klicke, damit sie nicht mehr aufnimmt.
track-recording = Nimmt auf
track-recording-description = Diese Spur nimmt gerade auf. Stoppe den Transport, um den Take zu behalten.
track-volume = Lautstärke
track-pan = Panorama
track-add = Hinzufügen

## Common

menu-project = Projektmenü
action-undo = Rückgängig
action-redo = Wiederholen
settings-interface-size = Größe der Oberfläche
settings-animations = Animationen
learn-more = Mehr erfahren

## With arguments

clips-selected =
    { $count ->
        [one] { $count } Clip ausgewählt
       *[other] { $count } Clips ausgewählt
    }
loading-instrument = { $instrument } wird geladen · { $percent } %

## Areas of the studio

view-browser = Browser
view-timeline = Zeitleiste
view-editor = Editor
view-inspector = Inspektor
view-mixer = Mixer
view-piano-roll = Pianorolle
view-launcher = Clip-Launcher
view-devices = Geräte
view-not-built = Noch nicht gebaut
editor-tab-notes = Noten
editor-tab-mixer = Mixer
editor-tab-keyboard = Tastatur
panel-drag-to-open = Zum Öffnen ziehen

## Menus

menu-group-project = Projekt
menu-group-studio = Studio

## Commands

command-transport-toggle = Abspielen oder stoppen
command-transport-home = Zum Anfang
command-transport-loop = Schleife ein oder aus
command-marker-add = Marker hinzufügen
command-transport-next-marker = Nächster Marker
command-transport-previous-marker = Vorheriger Marker
command-transport-tempo-change = Tempo an der Abspielmarke ändern…
status-tempo-change-at-start = Das Grundtempo des Songs wird im Transportbereich eingestellt; ein Tempowechsel kommt nach dem Anfang.
marker-name = Marker { $number }
command-marker-remove = Marker entfernen
command-transport-loop-selection = Auswahl als Schleife
status-loop-needs-clips = Wähle Clips aus, um sie als Schleife zu spielen.
command-transport-metronome = Metronom ein oder aus
command-transport-count-in = Einzähler
command-transport-tap-tempo = Tempo tippen
command-mixer-mono = In Mono abhören
command-mixer-forget-overs = Übersteuerungen von null an zählen
command-history-undo = Rückgängig
command-history-redo = Wiederholen
command-project-save = Projekt speichern
command-project-open = Projekt öffnen…
command-project-open-file = Projektdatei öffnen…
command-project-save-copy = Projekt als Datei speichern…
command-project-save-copy-description = Eine .morvalet-Datei mit dem Projekt und seinen Aufnahmen
command-project-create-shortcut = Verknüpfung erstellen…
command-project-create-shortcut-description = Eine kleine Datei, die dieses Projekt per Doppelklick öffnet, wo immer du sie ablegst
command-project-export-all = Alle Projekte exportieren…
command-project-show-projects = Projekte auf dem Datenträger zeigen
command-project-rename-listed = Umbenennen
command-project-export-listed = Exportieren…
command-project-show-listed = Auf dem Datenträger zeigen
command-project-delete-listed = Löschen
command-project-restore-listed = Zurückholen
command-project-import-audio = Audio laden…
command-project-import = Aus einem anderen Programm importieren…
command-project-import-description = Erstellt ein neues Projekt aus einer MIDI-Datei, einem Ableton-Live-Set oder einem FL-Studio-Projekt; die Datei selbst bleibt, wie sie ist
command-project-import-report = Was sich beim Import geändert hat
command-project-new = Neues Projekt
command-project-open-demo = Demoprojekt öffnen
command-project-close = Projekt schließen
command-project-export = Mix exportieren…
command-project-export-midi = Noten als MIDI exportieren
command-project-export-midi-description = Die Noten des Songs für ein anderes Programm, eine Spur pro Part, mit Swing
command-track-add-synth = Synth-Spur hinzufügen
command-track-add-drums = Drum-Spur hinzufügen
command-track-add-audio = Audiospur hinzufügen
command-track-remove = Spur löschen
command-track-duplicate = Spur duplizieren
track-name-copy = { $name } Kopie
command-track-group = Spuren gruppieren
command-track-group-description = Legt die ausgewählten Spuren unter eine Gruppenspur, die sie zusammenmischt
command-track-shared-reverb = Gemeinsamen Hall hinzufügen
command-track-shared-reverb-description = Fügt eine Hallspur hinzu, an die die anderen Spuren senden, damit sie im selben Raum klingen
track-name-group = Gruppe
track-name-shared-reverb = Gemeinsamer Hall
command-track-arm = Spur aufnahmebereit schalten
command-track-capture-played = Gespieltes festhalten
command-track-capture-played-description = Macht aus den Noten, die du gerade gespielt hast, einen Clip, auch wenn nichts aufgenommen wurde
command-edit-copy = Kopieren
command-edit-cut = Ausschneiden
command-edit-paste = Einfügen
command-edit-deselect = Nichts auswählen
command-view-browser = Browser ein- oder ausblenden
command-view-inspector = Inspektor ein- oder ausblenden
command-view-bottom-panel = Unteren Bereich ein- oder ausblenden
command-view-shortcuts = Tastenkürzel…
command-view-settings = Einstellungen…
command-view-palette = Befehlspalette
command-note-input-toggle = Musiktastatur ein oder aus

## Status bar

status-ready = Bereit
status-last-edit = Letzte Änderung: { $edit }
status-audio-off = Audio aus · { $key } drücken
status-saved = Gespeichert
process-loading-instrument = { $instrument } wird geladen
process-saving = Projekt wird gespeichert
process-exporting = { $name } wird exportiert
process-instruments-missing = Instrumentenordner nicht gefunden
status-not-built = { $name } ist noch nicht gebaut
status-audio-not-opened = Der Ton ist aus, das Gerät ließ sich nicht öffnen: { $reason }
status-audio-dropouts =
    { $count ->
        [one] { $count } Aussetzer
       *[other] { $count } Aussetzer
    }
status-audio-lost = Das Audiogerät ist weg · Leertaste drücken, um neu zu verbinden
process-instrument-unusable = Die Dateien des Instruments ließen sich nicht lesen
process-installing-instrument = { $instrument } wird heruntergeladen
process-instrument-unreachable = Die Instrumentenbibliothek ist nicht erreichbar
process-catalogue-unreachable = Instrumentenbibliothek offline
process-catalogue-newer = Die Instrumentenbibliothek braucht ein neueres Morvalet
process-catalogue-newer-description = Die Instrumentenliste wurde für ein neueres Morvalet erstellt. Aktualisiere Morvalet, um sie ganz zu sehen.
process-cancel = Abbrechen

## New tracks

track-name-synth = Synth
track-name-drums = Drums
track-name-audio = Audio
track-add-audio-description = Eine neue Spur für Aufnahmen und Audiodateien

## Settings menu

settings-technical-details = Technische Details
settings-animations-on = Ein
settings-animations-reduced = Reduziert
settings-animations-off = Aus
settings-size-smaller = Kleiner
settings-size-larger = Größer

## Editing commands

clip-duplicate = Duplizieren
clip-split = Teilen
edit-delete = Löschen
note-quantize = Noten quantisieren
note-humanize = Noten humanisieren
edit-select-all = Alles auswählen

## Arrangement

arrangement-tracks = Spuren
arrangement-duplicate = Duplizieren
arrangement-split = An der Abspielmarke teilen
arrangement-copy = Kopieren
arrangement-cut = Ausschneiden
arrangement-paste = Einfügen
arrangement-delete = Löschen
clip-name-notes = Noten
clip-name-take = Take
clip-name-capture = Festgehalten

## Note editor

note-editor-quantize = Quantisieren
note-editor-humanize = Humanisieren
note-editor-velocity = Anschlagstärke
note-editor-grid = Raster
note-editor-strength = Stärke
note-editor-swing = Swing
note-editor-swing-description = Der Swing des Songs: jedes zweite Sechzehntel kommt später, bis zur Triole bei 100 %
note-editor-key = Tonart
note-editor-key-none = Keine Tonart
note-editor-key-description = Die Tonart des Songs. Noten außerhalb sind schattiert, und die Tonleiter zeigt, welche Noten passen.
note-editor-key-style = Tonleiter
note-editor-layout = Anordnung
note-editor-steps-unavailable = Zu viele Schritte, um sie als Pads zu zeigen. Wähle ein gröberes Raster oder wechsle zur Pianorolle.
note-editor-nothing-open = Doppelklicke auf einen Clip, um seine Noten zu bearbeiten.
note-editor-audio-clip = Dieser Clip ist eine Aufnahme; er hat keine Noten zum Bearbeiten.
note-editor-empty-clip = Noch keine Noten. Doppelklicke, um eine hinzuzufügen.
note-editor-notes =
    { $count ->
        [one] { $count } Note
       *[other] { $count } Noten
    }
note-editor-selected = { $count } ausgewählt

## Panels

inspector-empty = Wähle eine Spur, um ihre Einstellungen zu sehen.
inspector-section-mix = Mix
inspector-section-instrument = Instrument
inspector-kind-instrument = Instrumentenspur
inspector-kind-audio = Audiospur
inspector-kind-group = Gruppenspur
inspector-kind-master = Master
track-color = Farbe
track-rename = Umbenennen
track-volume-description = Wie laut die Spur im Mix ist. Zurücksetzen stellt 0 dB ein.
track-pan-description = Wo die Spur zwischen links und rechts sitzt. Zurücksetzen stellt die Mitte ein.
send-to = an { $track }
send-level-description = Wie viel von dieser Spur an die andere Spur geht. Ziehe, um es zu ändern.
instrument-synth = Synth
instrument-synth-drums = Synth-Drums
instrument-none = Kein Instrument
instrument-group-synth = Synth
instrument-group-plugins = Plug-ins
instrument-group-drums = Drums und Percussion
instrument-not-in-catalogue = Dieses Instrument ist nicht im Katalog auf diesem Computer
instrument-state-available = Die Aufnahmen werden geladen, wenn das Studio den Ton startet.
instrument-state-loading = Aufnahmen werden geladen · { $percent } %
instrument-state-ready = Bereit
instrument-state-not-installed = Noch nicht auf diesem Computer. Die Aufnahmen werden heruntergeladen, wenn eine Spur es spielt.
instrument-state-installing = Aufnahmen werden heruntergeladen · { $percent } %
instrument-state-unreachable = Die Instrumentenbibliothek ist nicht erreichbar. Die Spur bleibt stumm, bis sie es ist; das Studio versucht es weiter.
instrument-state-failed = Die Aufnahmen ließen sich nicht laden. Die Spur ist stumm.
synth-cutoff = Cutoff
synth-cutoff-description = Wie hell der Klang ist: niedriger schneidet die hohen Frequenzen ab.
synth-resonance = Resonanz
synth-resonance-description = Hebt die Frequenzen um den Cutoff an, für einen schärferen, klingelnden Ton.
synth-envelope = Hüllkurve
synth-envelope-description = Wie sich die Lautstärke über jede Note ändert: Attack, Decay, Sustain und Release.
synth-attack = Attack
synth-attack-description = Wie lange eine Note nach dem Anschlag braucht, um die volle Lautstärke zu erreichen.
synth-decay = Decay
synth-decay-description = Wie lange die Note braucht, um von voller Lautstärke auf den Sustain-Pegel zu fallen.
synth-sustain = Sustain
synth-sustain-description = Der Pegel, auf dem eine gehaltene Note bleibt.
synth-release = Release
synth-release-description = Wie lange der Klang nach dem Ende der Note ausklingt.
synth-detune = Verstimmung
synth-detune-description = Verstimmt die Stimmen leicht gegeneinander, für einen volleren Klang.
synth-saw = Sägezahn
synth-square = Rechteck
synth-triangle = Dreieck
synth-sine = Sinus
drums-decay = Decay
drums-decay-description = Wie lange jede Trommel klingt, bevor sie ausklingt.
drums-tone = Klang
drums-tone-description = Dunklere oder hellere Drums.
mixer-empty = Noch keine Spuren.
mixer-master = Master
keyboard-musical-typing = Musiktastatur
keyboard-musical-typing-description = Spiele die ausgewählte Spur mit der Computertastatur. Solange sie an ist, sind die Buchstabentasten Noten statt Tastenkürzel.
keyboard-no-instrument = Wähle eine Instrumentenspur, um sie zu spielen
keyboard-octave = Oktave
keyboard-range = { $lowest } bis { $highest }
keyboard-dynamics = Dynamik
keyboard-dynamics-description = Wie fest die Computertasten anschlagen. Pfeil nach oben und unten ändern es, Umschalt setzt einen Akzent.
keyboard-pedal = Pedal
keyboard-pedal-description = Halte Tab, während die Musiktastatur an ist. Ein MIDI-Keyboard nutzt sein eigenes Pedal.
keyboard-midi-none = Kein MIDI-Keyboard gefunden
browser-tab-samples = Samples
browser-tab-project = Projekt
browser-import = Audio laden…
browser-import-description = Legt sie auf die ausgewählte Audiospur an der Abspielmarke oder auf eine neue.
browser-library-link = Samples in der Bibliothek finden
browser-no-recordings = Audiodateien, die du lädst, erscheinen hier. WAV, MP3, FLAC und OGG funktionieren.
browser-empty-project = Noch keine Spuren.
browser-clip-count =
    { $count ->
        [one] { $count } Clip
       *[other] { $count } Clips
    }

## Palette and dialogs

palette-placeholder = Befehl ausführen
palette-no-match = Kein Befehl passt zu „{ $query }“. Jede Funktion ist hier erreichbar: Fehlt sie, gibt es sie noch nicht.
palette-count =
    { $count ->
        [one] Befehl
       *[other] Befehle
    }
palette-count-more = Befehle, scrolle für mehr
palette-move = bewegen
palette-run = Ausführen
command-group-transport = Transport
command-group-history = Projekt
command-group-project = Projekt
command-group-track = Spur
command-group-clip = Clip
command-group-edit = Bearbeiten
command-group-note = Noten
command-group-view = Ansicht
command-group-note-input = Tastatur
command-group-marker = Marker
command-group-mixer = Mixer
command-group-idea = Projekt
dialog-done = Fertig
settings-title = Einstellungen
settings-category-interface = Oberfläche
settings-category-audio = Audio
settings-category-updates = Updates
settings-category-privacy = Datenschutz
settings-category-storage = Speicher
settings-theme = Design
settings-theme-previous = Vorheriges Design
settings-theme-next = Nächstes Design
settings-appearance-system = System
settings-appearance-light = Hell
settings-appearance-dark = Dunkel
settings-theme-description = Farben, Textgrößen und Ecken. Jedes Design hat eine helle und eine dunkle Seite; mit System wechselt das Studio die Seite, wenn dein Computer es tut. Eigene Designs sind TOML-Dateien im Designordner.
settings-open-themes-folder = Designordner öffnen
settings-theme-not-toml = { $theme }: Zeile { $line } ist kein TOML, daher wird stattdessen Morvalet gezeigt.
settings-theme-newer = { $theme } wurde für ein neueres Morvalet gemacht, daher wird stattdessen Morvalet gezeigt.
settings-theme-missing = { $theme } ist nicht mehr im Designordner, daher wird stattdessen Morvalet gezeigt.
settings-theme-not-applied = Nicht übernommen aus { $theme }: { $names }.
status-themes-folder-not-opened = Der Designordner ließ sich nicht öffnen: { $reason }
settings-check-for-updates = Mir sagen, wenn es eine neuere Version gibt
settings-show-notices = Hinweise von Morvalet zeigen
settings-publisher-description = Wer dieses Design gemacht hat.
settings-show-activity-in-discord = In Discord zeigen, dass ich Musik mache
settings-show-activity-in-discord-description = Lässt dein Chatprogramm zeigen, dass du in Morvalet Musik machst.
settings-show-project-in-discord = Projektname, Tempo und Tonart mitzeigen
settings-show-project-in-discord-description = Wenn aus, sehen andere nur, dass du Musik machst; wenn an, sehen sie auch Namen, Tempo und Tonart des offenen Projekts. Lass es also aus bei einem Song, der noch nicht öffentlich ist.
offer-discord-title = In Discord zeigen, dass du Musik machst?
offer-discord-sentence = Dein Discord-Profil würde „Macht Musik“ zeigen und seit wann. Projektnamen bleiben privat.
offer-discord-accept = Zeigen
offer-discord-decline = Nein, danke
settings-interface-size-description = Macht Texte, Bedienelemente und Abstände gemeinsam größer oder kleiner. Wird auf diesem Computer gemerkt; das Layout für deine Fensterbreite ändert sich nicht.
settings-language = Sprache
settings-language-description = Die Sprache der Texte im Studio. System folgt der Sprache dieses Computers; eine Änderung wirkt sofort.
language-system = System
language-name = Deutsch
settings-animations-description = Menüs, Bereiche und Anzeigen bewegen sich kurz, um zu zeigen, woher etwas kommt. Reduziert behält nur Farbwechsel; Aus stoppt jede Bewegung und spart etwas Rechenzeit.
settings-technical-details-description = Zeigt die Prozessorlast in der Transportleiste sowie Abtastrate und Latenz in der Statusleiste. Standardmäßig aus: Funktionierendes Audio braucht keine Zahlen.
settings-input = Aufnahmeeingang
settings-input-default = Standard des Systems
settings-input-previous = Vorheriger Eingang
settings-input-next = Nächster Eingang
settings-input-monitoring = Eingang hören, solange eine Spur aufnahmebereit ist
settings-input-description = Takes werden von diesem Eingang aufgenommen. Hören spielt, was er aufnimmt, über die aufnahmebereite Spur und mit deren Pegel; standardmäßig aus, weil ein Mikrofon, das die Lautsprecher hört, pfeift.
settings-motion-on = Ein
settings-motion-reduced = Reduziert
settings-motion-off = Aus
shortcuts-title = Tastenkürzel
shortcuts-taken = { $key } führt bereits { $command } aus. Stattdessen hier verwenden? { $command } hat dann kein Tastenkürzel.
shortcuts-use-here = Hier verwenden
shortcuts-keep-there = Dort lassen
shortcuts-refused-tab = Tab wechselt zwischen Bedienelementen und kann kein Tastenkürzel sein
shortcuts-press-keys = Tasten drücken…
shortcuts-no-key = Keins
shortcuts-change = Ändern
shortcuts-reset = Zurücksetzen
shortcuts-clear = Tastenkürzel entfernen
shortcuts-reset-all = Alle zurücksetzen
export-title = Mix exportieren
export-range = Bereich
export-whole-song = Ganzer Song
export-loop = Schleifenbereich
export-format = WAV, 48 kHz Stereo
export-24-bit = 24 Bit
export-32-bit-float = 32 Bit Float
export-start = Exportieren
export-starting = Wird gestartet…
export-done = Gespeichert als { $path }
export-cancelled = Export abgebrochen, nichts wurde gespeichert
project-import-title = { $name } importieren
project-import-report-title = Was sich in { $name } geändert hat
project-import-summary = { $tracks }, { $notes }, { $tempo } BPM, { $signature }
project-import-summary-recordings = { $tracks }, { $notes }, { $recordings }, { $tempo } BPM, { $signature }
project-import-count-tracks =
    { $count ->
        [one] 1 Spur
       *[other] { $count } Spuren
    }
project-import-count-recordings =
    { $count ->
        [one] 1 Aufnahme
       *[other] { $count } Aufnahmen
    }
project-import-parts = Wähle, was jeden Part spielt
project-import-parts-chosen = Was jeden Part jetzt spielt
project-import-left-behind = Was zurückbleibt
project-import-left-behind-report = Was zurückgeblieben ist
project-import-note = Erstellt ein neues Projekt. Die Datei bleibt, wie sie ist.
project-import-import = Importieren
project-import-importing = Wird importiert…
project-import-cancel = Abbrechen
project-import-close = Schließen
project-import-description = Erstellt aus dieser Datei ein neues Projekt mit den hier gewählten Klängen.
project-import-part-notes =
    { $count ->
        [one] 1 Note
       *[other] { $count } Noten
    }
project-import-part-asks = { $notes }, verlangt { $sound }
project-import-part-had = { $notes }, gespielt von { $sound }
project-import-part-had-missing = { $notes }, gespielt von { $sound }, das nicht auf diesem Computer ist
project-import-sound-drums = General-MIDI-Drums
project-import-sound-none = Nichts spielt seine Noten
project-import-signature-changes =
    { $count ->
        [one] Die Taktart wechselt einmal im Song; ein Projekt hat eine, daher wird die erste verwendet.
       *[other] Die Taktart wechselt { $count }-mal im Song; ein Projekt hat eine, daher wird die erste verwendet.
    }
project-import-signature-not-kept = Der Song steht in { $signature }, was ein Projekt nicht halten kann, daher steht er hier in 4/4. Die Noten bleiben, wo sie sind.
project-import-tempo-not-kept = Ein Tempo von { $tempo } BPM liegt außerhalb des Bereichs eines Projekts, daher gilt das Tempo davor weiter.
project-import-pedal = Das Haltepedal bleibt zurück, daher enden gehaltene Noten früher: { $tracks }.
project-import-expression = Pitch-Bends und Druck bleiben zurück: { $tracks }.
project-import-sound-changes = Diese Parts wechseln mittendrin den Klang; sie behalten ihren ersten Klang: { $tracks }.
project-import-lyrics = Der Liedtext bleibt zurück.
project-import-notes-ended =
    { $count ->
        [one] 1 Note hatte in der Datei kein Ende, daher endet sie, wo ihre Spur endet.
       *[other] { $count } Noten hatten in der Datei kein Ende, daher enden sie, wo ihre Spuren enden.
    }
project-import-cut-short = Die Datei endet vorzeitig. Alles bis zu dieser Stelle ist hier.
project-import-track-left-out = { $track } ließ sich nicht erstellen und wurde weggelassen.
project-import-clip-left-out = { $track }: Der Clip { $clip } ließ sich nicht platzieren und wurde weggelassen.
project-import-curve-left-out = { $track }: Die Automation eines Faders oder Panoramas ließ sich nicht übernehmen.
project-import-fader-not-kept = { $track }: Der Fader stand außerhalb des Bereichs einer Spur, daher steht er auf seinem üblichen Pegel.
project-import-effects = Auf { $track } weggelassene Effekte: { $effects }.
project-import-returns = Return-Spuren bleiben zurück, mit ihren Effekten und den Sends zu ihnen: { $tracks }.
project-import-session-left-out =
    { $count ->
        [one] 1 Clip in der Session-Ansicht bleibt zurück.
       *[other] { $count } Clips in der Session-Ansicht bleiben zurück.
    }
project-import-session-laid-out =
    { $count ->
        [one] Der Song war in der Session-Ansicht, daher wird sein 1 Clip auf die Zeitleiste gelegt.
       *[other] Der Song war in der Session-Ansicht, daher werden seine { $count } Clips Szene für Szene ausgelegt.
    }
project-import-device-curves = Automation von Effekten, Sends und dem Hauptfader bleibt zurück: { $tracks }.
project-import-clip-curves = In Clips gezeichnete Automation bleibt zurück: { $tracks }.
project-import-muted-clips =
    { $count ->
        [one] 1 ausgeschalteter Clip bleibt zurück.
       *[other] { $count } ausgeschaltete Clips bleiben zurück.
    }
project-import-tempo-glides = Das Tempo gleitet im Song; hier ändert es sich stufenweise, auf jedem Schlag.
project-import-warping =
    { $count ->
        [one] 1 Clip ändert entlang seiner Aufnahme das Tempo; hier hält er ein Tempo.
       *[other] { $count } Clips ändern entlang ihrer Aufnahmen das Tempo; hier hält jeder ein Tempo.
    }
project-import-pitch =
    { $count ->
        [one] 1 Clip ist um mehr als zwei Oktaven oder um Cent in der Tonhöhe verschoben; hier fällt diese Verschiebung weg.
       *[other] { $count } Clips sind um mehr als zwei Oktaven oder um Cent in der Tonhöhe verschoben; hier fällt diese Verschiebung weg.
    }
project-import-repeats = { $track }: Der Clip { $clip } wiederholt sich zu oft, um ihn ganz auszuschreiben, daher spielt er einmal.
project-import-recording-missing =
    { $count ->
        [one] { $name } wurde nicht gefunden, daher wird sein Clip weggelassen.
       *[other] { $name } wurde nicht gefunden, daher werden seine { $count } Clips weggelassen.
    }
project-import-recording-not-audio = { $name } hat ein Format, das dieses Studio nicht lesen kann, daher werden seine Clips weggelassen.
project-import-recording-too-large = { $name } ist zu groß zum Übernehmen, daher werden seine Clips weggelassen.
project-import-recording-not-stored = { $name } ließ sich nicht ins Projekt kopieren, daher werden seine Clips weggelassen.
project-import-plugin-settings = Diese Plug-ins kommen mit ihren Standardeinstellungen; was in ihnen eingestellt war, bleibt zurück: { $plugins }.
project-import-patterns-laid-out =
    { $count ->
        [one] Der Song wurde nie in die Playlist gesetzt, daher wird sein 1 Pattern an den Anfang gelegt.
       *[other] Der Song wurde nie in die Playlist gesetzt, daher werden seine { $count } Patterns nacheinander ausgelegt.
    }
project-import-muted-clips-kept =
    { $count ->
        [one] 1 Clip war in der Playlist stummgeschaltet; hier spielt er.
       *[other] { $count } Clips waren in der Playlist stummgeschaltet; hier spielen sie.
    }
project-import-automation-clips =
    { $count ->
        [one] 1 Automations-Clip bleibt zurück.
       *[other] { $count } Automations-Clips bleiben zurück.
    }
project-import-arrangements =
    { $count ->
        [one] 1 weiteres Arrangement bleibt zurück; das erste kommt mit.
       *[other] { $count } weitere Arrangements bleiben zurück; das erste kommt mit.
    }
project-import-notes-outside =
    { $count ->
        [one] 1 Note ist zu hoch für ein Projekt und bleibt zurück.
       *[other] { $count } Noten sind zu hoch für ein Projekt und bleiben zurück.
    }
project-import-mixer = Pegel, Panorama und Routing des Mixers bleiben zurück, ebenso, was auf jedem Kanal eingestellt war: Pegel, Panorama, Filter, Delay, Arpeggio, Hüllkurven, Dehnung und Zeitversatz. Jede Spur beginnt auf ihrem üblichen Pegel.
project-import-grooves =
    { $count ->
        [one] 1 Clip wurde mit einem Groove gespielt; hier spielt er gerade, daher ändern sich Timing und Betonungen.
       *[other] { $count } Clips wurden mit einem Groove gespielt; hier spielen sie gerade, daher ändern sich Timing und Betonungen.
    }
project-import-chance =
    { $count ->
        [one] 1 Note spielte per Zufall oder mit wechselnder Anschlagstärke; hier spielt sie jedes Mal, wie notiert.
       *[other] { $count } Noten spielten per Zufall oder mit wechselnder Anschlagstärke; hier spielen sie jedes Mal, wie notiert.
    }
project-import-timing-offset = Diese Spuren spielten vor oder hinter dem Schlag; hier sitzen sie darauf: { $tracks }.
project-import-split-pan = Links und rechts dieser Spuren waren auseinander gepannt; hier hat jede ein Panorama: { $tracks }.
project-import-crossfader = Der Crossfader bleibt zurück, daher spielen diese Spuren mit vollem Pegel: { $tracks }.
project-import-routing = Diese Spuren waren an etwas anderes als den Hauptausgang geleitet; hier gehen sie direkt dorthin: { $tracks }.
project-import-takes = Takes, die nicht für den Song gewählt wurden, bleiben zurück: { $tracks }.
project-import-curves-straightened = Geschwungene Faderbewegungen und Blenden werden hier zu geraden Linien: { $tracks }.
project-import-main-pan = Der ganze Song war im Panorama verschoben; hier sitzt er in der Mitte.
project-import-scene-tempos =
    { $count ->
        [one] 1 Szene setzte ihr eigenes Tempo oder ihre eigene Taktart; hier behält der Song eins.
       *[other] { $count } Szenen setzten ihr eigenes Tempo oder ihre eigene Taktart; hier behält der Song eins.
    }
project-import-controllers = Modulation, Expression und andere Controller-Bewegungen bleiben zurück, daher klingen diese Parts schlichter: { $tracks }.
project-import-system-messages =
    { $count ->
        [one] 1 Nachricht für einen bestimmten Synthesizer bleibt zurück.
       *[other] { $count } Nachrichten für einen bestimmten Synthesizer bleiben zurück.
    }
project-import-note-slides =
    { $count ->
        [one] 1 Slide-Note beginnt hier für sich, statt von der Note davor zu gleiten.
       *[other] { $count } Slide-Noten beginnen hier für sich, statt von der Note davor zu gleiten.
    }
project-import-note-settings =
    { $count ->
        [one] Was an 1 Note eingestellt war, bleibt zurück: Panorama, Feinstimmung oder Modulation.
       *[other] Was an { $count } Noten eingestellt war, bleibt zurück: Panorama, Feinstimmung oder Modulation.
    }
project-import-tuning = Diese Parts waren von ihren Noten weggestimmt; hier klingen sie wie notiert: { $tracks }.
project-import-song-tuning = Der ganze Song war um { $amount } Cent verstimmt; hier steht er auf Kammerton.
project-import-swing = Der Swing des Songs bleibt zurück, daher spielen seine Noten gerade.
project-import-pattern-curves =
    { $count ->
        [one] In 1 Pattern aufgenommene Automation bleibt zurück.
       *[other] In { $count } Patterns aufgenommene Automation bleibt zurück.
    }
project-import-samples = { $track }: Die Samples, die es spielte, bleiben zurück. Seine Noten sind hier, werden aber von { $sound } gespielt, daher klingt es nicht wie das Original.
project-import-samples-unplayed = { $track }: Die Samples, die es spielte, bleiben zurück. Seine Noten sind hier, aber nichts spielt sie, bis du einen Klang wählst.
project-import-samples-off-kit =
    { $track }: Die Samples, die es spielte, bleiben zurück, und { $sound } hat nur auf wenigen Tasten Drums. { $count ->
        [one] 1 seiner { $notes } bleibt stumm.
       *[other] { $count } seiner { $notes } bleiben stumm.
    }
project-import-samples-silent = { $track }: Die Samples, die es spielte, bleiben zurück, und keine seiner Noten liegt auf einer Taste, auf der { $sound } eine Trommel hat. Von diesem Part hörst du nichts, bis du einen anderen Klang wählst.
project-import-off-kit =
    { $track }: { $sound } hat nur auf wenigen Tasten Drums. { $count ->
        [one] 1 seiner { $notes } bleibt stumm.
       *[other] { $count } seiner { $notes } bleiben stumm.
    }
project-import-kit-silent = { $track }: Keine seiner Noten liegt auf einer Taste, auf der { $sound } eine Trommel hat. Von diesem Part hörst du nichts, bis du einen anderen Klang wählst.
project-import-newer = Gespeichert von { $version }, einer neueren Version, als dieses Studio kennt. Vergleiche den Song mit dem Original.
project-import-tempo-out-of-range = Ein Tempo von { $tempo } BPM liegt außerhalb des Bereichs eines Projekts, daher behält der Song das übliche Tempo.
project-import-main-volume = Der Pegel des Hauptausgangs stand außerhalb seines Bereichs, daher steht er auf seinem üblichen Pegel.
project-import-synth-setting = { $track }: „{ $setting }“ des Synths liegt mit { $value } außerhalb seines Bereichs, daher gilt der übliche Wert.
project-import-filter-envelope = Filterhüllkurve
project-import-drum-kit-settings = { $track }: Decay oder Ton des Drumkits liegen außerhalb ihres Bereichs, daher spielt das Kit mit seinen üblichen Einstellungen.
project-import-instrument-unknown = { $track }: Das Instrument { $name } kennt dieses Studio nicht, daher spielt die Spur kein Instrument.
project-import-instrument-unnamed = { $track }: Das Instrument hat keinen Namen, daher spielt die Spur kein Instrument.
project-import-notes-left-out =
    { $count ->
        [one] { $track }: Im Clip { $clip } wird eine Note weggelassen, die ein Projekt nicht halten kann: Tonhöhe { $pitch } auf Schlag { $beat }.
       *[other] { $track }: Im Clip { $clip } werden { $count } Noten weggelassen, die ein Projekt nicht halten kann; die erste hat Tonhöhe { $pitch } auf Schlag { $beat }.
    }
project-import-clip-recording-missing = { $track }: Die Aufnahme des Clips { $clip } ist nicht in der Datei, daher wird der Clip weggelassen.
project-import-clip-offset = { $track }: Der Clip { $clip } beginnt an einer Stelle, die seine Aufnahme nicht hat, daher wird er weggelassen.
project-import-clip-level = { $track }: Der Pegel des Clips { $clip } ist keine Zahl, daher wird der Clip weggelassen.
project-import-edit-refused = „{ $edit }“ ließ sich nicht ausführen und wird weggelassen: { $reason }
project-import-sample-missing = { $name } ist nicht in der Datei, daher werden seine Clips weggelassen.
status-project-imported = { $name } ist importiert.
status-project-imported-with-remarks = { $name } ist importiert, mit Änderungen.
status-no-import-report = Seit dem Start des Studios wurde kein Projekt importiert.
status-import-not-recognised = { $name } ist weder eine MIDI-Datei noch ein Ableton-Live-Set noch ein FL-Studio-Projekt.
status-import-damaged = { $name } ist beschädigt und lässt sich nicht importieren.
status-import-too-large = { $name } ist zu groß für ein Projekt und wurde daher nicht importiert.
status-import-empty = { $name } enthält keine Noten, daher gibt es nichts zu importieren.
status-import-unreadable = { $name } ließ sich nicht lesen: { $reason }
status-import-not-written = Das Projekt ließ sich nicht schreiben: { $reason }
open-project-title = Projekte
open-project-none = Noch keine Projekte. Neues Projekt legt eins an.
open-project-reading = Deine Projekte werden gelesen…
open-project-with-recordings = mit Aufnahmen
open-project-open-description = Öffnet das gewählte Projekt.
open-project-rename = Umbenennen
open-project-rename-description = Gibt dem gewählten Projekt einen neuen Namen. Seine Verknüpfungen öffnen es weiterhin.
open-project-export = Exportieren…
open-project-export-description = Schreibt das gewählte Projekt und seine Aufnahmen als eine .morvalet-Datei: So nimmst du es auf einen anderen Computer mit.
open-project-show = Auf dem Datenträger zeigen
open-project-show-description = Öffnet den Ordner, in dem Morvalet das gewählte Projekt aufbewahrt. Die Dateien dort zu kopieren nimmt den Song nicht mit; exportiere ihn stattdessen.
open-project-delete = Löschen
open-project-delete-description = Nimmt das gewählte Projekt aus der Liste. Es lässt sich 30 Tage lang von hier zurückholen, dann ist es weg.
open-project-restore = Wiederherstellen
open-project-restore-description = Holt das gewählte Projekt in die Liste zurück, so wie es beim Löschen war.
open-project-deleted = Gelöscht · { $age }
open-project-browse-description = Öffnet eine .morvalet-Datei von anderswo, etwa eine, die dir geschickt wurde, und fügt sie deinen Projekten hinzu.
open-project-current = Gerade offen
open-project-open = Öffnen
age-just-now = Gerade eben
age-minutes = vor { $count } Min.
age-hours = vor { $count } Std.
age-days =
    { $count ->
        [one] vor { $count } Tag
       *[other] vor { $count } Tagen
    }
process-all = Alle Prozesse
transport-time-signature = Taktart
inspector-section-recorded = Aufgenommen
inspector-audio-hint = Ziehe Audiodateien im Arrangement auf diese Spur oder lade sie aus dem Browser. Um das Mikrofon aufzunehmen, schalte die Spur mit dem runden Knopf in ihrem Kopf aufnahmebereit und drücke Abspielen.
control-gesture-hint = Senkrecht ziehen, Umschalt für feine Schritte. Doppelklick, um einen Wert einzugeben, { $key }+Klick zum Zurücksetzen.
drums-key-kick = Kick
drums-key-snare = Snare
drums-key-clap = Clap
drums-key-closed-hat = Geschlossene Hi-Hat
drums-key-open-hat = Offene Hi-Hat
drums-key-kick-2 = Kick 2
drums-key-side-stick = Sidestick
drums-key-snare-2 = Snare 2
drums-key-floor-tom-low = Standtom tief
drums-key-floor-tom-high = Standtom hoch
drums-key-pedal-hat = Pedal-Hi-Hat
drums-key-tom-low = Tom tief
drums-key-tom-low-mid = Tom tief-mittel
drums-key-tom-high-mid = Tom hoch-mittel
drums-key-crash = Crash
drums-key-tom-high = Tom hoch
drums-key-ride = Ride
drums-key-china = China
drums-key-ride-bell = Ride-Glocke
drums-key-tambourine = Tamburin
drums-key-splash = Splash
drums-key-cowbell = Kuhglocke
drums-key-crash-2 = Crash 2
drums-key-vibraslap = Vibraslap
drums-key-ride-2 = Ride 2
drums-key-bongo-high = Bongo hoch
drums-key-bongo-low = Bongo tief
drums-key-conga-high-muted = Conga hoch gedämpft
drums-key-conga-high = Conga hoch
drums-key-conga-low = Conga tief
drums-key-timbale-high = Timbale hoch
drums-key-timbale-low = Timbale tief
drums-key-agogo-high = Agogo hoch
drums-key-agogo-low = Agogo tief
drums-key-cabasa = Cabasa
drums-key-maracas = Maracas
drums-key-whistle-short = Pfeife kurz
drums-key-whistle-long = Pfeife lang
drums-key-guiro-short = Guiro kurz
drums-key-guiro-long = Guiro lang
drums-key-claves = Claves
drums-key-wood-block-high = Holzblock hoch
drums-key-wood-block-low = Holzblock tief
drums-key-cuica-muted = Cuica gedämpft
drums-key-cuica-open = Cuica offen
drums-key-triangle-muted = Triangel gedämpft
drums-key-triangle-open = Triangel offen
browser-import-label = Audiodateien laden
browser-library-label = Morvalet-Sample-Bibliothek
browser-library-description = Kostenlose Instrumente und Samples mit klaren Lizenzen, bereit für deine Spuren. Öffnet sich in deinem Webbrowser.
browser-sample-description = Ziehe es auf eine Spur, um es dort abzulegen. Ein Doppelklick legt es an der Abspielmarke ab, auf die ausgewählte Audiospur oder eine neue.
browser-no-match = Kein Sample passt zu „{ $query }“.
browser-search-samples = Samples durchsuchen
browser-search-project = Projekt durchsuchen
browser-clip-notes = Noten
browser-clip-audio = Audio
browser-kept-with-project = Im Projekt aufbewahrt
browser-sample-count =
    { $count ->
        [one] { $count } Sample
       *[other] { $count } Samples
    }
status-audio-off-no-key = Audio aus
status-every-command = Jeder Befehl steht in der Befehlspalette
status-clip-on-track = { $clip } auf { $track }
status-musical-typing = Musiktastatur
status-musical-typing-key = Musiktastatur · { $key } zum Ausschalten
hint-quantize = { $key } zum Quantisieren
hint-delete = { $key } zum Löschen
hint-duplicate = { $key } zum Duplizieren
hint-split = { $key } zum Teilen
hint-open-commands = { $key } öffnet die Befehle
hint-play = { $key } zum Abspielen
notes-selected =
    { $count ->
        [one] { $count } Note ausgewählt
       *[other] { $count } Noten ausgewählt
    }
process-running = { $count } laufen
process-failed = { $count } fehlgeschlagen
process-count =
    { $count ->
        [one] { $count } Prozess
       *[other] { $count } Prozesse
    }
menu-project-description = Projekte speichern und öffnen, den Mix exportieren, Tastenkürzel, Einstellungen.
transport-loop-on = Schleife ist an
transport-loop-off = Schleife ist aus
transport-record-description = Spielt den Song und nimmt auf die aufnahmebereite Spur auf, sonst auf die ausgewählte. Drücke erneut, um den Take zu behalten.
transport-loop-description = Wiederholt beim Abspielen den markierten Bereich des Lineals.
transport-metronome-on = Metronom ist an
transport-metronome-off = Metronom ist aus
transport-metronome-description = Klickt beim Abspielen auf jedem Schlag, betont auf dem Takt.
transport-count-in-off = Einzähler ist aus
transport-count-in-bars =
    { $count ->
        [one] Einzähler: ein Takt
       *[other] Einzähler: { $count } Takte
    }
transport-count-in-description = Spielt vor einem Take Takte Metronom, damit du den Schlag hörst, bevor du einsetzt. Klicke für keinen, einen oder zwei Takte.
transport-tap-tempo = Tempo tippen
transport-tap-tempo-description = Tippe im Takt mit, hier oder mit der Taste: Der Song übernimmt das Tempo, das du tippst.
transport-position-description = Takt, Schlag und Tick der Abspielmarke. Ein Schlag hat 960 Ticks.
transport-tempo-description = Senkrecht ziehen, Umschalt für feine Schritte. Doppelklick, um einen Wert einzugeben.
transport-tempo-unit = BPM
transport-time-signature-description = Schläge pro Takt und welche Note der Schlag ist. Noten behalten ihre Positionen, wenn sie sich ändert.
transport-project-name = Projektname
transport-project-name-description = Doppelklicke zum Umbenennen. Exporte werden danach benannt.
transport-commands = Befehle
transport-commands-description = Jede Aktion, durchsuchbar.
transport-load = CPU
transport-load-label = Audiolast
transport-load-description = Anteil des Zeitbudgets jedes Audioblocks, der fürs Rendern verbraucht wird. Nahe 100 % beginnt der Ton zu knistern.
transport-load-off-description = Das Audiogerät ist nicht offen. Drücke Abspielen, um es erneut zu versuchen.
transport-load-under-one = <1 %
transport-load-percent = { $percent } %
transport-memory = RAM
transport-memory-label = Arbeitsspeicher
transport-memory-description = Speicher, den das Studio gerade belegt. Plug-ins laufen für sich und werden hier nicht mitgezählt.
transport-frames = FPS
transport-frames-label = Bilder pro Sekunde
transport-frames-description = Wie oft das Fenster in der letzten Sekunde gezeichnet wurde. Das Studio zeichnet nur, wenn sich etwas ändert, daher zeigt ein ruhiger Bildschirm wenig.
action-undo-edit = Rückgängig: { $edit }
action-nothing-to-undo = Nichts rückgängig zu machen
action-nothing-to-redo = Nichts zu wiederholen
command-project-export-description = Den Song in eine WAV-Datei rendern
command-view-shortcuts-description = Jede Taste sehen und ändern
command-view-settings-description = Oberflächengröße, Animationen, technische Details
window-minimize = Minimieren
window-maximize = Maximieren
window-restore = Wiederherstellen
window-close = Schließen
keyboard-musical-typing-on = Musiktastatur ist an
keyboard-octave-down = Oktave tiefer
keyboard-octave-up = Oktave höher
keyboard-octave-description = Die Pfeiltasten tun dasselbe, während die Musiktastatur an ist.
keyboard-midi-none-description = Schließe eins an: Es wird ohne Neustart erkannt.
keyboard-midi-problem-description = MIDI-Eingänge lassen sich gerade nicht nutzen, daher spielt hier kein MIDI-Keyboard. Morvalet sieht jede Minute wieder nach.
keyboard-midi-connected-description = Spielt die ausgewählte Spur mit echter Anschlagstärke und seinem eigenen Haltepedal.
dialog-close = Schließen
shortcuts-search = Befehl oder Taste finden
shortcuts-no-match = Kein Befehl passt zu „{ $query }“.
shortcuts-saved = Auf diesem Computer gespeichert.
shortcuts-press-the-keys = Drücke die neuen Tasten
shortcuts-escape-keeps = Esc behält das aktuelle.
export-span = { $from } bis { $to } · { $length }
export-whole-song-detail = { $span }, plus der Nachhall
export-24-bit-detail = Öffnet sich überall. Alles über 0 dB wird abgeschnitten.
export-32-bit-float-detail = Behält Spitzen über 0 dB, zum Weitermischen oder Mastern.
export-rendering = Wird gerendert · { $percent } %
export-failed = Export fehlgeschlagen: { $reason }
export-again = Erneut exportieren
export-note = Stummgeschaltete Spuren werden weggelassen.
export-loudness = Lautheit
export-as-it-is = Wie es ist
export-as-it-is-detail = Der Pegel bleibt genau so, wie er hier klingt.
export-streaming = Fürs Streaming
export-streaming-detail = Auf die -14 LUFS eingestellt, mit denen Dienste Songs abspielen, Spitzen unter -1 dB. Es wird kein Limiter hinzugefügt.
export-files = Dateien
export-mix-only = Der Mix
export-mix-only-detail = Eine Datei des ganzen Songs.
export-stems = Der Mix und seine Teile
export-stems-detail = Dazu je eine Datei pro oberster Spur, so lang wie der Mix: Zusammen ergeben sie den Mix.
open-project-browse = Durchsuchen…
instrument-custom-synth = Eigener Synth
instrument-custom-synth-description = Ein bearbeiteter Synth-Klang
instrument-synth-drums-description = Synthetisches Drumkit auf General-MIDI-Tasten
instrument-group-keys = Tasten
instrument-group-strings = Streicher
instrument-group-winds = Bläser
instrument-group-mallets = Stabspiele
instrument-group-plucked = Zupfinstrumente
inspector-section-drums = Drums
tooltip-learn-more = Mehr erfahren
product-wordmark = morvalet
start-section-start = Start
start-section-recent = Letzte Projekte
start-recent-none = Projekte, die du öffnest, erscheinen hier.
start-recent-missing = Fehlt
start-recent-missing-description = Es ist nicht mehr unter deinen Projekten: Es wurde gelöscht oder ist auf einem anderen Computer. Stelle es unter Projekte wieder her oder entferne es aus der Liste.
start-recent-remove = Aus der Liste entfernen
start-recent-remove-description = Das Projekt selbst bleibt auf dem Datenträger.
start-menu = Tastenkürzel und Einstellungen
start-drop-needs-project = Öffne oder erstelle zuerst ein Projekt und ziehe dann Audio darauf.

## Jobs and take/project sentences

process-saving-take = Take wird gespeichert
undo-nothing-left = Von „{ $edit }“ ist nichts mehr rückgängig zu machen: Es wurde inzwischen geändert
undo-refused = „{ $edit }“ lässt sich nicht rückgängig machen: Inzwischen baut etwas darauf auf. Rückgängig geht zur Änderung davor weiter
redo-refused = Das lässt sich nicht wiederholen: Inzwischen baut etwas darauf auf
dialog-already-open = Ein Dateidialog ist schon offen. Beantworte oder schließe ihn zuerst
dialog-answer-for-another-project = Das wurde für ein anderes Projekt gewählt, das nicht mehr offen ist. Es wurde nichts getan
status-file-chooser-failed = Keine Dateiauswahl konnte geöffnet werden: { $reason }
job-cancelled-on-leaving = Beim Schließen des Projekts abgebrochen: { $name }
process-tidying-store = Alter Verlauf wird aufgeräumt
process-recovering-take = Take wird wiederhergestellt
process-opening = { $name } wird geöffnet
process-saving-copy = Kopie von { $name } wird gespeichert
process-reading-projects = Deine Projekte werden gelesen
process-renaming-project = { $name } wird umbenannt
process-exporting-projects = Projekte werden exportiert
process-writing = { $name } wird geschrieben
process-importing = { $name } wird importiert
process-scanning-plugins = Plug-ins werden gesucht
process-loading-plugin = { $name } wird geladen
status-plugin-not-found = Das Plug-in ist nicht mehr auf diesem Computer.
process-importing-files = { $count } Dateien werden importiert
process-pasting = Die Aufnahmen des Kopierten werden übernommen
status-copy-saved = Eine Kopie wurde gespeichert als { $path }
status-take-recovered = Ein Take, der beim letzten Beenden des Studios aufgenommen wurde, wurde wiederhergestellt
status-project-recovered = Ein Teil dieses Projekts ließ sich nicht vom Datenträger lesen (verlorene Änderungen: { $edits }, verlorene Aufnahmen: { $recordings }). Was sich lesen ließ, ist als neues Projekt offen, { $name }. Der beschädigte Ordner wurde nicht verändert
status-project-was-a-copy = Dieser Ordner ist eine Kopie eines Projekts, das noch auf diesem Computer ist. Er ist jetzt ein eigenes Projekt: Was hier geschieht, bleibt hier, und das Original ist, wie es war
status-job-for-another-project = Etwas wurde für ein Projekt fertig, das nicht mehr offen ist; nichts wurde geändert
status-input-lost = Das Eingangsgerät ist weg; der Take endet, wo es aufhörte
status-close-refused = Nicht geschlossen: Das Projekt ließ sich nicht speichern ({ $reason }). Schließe erneut, um ohne Speichern zu gehen.
status-close-refused-work = Nicht geschlossen: Es läuft noch etwas ({ $jobs }). Schließe erneut, um es abzubrechen und zu gehen.
status-export-instrument-loading = { $instrument } lädt noch; exportiere erneut, wenn es fertig ist
status-export-instrument-missing = { $instrument } ist nicht auf diesem Computer und fehlt in der exportierten Datei
export-silent-not-installed = { $instrument } ist in der Datei stumm: Es ist nicht auf diesem Computer.
export-silent-unreachable = { $instrument } ist in der Datei stumm: Die Instrumentenbibliothek ist nicht erreichbar.
export-silent-failed = { $instrument } ist in der Datei stumm: Die Aufnahmen ließen sich nicht laden.
export-silent-plugin-not-finite = { $plugin } auf { $track } ist in der Datei stellenweise stumm: Es hat ungültige Samples ausgegeben, zuerst bei { $time }.
export-silent-plugin-failed = { $plugin } auf { $track } ist in der Datei stellenweise stumm: Es hat beim Abspielen einen Fehler gemeldet, zuerst bei { $time }.
status-export-silent = { $name } exportiert. Es ist still, daher gab es nichts zu messen.
status-export-measured = { $name } mit { $loudness } LUFS exportiert, Spitzen bei { $peak } dB.
status-export-turned-down = { $name } exportiert, um { $change } dB auf { $loudness } LUFS leiser gemacht, wie Streamingdienste es täten.
status-export-turned-up = { $name } exportiert, um { $change } dB auf { $loudness } LUFS lauter gemacht.
status-export-short = { $name } mit { $loudness } LUFS exportiert: { $short } dB leiser, als Streaming abspielt, weil weiteres Anheben übersteuern würde. Ein Limiter auf dem Master macht es lauter.
status-export-clips = { $name } exportiert, aber es geht { $over } dB über Vollaussteuerung und übersteuert. Drehe den Master herunter oder setze einen Limiter darauf.
status-export-clips-track = { $name } exportiert, aber es geht { $over } dB über Vollaussteuerung und übersteuert. Die lauteste Spur ist { $track }. Drehe den Master herunter oder setze einen Limiter darauf.

# Commands a view runs on the thing it names
command-transport-play = Abspielen
command-transport-record = Aufnehmen
command-transport-stop = Stopp
command-transport-seek = Abspielmarke bewegen
command-track-add = Spur hinzufügen
command-device-add-plugin = Plug-in hinzufügen
command-device-open-window = Fenster des Plug-ins öffnen
command-device-restart-plugin = Plug-in neu starten
command-sample-place = Sample platzieren
command-project-export-start = Exportieren
command-project-open-folder = Ordner öffnen
command-process-cancel = Abbrechen
command-settings-change = Einstellung ändern
status-needs-telling = { $name }: Es wurde nichts angegeben, worauf es wirken soll

## Devices of a track

device-synth-description = Der eingebaute Synthesizer: ein paar Regler, von weichen Flächen bis zu scharfen Leads.
device-sampler-description = Spielt aufgenommene Instrumente: Jede Taste spielt Aufnahmen eines echten Instruments.
device-sampler-instrument-description = Das aufgenommene Instrument, das dieser Sampler spielt.
synth-waveform = Wellenform
synth-waveform-description = Die Grundform des Klangs, von weich bis schnarrend.
synth-preset = Preset
synth-preset-description = Ein Ausgangspunkt für die Regler des Synths.
device-plugin = Plug-in
plugin-knob-description = Eine Einstellung dieses Plug-ins. Ziehe, um sie zu ändern.
device-plugin-description = Ein auf diesem Computer installiertes Plug-in, das in einem eigenen Prozess läuft.
device-reverb = Hall
device-reverb-description = Setzt den Klang in einen Raum, von einer kleinen Kabine bis zu einer großen Halle.
reverb-mix = Mix
reverb-mix-description = Wie viel vom Raum gegenüber dem trockenen Klang zu hören ist.
reverb-decay = Nachhall
reverb-decay-description = Wie lange der Raum nachklingt, nachdem der Klang aufhört.
reverb-pre-delay = Pre-Delay
reverb-pre-delay-description = Eine kurze Pause, bevor der Raum antwortet, was den Klang klar hält.
reverb-brightness = Helligkeit
reverb-brightness-description = Wie hell oder dunkel der Raum klingt.
device-equalizer = EQ
device-equalizer-description = Hebt oder senkt Frequenzbereiche, um den Klang zu formen.
eq-band-1 = Band 1
eq-band-2 = Band 2
eq-band-3 = Band 3
eq-band-4 = Band 4
eq-band-5 = Band 5
eq-band-6 = Band 6
eq-on = Ein
eq-on-description = Schaltet dieses Band ein oder aus.
eq-shape = Form
eq-shape-description = Wie das Band den Klang ändert: Glocke, Kuhschwanz oder Sperre.
eq-shape-bell = Glocke
eq-shape-low-shelf = Tiefen-Kuhschwanz
eq-shape-high-shelf = Höhen-Kuhschwanz
eq-shape-low-cut = Tiefensperre
eq-shape-high-cut = Höhensperre
eq-frequency = Frequenz
eq-frequency-description = Die Frequenz, um die dieses Band arbeitet.
eq-gain = Verstärkung
eq-gain-description = Wie stark das Band seine Frequenzen hebt oder senkt.
eq-width = Breite
eq-width-description = Wie breit der Frequenzbereich ist, den das Band ändert.
eq-spectrum-description = Die Frequenzen des Klangs beim Abspielen, vor und nach dem Equalizer.
device-compressor = Kompressor
device-compressor-description = Macht laute Stellen leiser, damit der Klang gleichmäßiger ist.
compressor-threshold = Schwelle
compressor-threshold-description = Der Pegel, ab dem der Klang leiser gemacht wird.
compressor-ratio = Ratio
compressor-ratio-description = Wie stark Klang über der Schwelle leiser gemacht wird.
compressor-attack = Attack
compressor-attack-description = Wie schnell der Kompressor auf einen lauten Klang reagiert.
compressor-release = Release
compressor-release-description = Wie schnell er loslässt, wenn der Klang wieder leiser ist.
compressor-gain = Verstärkung
compressor-gain-description = Hebt das Ergebnis nach der Kompression wieder an.
compressor-mix = Mix
compressor-mix-description = Wie viel komprimierter Klang mit dem Original gemischt wird.
compressor-source = Reagiert auf
compressor-source-description = Die Spur, deren Pegel den Kompressor steuert. Nichts nimmt diese Spur selbst.
compressor-listen-low-cut = Tiefen ignorieren
compressor-listen-low-cut-description = Lässt den Kompressor die tiefsten Frequenzen überhören, damit der Bass ihn nicht pumpen lässt.
compressor-reduction-description = Wie stark der Kompressor den Klang gerade leiser macht.
device-ducker = Ducker
device-ducker-description = Macht diese Spur leiser, während eine andere spielt, um ihr Platz zu machen.
ducker-source = Quelle
ducker-source-description = Die Spur, die diese hier abduckt.
ducker-amount = Stärke
ducker-amount-description = Wie weit diese Spur leiser gemacht wird.
ducker-release = Release
ducker-release-description = Wie schnell die Spur wieder lauter wird.
ducker-reduction-description = Wie stark der Ducker den Klang gerade leiser macht.
device-gate = Gate
device-gate-description = Macht den Klang zwischen den Stellen still, die laut genug sind.
gate-threshold = Schwelle
gate-threshold-description = Leiserer Klang wird stummgeschaltet.
gate-attack = Attack
gate-attack-description = Wie schnell das Gate öffnet.
gate-hold = Halten
gate-hold-description = Wie lange das Gate offen bleibt, nachdem der Klang unter die Schwelle fällt.
gate-release = Release
gate-release-description = Wie schnell das Gate schließt.
gate-range = Bereich
gate-range-description = Wie weit das Gate den Klang absenkt, wenn es geschlossen ist.
gate-reduction-description = Wie stark das Gate den Klang gerade leiser macht.
device-limiter = Limiter
device-limiter-description = Hält Spitzen unter einer Obergrenze, damit der Klang nie übersteuert.
limiter-gain = Verstärkung
limiter-gain-description = Hebt den Klang vor dem Limitieren an, für ein lauteres Ergebnis.
limiter-ceiling = Obergrenze
limiter-ceiling-description = Der höchste Pegel, den der Ausgang erreicht.
limiter-release = Release
limiter-release-description = Wie schnell der Limiter nach einer Spitze loslässt.
limiter-reduction-description = Wie stark der Limiter den Klang gerade leiser macht.
device-delay = Delay
device-delay-description = Wiederholt den Klang als Echos.
delay-time = Zeit
delay-time-description = Die Zeit zwischen den Echos, in Schritten des Schlags.
delay-time-1-32 = 1/32
delay-time-1-16-triplet = 1/16-Triole
delay-time-1-16 = 1/16
delay-time-1-8-triplet = 1/8-Triole
delay-time-1-16-dotted = 1/16 punktiert
delay-time-1-8 = 1/8
delay-time-1-4-triplet = 1/4-Triole
delay-time-1-8-dotted = 1/8 punktiert
delay-time-1-4 = 1/4
delay-time-1-4-dotted = 1/4 punktiert
delay-time-1-2 = 1/2
delay-feedback = Feedback
delay-feedback-description = Wie viele Echos folgen: mehr Feedback, längere Fahnen.
delay-mix = Mix
delay-mix-description = Wie laut die Echos gegenüber dem Original sind.
delay-tone = Klang
delay-tone-description = Dunklere oder hellere Echos.
delay-stereo = Links und rechts
delay-stereo-description = Lässt die Echos zwischen links und rechts springen.
device-filter = Filter
device-filter-description = Schneidet hohe oder tiefe Frequenzen weg.
filter-shape = Form
filter-shape-description = Welche Frequenzen durchkommen: tiefe, hohe oder ein Band.
filter-shape-low-pass = Tiefpass
filter-shape-high-pass = Hochpass
filter-shape-band-pass = Bandpass
filter-shape-notch = Kerbfilter
filter-frequency = Frequenz
filter-frequency-description = Wo der Filter zu schneiden beginnt.
filter-resonance = Resonanz
filter-resonance-description = Hebt die Frequenzen um die Schnittstelle an, für einen schärferen Ton.
device-drive = Drive
device-drive-description = Fügt Wärme, Biss oder Fuzz hinzu, indem es den Klang stärker antreibt.
drive-amount = Stärke
drive-amount-description = Wie stark der Klang angetrieben wird.
drive-shape = Form
drive-shape-description = Der Charakter des Drives: weich, Band, Röhre oder Fuzz.
drive-shape-soft = Weich
drive-shape-tape = Band
drive-shape-tube = Röhre
drive-shape-fuzz = Fuzz
drive-tone = Klang
drive-tone-description = Dunklerer oder hellerer Drive.
drive-mix = Mix
drive-mix-description = Wie viel angetriebener Klang mit dem Original gemischt wird.
device-chorus = Chorus
device-chorus-description = Verdichtet den Klang mit leicht wandernden Kopien seiner selbst.
chorus-rate = Rate
chorus-rate-description = Wie schnell die Kopien wandern.
chorus-depth = Tiefe
chorus-depth-description = Wie weit die Kopien wandern.
chorus-feedback = Feedback
chorus-feedback-description = Führt die Kopien zurück, für einen stärkeren, düsenartigen Klang.
chorus-mix = Mix
chorus-mix-description = Wie viel von den Kopien gegenüber dem Original zu hören ist.
device-utility = Utility
device-utility-description = Pegel, Panorama, Breite, Mono und Phase an einem Ort.
utility-gain = Verstärkung
utility-gain-description = Macht den Klang lauter oder leiser.
utility-pan = Panorama
utility-pan-description = Bewegt den Klang zwischen links und rechts.
utility-width = Breite
utility-width-description = Verengt das Stereobild Richtung Mono oder verbreitert es.
utility-mono = Mono
utility-mono-description = Spielt den Klang in Mono, um zu prüfen, wie er besteht.
utility-phase = Phase
utility-phase-description = Dreht die Phase des Klangs um.
utility-mono-below = Mono unterhalb
utility-mono-below-description = Macht die Frequenzen unterhalb dieser mono, was den Bass stabil hält.
mixer-loudness-song = Song-Lautheit
mixer-loudness-song-description = Wie laut der Song seit dem Start der Wiedergabe war, in LUFS, dem Maß der Streamingdienste.
mixer-loudness-now = Lautheit jetzt
mixer-loudness-now-description = Wie laut die letzten drei Sekunden sind, im selben Maß.
mixer-true-peak = True Peak
mixer-true-peak-description = Die höchste Spitze seit dem Start der Wiedergabe. Über -1 dB kann der Song übersteuern, sobald er zu MP3 wird oder gestreamt wird.
mixer-overs = Übersteuerungen
mixer-overs-description = Wie oft der Master über 0 dB ging, was eine exportierte Datei flach abschneidet. Klicke, um wieder von null zu zählen.
mixer-mono-on = Mono
mixer-mono-off = Stereo
mixer-mono-description = Spielt den ganzen Mix zur Kontrolle in Mono. Am Song ändert sich nichts.
mixer-spectrum = Spektrum
mixer-spectrum-description = Die Frequenzen des Masters beim Abspielen.
device-source-none = Nichts
device-source-removed = Eine entfernte Spur
device-source-none-description = Wähle die Spur, deren Klang dieses Gerät steuert.
device-presets = Presets
device-presets-description = Ausgangspunkte für die Regler dieses Geräts.
preset-eq-clear-the-rumble = Rumpeln entfernen
preset-eq-tighten-a-kick = Kick straffen
preset-eq-air-on-a-vocal = Luft für die Stimme
preset-eq-less-mud = Weniger Matsch
preset-eq-soften-the-top = Höhen glätten
preset-compressor-even-out-a-vocal = Gesang ausgleichen
preset-compressor-punchy-drums = Druckvolle Drums
preset-compressor-steady-bass = Stabiler Bass
preset-compressor-body-underneath = Fülle darunter
preset-compressor-glue-the-mix = Mix verkleben
preset-ducker-room-for-the-kick = Platz für die Kick
preset-ducker-pumping = Pumpen
preset-ducker-under-the-voice = Unter der Stimme
preset-gate-tight-drum = Straffe Trommel
preset-gate-quiet-between-phrases = Still zwischen Phrasen
preset-gate-silence-the-amp = Verstärker stummschalten
preset-limiter-catch-the-peaks = Spitzen abfangen
preset-limiter-louder = Lauter
preset-limiter-loud = Laut
preset-delay-slap-behind-the-voice = Slap hinter der Stimme
preset-delay-dotted-eighth = Punktierte Achtel
preset-delay-side-to-side = Von Seite zu Seite
preset-delay-long-dark-trail = Lange dunkle Fahne
preset-filter-dark-and-distant = Dunkel und fern
preset-filter-telephone = Telefon
preset-filter-thin = Dünn
preset-filter-ready-to-sweep = Bereit zum Sweepen
preset-drive-a-little-warmth = Etwas Wärme
preset-drive-thicker-bass = Dickerer Bass
preset-drive-crunch = Crunch
preset-drive-fuzz = Fuzz
preset-chorus-gentle-widening = Sanft verbreitern
preset-chorus-lush = Üppig
preset-chorus-wobble = Wabern
preset-chorus-jet = Jet
preset-utility-check-in-mono = In Mono prüfen
preset-utility-wider = Breiter
preset-utility-flip-the-phase = Phase drehen
preset-reverb-small-room = Kleiner Raum
preset-reverb-warm-hall = Warme Halle
preset-reverb-behind-the-voice = Hinter der Stimme
preset-reverb-far-away = Weit weg
inspector-add-effect = Effekt hinzufügen
inspector-add-effect-description = Fügt einen Effekt am Ende der Kette dieser Spur hinzu.
inspector-more = Mehr
inspector-more-description = Zeigt jeden Regler dieses Geräts.
inspector-fewer = Weniger
inspector-fewer-description = Zeigt nur die wichtigsten Regler dieses Geräts.
device-bypass = Ausschalten
device-turn-on = Einschalten
device-remove = Entfernen
device-move-hint = Ziehe, um es in der Kette zu verschieben.
device-load-description = { $load } jedes Audioblocks geht an dieses Gerät. Wenn der Ton knistert, ist das Gerät mit dem größten Anteil das, das du ausschalten oder ersetzen solltest.
knob-automation-hint = Alt-Klick gibt diesem Regler eine Kurve, damit er sich über die Zeit bewegen kann.
automation-lane-hint = Doppelklick setzt einen Punkt, Ziehen verschiebt einen Punkt, Doppelklick auf einen Punkt entfernt ihn. Punkte rasten im Raster ein; halte { $key }, um einen frei zu setzen.

## Audio clips

clip-play-as-recorded = Wie aufgenommen abspielen
clip-follow-tempo = Dem Tempo des Songs folgen
clip-follow-tempo-repitched = Dem Tempo des Songs folgen, mit Tonhöhe
clip-tempo-halve = Tempo der Aufnahme halbieren
clip-tempo-double = Tempo der Aufnahme verdoppeln
clip-tempo-from-song = Tempo des Songs übernehmen
clip-tempo-type = Tempo der Aufnahme eingeben…
clip-transpose-up = Einen Halbton höher transponieren
clip-transpose-down = Einen Halbton tiefer transponieren
clip-louder = Clip-Pegel um 1 dB anheben
clip-quieter = Clip-Pegel um 1 dB senken
clip-reverse = Umkehren
clip-fade-in-command = Bis zur Abspielmarke einblenden
clip-fade-out-command = Ab der Abspielmarke ausblenden
clip-fades-clear-command = Blenden entfernen
clip-audio-group-tempo = Tempo
clip-audio-group-sound = Klang
clip-audio-group-fades = Blenden
clip-audio-as-recorded = Wie aufgenommen
clip-audio-as-recorded-description = Die Aufnahme spielt in ihrem eigenen Tempo, egal wie das Tempo des Songs ist.
clip-audio-follow = Tempo folgen
clip-audio-follow-description = Die Aufnahme wird gedehnt, um dem Tempo des Songs zu folgen, und behält ihre Tonhöhe.
clip-audio-follow-repitched = Tempo folgen, Tonhöhe ändern
clip-audio-follow-repitched-description = Die Aufnahme folgt dem Tempo des Songs, indem sie schneller oder langsamer spielt, daher ändert sich ihre Tonhöhe mit.
clip-audio-tempo-halve = Halb
clip-audio-tempo-halve-description = Nimmt das Tempo der Aufnahme als die Hälfte des bisherigen.
clip-audio-tempo-double = Doppelt
clip-audio-tempo-double-description = Nimmt das Tempo der Aufnahme als das Doppelte des bisherigen.
clip-audio-tempo-type = Eingeben…
clip-audio-tempo-type-description = Gib das Tempo ein, in dem die Aufnahme gespielt wurde.
recording-tempo-title = Tempo der Aufnahme
recording-tempo-explanation = Das Tempo, in dem diese Aufnahme gespielt wurde, in Schlägen pro Minute.
recording-tempo-keep = Übernehmen
tempo-change-title = Tempowechsel
tempo-change-explanation = Das Tempo, in dem der Song ab hier spielt, in Schlägen pro Minute.
tempo-change-tag = { $tempo } BPM
tempo-change-add-here = Tempo hier ändern…
tempo-change-set = Tempo einstellen…
tempo-change-remove = Tempowechsel entfernen
recording-tempo-refused = Ein Tempo zwischen 20 und 400 BPM, als Zahl: 87 oder 87.5
clip-audio-tempo-from-song = Vom Song
clip-audio-tempo-from-song-description = Nimmt das Tempo des Songs als Tempo der Aufnahme.
clip-audio-transpose-up = Höher
clip-audio-transpose-down = Tiefer
clip-audio-transpose-description = Verschiebt die Tonhöhe, ohne die Länge zu ändern, um bis zu zwei Oktaven.
clip-audio-louder = 1 dB lauter
clip-audio-quieter = Leiser
clip-audio-level-description = Ändert den Pegel des Clips in Schritten von 1 dB.
clip-audio-reverse = Umkehren
clip-audio-reverse-description = Spielt die Aufnahme rückwärts.
clip-fade-in = Bis zur Abspielmarke einblenden
clip-fade-in-description = Blendet den Clip von seinem Anfang bis zur Abspielmarke ein.
clip-fade-out = Ab der Abspielmarke ausblenden
clip-fade-out-description = Blendet den Clip von der Abspielmarke bis zu seinem Ende aus.
clip-fades-clear = Blenden entfernen
clip-fades-clear-description = Entfernt die Blenden des Clips.
status-clip-tempo-out-of-range = Das Tempo einer Aufnahme bleibt zwischen 20 und 400 BPM.
status-clip-transposed-far = Eine Aufnahme lässt sich um höchstens zwei Oktaven verschieben.
status-clip-level-limit = Der Pegel eines Clips bleibt zwischen 60 dB leiser und 24 dB lauter.
status-fade-needs-cursor = Setze die Abspielmarke in den Clip: Dort endet oder beginnt die Blende.
browser-recording-tempo = { $tempo } BPM
process-fitting-tempo = Aufnahme wird ans Tempo angepasst
divergences-title = An zwei Stellen geändert
divergences-description = Dinge, die auf zwei Computern unterschiedlich geändert wurden. Eine Version wurde behalten; du kannst die andere zurückholen.
divergences-none = Nichts wurde gleichzeitig an zwei Stellen geändert.
divergences-note = Der Song enthält, was behalten wurde. Jede Antwort ist eine Änderung: Rückgängig nimmt sie zurück.
divergence-keep = So lassen
divergence-bring-back = Die andere zurückholen
status-divergences =
    { $count ->
        [one] { $count } an zwei Stellen geändert
       *[other] { $count } an zwei Stellen geändert
    }
divergence-kept-here = Behalten: { $value }, auf diesem Computer eingestellt
divergence-kept-elsewhere = Behalten: { $value }, auf einem anderen Computer eingestellt
divergence-other-here = Nicht behalten: { $value }, auf diesem Computer eingestellt
divergence-other-elsewhere = Nicht behalten: { $value }, auf einem anderen Computer eingestellt
divergence-deletion-kept-here = Behalten: auf diesem Computer gelöscht
divergence-deletion-kept-elsewhere = Behalten: auf einem anderen Computer gelöscht
divergence-deletion-other-here = Nicht behalten: auf diesem Computer gelöscht
divergence-deletion-other-elsewhere = Nicht behalten: auf einem anderen Computer gelöscht
divergence-instrument-subject = Instrument von { $track }
divergence-idea-subject = Idee „{ $name }“
divergence-idea-kept = Als Idee behalten
divergence-idea-let-go = Loslassen
divergence-idea-other =
    { $count ->
        [one] Nicht im Song: Änderungen daran auf { $count } anderen Computer danach
       *[other] Nicht im Song: Änderungen daran auf { $count } anderen Computern danach
    }
divergence-settled = Geklärt: { $subject }
divergence-gone = Diese Frage ist bereits geklärt
command-view-divergences = An zwei Stellen geändert…
command-divergence-keep = Diese Version behalten
command-divergence-bring-back = Die andere Version zurückholen
clip-consolidate = Zu einem Clip zusammenfügen
arrangement-consolidate = Zu einem Clip zusammenfügen
status-consolidate-needs-clips = Wähle zwei oder mehr Noten-Clips auf einer Spur, um einen Clip daraus zu machen
status-consolidate-refused = Diese Clips lassen sich nicht zu einem zusammenfügen.
history-when-here = { $age } auf diesem Computer
history-when-elsewhere = { $age } auf einem anderen Computer
history-last-change = Zuletzt geändert: { $edit }, { $when }
history-earlier-values = Frühere Werte
history-no-earlier-values = Noch keine früheren Werte
history-undo-one-device = Letzte Änderung dieses Geräts rückgängig machen
history-undo-one-track = Letzte Änderung dieser Spur rückgängig machen
history-undo-one-clip = Letzte Änderung dieses Clips rückgängig machen
history-undo-one-note = Letzte Änderung dieser Noten rückgängig machen
history-undone-one = „{ $edit }“ rückgängig gemacht
history-nothing-of-mine = Hier gibt es nichts von dir rückgängig zu machen: Es wurde nicht auf diesem Computer geändert, oder jede Änderung ist schon rückgängig gemacht
history-undo-one-refused = Diese Änderung lässt sich nicht rückgängig machen: Inzwischen baut etwas darauf auf
note-title = Notiz an mich
note-explanation = Eine Zeile für das nächste Mal, wenn du dieses Projekt öffnest.
note-keep = Übernehmen
note-clear = Notiz löschen
command-project-note = Projektnotiz…
bookmark-name = Hier war es gut { $count }
bookmark-set = „{ $name }“ im Verlauf markiert
bookmark-gone = Dieses Lesezeichen ist nicht mehr im Verlauf.
bookmark-opened = Arbeit an „{ $name }“ als Idee; der Song, wie er jetzt ist, ist einen Befehl entfernt
bookmark-none = Noch keine Lesezeichen: Drücke B, wo der Song gut klingt
command-history-bookmark = Diesen Moment markieren
command-history-bookmarks = Lesezeichen…
command-idea-back-to-song = Zurück zum Song
command-history-try-again-from = Von hier aus neu versuchen
command-view-back = Zurück
command-view-forward = Vor
drive-level = Pegel
drive-level-description = Der Pegel nach dem Drive.
clip-handle-fade-in = Ziehen zum Einblenden
clip-handle-fade-out = Ziehen zum Ausblenden
clip-handle-level = Ziehen, um den Pegel des Clips zu ändern

## Plugin window

plugin-window = Plug-in-Fenster
plugin-window-description = Öffnet das eigene Fenster des Plug-ins oder schließt es, wenn es offen ist.
plugin-window-title = { $plugin } auf { $track }
plugin-knobs = Regler wählen…
plugin-knobs-description = Wähle, welche Regler des Plug-ins auf seiner Oberfläche gezeigt werden.
plugin-knobs-placeholder = Regler dieses Plug-ins finden
plugin-knobs-no-match = Kein Regler dieses Plug-ins heißt „{ $query }“. Manche Plug-ins benennen ihre Regler nur in ihrem eigenen Fenster.
plugin-knobs-count =
    { $count ->
        [one] Regler
       *[other] Regler
    }
plugin-knobs-count-more = Regler, scrolle für mehr
plugin-knobs-run = Zeigen
plugin-knobs-on-face = Gezeigt
plugin-knobs-off-face = Nicht gezeigt
plugin-restart = Neu starten
plugin-restart-description = Startet das Plug-in mit seinen letzten Einstellungen neu.
plugin-listen = Hört auf
plugin-listen-description = Die Spur, deren Klang dieses Plug-in hört.
plugin-status-starting = Wird gestartet…
plugin-status-missing = Auf diesem Computer nicht installiert. Der Song behält seine Einstellungen.
plugin-status-stopped = Gestoppt: { $reason }

## Edit kinds

edit-rename-project = Projekt umbenennen
edit-write-note = Notiz schreiben
edit-set-tempo = Tempo einstellen
edit-set-time-signature = Taktart einstellen
edit-set-loop = Schleife einstellen
edit-toggle-loop = Schleife umschalten
edit-toggle-metronome = Metronom umschalten
edit-set-swing = Swing einstellen
edit-set-key = Tonart einstellen
edit-add-track = Spur hinzufügen
edit-delete-track = Spur löschen
edit-move-track = Spur verschieben
edit-rename-track = Spur umbenennen
edit-set-track-color = Spurfarbe einstellen
edit-set-volume = Lautstärke einstellen
edit-set-pan = Panorama einstellen
edit-mute = Stumm
edit-solo = Solo
edit-change-instrument = Instrument wechseln
edit-change-setting = Einstellung ändern
edit-load-starting-point = Ausgangspunkt laden
edit-bypass-device = Gerät ausschalten
edit-add-device = Gerät hinzufügen
edit-add-plugin = Plug-in hinzufügen
edit-change-plugin = Plug-in ändern
edit-choose-knobs-shown = Gezeigte Regler wählen
edit-remove-device = Gerät entfernen
edit-move-device = Gerät verschieben
edit-replace-device = Gerät ersetzen
edit-write-automation = Automation schreiben
edit-delete-automation = Automation löschen
edit-move-automation-point = Automationspunkt verschieben
edit-add-send = Send hinzufügen
edit-set-send-level = Send-Pegel einstellen
edit-remove-send = Send entfernen
edit-group-tracks = Spuren gruppieren
edit-add-marker = Marker hinzufügen
edit-rename-marker = Marker umbenennen
edit-move-marker = Marker verschieben
edit-remove-marker = Marker entfernen
edit-add-tempo-change = Tempowechsel hinzufügen
edit-move-tempo-change = Tempowechsel verschieben
edit-set-tempo-change = Tempowechsel einstellen
edit-remove-tempo-change = Tempowechsel entfernen
edit-duplicate-track = Spur duplizieren
edit-add-shared-reverb = Gemeinsamen Hall hinzufügen
edit-create-clip = Clip erstellen
edit-move-clip = Clip verschieben
edit-trim-clip = Clip trimmen
edit-split-clip = Clip teilen
edit-consolidate-clips = Clips zusammenfügen
edit-duplicate-clip = Clip duplizieren
edit-delete-clip = Clip löschen
edit-rename-clip = Clip umbenennen
edit-set-clip-level = Clip-Pegel einstellen
edit-follow-tempo = Tempo folgen
edit-set-clip-tempo = Clip-Tempo einstellen
edit-transpose-clip = Clip transponieren
edit-reverse-clip = Clip umkehren
edit-fade-clip = Clip blenden
edit-add-note = Note hinzufügen
edit-delete-notes = Noten löschen
edit-move-notes = Noten verschieben
edit-resize-notes = Notenlänge ändern
edit-set-velocity = Anschlagstärke einstellen
edit-transpose-notes = Noten transponieren
edit-humanize-notes = Noten humanisieren
edit-quantize-notes = Noten quantisieren
edit-paste = Einfügen
edit-keep-other-version = Andere Version behalten
edit-keep-as-is = So lassen
edit-restore-earlier-value = Früheren Wert wiederherstellen

# Announcements, replacing this program with a newer version, and the licences
announcement-update = Version { $version } ist verfügbar
announcement-update-description = Eine neuere Version von Morvalet kann heruntergeladen werden.
announcement-newer = Dies ist eine neuere Version
announcement-newer-description = Diese Version ist neuer als die zuletzt angekündigte.
job-announcements = Suche nach Neuigkeiten
announcement-replace = Auf Version { $version } aktualisieren
announcement-replace-description = Lädt die neue Version herunter und verwendet sie beim nächsten Start von Morvalet.
announcement-replaced = Version { $version } öffnet sich beim nächsten Start von Morvalet
announcement-replaced-description = Die neue Version ist bereit. Deine Projekte werden nicht verändert.
announcement-replace-failed = Das Update ließ sich nicht installieren.
announcement-replace-failed-again = Klicke, um es noch einmal zu versuchen.
replace-failed-folder = Morvalet kann nicht in { $folder } schreiben, den Ordner, in dem sein AppImage liegt. Verschiebe das AppImage in einen eigenen Ordner oder lade die neue Version von { $site } herunter.
replace-failed-unreachable = Die Download-Seite war nicht erreichbar.
replace-failed-incomplete = Der Download wurde nicht fertig.
replace-failed-mismatch = Der Download war beschädigt.
replace-failed-space = Auf dem Datenträger ist nicht genug Platz.
replace-failed-not-kept = Die neue Version ließ sich nicht schreiben: { $reason }
job-replacing = Morvalet { $version } wird heruntergeladen
command-help-licences = Lizenzen
command-help-licences-description = Die Lizenzen der Software und Klänge, mit denen Morvalet gebaut ist
command-group-help = Hilfe

## Start-up failure

startup-failed-title = Morvalet konnte nicht starten
startup-failed-body =
    { $reason }

    Die Details stehen im Protokoll:
    { $path }

## Crash reports

crash-report-title = Morvalet wurde unerwartet geschlossen
crash-report-sentence-studio = Morvalet wurde letztes Mal unerwartet geschlossen. Darf es Morvalet einen kurzen Bericht schicken, was passiert ist? Im Bericht steht nichts, was dich oder deine Projekte nennt.
crash-report-sentence-plugin = Ein Plug-in hat letztes Mal nicht mehr funktioniert. Darf Morvalet einen kurzen Bericht an Morvalet schicken, was passiert ist? Im Bericht steht nichts, was dich oder deine Projekte nennt.
crash-report-show = Genau zeigen, was gesendet würde
crash-report-hide = Verbergen, was gesendet würde
crash-report-send = Bericht senden
crash-report-decline = Nicht senden
crash-report-always = Immer senden
crash-report-never = Nie senden
settings-crash-reports = Absturzberichte
settings-crash-reports-ask = Fragen
settings-crash-reports-always = Immer senden
settings-crash-reports-never = Nie senden
settings-crash-reports-description = Wenn Morvalet unerwartet geschlossen wird, kann es Morvalet einen kurzen Bericht schicken, damit die Ursache behoben werden kann. Darin stehen kein Name, kein Projekt und keine Datei, und du kannst ihn lesen, bevor er gesendet wird.
settings-devices = Geräte

## Connected devices

devices-title = Geräte
devices-outputs = Audioausgänge
devices-outputs-description = Wo Morvalet abspielt. Der verwendete ist der, über den dein Computer Ton abspielt.
devices-outputs-none = Kein Audioausgang ist angeschlossen.
devices-inputs = Audioeingänge
devices-inputs-description = Woher Aufnahmen kommen. Den Eingang wählst du in den Einstellungen.
devices-inputs-none = Kein Audioeingang ist angeschlossen.
devices-midi = MIDI-Geräte
devices-midi-description = Angeschlossene Keyboards und Controller. Ihre Noten spielen die Instrumentenspur, die du ausgewählt hast.
devices-midi-none = Kein MIDI-Gerät ist angeschlossen.
devices-in-use = In Verwendung
devices-channels =
    { $number ->
        [one] { $number } Kanal
       *[other] { $number } Kanäle
    }
device-error-none = kein Gerät ist angeschlossen
device-error-gone = das Gerät { $name } ist nicht mehr angeschlossen
device-error-unsupported = das Gerät kann so nicht laufen: { $reason }
device-error-system = das System meldete ein Problem: { $reason }
device-error-midi-unavailable = das System meldete ein Problem: MIDI ließ sich nicht starten
device-error-port = { $port }: { $reason }

## Storage

storage-total = Morvalet belegt { $size } auf diesem Computer
storage-other = Alles andere
storage-clear = Leeren
storage-projects = Projekte
storage-projects-description = Deine Songs, von Morvalet in { $place } aufbewahrt. Beim Deinstallieren von Morvalet bleiben sie dort; exportiere sie, bevor du das System neu installierst oder auf einen anderen Computer wechselst.
storage-projects-show = Zeigen
storage-projects-show-description = Öffnet den Ordner, in dem Morvalet deine Projekte aufbewahrt.
storage-projects-export-all = Alle exportieren…
storage-projects-export-all-description = Schreibt jedes Projekt mit seinen Aufnahmen als je eine .morvalet-Datei in einen Ordner deiner Wahl.
storage-journal = Protokoll
storage-journal-description = Eine kurze Aufzeichnung dessen, was Morvalet getan hat, aufbewahrt, um ein Problem zu finden. Sie enthält keine Musik und kein Audio.
storage-crash-reports = Absturzberichte
storage-crash-reports-description = Berichte darüber, wann Morvalet unerwartet geschlossen wurde, die noch auf das Senden warten. Geleerte Berichte werden nie gesendet.
storage-prepared = Gedehnte Aufnahmen
storage-prepared-description = Aufnahmen, die an das Tempo deines Songs angepasst wurden, im offenen Projekt aufbewahrt, damit sie nicht neu erstellt werden müssen. Bei Bedarf werden sie neu erstellt.
storage-listening = Was Morvalet gehört hat
storage-listening-description = Tempo und Tonart, die Morvalet in den Aufnahmen des offenen Projekts gefunden hat. Bei Bedarf werden sie neu ermittelt.
storage-plugins = Plug-in-Liste
storage-plugins-description = Die Plug-ins, die auf diesem Computer gefunden wurden. Morvalet sucht beim nächsten Start erneut nach ihnen.
storage-instruments = Instrumente
storage-instruments-description = Instrumente, die du heruntergeladen hast. Morvalet leert sie nie: Sie gehören dir.

## Runaway output

status-audio-runaway = Der Ton wurde kurz stummgeschaltet, weil der Ausgang viel zu laut wurde, um deine Ohren und Lautsprecher zu schützen. Wahrscheinlich ist ein Plug-in oder ein Effekt die Ursache.

## Graphics

graphics-none = Morvalet hat keinen Grafikadapter zum Zeichnen gefunden. Der Grafiktreiber fehlt vielleicht oder ist zu alt: Installiere den neuesten für die Grafik deines Computers und starte Morvalet dann erneut. ({ $reason })

## Failures in the status bar

status-settings-not-saved = Die Einstellungen ließen sich nicht speichern: { $reason }
status-recent-not-saved = Die Liste der letzten Projekte ließ sich nicht speichern: { $reason }
status-key-bindings-not-saved = Die Tastenbelegung ließ sich nicht speichern: { $reason }
status-shortcut-without-project = { $name } ist nur eine Verknüpfung: Das Projekt selbst ist nicht auf diesem Computer. Um ein Projekt auf einen anderen Computer mitzunehmen, exportiere es aus Morvalet (Projekte, Exportieren…) und öffne die Datei dort.
status-shortcut-newer = Diese Verknüpfung wurde mit einem neueren Morvalet erstellt ({ $version }). Aktualisiere Morvalet, um sie zu öffnen.
status-shortcut-unreadable = Diese Verknüpfung ließ sich nicht lesen: { $reason }
status-shortcut-created = Eine Verknüpfung zum Projekt wurde gespeichert als { $path }. Doppelklicke darauf, um das Projekt zu öffnen.
status-shortcut-not-created = Die Verknüpfung wurde nicht erstellt: { $reason }
status-shortcut-needs-a-kept-project = Dieses Projekt wird nicht auf diesem Computer aufbewahrt, daher gibt es nichts, was eine Verknüpfung öffnen könnte.
status-project-name-empty = Ein Projekt braucht einen Namen; der Name blieb, wie er war.
status-projects-exported =
    { $count ->
        [one] Ein Projekt wurde nach { $folder } exportiert.
       *[other] { $count } Projekte wurden nach { $folder } exportiert.
    }
status-no-projects-to-export = Es gibt noch keine Projekte zum Exportieren.
status-project-deleted = { $name } wurde gelöscht. Es lässt sich 30 Tage lang unter Projekte zurückholen.
status-project-not-deleted = { $name } wurde nicht gelöscht: { $reason }
status-open-project-not-deleted = Das offene Projekt wird nicht gelöscht. Schließe es zuerst und lösche es dann unter Projekte.
status-project-restored = { $name } ist wieder unter deinen Projekten.
status-project-not-restored = { $name } wurde nicht zurückgeholt: { $reason }
status-shortcut-to-deleted-project = { $name } wurde von diesem Computer gelöscht. Stelle es unter Projekte wieder her, um es zu öffnen.
status-project-not-exported = { $name } wurde nicht exportiert: { $reason }
status-cannot-show-on-disk = Der Ordner ließ sich nicht zeigen: { $reason }
status-project-not-saved-first = Das Projekt ließ sich nicht zuerst speichern, daher wurde nichts getan: { $reason }
status-project-stays-open = Das Projekt bleibt offen, es ließ sich nicht speichern: { $reason }
status-demo-not-built = Die Demo ließ sich nicht erstellen: { $reason }
status-refused = Das wurde abgelehnt: { $reason }
status-link-not-opened = { $path } ließ sich nicht öffnen: { $reason }
status-file-not-supported = { $path } ist weder Audio noch ein Projekt.
status-take-gap =
    { $number ->
        [one] Der Take hat eine Lücke: { $number } Frame ging verloren, während der Computer beschäftigt war.
       *[other] Der Take hat eine Lücke: { $number } Frames gingen verloren, während der Computer beschäftigt war.
    }
status-take-short = Der Take ist kürzer als das Gesungene: { $reason }
status-select-track-to-record = Wähle eine Spur, auf die aufgenommen wird.
status-take-empty = Es wurde nichts gespielt, daher wurde kein Clip erstellt.
status-take-notes-dropped =
    { $count ->
        [one] { $count } Note jenseits der Grenze des Takes wurde nicht behalten.
       *[other] { $count } Noten jenseits der Grenze des Takes wurden nicht behalten.
    }
status-select-instrument-to-capture = Wähle zuerst die Instrumentenspur, auf der du gespielt hast.
status-count-in-off = Takes beginnen sofort, ohne Einzähler
status-count-in-bars =
    { $count ->
        [one] Takes beginnen nach einem Takt Einzähler
       *[other] Takes beginnen nach { $count } Takten Einzähler
    }
status-nothing-to-capture = Auf dieser Spur wurde zuletzt nichts gespielt.
status-capture-while-recording = Stoppe zuerst den Take: Nur was außerhalb eines Takes gespielt wurde, lässt sich festhalten.
status-inputs-not-listed = Die Eingänge ließen sich nicht auflisten: { $reason }
status-devices-not-listed = Die Geräte ließen sich nicht auflisten: { $reason }
status-recording-kept = { $reason }. Was aufgenommen wurde, bleibt erhalten und kommt beim nächsten Öffnen des Projekts zurück.
status-plugin-file-skipped = Die Plug-in-Datei { $path } wurde übersprungen. { $reason }

## Account and sync

command-group-account = Konto
command-account-connect = Mit deinem Konto verbinden…
command-account-disconnect = Diesen Computer von deinem Konto trennen
command-account-send-code = Anmeldecode senden
command-account-enter-code = Code eingeben…
command-account-change-address = Andere E-Mail-Adresse verwenden
command-account-stop-signing-in = Anmeldung abbrechen
command-project-keep-in-sync = Synchron halten
command-project-keep-in-sync-description = Dieses Projekt an dein Konto senden und Änderungen von deinen anderen Computern übernehmen
command-project-sync-now = Jetzt synchronisieren
command-project-sync-now-description = Änderungen von deinen anderen Computern holen und deine senden
command-project-bring-from-account = Projekt aus deinem Konto herunterladen
process-synchronising = { $name } wird synchronisiert
process-downloading-project = { $name } wird heruntergeladen
process-sync-name = Synchronisierung
settings-category-account = Konto
settings-account = Dein Konto
settings-account-hint = Verbinde diesen Computer, um deine Projekte mit deinen anderen Computern zu synchronisieren. Morvalet funktioniert auch ohne Konto vollständig.
settings-account-not-connected = Nicht verbunden
settings-account-connected = Verbunden als { $email }
settings-account-connected-unknown = Verbunden
settings-account-email = Deine E-Mail-Adresse
settings-account-email-hint = Morvalet mailt einen sechsstelligen Code an diese Adresse. Es gibt kein Passwort, und eine Adresse ohne Konto bekommt eines.
settings-account-code = Code aus der E-Mail
settings-account-code-hint = Die sechs Ziffern, die Morvalet dir gemailt hat. Der Code funktioniert einmal, 10 Minuten lang.
settings-account-send-code = Code senden
settings-account-send-new-code = Neuen Code senden
settings-account-change-address = Adresse ändern
settings-account-sign-in = Anmelden
settings-account-stop = Abbrechen
settings-account-sending = Code wird gesendet…
settings-account-code-sent = Code an { $email } gesendet
settings-account-checking = Code wird geprüft…
settings-account-sign-in-description = Gib die Adresse ein, mit der du dich anmeldest, und Morvalet mailt dir einen sechsstelligen Code. Es gibt kein Passwort, und eine Adresse ohne Konto bekommt eins. Zum Musikmachen brauchst du kein Konto.
settings-account-sending-description = Dein Konto wird gebeten, den Code zu mailen. Du kannst abbrechen und die Adresse ändern.
settings-account-code-sent-description = Gib die sechs Ziffern aus der E-Mail ein. Der Code funktioniert einmal, 10 Minuten lang. Wenn nichts kommt, schau in deinen Spam-Ordner oder sende einen neuen Code.
settings-account-checking-description = Der eingegebene Code wird geprüft.
settings-account-disconnect = Diesen Computer trennen
settings-account-page = Meine Kontoseite öffnen
settings-account-asking = Dein Abo wird geprüft…
settings-account-plan-until = Dein Abo ist bis { $date } bezahlt.
settings-account-plan-ending = Dein Abo endet am { $date } und verlängert sich nicht.
settings-account-plan-payment-failed = Die letzte Zahlung ist nicht durchgegangen. Dein Abo bleibt bis { $date }. Aktualisiere deine Karte auf deiner Kontoseite.
settings-account-plan-active = Dein Abo ist aktiv.
settings-account-plan-read-only = Dein Abo ist abgelaufen. Deine Projekte in der Cloud sind bis { $date } schreibgeschützt und werden dann entfernt. Die Projekte auf deinen Computern bleiben unberührt.
settings-account-plan-read-only-undated = Dein Abo ist abgelaufen. Deine Projekte in der Cloud sind 30 Tage lang schreibgeschützt und werden dann entfernt. Die Projekte auf deinen Computern bleiben unberührt.
settings-account-plan-none = Du hast kein Abo, daher wird nichts synchronisiert. Du kannst auf deiner Kontoseite eins wählen.
settings-account-plan-unchecked = Morvalet konnte dein Abo gerade nicht prüfen. In einer Minute fragt es erneut.
settings-account-space = { $used } GB von { $allowed } GB belegt.
settings-account-session-only = Dieser Computer hat keinen sicheren Ort für deinen Schlüssel, daher bleibst du verbunden, bis du Morvalet beendest. Verbinde dich beim nächsten Mal erneut.
settings-account-trouble-keeper = Morvalet konnte die Passwortverwaltung dieses Computers nicht öffnen. Entsperre oder starte sie und verbinde dich dann erneut.
settings-account-trouble-removed = Dieser Computer wurde aus deinem Konto entfernt und ist daher getrennt. Verbinde ihn erneut, um weiterzumachen.
settings-account-trouble-address = Das sieht nicht nach einer E-Mail-Adresse aus. Prüfe sie und versuche es erneut.
settings-account-trouble-code-shape = Der Code hat sechs Ziffern, wie in der E-Mail.
settings-account-trouble-code-expired = Dieser Code ist abgelaufen oder wurde schon verwendet. Sende einen neuen Code.
settings-account-trouble-attempts = Zu viele falsche Versuche für diesen Code. Sende einen neuen Code.
settings-account-trouble-wrong-code = Dieser Code stimmt nicht. Prüfe die E-Mail und versuche es erneut.
settings-account-trouble-wrong-code-tries =
    { $count ->
        [one] Dieser Code stimmt nicht. Du hast noch einen Versuch.
       *[other] Dieser Code stimmt nicht. Du hast noch { $count } Versuche.
    }
settings-account-trouble-too-many-requests = Gerade zu viele Codes oder Versuche. Warte eine Weile und versuche es dann erneut.
settings-account-trouble-just-sent = Gerade wurde ein Code gesendet. Gib ihm eine halbe Minute und sende dann einen neuen.
settings-account-trouble-too-many = Mit deinem Konto sind schon zehn Computer verbunden. Entferne einen auf deiner Kontoseite und verbinde dann diesen.
settings-account-trouble-refused = Dein Konto hat diesen Computer nicht angenommen. Versuche es erneut, und wenn es weiter passiert, schreib uns.
settings-account-trouble-offline = Morvalet konnte dein Konto nicht erreichen. Prüfe deine Verbindung und versuche es erneut.
settings-account-trouble-too-old = Diese Version von Morvalet ist zu alt zum Verbinden. Aktualisiere Morvalet und versuche es dann erneut.
settings-account-trouble-no-service = Diese Kopie von Morvalet wurde ohne Kontodienst gebaut, daher gibt es nichts, womit sie sich verbinden könnte. Deine Verbindung ist in Ordnung, und zum Musikmachen brauchst du kein Konto.
settings-keep-in-sync = Dieses Projekt synchron halten
settings-keep-in-sync-hint = Sendet dieses Projekt an dein Konto und übernimmt Änderungen von deinen anderen Computern. Aus, bis du es einschaltest.
settings-keep-in-sync-description = Sendet dieses Projekt an dein Konto und übernimmt Änderungen von deinen anderen Computern. Die Synchronisierung ist für jedes Projekt aus, bis du sie einschaltest, und jedes Projekt belegt Platz in deinem Konto.
settings-keep-in-sync-no-project = Öffne ein Projekt, um zu wählen, ob es synchron gehalten wird.
settings-account-free-description = Musik machen in Morvalet ist kostenlos und braucht nie ein Konto oder eine Verbindung. Nur die Synchronisierung braucht ein Abo. Endet ein Abo, bleiben deine Projekte auf deinen Computern, und die Kopie in der Cloud ist 30 Tage lang schreibgeschützt und wird dann entfernt.
status-account-connected = Dieser Computer ist mit deinem Konto verbunden.
status-account-disconnected = Dieser Computer ist von deinem Konto getrennt. Deine Projekte sind, wie sie waren.
status-account-removed = Dieser Computer wurde aus deinem Konto entfernt und ist daher getrennt. Verbinde ihn in den Einstellungen erneut, um weiterzumachen.
status-sync-needs-a-saved-project = Speichere das Projekt, bevor du es synchron hältst.
status-sync-chosen-not-connected = Verbinde dich zuerst mit deinem Konto und halte dann das Projekt synchron.
status-sync-on = Dieses Projekt wird synchron gehalten.
status-sync-off = Dieses Projekt wird nicht mehr synchron gehalten.
status-sync-not-kept = Die Synchronisierungseinstellung ließ sich nicht speichern.
status-sync-done =
    { $name } synchronisiert. Empfangene Änderungen: { $received ->
        [0] keine
        [one] 1
       *[other] { $received }
    }. Gesendete Änderungen: { $sent ->
        [0] keine
        [one] 1
       *[other] { $sent }
    }.
status-sync-up-to-date = { $name } ist auf dem neuesten Stand.
status-sync-offline = Morvalet erreicht dein Konto nicht. Arbeite weiter: Dieses Projekt wird synchronisiert, sobald du wieder online bist.
status-download-done = { $name } heruntergeladen.
status-download-failed = { $name } wurde nicht heruntergeladen: { $reason }
status-download-one-at-a-time = Ein Download nach dem anderen: Warte, bis der andere fertig ist.
status-download-unavailable = In dieser Kopie von Morvalet lassen sich keine Projekte aus einem Konto herunterladen, daher wurde nichts heruntergeladen.
download-reason-offline = Morvalet konnte dein Konto nicht erreichen.
download-reason-removed = Dieser Computer wurde aus deinem Konto entfernt.
download-reason-no-plan = Zum Herunterladen braucht es ein Abo.
download-reason-update = Das Projekt braucht ein neueres Morvalet.
download-reason-gone = Das Projekt ist nicht mehr in deinem Konto.
download-reason-damaged = Das Projekt in deinem Konto ist beschädigt.
download-reason-disk = Es ließ sich nicht auf diesen Computer schreiben.
download-reason-other = Etwas ist schiefgegangen.
sync-paused-no-plan = Dein Konto hat kein Abo, daher wird dieses Projekt nicht synchronisiert. Wähle ein Abo auf deiner Kontoseite. Deine Arbeit auf diesem Computer ist nicht betroffen.
sync-paused-read-only = Dein Abo ist abgelaufen, daher werden Änderungen hier nicht gesendet. Deine Kopie in der Cloud ist bis { $date } schreibgeschützt. Verlängere auf deiner Kontoseite, um weiterzumachen.
sync-paused-read-only-undated = Dein Abo ist abgelaufen, daher werden Änderungen hier nicht gesendet. Verlängere auf deiner Kontoseite, um weiterzumachen.
sync-paused-full = Dein Cloud-Speicher ist voll: { $used } GB von { $allowed } GB. Gib auf deiner Kontoseite etwas frei oder schalte Synchron halten für ein Projekt aus, das du dort nicht brauchst.
sync-paused-full-unknown = Dein Cloud-Speicher ist voll. Gib auf deiner Kontoseite etwas frei oder schalte Synchron halten für ein Projekt aus, das du dort nicht brauchst.
sync-paused-studio-too-old = Diese Version von Morvalet ist zu alt zum Synchronisieren. Aktualisiere Morvalet, um weiterzumachen.
sync-paused-gone = Dieses Projekt ist nicht mehr in deinem Konto und wird daher nicht mehr synchron gehalten.
sync-paused-another-song = Ein anderer Song in deinem Konto hat dieselbe Identität wie dieses Projekt, daher wird dieses nicht mehr synchron gehalten.
sync-paused-limit = Dein Konto hat seine Grenze für Projekte oder Aufnahmen erreicht. Entferne auf deiner Kontoseite etwas, das du nicht mehr brauchst.
sync-paused-damaged = Was dein Konto für dieses Projekt geschickt hat, hat die Prüfung nicht bestanden, daher wurde nichts davon verwendet. Dein Projekt ist unverändert. Versuche Jetzt synchronisieren noch einmal.
sync-paused-newer = Dieses Projekt wurde von einem neueren Morvalet gespeichert. Aktualisiere Morvalet, um es zu synchronisieren.
sync-paused-second-line = Dieses Projekt scheint aus einer Sicherung wiederhergestellt oder kopiert und dann getrennt geändert worden zu sein. Nichts wurde gesendet, und nichts ging verloren. Schalte Synchron halten aus oder öffne das Projekt auf dem Computer, auf dem es entstanden ist.
sync-paused-disk = Die Synchronisierung konnte die Dateien dieses Projekts nicht verwenden: { $reason }
sync-paused-refused = Dein Konto hat ein Update von Morvalet nicht angenommen ({ $reason }). Dein Projekt ist unverändert. Versuche Jetzt synchronisieren erneut, und wenn es weiter passiert, schreib uns.
start-cloud-in-account = In deinem Konto
start-account-sign-in = Anmelden
start-account-signing-in = Anmeldung läuft…
start-account-signing-in-description = Schließe die Anmeldung in den Einstellungen ab.
start-account-sign-in-description = Verbinde diesen Computer mit deinem Konto, damit deine Projekte auf all deinen Computern gleich sind. Zum Musikmachen brauchst du kein Konto.
start-account-menu = Dein Konto
start-cloud-download = Herunterladen
start-cloud-downloading = Wird heruntergeladen…
start-cloud-downloading-percent = Wird heruntergeladen · { $percent } %
