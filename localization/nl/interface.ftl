# Dutch translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Afspelen
transport-stop = Stoppen

## Common

action-undo = Ongedaan maken
action-redo = Opnieuw

## With arguments

clips-selected =
    { $count ->
        [one] { $count } clip geselecteerd
       *[other] { $count } clips geselecteerd
    }

## Palette and dialogs

language-name = Nederlands
