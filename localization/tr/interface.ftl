# Turkish translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Çal
transport-stop = Durdur
transport-return-to-start = Başa dön
transport-loop = Döngü
transport-metronome = Metronom
transport-tempo = Tempo
transport-position = Konum

## Tracks

track-mute = Sessiz
track-solo = Solo
track-arm = Kayda hazırla
track-arm-description = Parçayı kayda hazırlamak için tıklayın. Bir çekim başlatmak için Kaydet’e basın.
track-arm-notes-description = Kaydet’e bastığınızda çaldığınız notaların bu parçaya kaydedilmesi için tıklayın.
track-armed = Kayda hazır
track-armed-description = Kaydet’e bastığınızda parça kaydeder. Kaydetmeyi bırakması için tıklayın.
track-recording = Kaydediyor
track-recording-description = Bu parça şu anda kaydediyor. Çekimi saklamak için aktarımı durdurun.
track-volume = Ses düzeyi
track-pan = Pan
track-add = Ekle

## Common

menu-project = Proje menüsü
action-undo = Geri al
action-redo = Yinele
settings-interface-size = Arayüz boyutu
settings-animations = Animasyonlar
learn-more = Daha fazla bilgi

## With arguments

clips-selected =
    { $count ->
        [one] { $count } klip seçildi
       *[other] { $count } klip seçildi
    }
loading-instrument = { $instrument } yükleniyor · %{ $percent }

## Areas of the studio

view-browser = Tarayıcı
view-timeline = Zaman çizelgesi
view-editor = Düzenleyici
view-inspector = Denetçi
view-mixer = Mikser
view-piano-roll = Piyano rulosu
view-launcher = Klip başlatıcı
view-devices = Aygıtlar
view-not-built = Henüz yapılmadı
editor-tab-notes = Notalar
editor-tab-mixer = Mikser
editor-tab-keyboard = Klavye
panel-drag-to-open = Açmak için sürükleyin

## Menus

menu-group-project = Proje
menu-group-studio = Stüdyo

## Commands

command-transport-toggle = Çal veya durdur
command-transport-home = Başa dön
command-transport-loop = Döngüyü aç veya kapat
command-marker-add = İşaretçi ekle
command-transport-next-marker = Sonraki işaretçi
command-transport-previous-marker = Önceki işaretçi
command-transport-tempo-change = Tempoyu çalma imlecinde değiştir…
status-tempo-change-at-start = Şarkının kendi temposu aktarım çubuğunda ayarlanır; tempo değişikliği başlangıçtan sonra gelir.
marker-name = İşaretçi { $number }
command-marker-remove = İşaretçiyi kaldır
command-transport-loop-selection = Seçimi döngüye al
status-loop-needs-clips = Döngüye almak için klip seçin.
command-transport-metronome = Metronomu aç veya kapat
command-transport-count-in = Ön sayım
command-transport-tap-tempo = Tempoyu vuruşla belirle
command-mixer-mono = Mono dinle
command-mixer-forget-overs = Aşmaları sıfırdan say
command-history-undo = Geri al
command-history-redo = Yinele
command-project-save = Projeyi kaydet
command-project-open = Proje aç…
command-project-open-file = Proje dosyası aç…
command-project-save-copy = Projeyi dosya olarak kaydet…
command-project-save-copy-description = Projeyi ve kayıtlarını içeren tek bir .morvalet dosyası
command-project-create-shortcut = Kısayol oluştur…
command-project-create-shortcut-description = Nereye koyarsanız koyun, bu projeyi çift tıklamayla açan küçük bir dosya
command-project-export-all = Tüm projeleri dışa aktar…
command-project-show-projects = Projeleri diskte göster
command-project-rename-listed = Yeniden adlandır
command-project-export-listed = Dışa aktar…
command-project-show-listed = Diskte göster
command-project-delete-listed = Sil
command-project-restore-listed = Geri getir
command-project-import-audio = Ses yükle…
command-project-import = Başka bir programdan içe aktar…
command-project-import-description = Bir MIDI dosyasından, Ableton Live setinden veya FL Studio projesinden yeni bir proje oluşturur; dosyanın kendisi olduğu gibi kalır
command-project-import-report = İçe aktarmada neler değişti
command-project-new = Yeni proje
command-project-open-demo = Tanıtım projesini aç
command-project-close = Projeyi kapat
command-project-export = Miksi dışa aktar…
command-project-export-midi = Notaları MIDI olarak dışa aktar
command-project-export-midi-description = Şarkının notaları başka bir program için, her partiye bir parça, swing dahil
command-track-add-synth = Synth parçası ekle
command-track-add-drums = Davul parçası ekle
command-track-add-audio = Ses parçası ekle
command-track-remove = Parçayı sil
command-track-duplicate = Parçayı çoğalt
track-name-copy = { $name } kopya
command-track-group = Parçaları grupla
command-track-group-description = Seçili parçaları, onları birlikte miksleyen tek bir grup parçasının altına koyar
command-track-shared-reverb = Ortak reverb ekle
command-track-shared-reverb-description = Diğer parçaların gönderdiği tek bir reverb parçası ekler, böylece hepsi aynı odada duyulur
track-name-group = Grup
track-name-shared-reverb = Ortak reverb
command-track-arm = Parçayı kayda hazırla
command-track-capture-played = Çalınanı yakala
command-track-capture-played-description = Hiçbir şey kaydetmiyor olsa da az önce çaldığınız notalardan bir klip yapar
command-edit-copy = Kopyala
command-edit-cut = Kes
command-edit-paste = Yapıştır
command-edit-deselect = Hiçbir şeyi seçme
command-view-browser = Tarayıcıyı göster veya gizle
command-view-inspector = Denetçiyi göster veya gizle
command-view-bottom-panel = Alt paneli göster veya gizle
command-view-shortcuts = Klavye kısayolları…
command-view-settings = Ayarlar…
command-view-palette = Komut paleti
command-note-input-toggle = Müzik klavyesini aç veya kapat

## Status bar

status-ready = Hazır
status-last-edit = Son düzenleme: { $edit }
status-audio-off = Ses kapalı · { $key } tuşuna basın
status-saved = Kaydedildi
process-loading-instrument = { $instrument } yükleniyor
process-saving = Proje kaydediliyor
process-exporting = { $name } dışa aktarılıyor
process-instruments-missing = Enstrüman klasörü bulunamadı
status-not-built = { $name } henüz yapılmadı
status-audio-not-opened = Ses kapalı, aygıt açılmadı: { $reason }
status-audio-dropouts = { $count } ses kesintisi
status-audio-lost = Ses aygıtı kayboldu · yeniden bağlanmak için Boşluk’a basın
process-instrument-unusable = Enstrümanın dosyaları okunamadı
process-installing-instrument = { $instrument } indiriliyor
process-instrument-unreachable = Enstrüman kitaplığına ulaşılamıyor
process-catalogue-unreachable = Enstrüman kitaplığı çevrim dışı
process-catalogue-newer = Enstrüman kitaplığı daha yeni bir Morvalet gerektiriyor
process-catalogue-newer-description = Enstrüman listesi daha yeni bir Morvalet için hazırlandı. Tamamını görmek için Morvalet’i güncelleyin.
process-cancel = İptal

## New tracks

track-name-synth = Synth
track-name-drums = Davul
track-name-audio = Ses
track-add-audio-description = Kayıtlar ve ses dosyaları için yeni bir parça

## Settings menu

settings-technical-details = Teknik ayrıntılar
settings-animations-on = Açık
settings-animations-reduced = Azaltılmış
settings-animations-off = Kapalı
settings-size-smaller = Daha küçük
settings-size-larger = Daha büyük

## Editing commands

clip-duplicate = Çoğalt
clip-split = Böl
edit-delete = Sil
note-quantize = Notaları kuantize et
note-humanize = Notaları insanileştir
edit-select-all = Tümünü seç

## Arrangement

arrangement-tracks = Parçalar
arrangement-duplicate = Çoğalt
arrangement-split = Çalma imlecinde böl
arrangement-copy = Kopyala
arrangement-cut = Kes
arrangement-paste = Yapıştır
arrangement-delete = Sil
clip-name-notes = Notalar
clip-name-take = Çekim
clip-name-capture = Yakalanan

## Note editor

note-editor-quantize = Kuantize et
note-editor-humanize = İnsanileştir
note-editor-velocity = Vuruş gücü
note-editor-grid = Izgara
note-editor-strength = Güç
note-editor-swing = Swing
note-editor-swing-description = Şarkının swing’i: her ikinci on altılık geç çalar, %100’de triplete kadar
note-editor-key = Ton
note-editor-key-none = Ton yok
note-editor-key-description = Şarkının tonu. Onun dışındaki notalar gölgelenir ve dizi hangi notaların uyduğunu gösterir.
note-editor-key-style = Dizi türü
note-editor-layout = Düzen
note-editor-steps-unavailable = Ped olarak göstermek için çok fazla adım var. Daha kaba bir ızgara seçin veya piyano rulosuna geçin.
note-editor-nothing-open = Notalarını düzenlemek için bir klibe çift tıklayın.
note-editor-audio-clip = Bu klip bir kayıt; düzenlenecek notası yok.
note-editor-empty-clip = Henüz nota yok. Eklemek için çift tıklayın.
note-editor-notes = { $count } nota
note-editor-selected = { $count } seçili

## Panels

inspector-empty = Ayarlarını görmek için bir parça seçin.
inspector-section-mix = Miks
inspector-section-instrument = Enstrüman
inspector-kind-instrument = Enstrüman parçası
inspector-kind-audio = Ses parçası
inspector-kind-group = Grup parçası
inspector-kind-master = Master
track-color = Renk
track-rename = Yeniden adlandır
track-volume-description = Parçanın miksteki ses düzeyi. Sıfırlama 0 dB’ye döndürür.
track-pan-description = Parçanın sol ile sağ arasındaki yeri. Sıfırlama ortaya döndürür.
send-to = hedef: { $track }
send-level-description = Bu parçanın ne kadarının diğer parçaya gittiği. Değiştirmek için sürükleyin.
instrument-synth = Synth
instrument-synth-drums = Synth davul
instrument-none = Enstrüman yok
instrument-group-synth = Synth
instrument-group-plugins = Eklentiler
instrument-group-drums = Davul ve perküsyon
instrument-not-in-catalogue = Bu enstrüman bu bilgisayardaki katalogda yok
instrument-state-available = Kayıtlar, stüdyo sesi başlattığında yüklenir.
instrument-state-loading = Kayıtlar yükleniyor · %{ $percent }
instrument-state-ready = Hazır
instrument-state-not-installed = Henüz bu bilgisayarda değil. Bir parça onu çaldığında kayıtlar indirilir.
instrument-state-installing = Kayıtlar indiriliyor · %{ $percent }
instrument-state-unreachable = Enstrüman kitaplığına ulaşılamıyor. Ulaşılana kadar parça sessiz kalır; stüdyo denemeye devam eder.
instrument-state-failed = Kayıtlar yüklenemedi. Parça sessiz.
synth-cutoff = Kesim
synth-cutoff-description = Sesin ne kadar parlak olduğu: düşürmek yüksek frekansları keser.
synth-resonance = Rezonans
synth-resonance-description = Kesimin çevresindeki frekansları yükseltir, daha keskin ve çınlayan bir ton için.
synth-envelope = Zarf
synth-envelope-description = Her notada ses düzeyinin nasıl değiştiği: atak, düşüş, sürdürme ve bırakma.
synth-attack = Atak
synth-attack-description = Bir notanın başladıktan sonra tam ses düzeyine ulaşması ne kadar sürer.
synth-decay = Düşüş
synth-decay-description = Notanın tam ses düzeyinden sürdürme düzeyine inmesi ne kadar sürer.
synth-sustain = Sürdürme
synth-sustain-description = Basılı tutulan bir notanın kaldığı düzey.
synth-release = Bırakma
synth-release-description = Nota bittikten sonra sesin ne kadar sürede söndüğü.
synth-detune = Akort kaydırma
synth-detune-description = Daha dolgun bir ses için sesleri perdede birbirinden biraz ayırır.
synth-saw = Testere
synth-square = Kare
synth-triangle = Üçgen
synth-sine = Sinüs
drums-decay = Düşüş
drums-decay-description = Her davulun sönmeden önce ne kadar çınladığı.
drums-tone = Ton rengi
drums-tone-description = Daha koyu veya daha parlak davullar.
mixer-empty = Henüz parça yok.
mixer-master = Master
keyboard-musical-typing = Müzik klavyesi
keyboard-musical-typing-description = Seçili parçayı bilgisayar klavyesiyle çalın. Açıkken harf tuşları kısayol yerine notadır.
keyboard-no-instrument = Çalmak için bir enstrüman parçası seçin
keyboard-octave = Oktav
keyboard-range = { $lowest } – { $highest }
keyboard-dynamics = Dinamik
keyboard-dynamics-description = Bilgisayar tuşlarının ne kadar sert vurduğu. Yukarı ve aşağı oklar değiştirir, Shift vurgu ekler.
keyboard-pedal = Pedal
keyboard-pedal-description = Müzik klavyesi açıkken Tab’ı basılı tutun. Bir MIDI klavye kendi pedalını kullanır.
keyboard-midi-none = MIDI klavye bulunamadı
browser-tab-samples = Örnekler
browser-tab-project = Proje
browser-import = Ses yükle…
browser-import-description = Onları çalma imlecinde seçili ses parçasına ya da yeni bir parçaya yerleştirir.
browser-library-link = Kitaplıkta örnek bul
browser-no-recordings = Yüklediğiniz ses dosyaları burada görünür. WAV, MP3, FLAC ve OGG çalışır.
browser-empty-project = Henüz parça yok.
browser-clip-count = { $count } klip

## Palette and dialogs

palette-placeholder = Bir komut çalıştır
palette-no-match = “{ $query }” ile eşleşen komut yok. Her özelliğe buradan ulaşılır: eksikse henüz yoktur.
palette-count =
    { $count ->
        [one] komut
       *[other] komut
    }
palette-count-more = komut, daha fazlası için kaydırın
palette-move = taşı
palette-run = Çalıştır
command-group-transport = Aktarım
command-group-history = Proje
command-group-project = Proje
command-group-track = Parça
command-group-clip = Klip
command-group-edit = Düzen
command-group-note = Notalar
command-group-view = Görünüm
command-group-note-input = Klavye
command-group-marker = İşaretçiler
command-group-mixer = Mikser
command-group-idea = Proje
dialog-done = Bitti
settings-title = Ayarlar
settings-category-interface = Arayüz
settings-category-audio = Ses
settings-category-updates = Güncellemeler
settings-category-privacy = Gizlilik
settings-category-storage = Depolama
settings-theme = Tema
settings-theme-previous = Önceki tema
settings-theme-next = Sonraki tema
settings-appearance-system = Sistem
settings-appearance-light = Açık
settings-appearance-dark = Koyu
settings-theme-description = Renkler, metin boyutları ve köşeler. Her temanın açık ve koyu bir yüzü vardır; Sistem seçiliyken bilgisayarınız yüz değiştirdiğinde stüdyo da değiştirir. Kendi temalarınız, temalar klasöründeki TOML dosyalarıdır.
settings-open-themes-folder = Temalar klasörünü aç
settings-theme-not-toml = { $theme }: { $line }. satır TOML değil, bu yüzden onun yerine Morvalet gösteriliyor.
settings-theme-newer = { $theme } daha yeni bir Morvalet için yapılmış, bu yüzden onun yerine Morvalet gösteriliyor.
settings-theme-missing = { $theme } artık temalar klasöründe değil, bu yüzden onun yerine Morvalet gösteriliyor.
settings-theme-not-applied = { $theme } temasından uygulanmayanlar: { $names }.
status-themes-folder-not-opened = Temalar klasörü açılamadı: { $reason }
settings-check-for-updates = Daha yeni bir sürüm çıktığında bana haber ver
settings-show-notices = Morvalet’ten gelen bildirimleri göster
settings-publisher-description = Bu temayı kimin yaptığı.
settings-show-activity-in-discord = Discord’da müzik yaptığımı göster
settings-show-activity-in-discord-description = Sohbet programınızın, Morvalet’te müzik yaptığınızı göstermesini sağlar.
settings-show-project-in-discord = Projenin adını, temposunu ve tonunu da ekle
settings-show-project-in-discord-description = Kapalıyken insanlar yalnızca müzik yaptığınızı görür; açıkken açık projenin adını, temposunu ve tonunu da görürler, bu yüzden henüz herkese açık olmayan bir şarkı için kapalı bırakın.
offer-discord-title = Discord’da müzik yaptığınız gösterilsin mi?
offer-discord-sentence = Discord profiliniz “Müzik yapıyor” ve ne zamandır yaptığınızı gösterir. Proje adları gizli kalır.
offer-discord-accept = Göster
offer-discord-decline = Hayır, teşekkürler
settings-interface-size-description = Metinleri, denetimleri ve boşlukları birlikte büyütür veya küçültür. Bu bilgisayarda hatırlanır; pencere genişliğinize göre düzen değişmez.
settings-language = Dil
settings-language-description = Stüdyodaki metinlerin dili. Sistem bu bilgisayarın dilini izler; değişiklik hemen uygulanır.
language-system = Sistem
language-name = Türkçe
settings-animations-description = Menüler, paneller ve göstergeler, bir şeyin nereden geldiğini göstermek için kısa bir süre hareket eder. Azaltılmış yalnızca renk değişimlerini korur; Kapalı tüm hareketi durdurur ve biraz işlemci zamanı kazandırır.
settings-technical-details-description = Aktarım çubuğunda işlemci yükünü, durum çubuğunda örnekleme hızını ve gecikmeyi gösterir. Varsayılan olarak kapalıdır: çalışan ses rakamlara ihtiyaç duymaz.
settings-input = Kayıt girişi
settings-input-default = Sistem varsayılanı
settings-input-previous = Önceki giriş
settings-input-next = Sonraki giriş
settings-input-monitoring = Bir parça kayda hazırken girişi dinle
settings-input-description = Çekimler bu girişten kaydedilir. Dinlemek, girişin yakaladığını kayda hazır parça üzerinden, o parçanın düzeyinde çalar; varsayılan olarak kapalıdır, çünkü hoparlörleri duyan bir mikrofon ötmeye başlar.
settings-motion-on = Açık
settings-motion-reduced = Azaltılmış
settings-motion-off = Kapalı
shortcuts-title = Klavye kısayolları
shortcuts-taken = { $key } zaten { $command } komutunu çalıştırıyor. Bunun yerine burada kullanılsın mı? { $command } komutunun kısayolu kalmaz.
shortcuts-use-here = Burada kullan
shortcuts-keep-there = Orada kalsın
shortcuts-refused-tab = Tab denetimler arasında geçiş yapar ve kısayol olamaz
shortcuts-press-keys = Tuşlara basın…
shortcuts-no-key = Yok
shortcuts-change = Değiştir
shortcuts-reset = Sıfırla
shortcuts-clear = Kısayolu kaldır
shortcuts-reset-all = Tümünü sıfırla
export-title = Miksi dışa aktar
export-range = Aralık
export-whole-song = Şarkının tamamı
export-loop = Döngü aralığı
export-format = WAV, 48 kHz stereo
export-24-bit = 24 bit
export-32-bit-float = 32 bit kayan nokta
export-start = Dışa aktar
export-starting = Başlatılıyor…
export-done = Şu adla kaydedildi: { $path }
export-cancelled = Dışa aktarma iptal edildi, hiçbir şey kaydedilmedi
project-import-title = İçe aktar: { $name }
project-import-report-title = { $name } içinde neler değişti
project-import-summary = { $tracks }, { $notes }, { $tempo } BPM, { $signature }
project-import-summary-recordings = { $tracks }, { $notes }, { $recordings }, { $tempo } BPM, { $signature }
project-import-count-tracks =
    { $count ->
        [one] 1 parça
       *[other] { $count } parça
    }
project-import-count-recordings =
    { $count ->
        [one] 1 kayıt
       *[other] { $count } kayıt
    }
project-import-parts = Her partiyi neyin çalacağını seçin
project-import-parts-chosen = Şimdi her partiyi ne çalıyor
project-import-left-behind = Geride kalacaklar
project-import-left-behind-report = Geride kalanlar
project-import-note = Yeni bir proje oluşturur. Dosya olduğu gibi kalır.
project-import-import = İçe aktar
project-import-importing = İçe aktarılıyor…
project-import-cancel = İptal
project-import-close = Kapat
project-import-description = Bu dosyadan, burada seçilen seslerle yeni bir proje oluşturur.
project-import-part-notes =
    { $count ->
        [one] 1 nota
       *[other] { $count } nota
    }
project-import-part-asks = { $notes }, istenen: { $sound }
project-import-part-had = { $notes }, çalan: { $sound }
project-import-part-had-missing = { $notes }, çalan: { $sound } (bu bilgisayarda yok)
project-import-sound-drums = General MIDI davullar
project-import-sound-none = Notalarını hiçbir şey çalmıyor
project-import-signature-changes =
    { $count ->
        [one] Ölçü birimi şarkıda bir kez değişiyor; projede tek ölçü birimi olur, bu yüzden ilki kullanılır.
       *[other] Ölçü birimi şarkıda { $count } kez değişiyor; projede tek ölçü birimi olur, bu yüzden ilki kullanılır.
    }
project-import-signature-not-kept = Şarkı { $signature } ölçüsünde; bir proje bunu tutamaz, bu yüzden burada 4/4. Notalar yerinde kalır.
project-import-tempo-not-kept = { $tempo } BPM tempo bir projenin aralığı dışında, bu yüzden önceki tempo sürer.
project-import-pedal = Sustain pedalı geride kalır, bu yüzden tutulan notalar daha erken biter: { $tracks }.
project-import-expression = Pitch bend’ler ve basınç geride kalır: { $tracks }.
project-import-sound-changes = Bu partiler yarı yolda ses değiştiriyor; ilk seslerini korurlar: { $tracks }.
project-import-lyrics = Şarkı sözleri geride kalır.
project-import-notes-ended =
    { $count ->
        [one] 1 notanın dosyada sonu yoktu, bu yüzden parçası nerede bitiyorsa orada biter.
       *[other] { $count } notanın dosyada sonu yoktu, bu yüzden parçaları nerede bitiyorsa orada biterler.
    }
project-import-cut-short = Dosya erken bitiyor. O noktaya kadar olan her şey burada.
project-import-track-left-out = { $track } oluşturulamadı ve dışarıda bırakıldı.
project-import-clip-left-out = { $track }: { $clip } klibi yerleştirilemedi ve dışarıda bırakıldı.
project-import-curve-left-out = { $track }: bir fader’ın veya pan’ın otomasyonu korunamadı.
project-import-fader-not-kept = { $track }: fader bir parçanın aralığının ötesine ayarlanmıştı, bu yüzden olağan düzeyinde.
project-import-effects = { $track } üzerinde dışarıda bırakılan efektler: { $effects }.
project-import-returns = Dönüş parçaları, efektleri ve onlara gönderimlerle birlikte geride kalır: { $tracks }.
project-import-session-left-out =
    { $count ->
        [one] Session görünümündeki 1 klip geride kalır.
       *[other] Session görünümündeki { $count } klip geride kalır.
    }
project-import-session-laid-out = Şarkı Session görünümündeydi, bu yüzden { $count } klibi sahne sahne dizildi.
project-import-device-curves = Efektlerin, gönderimlerin ve ana fader’ın otomasyonu geride kalır: { $tracks }.
project-import-clip-curves = Kliplerin içine çizilen otomasyon geride kalır: { $tracks }.
project-import-muted-clips =
    { $count ->
        [one] Kapatılmış 1 klip geride kalır.
       *[other] Kapatılmış { $count } klip geride kalır.
    }
project-import-tempo-glides = Şarkıda tempo yavaş yavaş değişiyor; burada her vuruşta adım adım değişir.
project-import-warping =
    { $count ->
        [one] 1 klip kaydı boyunca hız değiştiriyor; burada tek bir hızda kalır.
       *[other] { $count } klip kayıtları boyunca hız değiştiriyor; burada her biri tek bir hızda kalır.
    }
project-import-pitch =
    { $count ->
        [one] 1 klip iki oktavdan fazla ya da cent olarak perdesi kaydırılmış; burada bu kaydırma dışarıda bırakılır.
       *[other] { $count } klip iki oktavdan fazla ya da cent olarak perdesi kaydırılmış; burada bu kaydırma dışarıda bırakılır.
    }
project-import-repeats = { $track }: { $clip } klibi tam yazılamayacak kadar çok tekrar ediyor, bu yüzden bir kez çalar.
project-import-recording-missing =
    { $count ->
        [one] { $name } bulunamadı, bu yüzden klibi dışarıda bırakıldı.
       *[other] { $name } bulunamadı, bu yüzden { $count } klibi dışarıda bırakıldı.
    }
project-import-recording-not-audio = { $name } bu stüdyonun okuyamadığı bir biçimde, bu yüzden klipleri dışarıda bırakıldı.
project-import-recording-too-large = { $name } getirilemeyecek kadar büyük, bu yüzden klipleri dışarıda bırakıldı.
project-import-recording-not-stored = { $name } projeye kopyalanamadı, bu yüzden klipleri dışarıda bırakıldı.
project-import-plugin-settings = Bu eklentiler varsayılan ayarlarıyla gelir; içlerinde ayarlanan şeyler geride kalır: { $plugins }.
project-import-patterns-laid-out = Şarkı hiç çalma listesine yerleştirilmemiş, bu yüzden { $count } pattern’i art arda dizildi.
project-import-muted-clips-kept =
    { $count ->
        [one] 1 klip çalma listesinde sessize alınmıştı; burada çalar.
       *[other] { $count } klip çalma listesinde sessize alınmıştı; burada çalarlar.
    }
project-import-automation-clips =
    { $count ->
        [one] 1 otomasyon klibi geride kalır.
       *[other] { $count } otomasyon klibi geride kalır.
    }
project-import-arrangements =
    { $count ->
        [one] 1 aranjman daha geride kalır; ilki aktarılır.
       *[other] { $count } aranjman daha geride kalır; ilki aktarılır.
    }
project-import-notes-outside =
    { $count ->
        [one] 1 nota bir proje için çok tiz ve geride kalır.
       *[other] { $count } nota bir proje için çok tiz ve geride kalır.
    }
project-import-mixer = Mikserin seviyeleri, pan ayarı ve yönlendirmesi geride kalır; her kanalda ayarlananlar da öyle: seviye, pan, filtre, delay, arpej, zarflar, esnetme ve zaman kaydırma. Her parça olağan seviyesinde başlar.
project-import-grooves =
    { $count ->
        [one] 1 klip bir groove ile çalınıyordu; burada düz çalar, bu yüzden zamanlaması ve vurguları değişir.
       *[other] { $count } klip bir groove ile çalınıyordu; burada düz çalarlar, bu yüzden zamanlamaları ve vurguları değişir.
    }
project-import-chance =
    { $count ->
        [one] 1 nota rastgele ya da değişken vuruş gücüyle çalıyordu; burada her seferinde yazıldığı gibi çalar.
       *[other] { $count } nota rastgele ya da değişken vuruş gücüyle çalıyordu; burada her seferinde yazıldığı gibi çalarlar.
    }
project-import-timing-offset = Bu parçalar vuruşun önünde ya da arkasında çalıyordu; burada tam üstündeler: { $tracks }.
project-import-split-pan = Bu parçaların solu ve sağı ayrı pan’lanmıştı; burada her birinin tek pan’ı var: { $tracks }.
project-import-crossfader = Crossfader geride kalır, bu yüzden bu parçalar tam düzeyde çalar: { $tracks }.
project-import-routing = Bu parçalar ana çıkıştan başka bir yere yönlendirilmişti; burada doğrudan ona gider: { $tracks }.
project-import-takes = Şarkı için seçilmeyen çekimler geride kalır: { $tracks }.
project-import-curves-straightened = Eğri fader hareketleri ve geçişler burada düz çizgiler olur: { $tracks }.
project-import-main-pan = Şarkının tamamı bir yana pan edilmişti; burada ortada durur.
project-import-scene-tempos =
    { $count ->
        [one] 1 sahne kendi temposunu ya da ölçü birimini belirliyordu; burada şarkıda tek bir tane kalır.
       *[other] { $count } sahne kendi temposunu ya da ölçü birimini belirliyordu; burada şarkıda tek bir tane kalır.
    }
project-import-controllers = Modülasyon, ifade ve diğer denetleyici hareketleri geride kalır, bu yüzden bu partiler daha yalın duyulur: { $tracks }.
project-import-system-messages =
    { $count ->
        [one] Belirli bir synthesizer için olan 1 mesaj geride kalır.
       *[other] Belirli bir synthesizer için olan { $count } mesaj geride kalır.
    }
project-import-note-slides =
    { $count ->
        [one] 1 kaydırmalı nota burada önceki notadan kaymak yerine kendi başına başlar.
       *[other] { $count } kaydırmalı nota burada önceki notadan kaymak yerine kendi başına başlar.
    }
project-import-note-settings =
    { $count ->
        [one] 1 notada ayarlanan şeyler geride kalır: pan, ince perde ya da modülasyon.
       *[other] { $count } notada ayarlanan şeyler geride kalır: pan, ince perde ya da modülasyon.
    }
project-import-tuning = Bu partiler notalarından uzak akort edilmişti; burada yazıldığı gibi duyulur: { $tracks }.
project-import-song-tuning = Şarkının tamamı { $amount } cent uzağa akort edilmişti; burada konser perdesinde.
project-import-swing = Şarkının swing’i geride kalır, bu yüzden notaları düz çalar.
project-import-pattern-curves = { $count } pattern’in içine kaydedilen otomasyon geride kalır.
project-import-samples = { $track }: çaldığı örnekler geride kalır. Notaları burada, ama { $sound } tarafından çalınacak, bu yüzden orijinal gibi duyulmayacak.
project-import-samples-unplayed = { $track }: çaldığı örnekler geride kalır. Notaları burada, ama bir ses seçene kadar onları hiçbir şey çalmaz.
project-import-samples-off-kit =
    { $track }: çaldığı örnekler geride kalır ve { $sound } yalnızca birkaç tuşta davula sahip. { $count ->
        [one] { $notes } içinden 1 tanesi ses çıkarmaz.
       *[other] { $notes } içinden { $count } tanesi ses çıkarmaz.
    }
project-import-samples-silent = { $track }: çaldığı örnekler geride kalır ve notalarının hiçbiri { $sound } içinde davul olan bir tuşa denk gelmiyor. Başka bir ses seçene kadar bu partiden hiçbir şey duymazsınız.
project-import-off-kit =
    { $track }: { $sound } yalnızca birkaç tuşta davula sahip. { $count ->
        [one] { $notes } içinden 1 tanesi ses çıkarmaz.
       *[other] { $notes } içinden { $count } tanesi ses çıkarmaz.
    }
project-import-kit-silent = { $track }: notalarının hiçbiri { $sound } içinde davul olan bir tuşa denk gelmiyor. Başka bir ses seçene kadar bu partiden hiçbir şey duymazsınız.
project-import-newer = Kaydeden: { $version }, bu stüdyonun bildiğinden daha yeni bir sürüm. Şarkıyı orijinaliyle karşılaştırın.
project-import-tempo-out-of-range = { $tempo } BPM tempo bir projenin aralığı dışında, bu yüzden şarkı olağan tempoyu korur.
project-import-main-volume = Ana çıkışın düzeyi aralığının ötesine ayarlanmıştı, bu yüzden olağan düzeyinde.
project-import-synth-setting = { $track }: synth'in “{ $setting }” değeri { $value } aralığın dışında, bu yüzden olağan değerinde.
project-import-filter-envelope = Filtre zarfı
project-import-drum-kit-settings = { $track }: davul setinin sönümü ya da tonu aralığın dışında, bu yüzden set olağan ayarlarıyla çalar.
project-import-instrument-unknown = { $track }: bu stüdyo { $name } enstrümanını tanımıyor, bu yüzden parça hiçbir enstrüman çalmaz.
project-import-instrument-unnamed = { $track }: enstrümanın adı yok, bu yüzden parça hiçbir enstrüman çalmaz.
project-import-notes-left-out =
    { $count ->
        [one] { $track }: { $clip } klibinde bir projenin tutamayacağı 1 nota dışarıda bırakıldı: perde { $pitch }, vuruş { $beat }.
       *[other] { $track }: { $clip } klibinde bir projenin tutamayacağı { $count } nota dışarıda bırakıldı; ilki perde { $pitch }, vuruş { $beat }.
    }
project-import-clip-recording-missing = { $track }: { $clip } klibinin kaydı dosyada yok, bu yüzden klip dışarıda bırakıldı.
project-import-clip-offset = { $track }: { $clip } klibi kaydının içermediği bir yerden başlıyor, bu yüzden dışarıda bırakıldı.
project-import-clip-level = { $track }: { $clip } klibinin düzeyi bir sayı değil, bu yüzden klip dışarıda bırakıldı.
project-import-edit-refused = “{ $edit }” yapılamadı, bu yüzden dışarıda bırakıldı: { $reason }
project-import-sample-missing = { $name } dosyada yok, bu yüzden klipleri dışarıda bırakıldı.
status-project-imported = { $name } içe aktarıldı.
status-project-imported-with-remarks = { $name } değişikliklerle içe aktarıldı.
status-no-import-report = Stüdyo başladığından beri hiçbir proje içe aktarılmadı.
status-import-not-recognised = { $name } bir MIDI dosyası, Ableton Live seti ya da FL Studio projesi değil.
status-import-damaged = { $name } hasarlı ve içe aktarılamıyor.
status-import-too-large = { $name } bir proje için çok büyük, bu yüzden içe aktarılmadı.
status-import-empty = { $name } hiç nota içermiyor, bu yüzden içe aktarılacak bir şey yok.
status-import-unreadable = { $name } okunamadı: { $reason }
status-import-not-written = Proje yazılamadı: { $reason }
open-project-title = Projeler
open-project-none = Henüz proje yok. Yeni proje bir tane başlatır.
open-project-reading = Projeleriniz okunuyor…
open-project-with-recordings = kayıtlarla
open-project-open-description = Seçilen projeyi açar.
open-project-rename = Yeniden adlandır
open-project-rename-description = Seçilen projeye yeni bir ad verir. Kısayolları onu açmaya devam eder.
open-project-export = Dışa aktar…
open-project-export-description = Seçilen projeyi ve kayıtlarını tek bir .morvalet dosyası olarak yazar: başka bir bilgisayara götürmenin yolu budur.
open-project-show = Diskte göster
open-project-show-description = Morvalet’in seçilen projeyi tuttuğu klasörü açar. Oradaki dosyaları kopyalamak şarkıyı götürmez; bunun yerine dışa aktarın.
open-project-delete = Sil
open-project-delete-description = Seçilen projeyi listeden çıkarır. 30 gün boyunca buradan geri getirilebilir, sonra kaybolur.
open-project-restore = Geri yükle
open-project-restore-description = Seçilen projeyi, silindiği andaki haliyle listeye geri getirir.
open-project-deleted = Silindi · { $age }
open-project-browse-description = Size gönderilen gibi başka bir yerden bir .morvalet dosyasını açar ve projelerinize ekler.
open-project-current = Şu an açık
open-project-open = Aç
age-just-now = Az önce
age-minutes = { $count } dk önce
age-hours = { $count } sa önce
age-days = { $count } gün önce
process-all = Tüm işlemler
transport-time-signature = Ölçü birimi
inspector-section-recorded = Kaydedilen
inspector-audio-hint = Ses dosyalarını aranjmanda bu parçaya bırakın ya da tarayıcıdan yükleyin. Mikrofonu kaydetmek için parçayı başlığındaki yuvarlak düğmeyle kayda hazırlayın ve çal’a basın.
control-gesture-hint = Dikey sürükleyin, ince adımlar için Shift. Değer yazmak için çift tıklayın, sıfırlamak için { $key }+tıklama.
drums-key-kick = Bas davul
drums-key-snare = Trampet
drums-key-clap = El çırpma
drums-key-closed-hat = Kapalı hi-hat
drums-key-open-hat = Açık hi-hat
drums-key-kick-2 = Bas davul 2
drums-key-side-stick = Kenar vuruşu
drums-key-snare-2 = Trampet 2
drums-key-floor-tom-low = Yer tomu pes
drums-key-floor-tom-high = Yer tomu tiz
drums-key-pedal-hat = Pedal hi-hat
drums-key-tom-low = Tom pes
drums-key-tom-low-mid = Tom orta pes
drums-key-tom-high-mid = Tom orta tiz
drums-key-crash = Crash
drums-key-tom-high = Tom tiz
drums-key-ride = Ride
drums-key-china = China
drums-key-ride-bell = Ride çanı
drums-key-tambourine = Tef
drums-key-splash = Splash
drums-key-cowbell = İnek çanı
drums-key-crash-2 = Crash 2
drums-key-vibraslap = Vibraslap
drums-key-ride-2 = Ride 2
drums-key-bongo-high = Bongo tiz
drums-key-bongo-low = Bongo pes
drums-key-conga-high-muted = Konga tiz boğuk
drums-key-conga-high = Konga tiz
drums-key-conga-low = Konga pes
drums-key-timbale-high = Timbal tiz
drums-key-timbale-low = Timbal pes
drums-key-agogo-high = Agogo tiz
drums-key-agogo-low = Agogo pes
drums-key-cabasa = Kabasa
drums-key-maracas = Marakas
drums-key-whistle-short = Düdük kısa
drums-key-whistle-long = Düdük uzun
drums-key-guiro-short = Guiro kısa
drums-key-guiro-long = Guiro uzun
drums-key-claves = Klaves
drums-key-wood-block-high = Tahta blok tiz
drums-key-wood-block-low = Tahta blok pes
drums-key-cuica-muted = Cuica boğuk
drums-key-cuica-open = Cuica açık
drums-key-triangle-muted = Üçgen boğuk
drums-key-triangle-open = Üçgen açık
browser-import-label = Ses dosyaları yükle
browser-library-label = Morvalet örnek kitaplığı
browser-library-description = Açık lisanslı, parçalarınızda kullanmaya hazır ücretsiz enstrümanlar ve örnekler. Web tarayıcınızda açılır.
browser-sample-description = Bir parçaya yerleştirmek için oraya sürükleyin. Çift tıklama onu çalma imlecine, seçili ses parçasına ya da yeni bir parçaya yerleştirir.
browser-no-match = “{ $query }” ile eşleşen örnek yok.
browser-search-samples = Örneklerde ara
browser-search-project = Projede ara
browser-clip-notes = notalar
browser-clip-audio = ses
browser-kept-with-project = Projeyle birlikte saklanır
browser-sample-count = { $count } örnek
status-audio-off-no-key = Ses kapalı
status-every-command = Her komut komut paletinde
status-clip-on-track = { $clip } · { $track }
status-musical-typing = Müzik klavyesi
status-musical-typing-key = Müzik klavyesi · kapatmak için { $key }
hint-quantize = Kuantize için { $key }
hint-delete = Silmek için { $key }
hint-duplicate = Çoğaltmak için { $key }
hint-split = Bölmek için { $key }
hint-open-commands = Komutları açmak için { $key }
hint-play = Çalmak için { $key }
notes-selected = { $count } nota seçildi
process-running = { $count } çalışıyor
process-failed = { $count } başarısız
process-count = { $count } işlem
menu-project-description = Projeleri kaydedin ve açın, miksi dışa aktarın, kısayollar, ayarlar.
transport-loop-on = Döngü açık
transport-loop-off = Döngü kapalı
transport-record-description = Şarkıyı çalar ve kayda hazır parçaya ya da seçili parçaya kaydeder. Çekimi saklamak için tekrar basın.
transport-loop-description = Çalarken cetvelde işaretli aralığı tekrarlar.
transport-metronome-on = Metronom açık
transport-metronome-off = Metronom kapalı
transport-metronome-description = Çalarken her vuruşta tıklar, ölçü başında vurguyla.
transport-count-in-off = Ön sayım kapalı
transport-count-in-bars =
    { $count ->
        [one] Ön sayım: bir ölçü
       *[other] Ön sayım: { $count } ölçü
    }
transport-count-in-description = Bir çekimden önce metronom ölçüleri çalar, böylece girmeden önce vuruşu duyarsınız. Hiç, bir ya da iki ölçü için tıklayın.
transport-tap-tempo = Tempoyu vuruşla belirle
transport-tap-tempo-description = Vuruşa eşlik ederek burada ya da tuşla vurun: şarkı vurduğunuz tempoyu alır.
transport-position-description = Çalma imlecinin ölçüsü, vuruşu ve tiki. Bir vuruş 960 tiktir.
transport-tempo-description = Dikey sürükleyin, ince adımlar için Shift. Değer yazmak için çift tıklayın.
transport-tempo-unit = BPM
transport-time-signature-description = Bir ölçüdeki vuruş sayısı ve vuruşun hangi nota olduğu. Değiştiğinde notalar konumlarını korur.
transport-project-name = Proje adı
transport-project-name-description = Yeniden adlandırmak için çift tıklayın. Dışa aktarmalar bu adı alır.
transport-commands = Komutlar
transport-commands-description = Her eylem, aranabilir.
transport-load = CPU
transport-load-label = Ses yükü
transport-load-description = Her ses bloğunun zaman bütçesinden işlemeye harcanan pay. %100’e yaklaşınca ses çıtırdamaya başlar.
transport-load-off-description = Ses aygıtı açık değil. Yeniden denemek için çal’a basın.
transport-load-under-one = <%1
transport-load-percent = %{ $percent }
transport-memory = RAM
transport-memory-label = Bellek
transport-memory-description = Stüdyonun şu anda tuttuğu bellek. Eklentiler ayrı çalışır ve burada sayılmaz.
transport-frames = FPS
transport-frames-label = Saniyedeki kare
transport-frames-description = Pencerenin son saniyede kaç kez çizildiği. Stüdyo yalnızca bir şey değiştiğinde çizer, bu yüzden duran bir ekran düşük gösterir.
action-undo-edit = Geri al: { $edit }
action-nothing-to-undo = Geri alınacak bir şey yok
action-nothing-to-redo = Yinelenecek bir şey yok
command-project-export-description = Şarkıyı bir WAV dosyasına işle
command-view-shortcuts-description = Her tuşu gör ve değiştir
command-view-settings-description = Arayüz boyutu, animasyonlar, teknik ayrıntılar
window-minimize = Simge durumuna küçült
window-maximize = Büyüt
window-restore = Geri yükle
window-close = Kapat
keyboard-musical-typing-on = Müzik klavyesi açık
keyboard-octave-down = Oktav aşağı
keyboard-octave-up = Oktav yukarı
keyboard-octave-description = Müzik klavyesi açıkken ok tuşları da aynısını yapar.
keyboard-midi-none-description = Bir tane takın: yeniden başlatmadan algılanır.
keyboard-midi-problem-description = MIDI girişi şu anda kullanılamıyor, bu yüzden burada MIDI klavye çalmıyor. Morvalet her dakika yeniden bakar.
keyboard-midi-connected-description = Seçili parçayı gerçek vuruş gücü ve kendi sustain pedalıyla çalar.
dialog-close = Kapat
shortcuts-search = Bir komut ya da tuş bul
shortcuts-no-match = “{ $query }” ile eşleşen komut yok.
shortcuts-saved = Bu bilgisayara kaydedildi.
shortcuts-press-the-keys = Yeni tuşlara basın
shortcuts-escape-keeps = Esc mevcut olanı korur.
export-span = { $from } – { $to } · { $length }
export-whole-song-detail = { $span }, artı çınlayan kuyruk
export-24-bit-detail = Her yerde açılır. 0 dB üzerindeki her şey kırpılır.
export-32-bit-float-detail = 0 dB üzerindeki tepeleri korur, sonraki miks ya da mastering için.
export-rendering = İşleniyor · %{ $percent }
export-failed = Dışa aktarma başarısız: { $reason }
export-again = Yeniden dışa aktar
export-note = Sessize alınmış parçalar dışarıda bırakılır.
export-loudness = Ses yüksekliği
export-as-it-is = Olduğu gibi
export-as-it-is-detail = Düzey tam burada duyulduğu gibi kalır.
export-streaming = Yayın için
export-streaming-detail = Hizmetlerin şarkıları çaldığı -14 LUFS’a ayarlanır, tepeler -1 dB altında. Limitleyici eklenmez.
export-files = Dosyalar
export-mix-only = Miks
export-mix-only-detail = Şarkının tamamının tek dosyası.
export-stems = Miks ve parçaları
export-stems-detail = Ayrıca her üst düzey parça için miks uzunluğunda bir dosya: birlikte miksi oluştururlar.
open-project-browse = Gözat…
instrument-custom-synth = Özel synth
instrument-custom-synth-description = Düzenlenmiş bir synth sesi
instrument-synth-drums-description = General MIDI tuşlarında sentezlenmiş davul seti
instrument-group-keys = Klavyeli çalgılar
instrument-group-strings = Yaylılar
instrument-group-winds = Üflemeliler
instrument-group-mallets = Tokmaklı vurmalılar
instrument-group-plucked = Telli çalgılar
inspector-section-drums = Davul
tooltip-learn-more = Daha fazla bilgi
product-wordmark = morvalet
start-section-start = Başla
start-section-recent = Son projeler
start-recent-none = Açtığınız projeler burada görünür.
start-recent-missing = Eksik
start-recent-missing-description = Artık projeleriniz arasında değil: silindi ya da başka bir bilgisayarda. Projeler’den geri yükleyin ya da listeden kaldırın.
start-recent-remove = Listeden kaldır
start-recent-remove-description = Projenin kendisi diskte kalır.
start-menu = Kısayollar ve ayarlar
start-drop-needs-project = Önce bir proje açın ya da oluşturun, sonra üzerine ses bırakın.

## Jobs and take/project sentences

process-saving-take = Çekim kaydediliyor
undo-nothing-left = “{ $edit }” için geri alınacak bir şey kalmadı: o zamandan beri değişti
undo-refused = “{ $edit }” geri alınamaz: o zamandan beri üzerine bir şey kuruldu. Geri alma ondan önceki düzenlemeye geçer
redo-refused = Bu yinelenemez: o zamandan beri üzerine bir şey kuruldu
dialog-already-open = Bir dosya penceresi zaten açık. Önce onu yanıtlayın ya da kapatın
dialog-answer-for-another-project = Bu, artık açık olmayan başka bir proje için seçilmişti. Hiçbir şey yapılmadı
status-file-chooser-failed = Hiçbir dosya seçici açılamadı: { $reason }
job-cancelled-on-leaving = Proje kapatılırken iptal edildi: { $name }
process-tidying-store = Eski geçmiş temizleniyor
process-recovering-take = Bir çekim kurtarılıyor
process-opening = { $name } açılıyor
process-saving-copy = { $name } kopyası kaydediliyor
process-reading-projects = Projeleriniz okunuyor
process-renaming-project = { $name } yeniden adlandırılıyor
process-exporting-projects = Projeler dışa aktarılıyor
process-writing = { $name } yazılıyor
process-importing = { $name } içe aktarılıyor
process-scanning-plugins = Eklentiler aranıyor
process-loading-plugin = { $name } yükleniyor
status-plugin-not-found = Eklenti artık bu bilgisayarda değil.
process-importing-files = { $count } dosya içe aktarılıyor
process-pasting = Kopyalananın kayıtları getiriliyor
status-copy-saved = Bir kopya şu adla kaydedildi: { $path }
status-take-recovered = Stüdyo son durduğunda kaydedilmekte olan bir çekim kurtarıldı
status-project-recovered = O projenin bir kısmı diskten okunamadı (kaybolan düzenlemeler: { $edits }, kaybolan kayıtlar: { $recordings }). Okunabilen kısım yeni bir proje olarak açık: { $name }. Hasarlı klasör değiştirilmedi
status-project-was-a-copy = Bu klasör, hâlâ bu bilgisayarda olan bir projenin kopyası. Artık kendi başına bir proje: burada yapılan burada kalır, orijinal olduğu gibi durur
status-job-for-another-project = Artık açık olmayan bir proje için bir iş bitti; hiçbir şey değiştirilmedi
status-input-lost = Giriş aygıtı kayboldu; çekim durduğu yerde biter
status-close-refused = Kapatılmadı: proje kaydedilemedi ({ $reason }). Kaydetmeden çıkmak için yeniden kapatın.
status-close-refused-work = Kapatılmadı: bir iş hâlâ sürüyor ({ $jobs }). İptal edip çıkmak için yeniden kapatın.
status-export-instrument-loading = { $instrument } hâlâ yükleniyor; bittiğinde yeniden dışa aktarın
status-export-instrument-missing = { $instrument } bu bilgisayarda yok ve dışa aktarılan dosyada eksik
export-silent-not-installed = { $instrument } dosyada sessiz: bu bilgisayarda yok.
export-silent-unreachable = { $instrument } dosyada sessiz: enstrüman kitaplığına ulaşılamıyor.
export-silent-failed = { $instrument } dosyada sessiz: kayıtları yüklenemedi.
export-silent-plugin-not-finite = { $track } üzerindeki { $plugin } dosyada yer yer sessiz: geçersiz örnekler üretti, ilk kez { $time } noktasında.
export-silent-plugin-failed = { $track } üzerindeki { $plugin } dosyada yer yer sessiz: çalarken hata bildirdi, ilk kez { $time } noktasında.
status-export-silent = { $name } dışa aktarıldı. Sessiz olduğu için ölçülecek bir şey yoktu.
status-export-measured = { $name } { $loudness } LUFS olarak dışa aktarıldı, tepe { $peak } dB.
status-export-turned-down = { $name } dışa aktarıldı, yayın hizmetlerinin yapacağı gibi { $change } dB kısılarak { $loudness } LUFS’a indirildi.
status-export-turned-up = { $name } dışa aktarıldı, { $change } dB açılarak { $loudness } LUFS’a çıkarıldı.
status-export-short = { $name } { $loudness } LUFS olarak dışa aktarıldı: yayının çaldığından { $short } dB daha kısık, çünkü daha fazla açmak kırpılmaya yol açardı. Master’daki bir limitleyici sesi yükseltir.
status-export-clips = { $name } dışa aktarıldı, ama tam ölçeği { $over } dB aşıyor ve kırpılıyor. Master’ı kısın ya da üzerine bir limitleyici koyun.
status-export-clips-track = { $name } dışa aktarıldı, ama tam ölçeği { $over } dB aşıyor ve kırpılıyor. En yüksek parça: { $track }. Master’ı kısın ya da üzerine bir limitleyici koyun.

# Commands a view runs on the thing it names
command-transport-play = Çal
command-transport-record = Kaydet
command-transport-stop = Durdur
command-transport-seek = Çalma imlecini taşı
command-track-add = Parça ekle
command-device-add-plugin = Eklenti ekle
command-device-open-window = Eklentinin penceresini aç
command-device-restart-plugin = Eklentiyi yeniden başlat
command-sample-place = Örneği yerleştir
command-project-export-start = Dışa aktar
command-project-open-folder = Klasörü aç
command-process-cancel = İptal
command-settings-change = Ayarı değiştir
status-needs-telling = { $name }: üzerinde işlem yapılacak bir şey verilmedi

## Devices of a track

device-synth-description = Yerleşik synthesizer: yumuşak pad’lerden keskin lead’lere birkaç düğme.
device-sampler-description = Kaydedilmiş enstrümanları çalar: her tuş gerçek bir enstrümanın kayıtlarını çalar.
device-sampler-instrument-description = Bu sampler’ın çaldığı kaydedilmiş enstrüman.
synth-waveform = Dalga biçimi
synth-waveform-description = Sesin temel biçimi, yumuşaktan vızıltılıya.
synth-preset = Ön ayar
synth-preset-description = Synth’in düğmeleri için bir başlangıç noktası.
device-plugin = Eklenti
plugin-knob-description = Bu eklentinin bir ayarı. Değiştirmek için sürükleyin.
device-plugin-description = Bu bilgisayarda kurulu, kendi işleminde çalışan bir eklenti.
device-reverb = Reverb
device-reverb-description = Sesi küçük bir kabinden büyük bir salona kadar bir odaya yerleştirir.
reverb-mix = Karışım
reverb-mix-description = Kuru sese karşı odanın ne kadarının duyulduğu.
reverb-decay = Sönüm
reverb-decay-description = Ses durduktan sonra odanın ne kadar çınladığı.
reverb-pre-delay = Ön gecikme
reverb-pre-delay-description = Oda yanıt vermeden önceki kısa bekleme; sesi net tutar.
reverb-brightness = Parlaklık
reverb-brightness-description = Odanın ne kadar parlak ya da koyu duyulduğu.
device-equalizer = EQ
device-equalizer-description = Tonu biçimlendirmek için frekans aralıklarını yükseltir ya da düşürür.
eq-band-1 = Bant 1
eq-band-2 = Bant 2
eq-band-3 = Bant 3
eq-band-4 = Bant 4
eq-band-5 = Bant 5
eq-band-6 = Bant 6
eq-on = Açık
eq-on-description = Bu bandı açar ya da kapatır.
eq-shape = Biçim
eq-shape-description = Bandın sesi nasıl değiştirdiği: çan, raf ya da kesim.
eq-shape-bell = Çan
eq-shape-low-shelf = Alçak raf
eq-shape-high-shelf = Yüksek raf
eq-shape-low-cut = Alçak kesim
eq-shape-high-cut = Yüksek kesim
eq-frequency = Frekans
eq-frequency-description = Bu bandın çevresinde çalıştığı frekans.
eq-gain = Kazanç
eq-gain-description = Bandın frekanslarını ne kadar yükselttiği ya da düşürdüğü.
eq-width = Genişlik
eq-width-description = Bandın değiştirdiği frekans aralığının ne kadar geniş olduğu.
eq-spectrum-description = Çalarken sesin frekansları, ekolayzırdan önce ve sonra.
device-compressor = Kompresör
device-compressor-description = Sesin daha dengeli olması için yüksek kısımları kısar.
compressor-threshold = Eşik
compressor-threshold-description = Üzerindeki sesin kısıldığı düzey.
compressor-ratio = Oran
compressor-ratio-description = Eşiğin üzerindeki sesin ne kadar güçlü kısıldığı.
compressor-attack = Atak
compressor-attack-description = Kompresörün yüksek bir sese ne kadar hızlı tepki verdiği.
compressor-release = Bırakma
compressor-release-description = Ses yeniden alçalınca ne kadar hızlı bıraktığı.
compressor-gain = Kazanç
compressor-gain-description = Sıkıştırmadan sonra sonucu yeniden yükseltir.
compressor-mix = Karışım
compressor-mix-description = Sıkıştırılmış sesin orijinalle ne kadar karıştırıldığı.
compressor-source = Dinlenecek
compressor-source-description = Düzeyi kompresörü yöneten parça. Hiçbiri, bu parçanın kendisini kullanır.
compressor-listen-low-cut = Basları yok say
compressor-listen-low-cut-description = Kompresörün en alçak frekansları duymazdan gelmesini sağlar, böylece bas onu pompalatmaz.
compressor-reduction-description = Kompresörün sesi şu anda ne kadar kıstığı.
device-ducker = Ducker
device-ducker-description = Başka bir parça çalarken ona yer açmak için bu parçayı kısar.
ducker-source = Kaynak
ducker-source-description = Bu parçanın kısılmasına yol açan parça.
ducker-amount = Miktar
ducker-amount-description = Bu parçanın ne kadar kısıldığı.
ducker-release = Bırakma
ducker-release-description = Parçanın ne kadar hızlı geri yükseldiği.
ducker-reduction-description = Ducker’ın sesi şu anda ne kadar kıstığı.
device-gate = Kapı
device-gate-description = Yeterince yüksek kısımların arasındaki sesi susturur.
gate-threshold = Eşik
gate-threshold-description = Bundan alçak ses susturulur.
gate-attack = Atak
gate-attack-description = Kapının ne kadar hızlı açıldığı.
gate-hold = Tutma
gate-hold-description = Ses eşiğin altına düştükten sonra kapının ne kadar açık kaldığı.
gate-release = Bırakma
gate-release-description = Kapının ne kadar hızlı kapandığı.
gate-range = Aralık
gate-range-description = Kapı kapalıyken sesi ne kadar kıstığı.
gate-reduction-description = Kapının sesi şu anda ne kadar kıstığı.
device-limiter = Limitleyici
device-limiter-description = Ses hiç kırpılmasın diye tepeleri bir tavanın altında tutar.
limiter-gain = Kazanç
limiter-gain-description = Daha yüksek bir sonuç için sınırlamadan önce sesi yükseltir.
limiter-ceiling = Tavan
limiter-ceiling-description = Çıkışın ulaştığı en yüksek düzey.
limiter-release = Bırakma
limiter-release-description = Limitleyicinin bir tepeden sonra ne kadar hızlı bıraktığı.
limiter-reduction-description = Limitleyicinin sesi şu anda ne kadar kıstığı.
device-delay = Gecikme
device-delay-description = Sesi yankılar olarak tekrarlar.
delay-time = Süre
delay-time-description = Yankılar arasındaki süre, vuruşun adımlarıyla.
delay-time-1-32 = 1/32
delay-time-1-16-triplet = 1/16 triplet
delay-time-1-16 = 1/16
delay-time-1-8-triplet = 1/8 triplet
delay-time-1-16-dotted = 1/16 noktalı
delay-time-1-8 = 1/8
delay-time-1-4-triplet = 1/4 triplet
delay-time-1-8-dotted = 1/8 noktalı
delay-time-1-4 = 1/4
delay-time-1-4-dotted = 1/4 noktalı
delay-time-1-2 = 1/2
delay-feedback = Geri besleme
delay-feedback-description = Kaç yankının geldiği: daha çok geri besleme, daha uzun kuyruklar.
delay-mix = Karışım
delay-mix-description = Yankıların orijinale göre ne kadar yüksek olduğu.
delay-tone = Ton rengi
delay-tone-description = Daha koyu ya da daha parlak yankılar.
delay-stereo = Yandan yana
delay-stereo-description = Yankıların sol ile sağ arasında sekmesini sağlar.
device-filter = Filtre
device-filter-description = Yüksek ya da alçak frekansları keser.
filter-shape = Biçim
filter-shape-description = Hangi frekansların geçtiği: alçaklar, yüksekler ya da bir bant.
filter-shape-low-pass = Alçak geçiren
filter-shape-high-pass = Yüksek geçiren
filter-shape-band-pass = Bant geçiren
filter-shape-notch = Bant durduran
filter-frequency = Frekans
filter-frequency-description = Filtrenin kesmeye başladığı yer.
filter-resonance = Rezonans
filter-resonance-description = Kesimin çevresindeki frekansları yükseltir, daha keskin bir ton için.
device-drive = Sürüş
device-drive-description = Sesi daha sert sürerek sıcaklık, pürüz ya da fuzz ekler.
drive-amount = Miktar
drive-amount-description = Sesin ne kadar sert sürüldüğü.
drive-shape = Biçim
drive-shape-description = Sürüşün karakteri: yumuşak, bant, lamba ya da fuzz.
drive-shape-soft = Yumuşak
drive-shape-tape = Bant
drive-shape-tube = Lamba
drive-shape-fuzz = Fuzz
drive-tone = Ton rengi
drive-tone-description = Daha koyu ya da daha parlak sürüş.
drive-mix = Karışım
drive-mix-description = Sürülen sesin orijinalle ne kadar karıştırıldığı.
device-chorus = Koro
device-chorus-description = Sesi, kendisinin hafifçe hareket eden kopyalarıyla kalınlaştırır.
chorus-rate = Hız
chorus-rate-description = Kopyaların ne kadar hızlı hareket ettiği.
chorus-depth = Derinlik
chorus-depth-description = Kopyaların ne kadar uzağa hareket ettiği.
chorus-feedback = Geri besleme
chorus-feedback-description = Daha güçlü, jet benzeri bir ses için kopyaları geri besler.
chorus-mix = Karışım
chorus-mix-description = Orijinale karşı kopyaların ne kadarının duyulduğu.
device-utility = Yardımcı
device-utility-description = Düzey, pan, genişlik, mono ve faz tek yerde.
utility-gain = Kazanç
utility-gain-description = Sesi yükseltir ya da kısar.
utility-pan = Pan
utility-pan-description = Sesi sol ile sağ arasında taşır.
utility-width = Genişlik
utility-width-description = Stereo görüntüyü monoya doğru daraltır ya da genişletir.
utility-mono = Mono
utility-mono-description = Nasıl dayandığını denetlemek için sesi mono çalar.
utility-phase = Faz
utility-phase-description = Sesin fazını ters çevirir.
utility-mono-below = Altını mono yap
utility-mono-below-description = Bunun altındaki frekansları mono yapar; bu da bası sabit tutar.
mixer-loudness-song = Şarkı ses yüksekliği
mixer-loudness-song-description = Çalma başladığından beri şarkının ne kadar yüksek olduğu, yayın hizmetlerinin kullandığı ölçü olan LUFS cinsinden.
mixer-loudness-now = Şimdiki ses yüksekliği
mixer-loudness-now-description = Son üç saniyenin aynı ölçüyle ne kadar yüksek olduğu.
mixer-true-peak = Gerçek tepe
mixer-true-peak-description = Çalma başladığından beri en yüksek tepe. -1 dB üzerinde şarkı MP3’e dönüştürüldüğünde ya da yayınlandığında kırpılabilir.
mixer-overs = Aşmalar
mixer-overs-description = Master’ın kaç kez 0 dB’yi aştığı; dışa aktarılan dosya bunu düz keser. Sıfırdan yeniden saymak için tıklayın.
mixer-mono-on = Mono
mixer-mono-off = Stereo
mixer-mono-description = Denetlemek için tüm miksi mono çalar. Şarkıda hiçbir şey değişmez.
mixer-spectrum = Spektrum
mixer-spectrum-description = Çalarken master’ın frekansları.
device-source-none = Hiçbiri
device-source-removed = Kaldırılmış bir parça
device-source-none-description = Sesi bu aygıtı yöneten parçayı seçin.
device-presets = Ön ayarlar
device-presets-description = Bu aygıtın düğmeleri için başlangıç noktaları.
preset-eq-clear-the-rumble = Uğultuyu temizle
preset-eq-tighten-a-kick = Bas davulu sıkılaştır
preset-eq-air-on-a-vocal = Vokale hava
preset-eq-less-mud = Daha az çamur
preset-eq-soften-the-top = Tizleri yumuşat
preset-compressor-even-out-a-vocal = Vokali dengele
preset-compressor-punchy-drums = Vuruşlu davullar
preset-compressor-steady-bass = Sabit bas
preset-compressor-body-underneath = Altta gövde
preset-compressor-glue-the-mix = Miksi yapıştır
preset-ducker-room-for-the-kick = Bas davula yer
preset-ducker-pumping = Pompalama
preset-ducker-under-the-voice = Sesin altında
preset-gate-tight-drum = Sıkı davul
preset-gate-quiet-between-phrases = Cümleler arası sessizlik
preset-gate-silence-the-amp = Amfiyi sustur
preset-limiter-catch-the-peaks = Tepeleri yakala
preset-limiter-louder = Daha yüksek
preset-limiter-loud = Yüksek
preset-delay-slap-behind-the-voice = Sesin arkasında slap
preset-delay-dotted-eighth = Noktalı sekizlik
preset-delay-side-to-side = Bir yandan öbür yana
preset-delay-long-dark-trail = Uzun koyu kuyruk
preset-filter-dark-and-distant = Koyu ve uzak
preset-filter-telephone = Telefon
preset-filter-thin = İnce
preset-filter-ready-to-sweep = Taramaya hazır
preset-drive-a-little-warmth = Biraz sıcaklık
preset-drive-thicker-bass = Daha kalın bas
preset-drive-crunch = Çıtırtı
preset-drive-fuzz = Fuzz
preset-chorus-gentle-widening = Yumuşak genişletme
preset-chorus-lush = Gür
preset-chorus-wobble = Dalgalanma
preset-chorus-jet = Jet
preset-utility-check-in-mono = Monoda denetle
preset-utility-wider = Daha geniş
preset-utility-flip-the-phase = Fazı ters çevir
preset-reverb-small-room = Küçük oda
preset-reverb-warm-hall = Sıcak salon
preset-reverb-behind-the-voice = Sesin arkasında
preset-reverb-far-away = Çok uzakta
inspector-add-effect = Efekt ekle
inspector-add-effect-description = Bu parçanın zincirinin sonuna bir efekt ekler.
inspector-more = Daha çok
inspector-more-description = Bu aygıtın her düğmesini gösterir.
inspector-fewer = Daha az
inspector-fewer-description = Bu aygıtın yalnızca ana düğmelerini gösterir.
device-bypass = Kapat
device-turn-on = Aç
device-remove = Kaldır
device-move-hint = Zincirde taşımak için sürükleyin.
device-load-description = Her ses bloğunun { $load } kadarı bu aygıta gider. Ses çıtırdadığında, en büyük payı alan aygıt kapatılacak ya da değiştirilecek olandır.
knob-automation-hint = Bu düğmeye zaman içinde hareket edebileceği bir eğri vermek için Alt ile tıklayın.
automation-lane-hint = Nokta koymak için çift tıklayın, taşımak için bir noktayı sürükleyin, kaldırmak için bir noktaya çift tıklayın. Noktalar ızgaraya oturur; serbestçe koymak için { $key } tuşunu basılı tutun.

## Audio clips

clip-play-as-recorded = Kaydedildiği gibi çal
clip-follow-tempo = Şarkının temposunu izle
clip-follow-tempo-repitched = Şarkının temposunu perdeyi değiştirerek izle
clip-tempo-halve = Kaydın temposunu yarıya indir
clip-tempo-double = Kaydın temposunu iki katına çıkar
clip-tempo-from-song = Şarkının temposunu al
clip-tempo-type = Kaydın temposunu yaz…
clip-transpose-up = Yarım ses yukarı aktar
clip-transpose-down = Yarım ses aşağı aktar
clip-louder = Klip düzeyini 1 dB yükselt
clip-quieter = Klip düzeyini 1 dB düşür
clip-reverse = Ters çevir
clip-fade-in-command = Çalma imlecine kadar açılarak gir
clip-fade-out-command = Çalma imlecinden itibaren kısılarak çık
clip-fades-clear-command = Geçişleri kaldır
clip-audio-group-tempo = Tempo
clip-audio-group-sound = Ses
clip-audio-group-fades = Geçişler
clip-audio-as-recorded = Kaydedildiği gibi
clip-audio-as-recorded-description = Kayıt, şarkının temposu ne olursa olsun kendi hızında çalar.
clip-audio-follow = Tempoyu izle
clip-audio-follow-description = Kayıt, perdesini koruyarak şarkının temposunu izlemek için esnetilir.
clip-audio-follow-repitched = Tempoyu izle, perdeyi değiştir
clip-audio-follow-repitched-description = Kayıt, daha hızlı ya da yavaş çalarak şarkının temposunu izler, bu yüzden perdesi de onunla değişir.
clip-audio-tempo-halve = Yarı
clip-audio-tempo-halve-description = Kaydın temposunu önceki değerin yarısı olarak alır.
clip-audio-tempo-double = Çift
clip-audio-tempo-double-description = Kaydın temposunu önceki değerin iki katı olarak alır.
clip-audio-tempo-type = Yaz…
clip-audio-tempo-type-description = Kaydın çalındığı tempoyu yazın.
recording-tempo-title = Kayıt temposu
recording-tempo-explanation = Bu kaydın çalındığı tempo, dakikadaki vuruş olarak.
recording-tempo-keep = Sakla
tempo-change-title = Tempo değişikliği
tempo-change-explanation = Şarkının buradan itibaren çaldığı tempo, dakikadaki vuruş olarak.
tempo-change-tag = { $tempo } BPM
tempo-change-add-here = Tempoyu burada değiştir…
tempo-change-set = Tempoyu ayarla…
tempo-change-remove = Tempo değişikliğini kaldır
recording-tempo-refused = 20 ile 400 BPM arasında bir tempo, sayı olarak: 87 ya da 87.5
clip-audio-tempo-from-song = Şarkıdan
clip-audio-tempo-from-song-description = Şarkının temposunu kaydın temposu olarak alır.
clip-audio-transpose-up = Yukarı
clip-audio-transpose-down = Aşağı
clip-audio-transpose-description = Süreyi değiştirmeden perdeyi kaydırır, en çok iki oktav.
clip-audio-louder = 1 dB daha yüksek
clip-audio-quieter = Daha kısık
clip-audio-level-description = Klibin düzeyini 1 dB’lik adımlarla değiştirir.
clip-audio-reverse = Ters çevir
clip-audio-reverse-description = Kaydı tersten çalar.
clip-fade-in = Çalma imlecine kadar açılarak gir
clip-fade-in-description = Klibi başından çalma imlecine kadar açılarak getirir.
clip-fade-out = Çalma imlecinden itibaren kısılarak çık
clip-fade-out-description = Klibi çalma imlecinden sonuna kadar kısarak kapatır.
clip-fades-clear = Geçişleri kaldır
clip-fades-clear-description = Klibin geçişlerini kaldırır.
status-clip-tempo-out-of-range = Bir kaydın temposu 20 ile 400 BPM arasında kalır.
status-clip-transposed-far = Bir kayıt en çok iki oktav kaydırılabilir.
status-clip-level-limit = Bir klibin düzeyi 60 dB aşağı ile 24 dB yukarı arasında kalır.
status-fade-needs-cursor = Çalma imlecini klibin içine koyun: geçiş orada biter ya da başlar.
browser-recording-tempo = { $tempo } BPM
process-fitting-tempo = Kayıt tempoya uyduruluyor
divergences-title = İki yerde değişti
divergences-description = İki bilgisayarda farklı biçimde değiştirilen şeyler. Bir sürüm saklandı; diğerini geri getirebilirsiniz.
divergences-none = Hiçbir şey aynı anda iki yerde değiştirilmedi.
divergences-note = Şarkı saklananı içerir. Her yanıt bir düzenlemedir: Geri al onu geri alır.
divergence-keep = Olduğu gibi bırak
divergence-bring-back = Diğerini geri getir
status-divergences = İki yerde değişen: { $count }
divergence-kept-here = Saklandı: { $value }, bu bilgisayarda ayarlandı
divergence-kept-elsewhere = Saklandı: { $value }, başka bir bilgisayarda ayarlandı
divergence-other-here = Saklanmadı: { $value }, bu bilgisayarda ayarlandı
divergence-other-elsewhere = Saklanmadı: { $value }, başka bir bilgisayarda ayarlandı
divergence-deletion-kept-here = Saklandı: bu bilgisayarda silindi
divergence-deletion-kept-elsewhere = Saklandı: başka bir bilgisayarda silindi
divergence-deletion-other-here = Saklanmadı: bu bilgisayarda silindi
divergence-deletion-other-elsewhere = Saklanmadı: başka bir bilgisayarda silindi
divergence-instrument-subject = { $track } enstrümanı
divergence-idea-subject = “{ $name }” fikri
divergence-idea-kept = Fikir olarak saklandı
divergence-idea-let-go = Bırak
divergence-idea-other =
    { $count ->
        [one] Şarkıda değil: bundan sonra { $count } başka bilgisayarda yapılan düzenlemeler
       *[other] Şarkıda değil: bundan sonra { $count } başka bilgisayarda yapılan düzenlemeler
    }
divergence-settled = Çözüldü: { $subject }
divergence-gone = O soru zaten çözüldü
command-view-divergences = İki yerde değişenler…
command-divergence-keep = Bu sürümü sakla
command-divergence-bring-back = Diğer sürümü geri getir
clip-consolidate = Tek klipte birleştir
arrangement-consolidate = Tek klipte birleştir
status-consolidate-needs-clips = Tek bir klip yapmak için bir parçada iki ya da daha fazla nota klibi seçin
status-consolidate-refused = Bu klipler tek klipte birleştirilemez.
history-when-here = { $age }, bu bilgisayarda
history-when-elsewhere = { $age }, başka bir bilgisayarda
history-last-change = Son değişiklik: { $edit }, { $when }
history-earlier-values = Önceki değerler
history-no-earlier-values = Henüz önceki değer yok
history-undo-one-device = Bu aygıtın son düzenlemesini geri al
history-undo-one-track = Bu parçanın son düzenlemesini geri al
history-undo-one-clip = Bu klibin son değişikliğini geri al
history-undo-one-note = Bu notaların son değişikliğini geri al
history-undone-one = Geri alındı: “{ $edit }”
history-nothing-of-mine = Burada sizin geri alacağınız bir şey yok: bu bilgisayarda değiştirilmedi ya da her değişiklik zaten geri alındı
history-undo-one-refused = Bu düzenleme geri alınamaz: o zamandan beri üzerine bir şey kuruldu
note-title = Kendime not
note-explanation = Bu projeyi bir dahaki açışınız için tek satır.
note-keep = Sakla
note-clear = Notu temizle
command-project-note = Proje notu…
bookmark-name = Burası iyiydi { $count }
bookmark-set = “{ $name }” geçmişte işaretlendi
bookmark-gone = O yer imi artık geçmişte yok.
bookmark-opened = “{ $name }” bir fikir olarak üzerinde çalışılıyor; şarkının şimdiki hali bir komut uzakta
bookmark-none = Henüz yer imi yok: şarkının iyi duyulduğu yerde B’ye basın
command-history-bookmark = Bu anı işaretle
command-history-bookmarks = Yer imleri…
command-idea-back-to-song = Şarkıya dön
command-history-try-again-from = Buradan yeniden dene
command-view-back = Geri
command-view-forward = İleri
drive-level = Düzey
drive-level-description = Sürüşten sonraki düzey.
clip-handle-fade-in = Açılarak giriş için sürükleyin
clip-handle-fade-out = Kısılarak çıkış için sürükleyin
clip-handle-level = Klibin düzeyini değiştirmek için sürükleyin

## Plugin window

plugin-window = Eklenti penceresi
plugin-window-description = Eklentinin kendi penceresini açar; açıksa kapatır.
plugin-window-title = { $plugin } · { $track }
plugin-knobs = Düğme seç…
plugin-knobs-description = Eklentinin hangi düğmelerinin yüzünde gösterileceğini seçin.
plugin-knobs-placeholder = Bu eklentinin bir düğmesini bul
plugin-knobs-no-match = Bu eklentinin “{ $query }” adlı bir düğmesi yok. Bazı eklentiler düğmelerini yalnızca kendi pencerelerinde adlandırır.
plugin-knobs-count =
    { $count ->
        [one] düğme
       *[other] düğme
    }
plugin-knobs-count-more = düğme, daha fazlası için kaydırın
plugin-knobs-run = Göster
plugin-knobs-on-face = Gösteriliyor
plugin-knobs-off-face = Gösterilmiyor
plugin-restart = Yeniden başlat
plugin-restart-description = Eklentiyi son ayarlarıyla yeniden başlatır.
plugin-listen = Dinlediği
plugin-listen-description = Bu eklentinin sesini dinlediği parça.
plugin-status-starting = Başlatılıyor…
plugin-status-missing = Bu bilgisayarda kurulu değil. Şarkı ayarlarını korur.
plugin-status-stopped = Durdu: { $reason }

## Edit kinds

edit-rename-project = Projeyi yeniden adlandır
edit-write-note = Not yaz
edit-set-tempo = Tempoyu ayarla
edit-set-time-signature = Ölçü birimini ayarla
edit-set-loop = Döngüyü ayarla
edit-toggle-loop = Döngüyü aç/kapat
edit-toggle-metronome = Metronomu aç/kapat
edit-set-swing = Swing’i ayarla
edit-set-key = Tonu ayarla
edit-add-track = Parça ekle
edit-delete-track = Parçayı sil
edit-move-track = Parçayı taşı
edit-rename-track = Parçayı yeniden adlandır
edit-set-track-color = Parça rengini ayarla
edit-set-volume = Ses düzeyini ayarla
edit-set-pan = Pan’ı ayarla
edit-mute = Sessiz
edit-solo = Solo
edit-change-instrument = Enstrümanı değiştir
edit-change-setting = Ayarı değiştir
edit-load-starting-point = Başlangıç noktası yükle
edit-bypass-device = Aygıtı kapat
edit-add-device = Aygıt ekle
edit-add-plugin = Eklenti ekle
edit-change-plugin = Eklentiyi değiştir
edit-choose-knobs-shown = Gösterilen düğmeleri seç
edit-remove-device = Aygıtı kaldır
edit-move-device = Aygıtı taşı
edit-replace-device = Aygıtı değiştir
edit-write-automation = Otomasyon yaz
edit-delete-automation = Otomasyonu sil
edit-move-automation-point = Otomasyon noktasını taşı
edit-add-send = Gönderim ekle
edit-set-send-level = Gönderim düzeyini ayarla
edit-remove-send = Gönderimi kaldır
edit-group-tracks = Parçaları grupla
edit-add-marker = İşaretçi ekle
edit-rename-marker = İşaretçiyi yeniden adlandır
edit-move-marker = İşaretçiyi taşı
edit-remove-marker = İşaretçiyi kaldır
edit-add-tempo-change = Tempo değişikliği ekle
edit-move-tempo-change = Tempo değişikliğini taşı
edit-set-tempo-change = Tempo değişikliğini ayarla
edit-remove-tempo-change = Tempo değişikliğini kaldır
edit-duplicate-track = Parçayı çoğalt
edit-add-shared-reverb = Ortak reverb ekle
edit-create-clip = Klip oluştur
edit-move-clip = Klibi taşı
edit-trim-clip = Klibi kırp
edit-split-clip = Klibi böl
edit-consolidate-clips = Klipleri birleştir
edit-duplicate-clip = Klibi çoğalt
edit-delete-clip = Klibi sil
edit-rename-clip = Klibi yeniden adlandır
edit-set-clip-level = Klip düzeyini ayarla
edit-follow-tempo = Tempoyu izle
edit-set-clip-tempo = Klip temposunu ayarla
edit-transpose-clip = Klibi aktar
edit-reverse-clip = Klibi ters çevir
edit-fade-clip = Klibe geçiş uygula
edit-add-note = Nota ekle
edit-delete-notes = Notaları sil
edit-move-notes = Notaları taşı
edit-resize-notes = Nota uzunluğunu değiştir
edit-set-velocity = Vuruş gücünü ayarla
edit-transpose-notes = Notaları aktar
edit-humanize-notes = Notaları insanileştir
edit-quantize-notes = Notaları kuantize et
edit-paste = Yapıştır
edit-keep-other-version = Diğer sürümü sakla
edit-keep-as-is = Olduğu gibi bırak
edit-restore-earlier-value = Önceki bir değeri geri yükle

# Announcements, replacing this program with a newer version, and the licences
announcement-update = { $version } sürümü çıktı
announcement-update-description = Morvalet’in daha yeni bir sürümü indirilebilir.
announcement-newer = Bu daha yeni bir sürüm
announcement-newer-description = Bu sürüm, duyurulan son sürümden daha yeni.
job-announcements = Yenilikler denetleniyor
announcement-replace = { $version } sürümüne güncelle
announcement-replace-description = Yeni sürümü indirir ve Morvalet bir sonraki açılışında onu kullanır.
announcement-replaced = { $version } sürümü, Morvalet’i bir sonraki başlatışınızda açılır
announcement-replaced-description = Yeni sürüm hazır. Projeleriniz değişmez.
announcement-replace-failed = Güncelleme kurulamadı.
announcement-replace-failed-again = Yeniden denemek için tıklayın.
replace-failed-folder = Morvalet, AppImage’ının bulunduğu { $folder } klasörüne yazamıyor. AppImage’ı kendinize ait bir klasöre taşıyın ya da yeni sürümü { $site } adresinden indirin.
replace-failed-unreachable = İndirme sitesine ulaşılamadı.
replace-failed-incomplete = İndirme bitmedi.
replace-failed-mismatch = İndirilen dosya hasarlıydı.
replace-failed-space = Diskte yeterli yer yok.
replace-failed-not-kept = Yeni sürüm yazılamadı: { $reason }
job-replacing = Morvalet { $version } indiriliyor
command-help-licences = Lisanslar
command-help-licences-description = Morvalet’in yapıldığı yazılımların ve seslerin lisansları
command-group-help = Yardım

## Start-up failure

startup-failed-title = Morvalet başlatılamadı
startup-failed-body =
    { $reason }

    Ayrıntılar günlükte:
    { $path }

## Crash reports

crash-report-title = Morvalet beklenmedik biçimde kapandı
crash-report-sentence-studio = Morvalet geçen sefer beklenmedik biçimde kapandı. Olanlarla ilgili kısa bir raporu Morvalet’e gönderebilir mi? Raporda sizi ya da projelerinizi belirten hiçbir şey yok.
crash-report-sentence-plugin = Geçen sefer bir eklenti çalışmayı bıraktı. Morvalet olanlarla ilgili kısa bir raporu Morvalet’e gönderebilir mi? Raporda sizi ya da projelerinizi belirten hiçbir şey yok.
crash-report-show = Tam olarak neyin gönderileceğini göster
crash-report-hide = Gönderilecek olanı gizle
crash-report-send = Raporu gönder
crash-report-decline = Gönderme
crash-report-always = Her zaman gönder
crash-report-never = Asla gönderme
settings-crash-reports = Çökme raporları
settings-crash-reports-ask = Sor
settings-crash-reports-always = Her zaman gönder
settings-crash-reports-never = Asla gönderme
settings-crash-reports-description = Morvalet beklenmedik biçimde kapandığında, nedenin düzeltilebilmesi için Morvalet’e kısa bir rapor gönderebilir. İçinde ad, proje ya da dosya yoktur ve gönderilmeden önce okuyabilirsiniz.
settings-devices = Aygıtlar

## Connected devices

devices-title = Aygıtlar
devices-outputs = Ses çıkışları
devices-outputs-description = Morvalet’in çaldığı yer. Kullanılan, bilgisayarınızın sesi çaldığı çıkıştır.
devices-outputs-none = Bağlı ses çıkışı yok.
devices-inputs = Ses girişleri
devices-inputs-description = Kayıtların geldiği yer. Girişi Ayarlar’da seçersiniz.
devices-inputs-none = Bağlı ses girişi yok.
devices-midi = MIDI aygıtları
devices-midi-description = Bağlı klavyeler ve denetleyiciler. Notaları, seçtiğiniz enstrüman parçasını çalar.
devices-midi-none = Bağlı MIDI aygıtı yok.
devices-in-use = Kullanımda
devices-channels = { $number } kanal
device-error-none = bağlı aygıt yok
device-error-gone = { $name } aygıtı artık bağlı değil
device-error-unsupported = aygıt bu şekilde çalışamıyor: { $reason }
device-error-system = sistem bir sorun bildirdi: { $reason }
device-error-midi-unavailable = sistem bir sorun bildirdi: MIDI başlatılamadı
device-error-port = { $port }: { $reason }

## Storage

storage-total = Morvalet bu bilgisayarda { $size } tutuyor
storage-other = Geri kalan her şey
storage-clear = Temizle
storage-projects = Projeler
storage-projects-description = Şarkılarınız, Morvalet tarafından { $place } içinde tutuluyor. Morvalet’i kaldırmak onları orada bırakır; sistemi yeniden kurmadan ya da başka bir bilgisayara geçmeden önce onları dışa aktarın.
storage-projects-show = Göster
storage-projects-show-description = Morvalet’in projelerinizi tuttuğu klasörü açar.
storage-projects-export-all = Tümünü dışa aktar…
storage-projects-export-all-description = Her projeyi kayıtlarıyla birlikte ayrı bir .morvalet dosyası olarak seçtiğiniz bir klasöre yazar.
storage-journal = Günlük
storage-journal-description = Bir sorunu bulmaya yardım etmek için tutulan, Morvalet’in yaptıklarının kısa bir kaydı. Müzik ya da ses içermez.
storage-crash-reports = Çökme raporları
storage-crash-reports-description = Morvalet’in beklenmedik biçimde kapandığı zamanlara ait, gönderilmeyi bekleyen raporlar. Temizlenirlerse hiç gönderilmezler.
storage-prepared = Esnetilmiş kayıtlar
storage-prepared-description = Şarkınızın temposuna uydurulmuş, yeniden yapılmaları gerekmesin diye açık projede tutulan kayıtlar. Gerektiğinde yeniden yapılırlar.
storage-listening = Morvalet’in duydukları
storage-listening-description = Morvalet’in açık projenin kayıtlarında bulduğu tempo ve ton. Gerektiğinde yeniden bulunurlar.
storage-plugins = Eklenti listesi
storage-plugins-description = Bu bilgisayarda bulunan eklentiler. Morvalet bir sonraki açılışında onları yeniden arar.
storage-instruments = Enstrümanlar
storage-instruments-description = İndirdiğiniz enstrümanlar. Morvalet onları asla temizlemez: onlar sizindir.

## Runaway output

status-audio-runaway = Çıkış çok fazla yükseldiği için kulaklarınızı ve hoparlörlerinizi korumak amacıyla ses bir anlığına kısıldı. Olası neden bir eklenti ya da efekt.

## Graphics

graphics-none = Morvalet çizim yapacak bir grafik bağdaştırıcısı bulamadı. Grafik sürücüsü eksik ya da çok eski olabilir: bilgisayarınızın grafik birimi için en yenisini kurun, sonra Morvalet’i yeniden başlatın. ({ $reason })

## Failures in the status bar

status-settings-not-saved = Ayarlar kaydedilemedi: { $reason }
status-recent-not-saved = Son projeler listesi kaydedilemedi: { $reason }
status-key-bindings-not-saved = Tuş atamaları kaydedilemedi: { $reason }
status-shortcut-without-project = { $name } yalnızca bir kısayol: projenin kendisi bu bilgisayarda değil. Bir projeyi başka bir bilgisayara götürmek için onu Morvalet’ten dışa aktarın (Projeler, Dışa aktar…) ve o dosyayı orada açın.
status-shortcut-newer = Bu kısayol daha yeni bir Morvalet ({ $version }) ile oluşturulmuş. Açmak için Morvalet’i güncelleyin.
status-shortcut-unreadable = Bu kısayol okunamadı: { $reason }
status-shortcut-created = Projeye bir kısayol şu adla kaydedildi: { $path }. Projeyi açmak için ona çift tıklayın.
status-shortcut-not-created = Kısayol oluşturulmadı: { $reason }
status-shortcut-needs-a-kept-project = Bu proje bu bilgisayarda tutulmuyor, bu yüzden bir kısayolun açacağı bir şey yok.
status-project-name-empty = Bir projenin adı olmalı; ad olduğu gibi bırakıldı.
status-projects-exported =
    { $count ->
        [one] Bir proje şuraya dışa aktarıldı: { $folder }.
       *[other] { $count } proje şuraya dışa aktarıldı: { $folder }.
    }
status-no-projects-to-export = Henüz dışa aktarılacak proje yok.
status-project-deleted = { $name } silindi. 30 gün boyunca Projeler’den geri getirilebilir.
status-project-not-deleted = { $name } silinmedi: { $reason }
status-open-project-not-deleted = Açık proje silinmez. Önce kapatın, sonra Projeler’den silin.
status-project-restored = { $name } yeniden projeleriniz arasında.
status-project-not-restored = { $name } geri getirilmedi: { $reason }
status-shortcut-to-deleted-project = { $name } bu bilgisayardan silindi. Açmak için Projeler’den geri yükleyin.
status-project-not-exported = { $name } dışa aktarılmadı: { $reason }
status-cannot-show-on-disk = Klasör gösterilemedi: { $reason }
status-project-not-saved-first = Proje önce kaydedilemedi, bu yüzden hiçbir şey yapılmadı: { $reason }
status-project-stays-open = Proje açık kalıyor, kaydedilemedi: { $reason }
status-demo-not-built = Tanıtım oluşturulamadı: { $reason }
status-refused = Reddedildi: { $reason }
status-link-not-opened = { $path } açılamadı: { $reason }
status-file-not-supported = { $path } ne ses ne de proje.
status-take-gap = Çekimde bir boşluk var: bilgisayar meşgulken { $number } kare kayboldu.
status-take-short = Çekim, söylenenden daha kısa: { $reason }
status-select-track-to-record = Kaydedilecek bir parça seçin.
status-take-empty = Hiçbir şey çalınmadı, bu yüzden klip oluşturulmadı.
status-take-notes-dropped = Çekimin sınırını aşan { $count } nota saklanmadı.
status-select-instrument-to-capture = Önce üzerinde çaldığınız enstrüman parçasını seçin.
status-count-in-off = Çekimler ön sayım olmadan hemen başlar
status-count-in-bars =
    { $count ->
        [one] Çekimler bir ölçü ön sayımdan sonra başlar
       *[other] Çekimler { $count } ölçü ön sayımdan sonra başlar
    }
status-nothing-to-capture = Son zamanlarda bu parçada hiçbir şey çalınmadı.
status-capture-while-recording = Önce çekimi durdurun: yalnızca bir çekim dışında çalınanlar saklanabilir.
status-inputs-not-listed = Girişler listelenemedi: { $reason }
status-devices-not-listed = Aygıtlar listelenemedi: { $reason }
status-recording-kept = { $reason }. Kaydedilenler saklandı ve proje bir sonraki açılışta geri gelir.
status-plugin-file-skipped = { $path } eklenti dosyası atlandı. { $reason }

## Account and sync

command-group-account = Hesap
command-account-connect = Hesabınıza bağlanın…
command-account-disconnect = Bu bilgisayarın hesabınızla bağlantısını kes
command-account-send-code = Oturum açma kodu gönder
command-account-enter-code = Kodu girin…
command-account-change-address = Başka bir e-posta adresi kullan
command-account-stop-signing-in = Oturum açmayı durdur
command-project-keep-in-sync = Eşitlenmiş tut
command-project-keep-in-sync-description = Bu projeyi hesabınıza gönder ve diğer bilgisayarlarınızdaki değişiklikleri getir
command-project-sync-now = Şimdi eşitle
command-project-sync-now-description = Diğer bilgisayarlarınızdaki değişiklikleri al ve sizinkileri gönder
command-project-bring-from-account = Hesabınızdan bir proje indir
process-synchronising = { $name } eşitleniyor
process-downloading-project = { $name } indiriliyor
process-sync-name = Eşitleme
settings-category-account = Hesap
settings-account = Hesabınız
settings-account-hint = Projelerinizi diğer bilgisayarlarınızla eşitlemek için bu bilgisayarı bağlayın. Morvalet onsuz da tümüyle çalışır.
settings-account-not-connected = Bağlı değil
settings-account-connected = Bağlı hesap: { $email }
settings-account-connected-unknown = Bağlı
settings-account-email = E-posta adresiniz
settings-account-email-hint = Morvalet bu adrese altı haneli bir kod gönderir. Parola yoktur ve hesabı olmayan bir adres için bir hesap açılır.
settings-account-code = E-postadaki kod
settings-account-code-hint = Morvalet’in size e-postayla gönderdiği altı hane. Kod 10 dakika boyunca bir kez çalışır.
settings-account-send-code = Kod gönder
settings-account-send-new-code = Yeni kod gönder
settings-account-change-address = Adresi değiştir
settings-account-sign-in = Oturum aç
settings-account-stop = Durdur
settings-account-sending = Kod gönderiliyor…
settings-account-code-sent = Kod gönderildi: { $email }
settings-account-checking = Kod denetleniyor…
settings-account-sign-in-description = Oturum açtığınız adresi yazın, Morvalet size altı haneli bir kod göndersin. Parola yok ve hesabı olmayan bir adrese hesap açılır. Müzik yapmak için hesap gerekmez.
settings-account-sending-description = Hesabınızdan kodu e-postayla göndermesi isteniyor. Durdurup adresi değiştirebilirsiniz.
settings-account-code-sent-description = E-postadaki altı haneyi yazın. Kod 10 dakika boyunca bir kez çalışır. Bir şey gelmezse istenmeyen posta klasörüne bakın ya da yeni kod gönderin.
settings-account-checking-description = Yazdığınız kod denetleniyor.
settings-account-disconnect = Bu bilgisayarın bağlantısını kes
settings-account-page = Hesap sayfamı aç
settings-account-asking = Planınız denetleniyor…
settings-account-plan-until = Planınızın ödemesi { $date } tarihine kadar yapıldı.
settings-account-plan-ending = Planınız { $date } tarihinde bitiyor ve yenilenmeyecek.
settings-account-plan-payment-failed = Son ödeme gerçekleşmedi. Planınız { $date } tarihine kadar sürüyor. Hesap sayfanızda kartınızı güncelleyin.
settings-account-plan-active = Planınız etkin.
settings-account-plan-read-only = Planınız sona erdi. Buluttaki projeleriniz { $date } tarihine kadar salt okunur, sonra kaldırılır. Bilgisayarlarınızdaki projelere dokunulmaz.
settings-account-plan-read-only-undated = Planınız sona erdi. Buluttaki projeleriniz 30 gün boyunca salt okunur, sonra kaldırılır. Bilgisayarlarınızdaki projelere dokunulmaz.
settings-account-plan-none = Planınız yok, bu yüzden hiçbir şey eşitlenmiyor. Hesap sayfanızda bir plan seçebilirsiniz.
settings-account-plan-unchecked = Morvalet planınızı şu anda denetleyemedi. Bir dakika sonra yeniden soracak.
settings-account-space = { $allowed } GB alanın { $used } GB’si kullanılıyor.
settings-account-session-only = Bu bilgisayarda anahtarınızı tutacak güvenli bir yer yok, bu yüzden Morvalet’ten çıkana kadar bağlı kalırsınız. Bir dahaki sefere yeniden bağlanın.
settings-account-trouble-keeper = Morvalet bu bilgisayarın parola saklayıcısını açamadı. Kilidini açın ya da başlatın, sonra yeniden bağlanın.
settings-account-trouble-removed = Bu bilgisayar hesabınızdan kaldırıldı, bu yüzden bağlantısı kesildi. Devam etmek için yeniden bağlayın.
settings-account-trouble-address = Bu bir e-posta adresine benzemiyor. Denetleyip yeniden deneyin.
settings-account-trouble-code-shape = Kod, e-postadaki gibi altı hanedir.
settings-account-trouble-code-expired = Bu kodun süresi doldu ya da zaten kullanıldı. Yeni kod gönderin.
settings-account-trouble-attempts = Bu kod için çok fazla yanlış deneme. Yeni kod gönderin.
settings-account-trouble-wrong-code = Bu kod doğru değil. E-postayı denetleyip yeniden deneyin.
settings-account-trouble-wrong-code-tries =
    { $count ->
        [one] Bu kod doğru değil. Bir deneme hakkınız kaldı.
       *[other] Bu kod doğru değil. { $count } deneme hakkınız kaldı.
    }
settings-account-trouble-too-many-requests = Şu anda çok fazla kod ya da deneme var. Bir süre bekleyip yeniden deneyin.
settings-account-trouble-just-sent = Az önce bir kod gönderildi. Yarım dakika bekleyin, sonra yenisini gönderin.
settings-account-trouble-too-many = Hesabınıza zaten on bilgisayar bağlı. Hesap sayfanızda birini kaldırın, sonra bunu bağlayın.
settings-account-trouble-refused = Hesabınız bu bilgisayarı kabul etmedi. Yeniden deneyin, olmaya devam ederse bize yazın.
settings-account-trouble-offline = Morvalet hesabınıza ulaşamadı. Bağlantınızı denetleyip yeniden deneyin.
settings-account-trouble-too-old = Morvalet’in bu sürümü bağlanmak için çok eski. Morvalet’i güncelleyip yeniden deneyin.
settings-account-trouble-no-service = Bu Morvalet kopyası hesap hizmeti olmadan derlendi, bu yüzden bağlanacak bir yer yok. Bağlantınızda sorun yok; müzik yapmak için hesap gerekmez.
settings-keep-in-sync = Bu projeyi eşitlenmiş tut
settings-keep-in-sync-hint = Bu projeyi hesabınıza gönderir ve diğer bilgisayarlarınızdaki değişiklikleri getirir. Siz açana kadar kapalıdır.
settings-keep-in-sync-description = Bu projeyi hesabınıza gönderir ve diğer bilgisayarlarınızdaki değişiklikleri getirir. Eşitleme, siz açana kadar her proje için kapalıdır ve her proje hesabınızda yer kaplar.
settings-keep-in-sync-no-project = Eşitlenmiş tutulup tutulmayacağını seçmek için bir proje açın.
settings-account-free-description = Morvalet’te müzik yapmak ücretsizdir ve asla bir hesap ya da bağlantı gerektirmez. Yalnızca eşitleme bir plan gerektirir. Bir plan sona ererse projeleriniz bilgisayarlarınızda kalır, buluttaki kopya ise 30 gün boyunca salt okunur olur, sonra kaldırılır.
status-account-connected = Bu bilgisayar hesabınıza bağlı.
status-account-disconnected = Bu bilgisayarın hesabınızla bağlantısı kesildi. Projeleriniz olduğu gibi.
status-account-removed = Bu bilgisayar hesabınızdan kaldırıldı, bu yüzden bağlantısı kesildi. Devam etmek için Ayarlar’da yeniden bağlayın.
status-sync-needs-a-saved-project = Eşitlenmiş tutmadan önce projeyi kaydedin.
status-sync-chosen-not-connected = Önce hesabınıza bağlanın, sonra projeyi eşitlenmiş tutun.
status-sync-on = Bu proje eşitlenmiş tutuluyor.
status-sync-off = Bu proje artık eşitlenmiş tutulmuyor.
status-sync-not-kept = Eşitleme ayarı kaydedilemedi.
status-sync-done =
    { $name } eşitlendi. Alınan değişiklikler: { $received ->
        [0] yok
        [one] 1
       *[other] { $received }
    }. Gönderilen değişiklikler: { $sent ->
        [0] yok
        [one] 1
       *[other] { $sent }
    }.
status-sync-up-to-date = { $name } güncel.
status-sync-offline = Morvalet hesabınıza ulaşamıyor. Çalışmaya devam edin: bu proje yeniden çevrim içi olduğunuzda eşitlenir.
status-download-done = { $name } indirildi.
status-download-failed = { $name } indirilmedi: { $reason }
status-download-one-at-a-time = Aynı anda tek indirme: diğerinin bitmesini bekleyin.
status-download-unavailable = Bu Morvalet kopyası hesaptan proje indiremez, bu yüzden hiçbir şey indirilmedi.
download-reason-offline = Morvalet hesabınıza ulaşamadı.
download-reason-removed = Bu bilgisayar hesabınızdan kaldırıldı.
download-reason-no-plan = İndirmek bir plan gerektirir.
download-reason-update = Proje daha yeni bir Morvalet gerektiriyor.
download-reason-gone = Proje artık hesabınızda değil.
download-reason-damaged = Hesabınızdaki proje hasarlı.
download-reason-disk = Bu bilgisayara yazılamadı.
download-reason-other = Bir şeyler ters gitti.
sync-paused-no-plan = Hesabınızın planı yok, bu yüzden bu proje eşitlenmiyor. Hesap sayfanızda bir plan seçin. Bu bilgisayardaki çalışmanız etkilenmez.
sync-paused-read-only = Planınız sona erdi, bu yüzden buradaki değişiklikler gönderilmiyor. Buluttaki kopyanız { $date } tarihine kadar salt okunur. Devam etmek için hesap sayfanızda yenileyin.
sync-paused-read-only-undated = Planınız sona erdi, bu yüzden buradaki değişiklikler gönderilmiyor. Devam etmek için hesap sayfanızda yenileyin.
sync-paused-full = Bulut alanınız dolu: { $allowed } GB alanın { $used } GB’si. Hesap sayfanızda biraz yer açın ya da orada gerekmeyen bir proje için Eşitlenmiş tut’u kapatın.
sync-paused-full-unknown = Bulut alanınız dolu. Hesap sayfanızda biraz yer açın ya da orada gerekmeyen bir proje için Eşitlenmiş tut’u kapatın.
sync-paused-studio-too-old = Morvalet’in bu sürümü eşitleme için çok eski. Devam etmek için Morvalet’i güncelleyin.
sync-paused-gone = Bu proje artık hesabınızda değil, bu yüzden artık eşitlenmiş tutulmuyor.
sync-paused-another-song = Hesabınızdaki başka bir şarkı bu projeyle aynı kimliğe sahip, bu yüzden bu proje artık eşitlenmiş tutulmuyor.
sync-paused-limit = Hesabınız proje ya da kayıt sınırına ulaştı. Artık gerekmeyen bir şeyi hesap sayfanızdan kaldırın.
sync-paused-damaged = Hesabınızın bu proje için gönderdiği denetimden geçmedi, bu yüzden hiçbiri kullanılmadı. Projeniz değişmedi. Şimdi eşitle’yi yeniden deneyin.
sync-paused-newer = Bu proje daha yeni bir Morvalet ile kaydedildi. Eşitlemek için Morvalet’i güncelleyin.
sync-paused-second-line = Bu proje bir yedekten geri yüklenmiş ya da kopyalanıp sonra ayrı ayrı değiştirilmiş görünüyor. Hiçbir şey gönderilmedi ve hiçbir şey kaybolmadı. Eşitlenmiş tut’u kapatın ya da projeyi onu oluşturan bilgisayarda açın.
sync-paused-disk = Eşitleme bu projenin dosyalarını kullanamadı: { $reason }
sync-paused-refused = Hesabınız Morvalet’ten gelen bir güncellemeyi kabul etmedi ({ $reason }). Projeniz değişmedi. Şimdi eşitle’yi yeniden deneyin, olmaya devam ederse bize yazın.
start-cloud-in-account = Hesabınızda
start-account-sign-in = Oturum aç
start-account-signing-in = Oturum açılıyor…
start-account-signing-in-description = Oturum açmayı Ayarlar’da tamamlayın.
start-account-sign-in-description = Projelerinizin tüm bilgisayarlarınızda aynı kalması için bu bilgisayarı hesabınıza bağlayın. Müzik yapmak için hesap gerekmez.
start-account-menu = Hesabınız
start-cloud-download = İndir
start-cloud-downloading = İndiriliyor…
start-cloud-downloading-percent = İndiriliyor %{ $percent }
