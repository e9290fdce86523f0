# Ukrainian translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Відтворити
transport-stop = Стоп
transport-return-to-start = На початок
transport-loop = Цикл
transport-metronome = Метроном
transport-tempo = Темп
transport-position = Позиція

## Tracks

track-mute = Заглушити
track-solo = Соло
track-arm = До запису
track-arm-description = Натисніть, щоб підготувати доріжку до запису. Натисніть «Запис», щоб почати дубль.
track-arm-notes-description = Натисніть, щоб ноти, які ви граєте, записувалися на цю доріжку після натискання «Запис».
track-armed = Готова до запису
track-armed-description = Доріжка записує, коли ви натискаєте «Запис». Натисніть, щоб вона перестала записувати.
track-recording = Іде запис
track-recording-description = Ця доріжка зараз записує. Зупиніть транспорт, щоб зберегти дубль.
track-volume = Гучність
track-pan = Панорама
track-add = Додати

## Common

menu-project = Меню проєкту
action-undo = Скасувати
action-redo = Повторити
settings-interface-size = Розмір інтерфейсу
settings-animations = Анімація
learn-more = Докладніше

## With arguments

clips-selected =
    { $count ->
        [one] Вибрано { $count } кліп
        [few] Вибрано { $count } кліпи
        [many] Вибрано { $count } кліпів
       *[other] Вибрано { $count } кліпа
    }
loading-instrument = Завантаження: { $instrument } · { $percent } %

## Areas of the studio

view-browser = Браузер
view-timeline = Шкала часу
view-editor = Редактор
view-inspector = Інспектор
view-mixer = Мікшер
view-piano-roll = Піаноролл
view-launcher = Запуск кліпів
view-devices = Пристрої
view-not-built = Ще не готово
editor-tab-notes = Ноти
editor-tab-mixer = Мікшер
editor-tab-keyboard = Клавіатура
panel-drag-to-open = Потягніть, щоб відкрити

## Menus

menu-group-project = Проєкт
menu-group-studio = Студія

## Commands

command-transport-toggle = Відтворити або зупинити
command-transport-home = На початок
command-transport-loop = Увімкнути або вимкнути цикл
command-marker-add = Додати маркер
command-transport-next-marker = Наступний маркер
command-transport-previous-marker = Попередній маркер
command-transport-tempo-change = Змінити темп біля курсора відтворення…
status-tempo-change-at-start = Власний темп пісні задається в транспорті; зміна темпу ставиться після початку.
marker-name = Маркер { $number }
command-marker-remove = Видалити маркер
command-transport-loop-selection = Зациклити виділене
status-loop-needs-clips = Виберіть кліпи, щоб зациклити їх.
command-transport-metronome = Увімкнути або вимкнути метроном
command-transport-count-in = Відлік
command-transport-tap-tempo = Відстукати темп
command-mixer-mono = Слухати в моно
command-mixer-forget-overs = Рахувати перевантаження з нуля
command-history-undo = Скасувати
command-history-redo = Повторити
command-project-save = Зберегти проєкт
command-project-open = Відкрити проєкт…
command-project-open-file = Відкрити файл проєкту…
command-project-save-copy = Зберегти проєкт як файл…
command-project-save-copy-description = Один файл .morvalet з проєктом і його записами
command-project-create-shortcut = Створити ярлик…
command-project-create-shortcut-description = Маленький файл, що відкриває цей проєкт подвійним клацанням, хоч куди ви його покладете
command-project-export-all = Експортувати всі проєкти…
command-project-show-projects = Показати проєкти на диску
command-project-rename-listed = Перейменувати
command-project-export-listed = Експортувати…
command-project-show-listed = Показати на диску
command-project-delete-listed = Видалити
command-project-restore-listed = Повернути
command-project-import-audio = Завантажити аудіо…
command-project-import = Імпортувати з іншої програми…
command-project-import-description = Створює новий проєкт із файлу MIDI, сету Ableton Live або проєкту FL Studio; сам файл лишається як є
command-project-import-report = Що змінилося під час імпорту
command-project-new = Новий проєкт
command-project-open-demo = Відкрити демопроєкт
command-project-close = Закрити проєкт
command-project-export = Експортувати мікс…
command-project-export-midi = Експортувати ноти в MIDI
command-project-export-midi-description = Ноти пісні для іншої програми, по доріжці на партію, разом зі свінгом
command-track-add-synth = Додати доріжку синтезатора
command-track-add-drums = Додати доріжку ударних
command-track-add-audio = Додати аудіодоріжку
command-track-remove = Видалити доріжку
command-track-duplicate = Дублювати доріжку
track-name-copy = { $name } копія
command-track-group = Згрупувати доріжки
command-track-group-description = Розміщує вибрані доріжки під однією груповою доріжкою, яка зводить їх разом
command-track-shared-reverb = Додати спільний ревербератор
command-track-shared-reverb-description = Додає одну доріжку ревербератора, на яку посилають інші доріжки, щоб вони звучали в одному приміщенні
track-name-group = Група
track-name-shared-reverb = Спільний ревербератор
command-track-arm = Підготувати доріжку до запису
command-track-capture-played = Зберегти зігране
command-track-capture-played-description = Робить кліп із нот, які ви щойно зіграли, хоча запис не йшов
command-edit-copy = Копіювати
command-edit-cut = Вирізати
command-edit-paste = Вставити
command-edit-deselect = Зняти виділення
command-view-browser = Показати або сховати браузер
command-view-inspector = Показати або сховати інспектор
command-view-bottom-panel = Показати або сховати нижню панель
command-view-shortcuts = Сполучення клавіш…
command-view-settings = Налаштування…
command-view-palette = Палітра команд
command-note-input-toggle = Увімкнути або вимкнути музичну клавіатуру

## Status bar

status-ready = Готово
status-last-edit = Остання зміна: { $edit }
status-audio-off = Звук вимкнено · натисніть { $key }
status-saved = Збережено
process-loading-instrument = Завантаження: { $instrument }
process-saving = Збереження проєкту
process-exporting = Експорт: { $name }
process-instruments-missing = Теку інструментів не знайдено
status-not-built = { $name } ще не готово
status-audio-not-opened = Звук вимкнено, пристрій не відкрився: { $reason }
status-audio-dropouts =
    { $count ->
        [one] { $count } збій звуку
        [few] { $count } збої звуку
        [many] { $count } збоїв звуку
       *[other] { $count } збою звуку
    }
status-audio-lost = Аудіопристрій зник · натисніть пробіл, щоб під’єднатися знову
process-instrument-unusable = Не вдалося прочитати файли інструмента
process-installing-instrument = Завантаження з мережі: { $instrument }
process-instrument-unreachable = Бібліотека інструментів недоступна
process-catalogue-unreachable = Бібліотека інструментів не в мережі
process-catalogue-newer = Бібліотеці інструментів потрібен новіший Morvalet
process-catalogue-newer-description = Список інструментів зроблено для новішого Morvalet. Оновіть Morvalet, щоб побачити його повністю.
process-cancel = Скасувати

## New tracks

track-name-synth = Синтезатор
track-name-drums = Ударні
track-name-audio = Аудіо
track-add-audio-description = Нова доріжка для записів і аудіофайлів

## Settings menu

settings-technical-details = Технічні подробиці
settings-animations-on = Увімкнена
settings-animations-reduced = Зменшена
settings-animations-off = Вимкнена
settings-size-smaller = Менше
settings-size-larger = Більше

## Editing commands

clip-duplicate = Дублювати
clip-split = Розрізати
edit-delete = Видалити
note-quantize = Квантувати ноти
note-humanize = Олюднити ноти
edit-select-all = Виділити все

## Arrangement

arrangement-tracks = Доріжки
arrangement-duplicate = Дублювати
arrangement-split = Розрізати біля курсора відтворення
arrangement-copy = Копіювати
arrangement-cut = Вирізати
arrangement-paste = Вставити
arrangement-delete = Видалити
clip-name-notes = Ноти
clip-name-take = Дубль
clip-name-capture = Зігране

## Note editor

note-editor-quantize = Квантувати
note-editor-humanize = Олюднити
note-editor-velocity = Сила натискання
note-editor-grid = Сітка
note-editor-strength = Сила
note-editor-swing = Свінг
note-editor-swing-description = Свінг пісні: кожна друга шістнадцята звучить пізніше, аж до тріолі при 100 %
note-editor-key = Тональність
note-editor-key-none = Без тональності
note-editor-key-description = Тональність пісні. Ноти поза нею затінені, а гама показує, які ноти пасують.
note-editor-key-style = Вид гами
note-editor-layout = Розкладка
note-editor-steps-unavailable = Забагато кроків, щоб показати їх педами. Виберіть крупнішу сітку або перейдіть до піаноролу.
note-editor-nothing-open = Двічі клацніть кліп, щоб редагувати його ноти.
note-editor-audio-clip = Цей кліп — запис; у ньому немає нот для редагування.
note-editor-empty-clip = Нот поки немає. Двічі клацніть, щоб додати ноту.
note-editor-notes =
    { $count ->
        [one] { $count } нота
        [few] { $count } ноти
        [many] { $count } нот
       *[other] { $count } ноти
    }
note-editor-selected = Вибрано: { $count }

## Panels

inspector-empty = Виберіть доріжку, щоб побачити її налаштування.
inspector-section-mix = Мікс
inspector-section-instrument = Інструмент
inspector-kind-instrument = Інструментальна доріжка
inspector-kind-audio = Аудіодоріжка
inspector-kind-group = Групова доріжка
inspector-kind-master = Мастер
track-color = Колір
track-rename = Перейменувати
track-volume-description = Наскільки гучно доріжка звучить у міксі. Скидання повертає 0 дБ.
track-pan-description = Де доріжка стоїть між лівим і правим каналом. Скидання повертає в центр.
send-to = на { $track }
send-level-description = Скільки цієї доріжки йде на іншу доріжку. Потягніть, щоб змінити.
instrument-synth = Синтезатор
instrument-synth-drums = Синтезаторні ударні
instrument-none = Без інструмента
instrument-group-synth = Синтезатор
instrument-group-plugins = Плагіни
instrument-group-drums = Ударні й перкусія
instrument-not-in-catalogue = Цього інструмента немає в каталозі на цьому комп’ютері
instrument-state-available = Записи завантажаться, коли студія ввімкне звук.
instrument-state-loading = Завантаження записів · { $percent } %
instrument-state-ready = Готово
instrument-state-not-installed = Поки немає на цьому комп’ютері. Записи завантажаться, коли його зіграє якась доріжка.
instrument-state-installing = Завантаження записів з мережі · { $percent } %
instrument-state-unreachable = Бібліотека інструментів недоступна. Доріжка мовчить, доки вона не стане доступною; студія продовжує спроби.
instrument-state-failed = Не вдалося завантажити записи. Доріжка мовчить.
synth-cutoff = Зріз
synth-cutoff-description = Наскільки яскравий звук: нижче — зрізає високі частоти.
synth-resonance = Резонанс
synth-resonance-description = Піднімає частоти біля зрізу, для різкішого, дзвінкого тону.
synth-envelope = Обвідна
synth-envelope-description = Як гучність змінюється протягом кожної ноти: атака, спад, утримання і згасання.
synth-attack = Атака
synth-attack-description = Скільки часу потрібно ноті, щоб після початку дійти до повної гучності.
synth-decay = Спад
synth-decay-description = Скільки часу потрібно ноті, щоб опуститися з повної гучності до рівня утримання.
synth-sustain = Утримання
synth-sustain-description = Рівень, на якому лишається утримувана нота.
synth-release = Згасання
synth-release-description = Як довго звук стихає після закінчення ноти.
synth-detune = Розладнання
synth-detune-description = Трохи розводить голоси за висотою для повнішого звуку.
synth-saw = Пилка
synth-square = Меандр
synth-triangle = Трикутник
synth-sine = Синус
drums-decay = Спад
drums-decay-description = Як довго звучить кожен барабан, перш ніж стихнути.
drums-tone = Тон
drums-tone-description = Темніші або яскравіші ударні.
mixer-empty = Доріжок поки немає.
mixer-master = Мастер
keyboard-musical-typing = Музична клавіатура
keyboard-musical-typing-description = Грайте на вибраній доріжці з клавіатури комп’ютера. Поки вона ввімкнена, літерні клавіші — це ноти, а не сполучення клавіш.
keyboard-no-instrument = Виберіть інструментальну доріжку, щоб грати на ній
keyboard-octave = Октава
keyboard-range = { $lowest } — { $highest }
keyboard-dynamics = Динаміка
keyboard-dynamics-description = Наскільки сильно б’ють клавіші комп’ютера. Стрілки вгору і вниз змінюють її, Shift додає акцент.
keyboard-pedal = Педаль
keyboard-pedal-description = Утримуйте Tab, поки ввімкнена музична клавіатура. MIDI-клавіатура використовує свою педаль.
keyboard-midi-none = MIDI-клавіатуру не знайдено
browser-tab-samples = Семпли
browser-tab-project = Проєкт
browser-import = Завантажити аудіо…
browser-import-description = Розміщує їх на вибраній аудіодоріжці біля курсора відтворення або на новій.
browser-library-link = Знайти семпли в бібліотеці
browser-no-recordings = Завантажені аудіофайли з’являються тут. Працюють WAV, MP3, FLAC і OGG.
browser-empty-project = Доріжок поки немає.
browser-clip-count =
    { $count ->
        [one] { $count } кліп
        [few] { $count } кліпи
        [many] { $count } кліпів
       *[other] { $count } кліпа
    }

## Palette and dialogs

palette-placeholder = Виконати команду
palette-no-match = Немає команди, що відповідає «{ $query }». Тут доступна будь-яка функція: якщо її немає, її ще не існує.
palette-count =
    { $count ->
        [one] команда
        [few] команди
        [many] команд
       *[other] команди
    }
palette-count-more = команд, прокрутіть, щоб побачити більше
palette-move = перейти
palette-run = Виконати
command-group-transport = Транспорт
command-group-history = Проєкт
command-group-project = Проєкт
command-group-track = Доріжка
command-group-clip = Кліп
command-group-edit = Редагування
command-group-note = Ноти
command-group-view = Вигляд
command-group-note-input = Клавіатура
command-group-marker = Маркери
command-group-mixer = Мікшер
command-group-idea = Проєкт
dialog-done = Готово
settings-title = Налаштування
settings-category-interface = Інтерфейс
settings-category-audio = Звук
settings-category-updates = Оновлення
settings-category-privacy = Приватність
settings-category-storage = Сховище
settings-theme = Тема
settings-theme-previous = Попередня тема
settings-theme-next = Наступна тема
settings-appearance-system = Системна
settings-appearance-light = Світла
settings-appearance-dark = Темна
settings-theme-description = Кольори, розміри тексту й кути. Кожна тема має світлий і темний бік; із «Системною» студія змінює бік разом із вашим комп’ютером. Власні теми — це файли TOML у теці тем.
settings-open-themes-folder = Відкрити теку тем
settings-theme-not-toml = { $theme }: рядок { $line } — не TOML, тому замість неї показано тему Morvalet.
settings-theme-newer = { $theme } зроблено для новішого Morvalet, тому замість неї показано тему Morvalet.
settings-theme-missing = { $theme } більше немає в теці тем, тому замість неї показано тему Morvalet.
settings-theme-not-applied = Не застосовано з { $theme }: { $names }.
status-themes-folder-not-opened = Не вдалося відкрити теку тем: { $reason }
settings-check-for-updates = Повідомляти, коли виходить новіша версія
settings-show-notices = Показувати сповіщення від Morvalet
settings-publisher-description = Хто зробив цю тему.
settings-show-activity-in-discord = Показувати в Discord, що я роблю музику
settings-show-activity-in-discord-description = Дозволяє месенджеру показувати, що ви робите музику в Morvalet.
settings-show-project-in-discord = Показувати назву, темп і тональність проєкту
settings-show-project-in-discord-description = Коли вимкнено, видно лише, що ви робите музику; коли ввімкнено, видно ще назву, темп і тональність відкритого проєкту, тож не вмикайте це для пісні, яка ще не оприлюднена.
offer-discord-title = Показувати в Discord, що ви робите музику?
offer-discord-sentence = У вашому профілі Discord було б написано «Робить музику» і скільки часу. Назви проєктів лишаються прихованими.
offer-discord-accept = Показувати
offer-discord-decline = Ні, дякую
settings-interface-size-description = Робить текст, елементи керування й відступи разом більшими або меншими. Запам’ятовується на цьому комп’ютері; розташування елементів для ширини вашого вікна не змінюється.
settings-language = Мова
settings-language-description = Мова текстів студії. «Системна» слідує мові цього комп’ютера; зміна набуває чинності одразу.
language-system = Системна
language-name = Українська
settings-animations-description = Меню, панелі й індикатори ненадовго рухаються, щоб показати, звідки що з’являється. «Зменшена» лишає тільки зміну кольорів; «Вимкнена» зупиняє весь рух і трохи заощаджує час процесора.
settings-technical-details-description = Показує навантаження процесора на панелі транспорту, а частоту дискретизації й затримку — у рядку стану. Типово вимкнено: звуку, що працює, цифри не потрібні.
settings-input = Вхід для запису
settings-input-default = Системний типовий
settings-input-previous = Попередній вхід
settings-input-next = Наступний вхід
settings-input-monitoring = Чути вхід, поки доріжка готова до запису
settings-input-description = Дублі записуються з цього входу. Прослуховування відтворює те, що він вловлює, через готову до запису доріжку з її рівнем; типово вимкнено, бо мікрофон, що чує колонки, починає завивати.
settings-motion-on = Увімкнена
settings-motion-reduced = Зменшена
settings-motion-off = Вимкнена
shortcuts-title = Сполучення клавіш
shortcuts-taken = { $key } уже виконує { $command }. Використати тут? У { $command } не залишиться сполучення.
shortcuts-use-here = Використати тут
shortcuts-keep-there = Залишити там
shortcuts-refused-tab = Tab перемикає елементи керування і не може бути сполученням
shortcuts-press-keys = Натисніть клавіші…
shortcuts-no-key = Немає
shortcuts-change = Змінити
shortcuts-reset = Скинути
shortcuts-clear = Видалити сполучення
shortcuts-reset-all = Скинути всі
export-title = Експорт міксу
export-range = Діапазон
export-whole-song = Уся пісня
export-loop = Діапазон циклу
export-format = WAV, 48 кГц стерео
export-24-bit = 24 біти
export-32-bit-float = 32 біти з рухомою комою
export-start = Експортувати
export-starting = Запуск…
export-done = Збережено як { $path }
export-cancelled = Експорт скасовано, нічого не збережено
project-import-title = Імпорт: { $name }
project-import-report-title = Що змінилося в { $name }
project-import-summary = { $tracks }, { $notes }, { $tempo } BPM, { $signature }
project-import-summary-recordings = { $tracks }, { $notes }, { $recordings }, { $tempo } BPM, { $signature }
project-import-count-tracks =
    { $count ->
        [one] { $count } доріжка
        [few] { $count } доріжки
        [many] { $count } доріжок
       *[other] { $count } доріжки
    }
project-import-count-recordings =
    { $count ->
        [one] { $count } запис
        [few] { $count } записи
        [many] { $count } записів
       *[other] { $count } запису
    }
project-import-parts = Виберіть, що грає кожну партію
project-import-parts-chosen = Що тепер грає кожну партію
project-import-left-behind = Що не переноситься
project-import-left-behind-report = Що не перенесено
project-import-note = Створює новий проєкт. Файл лишається як є.
project-import-import = Імпортувати
project-import-importing = Імпорт…
project-import-cancel = Скасувати
project-import-close = Закрити
project-import-description = Створює з цього файлу новий проєкт із вибраними тут звуками.
project-import-part-notes =
    { $count ->
        [one] { $count } нота
        [few] { $count } ноти
        [many] { $count } нот
       *[other] { $count } ноти
    }
project-import-part-asks = { $notes }, потребує { $sound }
project-import-part-had = { $notes }, грає { $sound }
project-import-part-had-missing = { $notes }, грає { $sound }, якого немає на цьому комп’ютері
project-import-sound-drums = Ударні General MIDI
project-import-sound-none = Ці ноти ніхто не грає
project-import-signature-changes =
    { $count ->
        [one] Розмір у пісні змінюється { $count } раз; у проєкту він один, тому взято перший.
        [few] Розмір у пісні змінюється { $count } рази; у проєкту він один, тому взято перший.
        [many] Розмір у пісні змінюється { $count } разів; у проєкту він один, тому взято перший.
       *[other] Розмір у пісні змінюється { $count } раза; у проєкту він один, тому взято перший.
    }
project-import-signature-not-kept = Пісня в розмірі { $signature }, якого проєкт не підтримує, тому тут вона в 4/4. Ноти лишаються на своїх місцях.
project-import-tempo-not-kept = Темп { $tempo } BPM поза діапазоном проєкту, тому триває попередній темп.
project-import-pedal = Педаль сустейну не переноситься, тому утримувані ноти закінчуються раніше: { $tracks }.
project-import-expression = Пітч-бенди й тиск не переносяться: { $tracks }.
project-import-sound-changes = Ці партії змінюють звук посередині; вони зберігають перший звук: { $tracks }.
project-import-lyrics = Текст пісні не переноситься.
project-import-notes-ended =
    { $count ->
        [one] { $count } нота не мала кінця у файлі, тому вона закінчується там, де її доріжка.
        [few] { $count } ноти не мали кінця у файлі, тому вони закінчуються там, де їхні доріжки.
        [many] { $count } нот не мали кінця у файлі, тому вони закінчуються там, де їхні доріжки.
       *[other] { $count } ноти не мали кінця у файлі, тому вони закінчуються там, де їхні доріжки.
    }
project-import-cut-short = Файл уривається зарано. Усе до цього місця тут.
project-import-track-left-out = { $track } не вдалося створити, тому її пропущено.
project-import-clip-left-out = { $track }: кліп { $clip } не вдалося розмістити, тому його пропущено.
project-import-curve-left-out = { $track }: автоматизацію фейдера або панорами не вдалося зберегти.
project-import-fader-not-kept = { $track }: фейдер стояв поза діапазоном доріжки, тому він на звичайному рівні.
project-import-effects = Пропущені ефекти на { $track }: { $effects }.
project-import-returns = Зворотні доріжки не переносяться, разом з їхніми ефектами й посилами на них: { $tracks }.
project-import-session-left-out =
    { $count ->
        [one] { $count } кліп у вигляді Session не переноситься.
        [few] { $count } кліпи у вигляді Session не переносяться.
        [many] { $count } кліпів у вигляді Session не переносяться.
       *[other] { $count } кліпа у вигляді Session не переносяться.
    }
project-import-session-laid-out =
    { $count ->
        [1] Пісня була у вигляді Session, тому її єдиний кліп розміщено на шкалі часу.
        [one] Пісня була у вигляді Session, тому її { $count } кліп розкладено сцена за сценою.
        [few] Пісня була у вигляді Session, тому її { $count } кліпи розкладено сцена за сценою.
        [many] Пісня була у вигляді Session, тому її { $count } кліпів розкладено сцена за сценою.
       *[other] Пісня була у вигляді Session, тому її { $count } кліпа розкладено сцена за сценою.
    }
project-import-device-curves = Автоматизація ефектів, посилів і головного фейдера не переноситься: { $tracks }.
project-import-clip-curves = Автоматизація, намальована всередині кліпів, не переноситься: { $tracks }.
project-import-muted-clips =
    { $count ->
        [one] { $count } вимкнений кліп не переноситься.
        [few] { $count } вимкнені кліпи не переносяться.
        [many] { $count } вимкнених кліпів не переносяться.
       *[other] { $count } вимкненого кліпа не переносяться.
    }
project-import-tempo-glides = Темп у пісні змінюється плавно; тут він змінюється щаблями, на кожній долі.
project-import-warping =
    { $count ->
        [one] { $count } кліп змінює швидкість протягом запису; тут у нього одна швидкість.
        [few] { $count } кліпи змінюють швидкість протягом записів; тут у кожного одна швидкість.
        [many] { $count } кліпів змінюють швидкість протягом записів; тут у кожного одна швидкість.
       *[other] { $count } кліпа змінюють швидкість протягом записів; тут у кожного одна швидкість.
    }
project-import-pitch =
    { $count ->
        [one] { $count } кліп зсунуто за висотою більше ніж на дві октави або на центи; тут цей зсув пропущено.
        [few] { $count } кліпи зсунуто за висотою більше ніж на дві октави або на центи; тут цей зсув пропущено.
        [many] { $count } кліпів зсунуто за висотою більше ніж на дві октави або на центи; тут цей зсув пропущено.
       *[other] { $count } кліпа зсунуто за висотою більше ніж на дві октави або на центи; тут цей зсув пропущено.
    }
project-import-repeats = { $track }: кліп { $clip } повторюється надто багато разів, щоб виписати його повністю, тому він грає один раз.
project-import-recording-missing =
    { $count ->
        [one] { $name } не знайдено, тому його кліп пропущено.
        [few] { $name } не знайдено, тому його { $count } кліпи пропущено.
        [many] { $name } не знайдено, тому його { $count } кліпів пропущено.
       *[other] { $name } не знайдено, тому його { $count } кліпа пропущено.
    }
project-import-recording-not-audio = { $name } у форматі, який ця студія не читає, тому його кліпи пропущено.
project-import-recording-too-large = { $name } завеликий для перенесення, тому його кліпи пропущено.
project-import-recording-not-stored = { $name } не вдалося скопіювати в проєкт, тому його кліпи пропущено.
project-import-plugin-settings = Ці плагіни переносяться з налаштуваннями за замовчуванням; те, що було налаштовано всередині них, не переноситься: { $plugins }.
project-import-patterns-laid-out =
    { $count ->
        [1] Пісню жодного разу не розміщено в плейлисті, тому її єдиний патерн поставлено на початок.
        [one] Пісню жодного разу не розміщено в плейлисті, тому її { $count } патерн розкладено один за одним.
        [few] Пісню жодного разу не розміщено в плейлисті, тому її { $count } патерни розкладено один за одним.
        [many] Пісню жодного разу не розміщено в плейлисті, тому її { $count } патернів розкладено один за одним.
       *[other] Пісню жодного разу не розміщено в плейлисті, тому її { $count } патерна розкладено один за одним.
    }
project-import-muted-clips-kept =
    { $count ->
        [one] { $count } кліп був заглушений у плейлисті; тут він грає.
        [few] { $count } кліпи були заглушені в плейлисті; тут вони грають.
        [many] { $count } кліпів були заглушені в плейлисті; тут вони грають.
       *[other] { $count } кліпа були заглушені в плейлисті; тут вони грають.
    }
project-import-automation-clips =
    { $count ->
        [one] { $count } кліп автоматизації не переноситься.
        [few] { $count } кліпи автоматизації не переносяться.
        [many] { $count } кліпів автоматизації не переносяться.
       *[other] { $count } кліпа автоматизації не переносяться.
    }
project-import-arrangements =
    { $count ->
        [one] Ще { $count } аранжування не переноситься; переноситься перше.
        [few] Ще { $count } аранжування не переносяться; переноситься перше.
        [many] Ще { $count } аранжувань не переносяться; переноситься перше.
       *[other] Ще { $count } аранжування не переносяться; переноситься перше.
    }
project-import-notes-outside =
    { $count ->
        [one] { $count } нота зависока для проєкту і не переноситься.
        [few] { $count } ноти зависокі для проєкту і не переносяться.
        [many] { $count } нот зависокі для проєкту і не переносяться.
       *[other] { $count } ноти зависокі для проєкту і не переносяться.
    }
project-import-mixer = Рівні, панорама й маршрутизація мікшера не переносяться, як і те, що було налаштовано на кожному каналі: рівень, панорама, фільтр, затримка, арпеджіо, обвідні, розтягування та зсув у часі. Кожна доріжка починається зі свого звичного рівня.
project-import-grooves =
    { $count ->
        [one] { $count } кліп грав за грувом; тут він грає рівно, тому змінюються таймінг і акценти.
        [few] { $count } кліпи грали за грувом; тут вони грають рівно, тому змінюються таймінг і акценти.
        [many] { $count } кліпів грали за грувом; тут вони грають рівно, тому змінюються таймінг і акценти.
       *[other] { $count } кліпа грали за грувом; тут вони грають рівно, тому змінюються таймінг і акценти.
    }
project-import-chance =
    { $count ->
        [one] { $count } нота грала випадково або зі змінною силою натискання; тут вона грає щоразу, як записано.
        [few] { $count } ноти грали випадково або зі змінною силою натискання; тут вони грають щоразу, як записано.
        [many] { $count } нот грали випадково або зі змінною силою натискання; тут вони грають щоразу, як записано.
       *[other] { $count } ноти грали випадково або зі змінною силою натискання; тут вони грають щоразу, як записано.
    }
project-import-timing-offset = Ці доріжки грали раніше або пізніше долі; тут вони точно на ній: { $tracks }.
project-import-split-pan = Ліва й права сторони цих доріжок були розведені панорамою; тут у кожної одна панорама: { $tracks }.
project-import-crossfader = Кросфейдер не переноситься, тому ці доріжки грають на повному рівні: { $tracks }.
project-import-routing = Ці доріжки були спрямовані не на головний вихід; тут вони йдуть просто на нього: { $tracks }.
project-import-takes = Дублі, не вибрані для пісні, не переносяться: { $tracks }.
project-import-curves-straightened = Вигнуті рухи фейдерів і фейди тут стають прямими лініями: { $tracks }.
project-import-main-pan = Уся пісня була зміщена в панорамі; тут вона стоїть посередині.
project-import-scene-tempos =
    { $count ->
        [one] { $count } сцена задавала свій темп або розмір; тут у пісні один.
        [few] { $count } сцени задавали свій темп або розмір; тут у пісні один.
        [many] { $count } сцен задавали свій темп або розмір; тут у пісні один.
       *[other] { $count } сцени задавали свій темп або розмір; тут у пісні один.
    }
project-import-controllers = Модуляція, експресія та інші рухи контролерів не переносяться, тому ці партії звучать простіше: { $tracks }.
project-import-system-messages =
    { $count ->
        [one] { $count } повідомлення для певного синтезатора не переноситься.
        [few] { $count } повідомлення для певного синтезатора не переносяться.
        [many] { $count } повідомлень для певного синтезатора не переносяться.
       *[other] { $count } повідомлення для певного синтезатора не переносяться.
    }
project-import-note-slides =
    { $count ->
        [one] { $count } нота зі слайдом починається тут сама по собі, а не ковзає від попередньої ноти.
        [few] { $count } ноти зі слайдом починаються тут самі по собі, а не ковзають від попередньої ноти.
        [many] { $count } нот зі слайдом починаються тут самі по собі, а не ковзають від попередньої ноти.
       *[other] { $count } ноти зі слайдом починаються тут самі по собі, а не ковзають від попередньої ноти.
    }
project-import-note-settings =
    { $count ->
        [one] Те, що було задано для { $count } ноти, не переноситься: панорама, точне підстроювання або модуляція.
        [few] Те, що було задано для { $count } нот, не переноситься: панорама, точне підстроювання або модуляція.
        [many] Те, що було задано для { $count } нот, не переноситься: панорама, точне підстроювання або модуляція.
       *[other] Те, що було задано для { $count } ноти, не переноситься: панорама, точне підстроювання або модуляція.
    }
project-import-tuning = Ці партії були налаштовані осторонь своїх нот; тут вони звучать як записано: { $tracks }.
project-import-song-tuning =
    { $count ->
        [one] Уся пісня була підстроєна на { $amount } цент; тут вона в концертному строї.
        [few] Уся пісня була підстроєна на { $amount } центи; тут вона в концертному строї.
        [many] Уся пісня була підстроєна на { $amount } центів; тут вона в концертному строї.
       *[other] Уся пісня була підстроєна на { $amount } цента; тут вона в концертному строї.
    }
project-import-swing = Свінг пісні не переноситься, тому її ноти звучать рівно.
project-import-pattern-curves =
    { $count ->
        [one] Автоматизація, записана в { $count } патерні, не переноситься.
        [few] Автоматизація, записана в { $count } патернах, не переноситься.
        [many] Автоматизація, записана в { $count } патернах, не переноситься.
       *[other] Автоматизація, записана в { $count } патерну, не переноситься.
    }
project-import-samples = { $track }: семпли, які вона грала, не переносяться. Її ноти тут, але їх гратиме { $sound }, тому звучатиме не як в оригіналі.
project-import-samples-unplayed = { $track }: семпли, які вона грала, не переносяться. Її ноти тут, але їх ніщо не грає, доки ви не виберете звук.
project-import-samples-off-kit =
    { $track }: семпли, які вона грала, не переносяться, а в { $sound } ударні є лише на кількох клавішах. { $count ->
        [one] { $count } з { $notes } не звучить.
        [few] { $count } з { $notes } не звучать.
        [many] { $count } з { $notes } не звучать.
       *[other] { $count } з { $notes } не звучать.
    }
project-import-samples-silent = { $track }: семпли, які вона грала, не переносяться, і жодна її нота не потрапляє на клавішу, де в { $sound } є барабан. Ви нічого не почуєте з цієї партії, доки не виберете інший звук.
project-import-off-kit =
    { $track }: у { $sound } ударні є лише на кількох клавішах. { $count ->
        [one] { $count } з { $notes } не звучить.
        [few] { $count } з { $notes } не звучать.
        [many] { $count } з { $notes } не звучать.
       *[other] { $count } з { $notes } не звучать.
    }
project-import-kit-silent = { $track }: жодна її нота не потрапляє на клавішу, де в { $sound } є барабан. Ви нічого не почуєте з цієї партії, доки не виберете інший звук.
project-import-newer = Збережено у { $version }, новішій версії, ніж знає ця студія. Порівняйте пісню з оригіналом.
project-import-tempo-out-of-range = Темп { $tempo } BPM поза діапазоном проєкту, тому пісня зберігає звичайний темп.
project-import-main-volume = Рівень головного виходу був поза діапазоном, тому він на звичайному рівні.
project-import-synth-setting = { $track }: «{ $setting }» синтезатора зі значенням { $value } поза діапазоном, тому стоїть звичайне значення.
project-import-filter-envelope = Обвідна фільтра
project-import-drum-kit-settings = { $track }: згасання або тон ударної установки поза діапазоном, тому установка звучить зі звичайними налаштуваннями.
project-import-instrument-unknown = { $track }: ця студія не знає інструмента { $name }, тому доріжка не грає на жодному інструменті.
project-import-instrument-unnamed = { $track }: інструмент не має назви, тому доріжка не грає на жодному інструменті.
project-import-notes-left-out =
    { $count ->
        [one] { $track }: у кліпі { $clip } пропущено { $count } ноту, яку проєкт не може вмістити; перша — висота { $pitch } на долі { $beat }.
        [few] { $track }: у кліпі { $clip } пропущено { $count } ноти, які проєкт не може вмістити; перша — висота { $pitch } на долі { $beat }.
        [many] { $track }: у кліпі { $clip } пропущено { $count } нот, які проєкт не може вмістити; перша — висота { $pitch } на долі { $beat }.
       *[other] { $track }: у кліпі { $clip } пропущено { $count } ноти, які проєкт не може вмістити; перша — висота { $pitch } на долі { $beat }.
    }
project-import-clip-recording-missing = { $track }: запису кліпу { $clip } немає у файлі, тому кліп пропущено.
project-import-clip-offset = { $track }: кліп { $clip } починається з місця, якого немає в його записі, тому його пропущено.
project-import-clip-level = { $track }: рівень кліпу { $clip } не є числом, тому кліп пропущено.
project-import-edit-refused = Не вдалося виконати «{ $edit }», тому це пропущено: { $reason }
project-import-sample-missing = { $name } немає у файлі, тому його кліпи пропущено.
status-project-imported = { $name } імпортовано.
status-project-imported-with-remarks = { $name } імпортовано, зі змінами.
status-no-import-report = Відколи запущено студію, не імпортовано жодного проєкту.
status-import-not-recognised = { $name } — не файл MIDI, не сет Ableton Live і не проєкт FL Studio.
status-import-damaged = { $name } пошкоджено, і його не можна імпортувати.
status-import-too-large = { $name } завеликий для проєкту, тому його не імпортовано.
status-import-empty = У { $name } немає нот, тому імпортувати нічого.
status-import-unreadable = Не вдалося прочитати { $name }: { $reason }
status-import-not-written = Не вдалося записати проєкт: { $reason }
open-project-title = Проєкти
open-project-none = Проєктів поки немає. «Новий проєкт» створить перший.
open-project-reading = Читання ваших проєктів…
open-project-with-recordings = із записами
open-project-open-description = Відкриває вибраний проєкт.
open-project-rename = Перейменувати
open-project-rename-description = Дає вибраному проєкту нову назву. Його ярлики й далі його відкривають.
open-project-export = Експортувати…
open-project-export-description = Записує вибраний проєкт і його записи в один файл .morvalet: так його переносять на інший комп’ютер.
open-project-show = Показати на диску
open-project-show-description = Відкриває теку, де Morvalet зберігає вибраний проєкт. Копіювання файлів звідти не переносить пісню; натомість експортуйте її.
open-project-delete = Видалити
open-project-delete-description = Прибирає вибраний проєкт зі списку. Його можна повернути звідси протягом 30 днів, потім він зникне.
open-project-restore = Відновити
open-project-restore-description = Повертає вибраний проєкт до списку в тому вигляді, в якому він був під час видалення.
open-project-deleted = Видалено · { $age }
open-project-browse-description = Відкриває файл .morvalet з іншого місця, наприклад надісланий вам, і додає його до ваших проєктів.
open-project-current = Відкритий зараз
open-project-open = Відкрити
age-just-now = Щойно
age-minutes = { $count } хв тому
age-hours = { $count } год тому
age-days =
    { $count ->
        [one] { $count } день тому
        [few] { $count } дні тому
        [many] { $count } днів тому
       *[other] { $count } дня тому
    }
process-all = Усі процеси
transport-time-signature = Розмір
inspector-section-recorded = Записано
inspector-audio-hint = Перетягніть аудіофайли на цю доріжку в аранжуванні або завантажте їх із браузера. Щоб записати мікрофон, підготуйте доріжку до запису круглою кнопкою в її заголовку й натисніть відтворення.
control-gesture-hint = Тягніть по вертикалі, Shift — для дрібних кроків. Подвійне клацання — ввести значення, { $key }+клацання — скинути.
drums-key-kick = Бочка
drums-key-snare = Малий барабан
drums-key-clap = Плескіт
drums-key-closed-hat = Закритий хай-хет
drums-key-open-hat = Відкритий хай-хет
drums-key-kick-2 = Бочка 2
drums-key-side-stick = Удар по ободу
drums-key-snare-2 = Малий барабан 2
drums-key-floor-tom-low = Підлоговий том низький
drums-key-floor-tom-high = Підлоговий том високий
drums-key-pedal-hat = Хай-хет педаллю
drums-key-tom-low = Том низький
drums-key-tom-low-mid = Том середньо-низький
drums-key-tom-high-mid = Том середньо-високий
drums-key-crash = Креш
drums-key-tom-high = Том високий
drums-key-ride = Райд
drums-key-china = Чайна
drums-key-ride-bell = Купол райда
drums-key-tambourine = Бубон
drums-key-splash = Сплеш
drums-key-cowbell = Ковбел
drums-key-crash-2 = Креш 2
drums-key-vibraslap = Вібраслеп
drums-key-ride-2 = Райд 2
drums-key-bongo-high = Бонго високий
drums-key-bongo-low = Бонго низький
drums-key-conga-high-muted = Конга висока приглушена
drums-key-conga-high = Конга висока
drums-key-conga-low = Конга низька
drums-key-timbale-high = Тимбалес високий
drums-key-timbale-low = Тимбалес низький
drums-key-agogo-high = Агого високий
drums-key-agogo-low = Агого низький
drums-key-cabasa = Кабаса
drums-key-maracas = Маракаси
drums-key-whistle-short = Свисток короткий
drums-key-whistle-long = Свисток довгий
drums-key-guiro-short = Гуїро короткий
drums-key-guiro-long = Гуїро довгий
drums-key-claves = Клавеси
drums-key-wood-block-high = Вуд-блок високий
drums-key-wood-block-low = Вуд-блок низький
drums-key-cuica-muted = Куїка приглушена
drums-key-cuica-open = Куїка відкрита
drums-key-triangle-muted = Трикутник приглушений
drums-key-triangle-open = Трикутник відкритий
browser-import-label = Завантажити аудіофайли
browser-library-label = Бібліотека семплів Morvalet
browser-library-description = Безкоштовні інструменти й семпли зі зрозумілими ліцензіями, готові для ваших доріжок. Відкривається у вебоглядачі.
browser-sample-description = Перетягніть його на доріжку, щоб розмістити там. Подвійне клацання розміщує його біля курсора відтворення, на вибраній аудіодоріжці або на новій.
browser-no-match = Немає семпла, що відповідає «{ $query }».
browser-search-samples = Шукати семпли
browser-search-project = Шукати в проєкті
browser-clip-notes = ноти
browser-clip-audio = аудіо
browser-kept-with-project = Зберігається з проєктом
browser-sample-count =
    { $count ->
        [one] { $count } семпл
        [few] { $count } семпли
        [many] { $count } семплів
       *[other] { $count } семпла
    }
status-audio-off-no-key = Звук вимкнено
status-every-command = Усі команди є в палітрі команд
status-clip-on-track = { $clip } на { $track }
status-musical-typing = Музична клавіатура
status-musical-typing-key = Музична клавіатура · { $key }, щоб вимкнути
hint-quantize = { $key } — квантувати
hint-delete = { $key } — видалити
hint-duplicate = { $key } — дублювати
hint-split = { $key } — розрізати
hint-open-commands = { $key } — відкрити команди
hint-play = { $key } — відтворити
notes-selected =
    { $count ->
        [one] Вибрано { $count } ноту
        [few] Вибрано { $count } ноти
        [many] Вибрано { $count } нот
       *[other] Вибрано { $count } ноти
    }
process-running = Виконується: { $count }
process-failed = З помилкою: { $count }
process-count =
    { $count ->
        [one] { $count } процес
        [few] { $count } процеси
        [many] { $count } процесів
       *[other] { $count } процесу
    }
menu-project-description = Збереження й відкриття проєктів, експорт міксу, сполучення клавіш, налаштування.
transport-loop-on = Цикл увімкнено
transport-loop-off = Цикл вимкнено
transport-record-description = Відтворює пісню й записує на доріжку, готову до запису, або на вибрану. Натисніть ще раз, щоб зберегти дубль.
transport-loop-description = Повторює позначений на лінійці діапазон під час відтворення.
transport-metronome-on = Метроном увімкнено
transport-metronome-off = Метроном вимкнено
transport-metronome-description = Клацає на кожну долю під час відтворення, з акцентом на такті.
transport-count-in-off = Відлік вимкнено
transport-count-in-bars =
    { $count ->
        [one] Відлік: { $count } такт
        [few] Відлік: { $count } такти
        [many] Відлік: { $count } тактів
       *[other] Відлік: { $count } такту
    }
transport-count-in-description = Перед дублем грає такти метронома, щоб ви почули долю до вступу. Натискайте, щоб вибрати жодного, один або два такти.
transport-tap-tempo = Відстукати темп
transport-tap-tempo-description = Стукайте в такт, тут або клавішею: пісня візьме темп, який ви відстукаєте.
transport-position-description = Такт, доля і тік курсора відтворення. У долі 960 тіків.
transport-tempo-description = Тягніть по вертикалі, Shift — для дрібних кроків. Подвійне клацання — ввести значення.
transport-tempo-unit = BPM
transport-time-signature-description = Скільки долей у такті і яка нота — доля. Ноти зберігають свої позиції, коли він змінюється.
transport-project-name = Назва проєкту
transport-project-name-description = Двічі клацніть, щоб перейменувати. Експорт отримує цю назву.
transport-commands = Команди
transport-commands-description = Будь-яка дія, з пошуком.
transport-load = ЦП
transport-load-label = Аудіонавантаження
transport-load-description = Частка бюджету часу кожного аудіоблока, що йде на рендеринг. Близько 100 % звук починає тріщати.
transport-load-off-description = Звуковий пристрій не відкрито. Натисніть відтворення, щоб спробувати знову.
transport-load-under-one = <1 %
transport-load-percent = { $percent } %
transport-memory = ОЗП
transport-memory-label = Пам’ять
transport-memory-description = Пам’ять, яку студія займає зараз. Плагіни працюють окремо й тут не враховуються.
transport-frames = FPS
transport-frames-label = Кадрів за секунду
transport-frames-description = Скільки разів вікно було намальоване за останню секунду. Студія малює лише при змінах, тому для нерухомого екрана значення низьке.
action-undo-edit = Скасувати: { $edit }
action-nothing-to-undo = Нічого скасовувати
action-nothing-to-redo = Нічого повторювати
command-project-export-description = Відрендерити пісню у файл WAV
command-view-shortcuts-description = Переглянути й змінити будь-яку клавішу
command-view-settings-description = Розмір інтерфейсу, анімація, технічні подробиці
window-minimize = Згорнути
window-maximize = Розгорнути
window-restore = Відновити
window-close = Закрити
keyboard-musical-typing-on = Музичну клавіатуру ввімкнено
keyboard-octave-down = Октава нижче
keyboard-octave-up = Октава вище
keyboard-octave-description = Клавіші зі стрілками роблять те саме, поки ввімкнена музична клавіатура.
keyboard-midi-none-description = Під’єднайте її: вона визначиться без перезапуску.
keyboard-midi-problem-description = MIDI-вхід зараз недоступний, тому MIDI-клавіатура тут не грає. Morvalet перевіряє знову щохвилини.
keyboard-midi-connected-description = Грає на вибраній доріжці зі справжньою силою натискання і своєю педаллю сустейну.
dialog-close = Закрити
shortcuts-search = Знайти команду або клавішу
shortcuts-no-match = Немає команди, що відповідає «{ $query }».
shortcuts-saved = Збережено на цьому комп’ютері.
shortcuts-press-the-keys = Натисніть нові клавіші
shortcuts-escape-keeps = Esc залишає поточне.
export-span = { $from } — { $to } · { $length }
export-whole-song-detail = { $span }, плюс звучний хвіст
export-24-bit-detail = Відкривається всюди. Усе вище 0 дБ обрізається.
export-32-bit-float-detail = Зберігає піки вище 0 дБ, для подальшого зведення або мастерингу.
export-rendering = Рендеринг · { $percent } %
export-failed = Експорт не вдався: { $reason }
export-again = Експортувати знову
export-note = Заглушені доріжки не включаються.
export-loudness = Гучність
export-as-it-is = Як є
export-as-it-is-detail = Рівень лишається саме таким, як звучить тут.
export-streaming = Для стримінгу
export-streaming-detail = Налаштовано на -14 LUFS, з якими сервіси відтворюють пісні, піки нижче -1 дБ. Лімітер не додається.
export-files = Файли
export-mix-only = Мікс
export-mix-only-detail = Один файл усієї пісні.
export-stems = Мікс і його частини
export-stems-detail = Також по файлу на кожну доріжку верхнього рівня, завдовжки з мікс: разом вони дають мікс.
open-project-browse = Огляд…
instrument-custom-synth = Власний синтезатор
instrument-custom-synth-description = Змінений звук синтезатора
instrument-synth-drums-description = Синтезована ударна установка на клавішах General MIDI
instrument-group-keys = Клавішні
instrument-group-strings = Струнні
instrument-group-winds = Духові
instrument-group-mallets = Ударні з пластинами
instrument-group-plucked = Щипкові
inspector-section-drums = Ударні
tooltip-learn-more = Докладніше
product-wordmark = morvalet
start-section-start = Початок
start-section-recent = Недавні проєкти
start-recent-none = Тут з’являться проєкти, які ви відкриєте.
start-recent-missing = Відсутній
start-recent-missing-description = Його більше немає серед ваших проєктів: його видалено або він на іншому комп’ютері. Відновіть його в розділі «Проєкти» або приберіть зі списку.
start-recent-remove = Прибрати зі списку
start-recent-remove-description = Сам проєкт лишається на диску.
start-menu = Сполучення клавіш і налаштування
start-drop-needs-project = Спершу відкрийте або створіть проєкт, потім перетягніть на нього аудіо.

## Jobs and take/project sentences

process-saving-take = Збереження дубля
undo-nothing-left = Від «{ $edit }» нічого скасовувати: це вже змінилося
undo-refused = «{ $edit }» не можна скасувати: відтоді на цьому щось побудовано. Скасування переходить до попередньої зміни
redo-refused = Це не можна повторити: відтоді на цьому щось побудовано
dialog-already-open = Вікно вибору файлу вже відкрите. Спершу дайте в ньому відповідь або закрийте його
dialog-answer-for-another-project = Це було вибрано для іншого проєкту, який уже закрито. Нічого не зроблено
status-file-chooser-failed = Не вдалося відкрити вікно вибору файлу: { $reason }
job-cancelled-on-leaving = Скасовано під час закриття проєкту: { $name }
process-tidying-store = Очищення старої історії
process-recovering-take = Відновлення дубля
process-opening = Відкриття: { $name }
process-saving-copy = Збереження копії: { $name }
process-reading-projects = Читання ваших проєктів
process-renaming-project = Перейменування: { $name }
process-exporting-projects = Експорт проєктів
process-writing = Запис: { $name }
process-importing = Імпорт: { $name }
process-scanning-plugins = Пошук плагінів
process-loading-plugin = Завантаження: { $name }
status-plugin-not-found = Плагіна більше немає на цьому комп’ютері.
process-importing-files = Імпорт файлів: { $count }
process-pasting = Перенесення записів скопійованого
status-copy-saved = Копію збережено як { $path }
status-take-recovered = Відновлено дубль, який записувався, коли студія минулого разу зупинилася
status-project-recovered = Частину цього проєкту не вдалося прочитати з диска (втрачено змін: { $edits }, втрачено записів: { $recordings }). Те, що вдалося прочитати, відкрито як новий проєкт, { $name }. Пошкоджену теку не змінено
status-project-was-a-copy = Ця тека — копія проєкту, який досі є на цьому комп’ютері. Тепер це окремий проєкт: що робиться тут, лишається тут, а оригінал залишився як був
status-job-for-another-project = Щось завершилося для проєкту, який уже закрито; нічого не змінено
status-input-lost = Вхідний пристрій зник; дубль закінчується там, де він зупинився
status-close-refused = Не закрито: не вдалося зберегти проєкт ({ $reason }). Закрийте ще раз, щоб вийти без збереження.
status-close-refused-work = Не закрито: робота ще триває ({ $jobs }). Закрийте ще раз, щоб скасувати її та вийти.
status-export-instrument-loading = { $instrument } ще завантажується; експортуйте знову, коли завантаження закінчиться
status-export-instrument-missing = { $instrument } немає на цьому комп’ютері, і в експортованому файлі його немає
export-silent-not-installed = { $instrument } мовчить у файлі: його немає на цьому комп’ютері.
export-silent-unreachable = { $instrument } мовчить у файлі: бібліотека інструментів недоступна.
export-silent-failed = { $instrument } мовчить у файлі: не вдалося завантажити його записи.
export-silent-plugin-not-finite = { $plugin } на доріжці { $track } місцями мовчить у файлі: він видав неприпустимі семпли, уперше на { $time }.
export-silent-plugin-failed = { $plugin } на доріжці { $track } місцями мовчить у файлі: він повідомив про помилку під час відтворення, уперше на { $time }.
status-export-silent = { $name } експортовано. Там тиша, тому вимірювати було нічого.
status-export-measured = { $name } експортовано з гучністю { $loudness } LUFS, піки { $peak } дБ.
status-export-turned-down = { $name } експортовано, гучність знижено на { $change } дБ до { $loudness } LUFS, як зробили б стримінгові сервіси.
status-export-turned-up = { $name } експортовано, гучність піднято на { $change } дБ до { $loudness } LUFS.
status-export-short = { $name } експортовано з гучністю { $loudness } LUFS: на { $short } дБ тихіше, ніж грає стримінг, бо подальше підняття дало б перевантаження. Лімітер на мастері зробить гучніше.
status-export-clips = { $name } експортовано, але він перевищує повну шкалу на { $over } дБ і перевантажується. Зменште мастер або поставте на нього лімітер.
status-export-clips-track = { $name } експортовано, але він перевищує повну шкалу на { $over } дБ і перевантажується. Найгучніша доріжка — { $track }. Зменште мастер або поставте на нього лімітер.

# Commands a view runs on the thing it names
command-transport-play = Відтворити
command-transport-record = Запис
command-transport-stop = Стоп
command-transport-seek = Перемістити курсор відтворення
command-track-add = Додати доріжку
command-device-add-plugin = Додати плагін
command-device-open-window = Відкрити вікно плагіна
command-device-restart-plugin = Перезапустити плагін
command-sample-place = Розмістити семпл
command-project-export-start = Експортувати
command-project-open-folder = Відкрити теку
command-process-cancel = Скасувати
command-settings-change = Змінити налаштування
status-needs-telling = { $name }: не вказано, над чим діяти

## Devices of a track

device-synth-description = Вбудований синтезатор: кілька регуляторів, від м’яких педів до різких лідів.
device-sampler-description = Грає записані інструменти: кожна клавіша грає записи справжнього інструмента.
device-sampler-instrument-description = Записаний інструмент, який грає цей семплер.
synth-waveform = Форма хвилі
synth-waveform-description = Основна форма звуку, від гладкої до дзижчання.
synth-preset = Пресет
synth-preset-description = Відправна точка для регуляторів синтезатора.
device-plugin = Плагін
plugin-knob-description = Параметр цього плагіна. Потягніть, щоб змінити.
device-plugin-description = Плагін, установлений на цьому комп’ютері, що працює у своєму процесі.
device-reverb = Ревербератор
device-reverb-description = Поміщає звук у приміщення, від маленької кабіни до великої зали.
reverb-mix = Мікс
reverb-mix-description = Скільки приміщення чути порівняно із сухим звуком.
reverb-decay = Згасання
reverb-decay-description = Як довго приміщення звучить після того, як звук припинився.
reverb-pre-delay = Попередня затримка
reverb-pre-delay-description = Коротка пауза перед відповіддю приміщення, що зберігає ясність звуку.
reverb-brightness = Яскравість
reverb-brightness-description = Наскільки яскраво чи темно звучить приміщення.
device-equalizer = Еквалайзер
device-equalizer-description = Піднімає або опускає діапазони частот, щоб формувати тембр.
eq-band-1 = Смуга 1
eq-band-2 = Смуга 2
eq-band-3 = Смуга 3
eq-band-4 = Смуга 4
eq-band-5 = Смуга 5
eq-band-6 = Смуга 6
eq-on = Увімк.
eq-on-description = Вмикає або вимикає цю смугу.
eq-shape = Форма
eq-shape-description = Як смуга змінює звук: дзвін, полиця або зріз.
eq-shape-bell = Дзвін
eq-shape-low-shelf = Низька полиця
eq-shape-high-shelf = Висока полиця
eq-shape-low-cut = Зріз низів
eq-shape-high-cut = Зріз верхів
eq-frequency = Частота
eq-frequency-description = Частота, навколо якої працює ця смуга.
eq-gain = Підсилення
eq-gain-description = Наскільки смуга піднімає або опускає свої частоти.
eq-width = Ширина
eq-width-description = Наскільки широкий діапазон частот змінює смуга.
eq-spectrum-description = Частоти звуку під час відтворення, до і після еквалайзера.
device-compressor = Компресор
device-compressor-description = Зменшує гучні місця, щоб звук був рівнішим.
compressor-threshold = Поріг
compressor-threshold-description = Рівень, вище якого звук зменшується.
compressor-ratio = Співвідношення
compressor-ratio-description = Наскільки сильно зменшується звук вище порогу.
compressor-attack = Атака
compressor-attack-description = Як швидко компресор реагує на гучний звук.
compressor-release = Відновлення
compressor-release-description = Як швидко він відпускає, коли звук знову тихіший.
compressor-gain = Підсилення
compressor-gain-description = Піднімає результат назад після компресії.
compressor-mix = Мікс
compressor-mix-description = Скільки стиснутого звуку змішується з оригіналом.
compressor-source = Слухати
compressor-source-description = Доріжка, рівень якої керує компресором. «Нічого» — сама ця доріжка.
compressor-listen-low-cut = Ігнорувати низи
compressor-listen-low-cut-description = Дає компресору не помічати найнижчих частот, щоб бас не змушував його «качати».
compressor-reduction-description = Наскільки компресор зараз зменшує звук.
device-ducker = Дакер
device-ducker-description = Зменшує цю доріжку, поки грає інша, щоб звільнити їй місце.
ducker-source = Джерело
ducker-source-description = Доріжка, через яку ця приглушується.
ducker-amount = Глибина
ducker-amount-description = Наскільки зменшується ця доріжка.
ducker-release = Відновлення
ducker-release-description = Як швидко доріжка повертається до попередньої гучності.
ducker-reduction-description = Наскільки дакер зараз зменшує звук.
device-gate = Гейт
device-gate-description = Заглушує звук між місцями, які достатньо гучні.
gate-threshold = Поріг
gate-threshold-description = Звук, тихіший за цей, заглушується.
gate-attack = Атака
gate-attack-description = Як швидко відкривається гейт.
gate-hold = Утримання
gate-hold-description = Як довго гейт лишається відкритим після того, як звук опуститься нижче порогу.
gate-release = Відновлення
gate-release-description = Як швидко закривається гейт.
gate-range = Діапазон
gate-range-description = Наскільки гейт зменшує звук, коли закритий.
gate-reduction-description = Наскільки гейт зараз зменшує звук.
device-limiter = Лімітер
device-limiter-description = Тримає піки під стелею, щоб звук ніколи не перевантажувався.
limiter-gain = Підсилення
limiter-gain-description = Піднімає звук перед обмеженням, для гучнішого результату.
limiter-ceiling = Стеля
limiter-ceiling-description = Найвищий рівень, якого досягає вихід.
limiter-release = Відновлення
limiter-release-description = Як швидко лімітер відпускає після піку.
limiter-reduction-description = Наскільки лімітер зараз зменшує звук.
device-delay = Дилей
device-delay-description = Повторює звук луною.
delay-time = Час
delay-time-description = Час між повторами, у частках долі.
delay-time-1-32 = 1/32
delay-time-1-16-triplet = 1/16 тріоль
delay-time-1-16 = 1/16
delay-time-1-8-triplet = 1/8 тріоль
delay-time-1-16-dotted = 1/16 з крапкою
delay-time-1-8 = 1/8
delay-time-1-4-triplet = 1/4 тріоль
delay-time-1-8-dotted = 1/8 з крапкою
delay-time-1-4 = 1/4
delay-time-1-4-dotted = 1/4 з крапкою
delay-time-1-2 = 1/2
delay-feedback = Зворотний зв’язок
delay-feedback-description = Скільки повторів іде далі: більше зворотного зв’язку — довші хвости.
delay-mix = Мікс
delay-mix-description = Наскільки гучні повтори порівняно з оригіналом.
delay-tone = Тон
delay-tone-description = Темніші або яскравіші повтори.
delay-stereo = З боку в бік
delay-stereo-description = Змушує повтори перестрибувати між лівим і правим каналом.
device-filter = Фільтр
device-filter-description = Зрізає високі або низькі частоти.
filter-shape = Тип
filter-shape-description = Які частоти проходять: низькі, високі або смуга.
filter-shape-low-pass = ФНЧ
filter-shape-high-pass = ФВЧ
filter-shape-band-pass = Смуговий
filter-shape-notch = Режекторний
filter-frequency = Частота
filter-frequency-description = Де фільтр починає зрізати.
filter-resonance = Резонанс
filter-resonance-description = Піднімає частоти біля зрізу, для різкішого тону.
device-drive = Перевантаження
device-drive-description = Додає тепла, бруду або фузу, сильніше розгойдуючи звук.
drive-amount = Сила
drive-amount-description = Наскільки сильно розгойдується звук.
drive-shape = Характер
drive-shape-description = Характер перевантаження: м’який, стрічка, лампа або фуз.
drive-shape-soft = М’який
drive-shape-tape = Стрічка
drive-shape-tube = Лампа
drive-shape-fuzz = Фуз
drive-tone = Тон
drive-tone-description = Темніше або яскравіше перевантаження.
drive-mix = Мікс
drive-mix-description = Скільки перевантаженого звуку змішується з оригіналом.
device-chorus = Хорус
device-chorus-description = Ущільнює звук копіями самого себе, що злегка рухаються.
chorus-rate = Швидкість
chorus-rate-description = Як швидко рухаються копії.
chorus-depth = Глибина
chorus-depth-description = Наскільки далеко рухаються копії.
chorus-feedback = Зворотний зв’язок
chorus-feedback-description = Повертає копії назад для сильнішого звуку, схожого на реактивний літак.
chorus-mix = Мікс
chorus-mix-description = Скільки копій чути порівняно з оригіналом.
device-utility = Утиліта
device-utility-description = Рівень, панорама, ширина, моно і фаза в одному місці.
utility-gain = Підсилення
utility-gain-description = Робить звук гучнішим або тихішим.
utility-pan = Панорама
utility-pan-description = Переміщує звук між лівим і правим каналом.
utility-width = Ширина
utility-width-description = Звужує стереобазу до моно або розширює її.
utility-mono = Моно
utility-mono-description = Грає звук у моно, щоб перевірити, як він тримається.
utility-phase = Фаза
utility-phase-description = Перевертає фазу звуку.
utility-mono-below = Моно нижче
utility-mono-below-description = Робить моно частоти нижче цієї, що тримає бас стійким.
mixer-loudness-song = Гучність пісні
mixer-loudness-song-description = Наскільки гучною була пісня від початку відтворення, у LUFS — мірі, якою користуються стримінгові сервіси.
mixer-loudness-now = Гучність зараз
mixer-loudness-now-description = Наскільки гучні останні три секунди, за тією самою мірою.
mixer-true-peak = Справжній пік
mixer-true-peak-description = Найвищий пік від початку відтворення. Вище -1 дБ пісня може перевантажитися, коли її перетворять на MP3 або пустять у стримінг.
mixer-overs = Перевантаження
mixer-overs-description = Скільки разів мастер перевищив 0 дБ, що експортований файл зрізає пласко. Натисніть, щоб рахувати знову з нуля.
mixer-mono-on = Моно
mixer-mono-off = Стерео
mixer-mono-description = Грає весь мікс у моно для перевірки. У пісні нічого не змінюється.
mixer-spectrum = Спектр
mixer-spectrum-description = Частоти мастера під час відтворення.
device-source-none = Нічого
device-source-removed = Видалена доріжка
device-source-none-description = Виберіть доріжку, звук якої керує цим пристроєм.
device-presets = Пресети
device-presets-description = Відправні точки для регуляторів цього пристрою.
preset-eq-clear-the-rumble = Прибрати гул
preset-eq-tighten-a-kick = Зібрати бочку
preset-eq-air-on-a-vocal = Повітря для вокалу
preset-eq-less-mud = Менше каші
preset-eq-soften-the-top = Пом’якшити верхи
preset-compressor-even-out-a-vocal = Вирівняти вокал
preset-compressor-punchy-drums = Щільні ударні
preset-compressor-steady-bass = Рівний бас
preset-compressor-body-underneath = Тіло знизу
preset-compressor-glue-the-mix = Склеїти мікс
preset-ducker-room-for-the-kick = Місце для бочки
preset-ducker-pumping = Качання
preset-ducker-under-the-voice = Під голос
preset-gate-tight-drum = Зібраний барабан
preset-gate-quiet-between-phrases = Тиша між фразами
preset-gate-silence-the-amp = Заглушити підсилювач
preset-limiter-catch-the-peaks = Спіймати піки
preset-limiter-louder = Гучніше
preset-limiter-loud = Гучно
preset-delay-slap-behind-the-voice = Слеп за голосом
preset-delay-dotted-eighth = Восьма з крапкою
preset-delay-side-to-side = З боку в бік
preset-delay-long-dark-trail = Довгий темний хвіст
preset-filter-dark-and-distant = Темно й далеко
preset-filter-telephone = Телефон
preset-filter-thin = Тонкий
preset-filter-ready-to-sweep = Готовий до свіпу
preset-drive-a-little-warmth = Трохи тепла
preset-drive-thicker-bass = Товщий бас
preset-drive-crunch = Хрускіт
preset-drive-fuzz = Фуз
preset-chorus-gentle-widening = М’яке розширення
preset-chorus-lush = Пишний
preset-chorus-wobble = Погойдування
preset-chorus-jet = Літак
preset-utility-check-in-mono = Перевірити в моно
preset-utility-wider = Ширше
preset-utility-flip-the-phase = Перевернути фазу
preset-reverb-small-room = Маленька кімната
preset-reverb-warm-hall = Тепла зала
preset-reverb-behind-the-voice = За голосом
preset-reverb-far-away = Удалині
inspector-add-effect = Додати ефект
inspector-add-effect-description = Додає ефект у кінець ланцюжка цієї доріжки.
inspector-more = Більше
inspector-more-description = Показує всі регулятори цього пристрою.
inspector-fewer = Менше
inspector-fewer-description = Показує лише основні регулятори цього пристрою.
device-bypass = Вимкнути
device-turn-on = Увімкнути
device-remove = Видалити
device-move-hint = Потягніть, щоб перемістити його в ланцюжку.
device-load-description = На цей пристрій іде { $load } кожного аудіоблока. Коли звук тріщить, вимкнути або замінити варто пристрій із найбільшою часткою.
knob-automation-hint = Клацання з Alt дає цьому регулятору криву, щоб він міг змінюватися в часі.
automation-lane-hint = Подвійне клацання ставить точку, перетягування рухає точку, подвійне клацання по точці прибирає її. Точки прилипають до сітки; утримуйте { $key }, щоб поставити точку вільно.

## Audio clips

clip-play-as-recorded = Грати як записано
clip-follow-tempo = Стежити за темпом пісні
clip-follow-tempo-repitched = Стежити за темпом пісні, змінюючи висоту
clip-tempo-halve = Удвічі зменшити темп запису
clip-tempo-double = Удвічі збільшити темп запису
clip-tempo-from-song = Взяти темп пісні
clip-tempo-type = Ввести темп запису…
clip-transpose-up = Транспонувати на півтон угору
clip-transpose-down = Транспонувати на півтон униз
clip-louder = Підняти рівень кліпа на 1 дБ
clip-quieter = Опустити рівень кліпа на 1 дБ
clip-reverse = Реверс
clip-fade-in-command = Фейд-ін до курсора відтворення
clip-fade-out-command = Фейд-аут від курсора відтворення
clip-fades-clear-command = Прибрати фейди
clip-audio-group-tempo = Темп
clip-audio-group-sound = Звук
clip-audio-group-fades = Фейди
clip-audio-as-recorded = Як записано
clip-audio-as-recorded-description = Запис грає зі своєю швидкістю, хоч який темп пісні.
clip-audio-follow = Стежити за темпом
clip-audio-follow-description = Запис розтягується, щоб стежити за темпом пісні, зберігаючи висоту.
clip-audio-follow-repitched = Стежити за темпом, змінювати висоту
clip-audio-follow-repitched-description = Запис стежить за темпом пісні, граючи швидше або повільніше, тому його висота змінюється разом із ним.
clip-audio-tempo-halve = Удвічі повільніше
clip-audio-tempo-halve-description = Вважає темп запису вдвічі меншим, ніж був.
clip-audio-tempo-double = Удвічі швидше
clip-audio-tempo-double-description = Вважає темп запису вдвічі більшим, ніж був.
clip-audio-tempo-type = Ввести…
clip-audio-tempo-type-description = Введіть темп, у якому було зіграно запис.
recording-tempo-title = Темп запису
recording-tempo-explanation = Темп, у якому зіграно цей запис, в ударах за хвилину.
recording-tempo-keep = Зберегти
tempo-change-title = Зміна темпу
tempo-change-explanation = Темп, у якому пісня грає звідси, в ударах за хвилину.
tempo-change-tag = { $tempo } BPM
tempo-change-add-here = Змінити темп тут…
tempo-change-set = Задати темп…
tempo-change-remove = Видалити зміну темпу
recording-tempo-refused = Темп від 20 до 400 BPM, числом: 87 або 87.5
clip-audio-tempo-from-song = З пісні
clip-audio-tempo-from-song-description = Бере темп пісні як темп запису.
clip-audio-transpose-up = Вище
clip-audio-transpose-down = Нижче
clip-audio-transpose-description = Зсуває висоту, не змінюючи тривалості, до двох октав.
clip-audio-louder = Гучніше на 1 дБ
clip-audio-quieter = Тихіше
clip-audio-level-description = Змінює рівень кліпа кроками по 1 дБ.
clip-audio-reverse = Реверс
clip-audio-reverse-description = Грає запис задом наперед.
clip-fade-in = Фейд-ін до курсора відтворення
clip-fade-in-description = Плавно вводить кліп від його початку до курсора відтворення.
clip-fade-out = Фейд-аут від курсора відтворення
clip-fade-out-description = Плавно виводить кліп від курсора відтворення до його кінця.
clip-fades-clear = Прибрати фейди
clip-fades-clear-description = Прибирає фейди кліпа.
status-clip-tempo-out-of-range = Темп запису лишається між 20 і 400 BPM.
status-clip-transposed-far = Запис можна зсунути не більше ніж на дві октави.
status-clip-level-limit = Рівень кліпа лишається між 60 дБ униз і 24 дБ угору.
status-fade-needs-cursor = Поставте курсор відтворення всередину кліпа: там фейд закінчується або починається.
browser-recording-tempo = { $tempo } BPM
process-fitting-tempo = Підганяння запису під темп
divergences-title = Змінено у двох місцях
divergences-description = Те, що було змінено по-різному на двох комп’ютерах. Одну версію збережено; іншу можна повернути.
divergences-none = Нічого не змінювалося у двох місцях одночасно.
divergences-note = У пісні те, що збережено. Будь-яка відповідь — це зміна: «Скасувати» відкочує її.
divergence-keep = Залишити як є
divergence-bring-back = Повернути іншу
status-divergences =
    { $count ->
        [one] Змінено у двох місцях: { $count }
        [few] Змінено у двох місцях: { $count }
        [many] Змінено у двох місцях: { $count }
       *[other] Змінено у двох місцях: { $count }
    }
divergence-kept-here = Збережено: { $value }, задано на цьому комп’ютері
divergence-kept-elsewhere = Збережено: { $value }, задано на іншому комп’ютері
divergence-other-here = Не збережено: { $value }, задано на цьому комп’ютері
divergence-other-elsewhere = Не збережено: { $value }, задано на іншому комп’ютері
divergence-deletion-kept-here = Збережено: видалено на цьому комп’ютері
divergence-deletion-kept-elsewhere = Збережено: видалено на іншому комп’ютері
divergence-deletion-other-here = Не збережено: видалено на цьому комп’ютері
divergence-deletion-other-elsewhere = Не збережено: видалено на іншому комп’ютері
divergence-instrument-subject = Інструмент доріжки { $track }
divergence-idea-subject = Ідея «{ $name }»
divergence-idea-kept = Збережено як ідею
divergence-idea-let-go = Відпустити
divergence-idea-other =
    { $count ->
        [one] Не в пісні: зміни, зроблені після цього на { $count } іншому комп’ютері
        [few] Не в пісні: зміни, зроблені після цього на { $count } інших комп’ютерах
        [many] Не в пісні: зміни, зроблені після цього на { $count } інших комп’ютерах
       *[other] Не в пісні: зміни, зроблені після цього на { $count } іншого комп’ютера
    }
divergence-settled = Вирішено: { $subject }
divergence-gone = Це питання вже вирішено
command-view-divergences = Змінено у двох місцях…
command-divergence-keep = Зберегти цю версію
command-divergence-bring-back = Повернути іншу версію
clip-consolidate = Об’єднати в один кліп
arrangement-consolidate = Об’єднати в один кліп
status-consolidate-needs-clips = Виберіть два або більше нотних кліпи на одній доріжці, щоб зробити з них один кліп
status-consolidate-refused = Ці кліпи не можна об’єднати в один.
history-when-here = { $age } на цьому комп’ютері
history-when-elsewhere = { $age } на іншому комп’ютері
history-last-change = Остання зміна: { $edit }, { $when }
history-earlier-values = Попередні значення
history-no-earlier-values = Попередніх значень поки немає
history-undo-one-device = Скасувати останню зміну цього пристрою
history-undo-one-track = Скасувати останню зміну цієї доріжки
history-undo-one-clip = Скасувати останню зміну цього кліпа
history-undo-one-note = Скасувати останню зміну цих нот
history-undone-one = Скасовано: «{ $edit }»
history-nothing-of-mine = Тут нічого вашого скасовувати: це не змінювалося на цьому комп’ютері, або всі зміни вже скасовано
history-undo-one-refused = Цю зміну не можна скасувати: відтоді на ній щось побудовано
note-title = Нотатка для себе
note-explanation = Один рядок на наступний раз, коли ви відкриєте цей проєкт.
note-keep = Зберегти
note-clear = Очистити нотатку
command-project-note = Нотатка проєкту…
bookmark-name = Тут було добре { $count }
bookmark-set = «{ $name }» позначено в історії
bookmark-gone = Цієї закладки більше немає в історії.
bookmark-opened = Робота над «{ $name }» як над ідеєю; пісня в теперішньому вигляді — за одну команду звідси
bookmark-none = Закладок поки немає: натисніть B там, де пісня звучить добре
command-history-bookmark = Позначити цю мить
command-history-bookmarks = Закладки…
command-idea-back-to-song = Повернутися до пісні
command-history-try-again-from = Спробувати знову звідси
command-view-back = Назад
command-view-forward = Уперед
drive-level = Рівень
drive-level-description = Рівень після перевантаження.
clip-handle-fade-in = Потягніть для фейд-іну
clip-handle-fade-out = Потягніть для фейд-ауту
clip-handle-level = Потягніть, щоб змінити рівень кліпа

## Plugin window

plugin-window = Вікно плагіна
plugin-window-description = Відкриває власне вікно плагіна або закриває його, якщо воно відкрите.
plugin-window-title = { $plugin } на { $track }
plugin-knobs = Вибрати регулятори…
plugin-knobs-description = Виберіть, які регулятори плагіна показано на його панелі.
plugin-knobs-placeholder = Знайти регулятор цього плагіна
plugin-knobs-no-match = Жоден регулятор цього плагіна не називається «{ $query }». Деякі плагіни називають регулятори лише у своєму вікні.
plugin-knobs-count =
    { $count ->
        [one] регулятор
        [few] регулятори
        [many] регуляторів
       *[other] регулятора
    }
plugin-knobs-count-more = регуляторів, прокрутіть, щоб побачити більше
plugin-knobs-run = Показати
plugin-knobs-on-face = Показано
plugin-knobs-off-face = Не показано
plugin-restart = Перезапустити
plugin-restart-description = Запускає плагін знову з його останніми налаштуваннями.
plugin-listen = Слухає
plugin-listen-description = Доріжка, звук якої слухає цей плагін.
plugin-status-starting = Запуск…
plugin-status-missing = Не встановлено на цьому комп’ютері. Пісня зберігає його налаштування.
plugin-status-stopped = Зупинено: { $reason }

## Edit kinds

edit-rename-project = Перейменування проєкту
edit-write-note = Запис нотатки
edit-set-tempo = Встановлення темпу
edit-set-time-signature = Встановлення розміру
edit-set-loop = Встановлення циклу
edit-toggle-loop = Перемикання циклу
edit-toggle-metronome = Перемикання метронома
edit-set-swing = Встановлення свінгу
edit-set-key = Встановлення тональності
edit-add-track = Додавання доріжки
edit-delete-track = Видалення доріжки
edit-move-track = Переміщення доріжки
edit-rename-track = Перейменування доріжки
edit-set-track-color = Встановлення кольору доріжки
edit-set-volume = Встановлення гучності
edit-set-pan = Встановлення панорами
edit-mute = Заглушення
edit-solo = Соло
edit-change-instrument = Зміна інструмента
edit-change-setting = Зміна налаштування
edit-load-starting-point = Завантаження відправної точки
edit-bypass-device = Вимкнення пристрою
edit-add-device = Додавання пристрою
edit-add-plugin = Додавання плагіна
edit-change-plugin = Зміна плагіна
edit-choose-knobs-shown = Вибір показаних регуляторів
edit-remove-device = Видалення пристрою
edit-move-device = Переміщення пристрою
edit-replace-device = Заміна пристрою
edit-write-automation = Запис автоматизації
edit-delete-automation = Видалення автоматизації
edit-move-automation-point = Переміщення точки автоматизації
edit-add-send = Додавання посилу
edit-set-send-level = Встановлення рівня посилу
edit-remove-send = Видалення посилу
edit-group-tracks = Групування доріжок
edit-add-marker = Додавання маркера
edit-rename-marker = Перейменування маркера
edit-move-marker = Переміщення маркера
edit-remove-marker = Видалення маркера
edit-add-tempo-change = Додавання зміни темпу
edit-move-tempo-change = Переміщення зміни темпу
edit-set-tempo-change = Встановлення зміни темпу
edit-remove-tempo-change = Видалення зміни темпу
edit-duplicate-track = Дублювання доріжки
edit-add-shared-reverb = Додавання спільного ревербератора
edit-create-clip = Створення кліпа
edit-move-clip = Переміщення кліпа
edit-trim-clip = Обрізання кліпа
edit-split-clip = Розрізання кліпа
edit-consolidate-clips = Об’єднання кліпів
edit-duplicate-clip = Дублювання кліпа
edit-delete-clip = Видалення кліпа
edit-rename-clip = Перейменування кліпа
edit-set-clip-level = Встановлення рівня кліпа
edit-follow-tempo = Стеження за темпом
edit-set-clip-tempo = Встановлення темпу кліпа
edit-transpose-clip = Транспонування кліпа
edit-reverse-clip = Реверс кліпа
edit-fade-clip = Фейд кліпа
edit-add-note = Додавання ноти
edit-delete-notes = Видалення нот
edit-move-notes = Переміщення нот
edit-resize-notes = Зміна тривалості нот
edit-set-velocity = Встановлення сили натискання
edit-transpose-notes = Транспонування нот
edit-humanize-notes = Олюднення нот
edit-quantize-notes = Квантування нот
edit-paste = Вставлення
edit-keep-other-version = Збереження іншої версії
edit-keep-as-is = Залишити як є
edit-restore-earlier-value = Відновлення попереднього значення

# Announcements, replacing this program with a newer version, and the licences
announcement-update = Доступна версія { $version }
announcement-update-description = Можна завантажити новішу версію Morvalet.
announcement-newer = Це новіша версія
announcement-newer-description = Ця версія новіша за останню оголошену.
job-announcements = Перевірка новин
announcement-replace = Оновити до версії { $version }
announcement-replace-description = Завантажує нову версію і використовує її під час наступного запуску Morvalet.
announcement-replaced = Версія { $version } відкриється під час наступного запуску Morvalet
announcement-replaced-description = Нова версія готова. Ваші проєкти не змінюються.
announcement-replace-failed = Не вдалося встановити оновлення.
announcement-replace-failed-again = Натисніть, щоб спробувати ще раз.
replace-failed-folder = Morvalet не може писати в { $folder }, теку, де лежить його AppImage. Перемістіть AppImage у свою теку або завантажте нову версію з { $site }.
replace-failed-unreachable = Сайт завантаження недоступний.
replace-failed-incomplete = Завантаження не завершилося.
replace-failed-mismatch = Завантажений файл пошкоджено.
replace-failed-space = На диску недостатньо місця.
replace-failed-not-kept = Не вдалося записати нову версію: { $reason }
job-replacing = Завантаження Morvalet { $version }
command-help-licences = Ліцензії
command-help-licences-description = Ліцензії програм і звуків, з яких зібрано Morvalet
command-group-help = Довідка

## Start-up failure

startup-failed-title = Не вдалося запустити Morvalet
startup-failed-body =
    { $reason }

    Подробиці в журналі:
    { $path }

## Crash reports

crash-report-title = Morvalet несподівано закрився
crash-report-sentence-studio = Минулого разу Morvalet несподівано закрився. Чи можна надіслати до Morvalet короткий звіт про те, що сталося? У звіті немає нічого, що вказувало б на вас чи ваші проєкти.
crash-report-sentence-plugin = Минулого разу плагін перестав працювати. Чи може Morvalet надіслати до Morvalet короткий звіт про те, що сталося? У звіті немає нічого, що вказувало б на вас чи ваші проєкти.
crash-report-show = Показати, що саме буде надіслано
crash-report-hide = Сховати, що буде надіслано
crash-report-send = Надіслати звіт
crash-report-decline = Не надсилати
crash-report-always = Завжди надсилати
crash-report-never = Ніколи не надсилати
settings-crash-reports = Звіти про збої
settings-crash-reports-ask = Питати
settings-crash-reports-always = Завжди надсилати
settings-crash-reports-never = Ніколи не надсилати
settings-crash-reports-description = Коли Morvalet несподівано закривається, він може надіслати до Morvalet короткий звіт, щоб причину можна було виправити. У ньому немає ні імені, ні проєкту, ні файлу, і ви можете прочитати його перед надсиланням.
settings-devices = Пристрої

## Connected devices

devices-title = Пристрої
devices-outputs = Звукові виходи
devices-outputs-description = Куди грає Morvalet. Використовується той, через який звук виводить ваш комп’ютер.
devices-outputs-none = Звукові виходи не під’єднано.
devices-inputs = Звукові входи
devices-inputs-description = Звідки надходять записи. Вхід вибирається в налаштуваннях.
devices-inputs-none = Звукові входи не під’єднано.
devices-midi = MIDI-пристрої
devices-midi-description = Під’єднані клавіатури й контролери. Їхні ноти грають на вибраній інструментальній доріжці.
devices-midi-none = MIDI-пристрої не під’єднано.
devices-in-use = Використовується
devices-channels =
    { $number ->
        [one] { $number } канал
        [few] { $number } канали
        [many] { $number } каналів
       *[other] { $number } каналу
    }
device-error-none = жоден пристрій не підключено
device-error-gone = пристрій { $name } більше не підключено
device-error-unsupported = пристрій не може так працювати: { $reason }
device-error-system = система повідомила про проблему: { $reason }
device-error-midi-unavailable = система повідомила про проблему: не вдалося запустити MIDI
device-error-port = { $port }: { $reason }

## Storage

storage-total = Morvalet зберігає { $size } на цьому комп’ютері
storage-other = Усе інше
storage-clear = Очистити
storage-projects = Проєкти
storage-projects-description = Ваші пісні, які Morvalet зберігає в { $place }. Видалення Morvalet залишає їх там; перед перевстановленням системи або переходом на інший комп’ютер експортуйте їх.
storage-projects-show = Показати
storage-projects-show-description = Відкриває теку, у якій Morvalet зберігає ваші проєкти.
storage-projects-export-all = Експортувати всі…
storage-projects-export-all-description = Записує кожен проєкт разом із його записами окремим файлом .morvalet у вибрану вами теку.
storage-journal = Журнал
storage-journal-description = Короткий запис того, що робив Morvalet, який допомагає знайти проблему. У ньому немає ні музики, ні звуку.
storage-crash-reports = Звіти про збої
storage-crash-reports-description = Звіти про несподівані закриття Morvalet, що чекають на надсилання. Якщо їх очистити, їх ніколи не буде надіслано.
storage-prepared = Розтягнуті записи
storage-prepared-description = Записи, підігнані під темп вашої пісні й збережені у відкритому проєкті, щоб їх не довелося створювати знову. Вони створюються знову, коли потрібні.
storage-listening = Що почув Morvalet
storage-listening-description = Темп і тональність, які Morvalet знайшов у записах відкритого проєкту. Їх знаходять знову, коли вони потрібні.
storage-plugins = Список плагінів
storage-plugins-description = Плагіни, знайдені на цьому комп’ютері. Morvalet знову шукає їх під час наступного запуску.
storage-instruments = Інструменти
storage-instruments-description = Інструменти, які ви завантажили. Morvalet ніколи їх не очищає: вони ваші.

## Runaway output

status-audio-runaway = Звук ненадовго заглушено, бо вихід став надто гучним, — щоб захистити ваші вуха й колонки. Ймовірна причина — плагін або ефект.

## Graphics

graphics-none = Morvalet не знайшов відеоадаптер, яким можна малювати. Можливо, графічного драйвера немає або він застарий: установіть найновіший для відеокарти вашого комп’ютера і запустіть Morvalet знову. ({ $reason })

## Failures in the status bar

status-settings-not-saved = Не вдалося зберегти налаштування: { $reason }
status-recent-not-saved = Не вдалося зберегти список недавніх проєктів: { $reason }
status-key-bindings-not-saved = Не вдалося зберегти призначення клавіш: { $reason }
status-shortcut-without-project = { $name } — це лише ярлик: самого проєкту немає на цьому комп’ютері. Щоб перенести проєкт на інший комп’ютер, експортуйте його з Morvalet («Проєкти», «Експортувати…») і відкрийте цей файл там.
status-shortcut-newer = Цей ярлик створено новішим Morvalet ({ $version }). Оновіть Morvalet, щоб відкрити його.
status-shortcut-unreadable = Не вдалося прочитати цей ярлик: { $reason }
status-shortcut-created = Ярлик проєкту збережено як { $path }. Двічі клацніть його, щоб відкрити проєкт.
status-shortcut-not-created = Ярлик не створено: { $reason }
status-shortcut-needs-a-kept-project = Цей проєкт не зберігається на цьому комп’ютері, тому ярлику нічого відкривати.
status-project-name-empty = Проєкт повинен мати назву; назва лишилася попередньою.
status-projects-exported =
    { $count ->
        [one] { $count } проєкт експортовано в { $folder }.
        [few] { $count } проєкти експортовано в { $folder }.
        [many] { $count } проєктів експортовано в { $folder }.
       *[other] { $count } проєкту експортовано в { $folder }.
    }
status-no-projects-to-export = Проєктів для експорту поки немає.
status-project-deleted = { $name } видалено. Його можна повернути в розділі «Проєкти» протягом 30 днів.
status-project-not-deleted = { $name } не видалено: { $reason }
status-open-project-not-deleted = Відкритий проєкт не видаляється. Спершу закрийте його, потім видаліть у розділі «Проєкти».
status-project-restored = { $name } знову серед ваших проєктів.
status-project-not-restored = { $name } не повернуто: { $reason }
status-shortcut-to-deleted-project = { $name } видалено з цього комп’ютера. Відновіть його в розділі «Проєкти», щоб відкрити.
status-project-not-exported = { $name } не експортовано: { $reason }
status-cannot-show-on-disk = Не вдалося показати теку: { $reason }
status-project-not-saved-first = Не вдалося спершу зберегти проєкт, тому нічого не зроблено: { $reason }
status-project-stays-open = Проєкт лишається відкритим, його не вдалося зберегти: { $reason }
status-demo-not-built = Не вдалося зібрати демо: { $reason }
status-refused = Відмовлено: { $reason }
status-link-not-opened = Не вдалося відкрити { $path }: { $reason }
status-file-not-supported = { $path } — не аудіо і не проєкт.
status-take-gap =
    { $number ->
        [one] У дублі пропуск: { $number } кадр утрачено, поки комп’ютер був зайнятий.
        [few] У дублі пропуск: { $number } кадри втрачено, поки комп’ютер був зайнятий.
        [many] У дублі пропуск: { $number } кадрів утрачено, поки комп’ютер був зайнятий.
       *[other] У дублі пропуск: { $number } кадру втрачено, поки комп’ютер був зайнятий.
    }
status-take-short = Дубль коротший, ніж те, що було заспівано: { $reason }
status-select-track-to-record = Виберіть доріжку для запису.
status-take-empty = Нічого не зіграно, тому кліп не створено.
status-take-notes-dropped =
    { $count ->
        [one] { $count } ноту за межею дубля не збережено.
        [few] { $count } ноти за межею дубля не збережено.
        [many] { $count } нот за межею дубля не збережено.
       *[other] { $count } ноти за межею дубля не збережено.
    }
status-select-instrument-to-capture = Спершу виберіть інструментальну доріжку, на якій ви грали.
status-count-in-off = Дублі починаються одразу, без відліку
status-count-in-bars =
    { $count ->
        [one] Дублі починаються після { $count } такту відліку
        [few] Дублі починаються після { $count } тактів відліку
        [many] Дублі починаються після { $count } тактів відліку
       *[other] Дублі починаються після { $count } такту відліку
    }
status-nothing-to-capture = На цій доріжці останнім часом нічого не грали.
status-capture-while-recording = Спершу зупиніть дубль: зберегти можна лише те, що зіграно поза дублем.
status-inputs-not-listed = Не вдалося отримати список входів: { $reason }
status-devices-not-listed = Не вдалося отримати список пристроїв: { $reason }
status-recording-kept = { $reason }. Записане збережено, і воно повернеться під час наступного відкриття проєкту.
status-plugin-file-skipped = Файл плагіна { $path } пропущено. { $reason }

## Account and sync

command-group-account = Обліковий запис
command-account-connect = Під’єднатися до облікового запису…
command-account-disconnect = Від’єднати цей комп’ютер від облікового запису
command-account-send-code = Надіслати код для входу
command-account-enter-code = Ввести код…
command-account-change-address = Використати іншу адресу пошти
command-account-stop-signing-in = Перервати вхід
command-project-keep-in-sync = Синхронізувати
command-project-keep-in-sync-description = Надсилати цей проєкт в обліковий запис і отримувати зміни з інших ваших комп’ютерів
command-project-sync-now = Синхронізувати зараз
command-project-sync-now-description = Отримати зміни з інших комп’ютерів і надіслати свої
command-project-bring-from-account = Завантажити проєкт з облікового запису
process-synchronising = Синхронізація: { $name }
process-downloading-project = Завантаження: { $name }
process-sync-name = Синхронізація
settings-category-account = Обліковий запис
settings-account = Ваш обліковий запис
settings-account-hint = Під’єднайте цей комп’ютер, щоб синхронізувати проєкти з іншими вашими комп’ютерами. Morvalet повністю працює і без цього.
settings-account-not-connected = Не під’єднано
settings-account-connected = Під’єднано як { $email }
settings-account-connected-unknown = Під’єднано
settings-account-email = Ваша адреса пошти
settings-account-email-hint = Morvalet надсилає на цю адресу шестизначний код. Пароля немає, а для адреси без облікового запису його буде створено.
settings-account-code = Код із листа
settings-account-code-hint = Шість цифр, які Morvalet надіслав вам поштою. Код діє один раз, 10 хвилин.
settings-account-send-code = Надіслати код
settings-account-send-new-code = Надіслати новий код
settings-account-change-address = Змінити адресу
settings-account-sign-in = Увійти
settings-account-stop = Перервати
settings-account-sending = Надсилання коду…
settings-account-code-sent = Код надіслано на { $email }
settings-account-checking = Перевірка коду…
settings-account-sign-in-description = Введіть адресу, з якою входите, і Morvalet надішле вам поштою шестизначний код. Пароля немає, а для адреси без облікового запису його буде створено. Щоб робити музику, обліковий запис не потрібен.
settings-account-sending-description = Обліковий запис просять надіслати код поштою. Можна перервати й змінити адресу.
settings-account-code-sent-description = Введіть шість цифр з листа. Код діє один раз, 10 хвилин. Якщо лист не прийшов, перевірте теку «Спам» або надішліть новий код.
settings-account-checking-description = Перевірка введеного коду.
settings-account-disconnect = Від’єднати цей комп’ютер
settings-account-page = Відкрити сторінку облікового запису
settings-account-asking = Перевірка тарифу…
settings-account-plan-until = Ваш тариф оплачено до { $date }.
settings-account-plan-ending = Ваш тариф закінчується { $date } і не продовжиться.
settings-account-plan-payment-failed = Останній платіж не пройшов. Тариф діє до { $date }. Оновіть картку на сторінці облікового запису.
settings-account-plan-active = Ваш тариф активний.
settings-account-plan-read-only = Ваш тариф закінчився. Ваші проєкти в хмарі доступні лише для читання до { $date }, потім їх буде видалено. Проєкти на ваших комп’ютерах не зачіпаються.
settings-account-plan-read-only-undated = Ваш тариф закінчився. Ваші проєкти в хмарі доступні лише для читання 30 днів, потім їх буде видалено. Проєкти на ваших комп’ютерах не зачіпаються.
settings-account-plan-none = У вас немає тарифу, тому нічого не синхронізується. Його можна вибрати на сторінці облікового запису.
settings-account-plan-unchecked = Morvalet не зміг зараз перевірити ваш тариф. Він запитає знову за хвилину.
settings-account-space = Зайнято { $used } ГБ з { $allowed } ГБ.
settings-account-session-only = На цьому комп’ютері немає надійного місця для вашого ключа, тому ви лишаєтеся під’єднані до виходу з Morvalet. Наступного разу під’єднайтеся знову.
settings-account-trouble-keeper = Morvalet не зміг відкрити сховище паролів цього комп’ютера. Розблокуйте або запустіть його, потім під’єднайтеся знову.
settings-account-trouble-removed = Цей комп’ютер видалено з вашого облікового запису, тому його від’єднано. Під’єднайте його знову, щоб продовжити.
settings-account-trouble-address = Це не схоже на адресу пошти. Перевірте її і спробуйте знову.
settings-account-trouble-code-shape = Код — це шість цифр, як у листі.
settings-account-trouble-code-expired = Цей код прострочено або вже використано. Надішліть новий код.
settings-account-trouble-attempts = Забагато невдалих спроб для цього коду. Надішліть новий код.
settings-account-trouble-wrong-code = Цей код неправильний. Перевірте лист і спробуйте знову.
settings-account-trouble-wrong-code-tries =
    { $count ->
        [one] Цей код неправильний. Залишилася { $count } спроба.
        [few] Цей код неправильний. Залишилося { $count } спроби.
        [many] Цей код неправильний. Залишилося { $count } спроб.
       *[other] Цей код неправильний. Залишилося { $count } спроби.
    }
settings-account-trouble-too-many-requests = Зараз забагато кодів або спроб. Зачекайте трохи і спробуйте знову.
settings-account-trouble-just-sent = Код щойно надіслано. Зачекайте пів хвилини, потім надішліть новий.
settings-account-trouble-too-many = До вашого облікового запису вже під’єднано десять комп’ютерів. Видаліть один на сторінці облікового запису, потім під’єднайте цей.
settings-account-trouble-refused = Ваш обліковий запис не прийняв цей комп’ютер. Спробуйте знову, а якщо це повторюється, напишіть нам.
settings-account-trouble-offline = Morvalet не зміг зв’язатися з вашим обліковим записом. Перевірте з’єднання і спробуйте знову.
settings-account-trouble-too-old = Ця версія Morvalet застара для під’єднання. Оновіть Morvalet і спробуйте знову.
settings-account-trouble-no-service = Цю копію Morvalet зібрано без служби облікових записів, тож підключатися нема до чого. З вашим з’єднанням усе гаразд, а для музики обліковий запис не потрібен.
settings-keep-in-sync = Синхронізувати цей проєкт
settings-keep-in-sync-hint = Надсилає цей проєкт в обліковий запис і отримує зміни з інших ваших комп’ютерів. Вимкнено, доки ви це не ввімкнете.
settings-keep-in-sync-description = Надсилає цей проєкт в обліковий запис і отримує зміни з інших ваших комп’ютерів. Синхронізацію вимкнено для кожного проєкту, доки ви її не ввімкнете, і кожен проєкт займає місце у вашому обліковому записі.
settings-keep-in-sync-no-project = Відкрийте проєкт, щоб вибрати, чи синхронізувати його.
settings-account-free-description = Робити музику в Morvalet безкоштовно, і для цього ніколи не потрібні ні обліковий запис, ні під’єднання. Тариф потрібен лише для синхронізації. Якщо тариф закінчиться, ваші проєкти залишаться на ваших комп’ютерах, а копія в хмарі 30 днів буде доступна лише для читання, а потім її буде видалено.
status-account-connected = Цей комп’ютер під’єднано до вашого облікового запису.
status-account-disconnected = Цей комп’ютер від’єднано від вашого облікового запису. Ваші проєкти залишилися як були.
status-account-removed = Цей комп’ютер видалено з вашого облікового запису, тому його від’єднано. Під’єднайте його знову в налаштуваннях, щоб продовжити.
status-sync-needs-a-saved-project = Збережіть проєкт, перш ніж синхронізувати його.
status-sync-chosen-not-connected = Спершу під’єднайтеся до облікового запису, потім увімкніть синхронізацію проєкту.
status-sync-on = Цей проєкт синхронізується.
status-sync-off = Цей проєкт більше не синхронізується.
status-sync-not-kept = Не вдалося зберегти налаштування синхронізації.
status-sync-done =
    { $name } синхронізовано. Отримано змін: { $received ->
        [0] немає
        [one] { $received }
        [few] { $received }
        [many] { $received }
       *[other] { $received }
    }. Надіслано змін: { $sent ->
        [0] немає
        [one] { $sent }
        [few] { $sent }
        [many] { $sent }
       *[other] { $sent }
    }.
status-sync-up-to-date = { $name } в актуальному стані.
status-sync-offline = Morvalet не може зв’язатися з вашим обліковим записом. Працюйте далі: проєкт синхронізується, коли ви знову будете в мережі.
status-download-done = { $name } завантажено.
status-download-failed = { $name } не завантажено: { $reason }
status-download-one-at-a-time = Одне завантаження за раз: дочекайтеся закінчення іншого.
status-download-unavailable = Ця копія Morvalet не може завантажувати проєкти з облікового запису, тож нічого не завантажено.
download-reason-offline = Morvalet не зміг зв’язатися з вашим обліковим записом.
download-reason-removed = Цей комп’ютер видалено з вашого облікового запису.
download-reason-no-plan = Для завантаження потрібен тариф.
download-reason-update = Проєкту потрібен новіший Morvalet.
download-reason-gone = Проєкту більше немає у вашому обліковому записі.
download-reason-damaged = Проєкт у вашому обліковому записі пошкоджено.
download-reason-disk = Не вдалося записати його на цей комп’ютер.
download-reason-other = Щось пішло не так.
sync-paused-no-plan = Ваш обліковий запис не має тарифу, тому цей проєкт не синхронізується. Виберіть тариф на сторінці облікового запису. Ваша робота на цьому комп’ютері не зачеплена.
sync-paused-read-only = Ваш тариф закінчився, тому зміни звідси не надсилаються. Ваша копія в хмарі доступна лише для читання до { $date }. Продовжте тариф на сторінці облікового запису, щоб продовжити.
sync-paused-read-only-undated = Ваш тариф закінчився, тому зміни звідси не надсилаються. Продовжте тариф на сторінці облікового запису, щоб продовжити.
sync-paused-full = Ваше місце в хмарі заповнене: { $used } ГБ з { $allowed } ГБ. Звільніть частину на сторінці облікового запису або вимкніть «Синхронізувати» для проєкту, який там не потрібен.
sync-paused-full-unknown = Ваше місце в хмарі заповнене. Звільніть частину на сторінці облікового запису або вимкніть «Синхронізувати» для проєкту, який там не потрібен.
sync-paused-studio-too-old = Ця версія Morvalet застара для синхронізації. Оновіть Morvalet, щоб продовжити.
sync-paused-gone = Цього проєкту більше немає у вашому обліковому записі, тому він більше не синхронізується.
sync-paused-another-song = Інша пісня у вашому обліковому записі має такий самий ідентифікатор, як цей проєкт, тому цей проєкт більше не синхронізується.
sync-paused-limit = Ваш обліковий запис досяг межі для проєктів або записів. Видаліть на сторінці облікового запису те, що вам більше не потрібно.
sync-paused-damaged = Те, що ваш обліковий запис надіслав для цього проєкту, не пройшло перевірку, тому нічого з цього не використано. Ваш проєкт не змінено. Спробуйте «Синхронізувати зараз» ще раз.
sync-paused-newer = Цей проєкт збережено новішим Morvalet. Оновіть Morvalet, щоб синхронізувати його.
sync-paused-second-line = Схоже, цей проєкт відновлено з резервної копії або скопійовано й потім змінено окремо. Нічого не надіслано й нічого не втрачено. Вимкніть «Синхронізувати» або відкрийте проєкт на комп’ютері, на якому його створено.
sync-paused-disk = Синхронізація не змогла використати файли цього проєкту: { $reason }
sync-paused-refused = Ваш обліковий запис не прийняв оновлення від Morvalet ({ $reason }). Ваш проєкт не змінено. Спробуйте «Синхронізувати зараз» ще раз, а якщо це повторюється, напишіть нам.
start-cloud-in-account = У вашому обліковому записі
start-account-sign-in = Увійти
start-account-signing-in = Вхід…
start-account-signing-in-description = Завершіть вхід у налаштуваннях.
start-account-sign-in-description = Під’єднайте цей комп’ютер до облікового запису, щоб проєкти були однаковими на всіх ваших комп’ютерах. Щоб робити музику, обліковий запис не потрібен.
start-account-menu = Ваш обліковий запис
start-cloud-download = Завантажити
start-cloud-downloading = Завантаження…
start-cloud-downloading-percent = Завантаження { $percent } %
