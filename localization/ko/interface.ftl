# Korean translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = 재생
transport-stop = 정지

## Common

action-undo = 실행 취소
action-redo = 다시 실행

## With arguments

clips-selected = 클립 { $count }개 선택됨

## Palette and dialogs

language-name = 한국어
