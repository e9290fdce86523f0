# Russian translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Воспроизвести
transport-stop = Стоп
transport-return-to-start = В начало
transport-loop = Цикл
transport-metronome = Метроном
transport-tempo = Темп
transport-position = Позиция

## Tracks

track-mute = Заглушить
track-solo = Соло
track-arm = К записи
track-arm-description = Нажмите, чтобы подготовить дорожку к записи. Нажмите «Запись», чтобы начать дубль.
track-arm-notes-description = Нажмите, чтобы ноты, которые вы играете, записывались на эту дорожку после нажатия «Запись».
track-armed = Готова к записи
track-armed-description = Дорожка записывает, когда вы нажимаете «Запись». Нажмите, чтобы она перестала записывать.
track-recording = Идёт запись
track-recording-description = Эта дорожка сейчас записывает. Остановите транспорт, чтобы сохранить дубль.
track-volume = Громкость
track-pan = Панорама
track-add = Добавить

## Common

menu-project = Меню проекта
action-undo = Отменить
action-redo = Повторить
settings-interface-size = Размер интерфейса
settings-animations = Анимация
learn-more = Подробнее

## With arguments

clips-selected =
    { $count ->
        [one] Выбран { $count } клип
        [few] Выбрано { $count } клипа
        [many] Выбрано { $count } клипов
       *[other] Выбрано { $count } клипа
    }
loading-instrument = Загрузка: { $instrument } · { $percent } %

## Areas of the studio

view-browser = Браузер
view-timeline = Шкала времени
view-editor = Редактор
view-inspector = Инспектор
view-mixer = Микшер
view-piano-roll = Пианоролл
view-launcher = Запуск клипов
view-devices = Устройства
view-not-built = Ещё не готово
editor-tab-notes = Ноты
editor-tab-mixer = Микшер
editor-tab-keyboard = Клавиатура
panel-drag-to-open = Потяните, чтобы открыть

## Menus

menu-group-project = Проект
menu-group-studio = Студия

## Commands

command-transport-toggle = Воспроизвести или остановить
command-transport-home = В начало
command-transport-loop = Включить или выключить цикл
command-marker-add = Добавить маркер
command-transport-next-marker = Следующий маркер
command-transport-previous-marker = Предыдущий маркер
command-transport-tempo-change = Изменить темп у курсора воспроизведения…
status-tempo-change-at-start = Собственный темп песни задаётся в транспорте; смена темпа ставится после начала.
marker-name = Маркер { $number }
command-marker-remove = Удалить маркер
command-transport-loop-selection = Зациклить выделение
status-loop-needs-clips = Выберите клипы, чтобы зациклить их.
command-transport-metronome = Включить или выключить метроном
command-transport-count-in = Отсчёт
command-transport-tap-tempo = Отстучать темп
command-mixer-mono = Слушать в моно
command-mixer-forget-overs = Считать перегрузки с нуля
command-history-undo = Отменить
command-history-redo = Повторить
command-project-save = Сохранить проект
command-project-open = Открыть проект…
command-project-open-file = Открыть файл проекта…
command-project-save-copy = Сохранить проект как файл…
command-project-save-copy-description = Один файл .morvalet с проектом и его записями
command-project-create-shortcut = Создать ярлык…
command-project-create-shortcut-description = Маленький файл, который открывает этот проект двойным щелчком, куда бы вы его ни положили
command-project-export-all = Экспортировать все проекты…
command-project-show-projects = Показать проекты на диске
command-project-rename-listed = Переименовать
command-project-export-listed = Экспортировать…
command-project-show-listed = Показать на диске
command-project-delete-listed = Удалить
command-project-restore-listed = Вернуть
command-project-import-audio = Загрузить аудио…
command-project-import = Импортировать из другой программы…
command-project-import-description = Создаёт новый проект из файла MIDI, сета Ableton Live или проекта FL Studio; сам файл остаётся как есть
command-project-import-report = Что изменилось при импорте
command-project-new = Новый проект
command-project-open-demo = Открыть демопроект
command-project-close = Закрыть проект
command-project-export = Экспортировать микс…
command-project-export-midi = Экспортировать ноты в MIDI
command-project-export-midi-description = Ноты песни для другой программы, по дорожке на партию, со свингом
command-track-add-synth = Добавить дорожку синтезатора
command-track-add-drums = Добавить дорожку ударных
command-track-add-audio = Добавить аудиодорожку
command-track-remove = Удалить дорожку
command-track-duplicate = Дублировать дорожку
track-name-copy = { $name } копия
command-track-group = Сгруппировать дорожки
command-track-group-description = Помещает выбранные дорожки под одну групповую дорожку, которая сводит их вместе
command-track-shared-reverb = Добавить общий ревербератор
command-track-shared-reverb-description = Добавляет одну дорожку ревербератора, на которую посылают остальные дорожки, чтобы они звучали в одном помещении
track-name-group = Группа
track-name-shared-reverb = Общий ревербератор
command-track-arm = Подготовить дорожку к записи
command-track-capture-played = Сохранить сыгранное
command-track-capture-played-description = Делает клип из нот, которые вы только что сыграли, хотя запись не шла
command-edit-copy = Копировать
command-edit-cut = Вырезать
command-edit-paste = Вставить
command-edit-deselect = Снять выделение
command-view-browser = Показать или скрыть браузер
command-view-inspector = Показать или скрыть инспектор
command-view-bottom-panel = Показать или скрыть нижнюю панель
command-view-shortcuts = Сочетания клавиш…
command-view-settings = Настройки…
command-view-palette = Палитра команд
command-note-input-toggle = Включить или выключить музыкальную клавиатуру

## Status bar

status-ready = Готово
status-last-edit = Последняя правка: { $edit }
status-audio-off = Звук выключен · нажмите { $key }
status-saved = Сохранено
process-loading-instrument = Загрузка: { $instrument }
process-saving = Сохранение проекта
process-exporting = Экспорт: { $name }
process-instruments-missing = Папка инструментов не найдена
status-not-built = { $name } ещё не готово
status-audio-not-opened = Звук выключен, устройство не открылось: { $reason }
status-audio-dropouts =
    { $count ->
        [one] { $count } сбой звука
        [few] { $count } сбоя звука
        [many] { $count } сбоев звука
       *[other] { $count } сбоя звука
    }
status-audio-lost = Аудиоустройство пропало · нажмите пробел, чтобы подключиться снова
process-instrument-unusable = Не удалось прочитать файлы инструмента
process-installing-instrument = Скачивание: { $instrument }
process-instrument-unreachable = Библиотека инструментов недоступна
process-catalogue-unreachable = Библиотека инструментов не в сети
process-catalogue-newer = Библиотеке инструментов нужен более новый Morvalet
process-catalogue-newer-description = Список инструментов сделан для более нового Morvalet. Обновите Morvalet, чтобы увидеть его целиком.
process-cancel = Отмена

## New tracks

track-name-synth = Синтезатор
track-name-drums = Ударные
track-name-audio = Аудио
track-add-audio-description = Новая дорожка для записей и аудиофайлов

## Settings menu

settings-technical-details = Технические подробности
settings-animations-on = Включена
settings-animations-reduced = Уменьшена
settings-animations-off = Выключена
settings-size-smaller = Меньше
settings-size-larger = Больше

## Editing commands

clip-duplicate = Дублировать
clip-split = Разрезать
edit-delete = Удалить
note-quantize = Квантовать ноты
note-humanize = Очеловечить ноты
edit-select-all = Выделить всё

## Arrangement

arrangement-tracks = Дорожки
arrangement-duplicate = Дублировать
arrangement-split = Разрезать у курсора воспроизведения
arrangement-copy = Копировать
arrangement-cut = Вырезать
arrangement-paste = Вставить
arrangement-delete = Удалить
clip-name-notes = Ноты
clip-name-take = Дубль
clip-name-capture = Сыгранное

## Note editor

note-editor-quantize = Квантовать
note-editor-humanize = Очеловечить
note-editor-velocity = Сила нажатия
note-editor-grid = Сетка
note-editor-strength = Сила
note-editor-swing = Свинг
note-editor-swing-description = Свинг песни: каждая вторая шестнадцатая звучит позже, вплоть до триоли при 100 %
note-editor-key = Тональность
note-editor-key-none = Без тональности
note-editor-key-description = Тональность песни. Ноты вне её затенены, а гамма показывает, какие ноты подходят.
note-editor-key-style = Вид гаммы
note-editor-layout = Раскладка
note-editor-steps-unavailable = Слишком много шагов, чтобы показать их пэдами. Выберите более крупную сетку или перейдите в пианоролл.
note-editor-nothing-open = Дважды щёлкните клип, чтобы редактировать его ноты.
note-editor-audio-clip = Этот клип — запись; в нём нет нот для редактирования.
note-editor-empty-clip = Нот пока нет. Дважды щёлкните, чтобы добавить ноту.
note-editor-notes =
    { $count ->
        [one] { $count } нота
        [few] { $count } ноты
        [many] { $count } нот
       *[other] { $count } ноты
    }
note-editor-selected = Выбрано: { $count }

## Panels

inspector-empty = Выберите дорожку, чтобы увидеть её настройки.
inspector-section-mix = Микс
inspector-section-instrument = Инструмент
inspector-kind-instrument = Инструментальная дорожка
inspector-kind-audio = Аудиодорожка
inspector-kind-group = Групповая дорожка
inspector-kind-master = Мастер
track-color = Цвет
track-rename = Переименовать
track-volume-description = Насколько громко дорожка звучит в миксе. Сброс возвращает 0 дБ.
track-pan-description = Где дорожка стоит между левым и правым каналом. Сброс возвращает в центр.
send-to = на { $track }
send-level-description = Сколько этой дорожки идёт на другую дорожку. Потяните, чтобы изменить.
instrument-synth = Синтезатор
instrument-synth-drums = Синтезаторные ударные
instrument-none = Нет инструмента
instrument-group-synth = Синтезатор
instrument-group-plugins = Плагины
instrument-group-drums = Ударные и перкуссия
instrument-not-in-catalogue = Этого инструмента нет в каталоге на этом компьютере
instrument-state-available = Записи загрузятся, когда студия включит звук.
instrument-state-loading = Загрузка записей · { $percent } %
instrument-state-ready = Готово
instrument-state-not-installed = Пока нет на этом компьютере. Записи скачаются, когда его сыграет какая-нибудь дорожка.
instrument-state-installing = Скачивание записей · { $percent } %
instrument-state-unreachable = Библиотека инструментов недоступна. Дорожка молчит, пока она не станет доступна; студия продолжает попытки.
instrument-state-failed = Не удалось загрузить записи. Дорожка молчит.
synth-cutoff = Срез
synth-cutoff-description = Насколько ярок звук: ниже — срезает высокие частоты.
synth-resonance = Резонанс
synth-resonance-description = Поднимает частоты около среза, для более резкого, звенящего тона.
synth-envelope = Огибающая
synth-envelope-description = Как громкость меняется в течение каждой ноты: атака, спад, удержание и затухание.
synth-attack = Атака
synth-attack-description = Сколько времени нужно ноте, чтобы после начала дойти до полной громкости.
synth-decay = Спад
synth-decay-description = Сколько времени нужно ноте, чтобы опуститься с полной громкости до уровня удержания.
synth-sustain = Удержание
synth-sustain-description = Уровень, на котором остаётся удерживаемая нота.
synth-release = Затухание
synth-release-description = Как долго звук затихает после окончания ноты.
synth-detune = Расстройка
synth-detune-description = Слегка разводит голоса по высоте для более полного звука.
synth-saw = Пила
synth-square = Меандр
synth-triangle = Треугольник
synth-sine = Синус
drums-decay = Спад
drums-decay-description = Как долго звучит каждый барабан, прежде чем затихнуть.
drums-tone = Тон
drums-tone-description = Более тёмные или более яркие ударные.
mixer-empty = Дорожек пока нет.
mixer-master = Мастер
keyboard-musical-typing = Музыкальная клавиатура
keyboard-musical-typing-description = Играйте на выбранной дорожке с клавиатуры компьютера. Пока она включена, буквенные клавиши — это ноты, а не сочетания клавиш.
keyboard-no-instrument = Выберите инструментальную дорожку, чтобы играть на ней
keyboard-octave = Октава
keyboard-range = { $lowest } — { $highest }
keyboard-dynamics = Динамика
keyboard-dynamics-description = Насколько сильно бьют клавиши компьютера. Стрелки вверх и вниз меняют её, Shift добавляет акцент.
keyboard-pedal = Педаль
keyboard-pedal-description = Удерживайте Tab, пока включена музыкальная клавиатура. MIDI-клавиатура использует свою педаль.
keyboard-midi-none = MIDI-клавиатура не найдена
browser-tab-samples = Сэмплы
browser-tab-project = Проект
browser-import = Загрузить аудио…
browser-import-description = Размещает их на выбранной аудиодорожке у курсора воспроизведения или на новой.
browser-library-link = Найти сэмплы в библиотеке
browser-no-recordings = Загруженные аудиофайлы появляются здесь. Работают WAV, MP3, FLAC и OGG.
browser-empty-project = Дорожек пока нет.
browser-clip-count =
    { $count ->
        [one] { $count } клип
        [few] { $count } клипа
        [many] { $count } клипов
       *[other] { $count } клипа
    }

## Palette and dialogs

palette-placeholder = Выполнить команду
palette-no-match = Нет команды, подходящей под «{ $query }». Здесь доступна любая функция: если её нет, её ещё не существует.
palette-count =
    { $count ->
        [one] команда
        [few] команды
        [many] команд
       *[other] команды
    }
palette-count-more = команд, прокрутите, чтобы увидеть больше
palette-move = перейти
palette-run = Выполнить
command-group-transport = Транспорт
command-group-history = Проект
command-group-project = Проект
command-group-track = Дорожка
command-group-clip = Клип
command-group-edit = Правка
command-group-note = Ноты
command-group-view = Вид
command-group-note-input = Клавиатура
command-group-marker = Маркеры
command-group-mixer = Микшер
command-group-idea = Проект
dialog-done = Готово
settings-title = Настройки
settings-category-interface = Интерфейс
settings-category-audio = Звук
settings-category-updates = Обновления
settings-category-privacy = Приватность
settings-category-storage = Хранилище
settings-theme = Тема
settings-theme-previous = Предыдущая тема
settings-theme-next = Следующая тема
settings-appearance-system = Системная
settings-appearance-light = Светлая
settings-appearance-dark = Тёмная
settings-theme-description = Цвета, размеры текста и углы. У каждой темы есть светлая и тёмная сторона; с «Системной» студия меняет сторону вместе с вашим компьютером. Собственные темы — это файлы TOML в папке тем.
settings-open-themes-folder = Открыть папку тем
settings-theme-not-toml = { $theme }: строка { $line } — не TOML, поэтому вместо неё показана тема Morvalet.
settings-theme-newer = { $theme } сделана для более нового Morvalet, поэтому вместо неё показана тема Morvalet.
settings-theme-missing = { $theme } больше нет в папке тем, поэтому вместо неё показана тема Morvalet.
settings-theme-not-applied = Не применено из { $theme }: { $names }.
status-themes-folder-not-opened = Не удалось открыть папку тем: { $reason }
settings-check-for-updates = Сообщать, когда выходит новая версия
settings-show-notices = Показывать уведомления от Morvalet
settings-publisher-description = Кто сделал эту тему.
settings-show-activity-in-discord = Показывать в Discord, что я делаю музыку
settings-show-activity-in-discord-description = Позволяет мессенджеру показывать, что вы делаете музыку в Morvalet.
settings-show-project-in-discord = Показывать название, темп и тональность проекта
settings-show-project-in-discord-description = Когда выключено, видно только, что вы делаете музыку; когда включено, видны ещё название, темп и тональность открытого проекта, поэтому не включайте это для песни, которая ещё не опубликована.
offer-discord-title = Показывать в Discord, что вы делаете музыку?
offer-discord-sentence = В вашем профиле Discord было бы написано «Делает музыку» и сколько времени. Названия проектов остаются скрытыми.
offer-discord-accept = Показывать
offer-discord-decline = Нет, спасибо
settings-interface-size-description = Делает текст, элементы управления и отступы вместе крупнее или мельче. Запоминается на этом компьютере; расположение элементов для ширины вашего окна не меняется.
settings-language = Язык
settings-language-description = Язык текстов студии. «Системный» следует языку этого компьютера; изменение вступает в силу сразу.
language-system = Системный
language-name = Русский
settings-animations-description = Меню, панели и индикаторы ненадолго движутся, чтобы показать, откуда что появляется. «Уменьшена» оставляет только смену цветов; «Выключена» останавливает всё движение и немного экономит время процессора.
settings-technical-details-description = Показывает загрузку процессора в панели транспорта, а частоту дискретизации и задержку — в строке состояния. По умолчанию выключено: работающему звуку цифры не нужны.
settings-input = Вход для записи
settings-input-default = Системный по умолчанию
settings-input-previous = Предыдущий вход
settings-input-next = Следующий вход
settings-input-monitoring = Слышать вход, пока дорожка готова к записи
settings-input-description = Дубли записываются с этого входа. Прослушивание воспроизводит то, что он улавливает, через готовую к записи дорожку с её уровнем; по умолчанию выключено, потому что микрофон, который слышит колонки, начинает завывать.
settings-motion-on = Включена
settings-motion-reduced = Уменьшена
settings-motion-off = Выключена
shortcuts-title = Сочетания клавиш
shortcuts-taken = { $key } уже выполняет { $command }. Использовать здесь? У { $command } не останется сочетания.
shortcuts-use-here = Использовать здесь
shortcuts-keep-there = Оставить там
shortcuts-refused-tab = Tab переключает элементы управления и не может быть сочетанием
shortcuts-press-keys = Нажмите клавиши…
shortcuts-no-key = Нет
shortcuts-change = Изменить
shortcuts-reset = Сбросить
shortcuts-clear = Удалить сочетание
shortcuts-reset-all = Сбросить все
export-title = Экспорт микса
export-range = Диапазон
export-whole-song = Вся песня
export-loop = Диапазон цикла
export-format = WAV, 48 кГц стерео
export-24-bit = 24 бита
export-32-bit-float = 32 бита с плавающей точкой
export-start = Экспортировать
export-starting = Запуск…
export-done = Сохранено как { $path }
export-cancelled = Экспорт отменён, ничего не сохранено
project-import-title = Импорт: { $name }
project-import-report-title = Что изменилось в { $name }
project-import-summary = { $tracks }, { $notes }, { $tempo } BPM, { $signature }
project-import-summary-recordings = { $tracks }, { $notes }, { $recordings }, { $tempo } BPM, { $signature }
project-import-count-tracks =
    { $count ->
        [one] { $count } дорожка
        [few] { $count } дорожки
        [many] { $count } дорожек
       *[other] { $count } дорожки
    }
project-import-count-recordings =
    { $count ->
        [one] { $count } запись
        [few] { $count } записи
        [many] { $count } записей
       *[other] { $count } записи
    }
project-import-parts = Выберите, что играет каждую партию
project-import-parts-chosen = Что теперь играет каждую партию
project-import-left-behind = Что не переносится
project-import-left-behind-report = Что не перенесено
project-import-note = Создаёт новый проект. Файл остаётся как есть.
project-import-import = Импортировать
project-import-importing = Импорт…
project-import-cancel = Отмена
project-import-close = Закрыть
project-import-description = Создаёт из этого файла новый проект с выбранными здесь звуками.
project-import-part-notes =
    { $count ->
        [one] { $count } нота
        [few] { $count } ноты
        [many] { $count } нот
       *[other] { $count } ноты
    }
project-import-part-asks = { $notes }, просит { $sound }
project-import-part-had = { $notes }, играет { $sound }
project-import-part-had-missing = { $notes }, играет { $sound }, которого нет на этом компьютере
project-import-sound-drums = Ударные General MIDI
project-import-sound-none = Эти ноты никто не играет
project-import-signature-changes =
    { $count ->
        [one] Размер в песне меняется { $count } раз; у проекта он один, поэтому взят первый.
        [few] Размер в песне меняется { $count } раза; у проекта он один, поэтому взят первый.
        [many] Размер в песне меняется { $count } раз; у проекта он один, поэтому взят первый.
       *[other] Размер в песне меняется { $count } раза; у проекта он один, поэтому взят первый.
    }
project-import-signature-not-kept = Песня в размере { $signature }, который проект не поддерживает, поэтому здесь она в 4/4. Ноты остаются на своих местах.
project-import-tempo-not-kept = Темп { $tempo } BPM вне диапазона проекта, поэтому продолжается предыдущий темп.
project-import-pedal = Педаль сустейна не переносится, поэтому удерживаемые ноты заканчиваются раньше: { $tracks }.
project-import-expression = Питч-бенды и давление не переносятся: { $tracks }.
project-import-sound-changes = Эти партии меняют звук по ходу; они сохраняют первый звук: { $tracks }.
project-import-lyrics = Текст песни не переносится.
project-import-notes-ended =
    { $count ->
        [one] У { $count } ноты в файле не было конца, поэтому она заканчивается там, где её дорожка.
        [few] У { $count } нот в файле не было конца, поэтому они заканчиваются там, где их дорожки.
        [many] У { $count } нот в файле не было конца, поэтому они заканчиваются там, где их дорожки.
       *[other] У { $count } ноты в файле не было конца, поэтому они заканчиваются там, где их дорожки.
    }
project-import-cut-short = Файл обрывается раньше времени. Всё до этого места здесь.
project-import-track-left-out = { $track } не удалось создать, и она пропущена.
project-import-clip-left-out = { $track }: клип { $clip } не удалось разместить, и он пропущен.
project-import-curve-left-out = { $track }: автоматизацию фейдера или панорамы не удалось сохранить.
project-import-fader-not-kept = { $track }: фейдер стоял за пределами диапазона дорожки, поэтому он на обычном уровне.
project-import-effects = Пропущенные эффекты на { $track }: { $effects }.
project-import-returns = Возвратные дорожки не переносятся, вместе с их эффектами и посылами на них: { $tracks }.
project-import-session-left-out =
    { $count ->
        [one] { $count } клип в виде Session не переносится.
        [few] { $count } клипа в виде Session не переносятся.
        [many] { $count } клипов в виде Session не переносятся.
       *[other] { $count } клипа в виде Session не переносятся.
    }
project-import-session-laid-out =
    { $count ->
        [1] Песня была в виде Session, поэтому её единственный клип размещён на шкале времени.
        [one] Песня была в виде Session, поэтому её { $count } клип разложен сцена за сценой.
        [few] Песня была в виде Session, поэтому её { $count } клипа разложены сцена за сценой.
        [many] Песня была в виде Session, поэтому её { $count } клипов разложены сцена за сценой.
       *[other] Песня была в виде Session, поэтому её { $count } клипа разложены сцена за сценой.
    }
project-import-device-curves = Автоматизация эффектов, посылов и главного фейдера не переносится: { $tracks }.
project-import-clip-curves = Автоматизация, нарисованная внутри клипов, не переносится: { $tracks }.
project-import-muted-clips =
    { $count ->
        [one] { $count } выключенный клип не переносится.
        [few] { $count } выключенных клипа не переносятся.
        [many] { $count } выключенных клипов не переносятся.
       *[other] { $count } выключенного клипа не переносятся.
    }
project-import-tempo-glides = Темп в песне меняется плавно; здесь он меняется ступенями, на каждой доле.
project-import-warping =
    { $count ->
        [one] { $count } клип меняет скорость по ходу записи; здесь у него одна скорость.
        [few] { $count } клипа меняют скорость по ходу записей; здесь у каждого одна скорость.
        [many] { $count } клипов меняют скорость по ходу записей; здесь у каждого одна скорость.
       *[other] { $count } клипа меняют скорость по ходу записей; здесь у каждого одна скорость.
    }
project-import-pitch =
    { $count ->
        [one] { $count } клип сдвинут по высоте больше чем на две октавы или на центы; здесь этот сдвиг пропущен.
        [few] { $count } клипа сдвинуты по высоте больше чем на две октавы или на центы; здесь этот сдвиг пропущен.
        [many] { $count } клипов сдвинуты по высоте больше чем на две октавы или на центы; здесь этот сдвиг пропущен.
       *[other] { $count } клипа сдвинуты по высоте больше чем на две октавы или на центы; здесь этот сдвиг пропущен.
    }
project-import-repeats = { $track }: клип { $clip } повторяется слишком много раз, чтобы выписать его целиком, поэтому он играет один раз.
project-import-recording-missing =
    { $count ->
        [one] { $name } не найден, поэтому его клип пропущен.
        [few] { $name } не найден, поэтому его { $count } клипа пропущены.
        [many] { $name } не найден, поэтому его { $count } клипов пропущены.
       *[other] { $name } не найден, поэтому его { $count } клипа пропущены.
    }
project-import-recording-not-audio = { $name } в формате, который эта студия не читает, поэтому его клипы пропущены.
project-import-recording-too-large = { $name } слишком велик для переноса, поэтому его клипы пропущены.
project-import-recording-not-stored = { $name } не удалось скопировать в проект, поэтому его клипы пропущены.
project-import-plugin-settings = Эти плагины переносятся с настройками по умолчанию; то, что было настроено внутри них, не переносится: { $plugins }.
project-import-patterns-laid-out =
    { $count ->
        [1] Песня ни разу не была размещена в плейлисте, поэтому её единственный паттерн поставлен в начало.
        [one] Песня ни разу не была размещена в плейлисте, поэтому её { $count } паттерн разложен один за другим.
        [few] Песня ни разу не была размещена в плейлисте, поэтому её { $count } паттерна разложены один за другим.
        [many] Песня ни разу не была размещена в плейлисте, поэтому её { $count } паттернов разложены один за другим.
       *[other] Песня ни разу не была размещена в плейлисте, поэтому её { $count } паттерна разложены один за другим.
    }
project-import-muted-clips-kept =
    { $count ->
        [one] { $count } клип был заглушён в плейлисте; здесь он играет.
        [few] { $count } клипа были заглушены в плейлисте; здесь они играют.
        [many] { $count } клипов были заглушены в плейлисте; здесь они играют.
       *[other] { $count } клипа были заглушены в плейлисте; здесь они играют.
    }
project-import-automation-clips =
    { $count ->
        [one] { $count } клип автоматизации не переносится.
        [few] { $count } клипа автоматизации не переносятся.
        [many] { $count } клипов автоматизации не переносятся.
       *[other] { $count } клипа автоматизации не переносятся.
    }
project-import-arrangements =
    { $count ->
        [one] Ещё { $count } аранжировка не переносится; переносится первая.
        [few] Ещё { $count } аранжировки не переносятся; переносится первая.
        [many] Ещё { $count } аранжировок не переносятся; переносится первая.
       *[other] Ещё { $count } аранжировки не переносятся; переносится первая.
    }
project-import-notes-outside =
    { $count ->
        [one] { $count } нота слишком высока для проекта и не переносится.
        [few] { $count } ноты слишком высоки для проекта и не переносятся.
        [many] { $count } нот слишком высоки для проекта и не переносятся.
       *[other] { $count } ноты слишком высоки для проекта и не переносятся.
    }
project-import-mixer = Уровни, панорама и маршрутизация микшера не переносятся, как и то, что было настроено на каждом канале: уровень, панорама, фильтр, задержка, арпеджио, огибающие, растяжение и сдвиг во времени. Каждая дорожка начинается со своего обычного уровня.
project-import-grooves =
    { $count ->
        [one] { $count } клип играл по груву; здесь он играет ровно, поэтому меняются тайминг и акценты.
        [few] { $count } клипа играли по груву; здесь они играют ровно, поэтому меняются тайминг и акценты.
        [many] { $count } клипов играли по груву; здесь они играют ровно, поэтому меняются тайминг и акценты.
       *[other] { $count } клипа играли по груву; здесь они играют ровно, поэтому меняются тайминг и акценты.
    }
project-import-chance =
    { $count ->
        [one] { $count } нота играла случайно или с меняющейся силой нажатия; здесь она играет каждый раз, как записано.
        [few] { $count } ноты играли случайно или с меняющейся силой нажатия; здесь они играют каждый раз, как записано.
        [many] { $count } нот играли случайно или с меняющейся силой нажатия; здесь они играют каждый раз, как записано.
       *[other] { $count } ноты играли случайно или с меняющейся силой нажатия; здесь они играют каждый раз, как записано.
    }
project-import-timing-offset = Эти дорожки играли раньше или позже доли; здесь они точно на ней: { $tracks }.
project-import-split-pan = Левая и правая стороны этих дорожек были разведены по панораме; здесь у каждой одна панорама: { $tracks }.
project-import-crossfader = Кроссфейдер не переносится, поэтому эти дорожки играют на полном уровне: { $tracks }.
project-import-routing = Эти дорожки были направлены не на главный выход; здесь они идут прямо на него: { $tracks }.
project-import-takes = Дубли, не выбранные для песни, не переносятся: { $tracks }.
project-import-curves-straightened = Изогнутые движения фейдеров и фейды здесь становятся прямыми линиями: { $tracks }.
project-import-main-pan = Вся песня была смещена в панораме; здесь она стоит посередине.
project-import-scene-tempos =
    { $count ->
        [one] { $count } сцена задавала свой темп или размер; здесь у песни один.
        [few] { $count } сцены задавали свой темп или размер; здесь у песни один.
        [many] { $count } сцен задавали свой темп или размер; здесь у песни один.
       *[other] { $count } сцены задавали свой темп или размер; здесь у песни один.
    }
project-import-controllers = Модуляция, экспрессия и другие движения контроллеров не переносятся, поэтому эти партии звучат проще: { $tracks }.
project-import-system-messages =
    { $count ->
        [one] { $count } сообщение для определённого синтезатора не переносится.
        [few] { $count } сообщения для определённого синтезатора не переносятся.
        [many] { $count } сообщений для определённого синтезатора не переносятся.
       *[other] { $count } сообщения для определённого синтезатора не переносятся.
    }
project-import-note-slides =
    { $count ->
        [one] { $count } нота со слайдом начинается здесь сама по себе, а не скользит от предыдущей ноты.
        [few] { $count } ноты со слайдом начинаются здесь сами по себе, а не скользят от предыдущей ноты.
        [many] { $count } нот со слайдом начинаются здесь сами по себе, а не скользят от предыдущей ноты.
       *[other] { $count } ноты со слайдом начинаются здесь сами по себе, а не скользят от предыдущей ноты.
    }
project-import-note-settings =
    { $count ->
        [one] То, что было задано у { $count } ноты, не переносится: панорама, точная подстройка или модуляция.
        [few] То, что было задано у { $count } нот, не переносится: панорама, точная подстройка или модуляция.
        [many] То, что было задано у { $count } нот, не переносится: панорама, точная подстройка или модуляция.
       *[other] То, что было задано у { $count } ноты, не переносится: панорама, точная подстройка или модуляция.
    }
project-import-tuning = Эти партии были настроены в стороне от своих нот; здесь они звучат как записано: { $tracks }.
project-import-song-tuning =
    { $count ->
        [one] Вся песня была подстроена на { $amount } цент; здесь она в концертном строе.
        [few] Вся песня была подстроена на { $amount } цента; здесь она в концертном строе.
        [many] Вся песня была подстроена на { $amount } центов; здесь она в концертном строе.
       *[other] Вся песня была подстроена на { $amount } цента; здесь она в концертном строе.
    }
project-import-swing = Свинг песни не переносится, поэтому её ноты звучат ровно.
project-import-pattern-curves =
    { $count ->
        [one] Автоматизация, записанная в { $count } паттерне, не переносится.
        [few] Автоматизация, записанная в { $count } паттернах, не переносится.
        [many] Автоматизация, записанная в { $count } паттернах, не переносится.
       *[other] Автоматизация, записанная в { $count } паттерна, не переносится.
    }
project-import-samples = { $track }: сэмплы, которые она играла, не переносятся. Её ноты здесь, но их будет играть { $sound }, поэтому звучать будет не как в оригинале.
project-import-samples-unplayed = { $track }: сэмплы, которые она играла, не переносятся. Её ноты здесь, но их ничто не играет, пока вы не выберете звук.
project-import-samples-off-kit =
    { $track }: сэмплы, которые она играла, не переносятся, а у { $sound } ударные есть лишь на нескольких клавишах. { $count ->
        [one] { $count } из { $notes } не звучит.
        [few] { $count } из { $notes } не звучат.
        [many] { $count } из { $notes } не звучат.
       *[other] { $count } из { $notes } не звучат.
    }
project-import-samples-silent = { $track }: сэмплы, которые она играла, не переносятся, и ни одна её нота не попадает на клавишу, где у { $sound } есть барабан. Вы ничего не услышите из этой партии, пока не выберете другой звук.
project-import-off-kit =
    { $track }: у { $sound } ударные есть лишь на нескольких клавишах. { $count ->
        [one] { $count } из { $notes } не звучит.
        [few] { $count } из { $notes } не звучат.
        [many] { $count } из { $notes } не звучат.
       *[other] { $count } из { $notes } не звучат.
    }
project-import-kit-silent = { $track }: ни одна её нота не попадает на клавишу, где у { $sound } есть барабан. Вы ничего не услышите из этой партии, пока не выберете другой звук.
project-import-newer = Сохранено в { $version }, более новой версии, чем знает эта студия. Сравните песню с оригиналом.
project-import-tempo-out-of-range = Темп { $tempo } BPM вне диапазона проекта, поэтому у песни остаётся обычный темп.
project-import-main-volume = Уровень главного выхода был за пределами диапазона, поэтому он на обычном уровне.
project-import-synth-setting = { $track }: «{ $setting }» синтезатора со значением { $value } вне диапазона, поэтому стоит обычное значение.
project-import-filter-envelope = Огибающая фильтра
project-import-drum-kit-settings = { $track }: затухание или тон ударной установки вне диапазона, поэтому установка звучит с обычными настройками.
project-import-instrument-unknown = { $track }: эта студия не знает инструмент { $name }, поэтому дорожка не играет ни на каком инструменте.
project-import-instrument-unnamed = { $track }: у инструмента нет названия, поэтому дорожка не играет ни на каком инструменте.
project-import-notes-left-out =
    { $count ->
        [one] { $track }: в клипе { $clip } пропущена { $count } нота, которую проект не может вместить; первая — высота { $pitch } на доле { $beat }.
        [few] { $track }: в клипе { $clip } пропущены { $count } ноты, которые проект не может вместить; первая — высота { $pitch } на доле { $beat }.
        [many] { $track }: в клипе { $clip } пропущено { $count } нот, которые проект не может вместить; первая — высота { $pitch } на доле { $beat }.
       *[other] { $track }: в клипе { $clip } пропущено { $count } ноты, которые проект не может вместить; первая — высота { $pitch } на доле { $beat }.
    }
project-import-clip-recording-missing = { $track }: записи клипа { $clip } нет в файле, поэтому клип пропущен.
project-import-clip-offset = { $track }: клип { $clip } начинается с места, которого нет в его записи, поэтому он пропущен.
project-import-clip-level = { $track }: уровень клипа { $clip } не число, поэтому клип пропущен.
project-import-edit-refused = Не удалось выполнить «{ $edit }», поэтому это пропущено: { $reason }
project-import-sample-missing = { $name } нет в файле, поэтому его клипы пропущены.
status-project-imported = { $name } импортирован.
status-project-imported-with-remarks = { $name } импортирован, с изменениями.
status-no-import-report = С запуска студии не было импортировано ни одного проекта.
status-import-not-recognised = { $name } — не файл MIDI, не сет Ableton Live и не проект FL Studio.
status-import-damaged = { $name } повреждён и не может быть импортирован.
status-import-too-large = { $name } слишком велик для проекта, поэтому не импортирован.
status-import-empty = В { $name } нет нот, поэтому импортировать нечего.
status-import-unreadable = Не удалось прочитать { $name }: { $reason }
status-import-not-written = Не удалось записать проект: { $reason }
open-project-title = Проекты
open-project-none = Проектов пока нет. «Новый проект» создаст первый.
open-project-reading = Чтение ваших проектов…
open-project-with-recordings = с записями
open-project-open-description = Открывает выбранный проект.
open-project-rename = Переименовать
open-project-rename-description = Даёт выбранному проекту новое имя. Его ярлыки продолжают его открывать.
open-project-export = Экспортировать…
open-project-export-description = Записывает выбранный проект и его записи в один файл .morvalet: так его переносят на другой компьютер.
open-project-show = Показать на диске
open-project-show-description = Открывает папку, где Morvalet хранит выбранный проект. Копирование файлов оттуда не переносит песню; экспортируйте её вместо этого.
open-project-delete = Удалить
open-project-delete-description = Убирает выбранный проект из списка. Его можно вернуть отсюда в течение 30 дней, потом он исчезнет.
open-project-restore = Восстановить
open-project-restore-description = Возвращает выбранный проект в список в том виде, в каком он был при удалении.
open-project-deleted = Удалён · { $age }
open-project-browse-description = Открывает файл .morvalet из другого места, например присланный вам, и добавляет его к вашим проектам.
open-project-current = Открыт сейчас
open-project-open = Открыть
age-just-now = Только что
age-minutes = { $count } мин назад
age-hours = { $count } ч назад
age-days =
    { $count ->
        [one] { $count } день назад
        [few] { $count } дня назад
        [many] { $count } дней назад
       *[other] { $count } дня назад
    }
process-all = Все процессы
transport-time-signature = Размер
inspector-section-recorded = Записано
inspector-audio-hint = Перетащите аудиофайлы на эту дорожку в аранжировке или загрузите их из браузера. Чтобы записать микрофон, подготовьте дорожку к записи круглой кнопкой в её заголовке и нажмите воспроизведение.
control-gesture-hint = Тяните по вертикали, Shift — для мелких шагов. Двойной щелчок — ввести значение, { $key }+щелчок — сбросить.
drums-key-kick = Бочка
drums-key-snare = Малый барабан
drums-key-clap = Хлопок
drums-key-closed-hat = Закрытый хай-хэт
drums-key-open-hat = Открытый хай-хэт
drums-key-kick-2 = Бочка 2
drums-key-side-stick = Удар по ободу
drums-key-snare-2 = Малый барабан 2
drums-key-floor-tom-low = Напольный том низкий
drums-key-floor-tom-high = Напольный том высокий
drums-key-pedal-hat = Хай-хэт педалью
drums-key-tom-low = Том низкий
drums-key-tom-low-mid = Том средне-низкий
drums-key-tom-high-mid = Том средне-высокий
drums-key-crash = Крэш
drums-key-tom-high = Том высокий
drums-key-ride = Райд
drums-key-china = Чайна
drums-key-ride-bell = Купол райда
drums-key-tambourine = Бубен
drums-key-splash = Сплэш
drums-key-cowbell = Ковбелл
drums-key-crash-2 = Крэш 2
drums-key-vibraslap = Вибраслэп
drums-key-ride-2 = Райд 2
drums-key-bongo-high = Бонго высокий
drums-key-bongo-low = Бонго низкий
drums-key-conga-high-muted = Конга высокая приглушённая
drums-key-conga-high = Конга высокая
drums-key-conga-low = Конга низкая
drums-key-timbale-high = Тимбалес высокий
drums-key-timbale-low = Тимбалес низкий
drums-key-agogo-high = Агого высокий
drums-key-agogo-low = Агого низкий
drums-key-cabasa = Кабаса
drums-key-maracas = Маракасы
drums-key-whistle-short = Свисток короткий
drums-key-whistle-long = Свисток длинный
drums-key-guiro-short = Гуиро короткий
drums-key-guiro-long = Гуиро длинный
drums-key-claves = Клавесы
drums-key-wood-block-high = Вуд-блок высокий
drums-key-wood-block-low = Вуд-блок низкий
drums-key-cuica-muted = Куика приглушённая
drums-key-cuica-open = Куика открытая
drums-key-triangle-muted = Треугольник приглушённый
drums-key-triangle-open = Треугольник открытый
browser-import-label = Загрузить аудиофайлы
browser-library-label = Библиотека сэмплов Morvalet
browser-library-description = Бесплатные инструменты и сэмплы с понятными лицензиями, готовые для ваших дорожек. Открывается в веб-браузере.
browser-sample-description = Перетащите его на дорожку, чтобы разместить там. Двойной щелчок размещает его у курсора воспроизведения, на выбранной аудиодорожке или на новой.
browser-no-match = Нет сэмпла, подходящего под «{ $query }».
browser-search-samples = Искать сэмплы
browser-search-project = Искать в проекте
browser-clip-notes = ноты
browser-clip-audio = аудио
browser-kept-with-project = Хранится с проектом
browser-sample-count =
    { $count ->
        [one] { $count } сэмпл
        [few] { $count } сэмпла
        [many] { $count } сэмплов
       *[other] { $count } сэмпла
    }
status-audio-off-no-key = Звук выключен
status-every-command = Все команды есть в палитре команд
status-clip-on-track = { $clip } на { $track }
status-musical-typing = Музыкальная клавиатура
status-musical-typing-key = Музыкальная клавиатура · { $key }, чтобы выключить
hint-quantize = { $key } — квантовать
hint-delete = { $key } — удалить
hint-duplicate = { $key } — дублировать
hint-split = { $key } — разрезать
hint-open-commands = { $key } — открыть команды
hint-play = { $key } — воспроизвести
notes-selected =
    { $count ->
        [one] Выбрана { $count } нота
        [few] Выбрано { $count } ноты
        [many] Выбрано { $count } нот
       *[other] Выбрано { $count } ноты
    }
process-running = Выполняется: { $count }
process-failed = С ошибкой: { $count }
process-count =
    { $count ->
        [one] { $count } процесс
        [few] { $count } процесса
        [many] { $count } процессов
       *[other] { $count } процесса
    }
menu-project-description = Сохранение и открытие проектов, экспорт микса, сочетания клавиш, настройки.
transport-loop-on = Цикл включён
transport-loop-off = Цикл выключен
transport-record-description = Воспроизводит песню и записывает на дорожку, готовую к записи, или на выбранную. Нажмите ещё раз, чтобы сохранить дубль.
transport-loop-description = Повторяет отмеченный на линейке диапазон во время воспроизведения.
transport-metronome-on = Метроном включён
transport-metronome-off = Метроном выключен
transport-metronome-description = Щёлкает на каждую долю во время воспроизведения, с акцентом на такте.
transport-count-in-off = Отсчёт выключен
transport-count-in-bars =
    { $count ->
        [one] Отсчёт: { $count } такт
        [few] Отсчёт: { $count } такта
        [many] Отсчёт: { $count } тактов
       *[other] Отсчёт: { $count } такта
    }
transport-count-in-description = Перед дублем играет такты метронома, чтобы вы услышали долю до вступления. Нажимайте, чтобы выбрать ни одного, один или два такта.
transport-tap-tempo = Отстучать темп
transport-tap-tempo-description = Стучите в такт, здесь или клавишей: песня возьмёт темп, который вы отстучите.
transport-position-description = Такт, доля и тик курсора воспроизведения. В доле 960 тиков.
transport-tempo-description = Тяните по вертикали, Shift — для мелких шагов. Двойной щелчок — ввести значение.
transport-tempo-unit = BPM
transport-time-signature-description = Сколько долей в такте и какая нота — доля. Ноты сохраняют свои позиции, когда он меняется.
transport-project-name = Название проекта
transport-project-name-description = Дважды щёлкните, чтобы переименовать. Экспорт получает это название.
transport-commands = Команды
transport-commands-description = Любое действие, с поиском.
transport-load = ЦП
transport-load-label = Аудионагрузка
transport-load-description = Доля бюджета времени каждого аудиоблока, уходящая на рендеринг. Около 100 % звук начинает трещать.
transport-load-off-description = Звуковое устройство не открыто. Нажмите воспроизведение, чтобы попробовать снова.
transport-load-under-one = <1 %
transport-load-percent = { $percent } %
transport-memory = ОЗУ
transport-memory-label = Память
transport-memory-description = Память, которую студия занимает сейчас. Плагины работают отдельно и здесь не учитываются.
transport-frames = FPS
transport-frames-label = Кадров в секунду
transport-frames-description = Сколько раз окно было нарисовано за последнюю секунду. Студия рисует только при изменениях, поэтому у неподвижного экрана значение низкое.
action-undo-edit = Отменить: { $edit }
action-nothing-to-undo = Нечего отменять
action-nothing-to-redo = Нечего повторять
command-project-export-description = Отрендерить песню в файл WAV
command-view-shortcuts-description = Посмотреть и изменить любую клавишу
command-view-settings-description = Размер интерфейса, анимация, технические подробности
window-minimize = Свернуть
window-maximize = Развернуть
window-restore = Восстановить
window-close = Закрыть
keyboard-musical-typing-on = Музыкальная клавиатура включена
keyboard-octave-down = Октава ниже
keyboard-octave-up = Октава выше
keyboard-octave-description = Клавиши со стрелками делают то же самое, пока включена музыкальная клавиатура.
keyboard-midi-none-description = Подключите её: она определится без перезапуска.
keyboard-midi-problem-description = MIDI-вход сейчас недоступен, поэтому MIDI-клавиатура здесь не играет. Morvalet проверяет снова каждую минуту.
keyboard-midi-connected-description = Играет на выбранной дорожке с настоящей силой нажатия и своей педалью сустейна.
dialog-close = Закрыть
shortcuts-search = Найти команду или клавишу
shortcuts-no-match = Нет команды, подходящей под «{ $query }».
shortcuts-saved = Сохранено на этом компьютере.
shortcuts-press-the-keys = Нажмите новые клавиши
shortcuts-escape-keeps = Esc оставляет текущее.
export-span = { $from } — { $to } · { $length }
export-whole-song-detail = { $span }, плюс звучащий хвост
export-24-bit-detail = Открывается везде. Всё выше 0 дБ обрезается.
export-32-bit-float-detail = Сохраняет пики выше 0 дБ, для дальнейшего сведения или мастеринга.
export-rendering = Рендеринг · { $percent } %
export-failed = Экспорт не удался: { $reason }
export-again = Экспортировать снова
export-note = Заглушённые дорожки не включаются.
export-loudness = Громкость
export-as-it-is = Как есть
export-as-it-is-detail = Уровень остаётся ровно таким, как звучит здесь.
export-streaming = Для стриминга
export-streaming-detail = Настроено на -14 LUFS, с которыми сервисы воспроизводят песни, пики ниже -1 дБ. Лимитер не добавляется.
export-files = Файлы
export-mix-only = Микс
export-mix-only-detail = Один файл всей песни.
export-stems = Микс и его части
export-stems-detail = Также по файлу на каждую дорожку верхнего уровня, длиной в микс: вместе они дают микс.
open-project-browse = Обзор…
instrument-custom-synth = Свой синтезатор
instrument-custom-synth-description = Изменённый звук синтезатора
instrument-synth-drums-description = Синтезированная ударная установка на клавишах General MIDI
instrument-group-keys = Клавишные
instrument-group-strings = Струнные
instrument-group-winds = Духовые
instrument-group-mallets = Ударные с пластинами
instrument-group-plucked = Щипковые
inspector-section-drums = Ударные
tooltip-learn-more = Подробнее
product-wordmark = morvalet
start-section-start = Начало
start-section-recent = Недавние проекты
start-recent-none = Здесь появятся проекты, которые вы откроете.
start-recent-missing = Отсутствует
start-recent-missing-description = Его больше нет среди ваших проектов: он удалён или находится на другом компьютере. Восстановите его в разделе «Проекты» или уберите из списка.
start-recent-remove = Убрать из списка
start-recent-remove-description = Сам проект остаётся на диске.
start-menu = Сочетания клавиш и настройки
start-drop-needs-project = Сначала откройте или создайте проект, затем перетащите на него аудио.

## Jobs and take/project sentences

process-saving-take = Сохранение дубля
undo-nothing-left = От «{ $edit }» нечего отменять: это уже изменилось
undo-refused = «{ $edit }» нельзя отменить: с тех пор на этом что-то построено. Отмена переходит к предыдущей правке
redo-refused = Это нельзя повторить: с тех пор на этом что-то построено
dialog-already-open = Окно выбора файла уже открыто. Сначала ответьте в нём или закройте его
dialog-answer-for-another-project = Это было выбрано для другого проекта, который уже закрыт. Ничего не сделано
status-file-chooser-failed = Не удалось открыть окно выбора файла: { $reason }
job-cancelled-on-leaving = Отменено при закрытии проекта: { $name }
process-tidying-store = Очистка старой истории
process-recovering-take = Восстановление дубля
process-opening = Открытие: { $name }
process-saving-copy = Сохранение копии: { $name }
process-reading-projects = Чтение ваших проектов
process-renaming-project = Переименование: { $name }
process-exporting-projects = Экспорт проектов
process-writing = Запись: { $name }
process-importing = Импорт: { $name }
process-scanning-plugins = Поиск плагинов
process-loading-plugin = Загрузка: { $name }
status-plugin-not-found = Плагина больше нет на этом компьютере.
process-importing-files = Импорт файлов: { $count }
process-pasting = Перенос записей скопированного
status-copy-saved = Копия сохранена как { $path }
status-take-recovered = Восстановлен дубль, который записывался, когда студия в прошлый раз остановилась
status-project-recovered = Часть этого проекта не удалось прочитать с диска (потеряно правок: { $edits }, потеряно записей: { $recordings }). То, что удалось прочитать, открыто как новый проект, { $name }. Повреждённая папка не изменена
status-project-was-a-copy = Эта папка — копия проекта, который всё ещё есть на этом компьютере. Теперь это отдельный проект: что делается здесь, остаётся здесь, а оригинал остался как был
status-job-for-another-project = Что-то завершилось для проекта, который уже закрыт; ничего не изменено
status-input-lost = Входное устройство пропало; дубль заканчивается там, где оно остановилось
status-close-refused = Не закрыто: не удалось сохранить проект ({ $reason }). Закройте ещё раз, чтобы выйти без сохранения.
status-close-refused-work = Не закрыто: работа ещё идёт ({ $jobs }). Закройте ещё раз, чтобы отменить её и выйти.
status-export-instrument-loading = { $instrument } ещё загружается; экспортируйте снова, когда загрузка закончится
status-export-instrument-missing = { $instrument } нет на этом компьютере, и в экспортированном файле его нет
export-silent-not-installed = { $instrument } молчит в файле: его нет на этом компьютере.
export-silent-unreachable = { $instrument } молчит в файле: библиотека инструментов недоступна.
export-silent-failed = { $instrument } молчит в файле: не удалось загрузить его записи.
export-silent-plugin-not-finite = { $plugin } на дорожке { $track } местами молчит в файле: он выдал недопустимые сэмплы, впервые на { $time }.
export-silent-plugin-failed = { $plugin } на дорожке { $track } местами молчит в файле: он сообщил об ошибке при воспроизведении, впервые на { $time }.
status-export-silent = { $name } экспортирован. Там тишина, поэтому измерять было нечего.
status-export-measured = { $name } экспортирован с громкостью { $loudness } LUFS, пики { $peak } дБ.
status-export-turned-down = { $name } экспортирован, громкость снижена на { $change } дБ до { $loudness } LUFS, как сделали бы стриминговые сервисы.
status-export-turned-up = { $name } экспортирован, громкость поднята на { $change } дБ до { $loudness } LUFS.
status-export-short = { $name } экспортирован с громкостью { $loudness } LUFS: на { $short } дБ тише, чем играет стриминг, потому что дальнейший подъём дал бы перегрузку. Лимитер на мастере сделает громче.
status-export-clips = { $name } экспортирован, но превышает полную шкалу на { $over } дБ и перегружается. Убавьте мастер или поставьте на него лимитер.
status-export-clips-track = { $name } экспортирован, но превышает полную шкалу на { $over } дБ и перегружается. Самая громкая дорожка — { $track }. Убавьте мастер или поставьте на него лимитер.

# Commands a view runs on the thing it names
command-transport-play = Воспроизвести
command-transport-record = Запись
command-transport-stop = Стоп
command-transport-seek = Переместить курсор воспроизведения
command-track-add = Добавить дорожку
command-device-add-plugin = Добавить плагин
command-device-open-window = Открыть окно плагина
command-device-restart-plugin = Перезапустить плагин
command-sample-place = Разместить сэмпл
command-project-export-start = Экспортировать
command-project-open-folder = Открыть папку
command-process-cancel = Отмена
command-settings-change = Изменить настройку
status-needs-telling = { $name }: не указано, над чем действовать

## Devices of a track

device-synth-description = Встроенный синтезатор: несколько регуляторов, от мягких пэдов до резких лидов.
device-sampler-description = Играет записанные инструменты: каждая клавиша играет записи настоящего инструмента.
device-sampler-instrument-description = Записанный инструмент, который играет этот сэмплер.
synth-waveform = Форма волны
synth-waveform-description = Основная форма звука, от гладкой до жужжащей.
synth-preset = Пресет
synth-preset-description = Отправная точка для регуляторов синтезатора.
device-plugin = Плагин
plugin-knob-description = Параметр этого плагина. Потяните, чтобы изменить.
device-plugin-description = Плагин, установленный на этом компьютере и работающий в своём процессе.
device-reverb = Ревербератор
device-reverb-description = Помещает звук в помещение, от маленькой кабины до большого зала.
reverb-mix = Микс
reverb-mix-description = Сколько помещения слышно по сравнению с сухим звуком.
reverb-decay = Затухание
reverb-decay-description = Как долго помещение звучит после того, как звук прекратился.
reverb-pre-delay = Предзадержка
reverb-pre-delay-description = Короткая пауза перед ответом помещения, которая сохраняет ясность звука.
reverb-brightness = Яркость
reverb-brightness-description = Насколько ярко или темно звучит помещение.
device-equalizer = Эквалайзер
device-equalizer-description = Поднимает или опускает диапазоны частот, чтобы формировать тембр.
eq-band-1 = Полоса 1
eq-band-2 = Полоса 2
eq-band-3 = Полоса 3
eq-band-4 = Полоса 4
eq-band-5 = Полоса 5
eq-band-6 = Полоса 6
eq-on = Вкл.
eq-on-description = Включает или выключает эту полосу.
eq-shape = Форма
eq-shape-description = Как полоса меняет звук: колокол, полка или срез.
eq-shape-bell = Колокол
eq-shape-low-shelf = Низкая полка
eq-shape-high-shelf = Высокая полка
eq-shape-low-cut = Срез низов
eq-shape-high-cut = Срез верхов
eq-frequency = Частота
eq-frequency-description = Частота, вокруг которой работает эта полоса.
eq-gain = Усиление
eq-gain-description = Насколько полоса поднимает или опускает свои частоты.
eq-width = Ширина
eq-width-description = Насколько широкий диапазон частот меняет полоса.
eq-spectrum-description = Частоты звука во время воспроизведения, до и после эквалайзера.
device-compressor = Компрессор
device-compressor-description = Убавляет громкие места, чтобы звук был ровнее.
compressor-threshold = Порог
compressor-threshold-description = Уровень, выше которого звук убавляется.
compressor-ratio = Соотношение
compressor-ratio-description = Насколько сильно убавляется звук выше порога.
compressor-attack = Атака
compressor-attack-description = Как быстро компрессор реагирует на громкий звук.
compressor-release = Восстановление
compressor-release-description = Как быстро он отпускает, когда звук снова тише.
compressor-gain = Усиление
compressor-gain-description = Поднимает результат обратно после компрессии.
compressor-mix = Микс
compressor-mix-description = Сколько сжатого звука смешивается с оригиналом.
compressor-source = Слушать
compressor-source-description = Дорожка, уровень которой управляет компрессором. «Ничего» — сама эта дорожка.
compressor-listen-low-cut = Игнорировать низы
compressor-listen-low-cut-description = Позволяет компрессору не замечать самые низкие частоты, чтобы бас не заставлял его «качать».
compressor-reduction-description = Насколько компрессор сейчас убавляет звук.
device-ducker = Дакер
device-ducker-description = Убавляет эту дорожку, пока играет другая, чтобы освободить ей место.
ducker-source = Источник
ducker-source-description = Дорожка, из-за которой эта приглушается.
ducker-amount = Глубина
ducker-amount-description = Насколько убавляется эта дорожка.
ducker-release = Восстановление
ducker-release-description = Как быстро дорожка возвращается к прежней громкости.
ducker-reduction-description = Насколько дакер сейчас убавляет звук.
device-gate = Гейт
device-gate-description = Заглушает звук между местами, которые достаточно громкие.
gate-threshold = Порог
gate-threshold-description = Звук тише этого заглушается.
gate-attack = Атака
gate-attack-description = Как быстро открывается гейт.
gate-hold = Удержание
gate-hold-description = Как долго гейт остаётся открытым после того, как звук опустится ниже порога.
gate-release = Восстановление
gate-release-description = Как быстро закрывается гейт.
gate-range = Диапазон
gate-range-description = Насколько гейт убавляет звук, когда закрыт.
gate-reduction-description = Насколько гейт сейчас убавляет звук.
device-limiter = Лимитер
device-limiter-description = Держит пики под потолком, чтобы звук никогда не перегружался.
limiter-gain = Усиление
limiter-gain-description = Поднимает звук перед ограничением, для более громкого результата.
limiter-ceiling = Потолок
limiter-ceiling-description = Самый высокий уровень, которого достигает выход.
limiter-release = Восстановление
limiter-release-description = Как быстро лимитер отпускает после пика.
limiter-reduction-description = Насколько лимитер сейчас убавляет звук.
device-delay = Дилей
device-delay-description = Повторяет звук эхом.
delay-time = Время
delay-time-description = Время между повторами, в долях такта.
delay-time-1-32 = 1/32
delay-time-1-16-triplet = 1/16 триоль
delay-time-1-16 = 1/16
delay-time-1-8-triplet = 1/8 триоль
delay-time-1-16-dotted = 1/16 с точкой
delay-time-1-8 = 1/8
delay-time-1-4-triplet = 1/4 триоль
delay-time-1-8-dotted = 1/8 с точкой
delay-time-1-4 = 1/4
delay-time-1-4-dotted = 1/4 с точкой
delay-time-1-2 = 1/2
delay-feedback = Обратная связь
delay-feedback-description = Сколько повторов следует: больше обратной связи — длиннее хвосты.
delay-mix = Микс
delay-mix-description = Насколько громки повторы по сравнению с оригиналом.
delay-tone = Тон
delay-tone-description = Более тёмные или более яркие повторы.
delay-stereo = Из стороны в сторону
delay-stereo-description = Заставляет повторы перескакивать между левым и правым каналом.
device-filter = Фильтр
device-filter-description = Срезает высокие или низкие частоты.
filter-shape = Тип
filter-shape-description = Какие частоты проходят: низкие, высокие или полоса.
filter-shape-low-pass = ФНЧ
filter-shape-high-pass = ФВЧ
filter-shape-band-pass = Полосовой
filter-shape-notch = Режекторный
filter-frequency = Частота
filter-frequency-description = Где фильтр начинает срезать.
filter-resonance = Резонанс
filter-resonance-description = Поднимает частоты около среза, для более резкого тона.
device-drive = Перегруз
device-drive-description = Добавляет тепла, грязи или фузза, сильнее раскачивая звук.
drive-amount = Сила
drive-amount-description = Насколько сильно раскачивается звук.
drive-shape = Характер
drive-shape-description = Характер перегруза: мягкий, лента, лампа или фузз.
drive-shape-soft = Мягкий
drive-shape-tape = Лента
drive-shape-tube = Лампа
drive-shape-fuzz = Фузз
drive-tone = Тон
drive-tone-description = Более тёмный или более яркий перегруз.
drive-mix = Микс
drive-mix-description = Сколько перегруженного звука смешивается с оригиналом.
device-chorus = Хорус
device-chorus-description = Уплотняет звук слегка движущимися копиями самого себя.
chorus-rate = Скорость
chorus-rate-description = Как быстро движутся копии.
chorus-depth = Глубина
chorus-depth-description = Насколько далеко движутся копии.
chorus-feedback = Обратная связь
chorus-feedback-description = Возвращает копии обратно для более сильного звука, похожего на реактивный самолёт.
chorus-mix = Микс
chorus-mix-description = Сколько копий слышно по сравнению с оригиналом.
device-utility = Утилита
device-utility-description = Уровень, панорама, ширина, моно и фаза в одном месте.
utility-gain = Усиление
utility-gain-description = Делает звук громче или тише.
utility-pan = Панорама
utility-pan-description = Перемещает звук между левым и правым каналом.
utility-width = Ширина
utility-width-description = Сужает стереобазу к моно или расширяет её.
utility-mono = Моно
utility-mono-description = Играет звук в моно, чтобы проверить, как он держится.
utility-phase = Фаза
utility-phase-description = Переворачивает фазу звука.
utility-mono-below = Моно ниже
utility-mono-below-description = Делает моно частоты ниже этой, что держит бас устойчивым.
mixer-loudness-song = Громкость песни
mixer-loudness-song-description = Насколько громкой была песня с начала воспроизведения, в LUFS — мере, которой пользуются стриминговые сервисы.
mixer-loudness-now = Громкость сейчас
mixer-loudness-now-description = Насколько громки последние три секунды, по той же мере.
mixer-true-peak = Истинный пик
mixer-true-peak-description = Самый высокий пик с начала воспроизведения. Выше -1 дБ песня может перегрузиться, когда её превратят в MP3 или пустят в стриминг.
mixer-overs = Перегрузки
mixer-overs-description = Сколько раз мастер превысил 0 дБ, что экспортированный файл срезает плоско. Нажмите, чтобы считать заново с нуля.
mixer-mono-on = Моно
mixer-mono-off = Стерео
mixer-mono-description = Играет весь микс в моно для проверки. В песне ничего не меняется.
mixer-spectrum = Спектр
mixer-spectrum-description = Частоты мастера во время воспроизведения.
device-source-none = Ничего
device-source-removed = Удалённая дорожка
device-source-none-description = Выберите дорожку, звук которой управляет этим устройством.
device-presets = Пресеты
device-presets-description = Отправные точки для регуляторов этого устройства.
preset-eq-clear-the-rumble = Убрать гул
preset-eq-tighten-a-kick = Собрать бочку
preset-eq-air-on-a-vocal = Воздух для вокала
preset-eq-less-mud = Меньше каши
preset-eq-soften-the-top = Смягчить верха
preset-compressor-even-out-a-vocal = Выровнять вокал
preset-compressor-punchy-drums = Плотные ударные
preset-compressor-steady-bass = Ровный бас
preset-compressor-body-underneath = Тело снизу
preset-compressor-glue-the-mix = Склеить микс
preset-ducker-room-for-the-kick = Место для бочки
preset-ducker-pumping = Качание
preset-ducker-under-the-voice = Под голос
preset-gate-tight-drum = Собранный барабан
preset-gate-quiet-between-phrases = Тишина между фразами
preset-gate-silence-the-amp = Заглушить усилитель
preset-limiter-catch-the-peaks = Поймать пики
preset-limiter-louder = Громче
preset-limiter-loud = Громко
preset-delay-slap-behind-the-voice = Слэп за голосом
preset-delay-dotted-eighth = Восьмая с точкой
preset-delay-side-to-side = Из стороны в сторону
preset-delay-long-dark-trail = Длинный тёмный хвост
preset-filter-dark-and-distant = Темно и далеко
preset-filter-telephone = Телефон
preset-filter-thin = Тонкий
preset-filter-ready-to-sweep = Готов к свипу
preset-drive-a-little-warmth = Немного тепла
preset-drive-thicker-bass = Бас потолще
preset-drive-crunch = Хруст
preset-drive-fuzz = Фузз
preset-chorus-gentle-widening = Мягкое расширение
preset-chorus-lush = Пышный
preset-chorus-wobble = Покачивание
preset-chorus-jet = Самолёт
preset-utility-check-in-mono = Проверить в моно
preset-utility-wider = Шире
preset-utility-flip-the-phase = Перевернуть фазу
preset-reverb-small-room = Маленькая комната
preset-reverb-warm-hall = Тёплый зал
preset-reverb-behind-the-voice = За голосом
preset-reverb-far-away = Вдали
inspector-add-effect = Добавить эффект
inspector-add-effect-description = Добавляет эффект в конец цепочки этой дорожки.
inspector-more = Больше
inspector-more-description = Показывает все регуляторы этого устройства.
inspector-fewer = Меньше
inspector-fewer-description = Показывает только основные регуляторы этого устройства.
device-bypass = Выключить
device-turn-on = Включить
device-remove = Удалить
device-move-hint = Потяните, чтобы переместить его в цепочке.
device-load-description = На это устройство уходит { $load } каждого аудиоблока. Когда звук трещит, выключить или заменить стоит устройство с наибольшей долей.
knob-automation-hint = Щелчок с Alt даёт этому регулятору кривую, чтобы он мог меняться во времени.
automation-lane-hint = Двойной щелчок ставит точку, перетаскивание двигает точку, двойной щелчок по точке убирает её. Точки прилипают к сетке; удерживайте { $key }, чтобы поставить точку свободно.

## Audio clips

clip-play-as-recorded = Играть как записано
clip-follow-tempo = Следовать темпу песни
clip-follow-tempo-repitched = Следовать темпу песни, меняя высоту
clip-tempo-halve = Вдвое уменьшить темп записи
clip-tempo-double = Вдвое увеличить темп записи
clip-tempo-from-song = Взять темп песни
clip-tempo-type = Ввести темп записи…
clip-transpose-up = Транспонировать на полутон вверх
clip-transpose-down = Транспонировать на полутон вниз
clip-louder = Поднять уровень клипа на 1 дБ
clip-quieter = Опустить уровень клипа на 1 дБ
clip-reverse = Реверс
clip-fade-in-command = Фейд-ин до курсора воспроизведения
clip-fade-out-command = Фейд-аут от курсора воспроизведения
clip-fades-clear-command = Убрать фейды
clip-audio-group-tempo = Темп
clip-audio-group-sound = Звук
clip-audio-group-fades = Фейды
clip-audio-as-recorded = Как записано
clip-audio-as-recorded-description = Запись играет со своей скоростью, каким бы ни был темп песни.
clip-audio-follow = Следовать темпу
clip-audio-follow-description = Запись растягивается, чтобы следовать темпу песни, сохраняя высоту.
clip-audio-follow-repitched = Следовать темпу, менять высоту
clip-audio-follow-repitched-description = Запись следует темпу песни, играя быстрее или медленнее, поэтому её высота меняется вместе с ним.
clip-audio-tempo-halve = Вдвое медленнее
clip-audio-tempo-halve-description = Считает темп записи вдвое меньше прежнего.
clip-audio-tempo-double = Вдвое быстрее
clip-audio-tempo-double-description = Считает темп записи вдвое больше прежнего.
clip-audio-tempo-type = Ввести…
clip-audio-tempo-type-description = Введите темп, в котором была сыграна запись.
recording-tempo-title = Темп записи
recording-tempo-explanation = Темп, в котором сыграна эта запись, в ударах в минуту.
recording-tempo-keep = Сохранить
tempo-change-title = Смена темпа
tempo-change-explanation = Темп, в котором песня играет начиная отсюда, в ударах в минуту.
tempo-change-tag = { $tempo } BPM
tempo-change-add-here = Сменить темп здесь…
tempo-change-set = Задать темп…
tempo-change-remove = Удалить смену темпа
recording-tempo-refused = Темп от 20 до 400 BPM, числом: 87 или 87.5
clip-audio-tempo-from-song = Из песни
clip-audio-tempo-from-song-description = Берёт темп песни как темп записи.
clip-audio-transpose-up = Выше
clip-audio-transpose-down = Ниже
clip-audio-transpose-description = Сдвигает высоту, не меняя длительности, до двух октав.
clip-audio-louder = Громче на 1 дБ
clip-audio-quieter = Тише
clip-audio-level-description = Меняет уровень клипа шагами по 1 дБ.
clip-audio-reverse = Реверс
clip-audio-reverse-description = Играет запись задом наперёд.
clip-fade-in = Фейд-ин до курсора воспроизведения
clip-fade-in-description = Плавно вводит клип от его начала до курсора воспроизведения.
clip-fade-out = Фейд-аут от курсора воспроизведения
clip-fade-out-description = Плавно уводит клип от курсора воспроизведения до его конца.
clip-fades-clear = Убрать фейды
clip-fades-clear-description = Убирает фейды клипа.
status-clip-tempo-out-of-range = Темп записи остаётся между 20 и 400 BPM.
status-clip-transposed-far = Запись можно сдвинуть не больше чем на две октавы.
status-clip-level-limit = Уровень клипа остаётся между 60 дБ вниз и 24 дБ вверх.
status-fade-needs-cursor = Поставьте курсор воспроизведения внутрь клипа: там фейд заканчивается или начинается.
browser-recording-tempo = { $tempo } BPM
process-fitting-tempo = Подгонка записи под темп
divergences-title = Изменено в двух местах
divergences-description = То, что было изменено по-разному на двух компьютерах. Одна версия сохранена; другую можно вернуть.
divergences-none = Ничего не менялось в двух местах одновременно.
divergences-note = В песне то, что сохранено. Любой ответ — это правка: «Отменить» откатывает его.
divergence-keep = Оставить как есть
divergence-bring-back = Вернуть другую
status-divergences =
    { $count ->
        [one] Изменено в двух местах: { $count }
        [few] Изменено в двух местах: { $count }
        [many] Изменено в двух местах: { $count }
       *[other] Изменено в двух местах: { $count }
    }
divergence-kept-here = Сохранено: { $value }, задано на этом компьютере
divergence-kept-elsewhere = Сохранено: { $value }, задано на другом компьютере
divergence-other-here = Не сохранено: { $value }, задано на этом компьютере
divergence-other-elsewhere = Не сохранено: { $value }, задано на другом компьютере
divergence-deletion-kept-here = Сохранено: удалено на этом компьютере
divergence-deletion-kept-elsewhere = Сохранено: удалено на другом компьютере
divergence-deletion-other-here = Не сохранено: удалено на этом компьютере
divergence-deletion-other-elsewhere = Не сохранено: удалено на другом компьютере
divergence-instrument-subject = Инструмент дорожки { $track }
divergence-idea-subject = Идея «{ $name }»
divergence-idea-kept = Сохранена как идея
divergence-idea-let-go = Отпустить
divergence-idea-other =
    { $count ->
        [one] Не в песне: правки, сделанные после этого на { $count } другом компьютере
        [few] Не в песне: правки, сделанные после этого на { $count } других компьютерах
        [many] Не в песне: правки, сделанные после этого на { $count } других компьютерах
       *[other] Не в песне: правки, сделанные после этого на { $count } другого компьютера
    }
divergence-settled = Решено: { $subject }
divergence-gone = Этот вопрос уже решён
command-view-divergences = Изменено в двух местах…
command-divergence-keep = Сохранить эту версию
command-divergence-bring-back = Вернуть другую версию
clip-consolidate = Объединить в один клип
arrangement-consolidate = Объединить в один клип
status-consolidate-needs-clips = Выберите два или больше нотных клипа на одной дорожке, чтобы сделать из них один клип
status-consolidate-refused = Эти клипы нельзя объединить в один.
history-when-here = { $age } на этом компьютере
history-when-elsewhere = { $age } на другом компьютере
history-last-change = Последнее изменение: { $edit }, { $when }
history-earlier-values = Прежние значения
history-no-earlier-values = Прежних значений пока нет
history-undo-one-device = Отменить последнюю правку этого устройства
history-undo-one-track = Отменить последнюю правку этой дорожки
history-undo-one-clip = Отменить последнее изменение этого клипа
history-undo-one-note = Отменить последнее изменение этих нот
history-undone-one = Отменено: «{ $edit }»
history-nothing-of-mine = Здесь нечего отменять из вашего: это не менялось на этом компьютере, или все изменения уже отменены
history-undo-one-refused = Эту правку нельзя отменить: с тех пор на ней что-то построено
note-title = Заметка для себя
note-explanation = Одна строка на следующий раз, когда вы откроете этот проект.
note-keep = Сохранить
note-clear = Очистить заметку
command-project-note = Заметка проекта…
bookmark-name = Здесь было хорошо { $count }
bookmark-set = «{ $name }» отмечено в истории
bookmark-gone = Этой закладки больше нет в истории.
bookmark-opened = Работа над «{ $name }» как над идеей; песня в нынешнем виде — в одной команде отсюда
bookmark-none = Закладок пока нет: нажмите B там, где песня звучит хорошо
command-history-bookmark = Отметить этот момент
command-history-bookmarks = Закладки…
command-idea-back-to-song = Вернуться к песне
command-history-try-again-from = Попробовать заново отсюда
command-view-back = Назад
command-view-forward = Вперёд
drive-level = Уровень
drive-level-description = Уровень после перегруза.
clip-handle-fade-in = Потяните для фейд-ина
clip-handle-fade-out = Потяните для фейд-аута
clip-handle-level = Потяните, чтобы изменить уровень клипа

## Plugin window

plugin-window = Окно плагина
plugin-window-description = Открывает собственное окно плагина или закрывает его, если оно открыто.
plugin-window-title = { $plugin } на { $track }
plugin-knobs = Выбрать регуляторы…
plugin-knobs-description = Выберите, какие регуляторы плагина показаны на его панели.
plugin-knobs-placeholder = Найти регулятор этого плагина
plugin-knobs-no-match = Ни один регулятор этого плагина не называется «{ $query }». Некоторые плагины называют регуляторы только в своём окне.
plugin-knobs-count =
    { $count ->
        [one] регулятор
        [few] регулятора
        [many] регуляторов
       *[other] регулятора
    }
plugin-knobs-count-more = регуляторов, прокрутите, чтобы увидеть больше
plugin-knobs-run = Показать
plugin-knobs-on-face = Показан
plugin-knobs-off-face = Не показан
plugin-restart = Перезапустить
plugin-restart-description = Запускает плагин заново с его последними настройками.
plugin-listen = Слушает
plugin-listen-description = Дорожка, звук которой слушает этот плагин.
plugin-status-starting = Запуск…
plugin-status-missing = Не установлен на этом компьютере. Песня сохраняет его настройки.
plugin-status-stopped = Остановлен: { $reason }

## Edit kinds

edit-rename-project = Переименование проекта
edit-write-note = Запись заметки
edit-set-tempo = Установка темпа
edit-set-time-signature = Установка размера
edit-set-loop = Установка цикла
edit-toggle-loop = Переключение цикла
edit-toggle-metronome = Переключение метронома
edit-set-swing = Установка свинга
edit-set-key = Установка тональности
edit-add-track = Добавление дорожки
edit-delete-track = Удаление дорожки
edit-move-track = Перемещение дорожки
edit-rename-track = Переименование дорожки
edit-set-track-color = Установка цвета дорожки
edit-set-volume = Установка громкости
edit-set-pan = Установка панорамы
edit-mute = Заглушение
edit-solo = Соло
edit-change-instrument = Смена инструмента
edit-change-setting = Изменение настройки
edit-load-starting-point = Загрузка отправной точки
edit-bypass-device = Выключение устройства
edit-add-device = Добавление устройства
edit-add-plugin = Добавление плагина
edit-change-plugin = Изменение плагина
edit-choose-knobs-shown = Выбор показанных регуляторов
edit-remove-device = Удаление устройства
edit-move-device = Перемещение устройства
edit-replace-device = Замена устройства
edit-write-automation = Запись автоматизации
edit-delete-automation = Удаление автоматизации
edit-move-automation-point = Перемещение точки автоматизации
edit-add-send = Добавление посыла
edit-set-send-level = Установка уровня посыла
edit-remove-send = Удаление посыла
edit-group-tracks = Группировка дорожек
edit-add-marker = Добавление маркера
edit-rename-marker = Переименование маркера
edit-move-marker = Перемещение маркера
edit-remove-marker = Удаление маркера
edit-add-tempo-change = Добавление смены темпа
edit-move-tempo-change = Перемещение смены темпа
edit-set-tempo-change = Установка смены темпа
edit-remove-tempo-change = Удаление смены темпа
edit-duplicate-track = Дублирование дорожки
edit-add-shared-reverb = Добавление общего ревербератора
edit-create-clip = Создание клипа
edit-move-clip = Перемещение клипа
edit-trim-clip = Обрезка клипа
edit-split-clip = Разрезание клипа
edit-consolidate-clips = Объединение клипов
edit-duplicate-clip = Дублирование клипа
edit-delete-clip = Удаление клипа
edit-rename-clip = Переименование клипа
edit-set-clip-level = Установка уровня клипа
edit-follow-tempo = Следование темпу
edit-set-clip-tempo = Установка темпа клипа
edit-transpose-clip = Транспонирование клипа
edit-reverse-clip = Реверс клипа
edit-fade-clip = Фейд клипа
edit-add-note = Добавление ноты
edit-delete-notes = Удаление нот
edit-move-notes = Перемещение нот
edit-resize-notes = Изменение длительности нот
edit-set-velocity = Установка силы нажатия
edit-transpose-notes = Транспонирование нот
edit-humanize-notes = Очеловечивание нот
edit-quantize-notes = Квантование нот
edit-paste = Вставка
edit-keep-other-version = Сохранение другой версии
edit-keep-as-is = Оставить как есть
edit-restore-earlier-value = Восстановление прежнего значения

# Announcements, replacing this program with a newer version, and the licences
announcement-update = Доступна версия { $version }
announcement-update-description = Можно скачать более новую версию Morvalet.
announcement-newer = Это более новая версия
announcement-newer-description = Эта версия новее последней объявленной.
job-announcements = Проверка новостей
announcement-replace = Обновить до версии { $version }
announcement-replace-description = Скачивает новую версию и использует её при следующем запуске Morvalet.
announcement-replaced = Версия { $version } откроется при следующем запуске Morvalet
announcement-replaced-description = Новая версия готова. Ваши проекты не изменяются.
announcement-replace-failed = Не удалось установить обновление.
announcement-replace-failed-again = Нажмите, чтобы попробовать ещё раз.
replace-failed-folder = Morvalet не может писать в { $folder }, папку, где лежит его AppImage. Переместите AppImage в свою папку или скачайте новую версию с { $site }.
replace-failed-unreachable = Сайт загрузки недоступен.
replace-failed-incomplete = Загрузка не завершилась.
replace-failed-mismatch = Загруженный файл повреждён.
replace-failed-space = На диске недостаточно места.
replace-failed-not-kept = Не удалось записать новую версию: { $reason }
job-replacing = Скачивание Morvalet { $version }
command-help-licences = Лицензии
command-help-licences-description = Лицензии программ и звуков, из которых собран Morvalet
command-group-help = Справка

## Start-up failure

startup-failed-title = Morvalet не удалось запустить
startup-failed-body =
    { $reason }

    Подробности в журнале:
    { $path }

## Crash reports

crash-report-title = Morvalet неожиданно закрылся
crash-report-sentence-studio = В прошлый раз Morvalet неожиданно закрылся. Можно ли отправить в Morvalet короткий отчёт о случившемся? В отчёте нет ничего, что указывало бы на вас или ваши проекты.
crash-report-sentence-plugin = В прошлый раз плагин перестал работать. Можно ли Morvalet отправить в Morvalet короткий отчёт о случившемся? В отчёте нет ничего, что указывало бы на вас или ваши проекты.
crash-report-show = Показать, что именно будет отправлено
crash-report-hide = Скрыть, что будет отправлено
crash-report-send = Отправить отчёт
crash-report-decline = Не отправлять
crash-report-always = Всегда отправлять
crash-report-never = Никогда не отправлять
settings-crash-reports = Отчёты о сбоях
settings-crash-reports-ask = Спрашивать
settings-crash-reports-always = Всегда отправлять
settings-crash-reports-never = Никогда не отправлять
settings-crash-reports-description = Когда Morvalet неожиданно закрывается, он может отправить в Morvalet короткий отчёт, чтобы причину можно было исправить. В нём нет ни имени, ни проекта, ни файла, и вы можете прочитать его перед отправкой.
settings-devices = Устройства

## Connected devices

devices-title = Устройства
devices-outputs = Звуковые выходы
devices-outputs-description = Куда играет Morvalet. Используется тот, через который звук выводит ваш компьютер.
devices-outputs-none = Звуковые выходы не подключены.
devices-inputs = Звуковые входы
devices-inputs-description = Откуда приходят записи. Вход выбирается в настройках.
devices-inputs-none = Звуковые входы не подключены.
devices-midi = MIDI-устройства
devices-midi-description = Подключённые клавиатуры и контроллеры. Их ноты играют на выбранной инструментальной дорожке.
devices-midi-none = MIDI-устройства не подключены.
devices-in-use = Используется
devices-channels =
    { $number ->
        [one] { $number } канал
        [few] { $number } канала
        [many] { $number } каналов
       *[other] { $number } канала
    }
device-error-none = ни одно устройство не подключено
device-error-gone = устройство { $name } больше не подключено
device-error-unsupported = устройство не может так работать: { $reason }
device-error-system = система сообщила о проблеме: { $reason }
device-error-midi-unavailable = система сообщила о проблеме: не удалось запустить MIDI
device-error-port = { $port }: { $reason }

## Storage

storage-total = Morvalet хранит { $size } на этом компьютере
storage-other = Всё остальное
storage-clear = Очистить
storage-projects = Проекты
storage-projects-description = Ваши песни, которые Morvalet хранит в { $place }. Удаление Morvalet оставляет их там; перед переустановкой системы или переходом на другой компьютер экспортируйте их.
storage-projects-show = Показать
storage-projects-show-description = Открывает папку, в которой Morvalet хранит ваши проекты.
storage-projects-export-all = Экспортировать все…
storage-projects-export-all-description = Записывает каждый проект вместе с его записями отдельным файлом .morvalet в выбранную вами папку.
storage-journal = Журнал
storage-journal-description = Короткая запись того, что делал Morvalet, которая помогает найти проблему. В ней нет ни музыки, ни звука.
storage-crash-reports = Отчёты о сбоях
storage-crash-reports-description = Отчёты о неожиданных закрытиях Morvalet, ожидающие отправки. Если их очистить, они не будут отправлены.
storage-prepared = Растянутые записи
storage-prepared-description = Записи, подогнанные под темп вашей песни и хранящиеся в открытом проекте, чтобы их не пришлось создавать снова. Они создаются заново, когда нужны.
storage-listening = Что услышал Morvalet
storage-listening-description = Темп и тональность, которые Morvalet нашёл в записях открытого проекта. Их находят заново, когда они нужны.
storage-plugins = Список плагинов
storage-plugins-description = Плагины, найденные на этом компьютере. Morvalet снова ищет их при следующем запуске.
storage-instruments = Инструменты
storage-instruments-description = Инструменты, которые вы скачали. Morvalet никогда их не очищает: они ваши.

## Runaway output

status-audio-runaway = Звук ненадолго заглушён, потому что выход стал слишком громким, — чтобы защитить ваши уши и колонки. Вероятная причина — плагин или эффект.

## Graphics

graphics-none = Morvalet не нашёл видеоадаптер, которым можно рисовать. Возможно, графический драйвер отсутствует или слишком стар: установите самый новый для видеокарты вашего компьютера и запустите Morvalet снова. ({ $reason })

## Failures in the status bar

status-settings-not-saved = Не удалось сохранить настройки: { $reason }
status-recent-not-saved = Не удалось сохранить список недавних проектов: { $reason }
status-key-bindings-not-saved = Не удалось сохранить назначения клавиш: { $reason }
status-shortcut-without-project = { $name } — это только ярлык: самого проекта нет на этом компьютере. Чтобы перенести проект на другой компьютер, экспортируйте его из Morvalet («Проекты», «Экспортировать…») и откройте этот файл там.
status-shortcut-newer = Этот ярлык создан более новым Morvalet ({ $version }). Обновите Morvalet, чтобы открыть его.
status-shortcut-unreadable = Не удалось прочитать этот ярлык: { $reason }
status-shortcut-created = Ярлык проекта сохранён как { $path }. Дважды щёлкните его, чтобы открыть проект.
status-shortcut-not-created = Ярлык не создан: { $reason }
status-shortcut-needs-a-kept-project = Этот проект не хранится на этом компьютере, поэтому ярлыку нечего открывать.
status-project-name-empty = У проекта должно быть имя; имя осталось прежним.
status-projects-exported =
    { $count ->
        [one] { $count } проект экспортирован в { $folder }.
        [few] { $count } проекта экспортированы в { $folder }.
        [many] { $count } проектов экспортированы в { $folder }.
       *[other] { $count } проекта экспортированы в { $folder }.
    }
status-no-projects-to-export = Проектов для экспорта пока нет.
status-project-deleted = { $name } удалён. Его можно вернуть в разделе «Проекты» в течение 30 дней.
status-project-not-deleted = { $name } не удалён: { $reason }
status-open-project-not-deleted = Открытый проект не удаляется. Сначала закройте его, потом удалите в разделе «Проекты».
status-project-restored = { $name } снова среди ваших проектов.
status-project-not-restored = { $name } не возвращён: { $reason }
status-shortcut-to-deleted-project = { $name } удалён с этого компьютера. Восстановите его в разделе «Проекты», чтобы открыть.
status-project-not-exported = { $name } не экспортирован: { $reason }
status-cannot-show-on-disk = Не удалось показать папку: { $reason }
status-project-not-saved-first = Не удалось сначала сохранить проект, поэтому ничего не сделано: { $reason }
status-project-stays-open = Проект остаётся открытым, его не удалось сохранить: { $reason }
status-demo-not-built = Не удалось собрать демо: { $reason }
status-refused = Отказано: { $reason }
status-link-not-opened = Не удалось открыть { $path }: { $reason }
status-file-not-supported = { $path } — не аудио и не проект.
status-take-gap =
    { $number ->
        [one] В дубле пропуск: { $number } кадр потерян, пока компьютер был занят.
        [few] В дубле пропуск: { $number } кадра потеряны, пока компьютер был занят.
        [many] В дубле пропуск: { $number } кадров потеряны, пока компьютер был занят.
       *[other] В дубле пропуск: { $number } кадра потеряны, пока компьютер был занят.
    }
status-take-short = Дубль короче, чем было спето: { $reason }
status-select-track-to-record = Выберите дорожку для записи.
status-take-empty = Ничего не сыграно, поэтому клип не создан.
status-take-notes-dropped =
    { $count ->
        [one] { $count } нота за пределом дубля не сохранена.
        [few] { $count } ноты за пределом дубля не сохранены.
        [many] { $count } нот за пределом дубля не сохранены.
       *[other] { $count } ноты за пределом дубля не сохранены.
    }
status-select-instrument-to-capture = Сначала выберите инструментальную дорожку, на которой вы играли.
status-count-in-off = Дубли начинаются сразу, без отсчёта
status-count-in-bars =
    { $count ->
        [one] Дубли начинаются после { $count } такта отсчёта
        [few] Дубли начинаются после { $count } тактов отсчёта
        [many] Дубли начинаются после { $count } тактов отсчёта
       *[other] Дубли начинаются после { $count } такта отсчёта
    }
status-nothing-to-capture = На этой дорожке в последнее время ничего не играли.
status-capture-while-recording = Сначала остановите дубль: сохранить можно только то, что сыграно вне дубля.
status-inputs-not-listed = Не удалось получить список входов: { $reason }
status-devices-not-listed = Не удалось получить список устройств: { $reason }
status-recording-kept = { $reason }. Записанное сохранено и вернётся при следующем открытии проекта.
status-plugin-file-skipped = Файл плагина { $path } пропущен. { $reason }

## Account and sync

command-group-account = Аккаунт
command-account-connect = Подключиться к аккаунту…
command-account-disconnect = Отключить этот компьютер от аккаунта
command-account-send-code = Отправить код для входа
command-account-enter-code = Ввести код…
command-account-change-address = Использовать другой адрес почты
command-account-stop-signing-in = Прервать вход
command-project-keep-in-sync = Синхронизировать
command-project-keep-in-sync-description = Отправлять этот проект в аккаунт и получать изменения с других ваших компьютеров
command-project-sync-now = Синхронизировать сейчас
command-project-sync-now-description = Получить изменения с других компьютеров и отправить свои
command-project-bring-from-account = Скачать проект из аккаунта
process-synchronising = Синхронизация: { $name }
process-downloading-project = Скачивание: { $name }
process-sync-name = Синхронизация
settings-category-account = Аккаунт
settings-account = Ваш аккаунт
settings-account-hint = Подключите этот компьютер, чтобы синхронизировать проекты с другими вашими компьютерами. Morvalet полностью работает и без этого.
settings-account-not-connected = Не подключено
settings-account-connected = Подключено как { $email }
settings-account-connected-unknown = Подключено
settings-account-email = Ваш адрес почты
settings-account-email-hint = Morvalet присылает на этот адрес шестизначный код. Пароля нет, а для адреса без аккаунта аккаунт создаётся.
settings-account-code = Код из письма
settings-account-code-hint = Шесть цифр, которые Morvalet прислал вам на почту. Код действует один раз, 10 минут.
settings-account-send-code = Отправить код
settings-account-send-new-code = Отправить новый код
settings-account-change-address = Изменить адрес
settings-account-sign-in = Войти
settings-account-stop = Прервать
settings-account-sending = Отправка кода…
settings-account-code-sent = Код отправлен на { $email }
settings-account-checking = Проверка кода…
settings-account-sign-in-description = Введите адрес, с которым входите, и Morvalet пришлёт вам на почту шестизначный код. Пароля нет, а для адреса без аккаунта он будет создан. Чтобы делать музыку, аккаунт не нужен.
settings-account-sending-description = Аккаунт просят отправить код на почту. Можно прервать и изменить адрес.
settings-account-code-sent-description = Введите шесть цифр из письма. Код действует один раз, 10 минут. Если письмо не пришло, проверьте папку «Спам» или отправьте новый код.
settings-account-checking-description = Проверка введённого кода.
settings-account-disconnect = Отключить этот компьютер
settings-account-page = Открыть страницу аккаунта
settings-account-asking = Проверка тарифа…
settings-account-plan-until = Ваш тариф оплачен до { $date }.
settings-account-plan-ending = Ваш тариф заканчивается { $date } и не продлится.
settings-account-plan-payment-failed = Последний платёж не прошёл. Тариф действует до { $date }. Обновите карту на странице аккаунта.
settings-account-plan-active = Ваш тариф активен.
settings-account-plan-read-only = Ваш тариф закончился. Ваши проекты в облаке доступны только для чтения до { $date }, потом будут удалены. Проекты на ваших компьютерах не затрагиваются.
settings-account-plan-read-only-undated = Ваш тариф закончился. Ваши проекты в облаке доступны только для чтения 30 дней, потом будут удалены. Проекты на ваших компьютерах не затрагиваются.
settings-account-plan-none = У вас нет тарифа, поэтому ничего не синхронизируется. Его можно выбрать на странице аккаунта.
settings-account-plan-unchecked = Morvalet не смог сейчас проверить ваш тариф. Он спросит снова через минуту.
settings-account-space = Занято { $used } ГБ из { $allowed } ГБ.
settings-account-session-only = На этом компьютере нет надёжного места для вашего ключа, поэтому вы остаётесь подключены до выхода из Morvalet. В следующий раз подключитесь снова.
settings-account-trouble-keeper = Morvalet не смог открыть хранилище паролей этого компьютера. Разблокируйте или запустите его, затем подключитесь снова.
settings-account-trouble-removed = Этот компьютер удалён из вашего аккаунта, поэтому он отключён. Подключите его снова, чтобы продолжить.
settings-account-trouble-address = Это не похоже на адрес почты. Проверьте его и попробуйте снова.
settings-account-trouble-code-shape = Код — это шесть цифр, как в письме.
settings-account-trouble-code-expired = Этот код истёк или уже использован. Отправьте новый код.
settings-account-trouble-attempts = Слишком много неверных попыток для этого кода. Отправьте новый код.
settings-account-trouble-wrong-code = Этот код неверен. Проверьте письмо и попробуйте снова.
settings-account-trouble-wrong-code-tries =
    { $count ->
        [one] Этот код неверен. Осталась { $count } попытка.
        [few] Этот код неверен. Осталось { $count } попытки.
        [many] Этот код неверен. Осталось { $count } попыток.
       *[other] Этот код неверен. Осталось { $count } попытки.
    }
settings-account-trouble-too-many-requests = Сейчас слишком много кодов или попыток. Подождите немного и попробуйте снова.
settings-account-trouble-just-sent = Код только что отправлен. Подождите полминуты, потом отправьте новый.
settings-account-trouble-too-many = К вашему аккаунту уже подключено десять компьютеров. Удалите один на странице аккаунта, затем подключите этот.
settings-account-trouble-refused = Ваш аккаунт не принял этот компьютер. Попробуйте снова, а если это повторяется, напишите нам.
settings-account-trouble-offline = Morvalet не смог связаться с вашим аккаунтом. Проверьте подключение и попробуйте снова.
settings-account-trouble-too-old = Эта версия Morvalet слишком старая для подключения. Обновите Morvalet и попробуйте снова.
settings-account-trouble-no-service = Эта копия Morvalet собрана без службы учётных записей, поэтому подключаться не к чему. С вашим соединением всё в порядке, а для музыки учётная запись не нужна.
settings-keep-in-sync = Синхронизировать этот проект
settings-keep-in-sync-hint = Отправляет этот проект в аккаунт и получает изменения с других ваших компьютеров. Выключено, пока вы это не включите.
settings-keep-in-sync-description = Отправляет этот проект в аккаунт и получает изменения с других ваших компьютеров. Синхронизация выключена для каждого проекта, пока вы её не включите, и каждый проект занимает место в вашем аккаунте.
settings-keep-in-sync-no-project = Откройте проект, чтобы выбрать, синхронизировать ли его.
settings-account-free-description = Делать музыку в Morvalet бесплатно, и для этого никогда не нужны ни аккаунт, ни подключение. Тариф нужен только для синхронизации. Если тариф закончится, ваши проекты останутся на ваших компьютерах, а копия в облаке 30 дней будет доступна только для чтения, а затем удалена.
status-account-connected = Этот компьютер подключён к вашему аккаунту.
status-account-disconnected = Этот компьютер отключён от вашего аккаунта. Ваши проекты остались как были.
status-account-removed = Этот компьютер удалён из вашего аккаунта, поэтому он отключён. Подключите его снова в настройках, чтобы продолжить.
status-sync-needs-a-saved-project = Сохраните проект, прежде чем синхронизировать его.
status-sync-chosen-not-connected = Сначала подключитесь к аккаунту, затем включите синхронизацию проекта.
status-sync-on = Этот проект синхронизируется.
status-sync-off = Этот проект больше не синхронизируется.
status-sync-not-kept = Не удалось сохранить настройку синхронизации.
status-sync-done =
    { $name } синхронизирован. Получено изменений: { $received ->
        [0] нет
        [one] { $received }
        [few] { $received }
        [many] { $received }
       *[other] { $received }
    }. Отправлено изменений: { $sent ->
        [0] нет
        [one] { $sent }
        [few] { $sent }
        [many] { $sent }
       *[other] { $sent }
    }.
status-sync-up-to-date = { $name } в актуальном состоянии.
status-sync-offline = Morvalet не может связаться с вашим аккаунтом. Продолжайте работать: проект синхронизируется, когда вы снова будете в сети.
status-download-done = { $name } скачан.
status-download-failed = { $name } не скачан: { $reason }
status-download-one-at-a-time = Одна загрузка за раз: дождитесь окончания другой.
status-download-unavailable = Эта копия Morvalet не может скачивать проекты из учётной записи, поэтому ничего не скачано.
download-reason-offline = Morvalet не смог связаться с вашим аккаунтом.
download-reason-removed = Этот компьютер удалён из вашего аккаунта.
download-reason-no-plan = Для скачивания нужен тариф.
download-reason-update = Проекту нужен более новый Morvalet.
download-reason-gone = Проекта больше нет в вашем аккаунте.
download-reason-damaged = Проект в вашем аккаунте повреждён.
download-reason-disk = Не удалось записать его на этот компьютер.
download-reason-other = Что-то пошло не так.
sync-paused-no-plan = У вашего аккаунта нет тарифа, поэтому этот проект не синхронизируется. Выберите тариф на странице аккаунта. Ваша работа на этом компьютере не затронута.
sync-paused-read-only = Ваш тариф закончился, поэтому изменения отсюда не отправляются. Ваша копия в облаке доступна только для чтения до { $date }. Продлите тариф на странице аккаунта, чтобы продолжить.
sync-paused-read-only-undated = Ваш тариф закончился, поэтому изменения отсюда не отправляются. Продлите тариф на странице аккаунта, чтобы продолжить.
sync-paused-full = Ваше место в облаке заполнено: { $used } ГБ из { $allowed } ГБ. Освободите часть на странице аккаунта или выключите «Синхронизировать» для проекта, который там не нужен.
sync-paused-full-unknown = Ваше место в облаке заполнено. Освободите часть на странице аккаунта или выключите «Синхронизировать» для проекта, который там не нужен.
sync-paused-studio-too-old = Эта версия Morvalet слишком старая для синхронизации. Обновите Morvalet, чтобы продолжить.
sync-paused-gone = Этого проекта больше нет в вашем аккаунте, поэтому он больше не синхронизируется.
sync-paused-another-song = У другой песни в вашем аккаунте такой же идентификатор, как у этого проекта, поэтому этот проект больше не синхронизируется.
sync-paused-limit = Ваш аккаунт достиг предела по проектам или записям. Удалите на странице аккаунта то, что вам больше не нужно.
sync-paused-damaged = То, что ваш аккаунт прислал для этого проекта, не прошло проверку, поэтому ничего из этого не использовано. Ваш проект не изменён. Попробуйте «Синхронизировать сейчас» ещё раз.
sync-paused-newer = Этот проект сохранён более новым Morvalet. Обновите Morvalet, чтобы синхронизировать его.
sync-paused-second-line = Похоже, этот проект восстановлен из резервной копии или скопирован и затем изменён отдельно. Ничего не отправлено и ничего не потеряно. Выключите «Синхронизировать» или откройте проект на компьютере, на котором он создан.
sync-paused-disk = Синхронизация не смогла использовать файлы этого проекта: { $reason }
sync-paused-refused = Ваш аккаунт не принял обновление от Morvalet ({ $reason }). Ваш проект не изменён. Попробуйте «Синхронизировать сейчас» ещё раз, а если это повторяется, напишите нам.
start-cloud-in-account = В вашем аккаунте
start-account-sign-in = Войти
start-account-signing-in = Вход…
start-account-signing-in-description = Завершите вход в настройках.
start-account-sign-in-description = Подключите этот компьютер к аккаунту, чтобы проекты были одинаковыми на всех ваших компьютерах. Чтобы делать музыку, аккаунт не нужен.
start-account-menu = Ваш аккаунт
start-cloud-download = Скачать
start-cloud-downloading = Скачивание…
start-cloud-downloading-percent = Скачивание { $percent } %
