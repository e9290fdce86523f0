# Japanese translation of en/interface.ftl. A message this file leaves out shows its English text.

## Settings

language-name = 日本語

## Transport

transport-play = 再生
transport-stop = 停止

## With arguments

clips-selected = { $count } 個のクリップを選択中
