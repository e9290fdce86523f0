# Turkish translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Çal
transport-stop = Durdur

## Common

action-undo = Geri al
action-redo = Yinele

## With arguments

clips-selected =
    { $count ->
        [one] { $count } klip seçildi
       *[other] { $count } klip seçildi
    }

## Palette and dialogs

language-name = Türkçe
