# German translation of en/interface.ftl. A message this file leaves out shows its English text.

## Settings

language-name = Deutsch

## Transport

transport-play = Abspielen
transport-stop = Stopp

## With arguments

clips-selected =
    { $count ->
        [one] { $count } Clip ausgewählt
       *[other] { $count } Clips ausgewählt
    }
