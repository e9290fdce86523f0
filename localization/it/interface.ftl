# Italian translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Riproduci
transport-stop = Ferma

## Common

action-undo = Annulla
action-redo = Ripeti

## With arguments

clips-selected =
    { $count ->
        [one] { $count } clip selezionata
       *[other] { $count } clip selezionate
    }

## Palette and dialogs

language-name = Italiano
