# Ukrainian translation of en/interface.ftl. A message this file leaves out shows its English text.

## Settings

language-name = Українська

## With arguments

clips-selected =
    { $count ->
        [one] Вибрано { $count } кліп
        [few] Вибрано { $count } кліпи
        [many] Вибрано { $count } кліпів
       *[other] Вибрано { $count } кліпа
    }
