# Brazilian Portuguese translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Tocar
transport-stop = Parar

## Common

action-undo = Desfazer
action-redo = Refazer

## With arguments

clips-selected =
    { $count ->
        [one] { $count } clipe selecionado
       *[other] { $count } clipes selecionados
    }

## Palette and dialogs

language-name = Português (Brasil)
