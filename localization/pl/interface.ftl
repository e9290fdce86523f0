# Polish translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Odtwórz
transport-stop = Zatrzymaj
transport-return-to-start = Wróć na początek
transport-loop = Pętla
transport-metronome = Metronom
transport-tempo = Tempo
transport-position = Pozycja

## Tracks

track-mute = Wycisz
track-solo = Solo
track-arm = Uzbrój
track-arm-description = Kliknij, aby przygotować ścieżkę do nagrywania. Naciśnij Nagrywaj, aby zacząć ujęcie.
track-arm-notes-description = Kliknij, aby nuty, które grasz, nagrywały się na tej ścieżce po naciśnięciu Nagrywaj.
track-armed = Uzbrojona
track-armed-description = Ścieżka nagrywa, gdy naciśniesz Nagrywaj. Kliknij, aby przestała nagrywać.
track-recording = Nagrywa
track-recording-description = Ta ścieżka właśnie nagrywa. Zatrzymaj transport, aby zachować ujęcie.
track-volume = Głośność
track-pan = Panorama
track-add = Dodaj

## Common

menu-project = Menu projektu
action-undo = Cofnij
action-redo = Ponów
settings-interface-size = Rozmiar interfejsu
settings-animations = Animacje
learn-more = Dowiedz się więcej

## With arguments

clips-selected =
    { $count ->
        [one] Zaznaczono { $count } klip
        [few] Zaznaczono { $count } klipy
        [many] Zaznaczono { $count } klipów
       *[other] Zaznaczono { $count } klipu
    }
loading-instrument = Wczytywanie: { $instrument } · { $percent }%

## Areas of the studio

view-browser = Przeglądarka
view-timeline = Oś czasu
view-editor = Edytor
view-inspector = Inspektor
view-mixer = Mikser
view-piano-roll = Piano roll
view-launcher = Launcher klipów
view-devices = Urządzenia
view-not-built = Jeszcze nie gotowe
editor-tab-notes = Nuty
editor-tab-mixer = Mikser
editor-tab-keyboard = Klawiatura
panel-drag-to-open = Przeciągnij, aby otworzyć

## Menus

menu-group-project = Projekt
menu-group-studio = Studio

## Commands

command-transport-toggle = Odtwórz lub zatrzymaj
command-transport-home = Wróć na początek
command-transport-loop = Włącz lub wyłącz pętlę
command-marker-add = Dodaj znacznik
command-transport-next-marker = Następny znacznik
command-transport-previous-marker = Poprzedni znacznik
command-transport-tempo-change = Zmień tempo w miejscu kursora odtwarzania…
status-tempo-change-at-start = Własne tempo utworu ustawia się w transporcie; zmiana tempa stoi po początku.
marker-name = Znacznik { $number }
command-marker-remove = Usuń znacznik
command-transport-loop-selection = Zapętl zaznaczenie
status-loop-needs-clips = Zaznacz klipy, aby je zapętlić.
command-transport-metronome = Włącz lub wyłącz metronom
command-transport-count-in = Odliczanie
command-transport-tap-tempo = Wystukaj tempo
command-mixer-mono = Słuchaj w mono
command-mixer-forget-overs = Licz przesterowania od zera
command-history-undo = Cofnij
command-history-redo = Ponów
command-project-save = Zapisz projekt
command-project-open = Otwórz projekt…
command-project-open-file = Otwórz plik projektu…
command-project-save-copy = Zapisz projekt jako plik…
command-project-save-copy-description = Jeden plik .morvalet z projektem i jego nagraniami
command-project-create-shortcut = Utwórz skrót…
command-project-create-shortcut-description = Mały plik, który otwiera ten projekt podwójnym kliknięciem, gdziekolwiek go położysz
command-project-export-all = Eksportuj wszystkie projekty…
command-project-show-projects = Pokaż projekty na dysku
command-project-rename-listed = Zmień nazwę
command-project-export-listed = Eksportuj…
command-project-show-listed = Pokaż na dysku
command-project-delete-listed = Usuń
command-project-restore-listed = Przywróć
command-project-import-audio = Wczytaj audio…
command-project-import = Importuj z innego programu…
command-project-import-description = Tworzy nowy projekt z pliku MIDI, zestawu Ableton Live lub projektu FL Studio; sam plik pozostaje bez zmian
command-project-import-report = Co zmieniło się przy imporcie
command-project-new = Nowy projekt
command-project-open-demo = Otwórz projekt demonstracyjny
command-project-close = Zamknij projekt
command-project-export = Eksportuj miks…
command-project-export-midi = Eksportuj nuty jako MIDI
command-project-export-midi-description = Nuty utworu dla innego programu, jedna ścieżka na partię, razem ze swingiem
command-track-add-synth = Dodaj ścieżkę syntezatora
command-track-add-drums = Dodaj ścieżkę perkusji
command-track-add-audio = Dodaj ścieżkę audio
command-track-remove = Usuń ścieżkę
command-track-duplicate = Powiel ścieżkę
track-name-copy = { $name } kopia
command-track-group = Grupuj ścieżki
command-track-group-description = Umieszcza zaznaczone ścieżki pod jedną ścieżką grupy, która je razem miksuje
command-track-shared-reverb = Dodaj wspólny pogłos
command-track-shared-reverb-description = Dodaje jedną ścieżkę pogłosu, do której wysyłają pozostałe ścieżki, aby brzmiały w tym samym pomieszczeniu
track-name-group = Grupa
track-name-shared-reverb = Wspólny pogłos
command-track-arm = Uzbrój ścieżkę do nagrywania
command-track-capture-played = Przechwyć to, co zagrano
command-track-capture-played-description = Tworzy klip z nut, które właśnie zagrałeś, choć nic nie było nagrywane
command-edit-copy = Kopiuj
command-edit-cut = Wytnij
command-edit-paste = Wklej
command-edit-deselect = Nie zaznaczaj niczego
command-view-browser = Pokaż lub ukryj przeglądarkę
command-view-inspector = Pokaż lub ukryj inspektor
command-view-bottom-panel = Pokaż lub ukryj dolny panel
command-view-shortcuts = Skróty klawiszowe…
command-view-settings = Ustawienia…
command-view-palette = Paleta poleceń
command-note-input-toggle = Włącz lub wyłącz klawiaturę muzyczną

## Status bar

status-ready = Gotowe
status-last-edit = Ostatnia zmiana: { $edit }
status-audio-off = Dźwięk wyłączony · naciśnij { $key }
status-saved = Zapisano
process-loading-instrument = Wczytywanie: { $instrument }
process-saving = Zapisywanie projektu
process-exporting = Eksportowanie: { $name }
process-instruments-missing = Nie znaleziono folderu instrumentów
status-not-built = { $name } nie jest jeszcze gotowe
status-audio-not-opened = Dźwięk jest wyłączony, urządzenie się nie otworzyło: { $reason }
status-audio-dropouts =
    { $count ->
        [one] { $count } przerwa w dźwięku
        [few] { $count } przerwy w dźwięku
        [many] { $count } przerw w dźwięku
       *[other] { $count } przerwy w dźwięku
    }
status-audio-lost = Urządzenie audio zniknęło · naciśnij Spację, aby połączyć ponownie
process-instrument-unusable = Nie udało się odczytać plików instrumentu
process-installing-instrument = Pobieranie: { $instrument }
process-instrument-unreachable = Biblioteka instrumentów jest nieosiągalna
process-catalogue-unreachable = Biblioteka instrumentów offline
process-catalogue-newer = Biblioteka instrumentów wymaga nowszego Morvalet
process-catalogue-newer-description = Lista instrumentów powstała dla nowszego Morvalet. Zaktualizuj Morvalet, aby zobaczyć ją całą.
process-cancel = Anuluj

## New tracks

track-name-synth = Syntezator
track-name-drums = Perkusja
track-name-audio = Audio
track-add-audio-description = Nowa ścieżka na nagrania i pliki audio

## Settings menu

settings-technical-details = Szczegóły techniczne
settings-animations-on = Włączone
settings-animations-reduced = Ograniczone
settings-animations-off = Wyłączone
settings-size-smaller = Mniejszy
settings-size-larger = Większy

## Editing commands

clip-duplicate = Powiel
clip-split = Podziel
edit-delete = Usuń
note-quantize = Kwantyzuj nuty
note-humanize = Humanizuj nuty
edit-select-all = Zaznacz wszystko

## Arrangement

arrangement-tracks = Ścieżki
arrangement-duplicate = Powiel
arrangement-split = Podziel w miejscu kursora odtwarzania
arrangement-copy = Kopiuj
arrangement-cut = Wytnij
arrangement-paste = Wklej
arrangement-delete = Usuń
clip-name-notes = Nuty
clip-name-take = Ujęcie
clip-name-capture = Przechwycone

## Note editor

note-editor-quantize = Kwantyzuj
note-editor-humanize = Humanizuj
note-editor-velocity = Dynamika uderzenia
note-editor-grid = Siatka
note-editor-strength = Siła
note-editor-swing = Swing
note-editor-swing-description = Swing utworu: co druga szesnastka gra później, aż do trioli przy 100%
note-editor-key = Tonacja
note-editor-key-none = Bez tonacji
note-editor-key-description = Tonacja utworu. Nuty spoza niej są przyciemnione, a skala pokazuje, które nuty pasują.
note-editor-key-style = Rodzaj skali
note-editor-layout = Układ
note-editor-steps-unavailable = Za dużo kroków, by pokazać je jako pady. Wybierz rzadszą siatkę albo przełącz na piano roll.
note-editor-nothing-open = Kliknij dwukrotnie klip, aby edytować jego nuty.
note-editor-audio-clip = Ten klip jest nagraniem; nie ma nut do edycji.
note-editor-empty-clip = Nie ma jeszcze nut. Kliknij dwukrotnie, aby dodać nutę.
note-editor-notes =
    { $count ->
        [one] { $count } nuta
        [few] { $count } nuty
        [many] { $count } nut
       *[other] { $count } nuty
    }
note-editor-selected = Zaznaczono: { $count }

## Panels

inspector-empty = Zaznacz ścieżkę, aby zobaczyć jej ustawienia.
inspector-section-mix = Miks
inspector-section-instrument = Instrument
inspector-kind-instrument = Ścieżka instrumentu
inspector-kind-audio = Ścieżka audio
inspector-kind-group = Ścieżka grupy
inspector-kind-master = Master
track-color = Kolor
track-rename = Zmień nazwę
track-volume-description = Jak głośna jest ścieżka w miksie. Reset przywraca 0 dB.
track-pan-description = Gdzie ścieżka stoi między lewą a prawą stroną. Reset przywraca środek.
send-to = do { $track }
send-level-description = Ile z tej ścieżki trafia do drugiej ścieżki. Przeciągnij, aby to zmienić.
instrument-synth = Syntezator
instrument-synth-drums = Perkusja syntezatora
instrument-none = Brak instrumentu
instrument-group-synth = Syntezator
instrument-group-plugins = Wtyczki
instrument-group-drums = Perkusja i instrumenty perkusyjne
instrument-not-in-catalogue = Tego instrumentu nie ma w katalogu na tym komputerze
instrument-state-available = Nagrania wczytają się, gdy studio uruchomi dźwięk.
instrument-state-loading = Wczytywanie nagrań · { $percent }%
instrument-state-ready = Gotowe
instrument-state-not-installed = Jeszcze nie ma go na tym komputerze. Nagrania pobiorą się, gdy zagra go jakaś ścieżka.
instrument-state-installing = Pobieranie nagrań · { $percent }%
instrument-state-unreachable = Biblioteka instrumentów jest nieosiągalna. Ścieżka milczy, dopóki to się nie zmieni; studio próbuje dalej.
instrument-state-failed = Nie udało się wczytać nagrań. Ścieżka milczy.
synth-cutoff = Odcięcie
synth-cutoff-description = Jak jasny jest dźwięk: niżej odcina wysokie częstotliwości.
synth-resonance = Rezonans
synth-resonance-description = Podbija częstotliwości wokół odcięcia, dla ostrzejszego, dzwoniącego brzmienia.
synth-envelope = Obwiednia
synth-envelope-description = Jak zmienia się głośność w trakcie każdej nuty: atak, opadanie, podtrzymanie i wybrzmiewanie.
synth-attack = Atak
synth-attack-description = Ile czasu nuta potrzebuje od początku, by osiągnąć pełną głośność.
synth-decay = Opadanie
synth-decay-description = Ile czasu nuta potrzebuje, by opaść z pełnej głośności do poziomu podtrzymania.
synth-sustain = Podtrzymanie
synth-sustain-description = Poziom, na którym zostaje trzymana nuta.
synth-release = Wybrzmiewanie
synth-release-description = Jak długo dźwięk wygasa po końcu nuty.
synth-detune = Rozstrojenie
synth-detune-description = Lekko rozsuwa głosy w wysokości, dla pełniejszego brzmienia.
synth-saw = Piła
synth-square = Prostokąt
synth-triangle = Trójkąt
synth-sine = Sinus
drums-decay = Opadanie
drums-decay-description = Jak długo każdy bęben brzmi, zanim wygaśnie.
drums-tone = Barwa
drums-tone-description = Ciemniejsza albo jaśniejsza perkusja.
mixer-empty = Nie ma jeszcze ścieżek.
mixer-master = Master
keyboard-musical-typing = Klawiatura muzyczna
keyboard-musical-typing-description = Graj na zaznaczonej ścieżce z klawiatury komputera. Gdy jest włączona, klawisze liter są nutami, a nie skrótami.
keyboard-no-instrument = Zaznacz ścieżkę instrumentu, aby na niej grać
keyboard-octave = Oktawa
keyboard-range = { $lowest } do { $highest }
keyboard-dynamics = Dynamika
keyboard-dynamics-description = Jak mocno uderzają klawisze komputera. Strzałki w górę i w dół ją zmieniają, Shift dodaje akcent.
keyboard-pedal = Pedał
keyboard-pedal-description = Przytrzymaj Tab, gdy klawiatura muzyczna jest włączona. Klawiatura MIDI używa własnego pedału.
keyboard-midi-none = Nie znaleziono klawiatury MIDI
browser-tab-samples = Sample
browser-tab-project = Projekt
browser-import = Wczytaj audio…
browser-import-description = Umieszcza je na zaznaczonej ścieżce audio w miejscu kursora odtwarzania albo na nowej.
browser-library-link = Znajdź sample w bibliotece
browser-no-recordings = Wczytane pliki audio pojawiają się tutaj. Działają WAV, MP3, FLAC i OGG.
browser-empty-project = Nie ma jeszcze ścieżek.
browser-clip-count =
    { $count ->
        [one] { $count } klip
        [few] { $count } klipy
        [many] { $count } klipów
       *[other] { $count } klipu
    }

## Palette and dialogs

palette-placeholder = Wykonaj polecenie
palette-no-match = Żadne polecenie nie pasuje do „{ $query }”. Każda funkcja jest dostępna tutaj: jeśli jej brakuje, jeszcze nie istnieje.
palette-count =
    { $count ->
        [one] polecenie
        [few] polecenia
        [many] poleceń
       *[other] polecenia
    }
palette-count-more = poleceń, przewiń, aby zobaczyć więcej
palette-move = przenieś
palette-run = Wykonaj
command-group-transport = Transport
command-group-history = Projekt
command-group-project = Projekt
command-group-track = Ścieżka
command-group-clip = Klip
command-group-edit = Edycja
command-group-note = Nuty
command-group-view = Widok
command-group-note-input = Klawiatura
command-group-marker = Znaczniki
command-group-mixer = Mikser
command-group-idea = Projekt
dialog-done = Gotowe
settings-title = Ustawienia
settings-category-interface = Interfejs
settings-category-audio = Dźwięk
settings-category-updates = Aktualizacje
settings-category-privacy = Prywatność
settings-category-storage = Miejsce na dysku
settings-theme = Motyw
settings-theme-previous = Poprzedni motyw
settings-theme-next = Następny motyw
settings-appearance-system = System
settings-appearance-light = Jasny
settings-appearance-dark = Ciemny
settings-theme-description = Kolory, rozmiary tekstu i narożniki. Każdy motyw ma stronę jasną i ciemną; przy ustawieniu System studio zmienia stronę razem z komputerem. Własne motywy to pliki TOML w folderze motywów.
settings-open-themes-folder = Otwórz folder motywów
settings-theme-not-toml = { $theme }: wiersz { $line } nie jest w formacie TOML, więc zamiast tego pokazano Morvalet.
settings-theme-newer = { $theme } powstał dla nowszego Morvalet, więc zamiast tego pokazano Morvalet.
settings-theme-missing = { $theme } nie ma już w folderze motywów, więc zamiast tego pokazano Morvalet.
settings-theme-not-applied = Nie zastosowano z { $theme }: { $names }.
status-themes-folder-not-opened = Nie udało się otworzyć folderu motywów: { $reason }
settings-check-for-updates = Powiadamiaj mnie o nowszej wersji
settings-show-notices = Pokazuj komunikaty od Morvalet
settings-publisher-description = Kto stworzył ten motyw.
settings-show-activity-in-discord = Pokazuj na Discordzie, że tworzę muzykę
settings-show-activity-in-discord-description = Pozwala komunikatorowi pokazać, że tworzysz muzykę w Morvalet.
settings-show-project-in-discord = Dołączaj nazwę, tempo i tonację projektu
settings-show-project-in-discord-description = Gdy wyłączone, inni widzą tylko, że tworzysz muzykę; gdy włączone, widzą też nazwę, tempo i tonację otwartego projektu, więc zostaw to wyłączone dla utworu, który nie jest jeszcze publiczny.
offer-discord-title = Pokazywać na Discordzie, że tworzysz muzykę?
offer-discord-sentence = Twój profil na Discordzie pokazywałby „Tworzy muzykę” i od jak dawna. Nazwy projektów pozostają prywatne.
offer-discord-accept = Pokazuj
offer-discord-decline = Nie, dziękuję
settings-interface-size-description = Powiększa lub pomniejsza razem teksty, kontrolki i odstępy. Zapamiętywane na tym komputerze; układ dla szerokości twojego okna się nie zmienia.
settings-language = Język
settings-language-description = Język tekstów studia. System oznacza język tego komputera; zmiana działa od razu.
language-system = System
language-name = Polski
settings-animations-description = Menu, panele i mierniki krótko się poruszają, aby pokazać, skąd coś przychodzi. Ograniczone zostawia tylko zmiany kolorów; Wyłączone zatrzymuje każdy ruch i oszczędza trochę czasu procesora.
settings-technical-details-description = Pokazuje obciążenie procesora na pasku transportu oraz częstotliwość próbkowania i opóźnienie na pasku stanu. Domyślnie wyłączone: działający dźwięk nie potrzebuje liczb.
settings-input = Wejście nagrywania
settings-input-default = Domyślne systemu
settings-input-previous = Poprzednie wejście
settings-input-next = Następne wejście
settings-input-monitoring = Słuchaj wejścia, gdy ścieżka jest uzbrojona
settings-input-description = Ujęcia są nagrywane z tego wejścia. Słuchanie odtwarza to, co wejście zbiera, przez uzbrojoną ścieżkę, z jej poziomem; domyślnie wyłączone, bo mikrofon, który słyszy głośniki, wyje.
settings-motion-on = Włączone
settings-motion-reduced = Ograniczone
settings-motion-off = Wyłączone
shortcuts-title = Skróty klawiszowe
shortcuts-taken = { $key } już wykonuje { $command }. Użyć go tutaj? { $command } zostanie bez skrótu.
shortcuts-use-here = Użyj tutaj
shortcuts-keep-there = Zostaw tam
shortcuts-refused-tab = Tab przechodzi między kontrolkami i nie może być skrótem
shortcuts-press-keys = Naciśnij klawisze…
shortcuts-no-key = Brak
shortcuts-change = Zmień
shortcuts-reset = Przywróć domyślny
shortcuts-clear = Usuń skrót
shortcuts-reset-all = Przywróć wszystkie
export-title = Eksportuj miks
export-range = Zakres
export-whole-song = Cały utwór
export-loop = Zakres pętli
export-format = WAV, 48 kHz stereo
export-24-bit = 24 bity
export-32-bit-float = 32 bity zmiennoprzecinkowo
export-start = Eksportuj
export-starting = Rozpoczynanie…
export-done = Zapisano jako { $path }
export-cancelled = Eksport anulowany, nic nie zapisano
project-import-title = Import: { $name }
project-import-report-title = Co zmieniło się w { $name }
project-import-summary = { $tracks }, { $notes }, { $tempo } BPM, { $signature }
project-import-summary-recordings = { $tracks }, { $notes }, { $recordings }, { $tempo } BPM, { $signature }
project-import-count-tracks =
    { $count ->
        [one] 1 ścieżka
        [few] { $count } ścieżki
        [many] { $count } ścieżek
       *[other] { $count } ścieżki
    }
project-import-count-recordings =
    { $count ->
        [one] 1 nagranie
        [few] { $count } nagrania
        [many] { $count } nagrań
       *[other] { $count } nagrania
    }
project-import-parts = Wybierz, co gra każdą partię
project-import-parts-chosen = Co teraz gra każdą partię
project-import-left-behind = Co zostaje pominięte
project-import-left-behind-report = Co zostało pominięte
project-import-note = Tworzy nowy projekt. Plik pozostaje bez zmian.
project-import-import = Importuj
project-import-importing = Importowanie…
project-import-cancel = Anuluj
project-import-close = Zamknij
project-import-description = Tworzy z tego pliku nowy projekt z wybranymi tutaj brzmieniami.
project-import-part-notes =
    { $count ->
        [one] 1 nuta
        [few] { $count } nuty
        [many] { $count } nut
       *[other] { $count } nuty
    }
project-import-part-asks = { $notes }, wymaga: { $sound }
project-import-part-had = { $notes }, grane przez: { $sound }
project-import-part-had-missing = { $notes }, grane przez: { $sound }, którego nie ma na tym komputerze
project-import-sound-drums = Perkusja General MIDI
project-import-sound-none = Nic nie gra tych nut
project-import-signature-changes =
    { $count ->
        [one] Metrum zmienia się w utworze raz; projekt ma jedno, więc użyto pierwszego.
        [few] Metrum zmienia się w utworze { $count } razy; projekt ma jedno, więc użyto pierwszego.
        [many] Metrum zmienia się w utworze { $count } razy; projekt ma jedno, więc użyto pierwszego.
       *[other] Metrum zmienia się w utworze { $count } razy; projekt ma jedno, więc użyto pierwszego.
    }
project-import-signature-not-kept = Utwór jest w metrum { $signature }, którego projekt nie obsługuje, więc tutaj jest w 4/4. Nuty zostają na swoich miejscach.
project-import-tempo-not-kept = Tempo { $tempo } BPM wykracza poza zakres projektu, więc obowiązuje dalej poprzednie tempo.
project-import-pedal = Pedał sustain zostaje pominięty, więc trzymane nuty kończą się wcześniej: { $tracks }.
project-import-expression = Pitch bend i nacisk zostają pominięte: { $tracks }.
project-import-sound-changes = Te partie zmieniają brzmienie w trakcie; zachowują pierwsze brzmienie: { $tracks }.
project-import-lyrics = Tekst piosenki zostaje pominięty.
project-import-notes-ended =
    { $count ->
        [one] 1 nuta nie miała końca w pliku, więc kończy się tam, gdzie jej ścieżka.
        [few] { $count } nuty nie miały końca w pliku, więc kończą się tam, gdzie ich ścieżki.
        [many] { $count } nut nie miało końca w pliku, więc kończą się tam, gdzie ich ścieżki.
       *[other] { $count } nuty nie miało końca w pliku, więc kończą się tam, gdzie ich ścieżki.
    }
project-import-cut-short = Plik kończy się przedwcześnie. Wszystko do tego miejsca jest tutaj.
project-import-track-left-out = Nie udało się utworzyć { $track }, więc pominięto tę ścieżkę.
project-import-clip-left-out = { $track }: nie udało się umieścić klipu { $clip }, więc go pominięto.
project-import-curve-left-out = { $track }: nie udało się zachować automatyki suwaka lub panoramy.
project-import-fader-not-kept = { $track }: suwak był ustawiony poza zakresem ścieżki, więc stoi na zwykłym poziomie.
project-import-effects = Efekty pominięte na { $track }: { $effects }.
project-import-returns = Ścieżki powrotne zostają pominięte, razem z efektami i wysyłkami do nich: { $tracks }.
project-import-session-left-out =
    { $count ->
        [one] 1 klip w widoku Session zostaje pominięty.
        [few] { $count } klipy w widoku Session zostają pominięte.
        [many] { $count } klipów w widoku Session zostaje pominiętych.
       *[other] { $count } klipu w widoku Session zostaje pominiętych.
    }
project-import-session-laid-out =
    { $count ->
        [one] Utwór był w widoku Session, więc jego jedyny klip umieszczono na osi czasu.
        [few] Utwór był w widoku Session, więc jego { $count } klipy ułożono scena po scenie.
        [many] Utwór był w widoku Session, więc jego { $count } klipów ułożono scena po scenie.
       *[other] Utwór był w widoku Session, więc jego { $count } klipu ułożono scena po scenie.
    }
project-import-device-curves = Automatyka efektów, wysyłek i głównego suwaka zostaje pominięta: { $tracks }.
project-import-clip-curves = Automatyka narysowana w klipach zostaje pominięta: { $tracks }.
project-import-muted-clips =
    { $count ->
        [one] 1 wyłączony klip zostaje pominięty.
        [few] { $count } wyłączone klipy zostają pominięte.
        [many] { $count } wyłączonych klipów zostaje pominiętych.
       *[other] { $count } wyłączonego klipu zostaje pominięte.
    }
project-import-tempo-glides = Tempo w utworze zmienia się płynnie; tutaj zmienia się krok po kroku, na każdym uderzeniu.
project-import-warping =
    { $count ->
        [one] 1 klip zmienia prędkość w trakcie nagrania; tutaj ma jedną prędkość.
        [few] { $count } klipy zmieniają prędkość w trakcie nagrań; tutaj każdy ma jedną prędkość.
        [many] { $count } klipów zmienia prędkość w trakcie nagrań; tutaj każdy ma jedną prędkość.
       *[other] { $count } klipu zmienia prędkość w trakcie nagrań; tutaj każdy ma jedną prędkość.
    }
project-import-pitch =
    { $count ->
        [one] 1 klip jest przestrojony o więcej niż dwie oktawy albo o centy; tutaj to przesunięcie pominięto.
        [few] { $count } klipy są przestrojone o więcej niż dwie oktawy albo o centy; tutaj to przesunięcie pominięto.
        [many] { $count } klipów jest przestrojonych o więcej niż dwie oktawy albo o centy; tutaj to przesunięcie pominięto.
       *[other] { $count } klipu jest przestrojonego o więcej niż dwie oktawy albo o centy; tutaj to przesunięcie pominięto.
    }
project-import-repeats = { $track }: klip { $clip } powtarza się zbyt wiele razy, by rozpisać go w całości, więc gra raz.
project-import-recording-missing =
    { $count ->
        [one] Nie znaleziono { $name }, więc jego klip pominięto.
        [few] Nie znaleziono { $name }, więc jego { $count } klipy pominięto.
        [many] Nie znaleziono { $name }, więc jego { $count } klipów pominięto.
       *[other] Nie znaleziono { $name }, więc jego { $count } klipu pominięto.
    }
project-import-recording-not-audio = { $name } ma format, którego to studio nie umie odczytać, więc jego klipy pominięto.
project-import-recording-too-large = { $name } jest za duże, by je przenieść, więc jego klipy pominięto.
project-import-recording-not-stored = Nie udało się skopiować { $name } do projektu, więc jego klipy pominięto.
project-import-plugin-settings = Te wtyczki przychodzą z ustawieniami domyślnymi; to, co było w nich ustawione, zostaje pominięte: { $plugins }.
project-import-patterns-laid-out =
    { $count ->
        [one] Utworu nigdy nie umieszczono na playliście, więc jego jedyny wzorzec umieszczono na początku.
        [few] Utworu nigdy nie umieszczono na playliście, więc jego { $count } wzorce ułożono jeden po drugim.
        [many] Utworu nigdy nie umieszczono na playliście, więc jego { $count } wzorców ułożono jeden po drugim.
       *[other] Utworu nigdy nie umieszczono na playliście, więc jego { $count } wzorca ułożono jeden po drugim.
    }
project-import-muted-clips-kept =
    { $count ->
        [one] 1 klip był wyciszony na playliście; tutaj gra.
        [few] { $count } klipy były wyciszone na playliście; tutaj grają.
        [many] { $count } klipów było wyciszonych na playliście; tutaj grają.
       *[other] { $count } klipu było wyciszone na playliście; tutaj grają.
    }
project-import-automation-clips =
    { $count ->
        [one] 1 klip automatyki zostaje pominięty.
        [few] { $count } klipy automatyki zostają pominięte.
        [many] { $count } klipów automatyki zostaje pominiętych.
       *[other] { $count } klipu automatyki zostaje pominięte.
    }
project-import-arrangements =
    { $count ->
        [one] 1 dodatkowa aranżacja zostaje pominięta; przenoszona jest pierwsza.
        [few] { $count } dodatkowe aranżacje zostają pominięte; przenoszona jest pierwsza.
        [many] { $count } dodatkowych aranżacji zostaje pominiętych; przenoszona jest pierwsza.
       *[other] { $count } dodatkowej aranżacji zostaje pominięte; przenoszona jest pierwsza.
    }
project-import-notes-outside =
    { $count ->
        [one] 1 nuta jest za wysoka dla projektu i zostaje pominięta.
        [few] { $count } nuty są za wysokie dla projektu i zostają pominięte.
        [many] { $count } nut jest za wysokich dla projektu i zostaje pominiętych.
       *[other] { $count } nuty jest za wysokie dla projektu i zostaje pominięte.
    }
project-import-mixer = Poziomy, panorama i routing miksera zostają pominięte, podobnie jak to, co ustawiono na każdym kanale: poziom, panorama, filtr, delay, arpeggio, obwiednie, rozciąganie i przesunięcie w czasie. Każda ścieżka zaczyna na swoim zwykłym poziomie.
project-import-grooves =
    { $count ->
        [one] 1 klip był grany z groove’em; tutaj gra równo, więc zmieniają się jego timing i akcenty.
        [few] { $count } klipy były grane z groove’em; tutaj grają równo, więc zmieniają się ich timing i akcenty.
        [many] { $count } klipów było granych z groove’em; tutaj grają równo, więc zmieniają się ich timing i akcenty.
       *[other] { $count } klipu było granego z groove’em; tutaj grają równo, więc zmieniają się ich timing i akcenty.
    }
project-import-chance =
    { $count ->
        [one] 1 nuta grała losowo albo ze zmienną dynamiką; tutaj gra za każdym razem, tak jak zapisano.
        [few] { $count } nuty grały losowo albo ze zmienną dynamiką; tutaj grają za każdym razem, tak jak zapisano.
        [many] { $count } nut grało losowo albo ze zmienną dynamiką; tutaj grają za każdym razem, tak jak zapisano.
       *[other] { $count } nuty grało losowo albo ze zmienną dynamiką; tutaj grają za każdym razem, tak jak zapisano.
    }
project-import-timing-offset = Te ścieżki grały przed miarą lub za nią; tutaj są na niej: { $tracks }.
project-import-split-pan = Lewa i prawa strona tych ścieżek miały osobną panoramę; tutaj każda ma jedną: { $tracks }.
project-import-crossfader = Crossfader zostaje pominięty, więc te ścieżki grają na pełnym poziomie: { $tracks }.
project-import-routing = Te ścieżki były kierowane gdzie indziej niż do głównego wyjścia; tutaj trafiają prosto do niego: { $tracks }.
project-import-takes = Ujęcia niewybrane do utworu zostają pominięte: { $tracks }.
project-import-curves-straightened = Zakrzywione ruchy suwaków i przejścia stają się tutaj prostymi liniami: { $tracks }.
project-import-main-pan = Cały utwór był przesunięty w panoramie; tutaj jest pośrodku.
project-import-scene-tempos =
    { $count ->
        [one] 1 scena miała własne tempo lub metrum; tutaj utwór ma jedno.
        [few] { $count } sceny miały własne tempo lub metrum; tutaj utwór ma jedno.
        [many] { $count } scen miało własne tempo lub metrum; tutaj utwór ma jedno.
       *[other] { $count } sceny miało własne tempo lub metrum; tutaj utwór ma jedno.
    }
project-import-controllers = Modulacja, ekspresja i inne ruchy kontrolerów zostają pominięte, więc te partie brzmią prościej: { $tracks }.
project-import-system-messages =
    { $count ->
        [one] 1 komunikat przeznaczony dla konkretnego syntezatora zostaje pominięty.
        [few] { $count } komunikaty przeznaczone dla konkretnego syntezatora zostają pominięte.
        [many] { $count } komunikatów przeznaczonych dla konkretnego syntezatora zostaje pominiętych.
       *[other] { $count } komunikatu przeznaczonego dla konkretnego syntezatora zostaje pominięte.
    }
project-import-note-slides =
    { $count ->
        [one] 1 nuta z poślizgiem zaczyna się tutaj osobno, zamiast płynąć od poprzedniej nuty.
        [few] { $count } nuty z poślizgiem zaczynają się tutaj osobno, zamiast płynąć od poprzedniej nuty.
        [many] { $count } nut z poślizgiem zaczyna się tutaj osobno, zamiast płynąć od poprzedniej nuty.
       *[other] { $count } nuty z poślizgiem zaczyna się tutaj osobno, zamiast płynąć od poprzedniej nuty.
    }
project-import-note-settings =
    { $count ->
        [one] To, co ustawiono na 1 nucie, zostaje pominięte: panorama, dokładny strój lub modulacja.
        [few] To, co ustawiono na { $count } nutach, zostaje pominięte: panorama, dokładny strój lub modulacja.
        [many] To, co ustawiono na { $count } nutach, zostaje pominięte: panorama, dokładny strój lub modulacja.
       *[other] To, co ustawiono na { $count } nuty, zostaje pominięte: panorama, dokładny strój lub modulacja.
    }
project-import-tuning = Te partie były nastrojone obok swoich nut; tutaj brzmią tak, jak zapisano: { $tracks }.
project-import-song-tuning =
    { $count ->
        [one] Cały utwór był przestrojony o { $amount } cent; tutaj jest w stroju koncertowym.
        [few] Cały utwór był przestrojony o { $amount } centy; tutaj jest w stroju koncertowym.
        [many] Cały utwór był przestrojony o { $amount } centów; tutaj jest w stroju koncertowym.
       *[other] Cały utwór był przestrojony o { $amount } centa; tutaj jest w stroju koncertowym.
    }
project-import-swing = Swing utworu zostaje pominięty, więc jego nuty grają równo.
project-import-pattern-curves =
    { $count ->
        [one] Automatyka nagrana w 1 wzorcu zostaje pominięta.
        [few] Automatyka nagrana w { $count } wzorcach zostaje pominięta.
        [many] Automatyka nagrana w { $count } wzorcach zostaje pominięta.
       *[other] Automatyka nagrana w { $count } wzorca zostaje pominięta.
    }
project-import-samples = { $track }: sample, które grała, zostają pominięte. Jej nuty są tutaj, ale zagra je { $sound }, więc nie zabrzmi jak oryginał.
project-import-samples-unplayed = { $track }: sample, które grała, zostają pominięte. Jej nuty są tutaj, ale nic ich nie zagra, dopóki nie wybierzesz brzmienia.
project-import-samples-off-kit =
    { $track }: sample, które grała, zostają pominięte, a { $sound } ma perkusję tylko na kilku klawiszach. { $count ->
        [one] 1 z { $notes } nie wydaje dźwięku.
        [few] { $count } z { $notes } nie wydają dźwięku.
        [many] { $count } z { $notes } nie wydaje dźwięku.
       *[other] { $count } z { $notes } nie wydaje dźwięku.
    }
project-import-samples-silent = { $track }: sample, które grała, zostają pominięte, a żadna z jej nut nie trafia w klawisz, na którym { $sound } ma bęben. Nic nie usłyszysz z tej partii, dopóki nie wybierzesz innego brzmienia.
project-import-off-kit =
    { $track }: { $sound } ma perkusję tylko na kilku klawiszach. { $count ->
        [one] 1 z { $notes } nie wydaje dźwięku.
        [few] { $count } z { $notes } nie wydają dźwięku.
        [many] { $count } z { $notes } nie wydaje dźwięku.
       *[other] { $count } z { $notes } nie wydaje dźwięku.
    }
project-import-kit-silent = { $track }: żadna z jej nut nie trafia w klawisz, na którym { $sound } ma bęben. Nic nie usłyszysz z tej partii, dopóki nie wybierzesz innego brzmienia.
project-import-newer = Zapisane przez { $version }, nowszą wersję, niż zna to studio. Porównaj utwór z oryginałem.
project-import-tempo-out-of-range = Tempo { $tempo } BPM wykracza poza zakres projektu, więc utwór zachowuje zwykłe tempo.
project-import-main-volume = Poziom głównego wyjścia był ustawiony poza jego zakresem, więc stoi na zwykłym poziomie.
project-import-synth-setting = { $track }: „{ $setting }” syntezatora o wartości { $value } wykracza poza zakres, więc ma zwykłą wartość.
project-import-filter-envelope = Obwiednia filtra
project-import-drum-kit-settings = { $track }: wybrzmiewanie lub barwa zestawu perkusyjnego wykracza poza zakres, więc zestaw gra ze zwykłymi ustawieniami.
project-import-instrument-unknown = { $track }: to studio nie zna instrumentu { $name }, więc ścieżka nie gra na żadnym instrumencie.
project-import-instrument-unnamed = { $track }: instrument nie ma nazwy, więc ścieżka nie gra na żadnym instrumencie.
project-import-notes-left-out =
    { $count ->
        [one] { $track }: w klipie { $clip } pominięto { $count } nutę, której projekt nie może pomieścić: wysokość { $pitch } na mierze { $beat }.
        [few] { $track }: w klipie { $clip } pominięto { $count } nuty, których projekt nie może pomieścić; pierwsza ma wysokość { $pitch } na mierze { $beat }.
        [many] { $track }: w klipie { $clip } pominięto { $count } nut, których projekt nie może pomieścić; pierwsza ma wysokość { $pitch } na mierze { $beat }.
       *[other] { $track }: w klipie { $clip } pominięto { $count } nuty, których projekt nie może pomieścić; pierwsza ma wysokość { $pitch } na mierze { $beat }.
    }
project-import-clip-recording-missing = { $track }: nagrania klipu { $clip } nie ma w pliku, więc klip pominięto.
project-import-clip-offset = { $track }: klip { $clip } zaczyna się w miejscu, którego nie ma w jego nagraniu, więc go pominięto.
project-import-clip-level = { $track }: poziom klipu { $clip } nie jest liczbą, więc klip pominięto.
project-import-edit-refused = Nie udało się wykonać „{ $edit }”, więc to pominięto: { $reason }
project-import-sample-missing = { $name } nie ma w pliku, więc jego klipy pominięto.
status-project-imported = Zaimportowano { $name }.
status-project-imported-with-remarks = Zaimportowano { $name }, ze zmianami.
status-no-import-report = Od uruchomienia studia nie zaimportowano żadnego projektu.
status-import-not-recognised = { $name } nie jest plikiem MIDI, zestawem Ableton Live ani projektem FL Studio.
status-import-damaged = { $name } jest uszkodzony i nie można go zaimportować.
status-import-too-large = { $name } jest za duży na projekt, więc go nie zaimportowano.
status-import-empty = { $name } nie zawiera nut, więc nie ma czego importować.
status-import-unreadable = Nie udało się odczytać { $name }: { $reason }
status-import-not-written = Nie udało się zapisać projektu: { $reason }
open-project-title = Projekty
open-project-none = Nie ma jeszcze projektów. Nowy projekt zaczyna pierwszy.
open-project-reading = Odczytywanie projektów…
open-project-with-recordings = z nagraniami
open-project-open-description = Otwiera wybrany projekt.
open-project-rename = Zmień nazwę
open-project-rename-description = Nadaje wybranemu projektowi nową nazwę. Jego skróty nadal go otwierają.
open-project-export = Eksportuj…
open-project-export-description = Zapisuje wybrany projekt z nagraniami jako jeden plik .morvalet: tak przenosi się go na inny komputer.
open-project-show = Pokaż na dysku
open-project-show-description = Otwiera folder, w którym Morvalet trzyma wybrany projekt. Skopiowanie tamtejszych plików nie zabiera utworu; zamiast tego go wyeksportuj.
open-project-delete = Usuń
open-project-delete-description = Usuwa wybrany projekt z listy. Można go stąd przywrócić przez 30 dni, potem znika.
open-project-restore = Przywróć
open-project-restore-description = Przywraca wybrany projekt na listę w stanie z chwili usunięcia.
open-project-deleted = Usunięto · { $age }
open-project-browse-description = Otwiera plik .morvalet z innego miejsca, na przykład przysłany ci, i dodaje go do twoich projektów.
open-project-current = Otwarty teraz
open-project-open = Otwórz
age-just-now = Przed chwilą
age-minutes = { $count } min temu
age-hours = { $count } godz. temu
age-days =
    { $count ->
        [one] { $count } dzień temu
        [few] { $count } dni temu
        [many] { $count } dni temu
       *[other] { $count } dnia temu
    }
process-all = Wszystkie procesy
transport-time-signature = Metrum
inspector-section-recorded = Nagrane
inspector-audio-hint = Upuść pliki audio na tę ścieżkę w aranżacji albo wczytaj je z przeglądarki. Aby nagrać mikrofon, uzbrój ścieżkę okrągłym przyciskiem w jej nagłówku i naciśnij odtwarzanie.
control-gesture-hint = Przeciągnij w pionie, Shift dla drobnych kroków. Kliknij dwukrotnie, aby wpisać wartość, { $key }+kliknięcie, aby przywrócić.
drums-key-kick = Stopa
drums-key-snare = Werbel
drums-key-clap = Klaśnięcie
drums-key-closed-hat = Hi-hat zamknięty
drums-key-open-hat = Hi-hat otwarty
drums-key-kick-2 = Stopa 2
drums-key-side-stick = Uderzenie w obręcz
drums-key-snare-2 = Werbel 2
drums-key-floor-tom-low = Kocioł niski
drums-key-floor-tom-high = Kocioł wysoki
drums-key-pedal-hat = Hi-hat pedałem
drums-key-tom-low = Tom niski
drums-key-tom-low-mid = Tom średnio niski
drums-key-tom-high-mid = Tom średnio wysoki
drums-key-crash = Crash
drums-key-tom-high = Tom wysoki
drums-key-ride = Ride
drums-key-china = China
drums-key-ride-bell = Kopuła ride’a
drums-key-tambourine = Tamburyn
drums-key-splash = Splash
drums-key-cowbell = Krowi dzwonek
drums-key-crash-2 = Crash 2
drums-key-vibraslap = Vibraslap
drums-key-ride-2 = Ride 2
drums-key-bongo-high = Bongos wysokie
drums-key-bongo-low = Bongos niskie
drums-key-conga-high-muted = Konga wysoka tłumiona
drums-key-conga-high = Konga wysoka
drums-key-conga-low = Konga niska
drums-key-timbale-high = Timbales wysokie
drums-key-timbale-low = Timbales niskie
drums-key-agogo-high = Agogo wysokie
drums-key-agogo-low = Agogo niskie
drums-key-cabasa = Cabasa
drums-key-maracas = Marakasy
drums-key-whistle-short = Gwizdek krótki
drums-key-whistle-long = Gwizdek długi
drums-key-guiro-short = Guiro krótkie
drums-key-guiro-long = Guiro długie
drums-key-claves = Klawesy
drums-key-wood-block-high = Blok drewniany wysoki
drums-key-wood-block-low = Blok drewniany niski
drums-key-cuica-muted = Cuíca tłumiona
drums-key-cuica-open = Cuíca otwarta
drums-key-triangle-muted = Trójkąt tłumiony
drums-key-triangle-open = Trójkąt otwarty
browser-import-label = Wczytaj pliki audio
browser-library-label = Biblioteka sampli Morvalet
browser-library-description = Darmowe instrumenty i sample z jasnymi licencjami, gotowe do użycia w twoich ścieżkach. Otwiera się w przeglądarce internetowej.
browser-sample-description = Przeciągnij go na ścieżkę, aby go tam umieścić. Podwójne kliknięcie umieszcza go w miejscu kursora odtwarzania, na zaznaczonej ścieżce audio albo na nowej.
browser-no-match = Żaden sampel nie pasuje do „{ $query }”.
browser-search-samples = Szukaj sampli
browser-search-project = Szukaj w projekcie
browser-clip-notes = nuty
browser-clip-audio = audio
browser-kept-with-project = Przechowywane z projektem
browser-sample-count =
    { $count ->
        [one] { $count } sampel
        [few] { $count } sample
        [many] { $count } sampli
       *[other] { $count } sampla
    }
status-audio-off-no-key = Dźwięk wyłączony
status-every-command = Każde polecenie jest w palecie poleceń
status-clip-on-track = { $clip } na { $track }
status-musical-typing = Klawiatura muzyczna
status-musical-typing-key = Klawiatura muzyczna · { $key }, aby wyłączyć
hint-quantize = { $key }, aby kwantyzować
hint-delete = { $key }, aby usunąć
hint-duplicate = { $key }, aby powielić
hint-split = { $key }, aby podzielić
hint-open-commands = { $key }, aby otworzyć polecenia
hint-play = { $key }, aby odtworzyć
notes-selected =
    { $count ->
        [one] Zaznaczono { $count } nutę
        [few] Zaznaczono { $count } nuty
        [many] Zaznaczono { $count } nut
       *[other] Zaznaczono { $count } nuty
    }
process-running = W toku: { $count }
process-failed = Nieudane: { $count }
process-count =
    { $count ->
        [one] { $count } proces
        [few] { $count } procesy
        [many] { $count } procesów
       *[other] { $count } procesu
    }
menu-project-description = Zapisywanie i otwieranie projektów, eksport miksu, skróty, ustawienia.
transport-loop-on = Pętla jest włączona
transport-loop-off = Pętla jest wyłączona
transport-record-description = Odtwarza utwór i nagrywa na uzbrojoną ścieżkę albo na zaznaczoną. Naciśnij ponownie, aby zachować ujęcie.
transport-loop-description = Powtarza podczas odtwarzania zaznaczony zakres linijki.
transport-metronome-on = Metronom jest włączony
transport-metronome-off = Metronom jest wyłączony
transport-metronome-description = Podczas odtwarzania klika na każdej mierze, z akcentem na takcie.
transport-count-in-off = Odliczanie jest wyłączone
transport-count-in-bars =
    { $count ->
        [one] Odliczanie: jeden takt
        [few] Odliczanie: { $count } takty
        [many] Odliczanie: { $count } taktów
       *[other] Odliczanie: { $count } taktu
    }
transport-count-in-description = Przed ujęciem gra takty metronomu, abyś słyszał puls, zanim wejdziesz. Kliknij, aby wybrać brak, jeden albo dwa takty.
transport-tap-tempo = Wystukaj tempo
transport-tap-tempo-description = Stukaj do rytmu, tutaj albo klawiszem: utwór przyjmie wystukane tempo.
transport-position-description = Takt, miara i tick kursora odtwarzania. Miara ma 960 ticków.
transport-tempo-description = Przeciągnij w pionie, Shift dla drobnych kroków. Kliknij dwukrotnie, aby wpisać wartość.
transport-tempo-unit = BPM
transport-time-signature-description = Miary w takcie i która nuta jest miarą. Nuty zachowują swoje pozycje, gdy metrum się zmienia.
transport-project-name = Nazwa projektu
transport-project-name-description = Kliknij dwukrotnie, aby zmienić nazwę. Eksporty otrzymują tę nazwę.
transport-commands = Polecenia
transport-commands-description = Każda czynność, z wyszukiwaniem.
transport-load = CPU
transport-load-label = Obciążenie audio
transport-load-description = Część budżetu czasu każdego bloku audio zużyta na renderowanie. Blisko 100% dźwięk zaczyna trzeszczeć.
transport-load-off-description = Urządzenie dźwiękowe nie jest otwarte. Naciśnij odtwarzanie, aby spróbować ponownie.
transport-load-under-one = <1%
transport-load-percent = { $percent }%
transport-memory = RAM
transport-memory-label = Pamięć
transport-memory-description = Pamięć zajmowana teraz przez studio. Wtyczki działają osobno i nie są tu liczone.
transport-frames = FPS
transport-frames-label = Klatki na sekundę
transport-frames-description = Ile razy okno zostało narysowane w ostatniej sekundzie. Studio rysuje tylko wtedy, gdy coś się zmienia, więc nieruchomy ekran pokazuje mało.
action-undo-edit = Cofnij: { $edit }
action-nothing-to-undo = Nie ma czego cofnąć
action-nothing-to-redo = Nie ma czego ponowić
command-project-export-description = Wyrenderuj utwór do pliku WAV
command-view-shortcuts-description = Zobacz i zmień każdy klawisz
command-view-settings-description = Rozmiar interfejsu, animacje, szczegóły techniczne
window-minimize = Minimalizuj
window-maximize = Maksymalizuj
window-restore = Przywróć
window-close = Zamknij
keyboard-musical-typing-on = Klawiatura muzyczna jest włączona
keyboard-octave-down = Oktawa niżej
keyboard-octave-up = Oktawa wyżej
keyboard-octave-description = Klawisze strzałek robią to samo, gdy klawiatura muzyczna jest włączona.
keyboard-midi-none-description = Podłącz ją: zostanie wykryta bez ponownego uruchamiania.
keyboard-midi-problem-description = Wejścia MIDI nie da się teraz użyć, więc żadna klawiatura MIDI tu nie gra. Morvalet sprawdza ponownie co minutę.
keyboard-midi-connected-description = Gra na zaznaczonej ścieżce z prawdziwą dynamiką i własnym pedałem sustain.
dialog-close = Zamknij
shortcuts-search = Znajdź polecenie lub klawisz
shortcuts-no-match = Żadne polecenie nie pasuje do „{ $query }”.
shortcuts-saved = Zapisano na tym komputerze.
shortcuts-press-the-keys = Naciśnij nowe klawisze
shortcuts-escape-keeps = Esc zachowuje obecny.
export-span = { $from } do { $to } · { $length }
export-whole-song-detail = { $span }, plus wybrzmiewający ogon
export-24-bit-detail = Otwiera się wszędzie. Wszystko powyżej 0 dB zostaje obcięte.
export-32-bit-float-detail = Zachowuje szczyty powyżej 0 dB, do dalszego miksowania lub masteringu.
export-rendering = Renderowanie · { $percent }%
export-failed = Eksport nie powiódł się: { $reason }
export-again = Eksportuj ponownie
export-note = Wyciszone ścieżki są pomijane.
export-loudness = Głośność
export-as-it-is = Bez zmian
export-as-it-is-detail = Poziom zostaje dokładnie taki, jak brzmi tutaj.
export-streaming = Do streamingu
export-streaming-detail = Ustawione na -14 LUFS, przy których serwisy odtwarzają utwory, szczyty poniżej -1 dB. Nie dodaje się limitera.
export-files = Pliki
export-mix-only = Miks
export-mix-only-detail = Jeden plik całego utworu.
export-stems = Miks i jego części
export-stems-detail = Dodatkowo plik dla każdej ścieżki najwyższego poziomu, tak długi jak miks: razem dają miks.
open-project-browse = Przeglądaj…
instrument-custom-synth = Własny syntezator
instrument-custom-synth-description = Edytowane brzmienie syntezatora
instrument-synth-drums-description = Syntezowany zestaw perkusyjny na klawiszach General MIDI
instrument-group-keys = Klawiszowe
instrument-group-strings = Smyczki
instrument-group-winds = Dęte
instrument-group-mallets = Sztabkowe
instrument-group-plucked = Szarpane
inspector-section-drums = Perkusja
tooltip-learn-more = Dowiedz się więcej
product-wordmark = morvalet
start-section-start = Zacznij
start-section-recent = Ostatnie projekty
start-recent-none = Projekty, które otworzysz, pojawiają się tutaj.
start-recent-missing = Brak
start-recent-missing-description = Nie ma go już wśród twoich projektów: został usunięty albo jest na innym komputerze. Przywróć go z Projektów albo usuń z listy.
start-recent-remove = Usuń z listy
start-recent-remove-description = Sam projekt zostaje na dysku.
start-menu = Skróty i ustawienia
start-drop-needs-project = Najpierw otwórz lub utwórz projekt, a potem upuść na nim audio.

## Jobs and take/project sentences

process-saving-take = Zapisywanie ujęcia
undo-nothing-left = Z „{ $edit }” nie zostało nic do cofnięcia: od tego czasu to się zmieniło
undo-refused = Nie można cofnąć „{ $edit }”: od tego czasu coś na tym zbudowano. Cofanie przechodzi do wcześniejszej zmiany
redo-refused = Nie można tego ponowić: od tego czasu coś na tym zbudowano
dialog-already-open = Okno wyboru pliku jest już otwarte. Najpierw odpowiedz w nim lub je zamknij
dialog-answer-for-another-project = To wybrano dla innego projektu, który nie jest już otwarty. Nic nie zrobiono
status-file-chooser-failed = Nie udało się otworzyć okna wyboru pliku: { $reason }
job-cancelled-on-leaving = Anulowano przy zamykaniu projektu: { $name }
process-tidying-store = Porządkowanie starej historii
process-recovering-take = Odzyskiwanie ujęcia
process-opening = Otwieranie: { $name }
process-saving-copy = Zapisywanie kopii: { $name }
process-reading-projects = Odczytywanie projektów
process-renaming-project = Zmiana nazwy: { $name }
process-exporting-projects = Eksportowanie projektów
process-writing = Zapisywanie: { $name }
process-importing = Importowanie: { $name }
process-scanning-plugins = Szukanie wtyczek
process-loading-plugin = Wczytywanie: { $name }
status-plugin-not-found = Wtyczki nie ma już na tym komputerze.
process-importing-files = Importowanie plików: { $count }
process-pasting = Przenoszenie nagrań tego, co skopiowano
status-copy-saved = Kopię zapisano jako { $path }
status-take-recovered = Odzyskano ujęcie, które było nagrywane, gdy studio ostatnio się zatrzymało
status-project-recovered = Części tego projektu nie udało się odczytać z dysku (utracone zmiany: { $edits }, utracone nagrania: { $recordings }). To, co udało się odczytać, jest otwarte jako nowy projekt, { $name }. Uszkodzonego folderu nie zmieniono
status-project-was-a-copy = Ten folder jest kopią projektu, który wciąż jest na tym komputerze. Teraz jest osobnym projektem: co tu zrobisz, zostaje tutaj, a oryginał jest taki, jak był
status-job-for-another-project = Coś zakończyło się dla projektu, który nie jest już otwarty; nic nie zmieniono
status-input-lost = Urządzenie wejściowe zniknęło; ujęcie kończy się tam, gdzie się zatrzymało
status-close-refused = Nie zamknięto: nie udało się zapisać projektu ({ $reason }). Zamknij ponownie, aby wyjść bez zapisywania.
status-close-refused-work = Nie zamknięto: praca wciąż trwa ({ $jobs }). Zamknij ponownie, aby ją anulować i wyjść.
status-export-instrument-loading = { $instrument } wciąż się wczytuje; wyeksportuj ponownie, gdy skończy
status-export-instrument-missing = { $instrument } nie ma na tym komputerze i brakuje go w wyeksportowanym pliku
export-silent-not-installed = { $instrument } milczy w pliku: nie ma go na tym komputerze.
export-silent-unreachable = { $instrument } milczy w pliku: biblioteka instrumentów jest nieosiągalna.
export-silent-failed = { $instrument } milczy w pliku: nie udało się wczytać jego nagrań.
export-silent-plugin-not-finite = { $plugin } na ścieżce { $track } milczy w niektórych miejscach pliku: wydał nieprawidłowe próbki, po raz pierwszy w { $time }.
export-silent-plugin-failed = { $plugin } na ścieżce { $track } milczy w niektórych miejscach pliku: zgłosił błąd podczas odtwarzania, po raz pierwszy w { $time }.
status-export-silent = Wyeksportowano { $name }. Jest cisza, więc nie było czego mierzyć.
status-export-measured = Wyeksportowano { $name } przy { $loudness } LUFS, ze szczytami na { $peak } dB.
status-export-turned-down = Wyeksportowano { $name }, ściszone o { $change } dB do { $loudness } LUFS, tak jak zrobiłyby serwisy streamingowe.
status-export-turned-up = Wyeksportowano { $name }, pogłośnione o { $change } dB do { $loudness } LUFS.
status-export-short = Wyeksportowano { $name } przy { $loudness } LUFS: { $short } dB ciszej, niż odtwarza streaming, bo dalsze pogłośnienie spowodowałoby przesterowanie. Limiter na masterze sprawi, że będzie głośniej.
status-export-clips = Wyeksportowano { $name }, ale przekracza pełną skalę o { $over } dB i przesterowuje. Ścisz master albo wstaw na niego limiter.
status-export-clips-track = Wyeksportowano { $name }, ale przekracza pełną skalę o { $over } dB i przesterowuje. Najgłośniejsza ścieżka to { $track }. Ścisz master albo wstaw na niego limiter.

# Commands a view runs on the thing it names
command-transport-play = Odtwórz
command-transport-record = Nagrywaj
command-transport-stop = Zatrzymaj
command-transport-seek = Przesuń kursor odtwarzania
command-track-add = Dodaj ścieżkę
command-device-add-plugin = Dodaj wtyczkę
command-device-open-window = Otwórz okno wtyczki
command-device-restart-plugin = Uruchom ponownie wtyczkę
command-sample-place = Umieść sampel
command-project-export-start = Eksportuj
command-project-open-folder = Otwórz folder
command-process-cancel = Anuluj
command-settings-change = Zmień ustawienie
status-needs-telling = { $name }: nie wskazano, na czym działać

## Devices of a track

device-synth-description = Wbudowany syntezator: kilka pokręteł, od miękkich padów po ostre leady.
device-sampler-description = Gra nagrane instrumenty: każdy klawisz gra nagrania prawdziwego instrumentu.
device-sampler-instrument-description = Nagrany instrument, na którym gra ten sampler.
synth-waveform = Kształt fali
synth-waveform-description = Podstawowy kształt dźwięku, od gładkiego po brzęczący.
synth-preset = Preset
synth-preset-description = Punkt wyjścia dla pokręteł syntezatora.
device-plugin = Wtyczka
plugin-knob-description = Ustawienie tej wtyczki. Przeciągnij, aby je zmienić.
device-plugin-description = Wtyczka zainstalowana na tym komputerze, działająca we własnym procesie.
device-reverb = Pogłos
device-reverb-description = Umieszcza dźwięk w pomieszczeniu, od małej kabiny po dużą salę.
reverb-mix = Miks
reverb-mix-description = Ile pomieszczenia słychać w stosunku do suchego dźwięku.
reverb-decay = Czas pogłosu
reverb-decay-description = Jak długo pomieszczenie brzmi po ustaniu dźwięku.
reverb-pre-delay = Wstępne opóźnienie
reverb-pre-delay-description = Krótka chwila, zanim pomieszczenie odpowie, co utrzymuje dźwięk czystym.
reverb-brightness = Jasność
reverb-brightness-description = Jak jasno lub ciemno brzmi pomieszczenie.
device-equalizer = EQ
device-equalizer-description = Podbija lub obniża zakresy częstotliwości, aby kształtować barwę.
eq-band-1 = Pasmo 1
eq-band-2 = Pasmo 2
eq-band-3 = Pasmo 3
eq-band-4 = Pasmo 4
eq-band-5 = Pasmo 5
eq-band-6 = Pasmo 6
eq-on = Włączone
eq-on-description = Włącza lub wyłącza to pasmo.
eq-shape = Kształt
eq-shape-description = Jak pasmo zmienia dźwięk: dzwon, półka albo odcięcie.
eq-shape-bell = Dzwon
eq-shape-low-shelf = Półka niska
eq-shape-high-shelf = Półka wysoka
eq-shape-low-cut = Odcięcie niskich
eq-shape-high-cut = Odcięcie wysokich
eq-frequency = Częstotliwość
eq-frequency-description = Częstotliwość, wokół której działa to pasmo.
eq-gain = Wzmocnienie
eq-gain-description = Jak bardzo pasmo podbija lub obniża swoje częstotliwości.
eq-width = Szerokość
eq-width-description = Jak szeroki zakres częstotliwości zmienia pasmo.
eq-spectrum-description = Częstotliwości dźwięku podczas odtwarzania, przed korektorem i po nim.
device-compressor = Kompresor
device-compressor-description = Ścisza głośne fragmenty, aby dźwięk był bardziej wyrównany.
compressor-threshold = Próg
compressor-threshold-description = Poziom, powyżej którego dźwięk jest ściszany.
compressor-ratio = Stosunek
compressor-ratio-description = Jak mocno ściszany jest dźwięk powyżej progu.
compressor-attack = Atak
compressor-attack-description = Jak szybko kompresor reaguje na głośny dźwięk.
compressor-release = Powrót
compressor-release-description = Jak szybko puszcza, gdy dźwięk znów jest cichszy.
compressor-gain = Wzmocnienie
compressor-gain-description = Podnosi wynik z powrotem po kompresji.
compressor-mix = Miks
compressor-mix-description = Ile skompresowanego dźwięku miesza się z oryginałem.
compressor-source = Słuchaj
compressor-source-description = Ścieżka, której poziom steruje kompresorem. Nic oznacza tę samą ścieżkę.
compressor-listen-low-cut = Ignoruj niskie
compressor-listen-low-cut-description = Pozwala kompresorowi pomijać najniższe częstotliwości, aby bas nie wywoływał pompowania.
compressor-reduction-description = Jak bardzo kompresor ścisza teraz dźwięk.
device-ducker = Ducker
device-ducker-description = Ścisza tę ścieżkę, gdy gra inna, aby zrobić jej miejsce.
ducker-source = Źródło
ducker-source-description = Ścieżka, która ścisza tę.
ducker-amount = Ilość
ducker-amount-description = Jak bardzo ta ścieżka jest ściszana.
ducker-release = Powrót
ducker-release-description = Jak szybko ścieżka wraca do głośności.
ducker-reduction-description = Jak bardzo ducker ścisza teraz dźwięk.
device-gate = Bramka
device-gate-description = Wycisza dźwięk między fragmentami, które są wystarczająco głośne.
gate-threshold = Próg
gate-threshold-description = Dźwięk cichszy od tego zostaje wyciszony.
gate-attack = Atak
gate-attack-description = Jak szybko bramka się otwiera.
gate-hold = Przytrzymanie
gate-hold-description = Jak długo bramka pozostaje otwarta, gdy dźwięk spadnie poniżej progu.
gate-release = Powrót
gate-release-description = Jak szybko bramka się zamyka.
gate-range = Zakres
gate-range-description = Jak bardzo bramka ścisza dźwięk, gdy jest zamknięta.
gate-reduction-description = Jak bardzo bramka ścisza teraz dźwięk.
device-limiter = Limiter
device-limiter-description = Trzyma szczyty poniżej sufitu, aby dźwięk nigdy nie przesterował.
limiter-gain = Wzmocnienie
limiter-gain-description = Podnosi dźwięk przed limitowaniem, dla głośniejszego wyniku.
limiter-ceiling = Sufit
limiter-ceiling-description = Najwyższy poziom, jaki osiąga wyjście.
limiter-release = Powrót
limiter-release-description = Jak szybko limiter puszcza po szczycie.
limiter-reduction-description = Jak bardzo limiter ścisza teraz dźwięk.
device-delay = Opóźnienie
device-delay-description = Powtarza dźwięk jako echa.
delay-time = Czas
delay-time-description = Czas między echami, w krokach miary.
delay-time-1-32 = 1/32
delay-time-1-16-triplet = 1/16 triola
delay-time-1-16 = 1/16
delay-time-1-8-triplet = 1/8 triola
delay-time-1-16-dotted = 1/16 z kropką
delay-time-1-8 = 1/8
delay-time-1-4-triplet = 1/4 triola
delay-time-1-8-dotted = 1/8 z kropką
delay-time-1-4 = 1/4
delay-time-1-4-dotted = 1/4 z kropką
delay-time-1-2 = 1/2
delay-feedback = Sprzężenie
delay-feedback-description = Ile ech następuje: więcej sprzężenia, dłuższe ogony.
delay-mix = Miks
delay-mix-description = Jak głośne są echa w stosunku do oryginału.
delay-tone = Barwa
delay-tone-description = Ciemniejsze albo jaśniejsze echa.
delay-stereo = Z boku na bok
delay-stereo-description = Pozwala echom odbijać się między lewą a prawą stroną.
device-filter = Filtr
device-filter-description = Odcina wysokie lub niskie częstotliwości.
filter-shape = Kształt
filter-shape-description = Które częstotliwości przechodzą: niskie, wysokie albo pasmo.
filter-shape-low-pass = Dolnoprzepustowy
filter-shape-high-pass = Górnoprzepustowy
filter-shape-band-pass = Pasmowoprzepustowy
filter-shape-notch = Pasmowozaporowy
filter-frequency = Częstotliwość
filter-frequency-description = Gdzie filtr zaczyna odcinać.
filter-resonance = Rezonans
filter-resonance-description = Podbija częstotliwości wokół odcięcia, dla ostrzejszego brzmienia.
device-drive = Przester
device-drive-description = Dodaje ciepła, szorstkości lub fuzzu, mocniej przesterowując dźwięk.
drive-amount = Ilość
drive-amount-description = Jak mocno dźwięk jest przesterowany.
drive-shape = Kształt
drive-shape-description = Charakter przesteru: miękki, taśma, lampa albo fuzz.
drive-shape-soft = Miękki
drive-shape-tape = Taśma
drive-shape-tube = Lampa
drive-shape-fuzz = Fuzz
drive-tone = Barwa
drive-tone-description = Ciemniejszy albo jaśniejszy przester.
drive-mix = Miks
drive-mix-description = Ile przesterowanego dźwięku miesza się z oryginałem.
device-chorus = Chorus
device-chorus-description = Pogrubia dźwięk lekko poruszającymi się kopiami samego siebie.
chorus-rate = Szybkość
chorus-rate-description = Jak szybko poruszają się kopie.
chorus-depth = Głębokość
chorus-depth-description = Jak daleko poruszają się kopie.
chorus-feedback = Sprzężenie
chorus-feedback-description = Zawraca kopie dla mocniejszego dźwięku, jak odrzutowiec.
chorus-mix = Miks
chorus-mix-description = Ile kopii słychać w stosunku do oryginału.
device-utility = Narzędzie
device-utility-description = Poziom, panorama, szerokość, mono i faza w jednym miejscu.
utility-gain = Wzmocnienie
utility-gain-description = Podgłaśnia lub ścisza dźwięk.
utility-pan = Panorama
utility-pan-description = Przesuwa dźwięk między lewą a prawą stroną.
utility-width = Szerokość
utility-width-description = Zwęża obraz stereo w stronę mono albo go poszerza.
utility-mono = Mono
utility-mono-description = Odtwarza dźwięk w mono, aby sprawdzić, jak się trzyma.
utility-phase = Faza
utility-phase-description = Odwraca fazę dźwięku.
utility-mono-below = Mono poniżej
utility-mono-below-description = Zamienia w mono częstotliwości poniżej tej, co trzyma bas stabilnie.
mixer-loudness-song = Głośność utworu
mixer-loudness-song-description = Jak głośny był utwór od początku odtwarzania, w LUFS, mierze używanej przez serwisy streamingowe.
mixer-loudness-now = Głośność teraz
mixer-loudness-now-description = Jak głośne są ostatnie trzy sekundy, według tej samej miary.
mixer-true-peak = Szczyt rzeczywisty
mixer-true-peak-description = Najwyższy szczyt od początku odtwarzania. Powyżej -1 dB utwór może przesterować po zamianie na MP3 lub w streamingu.
mixer-overs = Przesterowania
mixer-overs-description = Ile razy master przekroczył 0 dB, co wyeksportowany plik płasko obcina. Kliknij, aby liczyć od zera.
mixer-mono-on = Mono
mixer-mono-off = Stereo
mixer-mono-description = Odtwarza cały miks w mono, aby go sprawdzić. W utworze nic się nie zmienia.
mixer-spectrum = Widmo
mixer-spectrum-description = Częstotliwości mastera podczas odtwarzania.
device-source-none = Nic
device-source-removed = Usunięta ścieżka
device-source-none-description = Wybierz ścieżkę, której dźwięk steruje tym urządzeniem.
device-presets = Presety
device-presets-description = Punkty wyjścia dla pokręteł tego urządzenia.
preset-eq-clear-the-rumble = Usuń dudnienie
preset-eq-tighten-a-kick = Ujędrnij stopę
preset-eq-air-on-a-vocal = Powietrze w wokalu
preset-eq-less-mud = Mniej błota
preset-eq-soften-the-top = Złagodź górę
preset-compressor-even-out-a-vocal = Wyrównaj wokal
preset-compressor-punchy-drums = Mocna perkusja
preset-compressor-steady-bass = Równy bas
preset-compressor-body-underneath = Dół pod spodem
preset-compressor-glue-the-mix = Sklej miks
preset-ducker-room-for-the-kick = Miejsce dla stopy
preset-ducker-pumping = Pompowanie
preset-ducker-under-the-voice = Pod głosem
preset-gate-tight-drum = Zwarty bęben
preset-gate-quiet-between-phrases = Cisza między frazami
preset-gate-silence-the-amp = Ucisz wzmacniacz
preset-limiter-catch-the-peaks = Złap szczyty
preset-limiter-louder = Głośniej
preset-limiter-loud = Głośno
preset-delay-slap-behind-the-voice = Slap za głosem
preset-delay-dotted-eighth = Ósemka z kropką
preset-delay-side-to-side = Z boku na bok
preset-delay-long-dark-trail = Długi ciemny ogon
preset-filter-dark-and-distant = Ciemno i daleko
preset-filter-telephone = Telefon
preset-filter-thin = Cienko
preset-filter-ready-to-sweep = Gotowy do przestrajania
preset-drive-a-little-warmth = Trochę ciepła
preset-drive-thicker-bass = Grubszy bas
preset-drive-crunch = Chrupnięcie
preset-drive-fuzz = Fuzz
preset-chorus-gentle-widening = Łagodne poszerzenie
preset-chorus-lush = Bujny
preset-chorus-wobble = Falowanie
preset-chorus-jet = Odrzutowiec
preset-utility-check-in-mono = Sprawdź w mono
preset-utility-wider = Szerzej
preset-utility-flip-the-phase = Odwróć fazę
preset-reverb-small-room = Mały pokój
preset-reverb-warm-hall = Ciepła sala
preset-reverb-behind-the-voice = Za głosem
preset-reverb-far-away = Daleko
inspector-add-effect = Dodaj efekt
inspector-add-effect-description = Dodaje efekt na końcu łańcucha tej ścieżki.
inspector-more = Więcej
inspector-more-description = Pokazuje wszystkie pokrętła tego urządzenia.
inspector-fewer = Mniej
inspector-fewer-description = Pokazuje tylko główne pokrętła tego urządzenia.
device-bypass = Wyłącz
device-turn-on = Włącz
device-remove = Usuń
device-move-hint = Przeciągnij, aby przesunąć je w łańcuchu.
device-load-description = { $load } każdego bloku audio przypada na to urządzenie. Gdy dźwięk trzeszczy, urządzenie o największym udziale należy wyłączyć lub zastąpić.
knob-automation-hint = Alt+kliknięcie daje temu pokrętłu krzywą, by mogło się zmieniać w czasie.
automation-lane-hint = Kliknij dwukrotnie, aby postawić punkt, przeciągnij punkt, aby go przesunąć, kliknij dwukrotnie punkt, aby go usunąć. Punkty przyciągają się do siatki; przytrzymaj { $key }, aby postawić punkt swobodnie.

## Audio clips

clip-play-as-recorded = Odtwarzaj tak, jak nagrano
clip-follow-tempo = Podążaj za tempem utworu
clip-follow-tempo-repitched = Podążaj za tempem utworu, zmieniając wysokość
clip-tempo-halve = Zmniejsz o połowę tempo nagrania
clip-tempo-double = Podwój tempo nagrania
clip-tempo-from-song = Przyjmij tempo utworu
clip-tempo-type = Wpisz tempo nagrania…
clip-transpose-up = Transponuj o półton w górę
clip-transpose-down = Transponuj o półton w dół
clip-louder = Podnieś poziom klipu o 1 dB
clip-quieter = Obniż poziom klipu o 1 dB
clip-reverse = Odwróć
clip-fade-in-command = Wejście do kursora odtwarzania
clip-fade-out-command = Wyciszenie od kursora odtwarzania
clip-fades-clear-command = Usuń przejścia
clip-audio-group-tempo = Tempo
clip-audio-group-sound = Dźwięk
clip-audio-group-fades = Przejścia
clip-audio-as-recorded = Jak nagrano
clip-audio-as-recorded-description = Nagranie gra we własnym tempie, niezależnie od tempa utworu.
clip-audio-follow = Podążaj za tempem
clip-audio-follow-description = Nagranie jest rozciągane, aby podążać za tempem utworu, z zachowaniem wysokości.
clip-audio-follow-repitched = Podążaj za tempem, zmień wysokość
clip-audio-follow-repitched-description = Nagranie podąża za tempem utworu, grając szybciej lub wolniej, więc jego wysokość zmienia się razem z nim.
clip-audio-tempo-halve = Połowa
clip-audio-tempo-halve-description = Przyjmuje jako tempo nagrania połowę dotychczasowego.
clip-audio-tempo-double = Podwójnie
clip-audio-tempo-double-description = Przyjmuje jako tempo nagrania dwukrotność dotychczasowego.
clip-audio-tempo-type = Wpisz…
clip-audio-tempo-type-description = Wpisz tempo, w jakim nagranie zostało zagrane.
recording-tempo-title = Tempo nagrania
recording-tempo-explanation = Tempo, w jakim zagrano to nagranie, w uderzeniach na minutę.
recording-tempo-keep = Zachowaj
tempo-change-title = Zmiana tempa
tempo-change-explanation = Tempo, w jakim utwór gra od tego miejsca, w uderzeniach na minutę.
tempo-change-tag = { $tempo } BPM
tempo-change-add-here = Zmień tempo tutaj…
tempo-change-set = Ustaw tempo…
tempo-change-remove = Usuń zmianę tempa
recording-tempo-refused = Tempo od 20 do 400 BPM, jako liczba: 87 lub 87.5
clip-audio-tempo-from-song = Z utworu
clip-audio-tempo-from-song-description = Przyjmuje tempo utworu jako tempo nagrania.
clip-audio-transpose-up = W górę
clip-audio-transpose-down = W dół
clip-audio-transpose-description = Przesuwa wysokość bez zmiany długości, o maksymalnie dwie oktawy.
clip-audio-louder = Głośniej o 1 dB
clip-audio-quieter = Ciszej
clip-audio-level-description = Zmienia poziom klipu w krokach co 1 dB.
clip-audio-reverse = Odwróć
clip-audio-reverse-description = Odtwarza nagranie od tyłu.
clip-fade-in = Wejście do kursora odtwarzania
clip-fade-in-description = Stopniowo wprowadza klip od jego początku do kursora odtwarzania.
clip-fade-out = Wyciszenie od kursora odtwarzania
clip-fade-out-description = Stopniowo wycisza klip od kursora odtwarzania do jego końca.
clip-fades-clear = Usuń przejścia
clip-fades-clear-description = Usuwa przejścia klipu.
status-clip-tempo-out-of-range = Tempo nagrania mieści się między 20 a 400 BPM.
status-clip-transposed-far = Nagranie można przesunąć najwyżej o dwie oktawy.
status-clip-level-limit = Poziom klipu mieści się między 60 dB w dół a 24 dB w górę.
status-fade-needs-cursor = Ustaw kursor odtwarzania wewnątrz klipu: tam przejście się kończy albo zaczyna.
browser-recording-tempo = { $tempo } BPM
process-fitting-tempo = Dopasowywanie nagrania do tempa
divergences-title = Zmienione w dwóch miejscach
divergences-description = Rzeczy zmienione inaczej na dwóch komputerach. Jedną wersję zachowano; drugą możesz przywrócić.
divergences-none = Nic nie zmieniono jednocześnie w dwóch miejscach.
divergences-note = Utwór zawiera to, co zachowano. Każda odpowiedź jest zmianą: Cofnij ją wycofuje.
divergence-keep = Zostaw bez zmian
divergence-bring-back = Przywróć drugą
status-divergences =
    { $count ->
        [one] { $count } zmiana w dwóch miejscach
        [few] { $count } zmiany w dwóch miejscach
        [many] { $count } zmian w dwóch miejscach
       *[other] { $count } zmiany w dwóch miejscach
    }
divergence-kept-here = Zachowano: { $value }, ustawione na tym komputerze
divergence-kept-elsewhere = Zachowano: { $value }, ustawione na innym komputerze
divergence-other-here = Nie zachowano: { $value }, ustawione na tym komputerze
divergence-other-elsewhere = Nie zachowano: { $value }, ustawione na innym komputerze
divergence-deletion-kept-here = Zachowano: usunięte na tym komputerze
divergence-deletion-kept-elsewhere = Zachowano: usunięte na innym komputerze
divergence-deletion-other-here = Nie zachowano: usunięte na tym komputerze
divergence-deletion-other-elsewhere = Nie zachowano: usunięte na innym komputerze
divergence-instrument-subject = Instrument ścieżki { $track }
divergence-idea-subject = Pomysł „{ $name }”
divergence-idea-kept = Zachowany jako pomysł
divergence-idea-let-go = Porzuć
divergence-idea-other =
    { $count ->
        [one] Nie w utworze: zmiany wprowadzone potem na { $count } innym komputerze
        [few] Nie w utworze: zmiany wprowadzone potem na { $count } innych komputerach
        [many] Nie w utworze: zmiany wprowadzone potem na { $count } innych komputerach
       *[other] Nie w utworze: zmiany wprowadzone potem na { $count } innego komputera
    }
divergence-settled = Rozstrzygnięte: { $subject }
divergence-gone = Ta kwestia jest już rozstrzygnięta
command-view-divergences = Zmienione w dwóch miejscach…
command-divergence-keep = Zachowaj tę wersję
command-divergence-bring-back = Przywróć drugą wersję
clip-consolidate = Połącz w jeden klip
arrangement-consolidate = Połącz w jeden klip
status-consolidate-needs-clips = Zaznacz dwa lub więcej klipów z nutami na jednej ścieżce, aby zrobić z nich jeden klip
status-consolidate-refused = Tych klipów nie da się połączyć w jeden.
history-when-here = { $age } na tym komputerze
history-when-elsewhere = { $age } na innym komputerze
history-last-change = Ostatnia zmiana: { $edit }, { $when }
history-earlier-values = Wcześniejsze wartości
history-no-earlier-values = Nie ma jeszcze wcześniejszych wartości
history-undo-one-device = Cofnij ostatnią zmianę tego urządzenia
history-undo-one-track = Cofnij ostatnią zmianę tej ścieżki
history-undo-one-clip = Cofnij ostatnią zmianę tego klipu
history-undo-one-note = Cofnij ostatnią zmianę tych nut
history-undone-one = Cofnięto „{ $edit }”
history-nothing-of-mine = Nie ma tu nic twojego do cofnięcia: nie zmieniono tego na tym komputerze albo każdą zmianę już cofnięto
history-undo-one-refused = Tej zmiany nie można cofnąć: od tego czasu coś na niej zbudowano
note-title = Notatka dla siebie
note-explanation = Jeden wiersz na następny raz, gdy otworzysz ten projekt.
note-keep = Zachowaj
note-clear = Wyczyść notatkę
command-project-note = Notatka projektu…
bookmark-name = Tu było dobrze { $count }
bookmark-set = Oznaczono „{ $name }” w historii
bookmark-gone = Tej zakładki nie ma już w historii.
bookmark-opened = Praca nad „{ $name }” jako pomysłem; utwór w obecnej postaci jest o jedno polecenie stąd
bookmark-none = Nie ma jeszcze zakładek: naciśnij B tam, gdzie utwór brzmi dobrze
command-history-bookmark = Oznacz tę chwilę
command-history-bookmarks = Zakładki…
command-idea-back-to-song = Wróć do utworu
command-history-try-again-from = Spróbuj ponownie od tego miejsca
command-view-back = Wstecz
command-view-forward = Dalej
drive-level = Poziom
drive-level-description = Poziom po przesterze.
clip-handle-fade-in = Przeciągnij, aby zrobić wejście
clip-handle-fade-out = Przeciągnij, aby zrobić wyciszenie
clip-handle-level = Przeciągnij, aby zmienić poziom klipu

## Plugin window

plugin-window = Okno wtyczki
plugin-window-description = Otwiera własne okno wtyczki albo zamyka je, gdy jest otwarte.
plugin-window-title = { $plugin } na { $track }
plugin-knobs = Wybierz pokrętła…
plugin-knobs-description = Wybierz, które pokrętła wtyczki są pokazane na jej panelu.
plugin-knobs-placeholder = Znajdź pokrętło tej wtyczki
plugin-knobs-no-match = Żadne pokrętło tej wtyczki nie nazywa się „{ $query }”. Niektóre wtyczki nazywają pokrętła tylko w swoim własnym oknie.
plugin-knobs-count =
    { $count ->
        [one] pokrętło
        [few] pokrętła
        [many] pokręteł
       *[other] pokrętła
    }
plugin-knobs-count-more = pokręteł, przewiń, aby zobaczyć więcej
plugin-knobs-run = Pokaż
plugin-knobs-on-face = Pokazane
plugin-knobs-off-face = Niepokazane
plugin-restart = Uruchom ponownie
plugin-restart-description = Uruchamia wtyczkę ponownie z jej ostatnimi ustawieniami.
plugin-listen = Słucha
plugin-listen-description = Ścieżka, której dźwięku słucha ta wtyczka.
plugin-status-starting = Uruchamianie…
plugin-status-missing = Nie zainstalowano na tym komputerze. Utwór zachowuje jej ustawienia.
plugin-status-stopped = Zatrzymano: { $reason }

## Edit kinds

edit-rename-project = Zmiana nazwy projektu
edit-write-note = Zapisanie notatki
edit-set-tempo = Ustawienie tempa
edit-set-time-signature = Ustawienie metrum
edit-set-loop = Ustawienie pętli
edit-toggle-loop = Przełączenie pętli
edit-toggle-metronome = Przełączenie metronomu
edit-set-swing = Ustawienie swingu
edit-set-key = Ustawienie tonacji
edit-add-track = Dodanie ścieżki
edit-delete-track = Usunięcie ścieżki
edit-move-track = Przeniesienie ścieżki
edit-rename-track = Zmiana nazwy ścieżki
edit-set-track-color = Ustawienie koloru ścieżki
edit-set-volume = Ustawienie głośności
edit-set-pan = Ustawienie panoramy
edit-mute = Wyciszenie
edit-solo = Solo
edit-change-instrument = Zmiana instrumentu
edit-change-setting = Zmiana ustawienia
edit-load-starting-point = Wczytanie punktu wyjścia
edit-bypass-device = Wyłączenie urządzenia
edit-add-device = Dodanie urządzenia
edit-add-plugin = Dodanie wtyczki
edit-change-plugin = Zmiana wtyczki
edit-choose-knobs-shown = Wybór pokazanych pokręteł
edit-remove-device = Usunięcie urządzenia
edit-move-device = Przeniesienie urządzenia
edit-replace-device = Zastąpienie urządzenia
edit-write-automation = Zapis automatyki
edit-delete-automation = Usunięcie automatyki
edit-move-automation-point = Przesunięcie punktu automatyki
edit-add-send = Dodanie wysyłki
edit-set-send-level = Ustawienie poziomu wysyłki
edit-remove-send = Usunięcie wysyłki
edit-group-tracks = Grupowanie ścieżek
edit-add-marker = Dodanie znacznika
edit-rename-marker = Zmiana nazwy znacznika
edit-move-marker = Przesunięcie znacznika
edit-remove-marker = Usunięcie znacznika
edit-add-tempo-change = Dodanie zmiany tempa
edit-move-tempo-change = Przesunięcie zmiany tempa
edit-set-tempo-change = Ustawienie zmiany tempa
edit-remove-tempo-change = Usunięcie zmiany tempa
edit-duplicate-track = Powielenie ścieżki
edit-add-shared-reverb = Dodanie wspólnego pogłosu
edit-create-clip = Utworzenie klipu
edit-move-clip = Przesunięcie klipu
edit-trim-clip = Przycięcie klipu
edit-split-clip = Podział klipu
edit-consolidate-clips = Połączenie klipów
edit-duplicate-clip = Powielenie klipu
edit-delete-clip = Usunięcie klipu
edit-rename-clip = Zmiana nazwy klipu
edit-set-clip-level = Ustawienie poziomu klipu
edit-follow-tempo = Podążanie za tempem
edit-set-clip-tempo = Ustawienie tempa klipu
edit-transpose-clip = Transpozycja klipu
edit-reverse-clip = Odwrócenie klipu
edit-fade-clip = Przejście klipu
edit-add-note = Dodanie nuty
edit-delete-notes = Usunięcie nut
edit-move-notes = Przesunięcie nut
edit-resize-notes = Zmiana długości nut
edit-set-velocity = Ustawienie dynamiki
edit-transpose-notes = Transpozycja nut
edit-humanize-notes = Humanizacja nut
edit-quantize-notes = Kwantyzacja nut
edit-paste = Wklejenie
edit-keep-other-version = Zachowanie drugiej wersji
edit-keep-as-is = Pozostawienie bez zmian
edit-restore-earlier-value = Przywrócenie wcześniejszej wartości

# Announcements, replacing this program with a newer version, and the licences
announcement-update = Dostępna jest wersja { $version }
announcement-update-description = Można pobrać nowszą wersję Morvalet.
announcement-newer = To jest nowsza wersja
announcement-newer-description = Ta wersja jest nowsza niż ostatnia ogłoszona.
job-announcements = Sprawdzanie nowości
announcement-replace = Zaktualizuj do wersji { $version }
announcement-replace-description = Pobiera nową wersję i używa jej przy następnym uruchomieniu Morvalet.
announcement-replaced = Wersja { $version } otworzy się przy następnym uruchomieniu Morvalet
announcement-replaced-description = Nowa wersja jest gotowa. Twoje projekty się nie zmieniają.
announcement-replace-failed = Nie udało się zainstalować aktualizacji.
announcement-replace-failed-again = Kliknij, aby spróbować ponownie.
replace-failed-folder = Morvalet nie może zapisywać w { $folder }, folderze, w którym jest jego AppImage. Przenieś AppImage do własnego folderu albo pobierz nową wersję z { $site }.
replace-failed-unreachable = Strona pobierania była nieosiągalna.
replace-failed-incomplete = Pobieranie nie zostało ukończone.
replace-failed-mismatch = Pobrany plik był uszkodzony.
replace-failed-space = Na dysku nie ma dość miejsca.
replace-failed-not-kept = Nie udało się zapisać nowej wersji: { $reason }
job-replacing = Pobieranie Morvalet { $version }
command-help-licences = Licencje
command-help-licences-description = Licencje oprogramowania i dźwięków, z których zbudowano Morvalet
command-group-help = Pomoc

## Start-up failure

startup-failed-title = Nie udało się uruchomić Morvalet
startup-failed-body =
    { $reason }

    Szczegóły są w dzienniku:
    { $path }

## Crash reports

crash-report-title = Morvalet nieoczekiwanie się zamknął
crash-report-sentence-studio = Ostatnio Morvalet nieoczekiwanie się zamknął. Czy może wysłać do Morvalet krótki raport o tym, co się stało? Raport nie zawiera niczego, co wskazuje na ciebie lub twoje projekty.
crash-report-sentence-plugin = Ostatnio wtyczka przestała działać. Czy Morvalet może wysłać do Morvalet krótki raport o tym, co się stało? Raport nie zawiera niczego, co wskazuje na ciebie lub twoje projekty.
crash-report-show = Pokaż dokładnie, co zostałoby wysłane
crash-report-hide = Ukryj, co zostałoby wysłane
crash-report-send = Wyślij raport
crash-report-decline = Nie wysyłaj
crash-report-always = Zawsze wysyłaj
crash-report-never = Nigdy nie wysyłaj
settings-crash-reports = Raporty o awariach
settings-crash-reports-ask = Pytaj
settings-crash-reports-always = Zawsze wysyłaj
settings-crash-reports-never = Nigdy nie wysyłaj
settings-crash-reports-description = Gdy Morvalet nieoczekiwanie się zamknie, może wysłać do Morvalet krótki raport, aby można było usunąć przyczynę. Nie ma w nim nazwiska, projektu ani pliku, a przed wysłaniem możesz go przeczytać.
settings-devices = Urządzenia

## Connected devices

devices-title = Urządzenia
devices-outputs = Wyjścia dźwięku
devices-outputs-description = Gdzie gra Morvalet. Używane jest to, przez które komputer odtwarza dźwięk.
devices-outputs-none = Nie podłączono żadnego wyjścia dźwięku.
devices-inputs = Wejścia dźwięku
devices-inputs-description = Skąd pochodzą nagrania. Wejście wybierasz w Ustawieniach.
devices-inputs-none = Nie podłączono żadnego wejścia dźwięku.
devices-midi = Urządzenia MIDI
devices-midi-description = Podłączone klawiatury i kontrolery. Ich nuty grają na zaznaczonej ścieżce instrumentu.
devices-midi-none = Nie podłączono żadnego urządzenia MIDI.
devices-in-use = W użyciu
devices-channels =
    { $number ->
        [one] { $number } kanał
        [few] { $number } kanały
        [many] { $number } kanałów
       *[other] { $number } kanału
    }
device-error-none = żadne urządzenie nie jest podłączone
device-error-gone = urządzenie { $name } nie jest już podłączone
device-error-unsupported = urządzenie nie może tak działać: { $reason }
device-error-system = system zgłosił problem: { $reason }
device-error-midi-unavailable = system zgłosił problem: nie udało się uruchomić MIDI
device-error-port = { $port }: { $reason }

## Storage

storage-total = Morvalet przechowuje { $size } na tym komputerze
storage-other = Wszystko inne
storage-clear = Wyczyść
storage-projects = Projekty
storage-projects-description = Twoje utwory, przechowywane przez Morvalet w { $place }. Odinstalowanie Morvalet zostawia je tam; przed ponowną instalacją systemu lub przejściem na inny komputer wyeksportuj je.
storage-projects-show = Pokaż
storage-projects-show-description = Otwiera folder, w którym Morvalet przechowuje twoje projekty.
storage-projects-export-all = Eksportuj wszystkie…
storage-projects-export-all-description = Zapisuje każdy projekt wraz z nagraniami jako osobny plik .morvalet w wybranym folderze.
storage-journal = Dziennik
storage-journal-description = Krótki zapis tego, co robił Morvalet, przechowywany, aby pomóc znaleźć problem. Nie zawiera muzyki ani dźwięku.
storage-crash-reports = Raporty o awariach
storage-crash-reports-description = Raporty z sytuacji, gdy Morvalet nieoczekiwanie się zamknął, czekające na wysłanie. Wyczyszczone nigdy nie zostaną wysłane.
storage-prepared = Rozciągnięte nagrania
storage-prepared-description = Nagrania dopasowane do tempa twojego utworu, przechowywane w otwartym projekcie, aby nie trzeba było ich tworzyć od nowa. Są tworzone ponownie, gdy są potrzebne.
storage-listening = Co usłyszał Morvalet
storage-listening-description = Tempo i tonacja, które Morvalet znalazł w nagraniach otwartego projektu. Są wyszukiwane ponownie, gdy są potrzebne.
storage-plugins = Lista wtyczek
storage-plugins-description = Wtyczki znalezione na tym komputerze. Morvalet szuka ich ponownie przy następnym uruchomieniu.
storage-instruments = Instrumenty
storage-instruments-description = Pobrane przez ciebie instrumenty. Morvalet nigdy ich nie czyści: należą do ciebie.

## Runaway output

status-audio-runaway = Dźwięk wyciszono na chwilę, bo wyjście stało się o wiele za głośne, aby chronić twoje uszy i głośniki. Prawdopodobną przyczyną jest wtyczka lub efekt.

## Graphics

graphics-none = Morvalet nie znalazł karty graficznej, którą mógłby rysować. Może brakować sterownika grafiki albo jest on za stary: zainstaluj najnowszy dla grafiki twojego komputera, a potem uruchom Morvalet ponownie. ({ $reason })

## Failures in the status bar

status-settings-not-saved = Nie udało się zapisać ustawień: { $reason }
status-recent-not-saved = Nie udało się zapisać listy ostatnich projektów: { $reason }
status-key-bindings-not-saved = Nie udało się zapisać przypisań klawiszy: { $reason }
status-shortcut-without-project = { $name } to tylko skrót: samego projektu nie ma na tym komputerze. Aby przenieść projekt na inny komputer, wyeksportuj go z Morvalet (Projekty, Eksportuj…) i otwórz ten plik tam.
status-shortcut-newer = Ten skrót utworzono w nowszym Morvalet ({ $version }). Zaktualizuj Morvalet, aby go otworzyć.
status-shortcut-unreadable = Nie udało się odczytać tego skrótu: { $reason }
status-shortcut-created = Skrót do projektu zapisano jako { $path }. Kliknij go dwukrotnie, aby otworzyć projekt.
status-shortcut-not-created = Nie utworzono skrótu: { $reason }
status-shortcut-needs-a-kept-project = Ten projekt nie jest przechowywany na tym komputerze, więc skrót nie miałby czego otworzyć.
status-project-name-empty = Projekt potrzebuje nazwy; nazwa została bez zmian.
status-projects-exported =
    { $count ->
        [one] Wyeksportowano jeden projekt do { $folder }.
        [few] Wyeksportowano { $count } projekty do { $folder }.
        [many] Wyeksportowano { $count } projektów do { $folder }.
       *[other] Wyeksportowano { $count } projektu do { $folder }.
    }
status-no-projects-to-export = Nie ma jeszcze projektów do wyeksportowania.
status-project-deleted = Usunięto { $name }. Można go przywrócić z Projektów przez 30 dni.
status-project-not-deleted = Nie usunięto { $name }: { $reason }
status-open-project-not-deleted = Otwarty projekt nie zostaje usunięty. Najpierw go zamknij, a potem usuń z Projektów.
status-project-restored = { $name } jest z powrotem wśród twoich projektów.
status-project-not-restored = Nie przywrócono { $name }: { $reason }
status-shortcut-to-deleted-project = { $name } usunięto z tego komputera. Przywróć go z Projektów, aby go otworzyć.
status-project-not-exported = Nie wyeksportowano { $name }: { $reason }
status-cannot-show-on-disk = Nie udało się pokazać folderu: { $reason }
status-project-not-saved-first = Nie udało się najpierw zapisać projektu, więc nic nie zrobiono: { $reason }
status-project-stays-open = Projekt zostaje otwarty, nie udało się go zapisać: { $reason }
status-demo-not-built = Nie udało się zbudować dema: { $reason }
status-refused = Odmówiono: { $reason }
status-link-not-opened = Nie udało się otworzyć { $path }: { $reason }
status-file-not-supported = { $path } nie jest ani audio, ani projektem.
status-take-gap =
    { $number ->
        [one] Ujęcie ma lukę: { $number } ramka zginęła, gdy komputer był zajęty.
        [few] Ujęcie ma lukę: { $number } ramki zginęły, gdy komputer był zajęty.
        [many] Ujęcie ma lukę: { $number } ramek zginęło, gdy komputer był zajęty.
       *[other] Ujęcie ma lukę: { $number } ramki zginęło, gdy komputer był zajęty.
    }
status-take-short = Ujęcie jest krótsze niż to, co zaśpiewano: { $reason }
status-select-track-to-record = Zaznacz ścieżkę, na której nagrywać.
status-take-empty = Nic nie zagrano, więc nie utworzono klipu.
status-take-notes-dropped =
    { $count ->
        [one] { $count } nuta poza granicą ujęcia nie została zachowana.
        [few] { $count } nuty poza granicą ujęcia nie zostały zachowane.
        [many] { $count } nut poza granicą ujęcia nie zostało zachowanych.
       *[other] { $count } nuty poza granicą ujęcia nie zostało zachowane.
    }
status-select-instrument-to-capture = Najpierw zaznacz ścieżkę instrumentu, na której grałeś.
status-count-in-off = Ujęcia zaczynają się od razu, bez odliczania
status-count-in-bars =
    { $count ->
        [one] Ujęcia zaczynają się po jednym takcie odliczania
        [few] Ujęcia zaczynają się po { $count } taktach odliczania
        [many] Ujęcia zaczynają się po { $count } taktach odliczania
       *[other] Ujęcia zaczynają się po { $count } taktu odliczania
    }
status-nothing-to-capture = Ostatnio nic nie zagrano na tej ścieżce.
status-capture-while-recording = Najpierw zatrzymaj ujęcie: zachować można tylko to, co zagrano poza ujęciem.
status-inputs-not-listed = Nie udało się wyświetlić listy wejść: { $reason }
status-devices-not-listed = Nie udało się wyświetlić listy urządzeń: { $reason }
status-recording-kept = { $reason }. To, co nagrano, zostaje zachowane i wróci przy następnym otwarciu projektu.
status-plugin-file-skipped = Pominięto plik wtyczki { $path }. { $reason }

## Account and sync

command-group-account = Konto
command-account-connect = Połącz z kontem…
command-account-disconnect = Odłącz ten komputer od konta
command-account-send-code = Wyślij kod logowania
command-account-enter-code = Wpisz kod…
command-account-change-address = Użyj innego adresu e-mail
command-account-stop-signing-in = Przerwij logowanie
command-project-keep-in-sync = Synchronizuj
command-project-keep-in-sync-description = Wysyłaj ten projekt na konto i pobieraj zmiany z innych komputerów
command-project-sync-now = Synchronizuj teraz
command-project-sync-now-description = Pobierz zmiany z innych komputerów i wyślij swoje
command-project-bring-from-account = Pobierz projekt z konta
process-synchronising = Synchronizowanie: { $name }
process-downloading-project = Pobieranie: { $name }
process-sync-name = Synchronizacja
settings-category-account = Konto
settings-account = Twoje konto
settings-account-hint = Połącz ten komputer, aby synchronizować projekty z innymi komputerami. Morvalet działa w pełni i bez tego.
settings-account-not-connected = Niepołączono
settings-account-connected = Połączono jako { $email }
settings-account-connected-unknown = Połączono
settings-account-email = Twój adres e-mail
settings-account-email-hint = Morvalet wysyła na ten adres sześciocyfrowy kod. Nie ma hasła, a adres bez konta dostaje konto.
settings-account-code = Kod z e-maila
settings-account-code-hint = Sześć cyfr, które Morvalet wysłał ci e-mailem. Kod działa raz, przez 10 minut.
settings-account-send-code = Wyślij kod
settings-account-send-new-code = Wyślij nowy kod
settings-account-change-address = Zmień adres
settings-account-sign-in = Zaloguj się
settings-account-stop = Przerwij
settings-account-sending = Wysyłanie kodu…
settings-account-code-sent = Wysłano kod na { $email }
settings-account-checking = Sprawdzanie kodu…
settings-account-sign-in-description = Wpisz adres, którym się logujesz, a Morvalet wyśle ci e-mailem sześciocyfrowy kod. Nie ma hasła, a adres bez konta je dostanie. Do tworzenia muzyki konto nie jest potrzebne.
settings-account-sending-description = Trwa prośba do konta o wysłanie kodu. Możesz przerwać i zmienić adres.
settings-account-code-sent-description = Wpisz sześć cyfr z e-maila. Kod działa raz, przez 10 minut. Jeśli nic nie przyjdzie, zajrzyj do spamu albo wyślij nowy kod.
settings-account-checking-description = Sprawdzanie wpisanego kodu.
settings-account-disconnect = Odłącz ten komputer
settings-account-page = Otwórz stronę mojego konta
settings-account-asking = Sprawdzanie planu…
settings-account-plan-until = Twój plan jest opłacony do { $date }.
settings-account-plan-ending = Twój plan kończy się { $date } i nie zostanie odnowiony.
settings-account-plan-payment-failed = Ostatnia płatność nie przeszła. Twój plan działa do { $date }. Zaktualizuj kartę na stronie konta.
settings-account-plan-active = Twój plan jest aktywny.
settings-account-plan-read-only = Twój plan się skończył. Twoje projekty w chmurze są tylko do odczytu do { $date }, potem zostaną usunięte. Projekty na twoich komputerach pozostają nietknięte.
settings-account-plan-read-only-undated = Twój plan się skończył. Twoje projekty w chmurze są tylko do odczytu przez 30 dni, potem zostaną usunięte. Projekty na twoich komputerach pozostają nietknięte.
settings-account-plan-none = Nie masz planu, więc nic się nie synchronizuje. Możesz go wybrać na stronie konta.
settings-account-plan-unchecked = Morvalet nie mógł teraz sprawdzić twojego planu. Zapyta ponownie za minutę.
settings-account-space = Użyto { $used } GB z { $allowed } GB.
settings-account-session-only = Ten komputer nie ma bezpiecznego miejsca na twój klucz, więc pozostajesz połączony do zamknięcia Morvalet. Następnym razem połącz się ponownie.
settings-account-trouble-keeper = Morvalet nie mógł otworzyć menedżera haseł tego komputera. Odblokuj go lub uruchom, a potem połącz się ponownie.
settings-account-trouble-removed = Ten komputer usunięto z twojego konta, więc jest odłączony. Połącz go ponownie, aby kontynuować.
settings-account-trouble-address = To nie wygląda na adres e-mail. Sprawdź go i spróbuj ponownie.
settings-account-trouble-code-shape = Kod ma sześć cyfr, jak w e-mailu.
settings-account-trouble-code-expired = Ten kod wygasł albo został już użyty. Wyślij nowy kod.
settings-account-trouble-attempts = Za dużo błędnych prób dla tego kodu. Wyślij nowy kod.
settings-account-trouble-wrong-code = Ten kod jest nieprawidłowy. Sprawdź e-mail i spróbuj ponownie.
settings-account-trouble-wrong-code-tries =
    { $count ->
        [one] Ten kod jest nieprawidłowy. Zostaje ci jedna próba.
        [few] Ten kod jest nieprawidłowy. Zostają ci { $count } próby.
        [many] Ten kod jest nieprawidłowy. Zostaje ci { $count } prób.
       *[other] Ten kod jest nieprawidłowy. Zostaje ci { $count } próby.
    }
settings-account-trouble-too-many-requests = Za dużo kodów lub prób w tej chwili. Odczekaj chwilę i spróbuj ponownie.
settings-account-trouble-just-sent = Kod został właśnie wysłany. Daj mu pół minuty, a potem wyślij nowy.
settings-account-trouble-too-many = Z twoim kontem jest już połączonych dziesięć komputerów. Usuń jeden na stronie konta, a potem połącz ten.
settings-account-trouble-refused = Twoje konto nie przyjęło tego komputera. Spróbuj ponownie, a jeśli to się powtarza, napisz do nas.
settings-account-trouble-offline = Morvalet nie mógł połączyć się z twoim kontem. Sprawdź połączenie i spróbuj ponownie.
settings-account-trouble-too-old = Ta wersja Morvalet jest za stara, by się połączyć. Zaktualizuj Morvalet i spróbuj ponownie.
settings-account-trouble-no-service = Ta kopia Morvaleta została zbudowana bez usługi kont, więc nie ma się z czym połączyć. Twoje połączenie działa, a do tworzenia muzyki konto nie jest potrzebne.
settings-keep-in-sync = Synchronizuj ten projekt
settings-keep-in-sync-hint = Wysyła ten projekt na konto i pobiera zmiany z innych komputerów. Wyłączone, dopóki tego nie włączysz.
settings-keep-in-sync-description = Wysyła ten projekt na konto i pobiera zmiany z innych komputerów. Synchronizacja jest wyłączona dla każdego projektu, dopóki jej nie włączysz, a każdy projekt zajmuje miejsce na koncie.
settings-keep-in-sync-no-project = Otwórz projekt, aby zdecydować, czy ma być synchronizowany.
settings-account-free-description = Tworzenie muzyki w Morvalet jest bezpłatne i nigdy nie wymaga konta ani połączenia. Plan jest potrzebny tylko do synchronizacji. Gdy plan się skończy, projekty zostają na twoich komputerach, a kopia w chmurze jest przez 30 dni tylko do odczytu, a potem zostaje usunięta.
status-account-connected = Ten komputer jest połączony z twoim kontem.
status-account-disconnected = Ten komputer jest odłączony od twojego konta. Twoje projekty są takie, jak były.
status-account-removed = Ten komputer usunięto z twojego konta, więc jest odłączony. Połącz go ponownie w Ustawieniach, aby kontynuować.
status-sync-needs-a-saved-project = Zapisz projekt, zanim zaczniesz go synchronizować.
status-sync-chosen-not-connected = Najpierw połącz się z kontem, a potem synchronizuj projekt.
status-sync-on = Ten projekt jest synchronizowany.
status-sync-off = Ten projekt nie jest już synchronizowany.
status-sync-not-kept = Nie udało się zapisać ustawienia synchronizacji.
status-sync-done =
    Zsynchronizowano { $name }. Odebrane zmiany: { $received ->
        [0] brak
        [one] 1
        [few] { $received }
        [many] { $received }
       *[other] { $received }
    }. Wysłane zmiany: { $sent ->
        [0] brak
        [one] 1
        [few] { $sent }
        [many] { $sent }
       *[other] { $sent }
    }.
status-sync-up-to-date = { $name } jest aktualny.
status-sync-offline = Morvalet nie może połączyć się z twoim kontem. Pracuj dalej: ten projekt zsynchronizuje się, gdy wrócisz do sieci.
status-download-done = Pobrano { $name }.
status-download-failed = Nie pobrano { $name }: { $reason }
status-download-one-at-a-time = Jedno pobieranie naraz: poczekaj, aż poprzednie się skończy.
status-download-unavailable = Ta kopia Morvaleta nie może pobierać projektów z konta, więc niczego nie pobrano.
download-reason-offline = Morvalet nie mógł połączyć się z twoim kontem.
download-reason-removed = Ten komputer usunięto z twojego konta.
download-reason-no-plan = Pobieranie wymaga planu.
download-reason-update = Projekt wymaga nowszego Morvalet.
download-reason-gone = Projektu nie ma już na twoim koncie.
download-reason-damaged = Projekt na twoim koncie jest uszkodzony.
download-reason-disk = Nie udało się zapisać go na tym komputerze.
download-reason-other = Coś poszło nie tak.
sync-paused-no-plan = Twoje konto nie ma planu, więc ten projekt nie jest synchronizowany. Wybierz plan na stronie konta. Twoja praca na tym komputerze pozostaje nienaruszona.
sync-paused-read-only = Twój plan się skończył, więc zmiany stąd nie są wysyłane. Twoja kopia w chmurze jest tylko do odczytu do { $date }. Odnów plan na stronie konta, aby kontynuować.
sync-paused-read-only-undated = Twój plan się skończył, więc zmiany stąd nie są wysyłane. Odnów plan na stronie konta, aby kontynuować.
sync-paused-full = Twoje miejsce w chmurze jest pełne: { $used } GB z { $allowed } GB. Zwolnij trochę na stronie konta albo wyłącz Synchronizuj dla projektu, którego tam nie potrzebujesz.
sync-paused-full-unknown = Twoje miejsce w chmurze jest pełne. Zwolnij trochę na stronie konta albo wyłącz Synchronizuj dla projektu, którego tam nie potrzebujesz.
sync-paused-studio-too-old = Ta wersja Morvalet jest za stara, aby synchronizować. Zaktualizuj Morvalet, aby kontynuować.
sync-paused-gone = Tego projektu nie ma już na twoim koncie, więc nie jest już synchronizowany.
sync-paused-another-song = Inny utwór na twoim koncie ma tę samą tożsamość co ten projekt, więc ten nie jest już synchronizowany.
sync-paused-limit = Twoje konto osiągnęło limit projektów lub nagrań. Usuń na stronie konta coś, czego już nie potrzebujesz.
sync-paused-damaged = To, co twoje konto wysłało dla tego projektu, nie przeszło sprawdzenia, więc nic z tego nie użyto. Twój projekt jest bez zmian. Spróbuj ponownie Synchronizuj teraz.
sync-paused-newer = Ten projekt zapisał nowszy Morvalet. Zaktualizuj Morvalet, aby go synchronizować.
sync-paused-second-line = Ten projekt wygląda na przywrócony z kopii zapasowej albo skopiowany, a potem zmieniany osobno. Nic nie zostało wysłane i nic nie przepadło. Wyłącz Synchronizuj albo otwórz projekt na komputerze, na którym powstał.
sync-paused-disk = Synchronizacja nie mogła użyć plików tego projektu: { $reason }
sync-paused-refused = Twoje konto nie przyjęło aktualizacji od Morvalet ({ $reason }). Twój projekt jest bez zmian. Spróbuj ponownie Synchronizuj teraz, a jeśli to się powtarza, napisz do nas.
start-cloud-in-account = Na twoim koncie
start-account-sign-in = Zaloguj się
start-account-signing-in = Logowanie…
start-account-signing-in-description = Dokończ logowanie w Ustawieniach.
start-account-sign-in-description = Połącz ten komputer z kontem, aby mieć te same projekty na wszystkich komputerach. Do tworzenia muzyki konto nie jest potrzebne.
start-account-menu = Twoje konto
start-cloud-download = Pobierz
start-cloud-downloading = Pobieranie…
start-cloud-downloading-percent = Pobieranie { $percent }%
