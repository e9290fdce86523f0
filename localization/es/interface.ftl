# Spanish translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Reproducir
transport-stop = Detener
transport-return-to-start = Volver al inicio
transport-loop = Bucle
transport-metronome = Metrónomo
transport-tempo = Tempo
transport-position = Posición

## Tracks

track-mute = Silenciar
track-solo = Solo
track-arm = Armar
track-arm-description = Haz clic para preparar la pista para grabar. Pulsa Grabar para empezar una toma.
track-arm-notes-description = Haz clic para que las notas que tocas se graben en esta pista cuando pulses Grabar.
track-armed = Armada
track-armed-description = La pista graba cuando pulsas Grabar. Haz clic para que deje de grabar.
track-recording = Grabando
track-recording-description = Esta pista está grabando ahora. Detén el transporte para conservar la toma.
track-volume = Volumen
track-pan = Paneo
track-add = Añadir

## Common

menu-project = Menú del proyecto
action-undo = Deshacer
action-redo = Rehacer
settings-interface-size = Tamaño de la interfaz
settings-animations = Animaciones
learn-more = Más información

## With arguments

clips-selected =
    { $count ->
        [one] { $count } clip seleccionado
       *[other] { $count } clips seleccionados
    }
loading-instrument = Cargando { $instrument } · { $percent } %

## Areas of the studio

view-browser = Explorador
view-timeline = Línea de tiempo
view-editor = Editor
view-inspector = Inspector
view-mixer = Mezclador
view-piano-roll = Piano roll
view-launcher = Lanzador de clips
view-devices = Dispositivos
view-not-built = Aún no está hecho
editor-tab-notes = Notas
editor-tab-mixer = Mezclador
editor-tab-keyboard = Teclado
panel-drag-to-open = Arrastra para abrir

## Menus

menu-group-project = Proyecto
menu-group-studio = Estudio

## Commands

command-transport-toggle = Reproducir o detener
command-transport-home = Volver al inicio
command-transport-loop = Activar o desactivar el bucle
command-marker-add = Añadir marcador
command-transport-next-marker = Marcador siguiente
command-transport-previous-marker = Marcador anterior
command-transport-tempo-change = Cambiar el tempo en el cursor de reproducción…
status-tempo-change-at-start = El tempo propio de la canción se ajusta en el transporte; un cambio de tempo va después del inicio.
marker-name = Marcador { $number }
command-marker-remove = Quitar marcador
command-transport-loop-selection = Repetir la selección en bucle
status-loop-needs-clips = Selecciona clips para repetirlos en bucle.
command-transport-metronome = Activar o desactivar el metrónomo
command-transport-count-in = Precuenta
command-transport-tap-tempo = Marcar el tempo
command-mixer-mono = Escuchar en mono
command-mixer-forget-overs = Contar las saturaciones desde cero
command-history-undo = Deshacer
command-history-redo = Rehacer
command-project-save = Guardar proyecto
command-project-open = Abrir proyecto…
command-project-open-file = Abrir archivo de proyecto…
command-project-save-copy = Guardar proyecto como archivo…
command-project-save-copy-description = Un archivo .morvalet con el proyecto y sus grabaciones
command-project-create-shortcut = Crear acceso directo…
command-project-create-shortcut-description = Un archivo pequeño que abre este proyecto con un doble clic, lo pongas donde lo pongas
command-project-export-all = Exportar todos los proyectos…
command-project-show-projects = Mostrar los proyectos en el disco
command-project-rename-listed = Cambiar nombre
command-project-export-listed = Exportar…
command-project-show-listed = Mostrar en el disco
command-project-delete-listed = Eliminar
command-project-restore-listed = Recuperar
command-project-import-audio = Cargar audio…
command-project-import = Importar desde otro programa…
command-project-import-description = Crea un proyecto nuevo a partir de un archivo MIDI, un set de Ableton Live o un proyecto de FL Studio; el archivo queda como está
command-project-import-report = Qué cambió en la importación
command-project-new = Proyecto nuevo
command-project-open-demo = Abrir el proyecto de demostración
command-project-close = Cerrar proyecto
command-project-export = Exportar mezcla…
command-project-export-midi = Exportar notas como MIDI
command-project-export-midi-description = Las notas de la canción para otro programa, una pista por parte, con el swing incluido
command-track-add-synth = Añadir pista de sintetizador
command-track-add-drums = Añadir pista de batería
command-track-add-audio = Añadir pista de audio
command-track-remove = Eliminar pista
command-track-duplicate = Duplicar pista
track-name-copy = { $name } copia
command-track-group = Agrupar pistas
command-track-group-description = Pone las pistas seleccionadas bajo una pista de grupo que las mezcla juntas
command-track-shared-reverb = Añadir reverb compartida
command-track-shared-reverb-description = Añade una pista de reverb a la que envían las demás pistas, para que suenen en la misma sala
track-name-group = Grupo
track-name-shared-reverb = Reverb compartida
command-track-arm = Armar pista para grabar
command-track-capture-played = Capturar lo tocado
command-track-capture-played-description = Crea un clip con las notas que acabas de tocar, aunque no se estuviera grabando
command-edit-copy = Copiar
command-edit-cut = Cortar
command-edit-paste = Pegar
command-edit-deselect = No seleccionar nada
command-view-browser = Mostrar u ocultar el explorador
command-view-inspector = Mostrar u ocultar el inspector
command-view-bottom-panel = Mostrar u ocultar el panel inferior
command-view-shortcuts = Atajos de teclado…
command-view-settings = Ajustes…
command-view-palette = Paleta de comandos
command-note-input-toggle = Activar o desactivar el teclado musical

## Status bar

status-ready = Listo
status-last-edit = Última edición: { $edit }
status-audio-off = Audio apagado · pulsa { $key }
status-saved = Guardado
process-loading-instrument = Cargando { $instrument }
process-saving = Guardando el proyecto
process-exporting = Exportando { $name }
process-instruments-missing = No se encontró la carpeta de instrumentos
status-not-built = { $name } aún no está hecho
status-audio-not-opened = El sonido está apagado, el dispositivo no se abrió: { $reason }
status-audio-dropouts =
    { $count ->
        [one] { $count } corte
       *[other] { $count } cortes
    }
status-audio-lost = El dispositivo de audio desapareció · pulsa Espacio para volver a conectar
process-instrument-unusable = No se pudieron leer los archivos del instrumento
process-installing-instrument = Descargando { $instrument }
process-instrument-unreachable = No se puede acceder a la biblioteca de instrumentos
process-catalogue-unreachable = Biblioteca de instrumentos sin conexión
process-catalogue-newer = La biblioteca de instrumentos necesita un Morvalet más reciente
process-catalogue-newer-description = La lista de instrumentos se hizo para un Morvalet más reciente. Actualiza Morvalet para verla entera.
process-cancel = Cancelar

## New tracks

track-name-synth = Sintetizador
track-name-drums = Batería
track-name-audio = Audio
track-add-audio-description = Una pista nueva para grabaciones y archivos de audio

## Settings menu

settings-technical-details = Detalles técnicos
settings-animations-on = Activadas
settings-animations-reduced = Reducidas
settings-animations-off = Desactivadas
settings-size-smaller = Más pequeña
settings-size-larger = Más grande

## Editing commands

clip-duplicate = Duplicar
clip-split = Dividir
edit-delete = Eliminar
note-quantize = Cuantizar notas
note-humanize = Humanizar notas
edit-select-all = Seleccionar todo

## Arrangement

arrangement-tracks = Pistas
arrangement-duplicate = Duplicar
arrangement-split = Dividir en el cursor de reproducción
arrangement-copy = Copiar
arrangement-cut = Cortar
arrangement-paste = Pegar
arrangement-delete = Eliminar
clip-name-notes = Notas
clip-name-take = Toma
clip-name-capture = Captura

## Note editor

note-editor-quantize = Cuantizar
note-editor-humanize = Humanizar
note-editor-velocity = Velocidad
note-editor-grid = Cuadrícula
note-editor-strength = Intensidad
note-editor-swing = Swing
note-editor-swing-description = El swing de la canción: cada segunda semicorchea suena tarde, hasta el tresillo al 100 %
note-editor-key = Tonalidad
note-editor-key-none = Sin tonalidad
note-editor-key-description = La tonalidad de la canción. Las notas fuera de ella aparecen sombreadas, y la escala muestra qué notas encajan.
note-editor-key-style = Tipo de escala
note-editor-layout = Disposición
note-editor-steps-unavailable = Demasiados pasos para mostrarlos como pads. Elige una cuadrícula más gruesa o cambia al piano roll.
note-editor-nothing-open = Haz doble clic en un clip para editar sus notas.
note-editor-audio-clip = Este clip es una grabación; no tiene notas que editar.
note-editor-empty-clip = Todavía no hay notas. Haz doble clic para añadir una.
note-editor-notes =
    { $count ->
        [one] { $count } nota
       *[other] { $count } notas
    }
note-editor-selected = Seleccionadas: { $count }

## Panels

inspector-empty = Selecciona una pista para ver sus ajustes.
inspector-section-mix = Mezcla
inspector-section-instrument = Instrumento
inspector-kind-instrument = Pista de instrumento
inspector-kind-audio = Pista de audio
inspector-kind-group = Pista de grupo
inspector-kind-master = Máster
track-color = Color
track-rename = Cambiar nombre
track-volume-description = Lo fuerte que suena la pista en la mezcla. Restablecer vuelve a 0 dB.
track-pan-description = Dónde está la pista entre izquierda y derecha. Restablecer vuelve al centro.
send-to = a { $track }
send-level-description = Cuánto de esta pista va a la otra pista. Arrastra para cambiarlo.
instrument-synth = Sintetizador
instrument-synth-drums = Batería de sintetizador
instrument-none = Sin instrumento
instrument-group-synth = Sintetizador
instrument-group-plugins = Plugins
instrument-group-drums = Batería y percusión
instrument-not-in-catalogue = Este instrumento no está en el catálogo de este ordenador
instrument-state-available = Las grabaciones se cargan cuando el estudio enciende el audio.
instrument-state-loading = Cargando grabaciones · { $percent } %
instrument-state-ready = Listo
instrument-state-not-installed = Aún no está en este ordenador. Las grabaciones se descargan cuando una pista lo toca.
instrument-state-installing = Descargando grabaciones · { $percent } %
instrument-state-unreachable = No se puede acceder a la biblioteca de instrumentos. La pista queda en silencio hasta que se pueda; el estudio sigue intentándolo.
instrument-state-failed = No se pudieron cargar las grabaciones. La pista está en silencio.
synth-cutoff = Corte
synth-cutoff-description = Lo brillante que es el sonido: más bajo elimina las frecuencias altas.
synth-resonance = Resonancia
synth-resonance-description = Realza las frecuencias alrededor del corte, para un tono más agudo y resonante.
synth-envelope = Envolvente
synth-envelope-description = Cómo cambia el volumen a lo largo de cada nota: ataque, caída, sostenimiento y liberación.
synth-attack = Ataque
synth-attack-description = Cuánto tarda una nota en llegar a su volumen máximo tras empezar.
synth-decay = Caída
synth-decay-description = Cuánto tarda la nota en bajar del volumen máximo al nivel de sostenimiento.
synth-sustain = Sostenimiento
synth-sustain-description = El nivel en que se queda una nota mantenida.
synth-release = Liberación
synth-release-description = Cuánto tarda el sonido en apagarse después de que termina la nota.
synth-detune = Desafinación
synth-detune-description = Separa ligeramente la afinación de las voces para un sonido más lleno.
synth-saw = Sierra
synth-square = Cuadrada
synth-triangle = Triangular
synth-sine = Senoidal
drums-decay = Caída
drums-decay-description = Cuánto resuena cada tambor antes de apagarse.
drums-tone = Tono
drums-tone-description = Batería más oscura o más brillante.
mixer-empty = Todavía no hay pistas.
mixer-master = Máster
keyboard-musical-typing = Teclado musical
keyboard-musical-typing-description = Toca la pista seleccionada con el teclado del ordenador. Mientras está activado, las teclas de letras son notas en lugar de atajos.
keyboard-no-instrument = Selecciona una pista de instrumento para tocarla
keyboard-octave = Octava
keyboard-range = { $lowest } a { $highest }
keyboard-dynamics = Dinámica
keyboard-dynamics-description = Con qué fuerza golpean las teclas del ordenador. Las flechas arriba y abajo la cambian, Mayús añade un acento.
keyboard-pedal = Pedal
keyboard-pedal-description = Mantén Tab mientras el teclado musical está activado. Un teclado MIDI usa su propio pedal.
keyboard-midi-none = No se encontró ningún teclado MIDI
browser-tab-samples = Muestras
browser-tab-project = Proyecto
browser-import = Cargar audio…
browser-import-description = Las coloca en la pista de audio seleccionada en el cursor de reproducción, o en una nueva.
browser-library-link = Buscar muestras en la biblioteca
browser-no-recordings = Los archivos de audio que cargues aparecen aquí. Funcionan WAV, MP3, FLAC y OGG.
browser-empty-project = Todavía no hay pistas.
browser-clip-count =
    { $count ->
        [one] { $count } clip
       *[other] { $count } clips
    }

## Palette and dialogs

palette-placeholder = Ejecutar un comando
palette-no-match = Ningún comando coincide con «{ $query }». Todas las funciones se alcanzan desde aquí: si falta alguna, todavía no existe.
palette-count =
    { $count ->
        [one] comando
       *[other] comandos
    }
palette-count-more = comandos, desplázate para ver más
palette-move = mover
palette-run = Ejecutar
command-group-transport = Transporte
command-group-history = Proyecto
command-group-project = Proyecto
command-group-track = Pista
command-group-clip = Clip
command-group-edit = Edición
command-group-note = Notas
command-group-view = Vista
command-group-note-input = Teclado
command-group-marker = Marcadores
command-group-mixer = Mezclador
command-group-idea = Proyecto
dialog-done = Hecho
settings-title = Ajustes
settings-category-interface = Interfaz
settings-category-audio = Sonido
settings-category-updates = Actualizaciones
settings-category-privacy = Privacidad
settings-category-storage = Almacenamiento
settings-theme = Tema
settings-theme-previous = Tema anterior
settings-theme-next = Tema siguiente
settings-appearance-system = Sistema
settings-appearance-light = Claro
settings-appearance-dark = Oscuro
settings-theme-description = Colores, tamaños de texto y esquinas. Cada tema tiene un lado claro y uno oscuro; con Sistema, el estudio cambia de lado cuando lo hace tu ordenador. Tus propios temas son archivos TOML en la carpeta de temas.
settings-open-themes-folder = Abrir la carpeta de temas
settings-theme-not-toml = { $theme }: la línea { $line } no es TOML, así que se muestra Morvalet en su lugar.
settings-theme-newer = { $theme } se hizo para un Morvalet más reciente, así que se muestra Morvalet en su lugar.
settings-theme-missing = { $theme } ya no está en la carpeta de temas, así que se muestra Morvalet en su lugar.
settings-theme-not-applied = No se aplicó de { $theme }: { $names }.
status-themes-folder-not-opened = No se pudo abrir la carpeta de temas: { $reason }
settings-check-for-updates = Avisarme cuando haya una versión más reciente
settings-show-notices = Mostrar avisos de Morvalet
settings-publisher-description = Quién hizo este tema.
settings-show-activity-in-discord = Mostrar en Discord que estoy haciendo música
settings-show-activity-in-discord-description = Permite que tu programa de chat muestre que estás haciendo música en Morvalet.
settings-show-project-in-discord = Incluir el nombre, el tempo y la tonalidad del proyecto
settings-show-project-in-discord-description = Desactivado, solo se ve que estás haciendo música; activado, también se ven el nombre, el tempo y la tonalidad del proyecto abierto, así que déjalo desactivado con una canción que aún no sea pública.
offer-discord-title = ¿Mostrar en Discord que estás haciendo música?
offer-discord-sentence = Tu perfil de Discord diría «Haciendo música» y desde hace cuánto. Los nombres de los proyectos siguen siendo privados.
offer-discord-accept = Mostrar
offer-discord-decline = No, gracias
settings-interface-size-description = Hace más grandes o más pequeños a la vez los textos, los controles y los espacios. Se recuerda en este ordenador; la disposición para el ancho de tu ventana no cambia.
settings-language = Idioma
settings-language-description = El idioma de los textos del estudio. Sistema sigue el idioma de este ordenador; un cambio se aplica al momento.
language-system = Sistema
language-name = Español
settings-animations-description = Los menús, paneles y medidores se mueven un momento para mostrar de dónde vienen las cosas. Reducidas solo conserva los cambios de color; Desactivadas detiene todo movimiento y ahorra un poco de tiempo de procesador.
settings-technical-details-description = Muestra la carga del procesador en la barra de transporte, y la frecuencia de muestreo y la latencia en la barra de estado. Desactivado de forma predeterminada: el audio que funciona no necesita números.
settings-input = Entrada de grabación
settings-input-default = Predeterminada del sistema
settings-input-previous = Entrada anterior
settings-input-next = Entrada siguiente
settings-input-monitoring = Escuchar la entrada mientras una pista está armada
settings-input-description = Las tomas se graban desde esta entrada. Al escucharla, lo que capta suena por la pista armada, al nivel de esa pista; desactivado de forma predeterminada, porque un micrófono que oye los altavoces se acopla.
settings-motion-on = Activadas
settings-motion-reduced = Reducidas
settings-motion-off = Desactivadas
shortcuts-title = Atajos de teclado
shortcuts-taken = { $key } ya ejecuta { $command }. ¿Usarlo aquí en su lugar? { $command } se quedará sin atajo.
shortcuts-use-here = Usarlo aquí
shortcuts-keep-there = Dejarlo allí
shortcuts-refused-tab = Tab pasa de un control a otro y no puede ser un atajo
shortcuts-press-keys = Pulsa las teclas…
shortcuts-no-key = Ninguno
shortcuts-change = Cambiar
shortcuts-reset = Restablecer
shortcuts-clear = Quitar atajo
shortcuts-reset-all = Restablecer todo
export-title = Exportar mezcla
export-range = Rango
export-whole-song = Canción entera
export-loop = Rango del bucle
export-format = WAV, 48 kHz estéreo
export-24-bit = 24 bits
export-32-bit-float = 32 bits flotante
export-start = Exportar
export-starting = Empezando…
export-done = Guardado como { $path }
export-cancelled = Exportación cancelada, no se guardó nada
project-import-title = Importar { $name }
project-import-report-title = Qué cambió en { $name }
project-import-summary = { $tracks }, { $notes }, { $tempo } BPM, { $signature }
project-import-summary-recordings = { $tracks }, { $notes }, { $recordings }, { $tempo } BPM, { $signature }
project-import-count-tracks =
    { $count ->
        [one] 1 pista
       *[other] { $count } pistas
    }
project-import-count-recordings =
    { $count ->
        [one] 1 grabación
       *[other] { $count } grabaciones
    }
project-import-parts = Elige qué toca cada parte
project-import-parts-chosen = Qué toca cada parte ahora
project-import-left-behind = Lo que se queda atrás
project-import-left-behind-report = Lo que se quedó atrás
project-import-note = Crea un proyecto nuevo. El archivo queda como está.
project-import-import = Importar
project-import-importing = Importando…
project-import-cancel = Cancelar
project-import-close = Cerrar
project-import-description = Crea un proyecto nuevo a partir de este archivo con los sonidos elegidos aquí.
project-import-part-notes =
    { $count ->
        [one] 1 nota
       *[other] { $count } notas
    }
project-import-part-asks = { $notes }, pide { $sound }
project-import-part-had = { $notes }, tocado por { $sound }
project-import-part-had-missing = { $notes }, tocado por { $sound }, que no está en este ordenador
project-import-sound-drums = Batería General MIDI
project-import-sound-none = Nada toca sus notas
project-import-signature-changes =
    { $count ->
        [one] El compás cambia una vez en la canción; un proyecto tiene uno, así que se usa el primero.
       *[other] El compás cambia { $count } veces en la canción; un proyecto tiene uno, así que se usa el primero.
    }
project-import-signature-not-kept = La canción está en { $signature }, que un proyecto no puede contener, así que aquí está en 4/4. Las notas se quedan donde están.
project-import-tempo-not-kept = Un tempo de { $tempo } BPM está fuera del rango de un proyecto, así que sigue el tempo anterior.
project-import-pedal = El pedal de sostenido se queda atrás, así que las notas mantenidas terminan antes: { $tracks }.
project-import-expression = Los pitch bends y la presión se quedan atrás: { $tracks }.
project-import-sound-changes = Estas partes cambian de sonido a mitad de camino; conservan su primer sonido: { $tracks }.
project-import-lyrics = La letra se queda atrás.
project-import-notes-ended =
    { $count ->
        [one] 1 nota no tenía final en el archivo, así que termina donde termina su pista.
       *[other] { $count } notas no tenían final en el archivo, así que terminan donde terminan sus pistas.
    }
project-import-cut-short = El archivo termina antes de tiempo. Todo hasta ese punto está aquí.
project-import-track-left-out = No se pudo crear { $track } y se dejó fuera.
project-import-clip-left-out = { $track }: no se pudo colocar el clip { $clip } y se dejó fuera.
project-import-curve-left-out = { $track }: no se pudo conservar la automatización de un fader o un paneo.
project-import-fader-not-kept = { $track }: el fader estaba más allá del rango de una pista, así que está en su nivel habitual.
project-import-effects = Efectos dejados fuera en { $track }: { $effects }.
project-import-returns = Las pistas de retorno se quedan atrás, con sus efectos y los envíos hacia ellas: { $tracks }.
project-import-session-left-out =
    { $count ->
        [one] 1 clip de la vista Session se queda atrás.
       *[other] { $count } clips de la vista Session se quedan atrás.
    }
project-import-session-laid-out =
    { $count ->
        [one] La canción estaba en la vista Session, así que su único clip se coloca en la línea de tiempo.
       *[other] La canción estaba en la vista Session, así que sus { $count } clips se colocan escena tras escena.
    }
project-import-device-curves = La automatización de los efectos, los envíos y el fader principal se queda atrás: { $tracks }.
project-import-clip-curves = La automatización dibujada dentro de los clips se queda atrás: { $tracks }.
project-import-muted-clips =
    { $count ->
        [one] 1 clip que estaba desactivado se queda atrás.
       *[other] { $count } clips que estaban desactivados se quedan atrás.
    }
project-import-tempo-glides = El tempo de la canción cambia de forma gradual; aquí cambia paso a paso, en cada pulso.
project-import-warping =
    { $count ->
        [one] 1 clip cambia de velocidad a lo largo de su grabación; aquí mantiene una sola velocidad.
       *[other] { $count } clips cambian de velocidad a lo largo de sus grabaciones; aquí cada uno mantiene una sola velocidad.
    }
project-import-pitch =
    { $count ->
        [one] 1 clip está transportado más de dos octavas o por cents; aquí ese cambio se deja fuera.
       *[other] { $count } clips están transportados más de dos octavas o por cents; aquí ese cambio se deja fuera.
    }
project-import-repeats = { $track }: el clip { $clip } se repite demasiadas veces para escribirlo entero, así que suena una vez.
project-import-recording-missing =
    { $count ->
        [one] No se encontró { $name }, así que su clip se deja fuera.
       *[other] No se encontró { $name }, así que sus { $count } clips se dejan fuera.
    }
project-import-recording-not-audio = { $name } está en un formato que este estudio no puede leer, así que sus clips se dejan fuera.
project-import-recording-too-large = { $name } es demasiado grande para traerlo, así que sus clips se dejan fuera.
project-import-recording-not-stored = No se pudo copiar { $name } al proyecto, así que sus clips se dejan fuera.
project-import-plugin-settings = Estos plugins llegan con sus ajustes predeterminados; lo que se ajustó dentro de ellos se queda atrás: { $plugins }.
project-import-patterns-laid-out =
    { $count ->
        [one] La canción nunca se colocó en la playlist, así que su único pattern se coloca al principio.
       *[other] La canción nunca se colocó en la playlist, así que sus { $count } patterns se colocan uno tras otro.
    }
project-import-muted-clips-kept =
    { $count ->
        [one] 1 clip estaba silenciado en la playlist; aquí suena.
       *[other] { $count } clips estaban silenciados en la playlist; aquí suenan.
    }
project-import-automation-clips =
    { $count ->
        [one] 1 clip de automatización se queda atrás.
       *[other] { $count } clips de automatización se quedan atrás.
    }
project-import-arrangements =
    { $count ->
        [one] 1 arreglo más se queda atrás; el primero se importa.
       *[other] { $count } arreglos más se quedan atrás; el primero se importa.
    }
project-import-notes-outside =
    { $count ->
        [one] 1 nota es demasiado aguda para un proyecto y se queda atrás.
       *[other] { $count } notas son demasiado agudas para un proyecto y se quedan atrás.
    }
project-import-mixer = Los niveles, el paneo y el enrutamiento del mezclador se quedan atrás, igual que lo ajustado en cada canal: nivel, paneo, filtro, delay, arpegio, envolventes, estiramiento y desfase de tiempo. Cada pista empieza en su nivel habitual.
project-import-grooves =
    { $count ->
        [one] 1 clip se tocaba con un groove; aquí suena recto, así que cambian su timing y sus acentos.
       *[other] { $count } clips se tocaban con un groove; aquí suenan rectos, así que cambian su timing y sus acentos.
    }
project-import-chance =
    { $count ->
        [one] 1 nota sonaba al azar o con velocidad variable; aquí suena siempre, tal como está escrita.
       *[other] { $count } notas sonaban al azar o con velocidad variable; aquí suenan siempre, tal como están escritas.
    }
project-import-timing-offset = Estas pistas tocaban por delante o por detrás del pulso; aquí van sobre él: { $tracks }.
project-import-split-pan = La izquierda y la derecha de estas pistas tenían paneos separados; aquí cada una tiene un solo paneo: { $tracks }.
project-import-crossfader = El crossfader se queda atrás, así que estas pistas suenan a nivel completo: { $tracks }.
project-import-routing = Estas pistas iban a algo distinto de la salida principal; aquí van directamente a ella: { $tracks }.
project-import-takes = Las tomas que no se eligieron para la canción se quedan atrás: { $tracks }.
project-import-curves-straightened = Los movimientos de fader y los fundidos curvos se convierten aquí en líneas rectas: { $tracks }.
project-import-main-pan = Toda la canción estaba paneada; aquí queda en el centro.
project-import-scene-tempos =
    { $count ->
        [one] 1 escena tenía su propio tempo o compás; aquí la canción mantiene uno.
       *[other] { $count } escenas tenían su propio tempo o compás; aquí la canción mantiene uno.
    }
project-import-controllers = La modulación, la expresión y otros movimientos de controlador se quedan atrás, así que estas partes suenan más planas: { $tracks }.
project-import-system-messages =
    { $count ->
        [one] 1 mensaje destinado a un sintetizador concreto se queda atrás.
       *[other] { $count } mensajes destinados a un sintetizador concreto se quedan atrás.
    }
project-import-note-slides =
    { $count ->
        [one] 1 nota con glide empieza aquí por sí sola en lugar de deslizarse desde la nota anterior.
       *[other] { $count } notas con glide empiezan aquí por sí solas en lugar de deslizarse desde la nota anterior.
    }
project-import-note-settings =
    { $count ->
        [one] Lo que se ajustó en 1 nota se queda atrás: paneo, afinación fina o modulación.
       *[other] Lo que se ajustó en { $count } notas se queda atrás: paneo, afinación fina o modulación.
    }
project-import-tuning = Estas partes estaban afinadas lejos de sus notas; aquí suenan tal como están escritas: { $tracks }.
project-import-song-tuning =
    { $count ->
        [one] Toda la canción estaba afinada a { $amount } cent; aquí está en el diapasón de concierto.
       *[other] Toda la canción estaba afinada a { $amount } cents; aquí está en el diapasón de concierto.
    }
project-import-swing = El swing de la canción se queda atrás, así que sus notas suenan rectas.
project-import-pattern-curves =
    { $count ->
        [one] La automatización grabada dentro de 1 pattern se queda atrás.
       *[other] La automatización grabada dentro de { $count } patterns se queda atrás.
    }
project-import-samples = { $track }: las muestras que tocaba se quedan atrás. Sus notas están aquí, pero las tocará { $sound }, así que no sonará como el original.
project-import-samples-unplayed = { $track }: las muestras que tocaba se quedan atrás. Sus notas están aquí, pero nada las toca hasta que elijas un sonido.
project-import-samples-off-kit =
    { $track }: las muestras que tocaba se quedan atrás, y { $sound } solo tiene batería en unas pocas teclas. { $count ->
        [one] 1 de sus { $notes } no suena.
       *[other] { $count } de sus { $notes } no suenan.
    }
project-import-samples-silent = { $track }: las muestras que tocaba se quedan atrás, y ninguna de sus notas cae en una tecla donde { $sound } tenga un tambor. No oirás nada de esta parte hasta que elijas otro sonido.
project-import-off-kit =
    { $track }: { $sound } solo tiene batería en unas pocas teclas. { $count ->
        [one] 1 de sus { $notes } no suena.
       *[other] { $count } de sus { $notes } no suenan.
    }
project-import-kit-silent = { $track }: ninguna de sus notas cae en una tecla donde { $sound } tenga un tambor. No oirás nada de esta parte hasta que elijas otro sonido.
project-import-newer = Guardado por { $version }, una versión más reciente de las que conoce este estudio. Compara la canción con el original.
project-import-tempo-out-of-range = Un tempo de { $tempo } BPM está fuera del rango de un proyecto, así que la canción mantiene el tempo habitual.
project-import-main-volume = El nivel de la salida principal estaba más allá de su rango, así que está en su nivel habitual.
project-import-synth-setting = { $track }: «{ $setting }» del sintetizador, con { $value }, está fuera de su rango, así que tiene su valor habitual.
project-import-filter-envelope = Envolvente del filtro
project-import-drum-kit-settings = { $track }: el decaimiento o el tono de la batería está fuera de su rango, así que la batería suena con sus ajustes habituales.
project-import-instrument-unknown = { $track }: este estudio no conoce el instrumento { $name }, así que la pista no toca ningún instrumento.
project-import-instrument-unnamed = { $track }: el instrumento no tiene nombre, así que la pista no toca ningún instrumento.
project-import-notes-left-out =
    { $count ->
        [one] { $track }: en el clip { $clip } se deja fuera una nota que un proyecto no puede contener: altura { $pitch } en el tiempo { $beat }.
       *[other] { $track }: en el clip { $clip } se dejan fuera { $count } notas que un proyecto no puede contener; la primera tiene altura { $pitch } en el tiempo { $beat }.
    }
project-import-clip-recording-missing = { $track }: la grabación del clip { $clip } no está en el archivo, así que el clip se deja fuera.
project-import-clip-offset = { $track }: el clip { $clip } empieza en un punto que su grabación no tiene, así que se deja fuera.
project-import-clip-level = { $track }: el nivel del clip { $clip } no es un número, así que el clip se deja fuera.
project-import-edit-refused = No se pudo hacer «{ $edit }», así que se deja fuera: { $reason }
project-import-sample-missing = { $name } no está en el archivo, así que sus clips se dejan fuera.
status-project-imported = { $name } se ha importado.
status-project-imported-with-remarks = { $name } se ha importado, con cambios.
status-no-import-report = No se ha importado ningún proyecto desde que se abrió el estudio.
status-import-not-recognised = { $name } no es un archivo MIDI, un set de Ableton Live ni un proyecto de FL Studio.
status-import-damaged = { $name } está dañado y no se puede importar.
status-import-too-large = { $name } es demasiado grande para un proyecto, así que no se importó.
status-import-empty = { $name } no contiene notas, así que no hay nada que importar.
status-import-unreadable = No se pudo leer { $name }: { $reason }
status-import-not-written = No se pudo escribir el proyecto: { $reason }
open-project-title = Proyectos
open-project-none = Todavía no hay proyectos. Proyecto nuevo empieza uno.
open-project-reading = Leyendo tus proyectos…
open-project-with-recordings = con grabaciones
open-project-open-description = Abre el proyecto elegido.
open-project-rename = Cambiar nombre
open-project-rename-description = Da un nombre nuevo al proyecto elegido. Sus accesos directos lo siguen abriendo.
open-project-export = Exportar…
open-project-export-description = Escribe el proyecto elegido y sus grabaciones como un solo archivo .morvalet: la forma de llevarlo a otro ordenador.
open-project-show = Mostrar en el disco
open-project-show-description = Abre la carpeta donde Morvalet guarda el proyecto elegido. Copiar los archivos de ahí no se lleva la canción; expórtala en su lugar.
open-project-delete = Eliminar
open-project-delete-description = Quita el proyecto elegido de la lista. Se puede recuperar desde aquí durante 30 días; después desaparece.
open-project-restore = Restaurar
open-project-restore-description = Devuelve el proyecto elegido a la lista, tal como estaba cuando se eliminó.
open-project-deleted = Eliminado · { $age }
open-project-browse-description = Abre un archivo .morvalet de otro lugar, como uno que te hayan enviado, y lo añade a tus proyectos.
open-project-current = Abierto ahora
open-project-open = Abrir
age-just-now = Ahora mismo
age-minutes = Hace { $count } min
age-hours = Hace { $count } h
age-days =
    { $count ->
        [one] Hace { $count } día
       *[other] Hace { $count } días
    }
process-all = Todos los procesos
transport-time-signature = Compás
inspector-section-recorded = Grabado
inspector-audio-hint = Suelta archivos de audio en esta pista en el arreglo, o cárgalos desde el explorador. Para grabar el micrófono, arma la pista con el botón redondo de su cabecera y pulsa reproducir.
control-gesture-hint = Arrastra en vertical, Mayús para pasos finos. Doble clic para escribir un valor, { $key }+clic para restablecer.
drums-key-kick = Bombo
drums-key-snare = Caja
drums-key-clap = Palmada
drums-key-closed-hat = Charles cerrado
drums-key-open-hat = Charles abierto
drums-key-kick-2 = Bombo 2
drums-key-side-stick = Aro
drums-key-snare-2 = Caja 2
drums-key-floor-tom-low = Tom de pie grave
drums-key-floor-tom-high = Tom de pie agudo
drums-key-pedal-hat = Charles de pedal
drums-key-tom-low = Tom grave
drums-key-tom-low-mid = Tom medio grave
drums-key-tom-high-mid = Tom medio agudo
drums-key-crash = Crash
drums-key-tom-high = Tom agudo
drums-key-ride = Ride
drums-key-china = China
drums-key-ride-bell = Campana del ride
drums-key-tambourine = Pandereta
drums-key-splash = Splash
drums-key-cowbell = Cencerro
drums-key-crash-2 = Crash 2
drums-key-vibraslap = Vibraslap
drums-key-ride-2 = Ride 2
drums-key-bongo-high = Bongó agudo
drums-key-bongo-low = Bongó grave
drums-key-conga-high-muted = Conga aguda apagada
drums-key-conga-high = Conga aguda
drums-key-conga-low = Conga grave
drums-key-timbale-high = Timbal agudo
drums-key-timbale-low = Timbal grave
drums-key-agogo-high = Agogó agudo
drums-key-agogo-low = Agogó grave
drums-key-cabasa = Cabasa
drums-key-maracas = Maracas
drums-key-whistle-short = Silbato corto
drums-key-whistle-long = Silbato largo
drums-key-guiro-short = Güiro corto
drums-key-guiro-long = Güiro largo
drums-key-claves = Claves
drums-key-wood-block-high = Bloque de madera agudo
drums-key-wood-block-low = Bloque de madera grave
drums-key-cuica-muted = Cuíca apagada
drums-key-cuica-open = Cuíca abierta
drums-key-triangle-muted = Triángulo apagado
drums-key-triangle-open = Triángulo abierto
browser-import-label = Cargar archivos de audio
browser-library-label = Biblioteca de muestras de Morvalet
browser-library-description = Instrumentos y muestras gratis con licencias claras, listos para usar en tus pistas. Se abre en tu navegador web.
browser-sample-description = Arrástrala a una pista para colocarla allí. Un doble clic la coloca en el cursor de reproducción, en la pista de audio seleccionada o en una nueva.
browser-no-match = Ninguna muestra coincide con «{ $query }».
browser-search-samples = Buscar muestras
browser-search-project = Buscar en el proyecto
browser-clip-notes = notas
browser-clip-audio = sonido
browser-kept-with-project = Guardado con el proyecto
browser-sample-count =
    { $count ->
        [one] { $count } muestra
       *[other] { $count } muestras
    }
status-audio-off-no-key = Audio apagado
status-every-command = Todos los comandos están en la paleta de comandos
status-clip-on-track = { $clip } en { $track }
status-musical-typing = Teclado musical
status-musical-typing-key = Teclado musical · { $key } para desactivarlo
hint-quantize = { $key } para cuantizar
hint-delete = { $key } para eliminar
hint-duplicate = { $key } para duplicar
hint-split = { $key } para dividir
hint-open-commands = { $key } para abrir los comandos
hint-play = { $key } para reproducir
notes-selected =
    { $count ->
        [one] { $count } nota seleccionada
       *[other] { $count } notas seleccionadas
    }
process-running = { $count } en curso
process-failed = { $count } con error
process-count =
    { $count ->
        [one] { $count } proceso
       *[other] { $count } procesos
    }
menu-project-description = Guardar y abrir proyectos, exportar la mezcla, atajos, ajustes.
transport-loop-on = El bucle está activado
transport-loop-off = El bucle está desactivado
transport-record-description = Reproduce la canción y graba en la pista armada, o en la seleccionada. Pulsa otra vez para conservar la toma.
transport-loop-description = Repite el rango marcado de la regla durante la reproducción.
transport-metronome-on = El metrónomo está activado
transport-metronome-off = El metrónomo está desactivado
transport-metronome-description = Marca cada tiempo durante la reproducción, con acento en el compás.
transport-count-in-off = La precuenta está desactivada
transport-count-in-bars =
    { $count ->
        [one] Precuenta: un compás
       *[other] Precuenta: { $count } compases
    }
transport-count-in-description = Antes de una toma, toca compases de metrónomo para que oigas el pulso antes de entrar. Haz clic para ninguno, uno o dos compases.
transport-tap-tempo = Marcar el tempo
transport-tap-tempo-description = Marca el pulso, aquí o con la tecla: la canción toma el tempo que marques.
transport-position-description = Compás, tiempo y tick del cursor de reproducción. Un tiempo tiene 960 ticks.
transport-tempo-description = Arrastra en vertical, Mayús para pasos finos. Doble clic para escribir un valor.
transport-tempo-unit = BPM
transport-time-signature-description = Tiempos por compás, y qué nota es el tiempo. Las notas conservan su posición cuando cambia.
transport-project-name = Nombre del proyecto
transport-project-name-description = Doble clic para cambiar el nombre. Las exportaciones llevan este nombre.
transport-commands = Comandos
transport-commands-description = Todas las acciones, con búsqueda.
transport-load = CPU
transport-load-label = Carga de audio
transport-load-description = Parte del tiempo disponible de cada bloque de audio que se gasta en procesar. Cerca del 100 % el sonido empieza a crepitar.
transport-load-off-description = El dispositivo de sonido no está abierto. Pulsa reproducir para volver a intentarlo.
transport-load-under-one = <1 %
transport-load-percent = { $percent } %
transport-memory = RAM
transport-memory-label = Memoria
transport-memory-description = La memoria que ocupa el estudio ahora mismo. Los plugins funcionan por su cuenta y no se cuentan aquí.
transport-frames = FPS
transport-frames-label = Fotogramas por segundo
transport-frames-description = Cuántas veces se dibujó la ventana en el último segundo. El estudio solo dibuja cuando algo cambia, así que una pantalla quieta marca poco.
action-undo-edit = Deshacer: { $edit }
action-nothing-to-undo = Nada que deshacer
action-nothing-to-redo = Nada que rehacer
command-project-export-description = Procesar la canción en un archivo WAV
command-view-shortcuts-description = Ver y cambiar todas las teclas
command-view-settings-description = Tamaño de la interfaz, animaciones, detalles técnicos
window-minimize = Minimizar
window-maximize = Maximizar
window-restore = Restaurar
window-close = Cerrar
keyboard-musical-typing-on = El teclado musical está activado
keyboard-octave-down = Bajar una octava
keyboard-octave-up = Subir una octava
keyboard-octave-description = Las flechas hacen lo mismo mientras el teclado musical está activado.
keyboard-midi-none-description = Conecta uno: se detecta sin reiniciar.
keyboard-midi-problem-description = La entrada MIDI no se puede usar ahora, así que ningún teclado MIDI toca aquí. Morvalet vuelve a mirar cada minuto.
keyboard-midi-connected-description = Toca la pista seleccionada con velocidad real y su propio pedal de sostenido.
dialog-close = Cerrar
shortcuts-search = Buscar un comando o una tecla
shortcuts-no-match = Ningún comando coincide con «{ $query }».
shortcuts-saved = Guardado en este ordenador.
shortcuts-press-the-keys = Pulsa las teclas nuevas
shortcuts-escape-keeps = Esc conserva el actual.
export-span = { $from } a { $to } · { $length }
export-whole-song-detail = { $span }, más la cola que resuena
export-24-bit-detail = Se abre en cualquier sitio. Todo lo que supere 0 dB se recorta.
export-32-bit-float-detail = Conserva los picos por encima de 0 dB, para seguir mezclando o masterizar.
export-rendering = Procesando · { $percent } %
export-failed = Error al exportar: { $reason }
export-again = Exportar de nuevo
export-note = Las pistas silenciadas se dejan fuera.
export-loudness = Sonoridad
export-as-it-is = Tal cual
export-as-it-is-detail = El nivel queda exactamente como suena aquí.
export-streaming = Para streaming
export-streaming-detail = Ajustado a los -14 LUFS a los que los servicios reproducen las canciones, picos por debajo de -1 dB. No se añade ningún limitador.
export-files = Archivos
export-mix-only = La mezcla
export-mix-only-detail = Un archivo de toda la canción.
export-stems = La mezcla y sus partes
export-stems-detail = También un archivo por cada pista de primer nivel, tan largo como la mezcla: juntos forman la mezcla.
open-project-browse = Examinar…
instrument-custom-synth = Sintetizador personalizado
instrument-custom-synth-description = Un sonido de sintetizador editado
instrument-synth-drums-description = Batería sintetizada en las teclas General MIDI
instrument-group-keys = Teclados
instrument-group-strings = Cuerdas
instrument-group-winds = Vientos
instrument-group-mallets = Láminas
instrument-group-plucked = Cuerda pulsada
inspector-section-drums = Batería
tooltip-learn-more = Más información
product-wordmark = morvalet
start-section-start = Inicio
start-section-recent = Proyectos recientes
start-recent-none = Los proyectos que abras aparecen aquí.
start-recent-missing = No está
start-recent-missing-description = Ya no está entre tus proyectos: se eliminó, o está en otro ordenador. Restáuralo desde Proyectos, o quítalo de la lista.
start-recent-remove = Quitar de la lista
start-recent-remove-description = El proyecto en sí se queda en el disco.
start-menu = Atajos y ajustes
start-drop-needs-project = Abre o crea primero un proyecto, y luego suelta audio en él.

## Jobs and take/project sentences

process-saving-take = Guardando la toma
undo-nothing-left = No queda nada que deshacer de «{ $edit }»: ha cambiado desde entonces
undo-refused = «{ $edit }» no se puede deshacer: desde entonces se ha construido algo sobre ello. Deshacer pasa a la edición anterior
redo-refused = No se puede rehacer: desde entonces se ha construido algo sobre ello
dialog-already-open = Ya hay un diálogo de archivos abierto. Respóndelo o ciérralo primero
dialog-answer-for-another-project = Eso se eligió para otro proyecto, que ya no está abierto. No se hizo nada
status-file-chooser-failed = No se pudo abrir ningún selector de archivos: { $reason }
job-cancelled-on-leaving = Cancelado al cerrar el proyecto: { $name }
process-tidying-store = Limpiando el historial antiguo
process-recovering-take = Recuperando una toma
process-opening = Abriendo { $name }
process-saving-copy = Guardando una copia de { $name }
process-reading-projects = Leyendo tus proyectos
process-renaming-project = Cambiando el nombre de { $name }
process-exporting-projects = Exportando proyectos
process-writing = Escribiendo { $name }
process-importing = Importando { $name }
process-scanning-plugins = Buscando plugins
process-loading-plugin = Cargando { $name }
status-plugin-not-found = El plugin ya no está en este ordenador.
process-importing-files = Importando { $count } archivos
process-pasting = Trayendo las grabaciones de lo copiado
status-copy-saved = Se guardó una copia como { $path }
status-take-recovered = Se recuperó una toma que se estaba grabando cuando el estudio se detuvo la última vez
status-project-recovered = Parte de ese proyecto no se pudo leer del disco (ediciones perdidas: { $edits }, grabaciones perdidas: { $recordings }). Lo que se pudo leer está abierto como proyecto nuevo, { $name }. La carpeta dañada no se modificó
status-project-was-a-copy = Esta carpeta es una copia de un proyecto que sigue en este ordenador. Ahora es un proyecto propio: lo que se haga aquí se queda aquí, y el original está como estaba
status-job-for-another-project = Algo terminó para un proyecto que ya no está abierto; no se cambió nada
status-input-lost = El dispositivo de entrada desapareció; la toma termina donde se detuvo
status-close-refused = No se cerró: no se pudo guardar el proyecto ({ $reason }). Cierra otra vez para salir sin guardar.
status-close-refused-work = No se cerró: aún hay trabajo en curso ({ $jobs }). Cierra otra vez para cancelarlo y salir.
status-export-instrument-loading = { $instrument } todavía se está cargando; exporta de nuevo cuando termine
status-export-instrument-missing = { $instrument } no está en este ordenador y falta en el archivo exportado
export-silent-not-installed = { $instrument } queda en silencio en el archivo: no está en este ordenador.
export-silent-unreachable = { $instrument } queda en silencio en el archivo: no se puede acceder a la biblioteca de instrumentos.
export-silent-failed = { $instrument } queda en silencio en el archivo: no se pudieron cargar sus grabaciones.
export-silent-plugin-not-finite = { $plugin } en { $track } queda en silencio en partes del archivo: emitió muestras no válidas, la primera vez en { $time }.
export-silent-plugin-failed = { $plugin } en { $track } queda en silencio en partes del archivo: informó de un error al reproducir, la primera vez en { $time }.
status-export-silent = { $name } exportado. Está en silencio, así que no había nada que medir.
status-export-measured = { $name } exportado a { $loudness } LUFS, con picos de { $peak } dB.
status-export-turned-down = { $name } exportado, bajado { $change } dB hasta { $loudness } LUFS, como harían los servicios de streaming.
status-export-turned-up = { $name } exportado, subido { $change } dB hasta { $loudness } LUFS.
status-export-short = { $name } exportado a { $loudness } LUFS: { $short } dB más bajo de lo que reproduce el streaming, porque subirlo más lo saturaría. Un limitador en el máster lo hace sonar más fuerte.
status-export-clips = { $name } exportado, pero supera la escala completa en { $over } dB y satura. Baja el máster o ponle un limitador.
status-export-clips-track = { $name } exportado, pero supera la escala completa en { $over } dB y satura. La pista más fuerte es { $track }. Baja el máster o ponle un limitador.

# Commands a view runs on the thing it names
command-transport-play = Reproducir
command-transport-record = Grabar
command-transport-stop = Detener
command-transport-seek = Mover el cursor de reproducción
command-track-add = Añadir pista
command-device-add-plugin = Añadir plugin
command-device-open-window = Abrir la ventana del plugin
command-device-restart-plugin = Reiniciar el plugin
command-sample-place = Colocar la muestra
command-project-export-start = Exportar
command-project-open-folder = Abrir la carpeta
command-process-cancel = Cancelar
command-settings-change = Cambiar el ajuste
status-needs-telling = { $name }: no se indicó sobre qué actuar

## Devices of a track

device-synth-description = El sintetizador integrado: unos pocos controles, de pads suaves a leads afilados.
device-sampler-description = Toca instrumentos grabados: cada tecla toca grabaciones de un instrumento real.
device-sampler-instrument-description = El instrumento grabado que toca este sampler.
synth-waveform = Forma de onda
synth-waveform-description = La forma básica del sonido, de suave a zumbante.
synth-preset = Preajuste
synth-preset-description = Un punto de partida para los controles del sintetizador.
device-plugin = Plugin
plugin-knob-description = Un ajuste de este plugin. Arrastra para cambiarlo.
device-plugin-description = Un plugin instalado en este ordenador, que funciona en su propio proceso.
device-reverb = Reverb
device-reverb-description = Pone el sonido en una sala, desde una cabina pequeña hasta un gran auditorio.
reverb-mix = Mezcla
reverb-mix-description = Cuánto se oye la sala frente al sonido seco.
reverb-decay = Caída
reverb-decay-description = Cuánto resuena la sala después de que el sonido se detiene.
reverb-pre-delay = Predelay
reverb-pre-delay-description = Una breve espera antes de que responda la sala, que mantiene el sonido claro.
reverb-brightness = Brillo
reverb-brightness-description = Lo brillante u oscura que suena la sala.
device-equalizer = EQ
device-equalizer-description = Sube o baja rangos de frecuencias para dar forma al tono.
eq-band-1 = Banda 1
eq-band-2 = Banda 2
eq-band-3 = Banda 3
eq-band-4 = Banda 4
eq-band-5 = Banda 5
eq-band-6 = Banda 6
eq-on = Activada
eq-on-description = Activa o desactiva esta banda.
eq-shape = Forma
eq-shape-description = Cómo cambia la banda el sonido: una campana, un estante o un corte.
eq-shape-bell = Campana
eq-shape-low-shelf = Estante de graves
eq-shape-high-shelf = Estante de agudos
eq-shape-low-cut = Corte de graves
eq-shape-high-cut = Corte de agudos
eq-frequency = Frecuencia
eq-frequency-description = La frecuencia alrededor de la que trabaja esta banda.
eq-gain = Ganancia
eq-gain-description = Cuánto sube o baja la banda sus frecuencias.
eq-width = Anchura
eq-width-description = Lo amplio que es el rango de frecuencias que cambia la banda.
eq-spectrum-description = Las frecuencias del sonido mientras suena, antes y después del ecualizador.
device-compressor = Compresor
device-compressor-description = Baja las partes fuertes para que el sonido sea más uniforme.
compressor-threshold = Umbral
compressor-threshold-description = El nivel por encima del cual se baja el sonido.
compressor-ratio = Proporción
compressor-ratio-description = Con qué fuerza se baja el sonido que supera el umbral.
compressor-attack = Ataque
compressor-attack-description = La rapidez con que el compresor reacciona a un sonido fuerte.
compressor-release = Liberación
compressor-release-description = La rapidez con que suelta cuando el sonido vuelve a ser más bajo.
compressor-gain = Ganancia
compressor-gain-description = Vuelve a subir el resultado después de la compresión.
compressor-mix = Mezcla
compressor-mix-description = Cuánto sonido comprimido se mezcla con el original.
compressor-source = Escuchar a
compressor-source-description = La pista cuyo nivel controla el compresor. Nada usa esta misma pista.
compressor-listen-low-cut = Ignorar graves
compressor-listen-low-cut-description = Hace que el compresor ignore las frecuencias más graves, para que el bajo no lo haga bombear.
compressor-reduction-description = Cuánto está bajando el compresor el sonido ahora.
device-ducker = Ducker
device-ducker-description = Baja esta pista mientras suena otra, para dejarle sitio.
ducker-source = Fuente
ducker-source-description = La pista que hace bajar a esta.
ducker-amount = Cantidad
ducker-amount-description = Cuánto se baja esta pista.
ducker-release = Liberación
ducker-release-description = La rapidez con que la pista vuelve a subir.
ducker-reduction-description = Cuánto está bajando el ducker el sonido ahora.
device-gate = Puerta
device-gate-description = Silencia el sonido entre las partes que son lo bastante fuertes.
gate-threshold = Umbral
gate-threshold-description = El sonido más bajo que esto se silencia.
gate-attack = Ataque
gate-attack-description = La rapidez con que se abre la puerta.
gate-hold = Mantener
gate-hold-description = Cuánto tiempo sigue abierta la puerta después de que el sonido cae por debajo del umbral.
gate-release = Liberación
gate-release-description = La rapidez con que se cierra la puerta.
gate-range = Rango
gate-range-description = Cuánto baja la puerta el sonido cuando está cerrada.
gate-reduction-description = Cuánto está bajando la puerta el sonido ahora.
device-limiter = Limitador
device-limiter-description = Mantiene los picos bajo un techo para que el sonido nunca sature.
limiter-gain = Ganancia
limiter-gain-description = Sube el sonido antes de limitarlo, para un resultado más fuerte.
limiter-ceiling = Techo
limiter-ceiling-description = El nivel más alto que alcanza la salida.
limiter-release = Liberación
limiter-release-description = La rapidez con que el limitador suelta después de un pico.
limiter-reduction-description = Cuánto está bajando el limitador el sonido ahora.
device-delay = Retardo
device-delay-description = Repite el sonido como ecos.
delay-time = Tiempo
delay-time-description = El tiempo entre ecos, en fracciones del pulso.
delay-time-1-32 = 1/32
delay-time-1-16-triplet = 1/16 tresillo
delay-time-1-16 = 1/16
delay-time-1-8-triplet = 1/8 tresillo
delay-time-1-16-dotted = 1/16 con puntillo
delay-time-1-8 = 1/8
delay-time-1-4-triplet = 1/4 tresillo
delay-time-1-8-dotted = 1/8 con puntillo
delay-time-1-4 = 1/4
delay-time-1-4-dotted = 1/4 con puntillo
delay-time-1-2 = 1/2
delay-feedback = Realimentación
delay-feedback-description = Cuántos ecos siguen: más realimentación, colas más largas.
delay-mix = Mezcla
delay-mix-description = Lo fuertes que suenan los ecos frente al original.
delay-tone = Tono
delay-tone-description = Ecos más oscuros o más brillantes.
delay-stereo = De lado a lado
delay-stereo-description = Hace que los ecos reboten entre izquierda y derecha.
device-filter = Filtro
device-filter-description = Elimina frecuencias altas o bajas.
filter-shape = Forma
filter-shape-description = Qué frecuencias pasan: las bajas, las altas o una banda.
filter-shape-low-pass = Paso bajo
filter-shape-high-pass = Paso alto
filter-shape-band-pass = Paso banda
filter-shape-notch = Rechazo de banda
filter-frequency = Frecuencia
filter-frequency-description = Dónde empieza a cortar el filtro.
filter-resonance = Resonancia
filter-resonance-description = Realza las frecuencias alrededor del corte, para un tono más agudo.
device-drive = Saturación
device-drive-description = Añade calidez, aspereza o fuzz empujando más el sonido.
drive-amount = Cantidad
drive-amount-description = Cuánto se empuja el sonido.
drive-shape = Forma
drive-shape-description = El carácter de la saturación: suave, cinta, válvula o fuzz.
drive-shape-soft = Suave
drive-shape-tape = Cinta
drive-shape-tube = Válvula
drive-shape-fuzz = Fuzz
drive-tone = Tono
drive-tone-description = Saturación más oscura o más brillante.
drive-mix = Mezcla
drive-mix-description = Cuánto sonido saturado se mezcla con el original.
device-chorus = Chorus
device-chorus-description = Engorda el sonido con copias de sí mismo que se mueven ligeramente.
chorus-rate = Velocidad
chorus-rate-description = La rapidez con que se mueven las copias.
chorus-depth = Profundidad
chorus-depth-description = Cuánto se mueven las copias.
chorus-feedback = Realimentación
chorus-feedback-description = Realimenta las copias para un sonido más fuerte, como de avión a reacción.
chorus-mix = Mezcla
chorus-mix-description = Cuánto se oyen las copias frente al original.
device-utility = Utilidad
device-utility-description = Nivel, paneo, anchura, mono y fase en un solo lugar.
utility-gain = Ganancia
utility-gain-description = Sube o baja el sonido.
utility-pan = Paneo
utility-pan-description = Mueve el sonido entre izquierda y derecha.
utility-width = Anchura
utility-width-description = Estrecha la imagen estéreo hacia mono o la ensancha.
utility-mono = Mono
utility-mono-description = Reproduce el sonido en mono, para comprobar cómo aguanta.
utility-phase = Fase
utility-phase-description = Invierte la fase del sonido.
utility-mono-below = Mono por debajo
utility-mono-below-description = Pone en mono las frecuencias por debajo de esta, lo que mantiene estable el bajo.
mixer-loudness-song = Sonoridad de la canción
mixer-loudness-song-description = Lo fuerte que ha sonado la canción desde que empezó la reproducción, en LUFS, la medida que usan los servicios de streaming.
mixer-loudness-now = Sonoridad actual
mixer-loudness-now-description = Lo fuertes que son los últimos tres segundos, con la misma medida.
mixer-true-peak = Pico real
mixer-true-peak-description = El pico más alto desde que empezó la reproducción. Por encima de -1 dB la canción puede saturar al convertirla en MP3 o al emitirla en streaming.
mixer-overs = Saturaciones
mixer-overs-description = Cuántas veces el máster pasó de 0 dB, lo que un archivo exportado recorta en plano. Haz clic para volver a contar desde cero.
mixer-mono-on = Mono
mixer-mono-off = Estéreo
mixer-mono-description = Reproduce toda la mezcla en mono para comprobarla. No se cambia nada en la canción.
mixer-spectrum = Espectro
mixer-spectrum-description = Las frecuencias del máster mientras suena.
device-source-none = Nada
device-source-removed = Una pista eliminada
device-source-none-description = Elige la pista cuyo sonido controla este dispositivo.
device-presets = Preajustes
device-presets-description = Puntos de partida para los controles de este dispositivo.
preset-eq-clear-the-rumble = Quitar el retumbe
preset-eq-tighten-a-kick = Apretar un bombo
preset-eq-air-on-a-vocal = Aire en una voz
preset-eq-less-mud = Menos barro
preset-eq-soften-the-top = Suavizar los agudos
preset-compressor-even-out-a-vocal = Igualar una voz
preset-compressor-punchy-drums = Batería contundente
preset-compressor-steady-bass = Bajo estable
preset-compressor-body-underneath = Cuerpo debajo
preset-compressor-glue-the-mix = Pegar la mezcla
preset-ducker-room-for-the-kick = Sitio para el bombo
preset-ducker-pumping = Bombeo
preset-ducker-under-the-voice = Bajo la voz
preset-gate-tight-drum = Tambor seco
preset-gate-quiet-between-phrases = Silencio entre frases
preset-gate-silence-the-amp = Silenciar el amplificador
preset-limiter-catch-the-peaks = Atrapar los picos
preset-limiter-louder = Más fuerte
preset-limiter-loud = Fuerte
preset-delay-slap-behind-the-voice = Slap detrás de la voz
preset-delay-dotted-eighth = Corchea con puntillo
preset-delay-side-to-side = De lado a lado
preset-delay-long-dark-trail = Cola larga y oscura
preset-filter-dark-and-distant = Oscuro y lejano
preset-filter-telephone = Teléfono
preset-filter-thin = Fino
preset-filter-ready-to-sweep = Listo para barrer
preset-drive-a-little-warmth = Un poco de calidez
preset-drive-thicker-bass = Bajo más grueso
preset-drive-crunch = Crunch
preset-drive-fuzz = Fuzz
preset-chorus-gentle-widening = Ensanchado suave
preset-chorus-lush = Exuberante
preset-chorus-wobble = Vaivén
preset-chorus-jet = Avión
preset-utility-check-in-mono = Comprobar en mono
preset-utility-wider = Más ancho
preset-utility-flip-the-phase = Invertir la fase
preset-reverb-small-room = Sala pequeña
preset-reverb-warm-hall = Auditorio cálido
preset-reverb-behind-the-voice = Detrás de la voz
preset-reverb-far-away = A lo lejos
inspector-add-effect = Añadir efecto
inspector-add-effect-description = Añade un efecto al final de la cadena de esta pista.
inspector-more = Más
inspector-more-description = Muestra todos los controles de este dispositivo.
inspector-fewer = Menos
inspector-fewer-description = Muestra solo los controles principales de este dispositivo.
device-bypass = Apagar
device-turn-on = Encender
device-remove = Quitar
device-move-hint = Arrastra para moverlo a lo largo de la cadena.
device-load-description = { $load } de cada bloque de audio va a este dispositivo. Cuando el sonido crepita, el dispositivo con la mayor parte es el que hay que apagar o sustituir.
knob-automation-hint = Alt+clic da a este control una curva para que pueda moverse a lo largo del tiempo.
automation-lane-hint = Doble clic para poner un punto, arrastra un punto para moverlo, doble clic en un punto para quitarlo. Los puntos se ajustan a la cuadrícula; mantén { $key } para colocar uno libremente.

## Audio clips

clip-play-as-recorded = Reproducir tal como se grabó
clip-follow-tempo = Seguir el tempo de la canción
clip-follow-tempo-repitched = Seguir el tempo de la canción, cambiando la afinación
clip-tempo-halve = Reducir a la mitad el tempo de la grabación
clip-tempo-double = Duplicar el tempo de la grabación
clip-tempo-from-song = Tomar el tempo de la canción
clip-tempo-type = Escribir el tempo de la grabación…
clip-transpose-up = Transportar un semitono arriba
clip-transpose-down = Transportar un semitono abajo
clip-louder = Subir el nivel del clip 1 dB
clip-quieter = Bajar el nivel del clip 1 dB
clip-reverse = Invertir
clip-fade-in-command = Fundido de entrada hasta el cursor de reproducción
clip-fade-out-command = Fundido de salida desde el cursor de reproducción
clip-fades-clear-command = Quitar los fundidos
clip-audio-group-tempo = Tempo
clip-audio-group-sound = Sonido
clip-audio-group-fades = Fundidos
clip-audio-as-recorded = Como se grabó
clip-audio-as-recorded-description = La grabación suena a su propia velocidad, sea cual sea el tempo de la canción.
clip-audio-follow = Seguir el tempo
clip-audio-follow-description = La grabación se estira para seguir el tempo de la canción, conservando su afinación.
clip-audio-follow-repitched = Seguir el tempo, cambiar la afinación
clip-audio-follow-repitched-description = La grabación sigue el tempo de la canción sonando más rápido o más lento, así que su afinación cambia con él.
clip-audio-tempo-halve = Mitad
clip-audio-tempo-halve-description = Toma como tempo de la grabación la mitad del que tenía.
clip-audio-tempo-double = Doble
clip-audio-tempo-double-description = Toma como tempo de la grabación el doble del que tenía.
clip-audio-tempo-type = Escribir…
clip-audio-tempo-type-description = Escribe el tempo al que se tocó la grabación.
recording-tempo-title = Tempo de la grabación
recording-tempo-explanation = El tempo al que se tocó esta grabación, en pulsos por minuto.
recording-tempo-keep = Conservar
tempo-change-title = Cambio de tempo
tempo-change-explanation = El tempo al que suena la canción desde aquí, en pulsos por minuto.
tempo-change-tag = { $tempo } BPM
tempo-change-add-here = Cambiar el tempo aquí…
tempo-change-set = Ajustar el tempo…
tempo-change-remove = Quitar el cambio de tempo
recording-tempo-refused = Un tempo entre 20 y 400 BPM, como número: 87 o 87.5
clip-audio-tempo-from-song = De la canción
clip-audio-tempo-from-song-description = Toma el tempo de la canción como tempo de la grabación.
clip-audio-transpose-up = Arriba
clip-audio-transpose-down = Abajo
clip-audio-transpose-description = Mueve la afinación sin cambiar la duración, hasta dos octavas.
clip-audio-louder = 1 dB más fuerte
clip-audio-quieter = Más bajo
clip-audio-level-description = Cambia el nivel del clip en pasos de 1 dB.
clip-audio-reverse = Invertir
clip-audio-reverse-description = Reproduce la grabación al revés.
clip-fade-in = Fundido de entrada hasta el cursor de reproducción
clip-fade-in-description = Hace entrar el clip en fundido desde su inicio hasta el cursor de reproducción.
clip-fade-out = Fundido de salida desde el cursor de reproducción
clip-fade-out-description = Hace salir el clip en fundido desde el cursor de reproducción hasta su final.
clip-fades-clear = Quitar los fundidos
clip-fades-clear-description = Quita los fundidos del clip.
status-clip-tempo-out-of-range = El tempo de una grabación se queda entre 20 y 400 BPM.
status-clip-transposed-far = Una grabación se puede mover dos octavas como máximo.
status-clip-level-limit = El nivel de un clip se queda entre 60 dB menos y 24 dB más.
status-fade-needs-cursor = Pon el cursor de reproducción dentro del clip: el fundido termina, o empieza, ahí.
browser-recording-tempo = { $tempo } BPM
process-fitting-tempo = Ajustando la grabación al tempo
divergences-title = Cambiado en dos sitios
divergences-description = Cosas que se cambiaron de forma distinta en dos ordenadores. Se conservó una versión; puedes recuperar la otra.
divergences-none = No se cambió nada en dos sitios a la vez.
divergences-note = La canción contiene lo que se conservó. Cualquier respuesta es una edición: Deshacer la revierte.
divergence-keep = Dejar como está
divergence-bring-back = Recuperar la otra
status-divergences =
    { $count ->
        [one] { $count } cambiado en dos sitios
       *[other] { $count } cambiados en dos sitios
    }
divergence-kept-here = Conservado: { $value }, ajustado en este ordenador
divergence-kept-elsewhere = Conservado: { $value }, ajustado en otro ordenador
divergence-other-here = No conservado: { $value }, ajustado en este ordenador
divergence-other-elsewhere = No conservado: { $value }, ajustado en otro ordenador
divergence-deletion-kept-here = Conservado: eliminado en este ordenador
divergence-deletion-kept-elsewhere = Conservado: eliminado en otro ordenador
divergence-deletion-other-here = No conservado: eliminado en este ordenador
divergence-deletion-other-elsewhere = No conservado: eliminado en otro ordenador
divergence-instrument-subject = Instrumento de { $track }
divergence-idea-subject = Idea «{ $name }»
divergence-idea-kept = Conservada como idea
divergence-idea-let-go = Descartar
divergence-idea-other =
    { $count ->
        [one] No está en la canción: ediciones hechas en { $count } ordenador más después de eso
       *[other] No está en la canción: ediciones hechas en { $count } ordenadores más después de eso
    }
divergence-settled = Resuelto: { $subject }
divergence-gone = Esa cuestión ya está resuelta
command-view-divergences = Cambiado en dos sitios…
command-divergence-keep = Conservar esta versión
command-divergence-bring-back = Recuperar la otra versión
clip-consolidate = Unir en un solo clip
arrangement-consolidate = Unir en un solo clip
status-consolidate-needs-clips = Selecciona dos o más clips de notas en una misma pista para hacer un solo clip con ellos
status-consolidate-refused = Estos clips no se pueden unir en uno.
history-when-here = { $age } en este ordenador
history-when-elsewhere = { $age } en otro ordenador
history-last-change = Último cambio: { $edit }, { $when }
history-earlier-values = Valores anteriores
history-no-earlier-values = Todavía no hay valores anteriores
history-undo-one-device = Deshacer la última edición de este dispositivo
history-undo-one-track = Deshacer la última edición de esta pista
history-undo-one-clip = Deshacer el último cambio de este clip
history-undo-one-note = Deshacer el último cambio de estas notas
history-undone-one = Se deshizo «{ $edit }»
history-nothing-of-mine = Aquí no hay nada tuyo que deshacer: no se cambió en este ordenador, o ya se deshicieron todos los cambios
history-undo-one-refused = Esa edición no se puede deshacer: desde entonces se ha construido algo sobre ella
note-title = Nota para mí
note-explanation = Una línea para la próxima vez que abras este proyecto.
note-keep = Conservar
note-clear = Borrar la nota
command-project-note = Nota del proyecto…
bookmark-name = Aquí sonaba bien { $count }
bookmark-set = «{ $name }» marcado en el historial
bookmark-gone = Ese marcador ya no está en el historial.
bookmark-opened = Trabajando en «{ $name }» como idea; la canción tal como está ahora está a un comando
bookmark-none = Todavía no hay marcadores: pulsa B donde la canción suene bien
command-history-bookmark = Marcar este momento
command-history-bookmarks = Marcadores…
command-idea-back-to-song = Volver a la canción
command-history-try-again-from = Volver a intentarlo desde aquí
command-view-back = Atrás
command-view-forward = Adelante
drive-level = Nivel
drive-level-description = El nivel después de la saturación.
clip-handle-fade-in = Arrastra para un fundido de entrada
clip-handle-fade-out = Arrastra para un fundido de salida
clip-handle-level = Arrastra para cambiar el nivel del clip

## Plugin window

plugin-window = Ventana del plugin
plugin-window-description = Abre la ventana propia del plugin, o la cierra si está abierta.
plugin-window-title = { $plugin } en { $track }
plugin-knobs = Elegir controles…
plugin-knobs-description = Elige qué controles del plugin se muestran en su frontal.
plugin-knobs-placeholder = Buscar un control de este plugin
plugin-knobs-no-match = Ningún control de este plugin se llama «{ $query }». Algunos plugins solo nombran sus controles en su propia ventana.
plugin-knobs-count =
    { $count ->
        [one] control
       *[other] controles
    }
plugin-knobs-count-more = controles, desplázate para ver más
plugin-knobs-run = Mostrar
plugin-knobs-on-face = Mostrado
plugin-knobs-off-face = No mostrado
plugin-restart = Reiniciar
plugin-restart-description = Vuelve a iniciar el plugin con sus últimos ajustes.
plugin-listen = Escucha
plugin-listen-description = La pista cuyo sonido escucha este plugin.
plugin-status-starting = Iniciando…
plugin-status-missing = No está instalado en este ordenador. La canción conserva sus ajustes.
plugin-status-stopped = Detenido: { $reason }

## Edit kinds

edit-rename-project = Cambiar el nombre del proyecto
edit-write-note = Escribir nota
edit-set-tempo = Ajustar tempo
edit-set-time-signature = Ajustar compás
edit-set-loop = Ajustar bucle
edit-toggle-loop = Alternar bucle
edit-toggle-metronome = Alternar metrónomo
edit-set-swing = Ajustar swing
edit-set-key = Ajustar tonalidad
edit-add-track = Añadir pista
edit-delete-track = Eliminar pista
edit-move-track = Mover pista
edit-rename-track = Cambiar el nombre de la pista
edit-set-track-color = Ajustar el color de la pista
edit-set-volume = Ajustar volumen
edit-set-pan = Ajustar paneo
edit-mute = Silenciar
edit-solo = Solo
edit-change-instrument = Cambiar instrumento
edit-change-setting = Cambiar ajuste
edit-load-starting-point = Cargar punto de partida
edit-bypass-device = Apagar dispositivo
edit-add-device = Añadir dispositivo
edit-add-plugin = Añadir plugin
edit-change-plugin = Cambiar plugin
edit-choose-knobs-shown = Elegir los controles mostrados
edit-remove-device = Quitar dispositivo
edit-move-device = Mover dispositivo
edit-replace-device = Sustituir dispositivo
edit-write-automation = Escribir automatización
edit-delete-automation = Eliminar automatización
edit-move-automation-point = Mover punto de automatización
edit-add-send = Añadir envío
edit-set-send-level = Ajustar nivel de envío
edit-remove-send = Quitar envío
edit-group-tracks = Agrupar pistas
edit-add-marker = Añadir marcador
edit-rename-marker = Cambiar el nombre del marcador
edit-move-marker = Mover marcador
edit-remove-marker = Quitar marcador
edit-add-tempo-change = Añadir cambio de tempo
edit-move-tempo-change = Mover cambio de tempo
edit-set-tempo-change = Ajustar cambio de tempo
edit-remove-tempo-change = Quitar cambio de tempo
edit-duplicate-track = Duplicar pista
edit-add-shared-reverb = Añadir reverb compartida
edit-create-clip = Crear clip
edit-move-clip = Mover clip
edit-trim-clip = Recortar clip
edit-split-clip = Dividir clip
edit-consolidate-clips = Unir clips
edit-duplicate-clip = Duplicar clip
edit-delete-clip = Eliminar clip
edit-rename-clip = Cambiar el nombre del clip
edit-set-clip-level = Ajustar nivel del clip
edit-follow-tempo = Seguir el tempo
edit-set-clip-tempo = Ajustar tempo del clip
edit-transpose-clip = Transportar clip
edit-reverse-clip = Invertir clip
edit-fade-clip = Fundido del clip
edit-add-note = Añadir nota
edit-delete-notes = Eliminar notas
edit-move-notes = Mover notas
edit-resize-notes = Cambiar la duración de las notas
edit-set-velocity = Ajustar velocidad
edit-transpose-notes = Transportar notas
edit-humanize-notes = Humanizar notas
edit-quantize-notes = Cuantizar notas
edit-paste = Pegar
edit-keep-other-version = Conservar la otra versión
edit-keep-as-is = Dejar como está
edit-restore-earlier-value = Restaurar un valor anterior

# Announcements, replacing this program with a newer version, and the licences
announcement-update = La versión { $version } está disponible
announcement-update-description = Se puede descargar una versión más reciente de Morvalet.
announcement-newer = Esta es una versión más reciente
announcement-newer-description = Esta versión es más reciente que la última anunciada.
job-announcements = Buscando novedades
announcement-replace = Actualizar a la versión { $version }
announcement-replace-description = Descarga la nueva versión y la usa la próxima vez que se inicie Morvalet.
announcement-replaced = La versión { $version } se abre la próxima vez que inicies Morvalet
announcement-replaced-description = La nueva versión está lista. Tus proyectos no cambian.
announcement-replace-failed = No se pudo instalar la actualización.
announcement-replace-failed-again = Pulsa para volver a intentarlo.
replace-failed-folder = Morvalet no puede escribir en { $folder }, la carpeta donde está su AppImage. Mueve el AppImage a una carpeta tuya, o descarga la nueva versión de { $site }.
replace-failed-unreachable = No se pudo acceder al sitio de descarga.
replace-failed-incomplete = La descarga no terminó.
replace-failed-mismatch = La descarga estaba dañada.
replace-failed-space = No hay espacio suficiente en el disco.
replace-failed-not-kept = No se pudo escribir la nueva versión: { $reason }
job-replacing = Descargando Morvalet { $version }
command-help-licences = Licencias
command-help-licences-description = Las licencias del software y los sonidos con que está hecho Morvalet
command-group-help = Ayuda

## Start-up failure

startup-failed-title = Morvalet no pudo iniciarse
startup-failed-body =
    { $reason }

    Los detalles están en el registro:
    { $path }

## Crash reports

crash-report-title = Morvalet se cerró inesperadamente
crash-report-sentence-studio = Morvalet se cerró inesperadamente la última vez. ¿Puede enviar a Morvalet un breve informe de lo que pasó? El informe no contiene nada que te identifique a ti ni a tus proyectos.
crash-report-sentence-plugin = Un plugin dejó de funcionar la última vez. ¿Puede Morvalet enviar a Morvalet un breve informe de lo que pasó? El informe no contiene nada que te identifique a ti ni a tus proyectos.
crash-report-show = Mostrar exactamente lo que se enviaría
crash-report-hide = Ocultar lo que se enviaría
crash-report-send = Enviar el informe
crash-report-decline = No enviar
crash-report-always = Enviar siempre
crash-report-never = No enviar nunca
settings-crash-reports = Informes de fallos
settings-crash-reports-ask = Preguntar
settings-crash-reports-always = Enviar siempre
settings-crash-reports-never = No enviar nunca
settings-crash-reports-description = Cuando Morvalet se cierra inesperadamente, puede enviar un breve informe a Morvalet para que se pueda corregir la causa. No contiene ningún nombre, proyecto ni archivo, y puedes leerlo antes de que se envíe.
settings-devices = Dispositivos

## Connected devices

devices-title = Dispositivos
devices-outputs = Salidas de sonido
devices-outputs-description = Por dónde suena Morvalet. La que está en uso es por la que tu ordenador reproduce el sonido.
devices-outputs-none = No hay ninguna salida de sonido conectada.
devices-inputs = Entradas de sonido
devices-inputs-description = De dónde vienen las grabaciones. La entrada se elige en Ajustes.
devices-inputs-none = No hay ninguna entrada de sonido conectada.
devices-midi = Dispositivos MIDI
devices-midi-description = Teclados y controladores conectados. Sus notas tocan la pista de instrumento que tengas seleccionada.
devices-midi-none = No hay ningún dispositivo MIDI conectado.
devices-in-use = En uso
devices-channels =
    { $number ->
        [one] { $number } canal
       *[other] { $number } canales
    }
device-error-none = no hay ningún dispositivo conectado
device-error-gone = el dispositivo { $name } ya no está conectado
device-error-unsupported = el dispositivo no puede funcionar así: { $reason }
device-error-system = el sistema informó de un problema: { $reason }
device-error-midi-unavailable = el sistema informó de un problema: no se pudo iniciar el MIDI
device-error-port = { $port }: { $reason }

## Storage

storage-total = Morvalet ocupa { $size } en este ordenador
storage-other = Todo lo demás
storage-clear = Vaciar
storage-projects = Proyectos
storage-projects-description = Tus canciones, guardadas por Morvalet en { $place }. Desinstalar Morvalet las deja ahí; antes de reinstalar el sistema o cambiar de ordenador, expórtalas.
storage-projects-show = Mostrar
storage-projects-show-description = Abre la carpeta donde Morvalet guarda tus proyectos.
storage-projects-export-all = Exportar todo…
storage-projects-export-all-description = Escribe cada proyecto, con sus grabaciones, como un archivo .morvalet en una carpeta que elijas.
storage-journal = Registro
storage-journal-description = Un breve registro de lo que hizo Morvalet, guardado para ayudar a encontrar un problema. No contiene música ni audio.
storage-crash-reports = Informes de fallos
storage-crash-reports-description = Informes de las veces que Morvalet se cerró inesperadamente, a la espera de enviarse. Si los borras, nunca se envían.
storage-prepared = Grabaciones estiradas
storage-prepared-description = Grabaciones ajustadas al tempo de tu canción, guardadas en el proyecto abierto para no tener que volver a hacerlas. Se vuelven a hacer cuando hace falta.
storage-listening = Lo que Morvalet oyó
storage-listening-description = El tempo y la tonalidad que Morvalet encontró en las grabaciones del proyecto abierto. Se vuelven a buscar cuando hace falta.
storage-plugins = Lista de plugins
storage-plugins-description = Los plugins encontrados en este ordenador. Morvalet vuelve a buscarlos la próxima vez que se inicie.
storage-instruments = Instrumentos
storage-instruments-description = Instrumentos que descargaste. Morvalet nunca los borra: son tuyos.

## Runaway output

status-audio-runaway = El sonido se silenció un momento porque la salida se volvió demasiado fuerte, para proteger tus oídos y tus altavoces. La causa probable es un plugin o un efecto.

## Graphics

graphics-none = Morvalet no encontró ningún adaptador gráfico con el que dibujar. Puede que falte el controlador gráfico o que sea demasiado antiguo: instala el más reciente para la gráfica de tu ordenador y vuelve a iniciar Morvalet. ({ $reason })

## Failures in the status bar

status-settings-not-saved = No se pudieron guardar los ajustes: { $reason }
status-recent-not-saved = No se pudo guardar la lista de proyectos recientes: { $reason }
status-key-bindings-not-saved = No se pudieron guardar los atajos de teclado: { $reason }
status-shortcut-without-project = { $name } es solo un acceso directo: el proyecto en sí no está en este ordenador. Para llevar un proyecto a otro ordenador, expórtalo desde Morvalet (Proyectos, Exportar…) y abre ese archivo allí.
status-shortcut-newer = Este acceso directo se creó con un Morvalet más reciente ({ $version }). Actualiza Morvalet para abrirlo.
status-shortcut-unreadable = No se pudo leer este acceso directo: { $reason }
status-shortcut-created = Se guardó un acceso directo al proyecto como { $path }. Haz doble clic en él para abrir el proyecto.
status-shortcut-not-created = No se creó el acceso directo: { $reason }
status-shortcut-needs-a-kept-project = Este proyecto no se guarda en este ordenador, así que un acceso directo no tendría nada que abrir.
status-project-name-empty = Un proyecto necesita un nombre; el nombre se quedó como estaba.
status-projects-exported =
    { $count ->
        [one] Se exportó un proyecto a { $folder }.
       *[other] Se exportaron { $count } proyectos a { $folder }.
    }
status-no-projects-to-export = Todavía no hay proyectos que exportar.
status-project-deleted = { $name } se eliminó. Se puede recuperar desde Proyectos durante 30 días.
status-project-not-deleted = { $name } no se eliminó: { $reason }
status-open-project-not-deleted = El proyecto abierto no se elimina. Ciérralo primero y luego elimínalo desde Proyectos.
status-project-restored = { $name } vuelve a estar entre tus proyectos.
status-project-not-restored = { $name } no se recuperó: { $reason }
status-shortcut-to-deleted-project = { $name } se eliminó de este ordenador. Restáuralo desde Proyectos para abrirlo.
status-project-not-exported = { $name } no se exportó: { $reason }
status-cannot-show-on-disk = No se pudo mostrar la carpeta: { $reason }
status-project-not-saved-first = No se pudo guardar antes el proyecto, así que no se hizo nada: { $reason }
status-project-stays-open = El proyecto sigue abierto, no se pudo guardar: { $reason }
status-demo-not-built = No se pudo crear la demostración: { $reason }
status-refused = Eso se rechazó: { $reason }
status-link-not-opened = No se pudo abrir { $path }: { $reason }
status-file-not-supported = { $path } no es audio ni un proyecto.
status-take-gap =
    { $number ->
        [one] La toma tiene un hueco: se perdió { $number } cuadro mientras el ordenador estaba ocupado.
       *[other] La toma tiene un hueco: se perdieron { $number } cuadros mientras el ordenador estaba ocupado.
    }
status-take-short = La toma es más corta que lo que se cantó: { $reason }
status-select-track-to-record = Selecciona una pista en la que grabar.
status-take-empty = No se tocó nada, así que no se creó ningún clip.
status-take-notes-dropped =
    { $count ->
        [one] { $count } nota más allá del límite de la toma no se conservó.
       *[other] { $count } notas más allá del límite de la toma no se conservaron.
    }
status-select-instrument-to-capture = Selecciona primero la pista de instrumento en la que tocaste.
status-count-in-off = Las tomas empiezan enseguida, sin precuenta
status-count-in-bars =
    { $count ->
        [one] Las tomas empiezan después de un compás de precuenta
       *[other] Las tomas empiezan después de { $count } compases de precuenta
    }
status-nothing-to-capture = No se ha tocado nada en esta pista últimamente.
status-capture-while-recording = Detén primero la toma: solo se puede conservar lo que se tocó fuera de una toma.
status-inputs-not-listed = No se pudieron enumerar las entradas: { $reason }
status-devices-not-listed = No se pudieron enumerar los dispositivos: { $reason }
status-recording-kept = { $reason }. Lo grabado se conserva y vuelve la próxima vez que se abra el proyecto.
status-plugin-file-skipped = Se omitió el archivo de plugin { $path }. { $reason }

## Account and sync

command-group-account = Cuenta
command-account-connect = Conectar con tu cuenta…
command-account-disconnect = Desconectar este ordenador de tu cuenta
command-account-send-code = Enviar un código de inicio de sesión
command-account-enter-code = Introducir el código…
command-account-change-address = Usar otra dirección de correo
command-account-stop-signing-in = Dejar de iniciar sesión
command-project-keep-in-sync = Mantener sincronizado
command-project-keep-in-sync-description = Enviar este proyecto a tu cuenta y traer los cambios de tus otros ordenadores
command-project-sync-now = Sincronizar ahora
command-project-sync-now-description = Traer los cambios de tus otros ordenadores y enviar los tuyos
command-project-bring-from-account = Descargar un proyecto de tu cuenta
process-synchronising = Sincronizando { $name }
process-downloading-project = Descargando { $name }
process-sync-name = Sincronización
settings-category-account = Cuenta
settings-account = Tu cuenta
settings-account-hint = Conecta este ordenador para sincronizar tus proyectos con tus otros ordenadores. Morvalet funciona por completo sin ella.
settings-account-not-connected = Sin conectar
settings-account-connected = Conectado como { $email }
settings-account-connected-unknown = Conectado
settings-account-email = Tu dirección de correo electrónico
settings-account-email-hint = Morvalet envía un código de seis dígitos a esta dirección. No hay contraseña, y una dirección sin cuenta recibe una.
settings-account-code = Código del correo
settings-account-code-hint = Los seis dígitos que Morvalet te envió por correo. El código sirve una vez, durante 10 minutos.
settings-account-send-code = Enviar código
settings-account-send-new-code = Enviar un código nuevo
settings-account-change-address = Cambiar la dirección
settings-account-sign-in = Iniciar sesión
settings-account-stop = Detener
settings-account-sending = Enviando el código…
settings-account-code-sent = Código enviado a { $email }
settings-account-checking = Comprobando el código…
settings-account-sign-in-description = Escribe la dirección con la que inicias sesión y Morvalet te envía un código de seis dígitos. No hay contraseña, y una dirección sin cuenta obtiene una. Para hacer música no hace falta cuenta.
settings-account-sending-description = Pidiendo a tu cuenta que envíe el código. Puedes detenerlo y cambiar la dirección.
settings-account-code-sent-description = Escribe los seis dígitos del correo. El código sirve una vez, durante 10 minutos. Si no llega nada, mira en la carpeta de spam o envía un código nuevo.
settings-account-checking-description = Comprobando el código que escribiste.
settings-account-disconnect = Desconectar este ordenador
settings-account-page = Abrir la página de mi cuenta
settings-account-asking = Comprobando tu plan…
settings-account-plan-until = Tu plan está pagado hasta el { $date }.
settings-account-plan-ending = Tu plan termina el { $date } y no se renovará.
settings-account-plan-payment-failed = El último pago no se completó. Tu plan sigue hasta el { $date }. Actualiza tu tarjeta en la página de tu cuenta.
settings-account-plan-active = Tu plan está activo.
settings-account-plan-read-only = Tu plan ha terminado. Tus proyectos en la nube son de solo lectura hasta el { $date } y después se eliminan. Los proyectos de tus ordenadores no se tocan.
settings-account-plan-read-only-undated = Tu plan ha terminado. Tus proyectos en la nube son de solo lectura durante 30 días y después se eliminan. Los proyectos de tus ordenadores no se tocan.
settings-account-plan-none = No tienes plan, así que no se sincroniza nada. Puedes elegir uno en la página de tu cuenta.
settings-account-plan-unchecked = Morvalet no pudo comprobar tu plan ahora mismo. Volverá a preguntar en un minuto.
settings-account-space = { $used } GB usados de { $allowed } GB.
settings-account-session-only = Este ordenador no tiene un lugar seguro para guardar tu clave, así que sigues conectado hasta que salgas de Morvalet. La próxima vez, vuelve a conectarte.
settings-account-trouble-keeper = Morvalet no pudo abrir el gestor de contraseñas de este ordenador. Desbloquéalo o inícialo y vuelve a conectarte.
settings-account-trouble-removed = Este ordenador se quitó de tu cuenta, así que está desconectado. Vuelve a conectarlo para continuar.
settings-account-trouble-address = Eso no parece una dirección de correo. Revísala y vuelve a intentarlo.
settings-account-trouble-code-shape = El código tiene seis dígitos, como en el correo.
settings-account-trouble-code-expired = Ese código ha caducado o ya se usó. Envía un código nuevo.
settings-account-trouble-attempts = Demasiados intentos fallidos para ese código. Envía un código nuevo.
settings-account-trouble-wrong-code = Ese código no es correcto. Revisa el correo y vuelve a intentarlo.
settings-account-trouble-wrong-code-tries =
    { $count ->
        [one] Ese código no es correcto. Te queda un intento.
       *[other] Ese código no es correcto. Te quedan { $count } intentos.
    }
settings-account-trouble-too-many-requests = Demasiados códigos o intentos ahora mismo. Espera un rato y vuelve a intentarlo.
settings-account-trouble-just-sent = Acaba de enviarse un código. Dale medio minuto y luego envía uno nuevo.
settings-account-trouble-too-many = Ya hay diez ordenadores conectados a tu cuenta. Quita uno en la página de tu cuenta y luego conecta este.
settings-account-trouble-refused = Tu cuenta no aceptó este ordenador. Vuelve a intentarlo y, si sigue pasando, escríbenos.
settings-account-trouble-offline = Morvalet no pudo llegar a tu cuenta. Revisa tu conexión y vuelve a intentarlo.
settings-account-trouble-too-old = Esta versión de Morvalet es demasiado antigua para conectarse. Actualiza Morvalet y vuelve a intentarlo.
settings-account-trouble-no-service = Esta copia de Morvalet se compiló sin servicio de cuentas, así que no hay nada a lo que conectarse. Tu conexión está bien, y para hacer música no hace falta cuenta.
settings-keep-in-sync = Mantener este proyecto sincronizado
settings-keep-in-sync-hint = Envía este proyecto a tu cuenta y trae los cambios de tus otros ordenadores. Desactivado hasta que lo actives.
settings-keep-in-sync-description = Envía este proyecto a tu cuenta y trae los cambios de tus otros ordenadores. La sincronización está desactivada en cada proyecto hasta que la actives, y cada proyecto ocupa espacio en tu cuenta.
settings-keep-in-sync-no-project = Abre un proyecto para elegir si se mantiene sincronizado.
settings-account-free-description = Hacer música en Morvalet es gratis y nunca necesita una cuenta ni una conexión. Solo la sincronización requiere un plan. Si un plan termina, tus proyectos siguen en tus ordenadores, y la copia en la nube es de solo lectura durante 30 días y después se elimina.
status-account-connected = Este ordenador está conectado a tu cuenta.
status-account-disconnected = Este ordenador está desconectado de tu cuenta. Tus proyectos están como estaban.
status-account-removed = Este ordenador se quitó de tu cuenta, así que está desconectado. Vuelve a conectarlo en Ajustes para continuar.
status-sync-needs-a-saved-project = Guarda el proyecto antes de mantenerlo sincronizado.
status-sync-chosen-not-connected = Conéctate primero a tu cuenta y luego mantén el proyecto sincronizado.
status-sync-on = Este proyecto se mantiene sincronizado.
status-sync-off = Este proyecto ya no se mantiene sincronizado.
status-sync-not-kept = No se pudo guardar el ajuste de sincronización.
status-sync-done =
    { $name } sincronizado. Cambios recibidos: { $received ->
        [0] ninguno
        [one] 1
       *[other] { $received }
    }. Cambios enviados: { $sent ->
        [0] ninguno
        [one] 1
       *[other] { $sent }
    }.
status-sync-up-to-date = { $name } está al día.
status-sync-offline = Morvalet no puede llegar a tu cuenta. Sigue trabajando: este proyecto se sincroniza cuando vuelvas a estar en línea.
status-download-done = { $name } descargado.
status-download-failed = { $name } no se descargó: { $reason }
status-download-one-at-a-time = Una descarga a la vez: espera a que termine la otra.
status-download-unavailable = Esta copia de Morvalet no puede descargar proyectos de una cuenta, así que no se descargó nada.
download-reason-offline = Morvalet no pudo llegar a tu cuenta.
download-reason-removed = Este ordenador se quitó de tu cuenta.
download-reason-no-plan = Descargar requiere un plan.
download-reason-update = El proyecto necesita un Morvalet más reciente.
download-reason-gone = El proyecto ya no está en tu cuenta.
download-reason-damaged = El proyecto de tu cuenta está dañado.
download-reason-disk = No se pudo escribir en este ordenador.
download-reason-other = Algo salió mal.
sync-paused-no-plan = Tu cuenta no tiene plan, así que este proyecto no se sincroniza. Elige un plan en la página de tu cuenta. Tu trabajo en este ordenador no se ve afectado.
sync-paused-read-only = Tu plan ha terminado, así que los cambios de aquí no se envían. Tu copia en la nube es de solo lectura hasta el { $date }. Renueva en la página de tu cuenta para continuar.
sync-paused-read-only-undated = Tu plan ha terminado, así que los cambios de aquí no se envían. Renueva en la página de tu cuenta para continuar.
sync-paused-full = Tu espacio en la nube está lleno: { $used } GB de { $allowed } GB. Libera algo en la página de tu cuenta, o desactiva Mantener sincronizado en un proyecto que no necesites allí.
sync-paused-full-unknown = Tu espacio en la nube está lleno. Libera algo en la página de tu cuenta, o desactiva Mantener sincronizado en un proyecto que no necesites allí.
sync-paused-studio-too-old = Esta versión de Morvalet es demasiado antigua para sincronizar. Actualiza Morvalet para continuar.
sync-paused-gone = Este proyecto ya no está en tu cuenta, así que ya no se mantiene sincronizado.
sync-paused-another-song = Otra canción de tu cuenta tiene la misma identidad que este proyecto, así que este ya no se mantiene sincronizado.
sync-paused-limit = Tu cuenta ha llegado a su límite de proyectos o grabaciones. Quita algo que ya no necesites en la página de tu cuenta.
sync-paused-damaged = Lo que tu cuenta envió para este proyecto no superó la comprobación, así que no se usó nada. Tu proyecto no ha cambiado. Vuelve a probar Sincronizar ahora.
sync-paused-newer = Este proyecto se guardó con un Morvalet más reciente. Actualiza Morvalet para sincronizarlo.
sync-paused-second-line = Este proyecto parece restaurado de una copia de seguridad, o copiado y luego cambiado por separado. No se envió nada y no se perdió nada. Desactiva Mantener sincronizado, o abre el proyecto en el ordenador que lo creó.
sync-paused-disk = La sincronización no pudo usar los archivos de este proyecto: { $reason }
sync-paused-refused = Tu cuenta no aceptó una actualización de Morvalet ({ $reason }). Tu proyecto no ha cambiado. Vuelve a probar Sincronizar ahora y, si sigue pasando, escríbenos.
start-cloud-in-account = En tu cuenta
start-account-sign-in = Iniciar sesión
start-account-signing-in = Iniciando sesión…
start-account-signing-in-description = Termina de iniciar sesión en Ajustes.
start-account-sign-in-description = Conecta este ordenador a tu cuenta para que tus proyectos sean iguales en todos tus ordenadores. Para hacer música no hace falta cuenta.
start-account-menu = Tu cuenta
start-cloud-download = Descargar
start-cloud-downloading = Descargando…
start-cloud-downloading-percent = Descargando { $percent } %
