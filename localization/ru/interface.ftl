# Russian translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Воспроизвести
transport-stop = Стоп

## Common

action-undo = Отменить
action-redo = Повторить

## With arguments

clips-selected =
    { $count ->
        [one] Выбран { $count } клип
        [few] Выбрано { $count } клипа
        [many] Выбрано { $count } клипов
       *[other] Выбрано { $count } клипа
    }

## Palette and dialogs

language-name = Русский
