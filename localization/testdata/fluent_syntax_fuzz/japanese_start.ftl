# Japanese translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = 再生
transport-stop = 停止
transport-return-to-start = 先頭に戻る
transport-loop = ループ
transport-metronome = メトロノーム
transport-tempo = テンポ
transport-position = 位置

## Tracks

track-mute = ミュート
track-solo = ソロ
track-arm = 録音待機
track-arm-description = クリックするとトラックが録音できる状態になります。録音を押すとテイクが始まります。
track-arm-notes-description = クリックすると、録音を押したときに演奏したノートがこのトラックに録音されます。
track-armed = 録音待機中
track-armed-description = 録音を押すとこのトラックに録音されます。クリックすると録音しなくなります。
track-recording = 録音中
track-recording-description = このトラックは録音中です。テイクを残すにはトランスポートを停止してください。
track-volume = 音量
track-pan = パン
