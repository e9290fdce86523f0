# Ukrainian translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Відтворити
transport-stop = Стоп

## Common

action-undo = Скасувати
action-redo = Повторити

## With arguments

clips-selected =
    { $count ->
        [one] Вибрано { $count } кліп
        [few] Вибрано { $count } кліпи
        [many] Вибрано { $count } кліпів
       *[other] Вибрано { $count } кліпа
    }

## Palette and dialogs

language-name = Українська
