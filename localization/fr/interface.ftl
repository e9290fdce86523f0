# French translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Lecture
transport-stop = Arrêt
transport-return-to-start = Retour au début
transport-loop = Boucle
transport-metronome = Métronome
transport-tempo = Tempo
transport-position = Position

## Tracks

track-mute = Muet
track-solo = Solo
track-volume = Volume
track-pan = Panoramique
track-add = Ajouter

## Common

menu-project = Projet
action-undo = Annuler
action-redo = Rétablir
settings-interface-size = Taille de l’interface
settings-animations = Animations
learn-more = En savoir plus

## With arguments

clips-selected =
    { $count ->
        [one] { $count } clip sélectionné
       *[other] { $count } clips sélectionnés
    }
loading-instrument = Chargement de { $instrument } · { $percent } %

## Palette and dialogs

language-name = Français
