# Italian translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Riproduci
transport-stop = Ferma
transport-return-to-start = Torna all’inizio
transport-loop = Loop
transport-metronome = Metronomo
transport-tempo = Tempo
transport-position = Posizione

## Tracks

track-mute = Muto
track-solo = Solo
track-arm = Arma
track-arm-description = Fai clic per preparare la traccia alla registrazione. Premi Registra per iniziare una take.
track-arm-notes-description = Fai clic perché le note che suoni vengano registrate su questa traccia quando premi Registra.
track-armed = Armata
track-armed-description = La traccia registra quando premi Registra. Fai clic per farla smettere di registrare.
track-recording = In registrazione
track-recording-description = Questa traccia sta registrando ora. Ferma il trasporto per tenere la take.
track-volume = Volume
track-pan = Pan
track-add = Aggiungi

## Common

menu-project = Menu del progetto
action-undo = Annulla
action-redo = Ripeti
settings-interface-size = Dimensione dell’interfaccia
settings-animations = Animazioni
learn-more = Scopri di più

## With arguments

clips-selected =
    { $count ->
        [one] { $count } clip selezionata
       *[other] { $count } clip selezionate
    }
loading-instrument = Caricamento di { $instrument } · { $percent }%

## Areas of the studio

view-browser = Browser
view-timeline = Timeline
view-editor = Editor
view-inspector = Ispettore
view-mixer = Mixer
view-piano-roll = Piano roll
view-launcher = Launcher di clip
view-devices = Dispositivi
view-not-built = Non ancora realizzato
editor-tab-notes = Note
editor-tab-mixer = Mixer
editor-tab-keyboard = Tastiera
panel-drag-to-open = Trascina per aprire

## Menus

menu-group-project = Progetto
menu-group-studio = Studio

## Commands

command-transport-toggle = Riproduci o ferma
command-transport-home = Torna all’inizio
command-transport-loop = Attiva o disattiva il loop
command-marker-add = Aggiungi marcatore
command-transport-next-marker = Marcatore successivo
command-transport-previous-marker = Marcatore precedente
command-transport-tempo-change = Cambia il tempo alla testina…
status-tempo-change-at-start = Il tempo del brano si imposta nel trasporto; un cambio di tempo va dopo l’inizio.
marker-name = Marcatore { $number }
command-marker-remove = Rimuovi marcatore
command-transport-loop-selection = Metti in loop la selezione
status-loop-needs-clips = Seleziona delle clip per metterle in loop.
command-transport-metronome = Attiva o disattiva il metronomo
command-transport-count-in = Conteggio iniziale
command-transport-tap-tempo = Tap tempo
command-mixer-mono = Ascolta in mono
command-mixer-forget-overs = Ricomincia a contare le saturazioni da zero
command-history-undo = Annulla
command-history-redo = Ripeti
command-project-save = Salva progetto
command-project-open = Apri progetto…
command-project-open-file = Apri file di progetto…
command-project-save-copy = Salva progetto come file…
command-project-save-copy-description = Un file .morvalet con il progetto e le sue registrazioni
command-project-create-shortcut = Crea collegamento…
command-project-create-shortcut-description = Un piccolo file che apre questo progetto con un doppio clic, ovunque tu lo metta
command-project-export-all = Esporta tutti i progetti…
command-project-show-projects = Mostra i progetti sul disco
command-project-rename-listed = Rinomina
command-project-export-listed = Esporta…
command-project-show-listed = Mostra sul disco
command-project-delete-listed = Elimina
command-project-restore-listed = Recupera
command-project-import-audio = Carica audio…
command-project-import = Importa da un altro programma…
command-project-import-description = Crea un nuovo progetto da un file MIDI, un set di Ableton Live o un progetto di FL Studio; il file resta com’è
command-project-import-report = Cosa è cambiato nell’importazione
command-project-new = Nuovo progetto
command-project-open-demo = Apri il progetto dimostrativo
command-project-close = Chiudi progetto
command-project-export = Esporta il mix…
command-project-export-midi = Esporta le note come MIDI
command-project-export-midi-description = Le note del brano per un altro programma, una traccia per parte, swing compreso
command-track-add-synth = Aggiungi traccia synth
command-track-add-drums = Aggiungi traccia di batteria
command-track-add-audio = Aggiungi traccia audio
command-track-remove = Elimina traccia
command-track-duplicate = Duplica traccia
track-name-copy = { $name } copia
command-track-group = Raggruppa tracce
command-track-group-description = Mette le tracce selezionate sotto una traccia di gruppo che le mixa insieme
command-track-shared-reverb = Aggiungi riverbero condiviso
command-track-shared-reverb-description = Aggiunge una traccia di riverbero a cui mandano le altre tracce, così suonano nella stessa stanza
track-name-group = Gruppo
track-name-shared-reverb = Riverbero condiviso
command-track-arm = Arma la traccia per registrare
command-track-capture-played = Cattura ciò che hai suonato
command-track-capture-played-description = Crea una clip con le note che hai appena suonato, anche se non stava registrando nulla
command-edit-copy = Copia
command-edit-cut = Taglia
command-edit-paste = Incolla
command-edit-deselect = Deseleziona tutto
command-view-browser = Mostra o nascondi il browser
command-view-inspector = Mostra o nascondi l’ispettore
command-view-bottom-panel = Mostra o nascondi il pannello inferiore
command-view-shortcuts = Scorciatoie da tastiera…
command-view-settings = Impostazioni…
command-view-palette = Tavolozza dei comandi
command-note-input-toggle = Attiva o disattiva la tastiera musicale

## Status bar

status-ready = Pronto
status-last-edit = Ultima modifica: { $edit }
status-audio-off = Audio spento · premi { $key }
status-saved = Salvato
process-loading-instrument = Caricamento di { $instrument }
process-saving = Salvataggio del progetto
process-exporting = Esportazione di { $name }
process-instruments-missing = Cartella degli strumenti non trovata
status-not-built = { $name } non è ancora realizzato
status-audio-not-opened = Il suono è spento, il dispositivo non si è aperto: { $reason }
status-audio-dropouts =
    { $count ->
        [one] { $count } interruzione
       *[other] { $count } interruzioni
    }
status-audio-lost = Il dispositivo audio è sparito · premi Spazio per riconnettere
process-instrument-unusable = Non è stato possibile leggere i file dello strumento
process-installing-instrument = Download di { $instrument }
process-instrument-unreachable = La libreria di strumenti non è raggiungibile
process-catalogue-unreachable = Libreria di strumenti offline
process-catalogue-newer = La libreria di strumenti richiede un Morvalet più recente
process-catalogue-newer-description = L’elenco degli strumenti è stato fatto per un Morvalet più recente. Aggiorna Morvalet per vederlo tutto.
process-cancel = Annulla

## New tracks

track-name-synth = Synth
track-name-drums = Batteria
track-name-audio = Audio
track-add-audio-description = Una nuova traccia per registrazioni e file audio

## Settings menu

settings-technical-details = Dettagli tecnici
settings-animations-on = Attive
settings-animations-reduced = Ridotte
settings-animations-off = Disattivate
settings-size-smaller = Più piccola
settings-size-larger = Più grande

## Editing commands

clip-duplicate = Duplica
clip-split = Dividi
edit-delete = Elimina
note-quantize = Quantizza le note
note-humanize = Umanizza le note
edit-select-all = Seleziona tutto

## Arrangement

arrangement-tracks = Tracce
arrangement-duplicate = Duplica
arrangement-split = Dividi alla testina
arrangement-copy = Copia
arrangement-cut = Taglia
arrangement-paste = Incolla
arrangement-delete = Elimina
clip-name-notes = Note
clip-name-take = Take
clip-name-capture = Cattura

## Note editor

note-editor-quantize = Quantizza
note-editor-humanize = Umanizza
note-editor-velocity = Velocity
note-editor-grid = Griglia
note-editor-strength = Intensità
note-editor-swing = Swing
note-editor-swing-description = Lo swing del brano: ogni seconda semicroma suona in ritardo, fino alla terzina al 100%
note-editor-key = Tonalità
note-editor-key-none = Nessuna tonalità
note-editor-key-description = La tonalità del brano. Le note fuori tonalità sono ombreggiate e la scala mostra quali note ci stanno.
note-editor-key-style = Tipo di scala
note-editor-layout = Disposizione
note-editor-steps-unavailable = Troppi step per mostrarli come pad. Scegli una griglia più larga o passa al piano roll.
note-editor-nothing-open = Fai doppio clic su una clip per modificarne le note.
note-editor-audio-clip = Questa clip è una registrazione; non ha note da modificare.
note-editor-empty-clip = Ancora nessuna nota. Fai doppio clic per aggiungerne una.
note-editor-notes =
    { $count ->
        [one] { $count } nota
       *[other] { $count } note
    }
note-editor-selected = Selezionate: { $count }

## Panels

inspector-empty = Seleziona una traccia per vederne le impostazioni.
inspector-section-mix = Mix
inspector-section-instrument = Strumento
inspector-kind-instrument = Traccia strumento
inspector-kind-audio = Traccia audio
inspector-kind-group = Traccia di gruppo
inspector-kind-master = Master
track-color = Colore
track-rename = Rinomina
track-volume-description = Quanto è forte la traccia nel mix. Il ripristino torna a 0 dB.
track-pan-description = Dove sta la traccia tra sinistra e destra. Il ripristino torna al centro.
send-to = a { $track }
send-level-description = Quanto di questa traccia va all’altra traccia. Trascina per cambiarlo.
instrument-synth = Synth
instrument-synth-drums = Batteria synth
instrument-none = Nessuno strumento
instrument-group-synth = Synth
instrument-group-plugins = Plugin
instrument-group-drums = Batteria e percussioni
instrument-not-in-catalogue = Questo strumento non è nel catalogo di questo computer
instrument-state-available = Le registrazioni si caricano quando lo studio avvia l’audio.
instrument-state-loading = Caricamento delle registrazioni · { $percent }%
instrument-state-ready = Pronto
instrument-state-not-installed = Non ancora su questo computer. Le registrazioni si scaricano quando una traccia lo suona.
instrument-state-installing = Download delle registrazioni · { $percent }%
instrument-state-unreachable = La libreria di strumenti non è raggiungibile. La traccia resta muta finché non lo sarà; lo studio continua a provare.
instrument-state-failed = Non è stato possibile caricare le registrazioni. La traccia è muta.
synth-cutoff = Taglio
synth-cutoff-description = Quanto è brillante il suono: più basso taglia via le frequenze alte.
synth-resonance = Risonanza
synth-resonance-description = Alza le frequenze attorno al taglio, per un tono più tagliente e squillante.
synth-envelope = Inviluppo
synth-envelope-description = Come cambia il volume lungo ogni nota: attacco, decadimento, sostegno e rilascio.
synth-attack = Attacco
synth-attack-description = Quanto impiega una nota a raggiungere il pieno volume dopo l’inizio.
synth-decay = Decadimento
synth-decay-description = Quanto impiega la nota a scendere dal pieno volume al livello di sostegno.
synth-sustain = Sostegno
synth-sustain-description = Il livello a cui resta una nota tenuta.
synth-release = Rilascio
synth-release-description = Quanto impiega il suono a spegnersi dopo la fine della nota.
synth-detune = Detune
synth-detune-description = Allontana leggermente l’intonazione delle voci per un suono più pieno.
synth-saw = Dente di sega
synth-square = Quadra
synth-triangle = Triangolare
synth-sine = Sinusoide
drums-decay = Decadimento
drums-decay-description = Quanto risuona ogni tamburo prima di spegnersi.
drums-tone = Timbro
drums-tone-description = Batteria più scura o più brillante.
mixer-empty = Ancora nessuna traccia.
mixer-master = Master
keyboard-musical-typing = Tastiera musicale
keyboard-musical-typing-description = Suona la traccia selezionata dalla tastiera del computer. Quando è attiva, i tasti delle lettere sono note invece che scorciatoie.
keyboard-no-instrument = Seleziona una traccia strumento per suonarla
keyboard-octave = Ottava
keyboard-range = Da { $lowest } a { $highest }
keyboard-dynamics = Dinamica
keyboard-dynamics-description = Con quanta forza colpiscono i tasti del computer. Le frecce su e giù la cambiano, Maiusc aggiunge un accento.
keyboard-pedal = Pedale
keyboard-pedal-description = Tieni premuto Tab mentre la tastiera musicale è attiva. Una tastiera MIDI usa il proprio pedale.
keyboard-midi-none = Nessuna tastiera MIDI trovata
browser-tab-samples = Campioni
browser-tab-project = Progetto
browser-import = Carica audio…
browser-import-description = Li mette sulla traccia audio selezionata alla testina, o su una nuova.
browser-library-link = Trova campioni nella libreria
browser-no-recordings = I file audio che carichi compaiono qui. Funzionano WAV, MP3, FLAC e OGG.
browser-empty-project = Ancora nessuna traccia.
browser-clip-count =
    { $count ->
        [one] { $count } clip
       *[other] { $count } clip
    }

## Palette and dialogs

palette-placeholder = Esegui un comando
palette-no-match = Nessun comando corrisponde a «{ $query }». Ogni funzione si raggiunge da qui: se manca, non esiste ancora.
palette-count =
    { $count ->
        [one] comando
       *[other] comandi
    }
palette-count-more = comandi, scorri per vederne altri
palette-move = sposta
palette-run = Esegui
command-group-transport = Trasporto
command-group-history = Progetto
command-group-project = Progetto
command-group-track = Traccia
command-group-clip = Clip
command-group-edit = Modifica
command-group-note = Note
command-group-view = Vista
command-group-note-input = Tastiera
command-group-marker = Marcatori
command-group-mixer = Mixer
command-group-idea = Progetto
dialog-done = Fatto
settings-title = Impostazioni
settings-category-interface = Interfaccia
settings-category-audio = Audio
settings-category-updates = Aggiornamenti
settings-category-privacy = Privacy
settings-category-storage = Spazio
settings-theme = Tema
settings-theme-previous = Tema precedente
settings-theme-next = Tema successivo
settings-appearance-system = Sistema
settings-appearance-light = Chiaro
settings-appearance-dark = Scuro
settings-theme-description = Colori, dimensioni del testo e angoli. Ogni tema ha un lato chiaro e uno scuro; con Sistema, lo studio cambia lato quando lo fa il tuo computer. I tuoi temi sono file TOML nella cartella dei temi.
settings-open-themes-folder = Apri la cartella dei temi
settings-theme-not-toml = { $theme }: la riga { $line } non è TOML, quindi viene mostrato Morvalet.
settings-theme-newer = { $theme } è stato fatto per un Morvalet più recente, quindi viene mostrato Morvalet.
settings-theme-missing = { $theme } non è più nella cartella dei temi, quindi viene mostrato Morvalet.
settings-theme-not-applied = Non applicato da { $theme }: { $names }.
status-themes-folder-not-opened = Non è stato possibile aprire la cartella dei temi: { $reason }
settings-check-for-updates = Avvisami quando esiste una versione più recente
settings-show-notices = Mostra gli avvisi di Morvalet
settings-publisher-description = Chi ha fatto questo tema.
settings-show-activity-in-discord = Mostra su Discord che sto facendo musica
settings-show-activity-in-discord-description = Permette al tuo programma di chat di mostrare che stai facendo musica in Morvalet.
settings-show-project-in-discord = Includi nome, tempo e tonalità del progetto
settings-show-project-in-discord-description = Disattivato, gli altri vedono solo che stai facendo musica; attivato, vedono anche nome, tempo e tonalità del progetto aperto, quindi lascialo disattivato per un brano non ancora pubblico.
offer-discord-title = Mostrare su Discord che stai facendo musica?
offer-discord-sentence = Il tuo profilo Discord direbbe «Sta facendo musica» e da quanto tempo. I nomi dei progetti restano privati.
offer-discord-accept = Mostra
offer-discord-decline = No, grazie
settings-interface-size-description = Rende più grandi o più piccoli insieme testi, controlli e spaziature. Ricordato su questo computer; la disposizione per la larghezza della tua finestra non cambia.
settings-language = Lingua
settings-language-description = La lingua dei testi dello studio. Sistema segue la lingua di questo computer; un cambio ha effetto subito.
language-system = Sistema
language-name = Italiano
settings-animations-description = Menu, pannelli e misuratori si muovono brevemente per mostrare da dove arrivano le cose. Ridotte mantiene solo i cambi di colore; Disattivate ferma ogni movimento e risparmia un po’ di tempo del processore.
settings-technical-details-description = Mostra il carico del processore nella barra di trasporto, e frequenza di campionamento e latenza nella barra di stato. Disattivato di norma: un audio che funziona non ha bisogno di numeri.
settings-input = Ingresso di registrazione
settings-input-default = Predefinito del sistema
settings-input-previous = Ingresso precedente
settings-input-next = Ingresso successivo
settings-input-monitoring = Ascolta l’ingresso mentre una traccia è armata
settings-input-description = I take vengono registrati da questo ingresso. Ascoltarlo fa sentire ciò che capta attraverso la traccia armata, al livello di quella traccia; disattivato di norma, perché un microfono che sente gli altoparlanti fischia.
settings-motion-on = Attive
settings-motion-reduced = Ridotte
settings-motion-off = Disattivate
shortcuts-title = Scorciatoie da tastiera
shortcuts-taken = { $key } esegue già { $command }. Usarla qui invece? { $command } resterà senza scorciatoia.
shortcuts-use-here = Usala qui
shortcuts-keep-there = Lasciala lì
shortcuts-refused-tab = Tab passa da un controllo all’altro e non può essere una scorciatoia
shortcuts-press-keys = Premi i tasti…
shortcuts-no-key = Nessuna
shortcuts-change = Cambia
shortcuts-reset = Ripristina
shortcuts-clear = Rimuovi scorciatoia
shortcuts-reset-all = Ripristina tutto
export-title = Esporta il mix
export-range = Intervallo
export-whole-song = Tutto il brano
export-loop = Intervallo del loop
export-format = WAV, 48 kHz stereo
export-24-bit = 24 bit
export-32-bit-float = 32 bit in virgola mobile
export-start = Esporta
export-starting = Avvio…
export-done = Salvato come { $path }
export-cancelled = Esportazione annullata, non è stato salvato nulla
project-import-title = Importa { $name }
project-import-report-title = Cosa è cambiato in { $name }
project-import-summary = { $tracks }, { $notes }, { $tempo } BPM, { $signature }
project-import-summary-recordings = { $tracks }, { $notes }, { $recordings }, { $tempo } BPM, { $signature }
project-import-count-tracks =
    { $count ->
        [one] 1 traccia
       *[other] { $count } tracce
    }
project-import-count-recordings =
    { $count ->
        [one] 1 registrazione
       *[other] { $count } registrazioni
    }
project-import-parts = Scegli cosa suona ogni parte
project-import-parts-chosen = Cosa suona ogni parte adesso
project-import-left-behind = Cosa resta indietro
project-import-left-behind-report = Cosa è rimasto indietro
project-import-note = Crea un nuovo progetto. Il file resta com’è.
project-import-import = Importa
project-import-importing = Importazione…
project-import-cancel = Annulla
project-import-close = Chiudi
project-import-description = Crea un nuovo progetto da questo file con i suoni scelti qui.
project-import-part-notes =
    { $count ->
        [one] 1 nota
       *[other] { $count } note
    }
project-import-part-asks = { $notes }, chiede { $sound }
project-import-part-had = { $notes }, suonate da { $sound }
project-import-part-had-missing = { $notes }, suonate da { $sound }, che non è su questo computer
project-import-sound-drums = Batteria General MIDI
project-import-sound-none = Niente suona le sue note
project-import-signature-changes =
    { $count ->
        [one] Il metro cambia una volta nel brano; un progetto ne ha uno, quindi si usa il primo.
       *[other] Il metro cambia { $count } volte nel brano; un progetto ne ha uno, quindi si usa il primo.
    }
project-import-signature-not-kept = Il brano è in { $signature }, che un progetto non può contenere, quindi qui è in 4/4. Le note restano dove sono.
project-import-tempo-not-kept = Un tempo di { $tempo } BPM è fuori dall’intervallo di un progetto, quindi prosegue il tempo precedente.
project-import-pedal = Il pedale di sustain resta indietro, quindi le note tenute finiscono prima: { $tracks }.
project-import-expression = I pitch bend e la pressione restano indietro: { $tracks }.
project-import-sound-changes = Queste parti cambiano suono a metà; tengono il primo suono: { $tracks }.
project-import-lyrics = Il testo resta indietro.
project-import-notes-ended =
    { $count ->
        [one] 1 nota non aveva fine nel file, quindi finisce dove finisce la sua traccia.
       *[other] { $count } note non avevano fine nel file, quindi finiscono dove finiscono le loro tracce.
    }
project-import-cut-short = Il file finisce prima del previsto. Tutto fino a quel punto è qui.
project-import-track-left-out = Non è stato possibile creare { $track }, che è stata tralasciata.
project-import-clip-left-out = { $track }: non è stato possibile posizionare la clip { $clip }, che è stata tralasciata.
project-import-curve-left-out = { $track }: non è stato possibile mantenere l’automazione di un fader o di un pan.
project-import-fader-not-kept = { $track }: il fader era oltre l’intervallo di una traccia, quindi è al suo livello abituale.
project-import-effects = Effetti tralasciati su { $track }: { $effects }.
project-import-returns = Le tracce di ritorno restano indietro, con i loro effetti e le mandate verso di loro: { $tracks }.
project-import-session-left-out =
    { $count ->
        [one] 1 clip nella vista Session resta indietro.
       *[other] { $count } clip nella vista Session restano indietro.
    }
project-import-session-laid-out =
    { $count ->
        [one] Il brano era nella vista Session, quindi la sua unica clip è posta sulla linea del tempo.
       *[other] Il brano era nella vista Session, quindi le sue { $count } clip sono disposte scena dopo scena.
    }
project-import-device-curves = L’automazione di effetti, mandate e fader principale resta indietro: { $tracks }.
project-import-clip-curves = L’automazione disegnata dentro le clip resta indietro: { $tracks }.
project-import-muted-clips =
    { $count ->
        [one] 1 clip che era disattivata resta indietro.
       *[other] { $count } clip che erano disattivate restano indietro.
    }
project-import-tempo-glides = Nel brano il tempo scivola; qui cambia a scatti, su ogni battito.
project-import-warping =
    { $count ->
        [one] 1 clip cambia velocità lungo la sua registrazione; qui mantiene una sola velocità.
       *[other] { $count } clip cambiano velocità lungo le loro registrazioni; qui ognuna mantiene una sola velocità.
    }
project-import-pitch =
    { $count ->
        [one] 1 clip è trasposta di più di due ottave o di cent; qui quello spostamento viene tralasciato.
       *[other] { $count } clip sono trasposte di più di due ottave o di cent; qui quello spostamento viene tralasciato.
    }
project-import-repeats = { $track }: la clip { $clip } si ripete troppe volte per scriverla per intero, quindi suona una volta.
project-import-recording-missing =
    { $count ->
        [one] { $name } non è stato trovato, quindi la sua clip viene tralasciata.
       *[other] { $name } non è stato trovato, quindi le sue { $count } clip vengono tralasciate.
    }
project-import-recording-not-audio = { $name } è in un formato che questo studio non sa leggere, quindi le sue clip vengono tralasciate.
project-import-recording-too-large = { $name } è troppo grande da importare, quindi le sue clip vengono tralasciate.
project-import-recording-not-stored = Non è stato possibile copiare { $name } nel progetto, quindi le sue clip vengono tralasciate.
project-import-plugin-settings = Questi plugin arrivano con le impostazioni predefinite; ciò che era impostato al loro interno resta indietro: { $plugins }.
project-import-patterns-laid-out =
    { $count ->
        [one] Il brano non è mai stato messo nella playlist, quindi il suo unico pattern è posto all’inizio.
       *[other] Il brano non è mai stato messo nella playlist, quindi i suoi { $count } pattern sono disposti uno dopo l’altro.
    }
project-import-muted-clips-kept =
    { $count ->
        [one] 1 clip era in muto nella playlist; qui suona.
       *[other] { $count } clip erano in muto nella playlist; qui suonano.
    }
project-import-automation-clips =
    { $count ->
        [one] 1 clip di automazione resta indietro.
       *[other] { $count } clip di automazione restano indietro.
    }
project-import-arrangements =
    { $count ->
        [one] 1 arrangiamento in più resta indietro; il primo viene importato.
       *[other] { $count } arrangiamenti in più restano indietro; il primo viene importato.
    }
project-import-notes-outside =
    { $count ->
        [one] 1 nota è troppo acuta per un progetto e resta indietro.
       *[other] { $count } note sono troppo acute per un progetto e restano indietro.
    }
project-import-mixer = Livelli, pan e instradamento del mixer restano indietro, e così ciò che era impostato su ogni canale: livello, pan, filtro, delay, arpeggio, inviluppi, stretching e scostamento temporale. Ogni traccia parte al suo livello abituale.
project-import-grooves =
    { $count ->
        [one] 1 clip era suonata con un groove; qui suona dritta, quindi timing e accenti cambiano.
       *[other] { $count } clip erano suonate con un groove; qui suonano dritte, quindi timing e accenti cambiano.
    }
project-import-chance =
    { $count ->
        [one] 1 nota suonava a caso o con velocity variabile; qui suona ogni volta, come scritta.
       *[other] { $count } note suonavano a caso o con velocity variabile; qui suonano ogni volta, come scritte.
    }
project-import-timing-offset = Queste tracce suonavano in anticipo o in ritardo sul battito; qui ci stanno sopra: { $tracks }.
project-import-split-pan = Sinistra e destra di queste tracce avevano pan separati; qui ognuna ha un solo pan: { $tracks }.
project-import-crossfader = Il crossfader resta indietro, quindi queste tracce suonano a pieno livello: { $tracks }.
project-import-routing = Queste tracce erano instradate verso qualcosa di diverso dall’uscita principale; qui ci vanno direttamente: { $tracks }.
project-import-takes = Le take non scelte per il brano restano indietro: { $tracks }.
project-import-curves-straightened = I movimenti curvi dei fader e le dissolvenze curve diventano qui linee dritte: { $tracks }.
project-import-main-pan = L’intero brano era spostato nel panorama; qui sta al centro.
project-import-scene-tempos =
    { $count ->
        [one] 1 scena impostava un proprio tempo o metro; qui il brano ne tiene uno.
       *[other] { $count } scene impostavano un proprio tempo o metro; qui il brano ne tiene uno.
    }
project-import-controllers = Modulazione, expression e altri movimenti dei controller restano indietro, quindi queste parti suonano più semplici: { $tracks }.
project-import-system-messages =
    { $count ->
        [one] 1 messaggio destinato a un sintetizzatore particolare resta indietro.
       *[other] { $count } messaggi destinati a un sintetizzatore particolare restano indietro.
    }
project-import-note-slides =
    { $count ->
        [one] 1 nota slide qui parte da sola invece di scivolare dalla nota precedente.
       *[other] { $count } note slide qui partono da sole invece di scivolare dalla nota precedente.
    }
project-import-note-settings =
    { $count ->
        [one] Ciò che era impostato su 1 nota resta indietro: pan, intonazione fine o modulazione.
       *[other] Ciò che era impostato su { $count } note resta indietro: pan, intonazione fine o modulazione.
    }
project-import-tuning = Queste parti erano accordate lontano dalle loro note; qui suonano come scritte: { $tracks }.
project-import-song-tuning = L’intero brano era accordato a { $amount } cent di distanza; qui è al diapason.
project-import-swing = Lo swing del brano resta indietro, quindi le sue note suonano dritte.
project-import-pattern-curves =
    { $count ->
        [one] L’automazione registrata dentro 1 pattern resta indietro.
       *[other] L’automazione registrata dentro { $count } pattern resta indietro.
    }
project-import-samples = { $track }: i campioni che suonava restano indietro. Le sue note sono qui, ma le suonerà { $sound }, quindi non suonerà come l’originale.
project-import-samples-unplayed = { $track }: i campioni che suonava restano indietro. Le sue note sono qui, ma niente le suona finché non scegli un suono.
project-import-samples-off-kit =
    { $track }: i campioni che suonava restano indietro, e { $sound } ha la batteria solo su pochi tasti. { $count ->
        [one] 1 delle sue { $notes } non suona.
       *[other] { $count } delle sue { $notes } non suonano.
    }
project-import-samples-silent = { $track }: i campioni che suonava restano indietro, e nessuna delle sue note cade su un tasto dove { $sound } ha un tamburo. Non sentirai nulla da questa parte finché non scegli un altro suono.
project-import-off-kit =
    { $track }: { $sound } ha la batteria solo su pochi tasti. { $count ->
        [one] 1 delle sue { $notes } non suona.
       *[other] { $count } delle sue { $notes } non suonano.
    }
project-import-kit-silent = { $track }: nessuna delle sue note cade su un tasto dove { $sound } ha un tamburo. Non sentirai nulla da questa parte finché non scegli un altro suono.
project-import-newer = Salvato da { $version }, una versione più recente di quelle che questo studio conosce. Confronta il brano con l’originale.
project-import-tempo-out-of-range = Un tempo di { $tempo } BPM è fuori dall’intervallo di un progetto, quindi il brano mantiene il tempo abituale.
project-import-main-volume = Il livello dell’uscita principale era oltre il suo intervallo, quindi è al suo livello abituale.
project-import-synth-setting = { $track }: «{ $setting }» del synth, a { $value }, è fuori dal suo intervallo, quindi ha il suo valore abituale.
project-import-filter-envelope = Inviluppo del filtro
project-import-drum-kit-settings = { $track }: il decadimento o il timbro della batteria è fuori dal suo intervallo, quindi la batteria suona con le sue impostazioni abituali.
project-import-instrument-unknown = { $track }: questo studio non conosce lo strumento { $name }, quindi la traccia non suona alcuno strumento.
project-import-instrument-unnamed = { $track }: lo strumento non ha nome, quindi la traccia non suona alcuno strumento.
project-import-notes-left-out =
    { $count ->
        [one] { $track }: nella clip { $clip } viene tralasciata una nota che un progetto non può contenere: altezza { $pitch } sul movimento { $beat }.
       *[other] { $track }: nella clip { $clip } vengono tralasciate { $count } note che un progetto non può contenere; la prima ha altezza { $pitch } sul movimento { $beat }.
    }
project-import-clip-recording-missing = { $track }: la registrazione della clip { $clip } non è nel file, quindi la clip viene tralasciata.
project-import-clip-offset = { $track }: la clip { $clip } inizia in un punto che la sua registrazione non ha, quindi viene tralasciata.
project-import-clip-level = { $track }: il livello della clip { $clip } non è un numero, quindi la clip viene tralasciata.
project-import-edit-refused = Non è stato possibile eseguire «{ $edit }», che viene tralasciato: { $reason }
project-import-sample-missing = { $name } non è nel file, quindi le sue clip vengono tralasciate.
status-project-imported = { $name } è stato importato.
status-project-imported-with-remarks = { $name } è stato importato, con modifiche.
status-no-import-report = Nessun progetto è stato importato da quando lo studio è partito.
status-import-not-recognised = { $name } non è un file MIDI, un set di Ableton Live o un progetto di FL Studio.
status-import-damaged = { $name } è danneggiato e non può essere importato.
status-import-too-large = { $name } è troppo grande per un progetto, quindi non è stato importato.
status-import-empty = { $name } non contiene note, quindi non c’è nulla da importare.
status-import-unreadable = Non è stato possibile leggere { $name }: { $reason }
status-import-not-written = Non è stato possibile scrivere il progetto: { $reason }
open-project-title = Progetti
open-project-none = Ancora nessun progetto. Nuovo progetto ne inizia uno.
open-project-reading = Lettura dei tuoi progetti…
open-project-with-recordings = con registrazioni
open-project-open-description = Apre il progetto scelto.
open-project-rename = Rinomina
open-project-rename-description = Dà un nuovo nome al progetto scelto. I suoi collegamenti continuano ad aprirlo.
open-project-export = Esporta…
open-project-export-description = Scrive il progetto scelto e le sue registrazioni in un unico file .morvalet: il modo per portarlo su un altro computer.
open-project-show = Mostra sul disco
open-project-show-description = Apre la cartella dove Morvalet tiene il progetto scelto. Copiare i file lì non porta con sé il brano; esportalo invece.
open-project-delete = Elimina
open-project-delete-description = Toglie il progetto scelto dall’elenco. Si può recuperare da qui per 30 giorni, poi sparisce.
open-project-restore = Ripristina
open-project-restore-description = Riporta il progetto scelto nell’elenco, com’era quando è stato eliminato.
open-project-deleted = Eliminato · { $age }
open-project-browse-description = Apre un file .morvalet da un altro posto, come uno che ti hanno mandato, e lo aggiunge ai tuoi progetti.
open-project-current = Aperto ora
open-project-open = Apri
age-just-now = Proprio ora
age-minutes = { $count } min fa
age-hours = { $count } h fa
age-days =
    { $count ->
        [one] { $count } giorno fa
       *[other] { $count } giorni fa
    }
process-all = Tutti i processi
transport-time-signature = Metro
inspector-section-recorded = Registrato
inspector-audio-hint = Trascina file audio su questa traccia nell’arrangiamento, o caricali dal browser. Per registrare il microfono, arma la traccia con il pulsante rotondo nella sua intestazione e premi play.
control-gesture-hint = Trascina in verticale, Maiusc per passi fini. Doppio clic per scrivere un valore, { $key }+clic per ripristinare.
drums-key-kick = Cassa
drums-key-snare = Rullante
drums-key-clap = Battito di mani
drums-key-closed-hat = Hi-hat chiuso
drums-key-open-hat = Hi-hat aperto
drums-key-kick-2 = Cassa 2
drums-key-side-stick = Colpo sul cerchio
drums-key-snare-2 = Rullante 2
drums-key-floor-tom-low = Timpano basso grave
drums-key-floor-tom-high = Timpano basso acuto
drums-key-pedal-hat = Hi-hat a pedale
drums-key-tom-low = Tom grave
drums-key-tom-low-mid = Tom medio grave
drums-key-tom-high-mid = Tom medio acuto
drums-key-crash = Crash
drums-key-tom-high = Tom acuto
drums-key-ride = Ride
drums-key-china = China
drums-key-ride-bell = Campana del ride
drums-key-tambourine = Tamburello
drums-key-splash = Splash
drums-key-cowbell = Campanaccio
drums-key-crash-2 = Crash 2
drums-key-vibraslap = Vibraslap
drums-key-ride-2 = Ride 2
drums-key-bongo-high = Bongo acuto
drums-key-bongo-low = Bongo grave
drums-key-conga-high-muted = Conga acuta smorzata
drums-key-conga-high = Conga acuta
drums-key-conga-low = Conga grave
drums-key-timbale-high = Timbale acuto
drums-key-timbale-low = Timbale grave
drums-key-agogo-high = Agogô acuto
drums-key-agogo-low = Agogô grave
drums-key-cabasa = Cabasa
drums-key-maracas = Maracas
drums-key-whistle-short = Fischietto corto
drums-key-whistle-long = Fischietto lungo
drums-key-guiro-short = Güiro corto
drums-key-guiro-long = Güiro lungo
drums-key-claves = Claves
drums-key-wood-block-high = Wood block acuto
drums-key-wood-block-low = Wood block grave
drums-key-cuica-muted = Cuíca smorzata
drums-key-cuica-open = Cuíca aperta
drums-key-triangle-muted = Triangolo smorzato
drums-key-triangle-open = Triangolo aperto
browser-import-label = Carica file audio
browser-library-label = Libreria di campioni Morvalet
browser-library-description = Strumenti e campioni gratuiti con licenze chiare, pronti da usare nelle tue tracce. Si apre nel browser web.
browser-sample-description = Trascinalo su una traccia per metterlo lì. Il doppio clic lo mette alla testina, sulla traccia audio selezionata o su una nuova.
browser-no-match = Nessun campione corrisponde a «{ $query }».
browser-search-samples = Cerca campioni
browser-search-project = Cerca nel progetto
browser-clip-notes = note
browser-clip-audio = audio
browser-kept-with-project = Conservato con il progetto
browser-sample-count =
    { $count ->
        [one] { $count } campione
       *[other] { $count } campioni
    }
status-audio-off-no-key = Audio spento
status-every-command = Ogni comando è nella tavolozza dei comandi
status-clip-on-track = { $clip } su { $track }
status-musical-typing = Tastiera musicale
status-musical-typing-key = Tastiera musicale · { $key } per disattivarla
hint-quantize = { $key } per quantizzare
hint-delete = { $key } per eliminare
hint-duplicate = { $key } per duplicare
hint-split = { $key } per dividere
hint-open-commands = { $key } per aprire i comandi
hint-play = { $key } per riprodurre
notes-selected =
    { $count ->
        [one] { $count } nota selezionata
       *[other] { $count } note selezionate
    }
process-running = { $count } in corso
process-failed = { $count } non riusciti
process-count =
    { $count ->
        [one] { $count } processo
       *[other] { $count } processi
    }
menu-project-description = Salva e apri progetti, esporta il mix, scorciatoie, impostazioni.
transport-loop-on = Il loop è attivo
transport-loop-off = Il loop è disattivato
transport-record-description = Riproduce il brano e registra sulla traccia armata, o su quella selezionata. Premi di nuovo per tenere la take.
transport-loop-description = Ripete l’intervallo segnato sul righello durante la riproduzione.
transport-metronome-on = Il metronomo è attivo
transport-metronome-off = Il metronomo è disattivato
transport-metronome-description = Fa clic su ogni movimento durante la riproduzione, con accento sulla battuta.
transport-count-in-off = Il conteggio iniziale è disattivato
transport-count-in-bars =
    { $count ->
        [one] Conteggio iniziale: una battuta
       *[other] Conteggio iniziale: { $count } battute
    }
transport-count-in-description = Prima di una take, suona battute di metronomo così senti il tempo prima di entrare. Fai clic per nessuna, una o due battute.
transport-tap-tempo = Tap tempo
transport-tap-tempo-description = Batti a tempo, qui o con il tasto: il brano prende il tempo che batti.
transport-position-description = Battuta, movimento e tick della testina. Un movimento ha 960 tick.
transport-tempo-description = Trascina in verticale, Maiusc per passi fini. Doppio clic per scrivere un valore.
transport-tempo-unit = BPM
transport-time-signature-description = Movimenti per battuta, e quale nota è il movimento. Le note mantengono la loro posizione quando cambia.
transport-project-name = Nome del progetto
transport-project-name-description = Doppio clic per rinominare. Le esportazioni prendono questo nome.
transport-commands = Comandi
transport-commands-description = Ogni azione, con ricerca.
transport-load = CPU
transport-load-label = Carico audio
transport-load-description = Parte del tempo disponibile di ogni blocco audio spesa per il rendering. Vicino al 100% il suono inizia a crepitare.
transport-load-off-description = Il dispositivo audio non è aperto. Premi play per riprovare.
transport-load-under-one = <1%
transport-load-percent = { $percent }%
transport-memory = RAM
transport-memory-label = Memoria
transport-memory-description = La memoria occupata ora dallo studio. I plugin girano per conto loro e non sono contati qui.
transport-frames = FPS
transport-frames-label = Fotogrammi al secondo
transport-frames-description = Quante volte la finestra è stata disegnata nell’ultimo secondo. Lo studio disegna solo quando qualcosa cambia, quindi uno schermo fermo segna poco.
action-undo-edit = Annulla: { $edit }
action-nothing-to-undo = Niente da annullare
action-nothing-to-redo = Niente da ripetere
command-project-export-description = Esegui il rendering del brano in un file WAV
command-view-shortcuts-description = Vedi e cambia ogni tasto
command-view-settings-description = Dimensione dell’interfaccia, animazioni, dettagli tecnici
window-minimize = Riduci a icona
window-maximize = Ingrandisci
window-restore = Ripristina
window-close = Chiudi
keyboard-musical-typing-on = La tastiera musicale è attiva
keyboard-octave-down = Ottava giù
keyboard-octave-up = Ottava su
keyboard-octave-description = I tasti freccia fanno lo stesso mentre la tastiera musicale è attiva.
keyboard-midi-none-description = Collegane una: viene rilevata senza riavviare.
keyboard-midi-problem-description = L’ingresso MIDI non si può usare ora, quindi nessuna tastiera MIDI suona qui. Morvalet riprova ogni minuto.
keyboard-midi-connected-description = Suona la traccia selezionata con velocity reale e il proprio pedale di sustain.
dialog-close = Chiudi
shortcuts-search = Trova un comando o un tasto
shortcuts-no-match = Nessun comando corrisponde a «{ $query }».
shortcuts-saved = Salvato su questo computer.
shortcuts-press-the-keys = Premi i nuovi tasti
shortcuts-escape-keeps = Esc tiene quella attuale.
export-span = Da { $from } a { $to } · { $length }
export-whole-song-detail = { $span }, più la coda che risuona
export-24-bit-detail = Si apre ovunque. Tutto ciò che supera 0 dB viene tagliato.
export-32-bit-float-detail = Mantiene i picchi sopra 0 dB, per continuare a mixare o fare il mastering.
export-rendering = Rendering · { $percent }%
export-failed = Esportazione non riuscita: { $reason }
export-again = Esporta di nuovo
export-note = Le tracce in muto vengono tralasciate.
export-loudness = Loudness
export-as-it-is = Così com’è
export-as-it-is-detail = Il livello resta esattamente come suona qui.
export-streaming = Per lo streaming
export-streaming-detail = Impostato sui -14 LUFS a cui i servizi riproducono i brani, picchi sotto -1 dB. Non viene aggiunto alcun limiter.
export-files = File
export-mix-only = Il mix
export-mix-only-detail = Un file dell’intero brano.
export-stems = Il mix e le sue parti
export-stems-detail = Anche un file per ogni traccia di primo livello, lungo quanto il mix: insieme formano il mix.
open-project-browse = Sfoglia…
instrument-custom-synth = Synth personalizzato
instrument-custom-synth-description = Un suono di synth modificato
instrument-synth-drums-description = Kit di batteria sintetizzato sui tasti General MIDI
instrument-group-keys = Tastiere
instrument-group-strings = Archi
instrument-group-winds = Fiati
instrument-group-mallets = Percussioni a lamine
instrument-group-plucked = Corde pizzicate
inspector-section-drums = Batteria
tooltip-learn-more = Scopri di più
product-wordmark = morvalet
start-section-start = Inizia
start-section-recent = Progetti recenti
start-recent-none = I progetti che apri compaiono qui.
start-recent-missing = Mancante
start-recent-missing-description = Non è più tra i tuoi progetti: è stato eliminato, o è su un altro computer. Ripristinalo da Progetti, o toglilo dall’elenco.
start-recent-remove = Togli dall’elenco
start-recent-remove-description = Il progetto stesso resta sul disco.
start-menu = Scorciatoie e impostazioni
start-drop-needs-project = Apri o crea prima un progetto, poi trascinaci sopra dell’audio.

## Jobs and take/project sentences

process-saving-take = Salvataggio della take
undo-nothing-left = Non resta nulla da annullare di «{ $edit }»: nel frattempo è stato cambiato
undo-refused = «{ $edit }» non può essere annullato: nel frattempo ci è stato costruito sopra qualcosa. L’annullamento passa alla modifica precedente
redo-refused = Non si può ripetere: nel frattempo ci è stato costruito sopra qualcosa
dialog-already-open = Una finestra di dialogo dei file è già aperta. Rispondi o chiudila prima
dialog-answer-for-another-project = Era stato scelto per un altro progetto, che non è più aperto. Non è stato fatto nulla
status-file-chooser-failed = Non è stato possibile aprire un selettore di file: { $reason }
job-cancelled-on-leaving = Annullato alla chiusura del progetto: { $name }
process-tidying-store = Pulizia della cronologia vecchia
process-recovering-take = Recupero di una take
process-opening = Apertura di { $name }
process-saving-copy = Salvataggio di una copia di { $name }
process-reading-projects = Lettura dei tuoi progetti
process-renaming-project = Rinomina di { $name }
process-exporting-projects = Esportazione dei progetti
process-writing = Scrittura di { $name }
process-importing = Importazione di { $name }
process-scanning-plugins = Ricerca dei plugin
process-loading-plugin = Caricamento di { $name }
status-plugin-not-found = Il plugin non è più su questo computer.
process-importing-files = Importazione di { $count } file
process-pasting = Recupero delle registrazioni di ciò che è stato copiato
status-copy-saved = Una copia è stata salvata come { $path }
status-take-recovered = È stata recuperata una take che si stava registrando quando lo studio si è fermato l’ultima volta
status-project-recovered = Una parte di quel progetto non si è potuta leggere dal disco (modifiche perse: { $edits }, registrazioni perse: { $recordings }). Ciò che si è potuto leggere è aperto come nuovo progetto, { $name }. La cartella danneggiata non è stata modificata
status-project-was-a-copy = Questa cartella è una copia di un progetto che è ancora su questo computer. Ora è un progetto a sé: ciò che si fa qui resta qui, e l’originale è com’era
status-job-for-another-project = Qualcosa è terminato per un progetto che non è più aperto; non è stato cambiato nulla
status-input-lost = Il dispositivo di ingresso è sparito; la take finisce dove si è fermato
status-close-refused = Non chiuso: non è stato possibile salvare il progetto ({ $reason }). Chiudi di nuovo per uscire senza salvare.
status-close-refused-work = Non chiuso: un lavoro è ancora in corso ({ $jobs }). Chiudi di nuovo per annullarlo e uscire.
status-export-instrument-loading = { $instrument } si sta ancora caricando; esporta di nuovo quando ha finito
status-export-instrument-missing = { $instrument } non è su questo computer e manca nel file esportato
export-silent-not-installed = { $instrument } è muto nel file: non è su questo computer.
export-silent-unreachable = { $instrument } è muto nel file: la libreria di strumenti non è raggiungibile.
export-silent-failed = { $instrument } è muto nel file: non è stato possibile caricare le sue registrazioni.
export-silent-plugin-not-finite = { $plugin } su { $track } è muto in alcuni punti del file: ha prodotto campioni non validi, la prima volta a { $time }.
export-silent-plugin-failed = { $plugin } su { $track } è muto in alcuni punti del file: ha segnalato un errore durante la riproduzione, la prima volta a { $time }.
status-export-silent = { $name } esportato. È silenzioso, quindi non c’era nulla da misurare.
status-export-measured = { $name } esportato a { $loudness } LUFS, con picchi a { $peak } dB.
status-export-turned-down = { $name } esportato, abbassato di { $change } dB a { $loudness } LUFS, come farebbero i servizi di streaming.
status-export-turned-up = { $name } esportato, alzato di { $change } dB a { $loudness } LUFS.
status-export-short = { $name } esportato a { $loudness } LUFS: { $short } dB più basso di quanto riproduce lo streaming, perché alzarlo ancora lo farebbe saturare. Un limiter sul master lo rende più forte.
status-export-clips = { $name } esportato, ma supera il fondo scala di { $over } dB e satura. Abbassa il master o mettici un limiter.
status-export-clips-track = { $name } esportato, ma supera il fondo scala di { $over } dB e satura. La traccia più forte è { $track }. Abbassa il master o mettici un limiter.

# Commands a view runs on the thing it names
command-transport-play = Riproduci
command-transport-record = Registra
command-transport-stop = Ferma
command-transport-seek = Sposta la testina
command-track-add = Aggiungi traccia
command-device-add-plugin = Aggiungi plugin
command-device-open-window = Apri la finestra del plugin
command-device-restart-plugin = Riavvia il plugin
command-sample-place = Posiziona il campione
command-project-export-start = Esporta
command-project-open-folder = Apri la cartella
command-process-cancel = Annulla
command-settings-change = Cambia l’impostazione
status-needs-telling = { $name }: non è stato indicato su cosa agire

## Devices of a track

device-synth-description = Il sintetizzatore integrato: poche manopole, dai pad morbidi ai lead taglienti.
device-sampler-description = Suona strumenti registrati: ogni tasto suona registrazioni di uno strumento vero.
device-sampler-instrument-description = Lo strumento registrato che suona questo sampler.
synth-waveform = Forma d’onda
synth-waveform-description = La forma di base del suono, da morbida a ronzante.
synth-preset = Preset
synth-preset-description = Un punto di partenza per le manopole del synth.
device-plugin = Plugin
plugin-knob-description = Un’impostazione di questo plugin. Trascina per cambiarla.
device-plugin-description = Un plugin installato su questo computer, che gira in un proprio processo.
device-reverb = Riverbero
device-reverb-description = Mette il suono in una stanza, da una piccola cabina a una grande sala.
reverb-mix = Mix
reverb-mix-description = Quanto si sente la stanza rispetto al suono asciutto.
reverb-decay = Decadimento
reverb-decay-description = Quanto risuona la stanza dopo che il suono si ferma.
reverb-pre-delay = Pre-delay
reverb-pre-delay-description = Una breve attesa prima che la stanza risponda, che mantiene chiaro il suono.
reverb-brightness = Brillantezza
reverb-brightness-description = Quanto suona brillante o scura la stanza.
device-equalizer = EQ
device-equalizer-description = Alza o abbassa gamme di frequenze per dare forma al timbro.
eq-band-1 = Banda 1
eq-band-2 = Banda 2
eq-band-3 = Banda 3
eq-band-4 = Banda 4
eq-band-5 = Banda 5
eq-band-6 = Banda 6
eq-on = Attiva
eq-on-description = Attiva o disattiva questa banda.
eq-shape = Forma
eq-shape-description = Come la banda cambia il suono: a campana, a scaffale o con un taglio.
eq-shape-bell = Campana
eq-shape-low-shelf = Scaffale bassi
eq-shape-high-shelf = Scaffale acuti
eq-shape-low-cut = Taglio dei bassi
eq-shape-high-cut = Taglio degli acuti
eq-frequency = Frequenza
eq-frequency-description = La frequenza attorno a cui lavora questa banda.
eq-gain = Guadagno
eq-gain-description = Quanto la banda alza o abbassa le sue frequenze.
eq-width = Ampiezza
eq-width-description = Quanto è ampia la gamma di frequenze che la banda cambia.
eq-spectrum-description = Le frequenze del suono durante la riproduzione, prima e dopo l’equalizzatore.
device-compressor = Compressore
device-compressor-description = Abbassa le parti forti così il suono è più uniforme.
compressor-threshold = Soglia
compressor-threshold-description = Il livello sopra il quale il suono viene abbassato.
compressor-ratio = Rapporto
compressor-ratio-description = Quanto viene abbassato il suono sopra la soglia.
compressor-attack = Attacco
compressor-attack-description = Quanto velocemente il compressore reagisce a un suono forte.
compressor-release = Rilascio
compressor-release-description = Quanto velocemente molla quando il suono torna più basso.
compressor-gain = Guadagno
compressor-gain-description = Rialza il risultato dopo la compressione.
compressor-mix = Mix
compressor-mix-description = Quanto suono compresso viene mixato con l’originale.
compressor-source = Ascolta
compressor-source-description = La traccia il cui livello comanda il compressore. Niente usa questa stessa traccia.
compressor-listen-low-cut = Ignora i bassi
compressor-listen-low-cut-description = Fa ignorare al compressore le frequenze più basse, così il basso non lo fa pompare.
compressor-reduction-description = Quanto il compressore sta abbassando il suono adesso.
device-ducker = Ducker
device-ducker-description = Abbassa questa traccia mentre ne suona un’altra, per farle spazio.
ducker-source = Sorgente
ducker-source-description = La traccia che fa abbassare questa.
ducker-amount = Quantità
ducker-amount-description = Di quanto viene abbassata questa traccia.
ducker-release = Rilascio
ducker-release-description = Quanto velocemente la traccia torna su.
ducker-reduction-description = Quanto il ducker sta abbassando il suono adesso.
device-gate = Gate
device-gate-description = Zittisce il suono tra le parti abbastanza forti.
gate-threshold = Soglia
gate-threshold-description = Il suono più basso di così viene zittito.
gate-attack = Attacco
gate-attack-description = Quanto velocemente si apre il gate.
gate-hold = Mantenimento
gate-hold-description = Quanto resta aperto il gate dopo che il suono scende sotto la soglia.
gate-release = Rilascio
gate-release-description = Quanto velocemente si chiude il gate.
gate-range = Escursione
gate-range-description = Di quanto il gate abbassa il suono quando è chiuso.
gate-reduction-description = Quanto il gate sta abbassando il suono adesso.
device-limiter = Limiter
device-limiter-description = Tiene i picchi sotto un tetto così il suono non satura mai.
limiter-gain = Guadagno
limiter-gain-description = Alza il suono prima della limitazione, per un risultato più forte.
limiter-ceiling = Tetto
limiter-ceiling-description = Il livello più alto che raggiunge l’uscita.
limiter-release = Rilascio
limiter-release-description = Quanto velocemente il limiter molla dopo un picco.
limiter-reduction-description = Quanto il limiter sta abbassando il suono adesso.
device-delay = Delay
device-delay-description = Ripete il suono come eco.
delay-time = Tempo
delay-time-description = Il tempo tra le eco, in frazioni del movimento.
delay-time-1-32 = 1/32
delay-time-1-16-triplet = 1/16 terzina
delay-time-1-16 = 1/16
delay-time-1-8-triplet = 1/8 terzina
delay-time-1-16-dotted = 1/16 puntato
delay-time-1-8 = 1/8
delay-time-1-4-triplet = 1/4 terzina
delay-time-1-8-dotted = 1/8 puntato
delay-time-1-4 = 1/4
delay-time-1-4-dotted = 1/4 puntato
delay-time-1-2 = 1/2
delay-feedback = Feedback
delay-feedback-description = Quante eco seguono: più feedback, code più lunghe.
delay-mix = Mix
delay-mix-description = Quanto sono forti le eco rispetto all’originale.
delay-tone = Timbro
delay-tone-description = Eco più scure o più brillanti.
delay-stereo = Da lato a lato
delay-stereo-description = Fa rimbalzare le eco tra sinistra e destra.
device-filter = Filtro
device-filter-description = Taglia via frequenze alte o basse.
filter-shape = Forma
filter-shape-description = Quali frequenze passano: basse, alte o una banda.
filter-shape-low-pass = Passa-basso
filter-shape-high-pass = Passa-alto
filter-shape-band-pass = Passa-banda
filter-shape-notch = Notch
filter-frequency = Frequenza
filter-frequency-description = Dove il filtro comincia a tagliare.
filter-resonance = Risonanza
filter-resonance-description = Alza le frequenze attorno al taglio, per un tono più tagliente.
device-drive = Saturazione
device-drive-description = Aggiunge calore, grana o fuzz spingendo di più il suono.
drive-amount = Quantità
drive-amount-description = Quanto viene spinto il suono.
drive-shape = Forma
drive-shape-description = Il carattere della saturazione: morbida, nastro, valvola o fuzz.
drive-shape-soft = Morbida
drive-shape-tape = Nastro
drive-shape-tube = Valvola
drive-shape-fuzz = Fuzz
drive-tone = Timbro
drive-tone-description = Saturazione più scura o più brillante.
drive-mix = Mix
drive-mix-description = Quanto suono saturato viene mixato con l’originale.
device-chorus = Chorus
device-chorus-description = Ispessisce il suono con copie di sé stesso che si muovono leggermente.
chorus-rate = Velocità
chorus-rate-description = Quanto velocemente si muovono le copie.
chorus-depth = Profondità
chorus-depth-description = Quanto si muovono le copie.
chorus-feedback = Feedback
chorus-feedback-description = Rimanda indietro le copie per un suono più forte, da jet.
chorus-mix = Mix
chorus-mix-description = Quanto si sentono le copie rispetto all’originale.
device-utility = Utility
device-utility-description = Livello, pan, ampiezza, mono e fase in un unico posto.
utility-gain = Guadagno
utility-gain-description = Alza o abbassa il suono.
utility-pan = Pan
utility-pan-description = Sposta il suono tra sinistra e destra.
utility-width = Ampiezza
utility-width-description = Restringe l’immagine stereo verso il mono o la allarga.
utility-mono = Mono
utility-mono-description = Riproduce il suono in mono, per controllare come regge.
utility-phase = Fase
utility-phase-description = Inverte la fase del suono.
utility-mono-below = Mono sotto
utility-mono-below-description = Rende mono le frequenze sotto questa, il che tiene stabile il basso.
mixer-loudness-song = Loudness del brano
mixer-loudness-song-description = Quanto è stato forte il brano dall’inizio della riproduzione, in LUFS, la misura che usano i servizi di streaming.
mixer-loudness-now = Loudness attuale
mixer-loudness-now-description = Quanto sono forti gli ultimi tre secondi, con la stessa misura.
mixer-true-peak = True peak
mixer-true-peak-description = Il picco più alto dall’inizio della riproduzione. Sopra -1 dB il brano può saturare quando diventa un MP3 o va in streaming.
mixer-overs = Saturazioni
mixer-overs-description = Quante volte il master ha superato 0 dB, che un file esportato taglia di netto. Fai clic per ricominciare a contare da zero.
mixer-mono-on = Mono
mixer-mono-off = Stereo
mixer-mono-description = Riproduce tutto il mix in mono per controllarlo. Nel brano non cambia nulla.
mixer-spectrum = Spettro
mixer-spectrum-description = Le frequenze del master durante la riproduzione.
device-source-none = Niente
device-source-removed = Una traccia rimossa
device-source-none-description = Scegli la traccia il cui suono comanda questo dispositivo.
device-presets = Preset
device-presets-description = Punti di partenza per le manopole di questo dispositivo.
preset-eq-clear-the-rumble = Togli il rombo
preset-eq-tighten-a-kick = Asciuga la cassa
preset-eq-air-on-a-vocal = Aria sulla voce
preset-eq-less-mud = Meno fango
preset-eq-soften-the-top = Ammorbidisci gli acuti
preset-compressor-even-out-a-vocal = Uniforma una voce
preset-compressor-punchy-drums = Batteria incisiva
preset-compressor-steady-bass = Basso stabile
preset-compressor-body-underneath = Corpo sotto
preset-compressor-glue-the-mix = Incolla il mix
preset-ducker-room-for-the-kick = Spazio per la cassa
preset-ducker-pumping = Pompaggio
preset-ducker-under-the-voice = Sotto la voce
preset-gate-tight-drum = Tamburo asciutto
preset-gate-quiet-between-phrases = Silenzio tra le frasi
preset-gate-silence-the-amp = Zittisci l’ampli
preset-limiter-catch-the-peaks = Prendi i picchi
preset-limiter-louder = Più forte
preset-limiter-loud = Forte
preset-delay-slap-behind-the-voice = Slap dietro la voce
preset-delay-dotted-eighth = Croma puntata
preset-delay-side-to-side = Da un lato all’altro
preset-delay-long-dark-trail = Coda lunga e scura
preset-filter-dark-and-distant = Scuro e lontano
preset-filter-telephone = Telefono
preset-filter-thin = Sottile
preset-filter-ready-to-sweep = Pronto per lo sweep
preset-drive-a-little-warmth = Un po’ di calore
preset-drive-thicker-bass = Basso più spesso
preset-drive-crunch = Crunch
preset-drive-fuzz = Fuzz
preset-chorus-gentle-widening = Allargamento delicato
preset-chorus-lush = Rigoglioso
preset-chorus-wobble = Ondeggiante
preset-chorus-jet = Jet
preset-utility-check-in-mono = Controlla in mono
preset-utility-wider = Più largo
preset-utility-flip-the-phase = Inverti la fase
preset-reverb-small-room = Stanza piccola
preset-reverb-warm-hall = Sala calda
preset-reverb-behind-the-voice = Dietro la voce
preset-reverb-far-away = Lontano
inspector-add-effect = Aggiungi effetto
inspector-add-effect-description = Aggiunge un effetto alla fine della catena di questa traccia.
inspector-more = Di più
inspector-more-description = Mostra tutte le manopole di questo dispositivo.
inspector-fewer = Di meno
inspector-fewer-description = Mostra solo le manopole principali di questo dispositivo.
device-bypass = Spegni
device-turn-on = Accendi
device-remove = Rimuovi
device-move-hint = Trascina per spostarlo lungo la catena.
device-load-description = { $load } di ogni blocco audio va a questo dispositivo. Quando il suono crepita, il dispositivo con la quota più grande è quello da spegnere o sostituire.
knob-automation-hint = Alt-clic dà a questa manopola una curva, così può muoversi nel tempo.
automation-lane-hint = Doppio clic per mettere un punto, trascina un punto per spostarlo, doppio clic su un punto per toglierlo. I punti si agganciano alla griglia; tieni premuto { $key } per metterne uno liberamente.

## Audio clips

clip-play-as-recorded = Riproduci com’è stata registrata
clip-follow-tempo = Segui il tempo del brano
clip-follow-tempo-repitched = Segui il tempo del brano, cambiando intonazione
clip-tempo-halve = Dimezza il tempo della registrazione
clip-tempo-double = Raddoppia il tempo della registrazione
clip-tempo-from-song = Prendi il tempo del brano
clip-tempo-type = Scrivi il tempo della registrazione…
clip-transpose-up = Trasponi su di un semitono
clip-transpose-down = Trasponi giù di un semitono
clip-louder = Alza il livello della clip di 1 dB
clip-quieter = Abbassa il livello della clip di 1 dB
clip-reverse = Inverti
clip-fade-in-command = Dissolvenza in entrata fino alla testina
clip-fade-out-command = Dissolvenza in uscita dalla testina
clip-fades-clear-command = Rimuovi le dissolvenze
clip-audio-group-tempo = Tempo
clip-audio-group-sound = Suono
clip-audio-group-fades = Dissolvenze
clip-audio-as-recorded = Come registrata
clip-audio-as-recorded-description = La registrazione suona alla propria velocità, qualunque sia il tempo del brano.
clip-audio-follow = Segui il tempo
clip-audio-follow-description = La registrazione viene allungata per seguire il tempo del brano, mantenendo l’intonazione.
clip-audio-follow-repitched = Segui il tempo, cambia intonazione
clip-audio-follow-repitched-description = La registrazione segue il tempo del brano suonando più veloce o più lenta, quindi la sua intonazione cambia con esso.
clip-audio-tempo-halve = Metà
clip-audio-tempo-halve-description = Prende come tempo della registrazione la metà di quello che era.
clip-audio-tempo-double = Doppio
clip-audio-tempo-double-description = Prende come tempo della registrazione il doppio di quello che era.
clip-audio-tempo-type = Scrivi…
clip-audio-tempo-type-description = Scrivi il tempo a cui è stata suonata la registrazione.
recording-tempo-title = Tempo della registrazione
recording-tempo-explanation = Il tempo a cui è stata suonata questa registrazione, in battiti al minuto.
recording-tempo-keep = Tieni
tempo-change-title = Cambio di tempo
tempo-change-explanation = Il tempo a cui suona il brano da qui in poi, in battiti al minuto.
tempo-change-tag = { $tempo } BPM
tempo-change-add-here = Cambia il tempo qui…
tempo-change-set = Imposta il tempo…
tempo-change-remove = Rimuovi il cambio di tempo
recording-tempo-refused = Un tempo tra 20 e 400 BPM, come numero: 87 o 87.5
clip-audio-tempo-from-song = Dal brano
clip-audio-tempo-from-song-description = Prende il tempo del brano come tempo della registrazione.
clip-audio-transpose-up = Su
clip-audio-transpose-down = Giù
clip-audio-transpose-description = Sposta l’intonazione senza cambiare la durata, fino a due ottave.
clip-audio-louder = Più forte di 1 dB
clip-audio-quieter = Più piano
clip-audio-level-description = Cambia il livello della clip a passi di 1 dB.
clip-audio-reverse = Inverti
clip-audio-reverse-description = Riproduce la registrazione al contrario.
clip-fade-in = Dissolvenza in entrata fino alla testina
clip-fade-in-description = Fa entrare la clip in dissolvenza dal suo inizio fino alla testina.
clip-fade-out = Dissolvenza in uscita dalla testina
clip-fade-out-description = Fa uscire la clip in dissolvenza dalla testina fino alla sua fine.
clip-fades-clear = Rimuovi le dissolvenze
clip-fades-clear-description = Toglie le dissolvenze della clip.
status-clip-tempo-out-of-range = Il tempo di una registrazione resta tra 20 e 400 BPM.
status-clip-transposed-far = Una registrazione si può spostare al massimo di due ottave.
status-clip-level-limit = Il livello di una clip resta tra 60 dB in meno e 24 dB in più.
status-fade-needs-cursor = Metti la testina dentro la clip: lì la dissolvenza finisce, o comincia.
browser-recording-tempo = { $tempo } BPM
process-fitting-tempo = Adattamento della registrazione al tempo
divergences-title = Cambiato in due posti
divergences-description = Cose cambiate in modo diverso su due computer. È stata tenuta una versione; puoi recuperare l’altra.
divergences-none = Nulla è stato cambiato in due posti contemporaneamente.
divergences-note = Il brano contiene ciò che è stato tenuto. Ogni risposta è una modifica: Annulla la revoca.
divergence-keep = Lascia com’è
divergence-bring-back = Recupera l’altra
status-divergences =
    { $count ->
        [one] { $count } cambiato in due posti
       *[other] { $count } cambiati in due posti
    }
divergence-kept-here = Tenuto: { $value }, impostato su questo computer
divergence-kept-elsewhere = Tenuto: { $value }, impostato su un altro computer
divergence-other-here = Non tenuto: { $value }, impostato su questo computer
divergence-other-elsewhere = Non tenuto: { $value }, impostato su un altro computer
divergence-deletion-kept-here = Tenuto: eliminato su questo computer
divergence-deletion-kept-elsewhere = Tenuto: eliminato su un altro computer
divergence-deletion-other-here = Non tenuto: eliminato su questo computer
divergence-deletion-other-elsewhere = Non tenuto: eliminato su un altro computer
divergence-instrument-subject = Strumento di { $track }
divergence-idea-subject = Idea «{ $name }»
divergence-idea-kept = Tenuta come idea
divergence-idea-let-go = Lascia perdere
divergence-idea-other =
    { $count ->
        [one] Non nel brano: modifiche fatte su { $count } altro computer dopo di allora
       *[other] Non nel brano: modifiche fatte su { $count } altri computer dopo di allora
    }
divergence-settled = Risolto: { $subject }
divergence-gone = Quella questione è già risolta
command-view-divergences = Cambiato in due posti…
command-divergence-keep = Tieni questa versione
command-divergence-bring-back = Recupera l’altra versione
clip-consolidate = Unisci in una clip
arrangement-consolidate = Unisci in una clip
status-consolidate-needs-clips = Seleziona due o più clip di note su una stessa traccia per farne una sola clip
status-consolidate-refused = Queste clip non si possono unire in una.
history-when-here = { $age } su questo computer
history-when-elsewhere = { $age } su un altro computer
history-last-change = Ultima modifica: { $edit }, { $when }
history-earlier-values = Valori precedenti
history-no-earlier-values = Ancora nessun valore precedente
history-undo-one-device = Annulla l’ultima modifica di questo dispositivo
history-undo-one-track = Annulla l’ultima modifica di questa traccia
history-undo-one-clip = Annulla l’ultimo cambiamento di questa clip
history-undo-one-note = Annulla l’ultimo cambiamento di queste note
history-undone-one = Annullato «{ $edit }»
history-nothing-of-mine = Qui non c’è niente di tuo da annullare: non è stato cambiato su questo computer, o ogni cambiamento è già stato annullato
history-undo-one-refused = Quella modifica non può essere annullata: nel frattempo ci è stato costruito sopra qualcosa
note-title = Nota per me
note-explanation = Una riga per la prossima volta che apri questo progetto.
note-keep = Tieni
note-clear = Cancella la nota
command-project-note = Nota del progetto…
bookmark-name = Qui andava bene { $count }
bookmark-set = Segnato «{ $name }» nella cronologia
bookmark-gone = Quel segnalibro non è più nella cronologia.
bookmark-opened = Lavoro su «{ $name }» come idea; il brano com’è adesso è a un comando di distanza
bookmark-none = Ancora nessun segnalibro: premi B dove il brano suona bene
command-history-bookmark = Segna questo momento
command-history-bookmarks = Segnalibri…
command-idea-back-to-song = Torna al brano
command-history-try-again-from = Riprova da qui
command-view-back = Indietro
command-view-forward = Avanti
drive-level = Livello
drive-level-description = Il livello dopo la saturazione.
clip-handle-fade-in = Trascina per la dissolvenza in entrata
clip-handle-fade-out = Trascina per la dissolvenza in uscita
clip-handle-level = Trascina per cambiare il livello della clip

## Plugin window

plugin-window = Finestra del plugin
plugin-window-description = Apre la finestra propria del plugin, o la chiude se è aperta.
plugin-window-title = { $plugin } su { $track }
plugin-knobs = Scegli le manopole…
plugin-knobs-description = Scegli quali manopole del plugin vengono mostrate sul suo pannello.
plugin-knobs-placeholder = Trova una manopola di questo plugin
plugin-knobs-no-match = Nessuna manopola di questo plugin si chiama «{ $query }». Alcuni plugin danno un nome alle manopole solo nella loro finestra.
plugin-knobs-count =
    { $count ->
        [one] manopola
       *[other] manopole
    }
plugin-knobs-count-more = manopole, scorri per vederne altre
plugin-knobs-run = Mostra
plugin-knobs-on-face = Mostrata
plugin-knobs-off-face = Non mostrata
plugin-restart = Riavvia
plugin-restart-description = Riavvia il plugin con le sue ultime impostazioni.
plugin-listen = Ascolta
plugin-listen-description = La traccia il cui suono ascolta questo plugin.
plugin-status-starting = Avvio…
plugin-status-missing = Non installato su questo computer. Il brano mantiene le sue impostazioni.
plugin-status-stopped = Fermato: { $reason }

## Edit kinds

edit-rename-project = Rinomina il progetto
edit-write-note = Scrivi la nota
edit-set-tempo = Imposta il tempo
edit-set-time-signature = Imposta il metro
edit-set-loop = Imposta il loop
edit-toggle-loop = Attiva/disattiva il loop
edit-toggle-metronome = Attiva/disattiva il metronomo
edit-set-swing = Imposta lo swing
edit-set-key = Imposta la tonalità
edit-add-track = Aggiungi traccia
edit-delete-track = Elimina traccia
edit-move-track = Sposta traccia
edit-rename-track = Rinomina traccia
edit-set-track-color = Imposta il colore della traccia
edit-set-volume = Imposta il volume
edit-set-pan = Imposta il pan
edit-mute = Muto
edit-solo = Solo
edit-change-instrument = Cambia strumento
edit-change-setting = Cambia impostazione
edit-load-starting-point = Carica punto di partenza
edit-bypass-device = Spegni dispositivo
edit-add-device = Aggiungi dispositivo
edit-add-plugin = Aggiungi plugin
edit-change-plugin = Cambia plugin
edit-choose-knobs-shown = Scegli le manopole mostrate
edit-remove-device = Rimuovi dispositivo
edit-move-device = Sposta dispositivo
edit-replace-device = Sostituisci dispositivo
edit-write-automation = Scrivi automazione
edit-delete-automation = Elimina automazione
edit-move-automation-point = Sposta punto di automazione
edit-add-send = Aggiungi mandata
edit-set-send-level = Imposta livello di mandata
edit-remove-send = Rimuovi mandata
edit-group-tracks = Raggruppa tracce
edit-add-marker = Aggiungi marcatore
edit-rename-marker = Rinomina marcatore
edit-move-marker = Sposta marcatore
edit-remove-marker = Rimuovi marcatore
edit-add-tempo-change = Aggiungi cambio di tempo
edit-move-tempo-change = Sposta cambio di tempo
edit-set-tempo-change = Imposta cambio di tempo
edit-remove-tempo-change = Rimuovi cambio di tempo
edit-duplicate-track = Duplica traccia
edit-add-shared-reverb = Aggiungi riverbero condiviso
edit-create-clip = Crea clip
edit-move-clip = Sposta clip
edit-trim-clip = Rifila clip
edit-split-clip = Dividi clip
edit-consolidate-clips = Unisci clip
edit-duplicate-clip = Duplica clip
edit-delete-clip = Elimina clip
edit-rename-clip = Rinomina clip
edit-set-clip-level = Imposta livello della clip
edit-follow-tempo = Segui il tempo
edit-set-clip-tempo = Imposta tempo della clip
edit-transpose-clip = Trasponi clip
edit-reverse-clip = Inverti clip
edit-fade-clip = Dissolvenza della clip
edit-add-note = Aggiungi nota
edit-delete-notes = Elimina note
edit-move-notes = Sposta note
edit-resize-notes = Ridimensiona note
edit-set-velocity = Imposta velocity
edit-transpose-notes = Trasponi note
edit-humanize-notes = Umanizza note
edit-quantize-notes = Quantizza note
edit-paste = Incolla
edit-keep-other-version = Tieni l’altra versione
edit-keep-as-is = Lascia com’è
edit-restore-earlier-value = Ripristina un valore precedente

# Announcements, replacing this program with a newer version, and the licences
announcement-update = È disponibile la versione { $version }
announcement-update-description = Si può scaricare una versione più recente di Morvalet.
announcement-newer = Questa è una versione più recente
announcement-newer-description = Questa versione è più recente dell’ultima annunciata.
job-announcements = Ricerca di novità
announcement-replace = Aggiorna alla versione { $version }
announcement-replace-description = Scarica la nuova versione e la usa al prossimo avvio di Morvalet.
announcement-replaced = La versione { $version } si apre al prossimo avvio di Morvalet
announcement-replaced-description = La nuova versione è pronta. I tuoi progetti non cambiano.
announcement-replace-failed = Non è stato possibile installare l’aggiornamento.
announcement-replace-failed-again = Fai clic per riprovare.
replace-failed-folder = Morvalet non può scrivere in { $folder }, la cartella in cui si trova il suo AppImage. Sposta l’AppImage in una cartella tua, o scarica la nuova versione da { $site }.
replace-failed-unreachable = Il sito di download non è raggiungibile.
replace-failed-incomplete = Il download non è terminato.
replace-failed-mismatch = Il download era danneggiato.
replace-failed-space = Non c’è abbastanza spazio sul disco.
replace-failed-not-kept = Non è stato possibile scrivere la nuova versione: { $reason }
job-replacing = Download di Morvalet { $version }
command-help-licences = Licenze
command-help-licences-description = Le licenze del software e dei suoni con cui è fatto Morvalet
command-group-help = Aiuto

## Start-up failure

startup-failed-title = Morvalet non è riuscito ad avviarsi
startup-failed-body =
    { $reason }

    I dettagli sono nel registro:
    { $path }

## Crash reports

crash-report-title = Morvalet si è chiuso inaspettatamente
crash-report-sentence-studio = L’ultima volta Morvalet si è chiuso inaspettatamente. Può inviare a Morvalet un breve resoconto di cosa è successo? Il resoconto non contiene nulla che nomini te o i tuoi progetti.
crash-report-sentence-plugin = L’ultima volta un plugin ha smesso di funzionare. Morvalet può inviare a Morvalet un breve resoconto di cosa è successo? Il resoconto non contiene nulla che nomini te o i tuoi progetti.
crash-report-show = Mostra esattamente cosa verrebbe inviato
crash-report-hide = Nascondi cosa verrebbe inviato
crash-report-send = Invia il resoconto
crash-report-decline = Non inviare
crash-report-always = Invia sempre
crash-report-never = Non inviare mai
settings-crash-reports = Resoconti degli arresti
settings-crash-reports-ask = Chiedi
settings-crash-reports-always = Invia sempre
settings-crash-reports-never = Non inviare mai
settings-crash-reports-description = Quando Morvalet si chiude inaspettatamente, può inviare un breve resoconto a Morvalet perché la causa possa essere corretta. Non contiene nomi, progetti né file, e puoi leggerlo prima che venga inviato.
settings-devices = Dispositivi

## Connected devices

devices-title = Dispositivi
devices-outputs = Uscite audio
devices-outputs-description = Dove suona Morvalet. Quella in uso è quella da cui il tuo computer riproduce il suono.
devices-outputs-none = Nessuna uscita audio è collegata.
devices-inputs = Ingressi audio
devices-inputs-description = Da dove arrivano le registrazioni. L’ingresso si sceglie nelle Impostazioni.
devices-inputs-none = Nessun ingresso audio è collegato.
devices-midi = Dispositivi MIDI
devices-midi-description = Tastiere e controller collegati. Le loro note suonano la traccia strumento che hai selezionato.
devices-midi-none = Nessun dispositivo MIDI è collegato.
devices-in-use = In uso
devices-channels =
    { $number ->
        [one] { $number } canale
       *[other] { $number } canali
    }
device-error-none = nessun dispositivo è collegato
device-error-gone = il dispositivo { $name } non è più collegato
device-error-unsupported = il dispositivo non può funzionare così: { $reason }
device-error-system = il sistema ha segnalato un problema: { $reason }
device-error-midi-unavailable = il sistema ha segnalato un problema: non è stato possibile avviare il MIDI
device-error-port = { $port }: { $reason }

## Storage

storage-total = Morvalet occupa { $size } su questo computer
storage-other = Tutto il resto
storage-clear = Svuota
storage-projects = Progetti
storage-projects-description = I tuoi brani, conservati da Morvalet in { $place }. Disinstallare Morvalet li lascia lì; prima di reinstallare il sistema o passare a un altro computer, esportali.
storage-projects-show = Mostra
storage-projects-show-description = Apre la cartella in cui Morvalet conserva i tuoi progetti.
storage-projects-export-all = Esporta tutto…
storage-projects-export-all-description = Scrive ogni progetto, con le sue registrazioni, come un file .morvalet ciascuno in una cartella a tua scelta.
storage-journal = Registro
storage-journal-description = Un breve registro di ciò che ha fatto Morvalet, conservato per aiutare a trovare un problema. Non contiene musica né audio.
storage-crash-reports = Resoconti degli arresti
storage-crash-reports-description = Resoconti delle volte in cui Morvalet si è chiuso inaspettatamente, in attesa di essere inviati. Cancellarli significa che non verranno mai inviati.
storage-prepared = Registrazioni allungate
storage-prepared-description = Registrazioni adattate al tempo del tuo brano, conservate nel progetto aperto per non doverle rifare. Vengono rifatte quando servono.
storage-listening = Ciò che Morvalet ha sentito
storage-listening-description = Il tempo e la tonalità che Morvalet ha trovato nelle registrazioni del progetto aperto. Vengono cercati di nuovo quando servono.
storage-plugins = Elenco dei plugin
storage-plugins-description = I plugin trovati su questo computer. Morvalet li cerca di nuovo al prossimo avvio.
storage-instruments = Strumenti
storage-instruments-description = Gli strumenti che hai scaricato. Morvalet non li cancella mai: sono tuoi.

## Runaway output

status-audio-runaway = Il suono è stato silenziato per un momento perché l’uscita è diventata troppo forte, per proteggere le tue orecchie e i tuoi altoparlanti. La causa probabile è un plugin o un effetto.

## Graphics

graphics-none = Morvalet non ha trovato una scheda grafica con cui disegnare. Il driver grafico potrebbe mancare o essere troppo vecchio: installa il più recente per la grafica del tuo computer, poi riavvia Morvalet. ({ $reason })

## Failures in the status bar

status-settings-not-saved = Non è stato possibile salvare le impostazioni: { $reason }
status-recent-not-saved = Non è stato possibile salvare l’elenco dei progetti recenti: { $reason }
status-key-bindings-not-saved = Non è stato possibile salvare le associazioni dei tasti: { $reason }
status-shortcut-without-project = { $name } è solo un collegamento: il progetto stesso non è su questo computer. Per portare un progetto su un altro computer, esportalo da Morvalet (Progetti, Esporta…) e apri quel file lì.
status-shortcut-newer = Questo collegamento è stato creato con un Morvalet più recente ({ $version }). Aggiorna Morvalet per aprirlo.
status-shortcut-unreadable = Non è stato possibile leggere questo collegamento: { $reason }
status-shortcut-created = Un collegamento al progetto è stato salvato come { $path }. Fai doppio clic per aprire il progetto.
status-shortcut-not-created = Il collegamento non è stato creato: { $reason }
status-shortcut-needs-a-kept-project = Questo progetto non è conservato su questo computer, quindi un collegamento non avrebbe nulla da aprire.
status-project-name-empty = Un progetto ha bisogno di un nome; il nome è rimasto com’era.
status-projects-exported =
    { $count ->
        [one] Un progetto è stato esportato in { $folder }.
       *[other] { $count } progetti sono stati esportati in { $folder }.
    }
status-no-projects-to-export = Non ci sono ancora progetti da esportare.
status-project-deleted = { $name } è stato eliminato. Si può recuperare da Progetti per 30 giorni.
status-project-not-deleted = { $name } non è stato eliminato: { $reason }
status-open-project-not-deleted = Il progetto aperto non viene eliminato. Chiudilo prima, poi eliminalo da Progetti.
status-project-restored = { $name } è di nuovo tra i tuoi progetti.
status-project-not-restored = { $name } non è stato recuperato: { $reason }
status-shortcut-to-deleted-project = { $name } è stato eliminato da questo computer. Ripristinalo da Progetti per aprirlo.
status-project-not-exported = { $name } non è stato esportato: { $reason }
status-cannot-show-on-disk = Non è stato possibile mostrare la cartella: { $reason }
status-project-not-saved-first = Non è stato possibile salvare prima il progetto, quindi non è stato fatto nulla: { $reason }
status-project-stays-open = Il progetto resta aperto, non è stato possibile salvarlo: { $reason }
status-demo-not-built = Non è stato possibile creare la demo: { $reason }
status-refused = È stato rifiutato: { $reason }
status-link-not-opened = Non è stato possibile aprire { $path }: { $reason }
status-file-not-supported = { $path } non è audio né un progetto.
status-take-gap =
    { $number ->
        [one] La take ha un buco: { $number } frame è andato perso mentre il computer era occupato.
       *[other] La take ha un buco: { $number } frame sono andati persi mentre il computer era occupato.
    }
status-take-short = La take è più corta di ciò che è stato cantato: { $reason }
status-select-track-to-record = Seleziona una traccia su cui registrare.
status-take-empty = Non è stato suonato nulla, quindi non è stata creata nessuna clip.
status-take-notes-dropped =
    { $count ->
        [one] { $count } nota oltre il limite della take non è stata tenuta.
       *[other] { $count } note oltre il limite della take non sono state tenute.
    }
status-select-instrument-to-capture = Seleziona prima la traccia strumento su cui hai suonato.
status-count-in-off = Le take iniziano subito, senza conteggio iniziale
status-count-in-bars =
    { $count ->
        [one] Le take iniziano dopo una battuta di conteggio iniziale
       *[other] Le take iniziano dopo { $count } battute di conteggio iniziale
    }
status-nothing-to-capture = Ultimamente non è stato suonato nulla su questa traccia.
status-capture-while-recording = Ferma prima la take: si può tenere solo ciò che è stato suonato fuori da una take.
status-inputs-not-listed = Non è stato possibile elencare gli ingressi: { $reason }
status-devices-not-listed = Non è stato possibile elencare i dispositivi: { $reason }
status-recording-kept = { $reason }. Ciò che è stato registrato viene tenuto e torna alla prossima apertura del progetto.
status-plugin-file-skipped = Il file di plugin { $path } è stato saltato. { $reason }

## Account and sync

command-group-account = Account
command-account-connect = Collegati al tuo account…
command-account-disconnect = Scollega questo computer dal tuo account
command-account-send-code = Invia un codice di accesso
command-account-enter-code = Inserisci il codice…
command-account-change-address = Usa un altro indirizzo email
command-account-stop-signing-in = Interrompi l’accesso
command-project-keep-in-sync = Mantieni sincronizzato
command-project-keep-in-sync-description = Invia questo progetto al tuo account e porta dentro le modifiche dagli altri tuoi computer
command-project-sync-now = Sincronizza ora
command-project-sync-now-description = Prendi le modifiche dagli altri tuoi computer e invia le tue
command-project-bring-from-account = Scarica un progetto dal tuo account
process-synchronising = Sincronizzazione di { $name }
process-downloading-project = Download di { $name }
process-sync-name = Sincronizzazione
settings-category-account = Account
settings-account = Il tuo account
settings-account-hint = Collega questo computer per sincronizzare i tuoi progetti con gli altri tuoi computer. Morvalet funziona pienamente anche senza.
settings-account-not-connected = Non collegato
settings-account-connected = Collegato come { $email }
settings-account-connected-unknown = Collegato
settings-account-email = Il tuo indirizzo email
settings-account-email-hint = Morvalet invia un codice di sei cifre a questo indirizzo. Non c’è una password, e un indirizzo senza account ne riceve uno.
settings-account-code = Codice dall’email
settings-account-code-hint = Le sei cifre che Morvalet ti ha mandato per email. Il codice funziona una volta, per 10 minuti.
settings-account-send-code = Invia codice
settings-account-send-new-code = Invia un nuovo codice
settings-account-change-address = Cambia indirizzo
settings-account-sign-in = Accedi
settings-account-stop = Interrompi
settings-account-sending = Invio del codice…
settings-account-code-sent = Codice inviato a { $email }
settings-account-checking = Verifica del codice…
settings-account-sign-in-description = Scrivi l’indirizzo con cui accedi e Morvalet ti manda per email un codice di sei cifre. Non c’è password, e un indirizzo senza account ne riceve uno. Per fare musica non serve un account.
settings-account-sending-description = Si chiede al tuo account di inviare il codice per email. Puoi interrompere e cambiare l’indirizzo.
settings-account-code-sent-description = Scrivi le sei cifre dell’email. Il codice funziona una volta, per 10 minuti. Se non arriva nulla, guarda nella cartella dello spam o invia un nuovo codice.
settings-account-checking-description = Verifica del codice che hai scritto.
settings-account-disconnect = Scollega questo computer
settings-account-page = Apri la pagina del mio account
settings-account-asking = Verifica del tuo piano…
settings-account-plan-until = Il tuo piano è pagato fino al { $date }.
settings-account-plan-ending = Il tuo piano finisce il { $date } e non si rinnoverà.
settings-account-plan-payment-failed = L’ultimo pagamento non è andato a buon fine. Il tuo piano resta fino al { $date }. Aggiorna la tua carta nella pagina del tuo account.
settings-account-plan-active = Il tuo piano è attivo.
settings-account-plan-read-only = Il tuo piano è terminato. I tuoi progetti nel cloud sono in sola lettura fino al { $date }, poi vengono rimossi. I progetti sui tuoi computer restano intatti.
settings-account-plan-read-only-undated = Il tuo piano è terminato. I tuoi progetti nel cloud sono in sola lettura per 30 giorni, poi vengono rimossi. I progetti sui tuoi computer restano intatti.
settings-account-plan-none = Non hai un piano, quindi non si sincronizza nulla. Puoi sceglierne uno nella pagina del tuo account.
settings-account-plan-unchecked = Morvalet non è riuscito a verificare il tuo piano in questo momento. Riproverà tra un minuto.
settings-account-space = { $used } GB usati su { $allowed } GB.
settings-account-session-only = Questo computer non ha un posto sicuro per tenere la tua chiave, quindi resti collegato finché non esci da Morvalet. La prossima volta, collegati di nuovo.
settings-account-trouble-keeper = Morvalet non è riuscito ad aprire il portachiavi delle password di questo computer. Sbloccalo o avvialo, poi collegati di nuovo.
settings-account-trouble-removed = Questo computer è stato rimosso dal tuo account, quindi è scollegato. Collegalo di nuovo per continuare.
settings-account-trouble-address = Non sembra un indirizzo email. Controllalo e riprova.
settings-account-trouble-code-shape = Il codice è di sei cifre, come nell’email.
settings-account-trouble-code-expired = Quel codice è scaduto o è già stato usato. Invia un nuovo codice.
settings-account-trouble-attempts = Troppi tentativi sbagliati per quel codice. Invia un nuovo codice.
settings-account-trouble-wrong-code = Quel codice non è giusto. Controlla l’email e riprova.
settings-account-trouble-wrong-code-tries =
    { $count ->
        [one] Quel codice non è giusto. Ti resta un tentativo.
       *[other] Quel codice non è giusto. Ti restano { $count } tentativi.
    }
settings-account-trouble-too-many-requests = Troppi codici o tentativi in questo momento. Aspetta un po’, poi riprova.
settings-account-trouble-just-sent = È appena stato inviato un codice. Dagli mezzo minuto, poi inviane uno nuovo.
settings-account-trouble-too-many = Dieci computer sono già collegati al tuo account. Rimuovine uno nella pagina del tuo account, poi collega questo.
settings-account-trouble-refused = Il tuo account non ha accettato questo computer. Riprova e, se continua a succedere, scrivici.
settings-account-trouble-offline = Morvalet non è riuscito a raggiungere il tuo account. Controlla la connessione e riprova.
settings-account-trouble-too-old = Questa versione di Morvalet è troppo vecchia per collegarsi. Aggiorna Morvalet, poi riprova.
settings-account-trouble-no-service = Questa copia di Morvalet è stata compilata senza un servizio di account, quindi non c’è nulla a cui connettersi. La tua connessione funziona, e per fare musica non serve un account.
settings-keep-in-sync = Mantieni sincronizzato questo progetto
settings-keep-in-sync-hint = Invia questo progetto al tuo account e porta dentro le modifiche dagli altri tuoi computer. Disattivato finché non lo attivi.
settings-keep-in-sync-description = Invia questo progetto al tuo account e porta dentro le modifiche dagli altri tuoi computer. La sincronizzazione è disattivata per ogni progetto finché non la attivi, e ogni progetto occupa spazio nel tuo account.
settings-keep-in-sync-no-project = Apri un progetto per scegliere se mantenerlo sincronizzato.
settings-account-free-description = Fare musica in Morvalet è gratuito e non richiede mai un account né una connessione. Solo la sincronizzazione richiede un piano. Se un piano termina, i tuoi progetti restano sui tuoi computer, e la copia nel cloud è in sola lettura per 30 giorni, poi viene rimossa.
status-account-connected = Questo computer è collegato al tuo account.
status-account-disconnected = Questo computer è scollegato dal tuo account. I tuoi progetti sono com’erano.
status-account-removed = Questo computer è stato rimosso dal tuo account, quindi è scollegato. Collegalo di nuovo nelle Impostazioni per continuare.
status-sync-needs-a-saved-project = Salva il progetto prima di mantenerlo sincronizzato.
status-sync-chosen-not-connected = Collegati prima al tuo account, poi mantieni sincronizzato il progetto.
status-sync-on = Questo progetto viene mantenuto sincronizzato.
status-sync-off = Questo progetto non viene più mantenuto sincronizzato.
status-sync-not-kept = Non è stato possibile salvare l’impostazione di sincronizzazione.
status-sync-done =
    { $name } sincronizzato. Modifiche ricevute: { $received ->
        [0] nessuna
        [one] 1
       *[other] { $received }
    }. Modifiche inviate: { $sent ->
        [0] nessuna
        [one] 1
       *[other] { $sent }
    }.
status-sync-up-to-date = { $name } è aggiornato.
status-sync-offline = Morvalet non riesce a raggiungere il tuo account. Continua a lavorare: questo progetto si sincronizza quando torni online.
status-download-done = { $name } scaricato.
status-download-failed = { $name } non è stato scaricato: { $reason }
status-download-one-at-a-time = Un download alla volta: aspetta che finisca l’altro.
status-download-unavailable = Questa copia di Morvalet non può scaricare progetti da un account, quindi non è stato scaricato nulla.
download-reason-offline = Morvalet non è riuscito a raggiungere il tuo account.
download-reason-removed = Questo computer è stato rimosso dal tuo account.
download-reason-no-plan = Per scaricare serve un piano.
download-reason-update = Il progetto richiede un Morvalet più recente.
download-reason-gone = Il progetto non è più nel tuo account.
download-reason-damaged = Il progetto nel tuo account è danneggiato.
download-reason-disk = Non è stato possibile scriverlo su questo computer.
download-reason-other = Qualcosa è andato storto.
sync-paused-no-plan = Il tuo account non ha un piano, quindi questo progetto non si sincronizza. Scegli un piano nella pagina del tuo account. Il tuo lavoro su questo computer non ne risente.
sync-paused-read-only = Il tuo piano è terminato, quindi le modifiche fatte qui non vengono inviate. La tua copia nel cloud è in sola lettura fino al { $date }. Rinnova nella pagina del tuo account per continuare.
sync-paused-read-only-undated = Il tuo piano è terminato, quindi le modifiche fatte qui non vengono inviate. Rinnova nella pagina del tuo account per continuare.
sync-paused-full = Il tuo spazio nel cloud è pieno: { $used } GB su { $allowed } GB. Liberane un po’ nella pagina del tuo account, o disattiva Mantieni sincronizzato per un progetto che lì non ti serve.
sync-paused-full-unknown = Il tuo spazio nel cloud è pieno. Liberane un po’ nella pagina del tuo account, o disattiva Mantieni sincronizzato per un progetto che lì non ti serve.
sync-paused-studio-too-old = Questa versione di Morvalet è troppo vecchia per sincronizzare. Aggiorna Morvalet per continuare.
sync-paused-gone = Questo progetto non è più nel tuo account, quindi non viene più mantenuto sincronizzato.
sync-paused-another-song = Un altro brano nel tuo account ha la stessa identità di questo progetto, quindi questo non viene più mantenuto sincronizzato.
sync-paused-limit = Il tuo account ha raggiunto il limite di progetti o registrazioni. Rimuovi qualcosa che non ti serve più nella pagina del tuo account.
sync-paused-damaged = Ciò che il tuo account ha inviato per questo progetto non ha superato il controllo, quindi non ne è stato usato nulla. Il tuo progetto è invariato. Riprova Sincronizza ora.
sync-paused-newer = Questo progetto è stato salvato da un Morvalet più recente. Aggiorna Morvalet per sincronizzarlo.
sync-paused-second-line = Questo progetto sembra ripristinato da un backup, o copiato e poi cambiato separatamente. Non è stato inviato nulla e non è andato perso nulla. Disattiva Mantieni sincronizzato, o apri il progetto sul computer che lo ha creato.
sync-paused-disk = La sincronizzazione non ha potuto usare i file di questo progetto: { $reason }
sync-paused-refused = Il tuo account non ha accettato un aggiornamento da Morvalet ({ $reason }). Il tuo progetto è invariato. Riprova Sincronizza ora e, se continua a succedere, scrivici.
start-cloud-in-account = Nel tuo account
start-account-sign-in = Accedi
start-account-signing-in = Accesso in corso…
start-account-signing-in-description = Completa l’accesso nelle Impostazioni.
start-account-sign-in-description = Collega questo computer al tuo account per avere gli stessi progetti su tutti i tuoi computer. Per fare musica non serve un account.
start-account-menu = Il tuo account
start-cloud-download = Scarica
start-cloud-downloading = Download in corso…
start-cloud-downloading-percent = Download { $percent }%
