# Simplified Chinese translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = 播放
transport-stop = 停止

## Common

action-undo = 撤销
action-redo = 重做

## With arguments

clips-selected = 已选择 { $count } 个片段

## Palette and dialogs

language-name = 简体中文
