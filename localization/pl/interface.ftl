# Polish translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Odtwórz
transport-stop = Zatrzymaj

## Common

action-undo = Cofnij
action-redo = Ponów

## With arguments

clips-selected =
    { $count ->
        [one] Zaznaczono { $count } klip
        [few] Zaznaczono { $count } klipy
        [many] Zaznaczono { $count } klipów
       *[other] Zaznaczono { $count } klipu
    }

## Palette and dialogs

language-name = Polski
