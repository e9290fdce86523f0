# Indonesian translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Putar
transport-stop = Berhenti

## Common

action-undo = Urungkan
action-redo = Ulangi

## With arguments

clips-selected = { $count } klip dipilih

## Palette and dialogs

language-name = Bahasa Indonesia
