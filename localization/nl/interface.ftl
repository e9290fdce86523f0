# Dutch translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Afspelen
transport-stop = Stoppen
transport-return-to-start = Terug naar begin
transport-loop = Loop
transport-metronome = Metronoom
transport-tempo = Tempo
transport-position = Positie

## Tracks

track-mute = Dempen
track-solo = Solo
track-arm = Opnameklaar
track-arm-description = Klik om het spoor klaar te zetten voor opname. Druk op Opnemen om een take te beginnen.
track-arm-notes-description = Klik zodat de noten die je speelt op dit spoor worden opgenomen als je op Opnemen drukt.
track-armed = Klaar
track-armed-description = Het spoor neemt op als je op Opnemen drukt. Klik om het niet meer te laten opnemen.
track-recording = Neemt op
track-recording-description = Dit spoor neemt nu op. Stop het transport om de take te bewaren.
track-volume = Volume
track-pan = Panorama
track-add = Toevoegen

## Common

menu-project = Projectmenu
action-undo = Ongedaan maken
action-redo = Opnieuw
settings-interface-size = Grootte van de interface
settings-animations = Animaties
learn-more = Meer informatie

## With arguments

clips-selected =
    { $count ->
        [one] { $count } clip geselecteerd
       *[other] { $count } clips geselecteerd
    }
loading-instrument = { $instrument } laden · { $percent }%

## Areas of the studio

view-browser = Browser
view-timeline = Tijdlijn
view-editor = Editor
view-inspector = Inspector
view-mixer = Mixer
view-piano-roll = Pianorol
view-launcher = Cliplauncher
view-devices = Apparaten
view-not-built = Nog niet gebouwd
editor-tab-notes = Noten
editor-tab-mixer = Mixer
editor-tab-keyboard = Toetsenbord
panel-drag-to-open = Sleep om te openen

## Menus

menu-group-project = Project
menu-group-studio = Studio

## Commands

command-transport-toggle = Afspelen of stoppen
command-transport-home = Terug naar begin
command-transport-loop = Loop aan of uit
command-marker-add = Marker toevoegen
command-transport-next-marker = Volgende marker
command-transport-previous-marker = Vorige marker
command-transport-tempo-change = Tempo wijzigen bij de afspeelkop…
status-tempo-change-at-start = Het eigen tempo van het nummer stel je in bij het transport; een tempowissel komt na het begin.
marker-name = Marker { $number }
command-marker-remove = Marker verwijderen
command-transport-loop-selection = Selectie loopen
status-loop-needs-clips = Selecteer clips om ze te loopen.
command-transport-metronome = Metronoom aan of uit
command-transport-count-in = Voortellen
command-transport-tap-tempo = Tempo tikken
command-mixer-mono = Mono beluisteren
command-mixer-forget-overs = Oversturingen opnieuw vanaf nul tellen
command-history-undo = Ongedaan maken
command-history-redo = Opnieuw
command-project-save = Project opslaan
command-project-open = Project openen…
command-project-open-file = Projectbestand openen…
command-project-save-copy = Project opslaan als bestand…
command-project-save-copy-description = Eén .morvalet-bestand met het project en zijn opnamen
command-project-create-shortcut = Snelkoppeling maken…
command-project-create-shortcut-description = Een klein bestand dat dit project met een dubbelklik opent, waar je het ook neerzet
command-project-export-all = Alle projecten exporteren…
command-project-show-projects = Projecten op schijf tonen
command-project-rename-listed = Hernoemen
command-project-export-listed = Exporteren…
command-project-show-listed = Op schijf tonen
command-project-delete-listed = Verwijderen
command-project-restore-listed = Terughalen
command-project-import-audio = Audio laden…
command-project-import = Importeren uit een ander programma…
command-project-import-description = Maakt een nieuw project van een MIDI-bestand, een Ableton Live-set of een FL Studio-project; het bestand zelf blijft zoals het is
command-project-import-report = Wat er bij de import is veranderd
command-project-new = Nieuw project
command-project-open-demo = Het demoproject openen
command-project-close = Project sluiten
command-project-export = Mix exporteren…
command-project-export-midi = Noten exporteren als MIDI
command-project-export-midi-description = De noten van het nummer voor een ander programma, één spoor per partij, swing inbegrepen
command-track-add-synth = Synthspoor toevoegen
command-track-add-drums = Drumspoor toevoegen
command-track-add-audio = Audiospoor toevoegen
command-track-remove = Spoor verwijderen
command-track-duplicate = Spoor dupliceren
track-name-copy = { $name } kopie
command-track-group = Sporen groeperen
command-track-group-description = Zet de geselecteerde sporen onder één groepsspoor dat ze samen mixt
command-track-shared-reverb = Gedeelde galm toevoegen
command-track-shared-reverb-description = Voegt één galmspoor toe waarnaar de andere sporen sturen, zodat ze in dezelfde ruimte klinken
track-name-group = Groep
track-name-shared-reverb = Gedeelde galm
command-track-arm = Spoor opnameklaar zetten
command-track-capture-played = Vastleggen wat er gespeeld is
command-track-capture-played-description = Maakt een clip van de noten die je net hebt gespeeld, ook al werd er niets opgenomen
command-edit-copy = Kopiëren
command-edit-cut = Knippen
command-edit-paste = Plakken
command-edit-deselect = Niets selecteren
command-view-browser = Browser tonen of verbergen
command-view-inspector = Inspector tonen of verbergen
command-view-bottom-panel = Onderpaneel tonen of verbergen
command-view-shortcuts = Sneltoetsen…
command-view-settings = Instellingen…
command-view-palette = Opdrachtenpalet
command-note-input-toggle = Muzikaal typen aan of uit

## Status bar

status-ready = Klaar
status-last-edit = Laatste bewerking: { $edit }
status-audio-off = Audio uit · druk op { $key }
status-saved = Opgeslagen
process-loading-instrument = { $instrument } laden
process-saving = Project opslaan
process-exporting = { $name } exporteren
process-instruments-missing = Instrumentenmap niet gevonden
status-not-built = { $name } is nog niet gebouwd
status-audio-not-opened = Het geluid staat uit, het apparaat ging niet open: { $reason }
status-audio-dropouts =
    { $count ->
        [one] { $count } onderbreking
       *[other] { $count } onderbrekingen
    }
status-audio-lost = Het audioapparaat is verdwenen · druk op Spatie om opnieuw te verbinden
process-instrument-unusable = De bestanden van het instrument konden niet worden gelezen
process-installing-instrument = { $instrument } downloaden
process-instrument-unreachable = De instrumentenbibliotheek is niet bereikbaar
process-catalogue-unreachable = Instrumentenbibliotheek offline
process-catalogue-newer = De instrumentenbibliotheek heeft een nieuwere Morvalet nodig
process-catalogue-newer-description = De lijst met instrumenten is gemaakt voor een nieuwere Morvalet. Werk Morvalet bij om alles te zien.
process-cancel = Annuleren

## New tracks

track-name-synth = Synth
track-name-drums = Drums
track-name-audio = Audio
track-add-audio-description = Een nieuw spoor voor opnamen en audiobestanden

## Settings menu

settings-technical-details = Technische details
settings-animations-on = Aan
settings-animations-reduced = Beperkt
settings-animations-off = Uit
settings-size-smaller = Kleiner
settings-size-larger = Groter

## Editing commands

clip-duplicate = Dupliceren
clip-split = Splitsen
edit-delete = Verwijderen
note-quantize = Noten kwantiseren
note-humanize = Noten menselijker maken
edit-select-all = Alles selecteren

## Arrangement

arrangement-tracks = Sporen
arrangement-duplicate = Dupliceren
arrangement-split = Splitsen bij de afspeelkop
arrangement-copy = Kopiëren
arrangement-cut = Knippen
arrangement-paste = Plakken
arrangement-delete = Verwijderen
clip-name-notes = Noten
clip-name-take = Take
clip-name-capture = Vastgelegd

## Note editor

note-editor-quantize = Kwantiseren
note-editor-humanize = Menselijker maken
note-editor-velocity = Aanslagsterkte
note-editor-grid = Raster
note-editor-strength = Sterkte
note-editor-swing = Swing
note-editor-swing-description = De swing van het nummer: elke tweede zestiende klinkt later, tot de triool bij 100%
note-editor-key = Toonsoort
note-editor-key-none = Geen toonsoort
note-editor-key-description = De toonsoort van het nummer. Noten erbuiten zijn gearceerd, en de toonladder toont welke noten passen.
note-editor-key-style = Toonladder
note-editor-layout = Indeling
note-editor-steps-unavailable = Te veel stappen om als pads te tonen. Kies een grover raster of schakel over naar de pianorol.
note-editor-nothing-open = Dubbelklik op een clip om zijn noten te bewerken.
note-editor-audio-clip = Deze clip is een opname; hij heeft geen noten om te bewerken.
note-editor-empty-clip = Nog geen noten. Dubbelklik om er een toe te voegen.
note-editor-notes =
    { $count ->
        [one] { $count } noot
       *[other] { $count } noten
    }
note-editor-selected = { $count } geselecteerd

## Panels

inspector-empty = Selecteer een spoor om zijn instellingen te zien.
inspector-section-mix = Mix
inspector-section-instrument = Instrument
inspector-kind-instrument = Instrumentspoor
inspector-kind-audio = Audiospoor
inspector-kind-group = Groepsspoor
inspector-kind-master = Master
track-color = Kleur
track-rename = Hernoemen
track-volume-description = Hoe luid het spoor in de mix is. Terugzetten gaat naar 0 dB.
track-pan-description = Waar het spoor tussen links en rechts staat. Terugzetten gaat naar het midden.
send-to = naar { $track }
send-level-description = Hoeveel van dit spoor naar het andere spoor gaat. Sleep om het te wijzigen.
instrument-synth = Synth
instrument-synth-drums = Synthdrums
instrument-none = Geen instrument
instrument-group-synth = Synth
instrument-group-plugins = Plug-ins
instrument-group-drums = Drums en percussie
instrument-not-in-catalogue = Dit instrument staat niet in de catalogus op deze computer
instrument-state-available = De opnamen worden geladen als de studio de audio start.
instrument-state-loading = Opnamen laden · { $percent }%
instrument-state-ready = Klaar
instrument-state-not-installed = Nog niet op deze computer. De opnamen worden gedownload als een spoor het bespeelt.
instrument-state-installing = Opnamen downloaden · { $percent }%
instrument-state-unreachable = De instrumentenbibliotheek is niet bereikbaar. Het spoor blijft stil tot dat wel lukt; de studio blijft het proberen.
instrument-state-failed = De opnamen konden niet worden geladen. Het spoor is stil.
synth-cutoff = Cutoff
synth-cutoff-description = Hoe helder het geluid is: lager snijdt de hoge frequenties weg.
synth-resonance = Resonantie
synth-resonance-description = Tilt de frequenties rond de cutoff op, voor een scherpere, zingende toon.
synth-envelope = Envelop
synth-envelope-description = Hoe het volume verandert over elke noot: attack, decay, sustain en release.
synth-attack = Attack
synth-attack-description = Hoe lang een noot erover doet om na het begin het volle volume te bereiken.
synth-decay = Decay
synth-decay-description = Hoe lang de noot erover doet om van vol volume naar het sustainniveau te zakken.
synth-sustain = Sustain
synth-sustain-description = Het niveau waarop een aangehouden noot blijft.
synth-release = Release
synth-release-description = Hoe lang het geluid uitklinkt nadat de noot eindigt.
synth-detune = Ontstemming
synth-detune-description = Zet de stemmen iets uit elkaar in toonhoogte voor een voller geluid.
synth-saw = Zaagtand
synth-square = Blok
synth-triangle = Driehoek
synth-sine = Sinus
drums-decay = Decay
drums-decay-description = Hoe lang elke trommel klinkt voordat hij uitsterft.
drums-tone = Klank
drums-tone-description = Donkerdere of helderdere drums.
mixer-empty = Nog geen sporen.
mixer-master = Master
keyboard-musical-typing = Muzikaal typen
keyboard-musical-typing-description = Speel het geselecteerde spoor met het toetsenbord van de computer. Zolang het aan staat, zijn de lettertoetsen noten in plaats van sneltoetsen.
keyboard-no-instrument = Selecteer een instrumentspoor om het te bespelen
keyboard-octave = Octaaf
keyboard-range = { $lowest } tot { $highest }
keyboard-dynamics = Dynamiek
keyboard-dynamics-description = Hoe hard de computertoetsen aanslaan. Pijl omhoog en omlaag veranderen het, Shift voegt een accent toe.
keyboard-pedal = Pedaal
keyboard-pedal-description = Houd Tab ingedrukt terwijl muzikaal typen aan staat. Een MIDI-keyboard gebruikt zijn eigen pedaal.
keyboard-midi-none = Geen MIDI-keyboard gevonden
browser-tab-samples = Samples
browser-tab-project = Project
browser-import = Audio laden…
browser-import-description = Plaatst ze op het geselecteerde audiospoor bij de afspeelkop, of op een nieuw spoor.
browser-library-link = Samples zoeken in de bibliotheek
browser-no-recordings = Audiobestanden die je laadt verschijnen hier. WAV, MP3, FLAC en OGG werken.
browser-empty-project = Nog geen sporen.
browser-clip-count =
    { $count ->
        [one] { $count } clip
       *[other] { $count } clips
    }

## Palette and dialogs

palette-placeholder = Een opdracht uitvoeren
palette-no-match = Geen opdracht komt overeen met ‘{ $query }’. Elke functie is hier te bereiken: ontbreekt ze, dan bestaat ze nog niet.
palette-count =
    { $count ->
        [one] opdracht
       *[other] opdrachten
    }
palette-count-more = opdrachten, scrol voor meer
palette-move = verplaatsen
palette-run = Uitvoeren
command-group-transport = Transport
command-group-history = Project
command-group-project = Project
command-group-track = Spoor
command-group-clip = Clip
command-group-edit = Bewerken
command-group-note = Noten
command-group-view = Weergave
command-group-note-input = Toetsenbord
command-group-marker = Markers
command-group-mixer = Mixer
command-group-idea = Project
dialog-done = Gereed
settings-title = Instellingen
settings-category-interface = Interface
settings-category-audio = Geluid
settings-category-updates = Updates
settings-category-privacy = Privacy
settings-category-storage = Opslag
settings-theme = Thema
settings-theme-previous = Vorig thema
settings-theme-next = Volgend thema
settings-appearance-system = Systeem
settings-appearance-light = Licht
settings-appearance-dark = Donker
settings-theme-description = Kleuren, tekstgroottes en hoeken. Elk thema heeft een lichte en een donkere kant; met Systeem wisselt de studio van kant wanneer je computer dat doet. Je eigen thema’s zijn TOML-bestanden in de themamap.
settings-open-themes-folder = Themamap openen
settings-theme-not-toml = { $theme }: regel { $line } is geen TOML, dus wordt in plaats daarvan Morvalet getoond.
settings-theme-newer = { $theme } is gemaakt voor een nieuwere Morvalet, dus wordt in plaats daarvan Morvalet getoond.
settings-theme-missing = { $theme } staat niet meer in de themamap, dus wordt in plaats daarvan Morvalet getoond.
settings-theme-not-applied = Niet toegepast uit { $theme }: { $names }.
status-themes-folder-not-opened = De themamap kon niet worden geopend: { $reason }
settings-check-for-updates = Laat me weten wanneer er een nieuwere versie is
settings-show-notices = Mededelingen van Morvalet tonen
settings-publisher-description = Wie dit thema heeft gemaakt.
settings-show-activity-in-discord = In Discord tonen dat ik muziek maak
settings-show-activity-in-discord-description = Laat je chatprogramma tonen dat je muziek maakt in Morvalet.
settings-show-project-in-discord = Ook naam, tempo en toonsoort van het project tonen
settings-show-project-in-discord-description = Uit: anderen zien alleen dat je muziek maakt; aan: ze zien ook de naam, het tempo en de toonsoort van het geopende project, dus laat het uit voor een nummer dat nog niet openbaar is.
offer-discord-title = In Discord tonen dat je muziek maakt?
offer-discord-sentence = Je Discord-profiel zou ‘Maakt muziek’ tonen en hoe lang al. Projectnamen blijven privé.
offer-discord-accept = Tonen
offer-discord-decline = Nee, bedankt
settings-interface-size-description = Maakt tekst, bedieningselementen en tussenruimte samen groter of kleiner. Wordt op deze computer onthouden; de indeling voor je vensterbreedte verandert niet.
settings-language = Taal
settings-language-description = De taal van de teksten in de studio. Systeem volgt de taal van deze computer; een wijziging gaat meteen in.
language-system = Systeem
language-name = Nederlands
settings-animations-description = Menu’s, panelen en meters bewegen kort om te tonen waar dingen vandaan komen. Beperkt houdt alleen kleurwisselingen; Uit stopt alle beweging en bespaart wat processortijd.
settings-technical-details-description = Toont de processorbelasting in de transportbalk, en de samplefrequentie en latentie in de statusbalk. Standaard uit: werkende audio heeft geen cijfers nodig.
settings-input = Opname-ingang
settings-input-default = Standaard van het systeem
settings-input-previous = Vorige ingang
settings-input-next = Volgende ingang
settings-input-monitoring = De ingang horen zolang een track opnameklaar is
settings-input-description = Takes worden van deze ingang opgenomen. Horen speelt wat de ingang opvangt door de opnameklare track, op het niveau van die track; standaard uit, omdat een microfoon die de luidsprekers hoort gaat rondzingen.
settings-motion-on = Aan
settings-motion-reduced = Beperkt
settings-motion-off = Uit
shortcuts-title = Sneltoetsen
shortcuts-taken = { $key } voert al { $command } uit. Hier gebruiken in plaats daarvan? { $command } heeft dan geen sneltoets meer.
shortcuts-use-here = Hier gebruiken
shortcuts-keep-there = Daar laten
shortcuts-refused-tab = Tab gaat van bedieningselement naar bedieningselement en kan geen sneltoets zijn
shortcuts-press-keys = Druk op toetsen…
shortcuts-no-key = Geen
shortcuts-change = Wijzigen
shortcuts-reset = Terugzetten
shortcuts-clear = Sneltoets verwijderen
shortcuts-reset-all = Alles terugzetten
export-title = Mix exporteren
export-range = Bereik
export-whole-song = Hele nummer
export-loop = Loopbereik
export-format = WAV, 48 kHz stereo
export-24-bit = 24-bit
export-32-bit-float = 32-bit float
export-start = Exporteren
export-starting = Starten…
export-done = Opgeslagen als { $path }
export-cancelled = Export geannuleerd, er is niets opgeslagen
project-import-title = { $name } importeren
project-import-report-title = Wat er in { $name } is veranderd
project-import-summary = { $tracks }, { $notes }, { $tempo } BPM, { $signature }
project-import-summary-recordings = { $tracks }, { $notes }, { $recordings }, { $tempo } BPM, { $signature }
project-import-count-tracks =
    { $count ->
        [one] 1 spoor
       *[other] { $count } sporen
    }
project-import-count-recordings =
    { $count ->
        [one] 1 opname
       *[other] { $count } opnamen
    }
project-import-parts = Kies wat elke partij speelt
project-import-parts-chosen = Wat elke partij nu speelt
project-import-left-behind = Wat achterblijft
project-import-left-behind-report = Wat achtergebleven is
project-import-note = Maakt een nieuw project. Het bestand blijft zoals het is.
project-import-import = Importeren
project-import-importing = Importeren…
project-import-cancel = Annuleren
project-import-close = Sluiten
project-import-description = Maakt van dit bestand een nieuw project met de hier gekozen klanken.
project-import-part-notes =
    { $count ->
        [one] 1 noot
       *[other] { $count } noten
    }
project-import-part-asks = { $notes }, vraagt om { $sound }
project-import-part-had = { $notes }, gespeeld door { $sound }
project-import-part-had-missing = { $notes }, gespeeld door { $sound }, dat niet op deze computer staat
project-import-sound-drums = General MIDI-drums
project-import-sound-none = Niets speelt de noten
project-import-signature-changes =
    { $count ->
        [one] De maatsoort verandert één keer in het nummer; een project heeft er één, dus de eerste wordt gebruikt.
       *[other] De maatsoort verandert { $count } keer in het nummer; een project heeft er één, dus de eerste wordt gebruikt.
    }
project-import-signature-not-kept = Het nummer staat in { $signature }, wat een project niet aankan, dus het staat hier in 4/4. De noten blijven waar ze zijn.
project-import-tempo-not-kept = Een tempo van { $tempo } BPM valt buiten het bereik van een project, dus het tempo daarvoor loopt door.
project-import-pedal = Het sustainpedaal blijft achter, dus aangehouden noten eindigen eerder: { $tracks }.
project-import-expression = Pitchbends en druk blijven achter: { $tracks }.
project-import-sound-changes = Deze partijen wisselen halverwege van klank; ze houden hun eerste klank: { $tracks }.
project-import-lyrics = De songtekst blijft achter.
project-import-notes-ended =
    { $count ->
        [one] 1 noot had geen einde in het bestand, dus hij eindigt waar zijn spoor eindigt.
       *[other] { $count } noten hadden geen einde in het bestand, dus ze eindigen waar hun sporen eindigen.
    }
project-import-cut-short = Het bestand houdt te vroeg op. Alles tot dat punt is hier.
project-import-track-left-out = { $track } kon niet worden gemaakt en is weggelaten.
project-import-clip-left-out = { $track }: de clip { $clip } kon niet worden geplaatst en is weggelaten.
project-import-curve-left-out = { $track }: de automatisering van een fader of panorama kon niet worden behouden.
project-import-fader-not-kept = { $track }: de fader stond buiten het bereik van een spoor, dus hij staat op zijn gewone niveau.
project-import-effects = Effecten weggelaten op { $track }: { $effects }.
project-import-returns = Returnsporen blijven achter, met hun effecten en de sends ernaartoe: { $tracks }.
project-import-session-left-out =
    { $count ->
        [one] 1 clip in de Session-weergave blijft achter.
       *[other] { $count } clips in de Session-weergave blijven achter.
    }
project-import-session-laid-out =
    { $count ->
        [one] Het nummer stond in de Session-weergave, dus de ene clip wordt op de tijdlijn gelegd.
       *[other] Het nummer stond in de Session-weergave, dus de { $count } clips worden scène na scène neergelegd.
    }
project-import-device-curves = Automatisering van effecten, sends en de hoofdfader blijft achter: { $tracks }.
project-import-clip-curves = In clips getekende automatisering blijft achter: { $tracks }.
project-import-muted-clips =
    { $count ->
        [one] 1 clip die uitgeschakeld was blijft achter.
       *[other] { $count } clips die uitgeschakeld waren blijven achter.
    }
project-import-tempo-glides = Het tempo glijdt in het nummer; hier verandert het stap voor stap, op elke tel.
project-import-warping =
    { $count ->
        [one] 1 clip verandert van snelheid langs zijn opname; hier houdt hij één snelheid.
       *[other] { $count } clips veranderen van snelheid langs hun opnamen; hier houdt elke clip één snelheid.
    }
project-import-pitch =
    { $count ->
        [one] 1 clip is meer dan twee octaven of met cents verstemd; hier wordt die verschuiving weggelaten.
       *[other] { $count } clips zijn meer dan twee octaven of met cents verstemd; hier wordt die verschuiving weggelaten.
    }
project-import-repeats = { $track }: de clip { $clip } herhaalt zich te vaak om helemaal uit te schrijven, dus hij speelt één keer.
project-import-recording-missing =
    { $count ->
        [one] { $name } is niet gevonden, dus de clip ervan wordt weggelaten.
       *[other] { $name } is niet gevonden, dus de { $count } clips ervan worden weggelaten.
    }
project-import-recording-not-audio = { $name } heeft een formaat dat deze studio niet kan lezen, dus de clips ervan worden weggelaten.
project-import-recording-too-large = { $name } is te groot om binnen te halen, dus de clips ervan worden weggelaten.
project-import-recording-not-stored = { $name } kon niet naar het project worden gekopieerd, dus de clips ervan worden weggelaten.
project-import-plugin-settings = Deze plug-ins komen mee met hun standaardinstellingen; wat erin was ingesteld blijft achter: { $plugins }.
project-import-patterns-laid-out =
    { $count ->
        [one] Het nummer is nooit in de playlist gezet, dus het ene pattern wordt aan het begin gelegd.
       *[other] Het nummer is nooit in de playlist gezet, dus de { $count } patterns worden na elkaar neergelegd.
    }
project-import-muted-clips-kept =
    { $count ->
        [one] 1 clip was gedempt in de playlist; hier speelt hij.
       *[other] { $count } clips waren gedempt in de playlist; hier spelen ze.
    }
project-import-automation-clips =
    { $count ->
        [one] 1 automatiseringsclip blijft achter.
       *[other] { $count } automatiseringsclips blijven achter.
    }
project-import-arrangements =
    { $count ->
        [one] 1 extra arrangement blijft achter; het eerste komt mee.
       *[other] { $count } extra arrangementen blijven achter; het eerste komt mee.
    }
project-import-notes-outside =
    { $count ->
        [one] 1 noot is te hoog voor een project en blijft achter.
       *[other] { $count } noten zijn te hoog voor een project en blijven achter.
    }
project-import-mixer = De niveaus, het panorama en de routing van de mixer blijven achter, net als wat op elk kanaal was ingesteld: niveau, panorama, filter, delay, arpeggio, envelopes, rekken en tijdverschuiving. Elk spoor begint op zijn gewone niveau.
project-import-grooves =
    { $count ->
        [one] 1 clip werd op een groove gespeeld; hier speelt hij strak, dus timing en accenten veranderen.
       *[other] { $count } clips werden op een groove gespeeld; hier spelen ze strak, dus timing en accenten veranderen.
    }
project-import-chance =
    { $count ->
        [one] 1 noot speelde op kans of met wisselende aanslagsterkte; hier speelt hij elke keer, zoals geschreven.
       *[other] { $count } noten speelden op kans of met wisselende aanslagsterkte; hier spelen ze elke keer, zoals geschreven.
    }
project-import-timing-offset = Deze sporen speelden voor of achter de tel; hier zitten ze erop: { $tracks }.
project-import-split-pan = Links en rechts van deze sporen waren uit elkaar gepand; hier heeft elk spoor één panorama: { $tracks }.
project-import-crossfader = De crossfader blijft achter, dus deze sporen spelen op vol niveau: { $tracks }.
project-import-routing = Deze sporen werden naar iets anders dan de hoofduitgang gestuurd; hier gaan ze er direct heen: { $tracks }.
project-import-takes = Takes die niet voor het nummer zijn gekozen blijven achter: { $tracks }.
project-import-curves-straightened = Gebogen faderbewegingen en fades worden hier rechte lijnen: { $tracks }.
project-import-main-pan = Het hele nummer was gepand; hier staat het in het midden.
project-import-scene-tempos =
    { $count ->
        [one] 1 scène had een eigen tempo of maatsoort; hier houdt het nummer er één.
       *[other] { $count } scènes hadden een eigen tempo of maatsoort; hier houdt het nummer er één.
    }
project-import-controllers = Modulatie, expressie en andere controllerbewegingen blijven achter, dus deze partijen klinken kaler: { $tracks }.
project-import-system-messages =
    { $count ->
        [one] 1 bericht voor een bepaalde synthesizer blijft achter.
       *[other] { $count } berichten voor een bepaalde synthesizer blijven achter.
    }
project-import-note-slides =
    { $count ->
        [one] 1 glijnoot begint hier op zichzelf in plaats van vanaf de vorige noot te glijden.
       *[other] { $count } glijnoten beginnen hier op zichzelf in plaats van vanaf de vorige noot te glijden.
    }
project-import-note-settings =
    { $count ->
        [one] Wat op 1 noot was ingesteld blijft achter: panorama, fijnstemming of modulatie.
       *[other] Wat op { $count } noten was ingesteld blijft achter: panorama, fijnstemming of modulatie.
    }
project-import-tuning = Deze partijen waren weggestemd van hun noten; hier klinken ze zoals geschreven: { $tracks }.
project-import-song-tuning = Het hele nummer was { $amount } cent verstemd; hier staat het op concertstemming.
project-import-swing = De swing van het nummer blijft achter, dus de noten spelen strak.
project-import-pattern-curves =
    { $count ->
        [one] Automatisering opgenomen in 1 pattern blijft achter.
       *[other] Automatisering opgenomen in { $count } patterns blijft achter.
    }
project-import-samples = { $track }: de samples die het speelde blijven achter. De noten zijn er, maar ze worden gespeeld door { $sound }, dus het klinkt niet als het origineel.
project-import-samples-unplayed = { $track }: de samples die het speelde blijven achter. De noten zijn er, maar niets speelt ze tot je een klank kiest.
project-import-samples-off-kit =
    { $track }: de samples die het speelde blijven achter, en { $sound } heeft maar op een paar toetsen drums. { $count ->
        [one] 1 van de { $notes } maakt geen geluid.
       *[other] { $count } van de { $notes } maken geen geluid.
    }
project-import-samples-silent = { $track }: de samples die het speelde blijven achter, en geen van de noten valt op een toets waar { $sound } een trommel heeft. Je hoort niets van deze partij tot je een andere klank kiest.
project-import-off-kit =
    { $track }: { $sound } heeft maar op een paar toetsen drums. { $count ->
        [one] 1 van de { $notes } maakt geen geluid.
       *[other] { $count } van de { $notes } maken geen geluid.
    }
project-import-kit-silent = { $track }: geen van de noten valt op een toets waar { $sound } een trommel heeft. Je hoort niets van deze partij tot je een andere klank kiest.
project-import-newer = Opgeslagen door { $version }, een nieuwere versie dan deze studio kent. Vergelijk het nummer met het origineel.
project-import-tempo-out-of-range = Een tempo van { $tempo } BPM valt buiten het bereik van een project, dus het nummer houdt het gewone tempo.
project-import-main-volume = Het niveau van de hoofduitgang stond buiten zijn bereik, dus het staat op zijn gewone niveau.
project-import-synth-setting = { $track }: ‘{ $setting }’ van de synth staat met { $value } buiten zijn bereik, dus het heeft zijn gewone waarde.
project-import-filter-envelope = Filterenvelop
project-import-drum-kit-settings = { $track }: het uitsterven of de klankkleur van het drumstel valt buiten het bereik, dus het drumstel speelt met zijn gewone instellingen.
project-import-instrument-unknown = { $track }: deze studio kent het instrument { $name } niet, dus het spoor speelt geen instrument.
project-import-instrument-unnamed = { $track }: het instrument heeft geen naam, dus het spoor speelt geen instrument.
project-import-notes-left-out =
    { $count ->
        [one] { $track }: in de clip { $clip } is een noot weggelaten die een project niet kan bevatten: toonhoogte { $pitch } op tel { $beat }.
       *[other] { $track }: in de clip { $clip } zijn { $count } noten weggelaten die een project niet kan bevatten; de eerste heeft toonhoogte { $pitch } op tel { $beat }.
    }
project-import-clip-recording-missing = { $track }: de opname van de clip { $clip } zit niet in het bestand, dus de clip is weggelaten.
project-import-clip-offset = { $track }: de clip { $clip } begint op een plek die zijn opname niet heeft, dus hij is weggelaten.
project-import-clip-level = { $track }: het niveau van de clip { $clip } is geen getal, dus de clip is weggelaten.
project-import-edit-refused = ‘{ $edit }’ kon niet worden uitgevoerd en is weggelaten: { $reason }
project-import-sample-missing = { $name } zit niet in het bestand, dus de clips ervan worden weggelaten.
status-project-imported = { $name } is geïmporteerd.
status-project-imported-with-remarks = { $name } is geïmporteerd, met wijzigingen.
status-no-import-report = Er is geen project geïmporteerd sinds de studio is gestart.
status-import-not-recognised = { $name } is geen MIDI-bestand, Ableton Live-set of FL Studio-project.
status-import-damaged = { $name } is beschadigd en kan niet worden geïmporteerd.
status-import-too-large = { $name } is te groot voor een project, dus het is niet geïmporteerd.
status-import-empty = { $name } bevat geen noten, dus er valt niets te importeren.
status-import-unreadable = { $name } kon niet worden gelezen: { $reason }
status-import-not-written = Het project kon niet worden geschreven: { $reason }
open-project-title = Projecten
open-project-none = Nog geen projecten. Nieuw project begint er een.
open-project-reading = Je projecten lezen…
open-project-with-recordings = met opnamen
open-project-open-description = Opent het gekozen project.
open-project-rename = Hernoemen
open-project-rename-description = Geeft het gekozen project een nieuwe naam. De snelkoppelingen blijven het openen.
open-project-export = Exporteren…
open-project-export-description = Schrijft het gekozen project en zijn opnamen als één .morvalet-bestand: zo neem je het mee naar een andere computer.
open-project-show = Op schijf tonen
open-project-show-description = Opent de map waarin Morvalet het gekozen project bewaart. De bestanden daar kopiëren neemt het nummer niet mee; exporteer het in plaats daarvan.
open-project-delete = Verwijderen
open-project-delete-description = Haalt het gekozen project uit de lijst. Het kan hier 30 dagen lang worden teruggehaald, daarna is het weg.
open-project-restore = Herstellen
open-project-restore-description = Zet het gekozen project terug in de lijst, zoals het was toen het werd verwijderd.
open-project-deleted = Verwijderd · { $age }
open-project-browse-description = Opent een .morvalet-bestand van elders, zoals een dat je is gestuurd, en voegt het toe aan je projecten.
open-project-current = Nu geopend
open-project-open = Openen
age-just-now = Zojuist
age-minutes = { $count } min geleden
age-hours = { $count } u geleden
age-days =
    { $count ->
        [one] { $count } dag geleden
       *[other] { $count } dagen geleden
    }
process-all = Alle processen
transport-time-signature = Maatsoort
inspector-section-recorded = Opgenomen
inspector-audio-hint = Sleep audiobestanden op dit spoor in het arrangement, of laad ze uit de browser. Om de microfoon op te nemen, zet je het spoor opnameklaar met de ronde knop in de kop en druk je op afspelen.
control-gesture-hint = Verticaal slepen, Shift voor fijne stappen. Dubbelklik om een waarde te typen, { $key }+klik om terug te zetten.
drums-key-kick = Basdrum
drums-key-snare = Snare
drums-key-clap = Handklap
drums-key-closed-hat = Gesloten hi-hat
drums-key-open-hat = Open hi-hat
drums-key-kick-2 = Basdrum 2
drums-key-side-stick = Rimshot
drums-key-snare-2 = Snare 2
drums-key-floor-tom-low = Floortom laag
drums-key-floor-tom-high = Floortom hoog
drums-key-pedal-hat = Pedaal-hi-hat
drums-key-tom-low = Tom laag
drums-key-tom-low-mid = Tom laag-midden
drums-key-tom-high-mid = Tom hoog-midden
drums-key-crash = Crash
drums-key-tom-high = Tom hoog
drums-key-ride = Ride
drums-key-china = China
drums-key-ride-bell = Ride-bel
drums-key-tambourine = Tamboerijn
drums-key-splash = Splash
drums-key-cowbell = Koebel
drums-key-crash-2 = Crash 2
drums-key-vibraslap = Vibraslap
drums-key-ride-2 = Ride 2
drums-key-bongo-high = Bongo hoog
drums-key-bongo-low = Bongo laag
drums-key-conga-high-muted = Conga hoog gedempt
drums-key-conga-high = Conga hoog
drums-key-conga-low = Conga laag
drums-key-timbale-high = Timbale hoog
drums-key-timbale-low = Timbale laag
drums-key-agogo-high = Agogo hoog
drums-key-agogo-low = Agogo laag
drums-key-cabasa = Cabasa
drums-key-maracas = Maracas
drums-key-whistle-short = Fluit kort
drums-key-whistle-long = Fluit lang
drums-key-guiro-short = Guiro kort
drums-key-guiro-long = Guiro lang
drums-key-claves = Claves
drums-key-wood-block-high = Houtblok hoog
drums-key-wood-block-low = Houtblok laag
drums-key-cuica-muted = Cuica gedempt
drums-key-cuica-open = Cuica open
drums-key-triangle-muted = Triangel gedempt
drums-key-triangle-open = Triangel open
browser-import-label = Audiobestanden laden
browser-library-label = Morvalet-samplebibliotheek
browser-library-description = Gratis instrumenten en samples met duidelijke licenties, klaar voor gebruik in je sporen. Opent in je webbrowser.
browser-sample-description = Sleep hem op een spoor om hem daar te plaatsen. Dubbelklikken plaatst hem bij de afspeelkop, op het geselecteerde audiospoor of een nieuw spoor.
browser-no-match = Geen sample komt overeen met ‘{ $query }’.
browser-search-samples = Samples zoeken
browser-search-project = Project doorzoeken
browser-clip-notes = noten
browser-clip-audio = audio
browser-kept-with-project = Bewaard bij het project
browser-sample-count =
    { $count ->
        [one] { $count } sample
       *[other] { $count } samples
    }
status-audio-off-no-key = Audio uit
status-every-command = Elke opdracht staat in het opdrachtenpalet
status-clip-on-track = { $clip } op { $track }
status-musical-typing = Muzikaal typen
status-musical-typing-key = Muzikaal typen · { $key } om uit te zetten
hint-quantize = { $key } om te kwantiseren
hint-delete = { $key } om te verwijderen
hint-duplicate = { $key } om te dupliceren
hint-split = { $key } om te splitsen
hint-open-commands = { $key } om opdrachten te openen
hint-play = { $key } om af te spelen
notes-selected =
    { $count ->
        [one] { $count } noot geselecteerd
       *[other] { $count } noten geselecteerd
    }
process-running = { $count } bezig
process-failed = { $count } mislukt
process-count =
    { $count ->
        [one] { $count } proces
       *[other] { $count } processen
    }
menu-project-description = Projecten opslaan en openen, de mix exporteren, sneltoetsen, instellingen.
transport-loop-on = Loop staat aan
transport-loop-off = Loop staat uit
transport-record-description = Speelt het nummer af en neemt op op het opnameklare spoor, of het geselecteerde. Druk nogmaals om de take te bewaren.
transport-loop-description = Herhaalt tijdens het afspelen het gemarkeerde bereik van de liniaal.
transport-metronome-on = Metronoom staat aan
transport-metronome-off = Metronoom staat uit
transport-metronome-description = Tikt tijdens het afspelen op elke tel, met accent op de maat.
transport-count-in-off = Voortellen staat uit
transport-count-in-bars =
    { $count ->
        [one] Voortellen: één maat
       *[other] Voortellen: { $count } maten
    }
transport-count-in-description = Speelt voor een take maten metronoom, zodat je de tel hoort voordat je inzet. Klik voor geen, één of twee maten.
transport-tap-tempo = Tempo tikken
transport-tap-tempo-description = Tik mee op de tel, hier of met de toets: het nummer neemt het tempo over dat je tikt.
transport-position-description = Maat, tel en tick van de afspeelkop. Een tel heeft 960 ticks.
transport-tempo-description = Verticaal slepen, Shift voor fijne stappen. Dubbelklik om een waarde te typen.
transport-tempo-unit = BPM
transport-time-signature-description = Tellen per maat, en welke noot de tel is. Noten houden hun plaats als die verandert.
transport-project-name = Projectnaam
transport-project-name-description = Dubbelklik om te hernoemen. Exports worden ernaar genoemd.
transport-commands = Opdrachten
transport-commands-description = Elke actie, doorzoekbaar.
transport-load = CPU
transport-load-label = Audiobelasting
transport-load-description = Deel van het tijdbudget van elk audioblok dat aan renderen opgaat. Rond 100% begint het geluid te kraken.
transport-load-off-description = Het geluidsapparaat is niet open. Druk op afspelen om het opnieuw te proberen.
transport-load-under-one = <1%
transport-load-percent = { $percent }%
transport-memory = RAM
transport-memory-label = Geheugen
transport-memory-description = Geheugen dat de studio nu gebruikt. Plug-ins draaien apart en worden hier niet meegeteld.
transport-frames = FPS
transport-frames-label = Beelden per seconde
transport-frames-description = Hoe vaak het venster in de laatste seconde is getekend. De studio tekent alleen als er iets verandert, dus een stilstaand scherm geeft weinig aan.
action-undo-edit = Ongedaan maken: { $edit }
action-nothing-to-undo = Niets om ongedaan te maken
action-nothing-to-redo = Niets om opnieuw te doen
command-project-export-description = Het nummer renderen naar een WAV-bestand
command-view-shortcuts-description = Elke toets bekijken en wijzigen
command-view-settings-description = Interfacegrootte, animaties, technische details
window-minimize = Minimaliseren
window-maximize = Maximaliseren
window-restore = Herstellen
window-close = Sluiten
keyboard-musical-typing-on = Muzikaal typen staat aan
keyboard-octave-down = Octaaf omlaag
keyboard-octave-up = Octaaf omhoog
keyboard-octave-description = De pijltoetsen doen hetzelfde terwijl muzikaal typen aan staat.
keyboard-midi-none-description = Sluit er een aan: hij wordt herkend zonder opnieuw te starten.
keyboard-midi-problem-description = MIDI-invoer is nu niet te gebruiken, dus hier speelt geen MIDI-keyboard. Morvalet kijkt elke minuut opnieuw.
keyboard-midi-connected-description = Speelt het geselecteerde spoor met echte aanslagsterkte en zijn eigen sustainpedaal.
dialog-close = Sluiten
shortcuts-search = Een opdracht of toets zoeken
shortcuts-no-match = Geen opdracht komt overeen met ‘{ $query }’.
shortcuts-saved = Opgeslagen op deze computer.
shortcuts-press-the-keys = Druk op de nieuwe toetsen
shortcuts-escape-keeps = Esc houdt de huidige.
export-span = { $from } tot { $to } · { $length }
export-whole-song-detail = { $span }, plus de uitklinkende staart
export-24-bit-detail = Opent overal. Alles boven 0 dB wordt afgekapt.
export-32-bit-float-detail = Behoudt pieken boven 0 dB, om verder te mixen of te masteren.
export-rendering = Renderen · { $percent }%
export-failed = Exporteren mislukt: { $reason }
export-again = Opnieuw exporteren
export-note = Gedempte sporen worden weggelaten.
export-loudness = Luidheid
export-as-it-is = Zoals het is
export-as-it-is-detail = Het niveau blijft precies zoals het hier klinkt.
export-streaming = Voor streaming
export-streaming-detail = Ingesteld op de -14 LUFS waarop diensten nummers afspelen, pieken onder -1 dB. Er wordt geen limiter toegevoegd.
export-files = Bestanden
export-mix-only = De mix
export-mix-only-detail = Eén bestand van het hele nummer.
export-stems = De mix en zijn delen
export-stems-detail = Ook een bestand per spoor op het hoogste niveau, even lang als de mix: samen vormen ze de mix.
open-project-browse = Bladeren…
instrument-custom-synth = Eigen synth
instrument-custom-synth-description = Een bewerkte synthklank
instrument-synth-drums-description = Gesynthetiseerde drumkit op General MIDI-toetsen
instrument-group-keys = Toetsen
instrument-group-strings = Strijkers
instrument-group-winds = Blazers
instrument-group-mallets = Mallets
instrument-group-plucked = Tokkelinstrumenten
inspector-section-drums = Drums
tooltip-learn-more = Meer informatie
product-wordmark = morvalet
start-section-start = Beginnen
start-section-recent = Recente projecten
start-recent-none = Projecten die je opent verschijnen hier.
start-recent-missing = Ontbreekt
start-recent-missing-description = Het staat niet meer tussen je projecten: het is verwijderd, of het staat op een andere computer. Herstel het via Projecten, of haal het uit de lijst.
start-recent-remove = Uit de lijst halen
start-recent-remove-description = Het project zelf blijft op de schijf.
start-menu = Sneltoetsen en instellingen
start-drop-needs-project = Open of maak eerst een project en sleep er dan audio op.

## Jobs and take/project sentences

process-saving-take = De take opslaan
undo-nothing-left = Er valt niets meer ongedaan te maken van ‘{ $edit }’: het is sindsdien veranderd
undo-refused = ‘{ $edit }’ kan niet ongedaan worden gemaakt: er is sindsdien iets op voortgebouwd. Ongedaan maken gaat door naar de bewerking ervoor
redo-refused = Dat kan niet opnieuw worden gedaan: er is sindsdien iets op voortgebouwd
dialog-already-open = Er is al een bestandsvenster open. Beantwoord of sluit het eerst
dialog-answer-for-another-project = Dat is gekozen voor een ander project, dat niet meer open is. Er is niets gedaan
status-file-chooser-failed = Er kon geen bestandskiezer worden geopend: { $reason }
job-cancelled-on-leaving = Geannuleerd toen het project werd gesloten: { $name }
process-tidying-store = Oude geschiedenis opruimen
process-recovering-take = Een take herstellen
process-opening = { $name } openen
process-saving-copy = Een kopie van { $name } opslaan
process-reading-projects = Je projecten lezen
process-renaming-project = { $name } hernoemen
process-exporting-projects = Projecten exporteren
process-writing = { $name } schrijven
process-importing = { $name } importeren
process-scanning-plugins = Plug-ins zoeken
process-loading-plugin = { $name } laden
status-plugin-not-found = De plug-in staat niet meer op deze computer.
process-importing-files = { $count } bestanden importeren
process-pasting = De opnamen van het gekopieerde overhalen
status-copy-saved = Een kopie is opgeslagen als { $path }
status-take-recovered = Een take die werd opgenomen toen de studio de vorige keer stopte, is hersteld
status-project-recovered = Een deel van dat project kon niet van de schijf worden gelezen (verloren bewerkingen: { $edits }, verloren opnamen: { $recordings }). Wat gelezen kon worden, is geopend als nieuw project, { $name }. De beschadigde map is niet veranderd
status-project-was-a-copy = Deze map is een kopie van een project dat nog op deze computer staat. Het is nu een eigen project: wat hier gebeurt, blijft hier, en het origineel is zoals het was
status-job-for-another-project = Er is iets klaar voor een project dat niet meer open is; er is niets veranderd
status-input-lost = Het ingangsapparaat is verdwenen; de take eindigt waar het stopte
status-close-refused = Niet gesloten: het project kon niet worden opgeslagen ({ $reason }). Sluit nogmaals om zonder opslaan te stoppen.
status-close-refused-work = Niet gesloten: er loopt nog werk ({ $jobs }). Sluit nogmaals om het te annuleren en te stoppen.
status-export-instrument-loading = { $instrument } laadt nog; exporteer opnieuw als het klaar is
status-export-instrument-missing = { $instrument } staat niet op deze computer en ontbreekt in het geëxporteerde bestand
export-silent-not-installed = { $instrument } is stil in het bestand: het staat niet op deze computer.
export-silent-unreachable = { $instrument } is stil in het bestand: de instrumentenbibliotheek is niet bereikbaar.
export-silent-failed = { $instrument } is stil in het bestand: de opnamen konden niet worden geladen.
export-silent-plugin-not-finite = { $plugin } op { $track } is op sommige plekken stil in het bestand: het gaf ongeldige samples, voor het eerst op { $time }.
export-silent-plugin-failed = { $plugin } op { $track } is op sommige plekken stil in het bestand: het meldde een fout tijdens het afspelen, voor het eerst op { $time }.
status-export-silent = { $name } geëxporteerd. Het is stil, dus er viel niets te meten.
status-export-measured = { $name } geëxporteerd op { $loudness } LUFS, met pieken op { $peak } dB.
status-export-turned-down = { $name } geëxporteerd, { $change } dB zachter gezet naar { $loudness } LUFS, zoals streamingdiensten zouden doen.
status-export-turned-up = { $name } geëxporteerd, { $change } dB harder gezet naar { $loudness } LUFS.
status-export-short = { $name } geëxporteerd op { $loudness } LUFS: { $short } dB zachter dan streaming afspeelt, omdat verder omhoog zou oversturen. Een limiter op de master maakt het luider.
status-export-clips = { $name } geëxporteerd, maar het gaat { $over } dB over de volle schaal en stuurt over. Zet de master zachter of zet er een limiter op.
status-export-clips-track = { $name } geëxporteerd, maar het gaat { $over } dB over de volle schaal en stuurt over. Het luidste spoor is { $track }. Zet de master zachter of zet er een limiter op.

# Commands a view runs on the thing it names
command-transport-play = Afspelen
command-transport-record = Opnemen
command-transport-stop = Stoppen
command-transport-seek = De afspeelkop verplaatsen
command-track-add = Spoor toevoegen
command-device-add-plugin = Plug-in toevoegen
command-device-open-window = Het venster van de plug-in openen
command-device-restart-plugin = De plug-in herstarten
command-sample-place = De sample plaatsen
command-project-export-start = Exporteren
command-project-open-folder = De map openen
command-process-cancel = Annuleren
command-settings-change = De instelling wijzigen
status-needs-telling = { $name }: er is niets opgegeven om op te werken

## Devices of a track

device-synth-description = De ingebouwde synthesizer: een paar knoppen, van zachte pads tot scherpe leads.
device-sampler-description = Speelt opgenomen instrumenten: elke toets speelt opnamen van een echt instrument.
device-sampler-instrument-description = Het opgenomen instrument dat deze sampler speelt.
synth-waveform = Golfvorm
synth-waveform-description = De basisvorm van het geluid, van zacht tot zoemend.
synth-preset = Preset
synth-preset-description = Een beginpunt voor de knoppen van de synth.
device-plugin = Plug-in
plugin-knob-description = Een instelling van deze plug-in. Sleep om hem te wijzigen.
device-plugin-description = Een plug-in die op deze computer is geïnstalleerd en in een eigen proces draait.
device-reverb = Galm
device-reverb-description = Zet het geluid in een ruimte, van een kleine cabine tot een grote zaal.
reverb-mix = Mix
reverb-mix-description = Hoeveel van de ruimte je hoort tegenover het droge geluid.
reverb-decay = Uitklinktijd
reverb-decay-description = Hoe lang de ruimte naklinkt nadat het geluid stopt.
reverb-pre-delay = Predelay
reverb-pre-delay-description = Een korte wachttijd voordat de ruimte antwoordt, wat het geluid helder houdt.
reverb-brightness = Helderheid
reverb-brightness-description = Hoe helder of donker de ruimte klinkt.
device-equalizer = EQ
device-equalizer-description = Verhoogt of verlaagt frequentiegebieden om de klank te vormen.
eq-band-1 = Band 1
eq-band-2 = Band 2
eq-band-3 = Band 3
eq-band-4 = Band 4
eq-band-5 = Band 5
eq-band-6 = Band 6
eq-on = Aan
eq-on-description = Zet deze band aan of uit.
eq-shape = Vorm
eq-shape-description = Hoe de band het geluid verandert: een klok, een plank of een afsnijding.
eq-shape-bell = Klok
eq-shape-low-shelf = Lage plank
eq-shape-high-shelf = Hoge plank
eq-shape-low-cut = Laag afsnijden
eq-shape-high-cut = Hoog afsnijden
eq-frequency = Frequentie
eq-frequency-description = De frequentie waar deze band omheen werkt.
eq-gain = Versterking
eq-gain-description = Hoeveel de band zijn frequenties verhoogt of verlaagt.
eq-width = Breedte
eq-width-description = Hoe breed het frequentiegebied is dat de band verandert.
eq-spectrum-description = De frequenties van het geluid tijdens het afspelen, voor en na de equalizer.
device-compressor = Compressor
device-compressor-description = Zet luide delen zachter zodat het geluid gelijkmatiger is.
compressor-threshold = Drempel
compressor-threshold-description = Het niveau waarboven het geluid zachter wordt gezet.
compressor-ratio = Ratio
compressor-ratio-description = Hoe sterk geluid boven de drempel zachter wordt gezet.
compressor-attack = Attack
compressor-attack-description = Hoe snel de compressor op een luid geluid reageert.
compressor-release = Release
compressor-release-description = Hoe snel hij loslaat als het geluid weer zachter is.
compressor-gain = Versterking
compressor-gain-description = Zet het resultaat na de compressie weer harder.
compressor-mix = Mix
compressor-mix-description = Hoeveel gecomprimeerd geluid met het origineel wordt gemengd.
compressor-source = Luisteren naar
compressor-source-description = Het spoor waarvan het niveau de compressor stuurt. Niets gebruikt dit spoor zelf.
compressor-listen-low-cut = Lage tonen negeren
compressor-listen-low-cut-description = Laat de compressor de laagste frequenties negeren, zodat de bas hem niet laat pompen.
compressor-reduction-description = Hoeveel de compressor het geluid nu zachter zet.
device-ducker = Ducker
device-ducker-description = Zet dit spoor zachter terwijl een ander spoor speelt, om er ruimte voor te maken.
ducker-source = Bron
ducker-source-description = Het spoor dat dit spoor laat wegduiken.
ducker-amount = Hoeveelheid
ducker-amount-description = Hoeveel dit spoor zachter wordt gezet.
ducker-release = Release
ducker-release-description = Hoe snel het spoor weer omhoogkomt.
ducker-reduction-description = Hoeveel de ducker het geluid nu zachter zet.
device-gate = Gate
device-gate-description = Maakt het geluid stil tussen de delen die luid genoeg zijn.
gate-threshold = Drempel
gate-threshold-description = Geluid dat zachter is dan dit wordt stilgezet.
gate-attack = Attack
gate-attack-description = Hoe snel de gate opengaat.
gate-hold = Vasthouden
gate-hold-description = Hoe lang de gate open blijft nadat het geluid onder de drempel zakt.
gate-release = Release
gate-release-description = Hoe snel de gate sluit.
gate-range = Bereik
gate-range-description = Hoeveel de gate het geluid zachter zet als hij dicht is.
gate-reduction-description = Hoeveel de gate het geluid nu zachter zet.
device-limiter = Limiter
device-limiter-description = Houdt pieken onder een plafond zodat het geluid nooit overstuurt.
limiter-gain = Versterking
limiter-gain-description = Zet het geluid voor het begrenzen harder, voor een luider resultaat.
limiter-ceiling = Plafond
limiter-ceiling-description = Het hoogste niveau dat de uitgang bereikt.
limiter-release = Release
limiter-release-description = Hoe snel de limiter na een piek loslaat.
limiter-reduction-description = Hoeveel de limiter het geluid nu zachter zet.
device-delay = Delay
device-delay-description = Herhaalt het geluid als echo’s.
delay-time = Tijd
delay-time-description = De tijd tussen de echo’s, in stappen van de tel.
delay-time-1-32 = 1/32
delay-time-1-16-triplet = 1/16 triool
delay-time-1-16 = 1/16
delay-time-1-8-triplet = 1/8 triool
delay-time-1-16-dotted = 1/16 gepunteerd
delay-time-1-8 = 1/8
delay-time-1-4-triplet = 1/4 triool
delay-time-1-8-dotted = 1/8 gepunteerd
delay-time-1-4 = 1/4
delay-time-1-4-dotted = 1/4 gepunteerd
delay-time-1-2 = 1/2
delay-feedback = Feedback
delay-feedback-description = Hoeveel echo’s er volgen: meer feedback, langere staarten.
delay-mix = Mix
delay-mix-description = Hoe luid de echo’s zijn tegenover het origineel.
delay-tone = Klank
delay-tone-description = Donkerdere of helderdere echo’s.
delay-stereo = Van links naar rechts
delay-stereo-description = Laat de echo’s tussen links en rechts kaatsen.
device-filter = Filter
device-filter-description = Snijdt hoge of lage frequenties weg.
filter-shape = Vorm
filter-shape-description = Welke frequenties erdoor komen: lage, hoge of een band.
filter-shape-low-pass = Laagdoorlaat
filter-shape-high-pass = Hoogdoorlaat
filter-shape-band-pass = Banddoorlaat
filter-shape-notch = Notch
filter-frequency = Frequentie
filter-frequency-description = Waar het filter begint af te snijden.
filter-resonance = Resonantie
filter-resonance-description = Tilt de frequenties rond de afsnijding op, voor een scherpere toon.
device-drive = Drive
device-drive-description = Voegt warmte, ruwheid of fuzz toe door het geluid harder aan te sturen.
drive-amount = Hoeveelheid
drive-amount-description = Hoe hard het geluid wordt aangestuurd.
drive-shape = Vorm
drive-shape-description = Het karakter van de drive: zacht, tape, buis of fuzz.
drive-shape-soft = Zacht
drive-shape-tape = Tape
drive-shape-tube = Buis
drive-shape-fuzz = Fuzz
drive-tone = Klank
drive-tone-description = Donkerdere of helderdere drive.
drive-mix = Mix
drive-mix-description = Hoeveel aangestuurd geluid met het origineel wordt gemengd.
device-chorus = Chorus
device-chorus-description = Maakt het geluid voller met licht bewegende kopieën van zichzelf.
chorus-rate = Snelheid
chorus-rate-description = Hoe snel de kopieën bewegen.
chorus-depth = Diepte
chorus-depth-description = Hoe ver de kopieën bewegen.
chorus-feedback = Feedback
chorus-feedback-description = Voert de kopieën terug voor een sterker, straaljagerachtig geluid.
chorus-mix = Mix
chorus-mix-description = Hoeveel van de kopieën je hoort tegenover het origineel.
device-utility = Utility
device-utility-description = Niveau, panorama, breedte, mono en fase op één plek.
utility-gain = Versterking
utility-gain-description = Zet het geluid harder of zachter.
utility-pan = Panorama
utility-pan-description = Verplaatst het geluid tussen links en rechts.
utility-width = Breedte
utility-width-description = Versmalt het stereobeeld richting mono of verbreedt het.
utility-mono = Mono
utility-mono-description = Speelt het geluid in mono, om te horen hoe het standhoudt.
utility-phase = Fase
utility-phase-description = Draait de fase van het geluid om.
utility-mono-below = Mono onder
utility-mono-below-description = Maakt de frequenties onder deze mono, wat de bas stabiel houdt.
mixer-loudness-song = Luidheid van het nummer
mixer-loudness-song-description = Hoe luid het nummer is geweest sinds het afspelen begon, in LUFS, de maat die streamingdiensten gebruiken.
mixer-loudness-now = Luidheid nu
mixer-loudness-now-description = Hoe luid de laatste drie seconden zijn, met dezelfde maat.
mixer-true-peak = True peak
mixer-true-peak-description = De hoogste piek sinds het afspelen begon. Boven -1 dB kan het nummer oversturen zodra het een MP3 wordt of gestreamd wordt.
mixer-overs = Oversturingen
mixer-overs-description = Hoe vaak de master boven 0 dB ging, wat een geëxporteerd bestand plat afkapt. Klik om opnieuw vanaf nul te tellen.
mixer-mono-on = Mono
mixer-mono-off = Stereo
mixer-mono-description = Speelt de hele mix in mono om hem te controleren. Er verandert niets in het nummer.
mixer-spectrum = Spectrum
mixer-spectrum-description = De frequenties van de master tijdens het afspelen.
device-source-none = Niets
device-source-removed = Een verwijderd spoor
device-source-none-description = Kies het spoor waarvan het geluid dit apparaat stuurt.
device-presets = Presets
device-presets-description = Beginpunten voor de knoppen van dit apparaat.
preset-eq-clear-the-rumble = Gerommel weg
preset-eq-tighten-a-kick = Strakkere basdrum
preset-eq-air-on-a-vocal = Lucht op de zang
preset-eq-less-mud = Minder modder
preset-eq-soften-the-top = Zachtere hoogte
preset-compressor-even-out-a-vocal = Zang gelijkmatig maken
preset-compressor-punchy-drums = Punchy drums
preset-compressor-steady-bass = Stabiele bas
preset-compressor-body-underneath = Body eronder
preset-compressor-glue-the-mix = Mix aan elkaar lijmen
preset-ducker-room-for-the-kick = Ruimte voor de basdrum
preset-ducker-pumping = Pompend
preset-ducker-under-the-voice = Onder de stem
preset-gate-tight-drum = Strakke trommel
preset-gate-quiet-between-phrases = Stil tussen frasen
preset-gate-silence-the-amp = Versterker stil
preset-limiter-catch-the-peaks = Pieken vangen
preset-limiter-louder = Luider
preset-limiter-loud = Luid
preset-delay-slap-behind-the-voice = Slap achter de stem
preset-delay-dotted-eighth = Gepunteerde achtste
preset-delay-side-to-side = Van links naar rechts
preset-delay-long-dark-trail = Lange donkere staart
preset-filter-dark-and-distant = Donker en ver
preset-filter-telephone = Telefoon
preset-filter-thin = Dun
preset-filter-ready-to-sweep = Klaar om te sweepen
preset-drive-a-little-warmth = Beetje warmte
preset-drive-thicker-bass = Dikkere bas
preset-drive-crunch = Crunch
preset-drive-fuzz = Fuzz
preset-chorus-gentle-widening = Zacht verbreden
preset-chorus-lush = Weelderig
preset-chorus-wobble = Wiebel
preset-chorus-jet = Straaljager
preset-utility-check-in-mono = Controleren in mono
preset-utility-wider = Breder
preset-utility-flip-the-phase = Fase omdraaien
preset-reverb-small-room = Kleine kamer
preset-reverb-warm-hall = Warme zaal
preset-reverb-behind-the-voice = Achter de stem
preset-reverb-far-away = Ver weg
inspector-add-effect = Effect toevoegen
inspector-add-effect-description = Voegt een effect toe aan het einde van de keten van dit spoor.
inspector-more = Meer
inspector-more-description = Toont elke knop van dit apparaat.
inspector-fewer = Minder
inspector-fewer-description = Toont alleen de belangrijkste knoppen van dit apparaat.
device-bypass = Uitschakelen
device-turn-on = Inschakelen
device-remove = Verwijderen
device-move-hint = Sleep om het in de keten te verplaatsen.
device-load-description = { $load } van elk audioblok gaat naar dit apparaat. Als het geluid kraakt, is het apparaat met het grootste deel het apparaat om uit te schakelen of te vervangen.
knob-automation-hint = Alt-klik geeft deze knop een curve, zodat hij in de tijd kan bewegen.
automation-lane-hint = Dubbelklik om een punt te zetten, sleep een punt om het te verplaatsen, dubbelklik op een punt om het weg te halen. Punten vallen op het raster; houd { $key } ingedrukt om er vrij een te plaatsen.

## Audio clips

clip-play-as-recorded = Afspelen zoals opgenomen
clip-follow-tempo = Het tempo van het nummer volgen
clip-follow-tempo-repitched = Het tempo van het nummer volgen, met toonhoogte
clip-tempo-halve = Het tempo van de opname halveren
clip-tempo-double = Het tempo van de opname verdubbelen
clip-tempo-from-song = Het tempo van het nummer nemen
clip-tempo-type = Het tempo van de opname typen…
clip-transpose-up = Een halve toon omhoog transponeren
clip-transpose-down = Een halve toon omlaag transponeren
clip-louder = Clipniveau 1 dB verhogen
clip-quieter = Clipniveau 1 dB verlagen
clip-reverse = Omkeren
clip-fade-in-command = Infaden tot de afspeelkop
clip-fade-out-command = Uitfaden vanaf de afspeelkop
clip-fades-clear-command = Fades verwijderen
clip-audio-group-tempo = Tempo
clip-audio-group-sound = Klank
clip-audio-group-fades = Fades
clip-audio-as-recorded = Zoals opgenomen
clip-audio-as-recorded-description = De opname speelt op haar eigen snelheid, wat het tempo van het nummer ook is.
clip-audio-follow = Tempo volgen
clip-audio-follow-description = De opname wordt uitgerekt om het tempo van het nummer te volgen, met behoud van toonhoogte.
clip-audio-follow-repitched = Tempo volgen, toonhoogte mee
clip-audio-follow-repitched-description = De opname volgt het tempo van het nummer door sneller of langzamer te spelen, dus haar toonhoogte verandert mee.
clip-audio-tempo-halve = Half
clip-audio-tempo-halve-description = Neemt als tempo van de opname de helft van wat het was.
clip-audio-tempo-double = Dubbel
clip-audio-tempo-double-description = Neemt als tempo van de opname het dubbele van wat het was.
clip-audio-tempo-type = Typen…
clip-audio-tempo-type-description = Typ het tempo waarin de opname is gespeeld.
recording-tempo-title = Tempo van de opname
recording-tempo-explanation = Het tempo waarin deze opname is gespeeld, in tellen per minuut.
recording-tempo-keep = Bewaren
tempo-change-title = Tempowissel
tempo-change-explanation = Het tempo waarin het nummer vanaf hier speelt, in tellen per minuut.
tempo-change-tag = { $tempo } BPM
tempo-change-add-here = Het tempo hier wijzigen…
tempo-change-set = Tempo instellen…
tempo-change-remove = Tempowissel verwijderen
recording-tempo-refused = Een tempo tussen 20 en 400 BPM, als getal: 87 of 87.5
clip-audio-tempo-from-song = Van het nummer
clip-audio-tempo-from-song-description = Neemt het tempo van het nummer als tempo van de opname.
clip-audio-transpose-up = Omhoog
clip-audio-transpose-down = Omlaag
clip-audio-transpose-description = Verschuift de toonhoogte zonder de lengte te veranderen, tot twee octaven.
clip-audio-louder = 1 dB luider
clip-audio-quieter = Zachter
clip-audio-level-description = Verandert het niveau van de clip in stappen van 1 dB.
clip-audio-reverse = Omkeren
clip-audio-reverse-description = Speelt de opname achterstevoren.
clip-fade-in = Infaden tot de afspeelkop
clip-fade-in-description = Fadet de clip in vanaf zijn begin tot de afspeelkop.
clip-fade-out = Uitfaden vanaf de afspeelkop
clip-fade-out-description = Fadet de clip uit vanaf de afspeelkop tot zijn einde.
clip-fades-clear = Fades verwijderen
clip-fades-clear-description = Haalt de fades van de clip weg.
status-clip-tempo-out-of-range = Het tempo van een opname blijft tussen 20 en 400 BPM.
status-clip-transposed-far = Een opname kan hooguit twee octaven worden verschoven.
status-clip-level-limit = Het niveau van een clip blijft tussen 60 dB zachter en 24 dB harder.
status-fade-needs-cursor = Zet de afspeelkop in de clip: daar eindigt, of begint, de fade.
browser-recording-tempo = { $tempo } BPM
process-fitting-tempo = De opname aan het tempo aanpassen
divergences-title = Op twee plekken gewijzigd
divergences-description = Dingen die op twee computers verschillend zijn gewijzigd. Eén versie is bewaard; je kunt de andere terughalen.
divergences-none = Er is niets tegelijk op twee plekken gewijzigd.
divergences-note = Het nummer bevat wat bewaard is. Elk antwoord is een bewerking: Ongedaan maken draait het terug.
divergence-keep = Zo laten
divergence-bring-back = De andere terughalen
status-divergences =
    { $count ->
        [one] { $count } op twee plekken gewijzigd
       *[other] { $count } op twee plekken gewijzigd
    }
divergence-kept-here = Bewaard: { $value }, ingesteld op deze computer
divergence-kept-elsewhere = Bewaard: { $value }, ingesteld op een andere computer
divergence-other-here = Niet bewaard: { $value }, ingesteld op deze computer
divergence-other-elsewhere = Niet bewaard: { $value }, ingesteld op een andere computer
divergence-deletion-kept-here = Bewaard: verwijderd op deze computer
divergence-deletion-kept-elsewhere = Bewaard: verwijderd op een andere computer
divergence-deletion-other-here = Niet bewaard: verwijderd op deze computer
divergence-deletion-other-elsewhere = Niet bewaard: verwijderd op een andere computer
divergence-instrument-subject = Instrument van { $track }
divergence-idea-subject = Idee ‘{ $name }’
divergence-idea-kept = Bewaard als idee
divergence-idea-let-go = Loslaten
divergence-idea-other =
    { $count ->
        [one] Niet in het nummer: bewerkingen daarna op { $count } andere computer
       *[other] Niet in het nummer: bewerkingen daarna op { $count } andere computers
    }
divergence-settled = Beslist: { $subject }
divergence-gone = Die vraag is al beslist
command-view-divergences = Op twee plekken gewijzigd…
command-divergence-keep = Deze versie bewaren
command-divergence-bring-back = De andere versie terughalen
clip-consolidate = Samenvoegen tot één clip
arrangement-consolidate = Samenvoegen tot één clip
status-consolidate-needs-clips = Selecteer twee of meer nootclips op één spoor om er één clip van te maken
status-consolidate-refused = Deze clips kunnen niet tot één worden samengevoegd.
history-when-here = { $age } op deze computer
history-when-elsewhere = { $age } op een andere computer
history-last-change = Laatst gewijzigd: { $edit }, { $when }
history-earlier-values = Eerdere waarden
history-no-earlier-values = Nog geen eerdere waarden
history-undo-one-device = De laatste bewerking van dit apparaat ongedaan maken
history-undo-one-track = De laatste bewerking van dit spoor ongedaan maken
history-undo-one-clip = De laatste wijziging van deze clip ongedaan maken
history-undo-one-note = De laatste wijziging van deze noten ongedaan maken
history-undone-one = ‘{ $edit }’ ongedaan gemaakt
history-nothing-of-mine = Hier is niets van jou om ongedaan te maken: het is niet op deze computer gewijzigd, of elke wijziging is al ongedaan gemaakt
history-undo-one-refused = Die bewerking kan niet ongedaan worden gemaakt: er is sindsdien iets op voortgebouwd
note-title = Notitie voor mezelf
note-explanation = Eén regel voor de volgende keer dat je dit project opent.
note-keep = Bewaren
note-clear = Notitie wissen
command-project-note = Projectnotitie…
bookmark-name = Hier was het goed { $count }
bookmark-set = ‘{ $name }’ gemarkeerd in de geschiedenis
bookmark-gone = Die bladwijzer staat niet meer in de geschiedenis.
bookmark-opened = Bezig met ‘{ $name }’ als idee; het nummer zoals het nu is, is één opdracht verwijderd
bookmark-none = Nog geen bladwijzers: druk op B waar het nummer goed klinkt
command-history-bookmark = Dit moment markeren
command-history-bookmarks = Bladwijzers…
command-idea-back-to-song = Terug naar het nummer
command-history-try-again-from = Vanaf hier opnieuw proberen
command-view-back = Terug
command-view-forward = Vooruit
drive-level = Niveau
drive-level-description = Het niveau na de drive.
clip-handle-fade-in = Sleep om in te faden
clip-handle-fade-out = Sleep om uit te faden
clip-handle-level = Sleep om het niveau van de clip te wijzigen

## Plugin window

plugin-window = Plug-invenster
plugin-window-description = Opent het eigen venster van de plug-in, of sluit het als het open is.
plugin-window-title = { $plugin } op { $track }
plugin-knobs = Knoppen kiezen…
plugin-knobs-description = Kies welke knoppen van de plug-in op het front worden getoond.
plugin-knobs-placeholder = Een knop van deze plug-in zoeken
plugin-knobs-no-match = Geen knop van deze plug-in heet ‘{ $query }’. Sommige plug-ins geven hun knoppen alleen in hun eigen venster een naam.
plugin-knobs-count =
    { $count ->
        [one] knop
       *[other] knoppen
    }
plugin-knobs-count-more = knoppen, scrol voor meer
plugin-knobs-run = Tonen
plugin-knobs-on-face = Getoond
plugin-knobs-off-face = Niet getoond
plugin-restart = Herstarten
plugin-restart-description = Start de plug-in opnieuw met zijn laatste instellingen.
plugin-listen = Luistert naar
plugin-listen-description = Het spoor waarvan deze plug-in het geluid hoort.
plugin-status-starting = Starten…
plugin-status-missing = Niet geïnstalleerd op deze computer. Het nummer bewaart de instellingen.
plugin-status-stopped = Gestopt: { $reason }

## Edit kinds

edit-rename-project = Project hernoemen
edit-write-note = Notitie schrijven
edit-set-tempo = Tempo instellen
edit-set-time-signature = Maatsoort instellen
edit-set-loop = Loop instellen
edit-toggle-loop = Loop aan/uit
edit-toggle-metronome = Metronoom aan/uit
edit-set-swing = Swing instellen
edit-set-key = Toonsoort instellen
edit-add-track = Spoor toevoegen
edit-delete-track = Spoor verwijderen
edit-move-track = Spoor verplaatsen
edit-rename-track = Spoor hernoemen
edit-set-track-color = Spoorkleur instellen
edit-set-volume = Volume instellen
edit-set-pan = Panorama instellen
edit-mute = Dempen
edit-solo = Solo
edit-change-instrument = Instrument wisselen
edit-change-setting = Instelling wijzigen
edit-load-starting-point = Beginpunt laden
edit-bypass-device = Apparaat uitschakelen
edit-add-device = Apparaat toevoegen
edit-add-plugin = Plug-in toevoegen
edit-change-plugin = Plug-in wijzigen
edit-choose-knobs-shown = Getoonde knoppen kiezen
edit-remove-device = Apparaat verwijderen
edit-move-device = Apparaat verplaatsen
edit-replace-device = Apparaat vervangen
edit-write-automation = Automatisering schrijven
edit-delete-automation = Automatisering verwijderen
edit-move-automation-point = Automatiseringspunt verplaatsen
edit-add-send = Send toevoegen
edit-set-send-level = Sendniveau instellen
edit-remove-send = Send verwijderen
edit-group-tracks = Sporen groeperen
edit-add-marker = Marker toevoegen
edit-rename-marker = Marker hernoemen
edit-move-marker = Marker verplaatsen
edit-remove-marker = Marker verwijderen
edit-add-tempo-change = Tempowissel toevoegen
edit-move-tempo-change = Tempowissel verplaatsen
edit-set-tempo-change = Tempowissel instellen
edit-remove-tempo-change = Tempowissel verwijderen
edit-duplicate-track = Spoor dupliceren
edit-add-shared-reverb = Gedeelde galm toevoegen
edit-create-clip = Clip maken
edit-move-clip = Clip verplaatsen
edit-trim-clip = Clip inkorten
edit-split-clip = Clip splitsen
edit-consolidate-clips = Clips samenvoegen
edit-duplicate-clip = Clip dupliceren
edit-delete-clip = Clip verwijderen
edit-rename-clip = Clip hernoemen
edit-set-clip-level = Clipniveau instellen
edit-follow-tempo = Tempo volgen
edit-set-clip-tempo = Cliptempo instellen
edit-transpose-clip = Clip transponeren
edit-reverse-clip = Clip omkeren
edit-fade-clip = Clip faden
edit-add-note = Noot toevoegen
edit-delete-notes = Noten verwijderen
edit-move-notes = Noten verplaatsen
edit-resize-notes = Notenlengte wijzigen
edit-set-velocity = Aanslagsterkte instellen
edit-transpose-notes = Noten transponeren
edit-humanize-notes = Noten menselijker maken
edit-quantize-notes = Noten kwantiseren
edit-paste = Plakken
edit-keep-other-version = Andere versie bewaren
edit-keep-as-is = Zo laten
edit-restore-earlier-value = Eerdere waarde herstellen

# Announcements, replacing this program with a newer version, and the licences
announcement-update = Versie { $version } is beschikbaar
announcement-update-description = Er kan een nieuwere versie van Morvalet worden gedownload.
announcement-newer = Dit is een nieuwere versie
announcement-newer-description = Deze versie is nieuwer dan de laatst aangekondigde.
job-announcements = Naar nieuws zoeken
announcement-replace = Bijwerken naar versie { $version }
announcement-replace-description = Downloadt de nieuwe versie en gebruikt die de volgende keer dat Morvalet start.
announcement-replaced = Versie { $version } opent de volgende keer dat je Morvalet start
announcement-replaced-description = De nieuwe versie staat klaar. Je projecten worden niet veranderd.
announcement-replace-failed = De update kon niet worden geïnstalleerd.
announcement-replace-failed-again = Klik om het opnieuw te proberen.
replace-failed-folder = Morvalet kan niet schrijven naar { $folder }, de map waarin zijn AppImage staat. Verplaats de AppImage naar een eigen map, of download de nieuwe versie van { $site }.
replace-failed-unreachable = De downloadsite was niet bereikbaar.
replace-failed-incomplete = De download is niet afgemaakt.
replace-failed-mismatch = De download was beschadigd.
replace-failed-space = Er is niet genoeg ruimte op de schijf.
replace-failed-not-kept = De nieuwe versie kon niet worden geschreven: { $reason }
job-replacing = Morvalet { $version } downloaden
command-help-licences = Licenties
command-help-licences-description = De licenties van de software en klanken waarmee Morvalet is gebouwd
command-group-help = Help

## Start-up failure

startup-failed-title = Morvalet kon niet starten
startup-failed-body =
    { $reason }

    De details staan in het logboek:
    { $path }

## Crash reports

crash-report-title = Morvalet is onverwacht gesloten
crash-report-sentence-studio = Morvalet is de vorige keer onverwacht gesloten. Mag het een kort verslag van wat er gebeurde naar Morvalet sturen? In het verslag staat niets wat jou of je projecten noemt.
crash-report-sentence-plugin = Een plug-in werkte de vorige keer niet meer. Mag Morvalet een kort verslag van wat er gebeurde naar Morvalet sturen? In het verslag staat niets wat jou of je projecten noemt.
crash-report-show = Precies tonen wat er zou worden verstuurd
crash-report-hide = Verbergen wat er zou worden verstuurd
crash-report-send = Het verslag versturen
crash-report-decline = Niet versturen
crash-report-always = Altijd versturen
crash-report-never = Nooit versturen
settings-crash-reports = Crashverslagen
settings-crash-reports-ask = Vragen
settings-crash-reports-always = Altijd versturen
settings-crash-reports-never = Nooit versturen
settings-crash-reports-description = Als Morvalet onverwacht sluit, kan het een kort verslag naar Morvalet sturen zodat de oorzaak verholpen kan worden. Er staat geen naam, project of bestand in, en je kunt het lezen voordat het wordt verstuurd.
settings-devices = Apparaten

## Connected devices

devices-title = Apparaten
devices-outputs = Geluidsuitgangen
devices-outputs-description = Waar Morvalet afspeelt. De gebruikte is de uitgang waarlangs je computer geluid afspeelt.
devices-outputs-none = Er is geen geluidsuitgang verbonden.
devices-inputs = Geluidsingangen
devices-inputs-description = Waar opnamen vandaan komen. Je kiest de ingang in Instellingen.
devices-inputs-none = Er is geen geluidsingang verbonden.
devices-midi = MIDI-apparaten
devices-midi-description = Verbonden keyboards en controllers. Hun noten spelen het instrumentspoor dat je hebt geselecteerd.
devices-midi-none = Er is geen MIDI-apparaat verbonden.
devices-in-use = In gebruik
devices-channels =
    { $number ->
        [one] { $number } kanaal
       *[other] { $number } kanalen
    }
device-error-none = er is geen apparaat aangesloten
device-error-gone = het apparaat { $name } is niet meer aangesloten
device-error-unsupported = het apparaat kan zo niet werken: { $reason }
device-error-system = het systeem meldde een probleem: { $reason }
device-error-midi-unavailable = het systeem meldde een probleem: MIDI kon niet worden gestart
device-error-port = { $port }: { $reason }

## Storage

storage-total = Morvalet bewaart { $size } op deze computer
storage-other = Al het andere
storage-clear = Wissen
storage-projects = Projecten
storage-projects-description = Je nummers, door Morvalet bewaard in { $place }. Morvalet verwijderen laat ze daar staan; exporteer ze voordat je het systeem opnieuw installeert of naar een andere computer gaat.
storage-projects-show = Tonen
storage-projects-show-description = Opent de map waarin Morvalet je projecten bewaart.
storage-projects-export-all = Alles exporteren…
storage-projects-export-all-description = Schrijft elk project, met zijn opnamen, als één .morvalet-bestand per project in een map die je kiest.
storage-journal = Logboek
storage-journal-description = Een kort verslag van wat Morvalet deed, bewaard om een probleem te helpen vinden. Er staat geen muziek of audio in.
storage-crash-reports = Crashverslagen
storage-crash-reports-description = Verslagen van keren dat Morvalet onverwacht sloot, die wachten om verstuurd te worden. Wis je ze, dan worden ze nooit verstuurd.
storage-prepared = Uitgerekte opnamen
storage-prepared-description = Opnamen die passend zijn gemaakt voor het tempo van je nummer, bewaard in het geopende project zodat ze niet opnieuw gemaakt hoeven te worden. Ze worden opnieuw gemaakt als ze nodig zijn.
storage-listening = Wat Morvalet hoorde
storage-listening-description = Het tempo en de toonsoort die Morvalet vond in de opnamen van het geopende project. Ze worden opnieuw gezocht als ze nodig zijn.
storage-plugins = Lijst met plug-ins
storage-plugins-description = De plug-ins die op deze computer zijn gevonden. Morvalet zoekt ze opnieuw bij de volgende start.
storage-instruments = Instrumenten
storage-instruments-description = Instrumenten die je hebt gedownload. Morvalet wist ze nooit: ze zijn van jou.

## Runaway output

status-audio-runaway = Het geluid is even gedempt omdat de uitgang veel te luid werd, om je oren en luidsprekers te beschermen. Een plug-in of effect is de waarschijnlijke oorzaak.

## Graphics

graphics-none = Morvalet kon geen grafische adapter vinden om mee te tekenen. Het grafische stuurprogramma ontbreekt misschien of is te oud: installeer het nieuwste voor de grafische kaart van je computer en start Morvalet dan opnieuw. ({ $reason })

## Failures in the status bar

status-settings-not-saved = De instellingen konden niet worden opgeslagen: { $reason }
status-recent-not-saved = De lijst met recente projecten kon niet worden opgeslagen: { $reason }
status-key-bindings-not-saved = De toetstoewijzingen konden niet worden opgeslagen: { $reason }
status-shortcut-without-project = { $name } is alleen een snelkoppeling: het project zelf staat niet op deze computer. Om een project naar een andere computer mee te nemen, exporteer je het uit Morvalet (Projecten, Exporteren…) en open je dat bestand daar.
status-shortcut-newer = Deze snelkoppeling is gemaakt met een nieuwere Morvalet ({ $version }). Werk Morvalet bij om hem te openen.
status-shortcut-unreadable = Deze snelkoppeling kon niet worden gelezen: { $reason }
status-shortcut-created = Een snelkoppeling naar het project is opgeslagen als { $path }. Dubbelklik erop om het project te openen.
status-shortcut-not-created = De snelkoppeling is niet gemaakt: { $reason }
status-shortcut-needs-a-kept-project = Dit project wordt niet op deze computer bewaard, dus een snelkoppeling heeft niets om te openen.
status-project-name-empty = Een project heeft een naam nodig; de naam is gebleven zoals hij was.
status-projects-exported =
    { $count ->
        [one] Eén project is geëxporteerd naar { $folder }.
       *[other] { $count } projecten zijn geëxporteerd naar { $folder }.
    }
status-no-projects-to-export = Er zijn nog geen projecten om te exporteren.
status-project-deleted = { $name } is verwijderd. Het kan 30 dagen lang worden teruggehaald via Projecten.
status-project-not-deleted = { $name } is niet verwijderd: { $reason }
status-open-project-not-deleted = Het geopende project wordt niet verwijderd. Sluit het eerst en verwijder het dan via Projecten.
status-project-restored = { $name } staat weer tussen je projecten.
status-project-not-restored = { $name } is niet teruggehaald: { $reason }
status-shortcut-to-deleted-project = { $name } is van deze computer verwijderd. Herstel het via Projecten om het te openen.
status-project-not-exported = { $name } is niet geëxporteerd: { $reason }
status-cannot-show-on-disk = De map kon niet worden getoond: { $reason }
status-project-not-saved-first = Het project kon niet eerst worden opgeslagen, dus er is niets gedaan: { $reason }
status-project-stays-open = Het project blijft open, het kon niet worden opgeslagen: { $reason }
status-demo-not-built = De demo kon niet worden gebouwd: { $reason }
status-refused = Dat is geweigerd: { $reason }
status-link-not-opened = { $path } kon niet worden geopend: { $reason }
status-file-not-supported = { $path } is geen audio en geen project.
status-take-gap =
    { $number ->
        [one] De take heeft een gat: { $number } frame is verloren gegaan terwijl de computer bezig was.
       *[other] De take heeft een gat: { $number } frames zijn verloren gegaan terwijl de computer bezig was.
    }
status-take-short = De take is korter dan wat er gezongen is: { $reason }
status-select-track-to-record = Selecteer een spoor om op op te nemen.
status-take-empty = Er is niets gespeeld, dus er is geen clip gemaakt.
status-take-notes-dropped =
    { $count ->
        [one] { $count } noot voorbij de grens van de take is niet bewaard.
       *[other] { $count } noten voorbij de grens van de take zijn niet bewaard.
    }
status-select-instrument-to-capture = Selecteer eerst het instrumentspoor waarop je speelde.
status-count-in-off = Takes beginnen meteen, zonder voortellen
status-count-in-bars =
    { $count ->
        [one] Takes beginnen na één maat voortellen
       *[other] Takes beginnen na { $count } maten voortellen
    }
status-nothing-to-capture = Er is de laatste tijd niets op dit spoor gespeeld.
status-capture-while-recording = Stop eerst de take: alleen wat buiten een take is gespeeld, kan worden bewaard.
status-inputs-not-listed = De ingangen konden niet worden opgesomd: { $reason }
status-devices-not-listed = De apparaten konden niet worden opgesomd: { $reason }
status-recording-kept = { $reason }. Wat is opgenomen, blijft bewaard en komt terug als het project weer wordt geopend.
status-plugin-file-skipped = Het plug-inbestand { $path } is overgeslagen. { $reason }

## Account and sync

command-group-account = Account
command-account-connect = Verbinden met je account…
command-account-disconnect = Deze computer loskoppelen van je account
command-account-send-code = Een inlogcode sturen
command-account-enter-code = De code invoeren…
command-account-change-address = Een ander e-mailadres gebruiken
command-account-stop-signing-in = Stoppen met inloggen
command-project-keep-in-sync = Gesynchroniseerd houden
command-project-keep-in-sync-description = Dit project naar je account sturen en wijzigingen van je andere computers binnenhalen
command-project-sync-now = Nu synchroniseren
command-project-sync-now-description = Wijzigingen van je andere computers ophalen en de jouwe versturen
command-project-bring-from-account = Een project uit je account downloaden
process-synchronising = { $name } synchroniseren
process-downloading-project = { $name } downloaden
process-sync-name = Synchroniseren
settings-category-account = Account
settings-account = Je account
settings-account-hint = Verbind deze computer om je projecten te synchroniseren met je andere computers. Morvalet werkt ook zonder account volledig.
settings-account-not-connected = Niet verbonden
settings-account-connected = Verbonden als { $email }
settings-account-connected-unknown = Verbonden
settings-account-email = Je e-mailadres
settings-account-email-hint = Morvalet mailt een code van zes cijfers naar dit adres. Er is geen wachtwoord, en een adres zonder account krijgt er een.
settings-account-code = Code uit de e-mail
settings-account-code-hint = De zes cijfers die Morvalet je heeft gemaild. De code werkt één keer, 10 minuten lang.
settings-account-send-code = Code sturen
settings-account-send-new-code = Een nieuwe code sturen
settings-account-change-address = Adres wijzigen
settings-account-sign-in = Inloggen
settings-account-stop = Stoppen
settings-account-sending = De code versturen…
settings-account-code-sent = Code gestuurd naar { $email }
settings-account-checking = De code controleren…
settings-account-sign-in-description = Typ het adres waarmee je inlogt en Morvalet mailt je een code van zes cijfers. Er is geen wachtwoord, en een adres zonder account krijgt er een. Voor muziek maken is geen account nodig.
settings-account-sending-description = Je account wordt gevraagd de code te mailen. Je kunt stoppen en het adres wijzigen.
settings-account-code-sent-description = Typ de zes cijfers uit de e-mail. De code werkt één keer, 10 minuten lang. Komt er niets, kijk dan in je spammap of stuur een nieuwe code.
settings-account-checking-description = De code die je typte wordt gecontroleerd.
settings-account-disconnect = Deze computer loskoppelen
settings-account-page = Mijn accountpagina openen
settings-account-asking = Je abonnement controleren…
settings-account-plan-until = Je abonnement is betaald tot { $date }.
settings-account-plan-ending = Je abonnement eindigt op { $date } en wordt niet verlengd.
settings-account-plan-payment-failed = De laatste betaling is niet gelukt. Je abonnement loopt tot { $date }. Werk je kaart bij op je accountpagina.
settings-account-plan-active = Je abonnement is actief.
settings-account-plan-read-only = Je abonnement is afgelopen. Je projecten in de cloud zijn alleen-lezen tot { $date } en worden dan verwijderd. De projecten op je computers blijven onaangeroerd.
settings-account-plan-read-only-undated = Je abonnement is afgelopen. Je projecten in de cloud zijn 30 dagen alleen-lezen en worden dan verwijderd. De projecten op je computers blijven onaangeroerd.
settings-account-plan-none = Je hebt geen abonnement, dus er wordt niets gesynchroniseerd. Je kunt er een kiezen op je accountpagina.
settings-account-plan-unchecked = Morvalet kon je abonnement zojuist niet controleren. Over een minuut vraagt het opnieuw.
settings-account-space = { $used } GB van { $allowed } GB gebruikt.
settings-account-session-only = Deze computer heeft geen veilige plek voor je sleutel, dus je blijft verbonden tot je Morvalet afsluit. Verbind de volgende keer opnieuw.
settings-account-trouble-keeper = Morvalet kon de wachtwoordkluis van deze computer niet openen. Ontgrendel of start hem en verbind dan opnieuw.
settings-account-trouble-removed = Deze computer is uit je account verwijderd, dus hij is losgekoppeld. Verbind hem opnieuw om verder te gaan.
settings-account-trouble-address = Dat lijkt geen e-mailadres. Controleer het en probeer het opnieuw.
settings-account-trouble-code-shape = De code bestaat uit zes cijfers, zoals in de e-mail.
settings-account-trouble-code-expired = Die code is verlopen of al gebruikt. Stuur een nieuwe code.
settings-account-trouble-attempts = Te veel verkeerde pogingen voor die code. Stuur een nieuwe code.
settings-account-trouble-wrong-code = Die code klopt niet. Controleer de e-mail en probeer het opnieuw.
settings-account-trouble-wrong-code-tries =
    { $count ->
        [one] Die code klopt niet. Je hebt nog één poging.
       *[other] Die code klopt niet. Je hebt nog { $count } pogingen.
    }
settings-account-trouble-too-many-requests = Te veel codes of pogingen op dit moment. Wacht even en probeer het dan opnieuw.
settings-account-trouble-just-sent = Er is net een code gestuurd. Geef het een halve minuut en stuur dan een nieuwe.
settings-account-trouble-too-many = Er zijn al tien computers met je account verbonden. Verwijder er een op je accountpagina en verbind dan deze.
settings-account-trouble-refused = Je account heeft deze computer niet geaccepteerd. Probeer het opnieuw, en als het blijft gebeuren, schrijf ons.
settings-account-trouble-offline = Morvalet kon je account niet bereiken. Controleer je verbinding en probeer het opnieuw.
settings-account-trouble-too-old = Deze versie van Morvalet is te oud om te verbinden. Werk Morvalet bij en probeer het dan opnieuw.
settings-account-trouble-no-service = Deze kopie van Morvalet is gebouwd zonder accountdienst, dus er is niets om mee te verbinden. Je verbinding is in orde, en voor muziek maken heb je geen account nodig.
settings-keep-in-sync = Dit project gesynchroniseerd houden
settings-keep-in-sync-hint = Stuurt dit project naar je account en haalt wijzigingen van je andere computers binnen. Uit totdat je het aanzet.
settings-keep-in-sync-description = Stuurt dit project naar je account en haalt wijzigingen van je andere computers binnen. Synchroniseren staat voor elk project uit totdat je het aanzet, en elk project neemt ruimte in je account in.
settings-keep-in-sync-no-project = Open een project om te kiezen of het gesynchroniseerd blijft.
settings-account-free-description = Muziek maken in Morvalet is gratis en heeft nooit een account of verbinding nodig. Alleen synchroniseren vraagt een abonnement. Als een abonnement afloopt, blijven je projecten op je computers, en is de kopie in de cloud 30 dagen alleen-lezen en daarna verwijderd.
status-account-connected = Deze computer is verbonden met je account.
status-account-disconnected = Deze computer is losgekoppeld van je account. Je projecten zijn zoals ze waren.
status-account-removed = Deze computer is uit je account verwijderd, dus hij is losgekoppeld. Verbind hem opnieuw in Instellingen om verder te gaan.
status-sync-needs-a-saved-project = Sla het project op voordat je het gesynchroniseerd houdt.
status-sync-chosen-not-connected = Verbind eerst met je account en houd het project dan gesynchroniseerd.
status-sync-on = Dit project wordt gesynchroniseerd gehouden.
status-sync-off = Dit project wordt niet meer gesynchroniseerd gehouden.
status-sync-not-kept = De synchronisatie-instelling kon niet worden opgeslagen.
status-sync-done =
    { $name } gesynchroniseerd. Ontvangen wijzigingen: { $received ->
        [0] geen
        [one] 1
       *[other] { $received }
    }. Verstuurde wijzigingen: { $sent ->
        [0] geen
        [one] 1
       *[other] { $sent }
    }.
status-sync-up-to-date = { $name } is bijgewerkt.
status-sync-offline = Morvalet kan je account niet bereiken. Werk gewoon door: dit project synchroniseert zodra je weer online bent.
status-download-done = { $name } gedownload.
status-download-failed = { $name } is niet gedownload: { $reason }
status-download-one-at-a-time = Eén download tegelijk: wacht tot de andere klaar is.
status-download-unavailable = Deze kopie van Morvalet kan geen projecten uit een account downloaden, dus er is niets gedownload.
download-reason-offline = Morvalet kon je account niet bereiken.
download-reason-removed = Deze computer is uit je account verwijderd.
download-reason-no-plan = Downloaden vraagt een abonnement.
download-reason-update = Het project heeft een nieuwere Morvalet nodig.
download-reason-gone = Het project staat niet meer in je account.
download-reason-damaged = Het project in je account is beschadigd.
download-reason-disk = Het kon niet naar deze computer worden geschreven.
download-reason-other = Er ging iets mis.
sync-paused-no-plan = Je account heeft geen abonnement, dus dit project wordt niet gesynchroniseerd. Kies een abonnement op je accountpagina. Je werk op deze computer blijft onaangetast.
sync-paused-read-only = Je abonnement is afgelopen, dus wijzigingen hier worden niet verstuurd. Je kopie in de cloud is alleen-lezen tot { $date }. Verleng op je accountpagina om verder te gaan.
sync-paused-read-only-undated = Je abonnement is afgelopen, dus wijzigingen hier worden niet verstuurd. Verleng op je accountpagina om verder te gaan.
sync-paused-full = Je cloudruimte is vol: { $used } GB van { $allowed } GB. Maak wat vrij op je accountpagina, of zet Gesynchroniseerd houden uit voor een project dat je daar niet nodig hebt.
sync-paused-full-unknown = Je cloudruimte is vol. Maak wat vrij op je accountpagina, of zet Gesynchroniseerd houden uit voor een project dat je daar niet nodig hebt.
sync-paused-studio-too-old = Deze versie van Morvalet is te oud om te synchroniseren. Werk Morvalet bij om verder te gaan.
sync-paused-gone = Dit project staat niet meer in je account, dus het wordt niet meer gesynchroniseerd gehouden.
sync-paused-another-song = Een ander nummer in je account heeft dezelfde identiteit als dit project, dus dit project wordt niet meer gesynchroniseerd gehouden.
sync-paused-limit = Je account heeft zijn limiet voor projecten of opnamen bereikt. Verwijder op je accountpagina iets wat je niet meer nodig hebt.
sync-paused-damaged = Wat je account voor dit project stuurde, klopte niet bij de controle, dus er is niets van gebruikt. Je project is ongewijzigd. Probeer Nu synchroniseren opnieuw.
sync-paused-newer = Dit project is opgeslagen door een nieuwere Morvalet. Werk Morvalet bij om het te synchroniseren.
sync-paused-second-line = Dit project lijkt hersteld uit een back-up, of gekopieerd en daarna apart gewijzigd. Er is niets verstuurd en niets verloren. Zet Gesynchroniseerd houden uit, of open het project op de computer die het heeft gemaakt.
sync-paused-disk = Synchroniseren kon de bestanden van dit project niet gebruiken: { $reason }
sync-paused-refused = Je account heeft een update van Morvalet niet geaccepteerd ({ $reason }). Je project is ongewijzigd. Probeer Nu synchroniseren opnieuw, en als het blijft gebeuren, schrijf ons.
start-cloud-in-account = In je account
start-account-sign-in = Inloggen
start-account-signing-in = Inloggen…
start-account-signing-in-description = Maak het inloggen af in Instellingen.
start-account-sign-in-description = Verbind deze computer met je account om je projecten op al je computers gelijk te houden. Voor muziek maken is geen account nodig.
start-account-menu = Je account
start-cloud-download = Downloaden
start-cloud-downloading = Downloaden…
start-cloud-downloading-percent = Downloaden { $percent }%
