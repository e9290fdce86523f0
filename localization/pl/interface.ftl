# Polish translation of en/interface.ftl. A message this file leaves out shows its English text.

## Settings

language-name = Polski

## With arguments

clips-selected =
    { $count ->
        [one] Zaznaczono { $count } klip
        [few] Zaznaczono { $count } klipy
        [many] Zaznaczono { $count } klipów
       *[other] Zaznaczono { $count } klipu
    }
