# English: the source language. Every message id the product uses exists here;
# other languages translate what they can and fall back to these.

## Transport

transport-play = Play
transport-stop = Stop
transport-return-to-start = Return to start
transport-loop = Loop
transport-metronome = Metronome
transport-tempo = Tempo
transport-position = Position

## Tracks

track-mute = Mute
track-solo = Solo
track-arm = Arm
track-arm-description = Click to get the track ready to record. Press Record to start a take.
track-arm-notes-description = Click so that the notes you play are recorded on this track when you press Record.
track-armed = Armed
track-armed-description = The track records when you press Record. Click to stop it recording.
track-recording = Recording
track-recording-description = This track is recording now. Stop the transport to keep the take.
track-volume = Volume
track-pan = Pan
track-add = Add

## Common

menu-project = Project menu
action-undo = Undo
action-redo = Redo
settings-interface-size = Interface size
settings-animations = Animations
learn-more = Learn more

## With arguments

clips-selected =
    { $count ->
        [one] { $count } clip selected
       *[other] { $count } clips selected
    }
loading-instrument = Loading { $instrument } · { $percent }%
