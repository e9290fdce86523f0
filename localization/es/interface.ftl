# Spanish translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Reproducir
transport-stop = Detener
transport-loop = Bucle
transport-metronome = Metrónomo
transport-tempo = Tempo

## Common

action-undo = Deshacer
action-redo = Rehacer
learn-more = Más información

## With arguments

clips-selected =
    { $count ->
        [one] { $count } clip seleccionado
       *[other] { $count } clips seleccionados
    }

## Palette and dialogs

language-name = Español
