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
track-arm = Armer
track-arm-description = Cliquez pour préparer la piste à l’enregistrement. Appuyez sur Enregistrer pour commencer une prise.
track-arm-notes-description = Cliquez pour que les notes que vous jouez soient enregistrées sur cette piste quand vous appuyez sur Enregistrer.
track-armed = Armée
track-armed-description = La piste enregistre quand vous appuyez sur Enregistrer. Cliquez pour qu’elle n’enregistre plus.
track-recording = Enregistrement
track-recording-description = Cette piste enregistre en ce moment. Arrêtez le transport pour garder la prise.
track-volume = Volume
track-pan = Panoramique
track-add = Ajouter

## Common

menu-project = Menu du projet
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
loading-instrument = Chargement de { $instrument } · { $percent } %

## Areas of the studio

view-browser = Navigateur
view-timeline = Timeline
view-editor = Éditeur
view-inspector = Inspecteur
view-mixer = Mixeur
view-piano-roll = Piano roll
view-launcher = Lanceur de clips
view-devices = Appareils
view-not-built = Pas encore construit
editor-tab-notes = Notes
editor-tab-mixer = Mixeur
editor-tab-keyboard = Clavier
panel-drag-to-open = Faites glisser pour ouvrir

## Menus

menu-group-project = Projet
menu-group-studio = Studio

## Commands

command-transport-toggle = Lire ou arrêter
command-transport-home = Retour au début
command-transport-loop = Activer ou désactiver la boucle
command-marker-add = Ajouter un marqueur
command-transport-next-marker = Marqueur suivant
command-transport-previous-marker = Marqueur précédent
command-transport-tempo-change = Changer le tempo à la tête de lecture…
status-tempo-change-at-start = Le tempo propre du morceau se règle dans le transport ; un changement de tempo se place après le début.
marker-name = Marqueur { $number }
command-marker-remove = Supprimer le marqueur
command-transport-loop-selection = Boucler sur la sélection
status-loop-needs-clips = Sélectionnez des clips pour boucler dessus.
command-transport-metronome = Activer ou désactiver le métronome
command-transport-count-in = Décompte
command-transport-tap-tempo = Tap tempo
command-mixer-mono = Écouter en mono
command-mixer-forget-overs = Recompter les saturations à partir de zéro
command-history-undo = Annuler
command-history-redo = Rétablir
command-project-save = Enregistrer le projet
command-project-open = Ouvrir un projet…
command-project-open-file = Ouvrir un fichier de projet…
command-project-save-copy = Enregistrer le projet en fichier…
command-project-save-copy-description = Un fichier .morvalet avec le projet et ses enregistrements
command-project-create-shortcut = Créer un raccourci…
command-project-create-shortcut-description = Un petit fichier qui ouvre ce projet d’un double-clic, où que vous le placiez
command-project-export-all = Exporter tous les projets…
command-project-show-projects = Afficher les projets sur le disque
command-project-rename-listed = Renommer
command-project-export-listed = Exporter…
command-project-show-listed = Afficher sur le disque
command-project-delete-listed = Supprimer
command-project-restore-listed = Récupérer
command-project-import-audio = Charger de l’audio…
command-project-import = Importer depuis un autre programme…
command-project-import-description = Crée un nouveau projet à partir d’un fichier MIDI, d’un set Ableton Live ou d’un projet FL Studio ; le fichier lui-même reste tel quel
command-project-import-report = Ce qui a changé à l’import
command-project-new = Nouveau projet
command-project-open-demo = Ouvrir le projet de démonstration
command-project-close = Fermer le projet
command-project-export = Exporter le mix…
command-project-export-midi = Exporter les notes en MIDI
command-project-export-midi-description = Les notes du morceau pour un autre programme, une piste par partie, swing compris
command-track-add-synth = Ajouter une piste de synthé
command-track-add-drums = Ajouter une piste de batterie
command-track-add-audio = Ajouter une piste audio
command-track-remove = Supprimer la piste
command-track-duplicate = Dupliquer la piste
track-name-copy = { $name } copie
command-track-group = Grouper les pistes
command-track-group-description = Place les pistes sélectionnées sous une piste de groupe qui les mixe ensemble
command-track-shared-reverb = Ajouter une réverb partagée
command-track-shared-reverb-description = Ajoute une piste de réverb à laquelle les autres pistes envoient, pour qu’elles soient dans la même pièce
track-name-group = Groupe
track-name-shared-reverb = Réverb partagée
command-track-arm = Armer la piste pour l’enregistrement
command-track-capture-played = Capturer ce qui a été joué
command-track-capture-played-description = Fait un clip des notes que vous venez de jouer, même si rien n’enregistrait
command-edit-copy = Copier
command-edit-cut = Couper
command-edit-paste = Coller
command-edit-deselect = Ne rien sélectionner
command-view-browser = Afficher ou masquer le navigateur
command-view-inspector = Afficher ou masquer l’inspecteur
command-view-bottom-panel = Afficher ou masquer le panneau du bas
command-view-shortcuts = Raccourcis clavier…
command-view-settings = Réglages…
command-view-palette = Palette de commandes
command-note-input-toggle = Activer ou désactiver la saisie musicale

## Status bar

status-ready = Prêt
status-last-edit = Dernière modification : { $edit }
status-audio-off = Audio coupé · appuyez sur { $key }
status-saved = Enregistré
process-loading-instrument = Chargement de { $instrument }
process-saving = Enregistrement du projet
process-exporting = Export de { $name }
process-instruments-missing = Dossier des instruments introuvable
status-not-built = { $name } n’est pas encore construit
status-audio-not-opened = Le son est coupé, l’appareil ne s’est pas ouvert : { $reason }
status-audio-dropouts =
    { $count ->
        [one] { $count } décrochage
       *[other] { $count } décrochages
    }
status-audio-lost = L’appareil audio a disparu · appuyez sur Espace pour reconnecter
process-instrument-unusable = Les fichiers de l’instrument n’ont pas pu être lus
process-installing-instrument = Téléchargement de { $instrument }
process-instrument-unreachable = La bibliothèque d’instruments est injoignable
process-catalogue-unreachable = Bibliothèque d’instruments hors ligne
process-catalogue-newer = La bibliothèque d’instruments demande un Morvalet plus récent
process-catalogue-newer-description = La liste des instruments a été faite pour un Morvalet plus récent. Mettez Morvalet à jour pour la voir en entier.
process-cancel = Annuler

## New tracks

track-name-synth = Synthé
track-name-drums = Batterie
track-name-audio = Audio
track-add-audio-description = Une nouvelle piste pour les enregistrements et les fichiers audio

## Settings menu

settings-technical-details = Détails techniques
settings-animations-on = Activées
settings-animations-reduced = Réduites
settings-animations-off = Désactivées
settings-size-smaller = Plus petite
settings-size-larger = Plus grande

## Editing commands

clip-duplicate = Dupliquer
clip-split = Scinder
edit-delete = Supprimer
note-quantize = Quantifier les notes
note-humanize = Humaniser les notes
edit-select-all = Tout sélectionner

## Arrangement

arrangement-tracks = Pistes
arrangement-duplicate = Dupliquer
arrangement-split = Scinder à la tête de lecture
arrangement-copy = Copier
arrangement-cut = Couper
arrangement-paste = Coller
arrangement-delete = Supprimer
clip-name-notes = Notes
clip-name-take = Prise
clip-name-capture = Capture

## Note editor

note-editor-quantize = Quantifier
note-editor-humanize = Humaniser
note-editor-velocity = Vélocité
note-editor-grid = Grille
note-editor-strength = Force
note-editor-swing = Swing
note-editor-swing-description = Le swing du morceau : une double croche sur deux joue en retard, jusqu’au triolet à 100 %
note-editor-key = Tonalité
note-editor-key-none = Aucune tonalité
note-editor-key-description = La tonalité du morceau. Les notes en dehors sont grisées, et la gamme montre quelles notes conviennent.
note-editor-key-style = Type de gamme
note-editor-layout = Disposition
note-editor-steps-unavailable = Trop de pas pour les afficher en pads. Choisissez une grille plus large ou passez au piano roll.
note-editor-nothing-open = Double-cliquez sur un clip pour modifier ses notes.
note-editor-audio-clip = Ce clip est un enregistrement ; il n’a pas de notes à modifier.
note-editor-empty-clip = Pas encore de notes. Double-cliquez pour en ajouter une.
note-editor-notes =
    { $count ->
        [one] { $count } note
       *[other] { $count } notes
    }
note-editor-selected = Sélection : { $count }

## Panels

inspector-empty = Sélectionnez une piste pour voir ses réglages.
inspector-section-mix = Mix
inspector-section-instrument = Instrument
inspector-kind-instrument = Piste d’instrument
inspector-kind-audio = Piste audio
inspector-kind-group = Piste de groupe
inspector-kind-master = Master
track-color = Couleur
track-rename = Renommer
track-volume-description = Le volume de la piste dans le mix. Réinitialiser revient à 0 dB.
track-pan-description = La place de la piste entre gauche et droite. Réinitialiser revient au centre.
send-to = vers { $track }
send-level-description = La part de cette piste envoyée à l’autre piste. Faites glisser pour la changer.
instrument-synth = Synthé
instrument-synth-drums = Batterie de synthé
instrument-none = Aucun instrument
instrument-group-synth = Synthé
instrument-group-plugins = Plug-ins
instrument-group-drums = Batterie et percussions
instrument-not-in-catalogue = Cet instrument n’est pas dans le catalogue de cet ordinateur
instrument-state-available = Les enregistrements se chargent quand le studio démarre l’audio.
instrument-state-loading = Chargement des enregistrements · { $percent } %
instrument-state-ready = Prêt
instrument-state-not-installed = Pas encore sur cet ordinateur. Les enregistrements se téléchargent quand une piste le joue.
instrument-state-installing = Téléchargement des enregistrements · { $percent } %
instrument-state-unreachable = La bibliothèque d’instruments est injoignable. La piste reste muette tant qu’elle l’est ; le studio continue d’essayer.
instrument-state-failed = Impossible de charger les enregistrements. La piste est muette.
synth-cutoff = Coupure
synth-cutoff-description = La brillance du son : plus bas coupe les hautes fréquences.
synth-resonance = Résonance
synth-resonance-description = Accentue les fréquences autour de la coupure, pour un son plus tranchant et sonnant.
synth-envelope = Enveloppe
synth-envelope-description = Comment le volume évolue sur chaque note : attaque, déclin, maintien et relâchement.
synth-attack = Attaque
synth-attack-description = Le temps qu’une note met à atteindre son plein volume après son début.
synth-decay = Déclin
synth-decay-description = Le temps que la note met à descendre du plein volume au niveau de maintien.
synth-sustain = Maintien
synth-sustain-description = Le niveau auquel reste une note tenue.
synth-release = Relâchement
synth-release-description = Le temps que le son met à s’éteindre après la fin de la note.
synth-detune = Désaccord
synth-detune-description = Écarte légèrement les voix en hauteur pour un son plus plein.
synth-saw = Dent de scie
synth-square = Carré
synth-triangle = Triangle
synth-sine = Sinus
drums-decay = Déclin
drums-decay-description = Combien de temps chaque fût résonne avant de s’éteindre.
drums-tone = Timbre
drums-tone-description = Une batterie plus sombre ou plus brillante.
mixer-empty = Pas encore de pistes.
mixer-master = Master
keyboard-musical-typing = Saisie musicale
keyboard-musical-typing-description = Jouez la piste sélectionnée depuis le clavier de l’ordinateur. Quand elle est activée, les touches de lettres sont des notes au lieu de raccourcis.
keyboard-no-instrument = Sélectionnez une piste d’instrument pour la jouer
keyboard-octave = Octave
keyboard-range = { $lowest } à { $highest }
keyboard-dynamics = Dynamique
keyboard-dynamics-description = La force de frappe des touches de l’ordinateur. Les flèches haut et bas la changent, Maj ajoute un accent.
keyboard-pedal = Pédale
keyboard-pedal-description = Maintenez Tab pendant la saisie musicale. Un clavier MIDI utilise sa propre pédale.
keyboard-midi-none = Aucun clavier MIDI trouvé
browser-tab-samples = Échantillons
browser-tab-project = Projet
browser-import = Charger de l’audio…
browser-import-description = Les place sur la piste audio sélectionnée à la tête de lecture, ou sur une nouvelle.
browser-library-link = Trouver des échantillons dans la bibliothèque
browser-no-recordings = Les fichiers audio que vous chargez apparaissent ici. WAV, MP3, FLAC et OGG fonctionnent.
browser-empty-project = Pas encore de pistes.
browser-clip-count =
    { $count ->
        [one] { $count } clip
       *[other] { $count } clips
    }

## Palette and dialogs

palette-placeholder = Lancer une commande
palette-no-match = Aucune commande ne correspond à « { $query } ». Chaque fonction est accessible ici : si elle manque, elle n’existe pas encore.
palette-count =
    { $count ->
        [one] commande
       *[other] commandes
    }
palette-count-more = commandes, faites défiler pour en voir plus
palette-move = déplacer
palette-run = Lancer
command-group-transport = Transport
command-group-history = Projet
command-group-project = Projet
command-group-track = Piste
command-group-clip = Clip
command-group-edit = Édition
command-group-note = Notes
command-group-view = Affichage
command-group-note-input = Clavier
command-group-marker = Marqueurs
command-group-mixer = Mixeur
command-group-idea = Projet
dialog-done = Terminé
settings-title = Réglages
settings-category-interface = Interface
settings-category-audio = Audio
settings-category-updates = Mises à jour
settings-category-privacy = Confidentialité
settings-category-storage = Stockage
settings-theme = Thème
settings-theme-previous = Thème précédent
settings-theme-next = Thème suivant
settings-appearance-system = Système
settings-appearance-light = Clair
settings-appearance-dark = Sombre
settings-theme-description = Couleurs, tailles de texte et coins. Chaque thème a un côté clair et un côté sombre ; avec Système, le studio change de côté quand votre ordinateur le fait. Vos propres thèmes sont des fichiers TOML dans le dossier des thèmes.
settings-open-themes-folder = Ouvrir le dossier des thèmes
settings-theme-not-toml = { $theme } : la ligne { $line } n’est pas du TOML, Morvalet est donc affiché à la place.
settings-theme-newer = { $theme } a été fait pour un Morvalet plus récent, Morvalet est donc affiché à la place.
settings-theme-missing = { $theme } n’est plus dans le dossier des thèmes, Morvalet est donc affiché à la place.
settings-theme-not-applied = Non appliqué depuis { $theme } : { $names }.
status-themes-folder-not-opened = Le dossier des thèmes n’a pas pu être ouvert : { $reason }
settings-check-for-updates = Me prévenir quand une version plus récente existe
settings-show-notices = Afficher les avis de Morvalet
settings-publisher-description = Qui a fait ce thème.
settings-show-activity-in-discord = Montrer dans Discord que je fais de la musique
settings-show-activity-in-discord-description = Permet à votre messagerie de montrer que vous faites de la musique dans Morvalet.
settings-show-project-in-discord = Inclure le nom, le tempo et la tonalité du projet
settings-show-project-in-discord-description = Désactivé, on voit seulement que vous faites de la musique ; activé, on voit aussi le nom, le tempo et la tonalité du projet ouvert, alors laissez-le désactivé pour un morceau qui n’est pas encore public.
offer-discord-title = Montrer dans Discord que vous faites de la musique ?
offer-discord-sentence = Votre profil Discord afficherait « Fait de la musique » et depuis combien de temps. Les noms des projets restent privés.
offer-discord-accept = Montrer
offer-discord-decline = Non merci
settings-interface-size-description = Agrandit ou réduit ensemble les textes, les commandes et les espacements. Mémorisé sur cet ordinateur ; la disposition pour la largeur de votre fenêtre ne change pas.
settings-language = Langue
settings-language-description = La langue des textes du studio. Système suit la langue de cet ordinateur ; un changement s’applique immédiatement.
language-system = Système
language-name = Français
settings-animations-description = Les menus, panneaux et indicateurs bougent brièvement pour montrer d’où viennent les choses. Réduites ne garde que les changements de couleur ; Désactivées arrête tout mouvement et économise un peu de temps processeur.
settings-technical-details-description = Affiche la charge du processeur dans la barre de transport, et la fréquence d’échantillonnage et la latence dans la barre d’état. Désactivé par défaut : un son qui marche n’a pas besoin de chiffres.
settings-input = Entrée d’enregistrement
settings-input-default = Entrée par défaut du système
settings-input-previous = Entrée précédente
settings-input-next = Entrée suivante
settings-input-monitoring = Écouter l’entrée quand une piste est armée
settings-input-description = Les prises sont enregistrées depuis cette entrée. L’écouter fait entendre ce qu’elle capte à travers la piste armée, au niveau de cette piste ; désactivé par défaut, car un micro qui entend les enceintes se met à siffler.
settings-motion-on = Activées
settings-motion-reduced = Réduites
settings-motion-off = Désactivées
shortcuts-title = Raccourcis clavier
shortcuts-taken = { $key } lance déjà { $command }. L’utiliser ici à la place ? { $command } n’aura plus de raccourci.
shortcuts-use-here = L’utiliser ici
shortcuts-keep-there = Le laisser là
shortcuts-refused-tab = Tab passe d’une commande à l’autre et ne peut pas être un raccourci
shortcuts-press-keys = Appuyez sur des touches…
shortcuts-no-key = Aucun
shortcuts-change = Modifier
shortcuts-reset = Réinitialiser
shortcuts-clear = Supprimer le raccourci
shortcuts-reset-all = Tout réinitialiser
export-title = Exporter le mix
export-range = Étendue
export-whole-song = Tout le morceau
export-loop = Plage de boucle
export-format = WAV, 48 kHz stéréo
export-24-bit = 24 bits
export-32-bit-float = 32 bits flottant
export-start = Exporter
export-starting = Démarrage…
export-done = Enregistré sous { $path }
export-cancelled = Export annulé, rien n’a été enregistré
project-import-title = Importer { $name }
project-import-report-title = Ce qui a changé dans { $name }
project-import-summary = { $tracks }, { $notes }, { $tempo } BPM, { $signature }
project-import-summary-recordings = { $tracks }, { $notes }, { $recordings }, { $tempo } BPM, { $signature }
project-import-count-tracks =
    { $count ->
        [one] { $count } piste
       *[other] { $count } pistes
    }
project-import-count-recordings =
    { $count ->
        [one] { $count } enregistrement
       *[other] { $count } enregistrements
    }
project-import-parts = Choisissez ce qui joue chaque partie
project-import-parts-chosen = Ce qui joue chaque partie maintenant
project-import-left-behind = Ce qui reste en arrière
project-import-left-behind-report = Ce qui est resté en arrière
project-import-note = Crée un nouveau projet. Le fichier reste tel quel.
project-import-import = Importer
project-import-importing = Import en cours…
project-import-cancel = Annuler
project-import-close = Fermer
project-import-description = Crée un nouveau projet à partir de ce fichier avec les sons choisis ici.
project-import-part-notes =
    { $count ->
        [one] { $count } note
       *[other] { $count } notes
    }
project-import-part-asks = { $notes }, demande { $sound }
project-import-part-had = { $notes }, joué par { $sound }
project-import-part-had-missing = { $notes }, joué par { $sound }, qui n’est pas sur cet ordinateur
project-import-sound-drums = Batterie General MIDI
project-import-sound-none = Rien ne joue ses notes
project-import-signature-changes =
    { $count ->
        [one] La signature rythmique change { $count } fois dans le morceau ; un projet n’en a qu’une, la première est donc utilisée.
       *[other] La signature rythmique change { $count } fois dans le morceau ; un projet n’en a qu’une, la première est donc utilisée.
    }
project-import-signature-not-kept = Le morceau est en { $signature }, ce qu’un projet ne peut pas contenir, il est donc en 4/4 ici. Les notes restent où elles sont.
project-import-tempo-not-kept = Un tempo de { $tempo } BPM sort de la plage d’un projet, le tempo précédent continue donc.
project-import-pedal = La pédale de sustain reste en arrière, les notes tenues finissent donc plus tôt : { $tracks }.
project-import-expression = Les pitch bends et la pression restent en arrière : { $tracks }.
project-import-sound-changes = Ces parties changent de son en cours de route ; elles gardent leur premier son : { $tracks }.
project-import-lyrics = Les paroles restent en arrière.
project-import-notes-ended =
    { $count ->
        [one] { $count } note n’avait pas de fin dans le fichier, elle finit donc là où finit sa piste.
       *[other] { $count } notes n’avaient pas de fin dans le fichier, elles finissent donc là où finissent leurs pistes.
    }
project-import-cut-short = Le fichier s’arrête trop tôt. Tout ce qui précède ce point est là.
project-import-track-left-out = { $track } n’a pas pu être créée et a été laissée de côté.
project-import-clip-left-out = { $track } : le clip { $clip } n’a pas pu être placé et a été laissé de côté.
project-import-curve-left-out = { $track } : l’automation d’un fader ou d’un panoramique n’a pas pu être gardée.
project-import-fader-not-kept = { $track } : le fader était réglé au-delà de la plage d’une piste, il est donc à son niveau habituel.
project-import-effects = Effets laissés de côté sur { $track } : { $effects }.
project-import-returns = Les pistes de retour restent en arrière, avec leurs effets et les envois vers elles : { $tracks }.
project-import-session-left-out =
    { $count ->
        [one] { $count } clip de la vue Session reste en arrière.
       *[other] { $count } clips de la vue Session restent en arrière.
    }
project-import-session-laid-out =
    { $count ->
        [1] Le morceau était dans la vue Session, son unique clip est donc placé sur la ligne de temps.
       *[other] Le morceau était dans la vue Session, ses { $count } clips sont donc disposés scène après scène.
    }
project-import-device-curves = L’automation des effets, des envois et du fader principal reste en arrière : { $tracks }.
project-import-clip-curves = L’automation dessinée dans les clips reste en arrière : { $tracks }.
project-import-muted-clips =
    { $count ->
        [one] { $count } clip désactivé reste en arrière.
       *[other] { $count } clips désactivés restent en arrière.
    }
project-import-tempo-glides = Le tempo glisse dans le morceau ; ici, il change par paliers, à chaque temps.
project-import-warping =
    { $count ->
        [one] { $count } clip change de vitesse le long de son enregistrement ; ici, il garde une seule vitesse.
       *[other] { $count } clips changent de vitesse le long de leurs enregistrements ; ici, chacun garde une seule vitesse.
    }
project-import-pitch =
    { $count ->
        [one] { $count } clip est transposé de plus de deux octaves ou de quelques cents ; ici, cette transposition est laissée de côté.
       *[other] { $count } clips sont transposés de plus de deux octaves ou de quelques cents ; ici, cette transposition est laissée de côté.
    }
project-import-repeats = { $track } : le clip { $clip } se répète trop de fois pour être écrit en entier, il joue donc une fois.
project-import-recording-missing =
    { $count ->
        [one] { $name } est introuvable, son clip est donc laissé de côté.
       *[other] { $name } est introuvable, ses { $count } clips sont donc laissés de côté.
    }
project-import-recording-not-audio = { $name } est dans un format que ce studio ne sait pas lire, ses clips sont donc laissés de côté.
project-import-recording-too-large = { $name } est trop gros pour être importé, ses clips sont donc laissés de côté.
project-import-recording-not-stored = { $name } n’a pas pu être copié dans le projet, ses clips sont donc laissés de côté.
project-import-plugin-settings = Ces plug-ins arrivent avec leurs réglages par défaut ; ce qui était réglé en eux reste en arrière : { $plugins }.
project-import-patterns-laid-out =
    { $count ->
        [1] Le morceau n’a jamais été placé dans la playlist, son unique pattern est donc placé au début.
       *[other] Le morceau n’a jamais été placé dans la playlist, ses { $count } patterns sont donc disposés l’un après l’autre.
    }
project-import-muted-clips-kept =
    { $count ->
        [one] { $count } clip était rendu muet dans la playlist ; ici, il joue.
       *[other] { $count } clips étaient rendus muets dans la playlist ; ici, ils jouent.
    }
project-import-automation-clips =
    { $count ->
        [one] { $count } clip d’automation reste en arrière.
       *[other] { $count } clips d’automation restent en arrière.
    }
project-import-arrangements =
    { $count ->
        [one] { $count } arrangement de plus reste en arrière ; le premier est importé.
       *[other] { $count } arrangements de plus restent en arrière ; le premier est importé.
    }
project-import-notes-outside =
    { $count ->
        [one] { $count } note est trop haute pour un projet et reste en arrière.
       *[other] { $count } notes sont trop hautes pour un projet et restent en arrière.
    }
project-import-mixer = Les niveaux, le panoramique et le routage du mixeur restent en arrière, de même que ce qui était réglé sur chaque canal : niveau, panoramique, filtre, délai, arpège, enveloppes, étirement et décalage temporel. Chaque piste démarre à son niveau habituel.
project-import-grooves =
    { $count ->
        [one] { $count } clip était joué sur un groove ; ici, il joue droit, son timing et ses accents changent donc.
       *[other] { $count } clips étaient joués sur un groove ; ici, ils jouent droit, leur timing et leurs accents changent donc.
    }
project-import-chance =
    { $count ->
        [one] { $count } note jouait au hasard ou avec une vélocité variable ; ici, elle joue à chaque fois, telle qu’écrite.
       *[other] { $count } notes jouaient au hasard ou avec une vélocité variable ; ici, elles jouent à chaque fois, telles qu’écrites.
    }
project-import-timing-offset = Ces pistes jouaient en avance ou en retard sur le temps ; ici, elles sont dessus : { $tracks }.
project-import-split-pan = La gauche et la droite de ces pistes étaient panoramiquées séparément ; ici, chacune a un seul panoramique : { $tracks }.
project-import-crossfader = Le crossfader reste en arrière, ces pistes jouent donc à plein niveau : { $tracks }.
project-import-routing = Ces pistes étaient routées vers autre chose que la sortie principale ; ici, elles y vont directement : { $tracks }.
project-import-takes = Les prises qui n’avaient pas été choisies pour le morceau restent en arrière : { $tracks }.
project-import-curves-straightened = Les mouvements de fader et les fondus courbes deviennent des lignes droites ici : { $tracks }.
project-import-main-pan = Tout le morceau était décalé dans le panoramique ; ici, il est au centre.
project-import-scene-tempos =
    { $count ->
        [one] { $count } scène avait son propre tempo ou sa propre signature rythmique ; ici, le morceau en garde un seul.
       *[other] { $count } scènes avaient leur propre tempo ou leur propre signature rythmique ; ici, le morceau en garde un seul.
    }
project-import-controllers = La modulation, l’expression et les autres mouvements de contrôleur restent en arrière, ces parties sonnent donc plus simplement : { $tracks }.
project-import-system-messages =
    { $count ->
        [one] { $count } message destiné à un synthétiseur particulier reste en arrière.
       *[other] { $count } messages destinés à un synthétiseur particulier restent en arrière.
    }
project-import-note-slides =
    { $count ->
        [one] { $count } note glissée commence ici seule au lieu de glisser depuis la note précédente.
       *[other] { $count } notes glissées commencent ici seules au lieu de glisser depuis la note précédente.
    }
project-import-note-settings =
    { $count ->
        [one] Ce qui était réglé sur { $count } note reste en arrière : panoramique, accord fin ou modulation.
       *[other] Ce qui était réglé sur { $count } notes reste en arrière : panoramique, accord fin ou modulation.
    }
project-import-tuning = Ces parties étaient accordées à côté de leurs notes ; ici, elles sonnent telles qu’écrites : { $tracks }.
project-import-song-tuning =
    { $count ->
        [one] Tout le morceau était accordé à { $amount } cent d’écart ; ici, il est au diapason.
       *[other] Tout le morceau était accordé à { $amount } cents d’écart ; ici, il est au diapason.
    }
project-import-swing = Le swing du morceau reste en arrière, ses notes jouent donc droit.
project-import-pattern-curves =
    { $count ->
        [one] L’automation enregistrée dans { $count } pattern reste en arrière.
       *[other] L’automation enregistrée dans { $count } patterns reste en arrière.
    }
project-import-samples = { $track } : les échantillons qu’elle jouait restent en arrière. Ses notes sont là, mais elles seront jouées par { $sound }, elle ne sonnera donc pas comme l’original.
project-import-samples-unplayed = { $track } : les échantillons qu’elle jouait restent en arrière. Ses notes sont là, mais rien ne les joue tant que vous n’avez pas choisi un son.
project-import-samples-off-kit =
    { $track } : les échantillons qu’elle jouait restent en arrière, et { $sound } n’a de la batterie que sur quelques touches. { $count ->
        [one] { $count } de ses { $notes } ne produit aucun son.
       *[other] { $count } de ses { $notes } ne produisent aucun son.
    }
project-import-samples-silent = { $track } : les échantillons qu’elle jouait restent en arrière, et aucune de ses notes ne tombe sur une touche où { $sound } a un fût. Vous n’entendrez rien de cette partie tant que vous n’aurez pas choisi un autre son.
project-import-off-kit =
    { $track } : { $sound } n’a de la batterie que sur quelques touches. { $count ->
        [one] { $count } de ses { $notes } ne produit aucun son.
       *[other] { $count } de ses { $notes } ne produisent aucun son.
    }
project-import-kit-silent = { $track } : aucune de ses notes ne tombe sur une touche où { $sound } a un fût. Vous n’entendrez rien de cette partie tant que vous n’aurez pas choisi un autre son.
project-import-newer = Enregistré par { $version }, une version plus récente que celles que ce studio connaît. Comparez le morceau avec l’original.
project-import-tempo-out-of-range = Un tempo de { $tempo } BPM sort de la plage d’un projet, le morceau garde donc le tempo habituel.
project-import-main-volume = Le niveau de la sortie principale était réglé au-delà de sa plage, il est donc à son niveau habituel.
project-import-synth-setting = { $track } : « { $setting } » du synthé, à { $value }, sort de sa plage, il reprend donc sa valeur habituelle.
project-import-filter-envelope = Enveloppe du filtre
project-import-drum-kit-settings = { $track } : la chute ou le timbre de la batterie sort de sa plage, la batterie joue donc avec ses réglages habituels.
project-import-instrument-unknown = { $track } : l’instrument { $name } est inconnu de ce studio, la piste ne joue donc aucun instrument.
project-import-instrument-unnamed = { $track } : l’instrument n’a pas de nom, la piste ne joue donc aucun instrument.
project-import-notes-left-out =
    { $count ->
        [one] { $track } : dans le clip { $clip }, { $count } note qu’un projet ne peut pas contenir est laissée de côté : hauteur { $pitch } au temps { $beat }.
       *[other] { $track } : dans le clip { $clip }, { $count } notes qu’un projet ne peut pas contenir sont laissées de côté ; la première a la hauteur { $pitch } au temps { $beat }.
    }
project-import-clip-recording-missing = { $track } : l’enregistrement du clip { $clip } n’est pas dans le fichier, le clip est donc laissé de côté.
project-import-clip-offset = { $track } : le clip { $clip } commence à un endroit que son enregistrement n’a pas, il est donc laissé de côté.
project-import-clip-level = { $track } : le niveau du clip { $clip } n’est pas un nombre, le clip est donc laissé de côté.
project-import-edit-refused = « { $edit } » n’a pas pu être fait et est laissé de côté : { $reason }
project-import-sample-missing = { $name } n’est pas dans le fichier, ses clips sont donc laissés de côté.
status-project-imported = { $name } est importé.
status-project-imported-with-remarks = { $name } est importé, avec des changements.
status-no-import-report = Aucun projet n’a été importé depuis le démarrage du studio.
status-import-not-recognised = { $name } n’est ni un fichier MIDI, ni un set Ableton Live, ni un projet FL Studio.
status-import-damaged = { $name } est endommagé et ne peut pas être importé.
status-import-too-large = { $name } est trop gros pour un projet, il n’a donc pas été importé.
status-import-empty = { $name } ne contient aucune note, il n’y a donc rien à importer.
status-import-unreadable = { $name } n’a pas pu être lu : { $reason }
status-import-not-written = Le projet n’a pas pu être écrit : { $reason }
open-project-title = Projets
open-project-none = Pas encore de projets. Nouveau projet en commence un.
open-project-reading = Lecture de vos projets…
open-project-with-recordings = avec enregistrements
open-project-open-description = Ouvre le projet choisi.
open-project-rename = Renommer
open-project-rename-description = Donne un nouveau nom au projet choisi. Ses raccourcis continuent de l’ouvrir.
open-project-export = Exporter…
open-project-export-description = Écrit le projet choisi et ses enregistrements en un seul fichier .morvalet : c’est ainsi qu’on l’emporte sur un autre ordinateur.
open-project-show = Afficher sur le disque
open-project-show-description = Ouvre le dossier où Morvalet garde le projet choisi. Copier les fichiers qui s’y trouvent n’emporte pas le morceau ; exportez-le plutôt.
open-project-delete = Supprimer
open-project-delete-description = Retire le projet choisi de la liste. Il peut être récupéré ici pendant 30 jours, puis il disparaît.
open-project-restore = Restaurer
open-project-restore-description = Remet le projet choisi dans la liste, tel qu’il était quand il a été supprimé.
open-project-deleted = Supprimé · { $age }
open-project-browse-description = Ouvre un fichier .morvalet venu d’ailleurs, par exemple un qu’on vous a envoyé, et l’ajoute à vos projets.
open-project-current = Ouvert
open-project-open = Ouvrir
age-just-now = À l’instant
age-minutes = Il y a { $count } min
age-hours = Il y a { $count } h
age-days =
    { $count ->
        [one] Il y a { $count } jour
       *[other] Il y a { $count } jours
    }
process-all = Tous les processus
transport-time-signature = Signature rythmique
inspector-section-recorded = Enregistré
inspector-audio-hint = Déposez des fichiers audio sur cette piste dans l’arrangement, ou chargez-les depuis le navigateur. Pour enregistrer le micro, armez la piste avec le bouton rond de son en-tête et appuyez sur lecture.
control-gesture-hint = Faites glisser verticalement, Maj pour des pas fins. Double-cliquez pour saisir une valeur, { $key }+clic pour réinitialiser.
drums-key-kick = Grosse caisse
drums-key-snare = Caisse claire
drums-key-clap = Clap
drums-key-closed-hat = Charleston fermée
drums-key-open-hat = Charleston ouverte
drums-key-kick-2 = Grosse caisse 2
drums-key-side-stick = Cross stick
drums-key-snare-2 = Caisse claire 2
drums-key-floor-tom-low = Tom basse grave
drums-key-floor-tom-high = Tom basse aigu
drums-key-pedal-hat = Charleston au pied
drums-key-tom-low = Tom grave
drums-key-tom-low-mid = Tom médium grave
drums-key-tom-high-mid = Tom médium aigu
drums-key-crash = Crash
drums-key-tom-high = Tom aigu
drums-key-ride = Ride
drums-key-china = China
drums-key-ride-bell = Cloche de ride
drums-key-tambourine = Tambourin
drums-key-splash = Splash
drums-key-cowbell = Cloche
drums-key-crash-2 = Crash 2
drums-key-vibraslap = Vibraslap
drums-key-ride-2 = Ride 2
drums-key-bongo-high = Bongo aigu
drums-key-bongo-low = Bongo grave
drums-key-conga-high-muted = Conga aiguë étouffée
drums-key-conga-high = Conga aiguë
drums-key-conga-low = Conga grave
drums-key-timbale-high = Timbale aiguë
drums-key-timbale-low = Timbale grave
drums-key-agogo-high = Agogo aigu
drums-key-agogo-low = Agogo grave
drums-key-cabasa = Cabasa
drums-key-maracas = Maracas
drums-key-whistle-short = Sifflet court
drums-key-whistle-long = Sifflet long
drums-key-guiro-short = Guiro court
drums-key-guiro-long = Guiro long
drums-key-claves = Claves
drums-key-wood-block-high = Wood-block aigu
drums-key-wood-block-low = Wood-block grave
drums-key-cuica-muted = Cuíca étouffée
drums-key-cuica-open = Cuíca ouverte
drums-key-triangle-muted = Triangle étouffé
drums-key-triangle-open = Triangle ouvert
browser-import-label = Charger des fichiers audio
browser-library-label = Bibliothèque d’échantillons Morvalet
browser-library-description = Des instruments et échantillons gratuits aux licences claires, prêts pour vos morceaux. S’ouvre dans votre navigateur web.
browser-sample-description = Faites-le glisser sur une piste pour l’y placer. Un double-clic le place à la tête de lecture, sur la piste audio sélectionnée ou une nouvelle.
browser-no-match = Aucun échantillon ne correspond à « { $query } ».
browser-search-samples = Chercher des échantillons
browser-search-project = Chercher dans le projet
browser-clip-notes = notes
browser-clip-audio = audio
browser-kept-with-project = Gardé avec le projet
browser-sample-count =
    { $count ->
        [one] { $count } échantillon
       *[other] { $count } échantillons
    }
status-audio-off-no-key = Audio coupé
status-every-command = Toutes les commandes sont dans la palette de commandes
status-clip-on-track = { $clip } sur { $track }
status-musical-typing = Saisie musicale
status-musical-typing-key = Saisie musicale · { $key } pour désactiver
hint-quantize = { $key } pour quantifier
hint-delete = { $key } pour supprimer
hint-duplicate = { $key } pour dupliquer
hint-split = { $key } pour scinder
hint-open-commands = { $key } pour ouvrir les commandes
hint-play = { $key } pour lire
notes-selected =
    { $count ->
        [one] { $count } note sélectionnée
       *[other] { $count } notes sélectionnées
    }
process-running = { $count } en cours
process-failed = { $count } en échec
process-count =
    { $count ->
        [one] { $count } processus
       *[other] { $count } processus
    }
menu-project-description = Enregistrer et ouvrir des projets, exporter le mix, raccourcis, réglages.
transport-loop-on = La boucle est activée
transport-loop-off = La boucle est désactivée
transport-record-description = Lit le morceau et enregistre sur la piste armée, ou sur celle qui est sélectionnée. Appuyez à nouveau pour garder la prise.
transport-loop-description = Répète la plage marquée de la règle pendant la lecture.
transport-metronome-on = Le métronome est activé
transport-metronome-off = Le métronome est désactivé
transport-metronome-description = Clique sur chaque temps pendant la lecture, accentué sur la mesure.
transport-count-in-off = Le décompte est désactivé
transport-count-in-bars =
    { $count ->
        [one] Décompte : { $count } mesure
       *[other] Décompte : { $count } mesures
    }
transport-count-in-description = Avant une prise, joue des mesures de métronome pour que vous entendiez le temps avant d’entrer. Cliquez pour aucune, une ou deux mesures.
transport-tap-tempo = Tap tempo
transport-tap-tempo-description = Tapez en rythme, ici ou avec la touche : le morceau prend le tempo que vous tapez.
transport-position-description = Mesure, temps et tick de la tête de lecture. Un temps compte 960 ticks.
transport-tempo-description = Faites glisser verticalement, Maj pour des pas fins. Double-cliquez pour saisir une valeur.
transport-tempo-unit = BPM
transport-time-signature-description = Le nombre de temps par mesure, et quelle note fait le temps. Les notes gardent leur position quand elle change.
transport-project-name = Nom du projet
transport-project-name-description = Double-cliquez pour renommer. Les exports portent ce nom.
transport-commands = Commandes
transport-commands-description = Chaque action, avec recherche.
transport-load = CPU
transport-load-label = Charge audio
transport-load-description = Part du budget de temps de chaque bloc audio passée à calculer le son. Près de 100 %, le son commence à craquer.
transport-load-off-description = L’appareil audio n’est pas ouvert. Appuyez sur lecture pour réessayer.
transport-load-under-one = <1 %
transport-load-percent = { $percent } %
transport-memory = RAM
transport-memory-label = Mémoire
transport-memory-description = La mémoire que le studio occupe en ce moment. Les plug-ins tournent à part et ne sont pas comptés ici.
transport-frames = IPS
transport-frames-label = Images par seconde
transport-frames-description = Combien de fois la fenêtre a été dessinée dans la dernière seconde. Le studio ne dessine que lorsque quelque chose change, un écran immobile affiche donc peu.
action-undo-edit = Annuler : { $edit }
action-nothing-to-undo = Rien à annuler
action-nothing-to-redo = Rien à rétablir
command-project-export-description = Calculer le morceau dans un fichier WAV
command-view-shortcuts-description = Voir et modifier chaque touche
command-view-settings-description = Taille de l’interface, animations, détails techniques
window-minimize = Réduire
window-maximize = Agrandir
window-restore = Restaurer
window-close = Fermer
keyboard-musical-typing-on = La saisie musicale est activée
keyboard-octave-down = Octave inférieure
keyboard-octave-up = Octave supérieure
keyboard-octave-description = Les flèches font de même pendant la saisie musicale.
keyboard-midi-none-description = Branchez-en un : il est détecté sans redémarrer.
keyboard-midi-problem-description = L’entrée MIDI est inutilisable pour l’instant : aucun clavier MIDI ne joue ici. Morvalet réessaie chaque minute.
keyboard-midi-connected-description = Joue la piste sélectionnée avec une vraie vélocité et sa propre pédale de sustain.
dialog-close = Fermer
shortcuts-search = Trouver une commande ou une touche
shortcuts-no-match = Aucune commande ne correspond à « { $query } ».
shortcuts-saved = Enregistré sur cet ordinateur.
shortcuts-press-the-keys = Appuyez sur les nouvelles touches
shortcuts-escape-keeps = Échap garde l’actuel.
export-span = { $from } à { $to } · { $length }
export-whole-song-detail = { $span }, plus la queue de réverbération
export-24-bit-detail = S’ouvre partout. Tout ce qui dépasse 0 dB est écrêté.
export-32-bit-float-detail = Garde les crêtes au-dessus de 0 dB, pour continuer le mixage ou le mastering.
export-rendering = Calcul · { $percent } %
export-failed = Échec de l’export : { $reason }
export-again = Exporter à nouveau
export-note = Les pistes muettes sont laissées de côté.
export-loudness = Loudness
export-as-it-is = Tel quel
export-as-it-is-detail = Le niveau reste exactement comme il sonne ici.
export-streaming = Pour le streaming
export-streaming-detail = Réglé sur les -14 LUFS auxquels les services diffusent les morceaux, crêtes sous -1 dB. Aucun limiteur n’est ajouté.
export-files = Fichiers
export-mix-only = Le mix
export-mix-only-detail = Un fichier de tout le morceau.
export-stems = Le mix et ses parties
export-stems-detail = Aussi un fichier par piste de premier niveau, aussi long que le mix : ensemble, ils forment le mix.
open-project-browse = Parcourir…
instrument-custom-synth = Synthé personnalisé
instrument-custom-synth-description = Un son de synthé modifié
instrument-synth-drums-description = Kit de batterie synthétisé sur les touches General MIDI
instrument-group-keys = Claviers
instrument-group-strings = Cordes
instrument-group-winds = Vents
instrument-group-mallets = Percussions à lames
instrument-group-plucked = Cordes pincées
inspector-section-drums = Batterie
tooltip-learn-more = En savoir plus
product-wordmark = morvalet
start-section-start = Démarrer
start-section-recent = Projets récents
start-recent-none = Les projets que vous ouvrez apparaissent ici.
start-recent-missing = Manquant
start-recent-missing-description = Il n’est plus parmi vos projets : il a été supprimé, ou il est sur un autre ordinateur. Restaurez-le depuis Projets, ou retirez-le de la liste.
start-recent-remove = Retirer de la liste
start-recent-remove-description = Le projet lui-même reste sur le disque.
start-menu = Raccourcis et réglages
start-drop-needs-project = Ouvrez ou créez d’abord un projet, puis déposez-y de l’audio.

## Jobs and take/project sentences

process-saving-take = Enregistrement de la prise
undo-nothing-left = Plus rien à annuler de « { $edit } » : cela a été modifié depuis
undo-refused = « { $edit } » ne peut pas être annulé : quelque chose a été construit dessus depuis. L’annulation passe à la modification précédente
redo-refused = Impossible de rétablir : quelque chose a été construit dessus depuis
dialog-already-open = Une boîte de dialogue de fichier est déjà ouverte. Répondez-y ou fermez-la d’abord
dialog-answer-for-another-project = Cela a été choisi pour un autre projet, qui n’est plus ouvert. Rien n’a été fait
status-file-chooser-failed = Aucun sélecteur de fichiers n’a pu être ouvert : { $reason }
job-cancelled-on-leaving = Annulé à la fermeture du projet : { $name }
process-tidying-store = Nettoyage de l’ancien historique
process-recovering-take = Récupération d’une prise
process-opening = Ouverture de { $name }
process-saving-copy = Enregistrement d’une copie de { $name }
process-reading-projects = Lecture de vos projets
process-renaming-project = Renommage de { $name }
process-exporting-projects = Export des projets
process-writing = Écriture de { $name }
process-importing = Import de { $name }
process-scanning-plugins = Recherche des plug-ins
process-loading-plugin = Chargement de { $name }
status-plugin-not-found = Le plug-in n’est plus sur cet ordinateur.
process-importing-files = Import de { $count } fichiers
process-pasting = Récupération des enregistrements de ce qui a été copié
status-copy-saved = Une copie a été enregistrée sous { $path }
status-take-recovered = Une prise en cours d’enregistrement lors du dernier arrêt du studio a été récupérée
status-project-recovered = Une partie de ce projet n’a pas pu être lue sur le disque (modifications perdues : { $edits }, enregistrements perdus : { $recordings }). Ce qui a pu être lu est ouvert comme nouveau projet, { $name }. Le dossier endommagé n’a pas été modifié
status-project-was-a-copy = Ce dossier est une copie d’un projet qui est encore sur cet ordinateur. C’est désormais un projet à part entière : ce qui est fait ici reste ici, et l’original est tel qu’il était
status-job-for-another-project = Quelque chose s’est terminé pour un projet qui n’est plus ouvert ; rien n’a été modifié
status-input-lost = L’appareil d’entrée a disparu ; la prise s’arrête là où il s’est arrêté
status-close-refused = Non fermé : le projet n’a pas pu être enregistré ({ $reason }). Fermez à nouveau pour quitter sans enregistrer.
status-close-refused-work = Non fermé : un travail est encore en cours ({ $jobs }). Fermez à nouveau pour l’annuler et quitter.
status-export-instrument-loading = { $instrument } est encore en chargement ; exportez à nouveau quand il aura fini
status-export-instrument-missing = { $instrument } n’est pas sur cet ordinateur et manque dans le fichier exporté
export-silent-not-installed = { $instrument } est muet dans le fichier : il n’est pas sur cet ordinateur.
export-silent-unreachable = { $instrument } est muet dans le fichier : la bibliothèque d’instruments est injoignable.
export-silent-failed = { $instrument } est muet dans le fichier : ses enregistrements n’ont pas pu être chargés.
export-silent-plugin-not-finite = { $plugin } sur { $track } est muet par endroits dans le fichier : il a produit des échantillons non valides, d’abord à { $time }.
export-silent-plugin-failed = { $plugin } sur { $track } est muet par endroits dans le fichier : il a signalé une erreur pendant la lecture, d’abord à { $time }.
status-export-silent = { $name } exporté. Il est silencieux, il n’y avait donc rien à mesurer.
status-export-measured = { $name } exporté à { $loudness } LUFS, avec des crêtes à { $peak } dB.
status-export-turned-down = { $name } exporté, baissé de { $change } dB à { $loudness } LUFS, comme le feraient les services de streaming.
status-export-turned-up = { $name } exporté, monté de { $change } dB à { $loudness } LUFS.
status-export-short = { $name } exporté à { $loudness } LUFS : { $short } dB moins fort que ce que joue le streaming, car le monter davantage le ferait saturer. Un limiteur sur le master le rend plus fort.
status-export-clips = { $name } exporté, mais il dépasse la pleine échelle de { $over } dB et sature. Baissez le master ou placez-y un limiteur.
status-export-clips-track = { $name } exporté, mais il dépasse la pleine échelle de { $over } dB et sature. La piste la plus forte est { $track }. Baissez le master ou placez-y un limiteur.

# Commands a view runs on the thing it names
command-transport-play = Lecture
command-transport-record = Enregistrer
command-transport-stop = Arrêt
command-transport-seek = Déplacer la tête de lecture
command-track-add = Ajouter une piste
command-device-add-plugin = Ajouter un plug-in
command-device-open-window = Ouvrir la fenêtre du plug-in
command-device-restart-plugin = Redémarrer le plug-in
command-sample-place = Placer l’échantillon
command-project-export-start = Exporter
command-project-open-folder = Ouvrir le dossier
command-process-cancel = Annuler
command-settings-change = Modifier le réglage
status-needs-telling = { $name } : rien n’a été indiqué sur quoi agir

## Devices of a track

device-synth-description = Le synthétiseur intégré : quelques boutons, des nappes douces aux leads tranchants.
device-sampler-description = Joue des instruments enregistrés : chaque touche joue des enregistrements d’un vrai instrument.
device-sampler-instrument-description = L’instrument enregistré que joue ce sampler.
synth-waveform = Forme d’onde
synth-waveform-description = La forme de base du son, du doux au bourdonnant.
synth-preset = Préréglage
synth-preset-description = Un point de départ pour les boutons du synthé.
device-plugin = Plug-in
plugin-knob-description = Un réglage de ce plug-in. Faites glisser pour le changer.
device-plugin-description = Un plug-in installé sur cet ordinateur, qui tourne dans son propre processus.
device-reverb = Réverb
device-reverb-description = Place le son dans une pièce, d’une petite cabine à une grande salle.
reverb-mix = Mélange
reverb-mix-description = La part de la pièce que l’on entend face au son sec.
reverb-decay = Déclin
reverb-decay-description = Combien de temps la pièce résonne après l’arrêt du son.
reverb-pre-delay = Pré-délai
reverb-pre-delay-description = Une courte attente avant que la pièce réponde, ce qui garde le son clair.
reverb-brightness = Brillance
reverb-brightness-description = À quel point la pièce sonne brillante ou sombre.
device-equalizer = EQ
device-equalizer-description = Monte ou baisse des plages de fréquences pour façonner le timbre.
eq-band-1 = Bande 1
eq-band-2 = Bande 2
eq-band-3 = Bande 3
eq-band-4 = Bande 4
eq-band-5 = Bande 5
eq-band-6 = Bande 6
eq-on = Activée
eq-on-description = Active ou désactive cette bande.
eq-shape = Forme
eq-shape-description = Comment la bande change le son : en cloche, en plateau ou en coupure.
eq-shape-bell = Cloche
eq-shape-low-shelf = Plateau grave
eq-shape-high-shelf = Plateau aigu
eq-shape-low-cut = Coupe-bas
eq-shape-high-cut = Coupe-haut
eq-frequency = Fréquence
eq-frequency-description = La fréquence autour de laquelle travaille cette bande.
eq-gain = Gain
eq-gain-description = De combien la bande monte ou baisse ses fréquences.
eq-width = Largeur
eq-width-description = La largeur de la plage de fréquences que la bande modifie.
eq-spectrum-description = Les fréquences du son pendant la lecture, avant et après l’égaliseur.
device-compressor = Compresseur
device-compressor-description = Baisse les passages forts pour que le son soit plus régulier.
compressor-threshold = Seuil
compressor-threshold-description = Le niveau au-dessus duquel le son est baissé.
compressor-ratio = Taux
compressor-ratio-description = À quel point le son au-dessus du seuil est baissé.
compressor-attack = Attaque
compressor-attack-description = La vitesse à laquelle le compresseur réagit à un son fort.
compressor-release = Relâchement
compressor-release-description = La vitesse à laquelle il relâche une fois le son redevenu plus faible.
compressor-gain = Gain
compressor-gain-description = Remonte le résultat après la compression.
compressor-mix = Mélange
compressor-mix-description = La part de son compressé mélangée à l’original.
compressor-source = Écouter
compressor-source-description = La piste dont le niveau pilote le compresseur. Rien utilise cette piste elle-même.
compressor-listen-low-cut = Ignorer les graves
compressor-listen-low-cut-description = Laisse le compresseur ignorer les fréquences les plus basses, pour que la basse ne le fasse pas pomper.
compressor-reduction-description = De combien le compresseur baisse le son en ce moment.
device-ducker = Ducker
device-ducker-description = Baisse cette piste pendant qu’une autre joue, pour lui faire de la place.
ducker-source = Source
ducker-source-description = La piste qui fait baisser celle-ci.
ducker-amount = Quantité
ducker-amount-description = De combien cette piste est baissée.
ducker-release = Relâchement
ducker-release-description = La vitesse à laquelle la piste remonte.
ducker-reduction-description = De combien le ducker baisse le son en ce moment.
device-gate = Gate
device-gate-description = Fait taire le son entre les passages assez forts.
gate-threshold = Seuil
gate-threshold-description = Le son plus faible que ce niveau est coupé.
gate-attack = Attaque
gate-attack-description = La vitesse à laquelle le gate s’ouvre.
gate-hold = Maintien
gate-hold-description = Combien de temps le gate reste ouvert après que le son passe sous le seuil.
gate-release = Relâchement
gate-release-description = La vitesse à laquelle le gate se ferme.
gate-range = Plage
gate-range-description = De combien le gate baisse le son quand il est fermé.
gate-reduction-description = De combien le gate baisse le son en ce moment.
device-limiter = Limiteur
device-limiter-description = Garde les crêtes sous un plafond pour que le son ne sature jamais.
limiter-gain = Gain
limiter-gain-description = Monte le son avant la limitation, pour un résultat plus fort.
limiter-ceiling = Plafond
limiter-ceiling-description = Le niveau le plus haut qu’atteint la sortie.
limiter-release = Relâchement
limiter-release-description = La vitesse à laquelle le limiteur relâche après une crête.
limiter-reduction-description = De combien le limiteur baisse le son en ce moment.
device-delay = Délai
device-delay-description = Répète le son en échos.
delay-time = Temps
delay-time-description = Le temps entre les échos, en fractions du temps.
delay-time-1-32 = 1/32
delay-time-1-16-triplet = 1/16 triolet
delay-time-1-16 = 1/16
delay-time-1-8-triplet = 1/8 triolet
delay-time-1-16-dotted = 1/16 pointée
delay-time-1-8 = 1/8
delay-time-1-4-triplet = 1/4 triolet
delay-time-1-8-dotted = 1/8 pointée
delay-time-1-4 = 1/4
delay-time-1-4-dotted = 1/4 pointée
delay-time-1-2 = 1/2
delay-feedback = Réinjection
delay-feedback-description = Combien d’échos suivent : plus de réinjection, des traînées plus longues.
delay-mix = Mélange
delay-mix-description = Le volume des échos face à l’original.
delay-tone = Timbre
delay-tone-description = Des échos plus sombres ou plus brillants.
delay-stereo = D’un côté à l’autre
delay-stereo-description = Fait rebondir les échos entre gauche et droite.
device-filter = Filtre
device-filter-description = Coupe les hautes ou les basses fréquences.
filter-shape = Forme
filter-shape-description = Quelles fréquences passent : les basses, les hautes ou une bande.
filter-shape-low-pass = Passe-bas
filter-shape-high-pass = Passe-haut
filter-shape-band-pass = Passe-bande
filter-shape-notch = Coupe-bande
filter-frequency = Fréquence
filter-frequency-description = Là où le filtre commence à couper.
filter-resonance = Résonance
filter-resonance-description = Accentue les fréquences autour de la coupure, pour un son plus tranchant.
device-drive = Saturation
device-drive-description = Ajoute de la chaleur, du grain ou du fuzz en poussant le son plus fort.
drive-amount = Quantité
drive-amount-description = À quel point le son est poussé.
drive-shape = Forme
drive-shape-description = Le caractère de la saturation : douce, bande, lampe ou fuzz.
drive-shape-soft = Douce
drive-shape-tape = Bande
drive-shape-tube = Lampe
drive-shape-fuzz = Fuzz
drive-tone = Timbre
drive-tone-description = Une saturation plus sombre ou plus brillante.
drive-mix = Mélange
drive-mix-description = La part de son saturé mélangée à l’original.
device-chorus = Chorus
device-chorus-description = Épaissit le son avec des copies de lui-même qui bougent légèrement.
chorus-rate = Vitesse
chorus-rate-description = La vitesse à laquelle bougent les copies.
chorus-depth = Profondeur
chorus-depth-description = L’amplitude du mouvement des copies.
chorus-feedback = Réinjection
chorus-feedback-description = Réinjecte les copies pour un son plus fort, façon avion à réaction.
chorus-mix = Mélange
chorus-mix-description = La part des copies que l’on entend face à l’original.
device-utility = Utilitaire
device-utility-description = Niveau, panoramique, largeur, mono et phase au même endroit.
utility-gain = Gain
utility-gain-description = Monte ou baisse le son.
utility-pan = Panoramique
utility-pan-description = Déplace le son entre gauche et droite.
utility-width = Largeur
utility-width-description = Resserre l’image stéréo vers le mono ou l’élargit.
utility-mono = Mono
utility-mono-description = Joue le son en mono, pour vérifier comment il tient.
utility-phase = Phase
utility-phase-description = Inverse la phase du son.
utility-mono-below = Mono en dessous
utility-mono-below-description = Met en mono les fréquences sous celle-ci, ce qui garde la basse stable.
mixer-loudness-song = Loudness du morceau
mixer-loudness-song-description = Le volume du morceau depuis le début de la lecture, en LUFS, la mesure des services de streaming.
mixer-loudness-now = Loudness actuelle
mixer-loudness-now-description = Le volume des trois dernières secondes, selon la même mesure.
mixer-true-peak = Crête réelle
mixer-true-peak-description = La crête la plus haute depuis le début de la lecture. Au-dessus de -1 dB, le morceau peut saturer une fois converti en MP3 ou diffusé en streaming.
mixer-overs = Saturations
mixer-overs-description = Combien de fois le master a dépassé 0 dB, ce qu’un fichier exporté coupe net. Cliquez pour recompter à partir de zéro.
mixer-mono-on = Mono
mixer-mono-off = Stéréo
mixer-mono-description = Joue tout le mix en mono pour le vérifier. Rien n’est modifié dans le morceau.
mixer-spectrum = Spectre
mixer-spectrum-description = Les fréquences du master pendant la lecture.
device-source-none = Rien
device-source-removed = Une piste supprimée
device-source-none-description = Choisissez la piste dont le son pilote cet appareil.
device-presets = Préréglages
device-presets-description = Des points de départ pour les boutons de cet appareil.
preset-eq-clear-the-rumble = Enlever le grondement
preset-eq-tighten-a-kick = Resserrer une grosse caisse
preset-eq-air-on-a-vocal = De l’air sur une voix
preset-eq-less-mud = Moins de boue
preset-eq-soften-the-top = Adoucir les aigus
preset-compressor-even-out-a-vocal = Égaliser une voix
preset-compressor-punchy-drums = Batterie percutante
preset-compressor-steady-bass = Basse stable
preset-compressor-body-underneath = Du corps en dessous
preset-compressor-glue-the-mix = Souder le mix
preset-ducker-room-for-the-kick = De la place pour la grosse caisse
preset-ducker-pumping = Pompage
preset-ducker-under-the-voice = Sous la voix
preset-gate-tight-drum = Fût serré
preset-gate-quiet-between-phrases = Silence entre les phrases
preset-gate-silence-the-amp = Faire taire l’ampli
preset-limiter-catch-the-peaks = Attraper les crêtes
preset-limiter-louder = Plus fort
preset-limiter-loud = Fort
preset-delay-slap-behind-the-voice = Slap derrière la voix
preset-delay-dotted-eighth = Croche pointée
preset-delay-side-to-side = D’un côté à l’autre
preset-delay-long-dark-trail = Longue traînée sombre
preset-filter-dark-and-distant = Sombre et lointain
preset-filter-telephone = Téléphone
preset-filter-thin = Mince
preset-filter-ready-to-sweep = Prêt à balayer
preset-drive-a-little-warmth = Un peu de chaleur
preset-drive-thicker-bass = Basse plus épaisse
preset-drive-crunch = Crunch
preset-drive-fuzz = Fuzz
preset-chorus-gentle-widening = Élargissement doux
preset-chorus-lush = Luxuriant
preset-chorus-wobble = Ondulation
preset-chorus-jet = Jet
preset-utility-check-in-mono = Vérifier en mono
preset-utility-wider = Plus large
preset-utility-flip-the-phase = Inverser la phase
preset-reverb-small-room = Petite pièce
preset-reverb-warm-hall = Salle chaleureuse
preset-reverb-behind-the-voice = Derrière la voix
preset-reverb-far-away = Au loin
inspector-add-effect = Ajouter un effet
inspector-add-effect-description = Ajoute un effet à la fin de la chaîne de cette piste.
inspector-more = Plus
inspector-more-description = Montre tous les boutons de cet appareil.
inspector-fewer = Moins
inspector-fewer-description = Montre seulement les boutons principaux de cet appareil.
device-bypass = Désactiver
device-turn-on = Activer
device-remove = Retirer
device-move-hint = Faites glisser pour le déplacer dans la chaîne.
device-load-description = { $load } de chaque bloc audio va à cet appareil. Quand le son craque, l’appareil qui prend la plus grande part est celui à désactiver ou à remplacer.
knob-automation-hint = Alt-clic donne une courbe à ce bouton, pour qu’il puisse évoluer dans le temps.
automation-lane-hint = Double-cliquez pour poser un point, faites glisser un point pour le déplacer, double-cliquez sur un point pour l’enlever. Les points se calent sur la grille ; maintenez { $key } pour en placer un librement.

## Audio clips

clip-play-as-recorded = Lire tel qu’enregistré
clip-follow-tempo = Suivre le tempo du morceau
clip-follow-tempo-repitched = Suivre le tempo du morceau en changeant la hauteur
clip-tempo-halve = Diviser par deux le tempo de l’enregistrement
clip-tempo-double = Doubler le tempo de l’enregistrement
clip-tempo-from-song = Prendre le tempo du morceau
clip-tempo-type = Saisir le tempo de l’enregistrement…
clip-transpose-up = Transposer d’un demi-ton vers le haut
clip-transpose-down = Transposer d’un demi-ton vers le bas
clip-louder = Monter le niveau du clip de 1 dB
clip-quieter = Baisser le niveau du clip de 1 dB
clip-reverse = Inverser
clip-fade-in-command = Fondu d’entrée jusqu’à la tête de lecture
clip-fade-out-command = Fondu de sortie depuis la tête de lecture
clip-fades-clear-command = Supprimer les fondus
clip-audio-group-tempo = Tempo
clip-audio-group-sound = Son
clip-audio-group-fades = Fondus
clip-audio-as-recorded = Tel qu’enregistré
clip-audio-as-recorded-description = L’enregistrement joue à sa propre vitesse, quel que soit le tempo du morceau.
clip-audio-follow = Suivre le tempo
clip-audio-follow-description = L’enregistrement est étiré pour suivre le tempo du morceau, en gardant sa hauteur.
clip-audio-follow-repitched = Suivre le tempo, changer la hauteur
clip-audio-follow-repitched-description = L’enregistrement suit le tempo du morceau en jouant plus vite ou plus lentement, sa hauteur change donc avec lui.
clip-audio-tempo-halve = Moitié
clip-audio-tempo-halve-description = Prend pour tempo de l’enregistrement la moitié de ce qu’il était.
clip-audio-tempo-double = Double
clip-audio-tempo-double-description = Prend pour tempo de l’enregistrement le double de ce qu’il était.
clip-audio-tempo-type = Saisir…
clip-audio-tempo-type-description = Saisissez le tempo auquel l’enregistrement a été joué.
recording-tempo-title = Tempo de l’enregistrement
recording-tempo-explanation = Le tempo auquel cet enregistrement a été joué, en battements par minute.
recording-tempo-keep = Garder
tempo-change-title = Changement de tempo
tempo-change-explanation = Le tempo auquel le morceau joue à partir d’ici, en battements par minute.
tempo-change-tag = { $tempo } BPM
tempo-change-add-here = Changer le tempo ici…
tempo-change-set = Régler le tempo…
tempo-change-remove = Supprimer le changement de tempo
recording-tempo-refused = Un tempo entre 20 et 400 BPM, en nombre : 87 ou 87.5
clip-audio-tempo-from-song = Du morceau
clip-audio-tempo-from-song-description = Prend le tempo du morceau comme tempo de l’enregistrement.
clip-audio-transpose-up = Haut
clip-audio-transpose-down = Bas
clip-audio-transpose-description = Déplace la hauteur sans changer la durée, jusqu’à deux octaves.
clip-audio-louder = Plus fort de 1 dB
clip-audio-quieter = Moins fort
clip-audio-level-description = Change le niveau du clip par pas de 1 dB.
clip-audio-reverse = Inverser
clip-audio-reverse-description = Joue l’enregistrement à l’envers.
clip-fade-in = Fondu d’entrée jusqu’à la tête de lecture
clip-fade-in-description = Fait entrer le clip en fondu de son début jusqu’à la tête de lecture.
clip-fade-out = Fondu de sortie depuis la tête de lecture
clip-fade-out-description = Fait sortir le clip en fondu de la tête de lecture jusqu’à sa fin.
clip-fades-clear = Supprimer les fondus
clip-fades-clear-description = Enlève les fondus du clip.
status-clip-tempo-out-of-range = Le tempo d’un enregistrement reste entre 20 et 400 BPM.
status-clip-transposed-far = Un enregistrement peut être déplacé de deux octaves au plus.
status-clip-level-limit = Le niveau d’un clip reste entre 60 dB de moins et 24 dB de plus.
status-fade-needs-cursor = Placez la tête de lecture dans le clip : le fondu y finit, ou y commence.
browser-recording-tempo = { $tempo } BPM
process-fitting-tempo = Ajustement de l’enregistrement au tempo
divergences-title = Modifié à deux endroits
divergences-description = Des éléments modifiés différemment sur deux ordinateurs. Une version a été gardée ; vous pouvez récupérer l’autre.
divergences-none = Rien n’a été modifié à deux endroits à la fois.
divergences-note = Le morceau contient ce qui a été gardé. Chaque réponse est une modification : Annuler la reprend.
divergence-keep = Garder tel quel
divergence-bring-back = Récupérer l’autre
status-divergences =
    { $count ->
        [one] { $count } modifié à deux endroits
       *[other] { $count } modifiés à deux endroits
    }
divergence-kept-here = Gardé : { $value }, réglé sur cet ordinateur
divergence-kept-elsewhere = Gardé : { $value }, réglé sur un autre ordinateur
divergence-other-here = Non gardé : { $value }, réglé sur cet ordinateur
divergence-other-elsewhere = Non gardé : { $value }, réglé sur un autre ordinateur
divergence-deletion-kept-here = Gardé : supprimé sur cet ordinateur
divergence-deletion-kept-elsewhere = Gardé : supprimé sur un autre ordinateur
divergence-deletion-other-here = Non gardé : supprimé sur cet ordinateur
divergence-deletion-other-elsewhere = Non gardé : supprimé sur un autre ordinateur
divergence-instrument-subject = Instrument de { $track }
divergence-idea-subject = Idée « { $name } »
divergence-idea-kept = Gardée comme idée
divergence-idea-let-go = Abandonner
divergence-idea-other =
    { $count ->
        [one] Pas dans le morceau : modifications faites dessus sur { $count } autre ordinateur après cela
       *[other] Pas dans le morceau : modifications faites dessus sur { $count } autres ordinateurs après cela
    }
divergence-settled = Réglé : { $subject }
divergence-gone = Cette question est déjà réglée
command-view-divergences = Modifié à deux endroits…
command-divergence-keep = Garder cette version
command-divergence-bring-back = Récupérer l’autre version
clip-consolidate = Réunir en un seul clip
arrangement-consolidate = Réunir en un seul clip
status-consolidate-needs-clips = Sélectionnez deux clips de notes ou plus sur une même piste pour en faire un seul clip
status-consolidate-refused = Ces clips ne peuvent pas être réunis en un seul.
history-when-here = { $age } sur cet ordinateur
history-when-elsewhere = { $age } sur un autre ordinateur
history-last-change = Dernière modification : { $edit }, { $when }
history-earlier-values = Valeurs précédentes
history-no-earlier-values = Pas encore de valeurs précédentes
history-undo-one-device = Annuler la dernière modification de cet appareil
history-undo-one-track = Annuler la dernière modification de cette piste
history-undo-one-clip = Annuler la dernière modification de ce clip
history-undo-one-note = Annuler la dernière modification de ces notes
history-undone-one = « { $edit } » annulé
history-nothing-of-mine = Rien de vous à annuler ici : cela n’a pas été modifié sur cet ordinateur, ou chaque modification a déjà été annulée
history-undo-one-refused = Cette modification ne peut pas être annulée : quelque chose a été construit dessus depuis
note-title = Note pour moi
note-explanation = Une ligne pour la prochaine fois que vous ouvrirez ce projet.
note-keep = Garder
note-clear = Effacer la note
command-project-note = Note du projet…
bookmark-name = C’était bien ici { $count }
bookmark-set = « { $name } » marqué dans l’historique
bookmark-gone = Ce signet n’est plus dans l’historique.
bookmark-opened = Travail sur « { $name } » comme idée ; le morceau tel qu’il est maintenant est à une commande
bookmark-none = Pas encore de signets : appuyez sur B là où le morceau sonne bien
command-history-bookmark = Marquer ce moment
command-history-bookmarks = Signets…
command-idea-back-to-song = Retour au morceau
command-history-try-again-from = Recommencer à partir d’ici
command-view-back = Retour
command-view-forward = Suivant
drive-level = Niveau
drive-level-description = Le niveau après la saturation.
clip-handle-fade-in = Faites glisser pour un fondu d’entrée
clip-handle-fade-out = Faites glisser pour un fondu de sortie
clip-handle-level = Faites glisser pour changer le niveau du clip

## Plugin window

plugin-window = Fenêtre du plug-in
plugin-window-description = Ouvre la fenêtre propre du plug-in, ou la ferme si elle est ouverte.
plugin-window-title = { $plugin } sur { $track }
plugin-knobs = Choisir les boutons…
plugin-knobs-description = Choisissez quels boutons du plug-in sont affichés sur sa façade.
plugin-knobs-placeholder = Trouver un bouton de ce plug-in
plugin-knobs-no-match = Aucun bouton de ce plug-in ne s’appelle « { $query } ». Certains plug-ins ne nomment leurs boutons que dans leur propre fenêtre.
plugin-knobs-count =
    { $count ->
        [one] bouton
       *[other] boutons
    }
plugin-knobs-count-more = boutons, faites défiler pour en voir plus
plugin-knobs-run = Afficher
plugin-knobs-on-face = Affiché
plugin-knobs-off-face = Non affiché
plugin-restart = Redémarrer
plugin-restart-description = Redémarre le plug-in avec ses derniers réglages.
plugin-listen = Écoute
plugin-listen-description = La piste dont ce plug-in écoute le son.
plugin-status-starting = Démarrage…
plugin-status-missing = Pas installé sur cet ordinateur. Le morceau garde ses réglages.
plugin-status-stopped = Arrêté : { $reason }

## Edit kinds

edit-rename-project = Renommer le projet
edit-write-note = Écrire la note
edit-set-tempo = Régler le tempo
edit-set-time-signature = Régler la signature rythmique
edit-set-loop = Régler la boucle
edit-toggle-loop = Basculer la boucle
edit-toggle-metronome = Basculer le métronome
edit-set-swing = Régler le swing
edit-set-key = Régler la tonalité
edit-add-track = Ajouter une piste
edit-delete-track = Supprimer une piste
edit-move-track = Déplacer une piste
edit-rename-track = Renommer une piste
edit-set-track-color = Régler la couleur de piste
edit-set-volume = Régler le volume
edit-set-pan = Régler le panoramique
edit-mute = Muet
edit-solo = Solo
edit-change-instrument = Changer d’instrument
edit-change-setting = Modifier un réglage
edit-load-starting-point = Charger un point de départ
edit-bypass-device = Désactiver un appareil
edit-add-device = Ajouter un appareil
edit-add-plugin = Ajouter un plug-in
edit-change-plugin = Modifier un plug-in
edit-choose-knobs-shown = Choisir les boutons affichés
edit-remove-device = Retirer un appareil
edit-move-device = Déplacer un appareil
edit-replace-device = Remplacer un appareil
edit-write-automation = Écrire l’automation
edit-delete-automation = Supprimer l’automation
edit-move-automation-point = Déplacer un point d’automation
edit-add-send = Ajouter un envoi
edit-set-send-level = Régler le niveau d’envoi
edit-remove-send = Retirer un envoi
edit-group-tracks = Grouper les pistes
edit-add-marker = Ajouter un marqueur
edit-rename-marker = Renommer un marqueur
edit-move-marker = Déplacer un marqueur
edit-remove-marker = Supprimer un marqueur
edit-add-tempo-change = Ajouter un changement de tempo
edit-move-tempo-change = Déplacer un changement de tempo
edit-set-tempo-change = Régler un changement de tempo
edit-remove-tempo-change = Supprimer un changement de tempo
edit-duplicate-track = Dupliquer une piste
edit-add-shared-reverb = Ajouter une réverb partagée
edit-create-clip = Créer un clip
edit-move-clip = Déplacer un clip
edit-trim-clip = Rogner un clip
edit-split-clip = Scinder un clip
edit-consolidate-clips = Réunir des clips
edit-duplicate-clip = Dupliquer un clip
edit-delete-clip = Supprimer un clip
edit-rename-clip = Renommer un clip
edit-set-clip-level = Régler le niveau du clip
edit-follow-tempo = Suivre le tempo
edit-set-clip-tempo = Régler le tempo du clip
edit-transpose-clip = Transposer un clip
edit-reverse-clip = Inverser un clip
edit-fade-clip = Fondu sur un clip
edit-add-note = Ajouter une note
edit-delete-notes = Supprimer des notes
edit-move-notes = Déplacer des notes
edit-resize-notes = Redimensionner des notes
edit-set-velocity = Régler la vélocité
edit-transpose-notes = Transposer des notes
edit-humanize-notes = Humaniser des notes
edit-quantize-notes = Quantifier des notes
edit-paste = Coller
edit-keep-other-version = Garder l’autre version
edit-keep-as-is = Garder tel quel
edit-restore-earlier-value = Restaurer une valeur précédente

# Announcements, replacing this program with a newer version, and the licences
announcement-update = La version { $version } est disponible
announcement-update-description = Une version plus récente de Morvalet peut être téléchargée.
announcement-newer = Ceci est une version plus récente
announcement-newer-description = Cette version est plus récente que la dernière annoncée.
job-announcements = Recherche des nouveautés
announcement-replace = Mettre à jour vers la version { $version }
announcement-replace-description = Télécharge la nouvelle version et l’utilise au prochain démarrage de Morvalet.
announcement-replaced = La version { $version } s’ouvrira au prochain démarrage de Morvalet
announcement-replaced-description = La nouvelle version est prête. Vos projets ne sont pas modifiés.
announcement-replace-failed = La mise à jour n’a pas pu être installée.
announcement-replace-failed-again = Cliquez pour réessayer.
replace-failed-folder = Morvalet ne peut pas écrire dans { $folder }, le dossier où se trouve son AppImage. Déplacez l’AppImage dans un dossier à vous, ou téléchargez la nouvelle version sur { $site }.
replace-failed-unreachable = Le site de téléchargement est injoignable.
replace-failed-incomplete = Le téléchargement ne s’est pas terminé.
replace-failed-mismatch = Le téléchargement était endommagé.
replace-failed-space = Il n’y a pas assez de place sur le disque.
replace-failed-not-kept = La nouvelle version n’a pas pu être écrite : { $reason }
job-replacing = Téléchargement de Morvalet { $version }
command-help-licences = Licences
command-help-licences-description = Les licences des logiciels et des sons avec lesquels Morvalet est construit
command-group-help = Aide

## Start-up failure

startup-failed-title = Morvalet n’a pas pu démarrer
startup-failed-body =
    { $reason }

    Les détails sont dans le journal :
    { $path }

## Crash reports

crash-report-title = Morvalet s’est fermé de façon inattendue
crash-report-sentence-studio = Morvalet s’est fermé de façon inattendue la dernière fois. Peut-il envoyer à Morvalet un court rapport de ce qui s’est passé ? Le rapport ne contient rien qui vous nomme, vous ou vos projets.
crash-report-sentence-plugin = Un plug-in a cessé de fonctionner la dernière fois. Morvalet peut-il envoyer à Morvalet un court rapport de ce qui s’est passé ? Le rapport ne contient rien qui vous nomme, vous ou vos projets.
crash-report-show = Montrer exactement ce qui serait envoyé
crash-report-hide = Masquer ce qui serait envoyé
crash-report-send = Envoyer le rapport
crash-report-decline = Ne pas envoyer
crash-report-always = Toujours envoyer
crash-report-never = Ne jamais envoyer
settings-crash-reports = Rapports de plantage
settings-crash-reports-ask = Demander
settings-crash-reports-always = Toujours envoyer
settings-crash-reports-never = Ne jamais envoyer
settings-crash-reports-description = Quand Morvalet se ferme de façon inattendue, il peut envoyer un court rapport à Morvalet pour que la cause soit corrigée. Il ne contient aucun nom, projet ni fichier, et vous pouvez le lire avant qu’il soit envoyé.
settings-devices = Appareils

## Connected devices

devices-title = Appareils
devices-outputs = Sorties audio
devices-outputs-description = Là où Morvalet joue. Celle utilisée est celle par laquelle votre ordinateur joue le son.
devices-outputs-none = Aucune sortie audio n’est connectée.
devices-inputs = Entrées audio
devices-inputs-description = D’où viennent les enregistrements. Vous choisissez l’entrée dans les Réglages.
devices-inputs-none = Aucune entrée audio n’est connectée.
devices-midi = Appareils MIDI
devices-midi-description = Claviers et contrôleurs connectés. Leurs notes jouent la piste d’instrument que vous avez sélectionnée.
devices-midi-none = Aucun appareil MIDI n’est connecté.
devices-in-use = Utilisé
devices-channels =
    { $number ->
        [one] { $number } canal
       *[other] { $number } canaux
    }
device-error-none = aucun appareil n’est connecté
device-error-gone = l’appareil { $name } n’est plus connecté
device-error-unsupported = l’appareil ne peut pas fonctionner ainsi : { $reason }
device-error-system = le système a signalé un problème : { $reason }
device-error-midi-unavailable = le système a signalé un problème : le MIDI n’a pas pu être démarré
device-error-port = { $port } : { $reason }

## Storage

storage-total = Morvalet occupe { $size } sur cet ordinateur
storage-other = Tout le reste
storage-clear = Vider
storage-projects = Projets
storage-projects-description = Vos morceaux, gardés par Morvalet dans { $place }. Désinstaller Morvalet les laisse là ; avant de réinstaller le système ou de passer à un autre ordinateur, exportez-les.
storage-projects-show = Afficher
storage-projects-show-description = Ouvre le dossier où Morvalet garde vos projets.
storage-projects-export-all = Tout exporter…
storage-projects-export-all-description = Écrit chaque projet, avec ses enregistrements, dans un fichier .morvalet chacun, dans un dossier de votre choix.
storage-journal = Journal
storage-journal-description = Un court relevé de ce que Morvalet a fait, gardé pour aider à trouver un problème. Il ne contient ni musique ni audio.
storage-crash-reports = Rapports de plantage
storage-crash-reports-description = Les rapports des fermetures inattendues de Morvalet, en attente d’envoi. Les effacer signifie qu’ils ne seront jamais envoyés.
storage-prepared = Enregistrements étirés
storage-prepared-description = Des enregistrements ajustés au tempo de votre morceau, gardés dans le projet ouvert pour ne pas avoir à les refaire. Ils sont refaits quand on en a besoin.
storage-listening = Ce que Morvalet a entendu
storage-listening-description = Le tempo et la tonalité que Morvalet a trouvés dans les enregistrements du projet ouvert. Ils sont recherchés à nouveau quand on en a besoin.
storage-plugins = Liste des plug-ins
storage-plugins-description = Les plug-ins trouvés sur cet ordinateur. Morvalet les recherche à nouveau au prochain démarrage.
storage-instruments = Instruments
storage-instruments-description = Les instruments que vous avez téléchargés. Morvalet ne les efface jamais : ils sont à vous.

## Runaway output

status-audio-runaway = Le son a été coupé un instant parce que la sortie est devenue beaucoup trop forte, pour protéger vos oreilles et vos enceintes. Un plug-in ou un effet en est probablement la cause.

## Graphics

graphics-none = Morvalet n’a pas trouvé d’adaptateur graphique pour dessiner. Le pilote graphique manque peut-être ou est trop ancien : installez le plus récent pour la carte graphique de votre ordinateur, puis redémarrez Morvalet. ({ $reason })

## Failures in the status bar

status-settings-not-saved = Les réglages n’ont pas pu être enregistrés : { $reason }
status-recent-not-saved = La liste des projets récents n’a pas pu être enregistrée : { $reason }
status-key-bindings-not-saved = Les raccourcis clavier n’ont pas pu être enregistrés : { $reason }
status-shortcut-without-project = { $name } n’est qu’un raccourci : le projet lui-même n’est pas sur cet ordinateur. Pour emporter un projet sur un autre ordinateur, exportez-le depuis Morvalet (Projets, Exporter…) et ouvrez ce fichier là-bas.
status-shortcut-newer = Ce raccourci a été créé avec un Morvalet plus récent ({ $version }). Mettez Morvalet à jour pour l’ouvrir.
status-shortcut-unreadable = Ce raccourci n’a pas pu être lu : { $reason }
status-shortcut-created = Un raccourci vers le projet a été enregistré sous { $path }. Double-cliquez dessus pour ouvrir le projet.
status-shortcut-not-created = Le raccourci n’a pas été créé : { $reason }
status-shortcut-needs-a-kept-project = Ce projet n’est pas gardé sur cet ordinateur, un raccourci n’aurait donc rien à ouvrir.
status-project-name-empty = Un projet a besoin d’un nom ; le nom est resté tel quel.
status-projects-exported =
    { $count ->
        [one] { $count } projet a été exporté vers { $folder }.
       *[other] { $count } projets ont été exportés vers { $folder }.
    }
status-no-projects-to-export = Il n’y a pas encore de projets à exporter.
status-project-deleted = { $name } a été supprimé. Il peut être récupéré depuis Projets pendant 30 jours.
status-project-not-deleted = { $name } n’a pas été supprimé : { $reason }
status-open-project-not-deleted = Le projet ouvert n’est pas supprimé. Fermez-le d’abord, puis supprimez-le depuis Projets.
status-project-restored = { $name } est de retour parmi vos projets.
status-project-not-restored = { $name } n’a pas été récupéré : { $reason }
status-shortcut-to-deleted-project = { $name } a été supprimé de cet ordinateur. Restaurez-le depuis Projets pour l’ouvrir.
status-project-not-exported = { $name } n’a pas été exporté : { $reason }
status-cannot-show-on-disk = Le dossier n’a pas pu être affiché : { $reason }
status-project-not-saved-first = Le projet n’a pas pu être enregistré d’abord, rien n’a donc été fait : { $reason }
status-project-stays-open = Le projet reste ouvert, il n’a pas pu être enregistré : { $reason }
status-demo-not-built = La démo n’a pas pu être construite : { $reason }
status-refused = Cela a été refusé : { $reason }
status-link-not-opened = { $path } n’a pas pu être ouvert : { $reason }
status-file-not-supported = { $path } n’est ni de l’audio ni un projet.
status-take-gap =
    { $number ->
        [one] La prise a un trou : { $number } trame a été perdue pendant que l’ordinateur était occupé.
       *[other] La prise a un trou : { $number } trames ont été perdues pendant que l’ordinateur était occupé.
    }
status-take-short = La prise est plus courte que ce qui a été chanté : { $reason }
status-select-track-to-record = Sélectionnez une piste sur laquelle enregistrer.
status-take-empty = Rien n’a été joué, aucun clip n’a donc été créé.
status-take-notes-dropped =
    { $count ->
        [one] { $count } note au-delà de la limite de la prise n’a pas été gardée.
       *[other] { $count } notes au-delà de la limite de la prise n’ont pas été gardées.
    }
status-select-instrument-to-capture = Sélectionnez d’abord la piste d’instrument sur laquelle vous avez joué.
status-count-in-off = Les prises commencent tout de suite, sans décompte
status-count-in-bars =
    { $count ->
        [one] Les prises commencent après { $count } mesure de décompte
       *[other] Les prises commencent après { $count } mesures de décompte
    }
status-nothing-to-capture = Rien n’a été joué sur cette piste ces derniers temps.
status-capture-while-recording = Arrêtez d’abord la prise : seul ce qui a été joué hors d’une prise peut être gardé.
status-inputs-not-listed = Les entrées n’ont pas pu être listées : { $reason }
status-devices-not-listed = Les appareils n’ont pas pu être listés : { $reason }
status-recording-kept = { $reason }. Ce qui a été enregistré est gardé et revient à la prochaine ouverture du projet.
status-plugin-file-skipped = Le fichier de plug-in { $path } a été ignoré. { $reason }

## Account and sync

command-group-account = Compte
command-account-connect = Se connecter à votre compte…
command-account-disconnect = Déconnecter cet ordinateur de votre compte
command-account-send-code = Envoyer un code de connexion
command-account-enter-code = Saisir le code…
command-account-change-address = Utiliser une autre adresse e-mail
command-account-stop-signing-in = Arrêter la connexion
command-project-keep-in-sync = Garder synchronisé
command-project-keep-in-sync-description = Envoyer ce projet à votre compte et récupérer les modifications de vos autres ordinateurs
command-project-sync-now = Synchroniser maintenant
command-project-sync-now-description = Récupérer les modifications de vos autres ordinateurs et envoyer les vôtres
command-project-bring-from-account = Télécharger un projet depuis votre compte
process-synchronising = Synchronisation de { $name }
process-downloading-project = Téléchargement de { $name }
process-sync-name = Synchronisation
settings-category-account = Compte
settings-account = Votre compte
settings-account-hint = Connectez cet ordinateur pour synchroniser vos projets avec vos autres ordinateurs. Morvalet fonctionne entièrement sans.
settings-account-not-connected = Non connecté
settings-account-connected = Connecté en tant que { $email }
settings-account-connected-unknown = Connecté
settings-account-email = Votre adresse e-mail
settings-account-email-hint = Morvalet envoie un code à six chiffres à cette adresse. Il n’y a pas de mot de passe, et une adresse sans compte en reçoit un.
settings-account-code = Code reçu par e-mail
settings-account-code-hint = Les six chiffres que Morvalet vous a envoyés par e-mail. Le code marche une fois, pendant 10 minutes.
settings-account-send-code = Envoyer le code
settings-account-send-new-code = Envoyer un nouveau code
settings-account-change-address = Changer d’adresse
settings-account-sign-in = Se connecter
settings-account-stop = Arrêter
settings-account-sending = Envoi du code…
settings-account-code-sent = Code envoyé à { $email }
settings-account-checking = Vérification du code…
settings-account-sign-in-description = Saisissez l’adresse avec laquelle vous vous connectez et Morvalet vous envoie un code à six chiffres. Il n’y a pas de mot de passe, et une adresse sans compte en reçoit un. Faire de la musique ne demande aucun compte.
settings-account-sending-description = Votre compte est prié d’envoyer le code par e-mail. Vous pouvez arrêter et changer l’adresse.
settings-account-code-sent-description = Saisissez les six chiffres de l’e-mail. Le code marche une fois, pendant 10 minutes. Si rien n’arrive, regardez dans vos spams ou envoyez un nouveau code.
settings-account-checking-description = Vérification du code que vous avez saisi.
settings-account-disconnect = Déconnecter cet ordinateur
settings-account-page = Ouvrir la page de mon compte
settings-account-asking = Vérification de votre abonnement…
settings-account-plan-until = Votre abonnement est payé jusqu’au { $date }.
settings-account-plan-ending = Votre abonnement se termine le { $date } et ne sera pas renouvelé.
settings-account-plan-payment-failed = Le dernier paiement n’est pas passé. Votre abonnement reste actif jusqu’au { $date }. Mettez à jour votre carte sur la page de votre compte.
settings-account-plan-active = Votre abonnement est actif.
settings-account-plan-read-only = Votre abonnement est terminé. Vos projets dans le cloud sont en lecture seule jusqu’au { $date }, puis supprimés. Les projets sur vos ordinateurs ne sont pas touchés.
settings-account-plan-read-only-undated = Votre abonnement est terminé. Vos projets dans le cloud sont en lecture seule pendant 30 jours, puis supprimés. Les projets sur vos ordinateurs ne sont pas touchés.
settings-account-plan-none = Vous n’avez pas d’abonnement, rien n’est donc synchronisé. Vous pouvez en choisir un sur la page de votre compte.
settings-account-plan-unchecked = Morvalet n’a pas pu vérifier votre abonnement pour l’instant. Il redemandera dans une minute.
settings-account-space = { $used } Go utilisés sur { $allowed } Go.
settings-account-session-only = Cet ordinateur n’a pas d’endroit sûr pour garder votre clé, vous restez donc connecté jusqu’à ce que vous quittiez Morvalet. La prochaine fois, reconnectez-vous.
settings-account-trouble-keeper = Morvalet n’a pas pu ouvrir le gestionnaire de mots de passe de cet ordinateur. Déverrouillez-le ou démarrez-le, puis reconnectez-vous.
settings-account-trouble-removed = Cet ordinateur a été retiré de votre compte, il est donc déconnecté. Reconnectez-le pour continuer.
settings-account-trouble-address = Cela ne ressemble pas à une adresse e-mail. Vérifiez-la et réessayez.
settings-account-trouble-code-shape = Le code compte six chiffres, comme dans l’e-mail.
settings-account-trouble-code-expired = Ce code a expiré ou a déjà été utilisé. Envoyez un nouveau code.
settings-account-trouble-attempts = Trop d’essais erronés pour ce code. Envoyez un nouveau code.
settings-account-trouble-wrong-code = Ce code n’est pas le bon. Vérifiez l’e-mail et réessayez.
settings-account-trouble-wrong-code-tries =
    { $count ->
        [one] Ce code n’est pas le bon. Il vous reste { $count } essai.
       *[other] Ce code n’est pas le bon. Il vous reste { $count } essais.
    }
settings-account-trouble-too-many-requests = Trop de codes ou d’essais pour le moment. Attendez un peu, puis réessayez.
settings-account-trouble-just-sent = Un code vient d’être envoyé. Laissez-lui une demi-minute, puis envoyez-en un nouveau.
settings-account-trouble-too-many = Dix ordinateurs sont déjà connectés à votre compte. Retirez-en un sur la page de votre compte, puis connectez celui-ci.
settings-account-trouble-refused = Votre compte n’a pas accepté cet ordinateur. Réessayez, et si cela se reproduit, écrivez-nous.
settings-account-trouble-offline = Morvalet n’a pas pu joindre votre compte. Vérifiez votre connexion et réessayez.
settings-account-trouble-too-old = Cette version de Morvalet est trop ancienne pour se connecter. Mettez Morvalet à jour, puis réessayez.
settings-account-trouble-no-service = Cette copie de Morvalet a été construite sans service de compte : il n’y a rien à quoi se connecter. Votre connexion va bien, et faire de la musique ne demande aucun compte.
settings-keep-in-sync = Garder ce projet synchronisé
settings-keep-in-sync-hint = Envoie ce projet à votre compte et récupère les modifications de vos autres ordinateurs. Désactivé jusqu’à ce que vous l’activiez.
settings-keep-in-sync-description = Envoie ce projet à votre compte et récupère les modifications de vos autres ordinateurs. La synchronisation est désactivée pour chaque projet jusqu’à ce que vous l’activiez, et chaque projet occupe de l’espace dans votre compte.
settings-keep-in-sync-no-project = Ouvrez un projet pour choisir s’il est gardé synchronisé.
settings-account-free-description = Faire de la musique dans Morvalet est gratuit et ne demande jamais de compte ni de connexion. Seule la synchronisation demande un abonnement. Si un abonnement prend fin, vos projets restent sur vos ordinateurs, et la copie dans le cloud est en lecture seule pendant 30 jours, puis supprimée.
status-account-connected = Cet ordinateur est connecté à votre compte.
status-account-disconnected = Cet ordinateur est déconnecté de votre compte. Vos projets sont tels qu’ils étaient.
status-account-removed = Cet ordinateur a été retiré de votre compte, il est donc déconnecté. Reconnectez-le dans les Réglages pour continuer.
status-sync-needs-a-saved-project = Enregistrez le projet avant de le garder synchronisé.
status-sync-chosen-not-connected = Connectez-vous d’abord à votre compte, puis gardez le projet synchronisé.
status-sync-on = Ce projet est gardé synchronisé.
status-sync-off = Ce projet n’est plus gardé synchronisé.
status-sync-not-kept = Le réglage de synchronisation n’a pas pu être enregistré.
status-sync-done =
    { $name } synchronisé. Modifications reçues : { $received ->
        [0] aucune
        [one] { $received }
       *[other] { $received }
    }. Modifications envoyées : { $sent ->
        [0] aucune
        [one] { $sent }
       *[other] { $sent }
    }.
status-sync-up-to-date = { $name } est à jour.
status-sync-offline = Morvalet ne peut pas joindre votre compte. Continuez à travailler : ce projet se synchronise quand vous êtes de nouveau en ligne.
status-download-done = { $name } téléchargé.
status-download-failed = { $name } n’a pas été téléchargé : { $reason }
status-download-one-at-a-time = Un téléchargement à la fois : attendez que l’autre se termine.
status-download-unavailable = Cette copie de Morvalet ne peut pas télécharger de projets depuis un compte : rien n’a été téléchargé.
download-reason-offline = Morvalet n’a pas pu joindre votre compte.
download-reason-removed = Cet ordinateur a été retiré de votre compte.
download-reason-no-plan = Le téléchargement demande un abonnement.
download-reason-update = Le projet demande un Morvalet plus récent.
download-reason-gone = Le projet n’est plus dans votre compte.
download-reason-damaged = Le projet dans votre compte est endommagé.
download-reason-disk = Il n’a pas pu être écrit sur cet ordinateur.
download-reason-other = Quelque chose s’est mal passé.
sync-paused-no-plan = Votre compte n’a pas d’abonnement, ce projet n’est donc pas synchronisé. Choisissez un abonnement sur la page de votre compte. Votre travail sur cet ordinateur n’est pas touché.
sync-paused-read-only = Votre abonnement est terminé, les modifications faites ici ne sont donc pas envoyées. Votre copie dans le cloud est en lecture seule jusqu’au { $date }. Renouvelez sur la page de votre compte pour continuer.
sync-paused-read-only-undated = Votre abonnement est terminé, les modifications faites ici ne sont donc pas envoyées. Renouvelez sur la page de votre compte pour continuer.
sync-paused-full = Votre espace cloud est plein : { $used } Go sur { $allowed } Go. Libérez-en sur la page de votre compte, ou désactivez Garder synchronisé pour un projet dont vous n’avez pas besoin là-bas.
sync-paused-full-unknown = Votre espace cloud est plein. Libérez-en sur la page de votre compte, ou désactivez Garder synchronisé pour un projet dont vous n’avez pas besoin là-bas.
sync-paused-studio-too-old = Cette version de Morvalet est trop ancienne pour synchroniser. Mettez Morvalet à jour pour continuer.
sync-paused-gone = Ce projet n’est plus dans votre compte, il n’est donc plus synchronisé.
sync-paused-another-song = Un autre morceau de votre compte a la même identité que ce projet, celui-ci n’est donc plus synchronisé.
sync-paused-limit = Votre compte a atteint sa limite de projets ou d’enregistrements. Retirez ce dont vous n’avez plus besoin sur la page de votre compte.
sync-paused-damaged = Ce que votre compte a envoyé pour ce projet n’a pas passé la vérification, rien n’en a donc été utilisé. Votre projet est inchangé. Réessayez Synchroniser maintenant.
sync-paused-newer = Ce projet a été enregistré par un Morvalet plus récent. Mettez Morvalet à jour pour le synchroniser.
sync-paused-second-line = Ce projet semble restauré depuis une sauvegarde, ou copié puis modifié séparément. Rien n’a été envoyé, et rien n’a été perdu. Désactivez Garder synchronisé, ou ouvrez le projet sur l’ordinateur qui l’a créé.
sync-paused-disk = La synchronisation n’a pas pu utiliser les fichiers de ce projet : { $reason }
sync-paused-refused = Votre compte n’a pas accepté une mise à jour de Morvalet ({ $reason }). Votre projet est inchangé. Réessayez Synchroniser maintenant, et si cela se reproduit, écrivez-nous.
start-cloud-in-account = Dans votre compte
start-account-sign-in = Se connecter
start-account-signing-in = Connexion en cours…
start-account-signing-in-description = Terminez la connexion dans les Réglages.
start-account-sign-in-description = Connectez cet ordinateur à votre compte pour garder vos projets identiques sur tous vos ordinateurs. Faire de la musique ne demande aucun compte.
start-account-menu = Votre compte
start-cloud-download = Télécharger
start-cloud-downloading = Téléchargement…
start-cloud-downloading-percent = Téléchargement : { $percent } %
