# Japanese translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = 再生
transport-stop = 停止

## Common

action-undo = 元に戻す
action-redo = やり直す

## With arguments

clips-selected = { $count } 個のクリップを選択中

## Palette and dialogs

language-name = 日本語
