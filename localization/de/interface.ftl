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
track-volume = Lautstärke
track-pan = Panorama
track-add = Hinzufügen

## Common

menu-project = Projekt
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
loading-instrument = { $instrument } wird geladen · { $percent }%

## Palette and dialogs

language-name = Deutsch
