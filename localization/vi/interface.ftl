# Vietnamese translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Phát
transport-stop = Dừng

## Common

action-undo = Hoàn tác
action-redo = Làm lại

## With arguments

clips-selected = Đã chọn { $count } đoạn

## Palette and dialogs

language-name = Tiếng Việt
