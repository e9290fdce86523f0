# Russian translation of en/interface.ftl. A message this file leaves out shows its English text.

## Settings

language-name = Русский

## With arguments

clips-selected =
    { $count ->
        [one] Выбран { $count } клип
        [few] Выбрано { $count } клипа
        [many] Выбрано { $count } клипов
       *[other] Выбрано { $count } клипа
    }
