# Brazilian Portuguese translation of en/interface.ftl. A message this file leaves out shows its English text.

## Transport

transport-play = Tocar
transport-stop = Parar
transport-return-to-start = Voltar ao início
transport-loop = Loop
transport-metronome = Metrônomo
transport-tempo = Andamento
transport-position = Posição

## Tracks

track-mute = Mudo
track-solo = Solo
track-arm = Armar
track-arm-description = Clique para deixar a faixa pronta para gravar. Aperte Gravar para começar um take.
track-arm-notes-description = Clique para que as notas que você toca sejam gravadas nesta faixa quando apertar Gravar.
track-armed = Armada
track-armed-description = A faixa grava quando você aperta Gravar. Clique para ela parar de gravar.
track-recording = Gravando
track-recording-description = Esta faixa está gravando agora. Pare o transporte para manter o take.
track-volume = Volume
track-pan = Pan
track-add = Adicionar

## Common

menu-project = Menu do projeto
action-undo = Desfazer
action-redo = Refazer
settings-interface-size = Tamanho da interface
settings-animations = Animações
learn-more = Saiba mais

## With arguments

clips-selected =
    { $count ->
        [one] { $count } clipe selecionado
       *[other] { $count } clipes selecionados
    }
loading-instrument = Carregando { $instrument } · { $percent }%

## Areas of the studio

view-browser = Navegador
view-timeline = Linha do tempo
view-editor = Editor
view-inspector = Inspetor
view-mixer = Mixer
view-piano-roll = Piano roll
view-launcher = Lançador de clipes
view-devices = Dispositivos
view-not-built = Ainda não feito
editor-tab-notes = Notas
editor-tab-mixer = Mixer
editor-tab-keyboard = Teclado
panel-drag-to-open = Arraste para abrir

## Menus

menu-group-project = Projeto
menu-group-studio = Estúdio

## Commands

command-transport-toggle = Tocar ou parar
command-transport-home = Voltar ao início
command-transport-loop = Ligar ou desligar o loop
command-marker-add = Adicionar marcador
command-transport-next-marker = Próximo marcador
command-transport-previous-marker = Marcador anterior
command-transport-tempo-change = Mudar o andamento no cursor de reprodução…
status-tempo-change-at-start = O andamento da música é definido no transporte; uma mudança de andamento vem depois do início.
marker-name = Marcador { $number }
command-marker-remove = Remover marcador
command-transport-loop-selection = Fazer loop da seleção
status-loop-needs-clips = Selecione clipes para fazer loop sobre eles.
command-transport-metronome = Ligar ou desligar o metrônomo
command-transport-count-in = Contagem inicial
command-transport-tap-tempo = Marcar o andamento
command-mixer-mono = Ouvir em mono
command-mixer-forget-overs = Contar as saturações do zero
command-history-undo = Desfazer
command-history-redo = Refazer
command-project-save = Salvar projeto
command-project-open = Abrir projeto…
command-project-open-file = Abrir arquivo de projeto…
command-project-save-copy = Salvar projeto como arquivo…
command-project-save-copy-description = Um arquivo .morvalet com o projeto e suas gravações
command-project-create-shortcut = Criar atalho…
command-project-create-shortcut-description = Um arquivo pequeno que abre este projeto com um clique duplo, onde quer que você o coloque
command-project-export-all = Exportar todos os projetos…
command-project-show-projects = Mostrar os projetos no disco
command-project-rename-listed = Renomear
command-project-export-listed = Exportar…
command-project-show-listed = Mostrar no disco
command-project-delete-listed = Excluir
command-project-restore-listed = Trazer de volta
command-project-import-audio = Carregar áudio…
command-project-import = Importar de outro programa…
command-project-import-description = Cria um projeto novo a partir de um arquivo MIDI, um set do Ableton Live ou um projeto do FL Studio; o arquivo em si fica como está
command-project-import-report = O que mudou na importação
command-project-new = Novo projeto
command-project-open-demo = Abrir o projeto de demonstração
command-project-close = Fechar projeto
command-project-export = Exportar mixagem…
command-project-export-midi = Exportar notas como MIDI
command-project-export-midi-description = As notas da música para outro programa, uma faixa por parte, com o swing incluído
command-track-add-synth = Adicionar faixa de sintetizador
command-track-add-drums = Adicionar faixa de bateria
command-track-add-audio = Adicionar faixa de áudio
command-track-remove = Excluir faixa
command-track-duplicate = Duplicar faixa
track-name-copy = { $name } cópia
command-track-group = Agrupar faixas
command-track-group-description = Coloca as faixas selecionadas sob uma faixa de grupo que as mixa juntas
command-track-shared-reverb = Adicionar reverb compartilhado
command-track-shared-reverb-description = Adiciona uma faixa de reverb para a qual as outras faixas enviam, para que soem na mesma sala
track-name-group = Grupo
track-name-shared-reverb = Reverb compartilhado
command-track-arm = Armar faixa para gravar
command-track-capture-played = Capturar o que foi tocado
command-track-capture-played-description = Cria um clipe com as notas que você acabou de tocar, mesmo sem nada gravando
command-edit-copy = Copiar
command-edit-cut = Recortar
command-edit-paste = Colar
command-edit-deselect = Não selecionar nada
command-view-browser = Mostrar ou ocultar o navegador
command-view-inspector = Mostrar ou ocultar o inspetor
command-view-bottom-panel = Mostrar ou ocultar o painel inferior
command-view-shortcuts = Atalhos de teclado…
command-view-settings = Configurações…
command-view-palette = Paleta de comandos
command-note-input-toggle = Ligar ou desligar o teclado musical

## Status bar

status-ready = Pronto
status-last-edit = Última edição: { $edit }
status-audio-off = Áudio desligado · aperte { $key }
status-saved = Salvo
process-loading-instrument = Carregando { $instrument }
process-saving = Salvando o projeto
process-exporting = Exportando { $name }
process-instruments-missing = Pasta de instrumentos não encontrada
status-not-built = { $name } ainda não foi feito
status-audio-not-opened = O som está desligado, o dispositivo não abriu: { $reason }
status-audio-dropouts =
    { $count ->
        [one] { $count } falha de áudio
       *[other] { $count } falhas de áudio
    }
status-audio-lost = O dispositivo de áudio sumiu · aperte Espaço para reconectar
process-instrument-unusable = Não foi possível ler os arquivos do instrumento
process-installing-instrument = Baixando { $instrument }
process-instrument-unreachable = A biblioteca de instrumentos está inacessível
process-catalogue-unreachable = Biblioteca de instrumentos offline
process-catalogue-newer = A biblioteca de instrumentos precisa de um Morvalet mais novo
process-catalogue-newer-description = A lista de instrumentos foi feita para um Morvalet mais novo. Atualize o Morvalet para ver tudo.
process-cancel = Cancelar

## New tracks

track-name-synth = Sintetizador
track-name-drums = Bateria
track-name-audio = Áudio
track-add-audio-description = Uma faixa nova para gravações e arquivos de áudio

## Settings menu

settings-technical-details = Detalhes técnicos
settings-animations-on = Ligadas
settings-animations-reduced = Reduzidas
settings-animations-off = Desligadas
settings-size-smaller = Menor
settings-size-larger = Maior

## Editing commands

clip-duplicate = Duplicar
clip-split = Dividir
edit-delete = Excluir
note-quantize = Quantizar notas
note-humanize = Humanizar notas
edit-select-all = Selecionar tudo

## Arrangement

arrangement-tracks = Faixas
arrangement-duplicate = Duplicar
arrangement-split = Dividir no cursor de reprodução
arrangement-copy = Copiar
arrangement-cut = Recortar
arrangement-paste = Colar
arrangement-delete = Excluir
clip-name-notes = Notas
clip-name-take = Take
clip-name-capture = Captura

## Note editor

note-editor-quantize = Quantizar
note-editor-humanize = Humanizar
note-editor-velocity = Velocity
note-editor-grid = Grade
note-editor-strength = Intensidade
note-editor-swing = Swing
note-editor-swing-description = O swing da música: cada segunda semicolcheia toca atrasada, até a tercina em 100%
note-editor-key = Tom
note-editor-key-none = Sem tom
note-editor-key-description = O tom da música. As notas fora dele ficam sombreadas, e a escala mostra quais notas combinam.
note-editor-key-style = Tipo de escala
note-editor-layout = Disposição
note-editor-steps-unavailable = Passos demais para mostrar como pads. Escolha uma grade mais grossa ou mude para o piano roll.
note-editor-nothing-open = Clique duas vezes num clipe para editar as notas dele.
note-editor-audio-clip = Este clipe é uma gravação; não tem notas para editar.
note-editor-empty-clip = Ainda não há notas. Clique duas vezes para adicionar uma.
note-editor-notes =
    { $count ->
        [one] { $count } nota
       *[other] { $count } notas
    }
note-editor-selected = Selecionadas: { $count }

## Panels

inspector-empty = Selecione uma faixa para ver as configurações dela.
inspector-section-mix = Mixagem
inspector-section-instrument = Instrumento
inspector-kind-instrument = Faixa de instrumento
inspector-kind-audio = Faixa de áudio
inspector-kind-group = Faixa de grupo
inspector-kind-master = Master
track-color = Cor
track-rename = Renomear
track-volume-description = O quanto a faixa soa alto na mixagem. Redefinir volta para 0 dB.
track-pan-description = Onde a faixa fica entre esquerda e direita. Redefinir volta para o meio.
send-to = para { $track }
send-level-description = Quanto desta faixa vai para a outra faixa. Arraste para mudar.
instrument-synth = Sintetizador
instrument-synth-drums = Bateria de sintetizador
instrument-none = Nenhum instrumento
instrument-group-synth = Sintetizador
instrument-group-plugins = Plugins
instrument-group-drums = Bateria e percussão
instrument-not-in-catalogue = Este instrumento não está no catálogo deste computador
instrument-state-available = As gravações carregam quando o estúdio liga o áudio.
instrument-state-loading = Carregando gravações · { $percent }%
instrument-state-ready = Pronto
instrument-state-not-installed = Ainda não está neste computador. As gravações são baixadas quando uma faixa o toca.
instrument-state-installing = Baixando gravações · { $percent }%
instrument-state-unreachable = A biblioteca de instrumentos está inacessível. A faixa fica em silêncio até que seja possível; o estúdio continua tentando.
instrument-state-failed = Não foi possível carregar as gravações. A faixa está em silêncio.
synth-cutoff = Corte
synth-cutoff-description = O quanto o som é brilhante: mais baixo corta as frequências altas.
synth-resonance = Ressonância
synth-resonance-description = Realça as frequências em volta do corte, para um timbre mais agudo e ressonante.
synth-envelope = Envelope
synth-envelope-description = Como o volume muda ao longo de cada nota: ataque, decaimento, sustentação e liberação.
synth-attack = Ataque
synth-attack-description = Quanto tempo uma nota leva para chegar ao volume máximo depois de começar.
synth-decay = Decaimento
synth-decay-description = Quanto tempo a nota leva para cair do volume máximo até o nível de sustentação.
synth-sustain = Sustentação
synth-sustain-description = O nível em que uma nota segurada fica.
synth-release = Liberação
synth-release-description = Quanto tempo o som leva para sumir depois que a nota termina.
synth-detune = Desafinação
synth-detune-description = Afasta um pouco a afinação das vozes para um som mais cheio.
synth-saw = Dente de serra
synth-square = Quadrada
synth-triangle = Triangular
synth-sine = Senoidal
drums-decay = Decaimento
drums-decay-description = Quanto tempo cada tambor soa antes de sumir.
drums-tone = Timbre
drums-tone-description = Bateria mais escura ou mais brilhante.
mixer-empty = Ainda não há faixas.
mixer-master = Master
keyboard-musical-typing = Teclado musical
keyboard-musical-typing-description = Toque a faixa selecionada pelo teclado do computador. Enquanto está ligado, as teclas de letras são notas em vez de atalhos.
keyboard-no-instrument = Selecione uma faixa de instrumento para tocá-la
keyboard-octave = Oitava
keyboard-range = { $lowest } a { $highest }
keyboard-dynamics = Dinâmica
keyboard-dynamics-description = Com que força as teclas do computador tocam. As setas para cima e para baixo mudam isso, Shift adiciona um acento.
keyboard-pedal = Pedal
keyboard-pedal-description = Segure Tab enquanto o teclado musical está ligado. Um teclado MIDI usa o próprio pedal.
keyboard-midi-none = Nenhum teclado MIDI encontrado
browser-tab-samples = Samples
browser-tab-project = Projeto
browser-import = Carregar áudio…
browser-import-description = Coloca os arquivos na faixa de áudio selecionada no cursor de reprodução, ou numa nova.
browser-library-link = Encontrar samples na biblioteca
browser-no-recordings = Os arquivos de áudio que você carregar aparecem aqui. WAV, MP3, FLAC e OGG funcionam.
browser-empty-project = Ainda não há faixas.
browser-clip-count =
    { $count ->
        [one] { $count } clipe
       *[other] { $count } clipes
    }

## Palette and dialogs

palette-placeholder = Executar um comando
palette-no-match = Nenhum comando corresponde a “{ $query }”. Todos os recursos estão ao alcance aqui: se algum faltar, ele ainda não existe.
palette-count =
    { $count ->
        [one] comando
       *[other] comandos
    }
palette-count-more = comandos, role para ver mais
palette-move = mover
palette-run = Executar
command-group-transport = Transporte
command-group-history = Projeto
command-group-project = Projeto
command-group-track = Faixa
command-group-clip = Clipe
command-group-edit = Edição
command-group-note = Notas
command-group-view = Exibição
command-group-note-input = Teclado
command-group-marker = Marcadores
command-group-mixer = Mixer
command-group-idea = Projeto
dialog-done = Concluído
settings-title = Configurações
settings-category-interface = Interface
settings-category-audio = Áudio
settings-category-updates = Atualizações
settings-category-privacy = Privacidade
settings-category-storage = Armazenamento
settings-theme = Tema
settings-theme-previous = Tema anterior
settings-theme-next = Próximo tema
settings-appearance-system = Sistema
settings-appearance-light = Claro
settings-appearance-dark = Escuro
settings-theme-description = Cores, tamanhos de texto e cantos. Todo tema tem um lado claro e um escuro; com Sistema, o estúdio troca de lado quando o seu computador troca. Seus próprios temas são arquivos TOML na pasta de temas.
settings-open-themes-folder = Abrir a pasta de temas
settings-theme-not-toml = { $theme }: a linha { $line } não é TOML, então o Morvalet é mostrado no lugar.
settings-theme-newer = { $theme } foi feito para um Morvalet mais novo, então o Morvalet é mostrado no lugar.
settings-theme-missing = { $theme } não está mais na pasta de temas, então o Morvalet é mostrado no lugar.
settings-theme-not-applied = Não aplicado de { $theme }: { $names }.
status-themes-folder-not-opened = Não foi possível abrir a pasta de temas: { $reason }
settings-check-for-updates = Avisar quando houver uma versão mais nova
settings-show-notices = Mostrar avisos do Morvalet
settings-publisher-description = Quem fez este tema.
settings-show-activity-in-discord = Mostrar no Discord que estou fazendo música
settings-show-activity-in-discord-description = Deixa o seu programa de chat mostrar que você está fazendo música no Morvalet.
settings-show-project-in-discord = Incluir o nome, o andamento e a tonalidade do projeto
settings-show-project-in-discord-description = Desligado, as pessoas só veem que você está fazendo música; ligado, também veem o nome, o andamento e a tonalidade do projeto aberto, então deixe desligado para uma música que ainda não é pública.
offer-discord-title = Mostrar no Discord que você está fazendo música?
offer-discord-sentence = Seu perfil do Discord diria “Fazendo música” e há quanto tempo. Os nomes dos projetos continuam privados.
offer-discord-accept = Mostrar
offer-discord-decline = Não, obrigado
settings-interface-size-description = Deixa textos, controles e espaçamentos maiores ou menores, juntos. Fica guardado neste computador; a disposição para a largura da sua janela não muda.
settings-language = Idioma
settings-language-description = O idioma dos textos do estúdio. Sistema segue o idioma deste computador; uma mudança vale na hora.
language-system = Sistema
language-name = Português (Brasil)
settings-animations-description = Menus, painéis e medidores se mexem rapidamente para mostrar de onde as coisas vêm. Reduzidas mantém só as mudanças de cor; Desligadas para todo movimento e economiza um pouco de tempo do processador.
settings-technical-details-description = Mostra a carga do processador na barra de transporte, e a taxa de amostragem e a latência na barra de status. Desligado por padrão: áudio que funciona não precisa de números.
settings-input = Entrada de gravação
settings-input-default = Padrão do sistema
settings-input-previous = Entrada anterior
settings-input-next = Próxima entrada
settings-input-monitoring = Ouvir a entrada enquanto uma faixa está armada
settings-input-description = Os takes são gravados desta entrada. Ouvi-la toca o que ela capta pela faixa armada, no nível dessa faixa; desligado por padrão, porque um microfone que capta os alto-falantes gera microfonia.
settings-motion-on = Ligadas
settings-motion-reduced = Reduzidas
settings-motion-off = Desligadas
shortcuts-title = Atalhos de teclado
shortcuts-taken = { $key } já executa { $command }. Usar aqui em vez disso? { $command } ficará sem atalho.
shortcuts-use-here = Usar aqui
shortcuts-keep-there = Deixar lá
shortcuts-refused-tab = Tab passa de um controle para outro e não pode ser um atalho
shortcuts-press-keys = Aperte as teclas…
shortcuts-no-key = Nenhum
shortcuts-change = Mudar
shortcuts-reset = Redefinir
shortcuts-clear = Remover atalho
shortcuts-reset-all = Redefinir tudo
export-title = Exportar mixagem
export-range = Intervalo
export-whole-song = Música inteira
export-loop = Intervalo do loop
export-format = WAV, 48 kHz estéreo
export-24-bit = 24 bits
export-32-bit-float = 32 bits ponto flutuante
export-start = Exportar
export-starting = Começando…
export-done = Salvo como { $path }
export-cancelled = Exportação cancelada, nada foi salvo
project-import-title = Importar { $name }
project-import-report-title = O que mudou em { $name }
project-import-summary = { $tracks }, { $notes }, { $tempo } BPM, { $signature }
project-import-summary-recordings = { $tracks }, { $notes }, { $recordings }, { $tempo } BPM, { $signature }
project-import-count-tracks =
    { $count ->
        [one] { $count } faixa
       *[other] { $count } faixas
    }
project-import-count-recordings =
    { $count ->
        [one] { $count } gravação
       *[other] { $count } gravações
    }
project-import-parts = Escolha o que toca cada parte
project-import-parts-chosen = O que toca cada parte agora
project-import-left-behind = O que fica para trás
project-import-left-behind-report = O que ficou para trás
project-import-note = Cria um projeto novo. O arquivo fica como está.
project-import-import = Importar
project-import-importing = Importando…
project-import-cancel = Cancelar
project-import-close = Fechar
project-import-description = Cria um projeto novo a partir deste arquivo com os sons escolhidos aqui.
project-import-part-notes =
    { $count ->
        [one] { $count } nota
       *[other] { $count } notas
    }
project-import-part-asks = { $notes }, pede { $sound }
project-import-part-had = { $notes }, tocadas por { $sound }
project-import-part-had-missing = { $notes }, tocadas por { $sound }, que não está neste computador
project-import-sound-drums = Bateria General MIDI
project-import-sound-none = Nada toca as notas
project-import-signature-changes =
    { $count ->
        [one] A fórmula de compasso muda { $count } vez na música; um projeto tem uma só, então a primeira é usada.
       *[other] A fórmula de compasso muda { $count } vezes na música; um projeto tem uma só, então a primeira é usada.
    }
project-import-signature-not-kept = A música está em { $signature }, que um projeto não comporta, então aqui ela fica em 4/4. As notas ficam onde estão.
project-import-tempo-not-kept = Um andamento de { $tempo } BPM está fora da faixa de um projeto, então o andamento anterior continua.
project-import-pedal = O pedal de sustain fica para trás, então as notas seguradas terminam antes: { $tracks }.
project-import-expression = Pitch bends e pressão ficam para trás: { $tracks }.
project-import-sound-changes = Estas partes mudam de som no meio; elas mantêm o primeiro som: { $tracks }.
project-import-lyrics = A letra fica para trás.
project-import-notes-ended =
    { $count ->
        [one] { $count } nota não tinha fim no arquivo, então ela termina onde a faixa dela termina.
       *[other] { $count } notas não tinham fim no arquivo, então elas terminam onde as faixas delas terminam.
    }
project-import-cut-short = O arquivo termina antes da hora. Tudo até esse ponto está aqui.
project-import-track-left-out = Não foi possível criar { $track }, que ficou de fora.
project-import-clip-left-out = { $track }: não foi possível posicionar o clipe { $clip }, que ficou de fora.
project-import-curve-left-out = { $track }: não foi possível manter a automação de um fader ou pan.
project-import-fader-not-kept = { $track }: o fader estava além do limite de uma faixa, então está no nível de costume.
project-import-effects = Efeitos deixados de fora em { $track }: { $effects }.
project-import-returns = As faixas de retorno ficam para trás, com os efeitos delas e os envios para elas: { $tracks }.
project-import-session-left-out =
    { $count ->
        [one] { $count } clipe na Session View fica para trás.
       *[other] { $count } clipes na Session View ficam para trás.
    }
project-import-session-laid-out =
    { $count ->
        [1] A música estava na Session View, então o único clipe dela é colocado na linha do tempo.
       *[other] A música estava na Session View, então os { $count } clipes dela são dispostos cena após cena.
    }
project-import-device-curves = A automação de efeitos, envios e do fader principal fica para trás: { $tracks }.
project-import-clip-curves = A automação desenhada dentro dos clipes fica para trás: { $tracks }.
project-import-muted-clips =
    { $count ->
        [one] { $count } clipe que estava desligado fica para trás.
       *[other] { $count } clipes que estavam desligados ficam para trás.
    }
project-import-tempo-glides = O andamento desliza na música; aqui ele muda em degraus, a cada tempo.
project-import-warping =
    { $count ->
        [one] { $count } clipe muda de velocidade ao longo da gravação; aqui ele mantém uma velocidade só.
       *[other] { $count } clipes mudam de velocidade ao longo das gravações; aqui cada um mantém uma velocidade só.
    }
project-import-pitch =
    { $count ->
        [one] { $count } clipe está transposto mais de duas oitavas ou em cents; aqui essa transposição fica de fora.
       *[other] { $count } clipes estão transpostos mais de duas oitavas ou em cents; aqui essa transposição fica de fora.
    }
project-import-repeats = { $track }: o clipe { $clip } se repete vezes demais para ser escrito por inteiro, então ele toca uma vez.
project-import-recording-missing =
    { $count ->
        [one] { $name } não foi encontrado, então o clipe dele fica de fora.
       *[other] { $name } não foi encontrado, então os { $count } clipes dele ficam de fora.
    }
project-import-recording-not-audio = { $name } está num formato que este estúdio não lê, então os clipes dele ficam de fora.
project-import-recording-too-large = { $name } é grande demais para trazer, então os clipes dele ficam de fora.
project-import-recording-not-stored = Não foi possível copiar { $name } para o projeto, então os clipes dele ficam de fora.
project-import-plugin-settings = Estes plugins vêm com as configurações padrão; o que foi ajustado dentro deles fica para trás: { $plugins }.
project-import-patterns-laid-out =
    { $count ->
        [1] A música nunca foi colocada na playlist, então o único pattern dela é colocado no início.
       *[other] A música nunca foi colocada na playlist, então os { $count } patterns dela são dispostos um depois do outro.
    }
project-import-muted-clips-kept =
    { $count ->
        [one] { $count } clipe estava mudo na playlist; aqui ele toca.
       *[other] { $count } clipes estavam mudos na playlist; aqui eles tocam.
    }
project-import-automation-clips =
    { $count ->
        [one] { $count } clipe de automação fica para trás.
       *[other] { $count } clipes de automação ficam para trás.
    }
project-import-arrangements =
    { $count ->
        [one] Mais { $count } arranjo fica para trás; o primeiro vem junto.
       *[other] Mais { $count } arranjos ficam para trás; o primeiro vem junto.
    }
project-import-notes-outside =
    { $count ->
        [one] { $count } nota é aguda demais para um projeto e fica para trás.
       *[other] { $count } notas são agudas demais para um projeto e ficam para trás.
    }
project-import-mixer = Os níveis, o pan e o roteamento do mixer ficam para trás, assim como o que estava ajustado em cada canal: nível, pan, filtro, delay, arpejo, envelopes, estiramento e deslocamento de tempo. Cada faixa começa no seu nível habitual.
project-import-grooves =
    { $count ->
        [one] { $count } clipe era tocado com um groove; aqui ele toca reto, então o timing e os acentos mudam.
       *[other] { $count } clipes eram tocados com um groove; aqui eles tocam retos, então o timing e os acentos mudam.
    }
project-import-chance =
    { $count ->
        [one] { $count } nota tocava ao acaso ou com velocity variável; aqui ela toca toda vez, como escrita.
       *[other] { $count } notas tocavam ao acaso ou com velocity variável; aqui elas tocam toda vez, como escritas.
    }
project-import-timing-offset = Estas faixas tocavam adiantadas ou atrasadas em relação à batida; aqui elas ficam em cima dela: { $tracks }.
project-import-split-pan = A esquerda e a direita destas faixas tinham pans separados; aqui cada uma tem um pan só: { $tracks }.
project-import-crossfader = O crossfader fica para trás, então estas faixas tocam em nível máximo: { $tracks }.
project-import-routing = Estas faixas eram roteadas para algo diferente da saída principal; aqui elas vão direto para ela: { $tracks }.
project-import-takes = Os takes que não foram escolhidos para a música ficam para trás: { $tracks }.
project-import-curves-straightened = Movimentos curvos de fader e fades curvos viram linhas retas aqui: { $tracks }.
project-import-main-pan = A música inteira estava com o pan deslocado; aqui ela fica no centro.
project-import-scene-tempos =
    { $count ->
        [one] { $count } cena tinha andamento ou fórmula de compasso próprios; aqui a música mantém um só.
       *[other] { $count } cenas tinham andamento ou fórmula de compasso próprios; aqui a música mantém um só.
    }
project-import-controllers = Modulação, expressão e outros movimentos de controlador ficam para trás, então estas partes soam mais simples: { $tracks }.
project-import-system-messages =
    { $count ->
        [one] { $count } mensagem destinada a um sintetizador específico fica para trás.
       *[other] { $count } mensagens destinadas a um sintetizador específico ficam para trás.
    }
project-import-note-slides =
    { $count ->
        [one] { $count } nota com slide começa sozinha aqui em vez de deslizar da nota anterior.
       *[other] { $count } notas com slide começam sozinhas aqui em vez de deslizar da nota anterior.
    }
project-import-note-settings =
    { $count ->
        [one] O que foi ajustado em { $count } nota fica para trás: pan, afinação fina ou modulação.
       *[other] O que foi ajustado em { $count } notas fica para trás: pan, afinação fina ou modulação.
    }
project-import-tuning = Estas partes estavam afinadas fora das suas notas; aqui elas soam como escritas: { $tracks }.
project-import-song-tuning =
    { $count ->
        [one] A música inteira estava afinada { $amount } cent fora; aqui ela está no diapasão de concerto.
       *[other] A música inteira estava afinada { $amount } cents fora; aqui ela está no diapasão de concerto.
    }
project-import-swing = O swing da música fica para trás, então as notas tocam retas.
project-import-pattern-curves =
    { $count ->
        [one] A automação gravada dentro de { $count } pattern fica para trás.
       *[other] A automação gravada dentro de { $count } patterns fica para trás.
    }
project-import-samples = { $track }: os samples que ela tocava ficam para trás. As notas estão aqui, mas serão tocadas por { $sound }, então não vai soar como o original.
project-import-samples-unplayed = { $track }: os samples que ela tocava ficam para trás. As notas estão aqui, mas nada as toca até você escolher um som.
project-import-samples-off-kit =
    { $track }: os samples que ela tocava ficam para trás, e { $sound } só tem bateria em poucas teclas. { $count ->
        [one] { $count } das { $notes } não faz som.
       *[other] { $count } das { $notes } não fazem som.
    }
project-import-samples-silent = { $track }: os samples que ela tocava ficam para trás, e nenhuma das notas cai numa tecla em que { $sound } tem um tambor. Você não vai ouvir nada desta parte até escolher outro som.
project-import-off-kit =
    { $track }: { $sound } só tem bateria em poucas teclas. { $count ->
        [one] { $count } das { $notes } não faz som.
       *[other] { $count } das { $notes } não fazem som.
    }
project-import-kit-silent = { $track }: nenhuma das notas cai numa tecla em que { $sound } tem um tambor. Você não vai ouvir nada desta parte até escolher outro som.
project-import-newer = Salvo por { $version }, uma versão mais nova do que este estúdio conhece. Compare a música com o original.
project-import-tempo-out-of-range = Um andamento de { $tempo } BPM está fora da faixa de um projeto, então a música mantém o andamento de costume.
project-import-main-volume = O nível da saída principal estava além do limite, então está no nível de costume.
project-import-synth-setting = { $track }: “{ $setting }” do sintetizador, em { $value }, está fora da faixa, então fica no valor de costume.
project-import-filter-envelope = Envelope do filtro
project-import-drum-kit-settings = { $track }: o decaimento ou o timbre da bateria está fora da faixa, então a bateria toca com os ajustes de costume.
project-import-instrument-unknown = { $track }: este estúdio não conhece o instrumento { $name }, então a faixa não toca nenhum instrumento.
project-import-instrument-unnamed = { $track }: o instrumento não tem nome, então a faixa não toca nenhum instrumento.
project-import-notes-left-out =
    { $count ->
        [one] { $track }: no clipe { $clip }, { $count } nota que um projeto não comporta ficou de fora: altura { $pitch } no tempo { $beat }.
       *[other] { $track }: no clipe { $clip }, { $count } notas que um projeto não comporta ficaram de fora; a primeira tem altura { $pitch } no tempo { $beat }.
    }
project-import-clip-recording-missing = { $track }: a gravação do clipe { $clip } não está no arquivo, então o clipe ficou de fora.
project-import-clip-offset = { $track }: o clipe { $clip } começa num ponto que a gravação não tem, então ficou de fora.
project-import-clip-level = { $track }: o nível do clipe { $clip } não é um número, então o clipe ficou de fora.
project-import-edit-refused = Não foi possível fazer “{ $edit }”, então ficou de fora: { $reason }
project-import-sample-missing = { $name } não está no arquivo, então os clipes dele ficam de fora.
status-project-imported = { $name } foi importado.
status-project-imported-with-remarks = { $name } foi importado, com mudanças.
status-no-import-report = Nenhum projeto foi importado desde que o estúdio começou.
status-import-not-recognised = { $name } não é um arquivo MIDI, um set do Ableton Live nem um projeto do FL Studio.
status-import-damaged = { $name } está danificado e não pode ser importado.
status-import-too-large = { $name } é grande demais para um projeto, então não foi importado.
status-import-empty = { $name } não tem notas, então não há nada para importar.
status-import-unreadable = Não foi possível ler { $name }: { $reason }
status-import-not-written = Não foi possível gravar o projeto: { $reason }
open-project-title = Projetos
open-project-none = Ainda não há projetos. Novo projeto começa um.
open-project-reading = Lendo seus projetos…
open-project-with-recordings = com gravações
open-project-open-description = Abre o projeto escolhido.
open-project-rename = Renomear
open-project-rename-description = Dá um nome novo ao projeto escolhido. Os atalhos dele continuam abrindo-o.
open-project-export = Exportar…
open-project-export-description = Grava o projeto escolhido e as gravações dele como um único arquivo .morvalet: o jeito de levá-lo para outro computador.
open-project-show = Mostrar no disco
open-project-show-description = Abre a pasta onde o Morvalet guarda o projeto escolhido. Copiar os arquivos de lá não leva a música junto; exporte-a em vez disso.
open-project-delete = Excluir
open-project-delete-description = Tira o projeto escolhido da lista. Ele pode ser trazido de volta daqui por 30 dias; depois disso, some.
open-project-restore = Restaurar
open-project-restore-description = Traz o projeto escolhido de volta para a lista, como estava quando foi excluído.
open-project-deleted = Excluído · { $age }
open-project-browse-description = Abre um arquivo .morvalet de outro lugar, como um que enviaram para você, e o adiciona aos seus projetos.
open-project-current = Aberto agora
open-project-open = Abrir
age-just-now = Agora mesmo
age-minutes = Há { $count } min
age-hours = Há { $count } h
age-days =
    { $count ->
        [one] Há { $count } dia
       *[other] Há { $count } dias
    }
process-all = Todos os processos
transport-time-signature = Fórmula de compasso
inspector-section-recorded = Gravado
inspector-audio-hint = Solte arquivos de áudio nesta faixa no arranjo, ou carregue-os pelo navegador. Para gravar o microfone, arme a faixa com o botão redondo no cabeçalho dela e aperte tocar.
control-gesture-hint = Arraste na vertical, Shift para passos finos. Clique duas vezes para digitar um valor, { $key }+clique para redefinir.
drums-key-kick = Bumbo
drums-key-snare = Caixa
drums-key-clap = Palma
drums-key-closed-hat = Chimbal fechado
drums-key-open-hat = Chimbal aberto
drums-key-kick-2 = Bumbo 2
drums-key-side-stick = Aro
drums-key-snare-2 = Caixa 2
drums-key-floor-tom-low = Surdo grave
drums-key-floor-tom-high = Surdo agudo
drums-key-pedal-hat = Chimbal de pedal
drums-key-tom-low = Tom grave
drums-key-tom-low-mid = Tom médio grave
drums-key-tom-high-mid = Tom médio agudo
drums-key-crash = Prato de ataque
drums-key-tom-high = Tom agudo
drums-key-ride = Prato de condução
drums-key-china = China
drums-key-ride-bell = Cúpula do prato de condução
drums-key-tambourine = Pandeirola
drums-key-splash = Splash
drums-key-cowbell = Cowbell
drums-key-crash-2 = Prato de ataque 2
drums-key-vibraslap = Vibraslap
drums-key-ride-2 = Prato de condução 2
drums-key-bongo-high = Bongô agudo
drums-key-bongo-low = Bongô grave
drums-key-conga-high-muted = Conga aguda abafada
drums-key-conga-high = Conga aguda
drums-key-conga-low = Conga grave
drums-key-timbale-high = Timbal agudo
drums-key-timbale-low = Timbal grave
drums-key-agogo-high = Agogô agudo
drums-key-agogo-low = Agogô grave
drums-key-cabasa = Cabaça
drums-key-maracas = Maracas
drums-key-whistle-short = Apito curto
drums-key-whistle-long = Apito longo
drums-key-guiro-short = Reco-reco curto
drums-key-guiro-long = Reco-reco longo
drums-key-claves = Claves
drums-key-wood-block-high = Bloco de madeira agudo
drums-key-wood-block-low = Bloco de madeira grave
drums-key-cuica-muted = Cuíca abafada
drums-key-cuica-open = Cuíca aberta
drums-key-triangle-muted = Triângulo abafado
drums-key-triangle-open = Triângulo aberto
browser-import-label = Carregar arquivos de áudio
browser-library-label = Biblioteca de samples do Morvalet
browser-library-description = Instrumentos e samples grátis com licenças claras, prontos para usar nas suas faixas. Abre no seu navegador.
browser-sample-description = Arraste-o para uma faixa para colocá-lo lá. Um clique duplo o coloca no cursor de reprodução, na faixa de áudio selecionada ou numa nova.
browser-no-match = Nenhum sample corresponde a “{ $query }”.
browser-search-samples = Buscar samples
browser-search-project = Buscar no projeto
browser-clip-notes = notas
browser-clip-audio = áudio
browser-kept-with-project = Guardado com o projeto
browser-sample-count =
    { $count ->
        [one] { $count } sample
       *[other] { $count } samples
    }
status-audio-off-no-key = Áudio desligado
status-every-command = Todos os comandos estão na paleta de comandos
status-clip-on-track = { $clip } em { $track }
status-musical-typing = Teclado musical
status-musical-typing-key = Teclado musical · { $key } para desligar
hint-quantize = { $key } para quantizar
hint-delete = { $key } para excluir
hint-duplicate = { $key } para duplicar
hint-split = { $key } para dividir
hint-open-commands = { $key } para abrir os comandos
hint-play = { $key } para tocar
notes-selected =
    { $count ->
        [one] { $count } nota selecionada
       *[other] { $count } notas selecionadas
    }
process-running = { $count } em andamento
process-failed = { $count } com falha
process-count =
    { $count ->
        [one] { $count } processo
       *[other] { $count } processos
    }
menu-project-description = Salvar e abrir projetos, exportar a mixagem, atalhos, configurações.
transport-loop-on = O loop está ligado
transport-loop-off = O loop está desligado
transport-record-description = Toca a música e grava na faixa armada, ou na selecionada. Aperte de novo para manter o take.
transport-loop-description = Repete o intervalo marcado na régua enquanto toca.
transport-metronome-on = O metrônomo está ligado
transport-metronome-off = O metrônomo está desligado
transport-metronome-description = Faz um clique em cada batida enquanto toca, com acento no compasso.
transport-count-in-off = A contagem inicial está desligada
transport-count-in-bars =
    { $count ->
        [one] Contagem inicial: { $count } compasso
       *[other] Contagem inicial: { $count } compassos
    }
transport-count-in-description = Antes de um take, toca compassos de metrônomo para você ouvir a batida antes de entrar. Clique para nenhum, um ou dois compassos.
transport-tap-tempo = Marcar o andamento
transport-tap-tempo-description = Bata junto com a batida, aqui ou com a tecla: a música pega o andamento que você bater.
transport-position-description = Compasso, batida e tick do cursor de reprodução. Uma batida tem 960 ticks.
transport-tempo-description = Arraste na vertical, Shift para passos finos. Clique duas vezes para digitar um valor.
transport-tempo-unit = BPM
transport-time-signature-description = Batidas por compasso, e qual nota é a batida. As notas mantêm as posições quando ela muda.
transport-project-name = Nome do projeto
transport-project-name-description = Clique duas vezes para renomear. As exportações levam esse nome.
transport-commands = Comandos
transport-commands-description = Todas as ações, com busca.
transport-load = CPU
transport-load-label = Carga de áudio
transport-load-description = Parte do tempo disponível de cada bloco de áudio gasta renderizando. Perto de 100% o som começa a estalar.
transport-load-off-description = O dispositivo de som não está aberto. Aperte tocar para tentar de novo.
transport-load-under-one = <1%
transport-load-percent = { $percent }%
transport-memory = RAM
transport-memory-label = Memória
transport-memory-description = A memória que o estúdio ocupa agora. Os plugins rodam por conta própria e não são contados aqui.
transport-frames = FPS
transport-frames-label = Quadros por segundo
transport-frames-description = Quantas vezes a janela foi desenhada no último segundo. O estúdio só desenha quando algo muda, então uma tela parada mostra pouco.
action-undo-edit = Desfazer: { $edit }
action-nothing-to-undo = Nada para desfazer
action-nothing-to-redo = Nada para refazer
command-project-export-description = Renderizar a música num arquivo WAV
command-view-shortcuts-description = Ver e mudar cada tecla
command-view-settings-description = Tamanho da interface, animações, detalhes técnicos
window-minimize = Minimizar
window-maximize = Maximizar
window-restore = Restaurar
window-close = Fechar
keyboard-musical-typing-on = O teclado musical está ligado
keyboard-octave-down = Oitava abaixo
keyboard-octave-up = Oitava acima
keyboard-octave-description = As setas fazem o mesmo enquanto o teclado musical está ligado.
keyboard-midi-none-description = Conecte um: ele é reconhecido sem reiniciar.
keyboard-midi-problem-description = A entrada MIDI não pode ser usada agora, então nenhum teclado MIDI toca aqui. O Morvalet verifica de novo a cada minuto.
keyboard-midi-connected-description = Toca a faixa selecionada com velocity real e o próprio pedal de sustain.
dialog-close = Fechar
shortcuts-search = Encontrar um comando ou uma tecla
shortcuts-no-match = Nenhum comando corresponde a “{ $query }”.
shortcuts-saved = Salvo neste computador.
shortcuts-press-the-keys = Aperte as teclas novas
shortcuts-escape-keeps = Esc mantém o atual.
export-span = { $from } a { $to } · { $length }
export-whole-song-detail = { $span }, mais a cauda que ressoa
export-24-bit-detail = Abre em qualquer lugar. Tudo acima de 0 dB é cortado.
export-32-bit-float-detail = Mantém os picos acima de 0 dB, para continuar mixando ou masterizar.
export-rendering = Renderizando · { $percent }%
export-failed = Falha na exportação: { $reason }
export-again = Exportar de novo
export-note = As faixas em mudo ficam de fora.
export-loudness = Loudness
export-as-it-is = Como está
export-as-it-is-detail = O nível fica exatamente como soa aqui.
export-streaming = Para streaming
export-streaming-detail = Ajustado para os -14 LUFS em que os serviços tocam as músicas, picos abaixo de -1 dB. Nenhum limitador é adicionado.
export-files = Arquivos
export-mix-only = A mixagem
export-mix-only-detail = Um arquivo da música inteira.
export-stems = A mixagem e as partes dela
export-stems-detail = Também um arquivo por faixa de nível superior, do tamanho da mixagem: juntos eles formam a mixagem.
open-project-browse = Procurar…
instrument-custom-synth = Sintetizador personalizado
instrument-custom-synth-description = Um som de sintetizador editado
instrument-synth-drums-description = Kit de bateria sintetizado nas teclas General MIDI
instrument-group-keys = Teclados
instrument-group-strings = Cordas
instrument-group-winds = Sopros
instrument-group-mallets = Teclados de percussão
instrument-group-plucked = Cordas dedilhadas
inspector-section-drums = Bateria
tooltip-learn-more = Saiba mais
product-wordmark = morvalet
start-section-start = Começar
start-section-recent = Projetos recentes
start-recent-none = Os projetos que você abrir aparecem aqui.
start-recent-missing = Não encontrado
start-recent-missing-description = Ele não está mais entre seus projetos: foi excluído, ou está em outro computador. Restaure-o em Projetos, ou tire-o da lista.
start-recent-remove = Tirar da lista
start-recent-remove-description = O projeto em si continua no disco.
start-menu = Atalhos e configurações
start-drop-needs-project = Abra ou crie um projeto primeiro e depois solte áudio nele.

## Jobs and take/project sentences

process-saving-take = Salvando o take
undo-nothing-left = Não sobrou nada para desfazer de “{ $edit }”: isso mudou desde então
undo-refused = “{ $edit }” não pode ser desfeito: algo foi construído em cima disso desde então. Desfazer passa para a edição anterior
redo-refused = Isso não pode ser refeito: algo foi construído em cima disso desde então
dialog-already-open = Uma janela de arquivos já está aberta. Responda ou feche-a primeiro
dialog-answer-for-another-project = Isso foi escolhido para outro projeto, que não está mais aberto. Nada foi feito
status-file-chooser-failed = Não foi possível abrir um seletor de arquivos: { $reason }
job-cancelled-on-leaving = Cancelado ao fechar o projeto: { $name }
process-tidying-store = Limpando o histórico antigo
process-recovering-take = Recuperando um take
process-opening = Abrindo { $name }
process-saving-copy = Salvando uma cópia de { $name }
process-reading-projects = Lendo seus projetos
process-renaming-project = Renomeando { $name }
process-exporting-projects = Exportando projetos
process-writing = Gravando { $name }
process-importing = Importando { $name }
process-scanning-plugins = Procurando plugins
process-loading-plugin = Carregando { $name }
status-plugin-not-found = O plugin não está mais neste computador.
process-importing-files = Importando { $count } arquivos
process-pasting = Trazendo as gravações do que foi copiado
status-copy-saved = Uma cópia foi salva como { $path }
status-take-recovered = Um take que estava sendo gravado quando o estúdio parou da última vez foi recuperado
status-project-recovered = Parte desse projeto não pôde ser lida do disco (edições perdidas: { $edits }, gravações perdidas: { $recordings }). O que pôde ser lido está aberto como um projeto novo, { $name }. A pasta danificada não foi alterada
status-project-was-a-copy = Esta pasta é uma cópia de um projeto que ainda está neste computador. Agora ela é um projeto próprio: o que for feito aqui fica aqui, e o original está como estava
status-job-for-another-project = Algo terminou para um projeto que não está mais aberto; nada foi alterado
status-input-lost = O dispositivo de entrada sumiu; o take termina onde ele parou
status-close-refused = Não fechado: não foi possível salvar o projeto ({ $reason }). Feche de novo para sair sem salvar.
status-close-refused-work = Não fechado: ainda há trabalho em andamento ({ $jobs }). Feche de novo para cancelá-lo e sair.
status-export-instrument-loading = { $instrument } ainda está carregando; exporte de novo quando terminar
status-export-instrument-missing = { $instrument } não está neste computador e está faltando no arquivo exportado
export-silent-not-installed = { $instrument } fica em silêncio no arquivo: não está neste computador.
export-silent-unreachable = { $instrument } fica em silêncio no arquivo: a biblioteca de instrumentos está inacessível.
export-silent-failed = { $instrument } fica em silêncio no arquivo: não foi possível carregar as gravações.
export-silent-plugin-not-finite = { $plugin } em { $track } fica em silêncio em partes do arquivo: gerou amostras inválidas, a primeira vez em { $time }.
export-silent-plugin-failed = { $plugin } em { $track } fica em silêncio em partes do arquivo: informou um erro ao tocar, a primeira vez em { $time }.
status-export-silent = { $name } exportado. Está em silêncio, então não havia nada para medir.
status-export-measured = { $name } exportado a { $loudness } LUFS, com picos de { $peak } dB.
status-export-turned-down = { $name } exportado, abaixado { $change } dB para { $loudness } LUFS, como os serviços de streaming fariam.
status-export-turned-up = { $name } exportado, aumentado { $change } dB para { $loudness } LUFS.
status-export-short = { $name } exportado a { $loudness } LUFS: { $short } dB mais baixo do que o streaming toca, porque aumentar mais faria saturar. Um limitador no master deixa mais alto.
status-export-clips = { $name } exportado, mas passa { $over } dB da escala máxima e satura. Abaixe o master ou coloque um limitador nele.
status-export-clips-track = { $name } exportado, mas passa { $over } dB da escala máxima e satura. A faixa mais alta é { $track }. Abaixe o master ou coloque um limitador nele.

# Commands a view runs on the thing it names
command-transport-play = Tocar
command-transport-record = Gravar
command-transport-stop = Parar
command-transport-seek = Mover o cursor de reprodução
command-track-add = Adicionar faixa
command-device-add-plugin = Adicionar plugin
command-device-open-window = Abrir a janela do plugin
command-device-restart-plugin = Reiniciar o plugin
command-sample-place = Posicionar o sample
command-project-export-start = Exportar
command-project-open-folder = Abrir a pasta
command-process-cancel = Cancelar
command-settings-change = Mudar a configuração
status-needs-telling = { $name }: nada foi indicado para agir

## Devices of a track

device-synth-description = O sintetizador embutido: poucos controles, de pads suaves a leads cortantes.
device-sampler-description = Toca instrumentos gravados: cada tecla toca gravações de um instrumento de verdade.
device-sampler-instrument-description = O instrumento gravado que este sampler toca.
synth-waveform = Forma de onda
synth-waveform-description = A forma básica do som, de suave a zumbido.
synth-preset = Preset
synth-preset-description = Um ponto de partida para os controles do sintetizador.
device-plugin = Plugin
plugin-knob-description = Uma configuração deste plugin. Arraste para mudar.
device-plugin-description = Um plugin instalado neste computador, rodando no próprio processo.
device-reverb = Reverb
device-reverb-description = Coloca o som numa sala, de uma cabine pequena a um salão grande.
reverb-mix = Mix
reverb-mix-description = Quanto da sala se ouve em relação ao som seco.
reverb-decay = Decaimento
reverb-decay-description = Quanto tempo a sala ressoa depois que o som para.
reverb-pre-delay = Pré-delay
reverb-pre-delay-description = Uma pequena espera antes de a sala responder, o que mantém o som claro.
reverb-brightness = Brilho
reverb-brightness-description = O quanto a sala soa brilhante ou escura.
device-equalizer = EQ
device-equalizer-description = Aumenta ou diminui faixas de frequência para moldar o timbre.
eq-band-1 = Banda 1
eq-band-2 = Banda 2
eq-band-3 = Banda 3
eq-band-4 = Banda 4
eq-band-5 = Banda 5
eq-band-6 = Banda 6
eq-on = Ligada
eq-on-description = Liga ou desliga esta banda.
eq-shape = Forma
eq-shape-description = Como a banda muda o som: um sino, uma prateleira ou um corte.
eq-shape-bell = Sino
eq-shape-low-shelf = Prateleira de graves
eq-shape-high-shelf = Prateleira de agudos
eq-shape-low-cut = Corte de graves
eq-shape-high-cut = Corte de agudos
eq-frequency = Frequência
eq-frequency-description = A frequência em volta da qual esta banda trabalha.
eq-gain = Ganho
eq-gain-description = Quanto a banda aumenta ou diminui as frequências dela.
eq-width = Largura
eq-width-description = O quanto é larga a faixa de frequências que a banda muda.
eq-spectrum-description = As frequências do som enquanto toca, antes e depois do equalizador.
device-compressor = Compressor
device-compressor-description = Abaixa as partes altas para o som ficar mais uniforme.
compressor-threshold = Limiar
compressor-threshold-description = O nível acima do qual o som é abaixado.
compressor-ratio = Razão
compressor-ratio-description = Com que força o som acima do limiar é abaixado.
compressor-attack = Ataque
compressor-attack-description = A rapidez com que o compressor reage a um som alto.
compressor-release = Liberação
compressor-release-description = A rapidez com que ele solta quando o som fica mais baixo de novo.
compressor-gain = Ganho
compressor-gain-description = Aumenta o resultado de novo depois da compressão.
compressor-mix = Mix
compressor-mix-description = Quanto som comprimido é misturado ao original.
compressor-source = Ouvir
compressor-source-description = A faixa cujo nível controla o compressor. Nada usa esta própria faixa.
compressor-listen-low-cut = Ignorar graves
compressor-listen-low-cut-description = Faz o compressor ignorar as frequências mais graves, para o baixo não fazê-lo bombear.
compressor-reduction-description = Quanto o compressor está abaixando o som agora.
device-ducker = Ducker
device-ducker-description = Abaixa esta faixa enquanto outra toca, para abrir espaço para ela.
ducker-source = Fonte
ducker-source-description = A faixa que faz esta abaixar.
ducker-amount = Quantidade
ducker-amount-description = Quanto esta faixa é abaixada.
ducker-release = Liberação
ducker-release-description = A rapidez com que a faixa volta a subir.
ducker-reduction-description = Quanto o ducker está abaixando o som agora.
device-gate = Gate
device-gate-description = Silencia o som entre as partes que são altas o bastante.
gate-threshold = Limiar
gate-threshold-description = Som mais baixo que isso é silenciado.
gate-attack = Ataque
gate-attack-description = A rapidez com que o gate abre.
gate-hold = Retenção
gate-hold-description = Quanto tempo o gate fica aberto depois que o som cai abaixo do limiar.
gate-release = Liberação
gate-release-description = A rapidez com que o gate fecha.
gate-range = Alcance
gate-range-description = Quanto o gate abaixa o som quando está fechado.
gate-reduction-description = Quanto o gate está abaixando o som agora.
device-limiter = Limitador
device-limiter-description = Mantém os picos abaixo de um teto para o som nunca saturar.
limiter-gain = Ganho
limiter-gain-description = Aumenta o som antes de limitar, para um resultado mais alto.
limiter-ceiling = Teto
limiter-ceiling-description = O nível mais alto que a saída alcança.
limiter-release = Liberação
limiter-release-description = A rapidez com que o limitador solta depois de um pico.
limiter-reduction-description = Quanto o limitador está abaixando o som agora.
device-delay = Delay
device-delay-description = Repete o som como ecos.
delay-time = Tempo
delay-time-description = O tempo entre os ecos, em frações da batida.
delay-time-1-32 = 1/32
delay-time-1-16-triplet = 1/16 tercina
delay-time-1-16 = 1/16
delay-time-1-8-triplet = 1/8 tercina
delay-time-1-16-dotted = 1/16 pontuada
delay-time-1-8 = 1/8
delay-time-1-4-triplet = 1/4 tercina
delay-time-1-8-dotted = 1/8 pontuada
delay-time-1-4 = 1/4
delay-time-1-4-dotted = 1/4 pontuada
delay-time-1-2 = 1/2
delay-feedback = Realimentação
delay-feedback-description = Quantos ecos vêm depois: mais realimentação, caudas mais longas.
delay-mix = Mix
delay-mix-description = O quanto os ecos soam alto em relação ao original.
delay-tone = Timbre
delay-tone-description = Ecos mais escuros ou mais brilhantes.
delay-stereo = De um lado ao outro
delay-stereo-description = Faz os ecos quicarem entre esquerda e direita.
device-filter = Filtro
device-filter-description = Corta frequências altas ou baixas.
filter-shape = Forma
filter-shape-description = Quais frequências passam: graves, agudas ou uma banda.
filter-shape-low-pass = Passa-baixas
filter-shape-high-pass = Passa-altas
filter-shape-band-pass = Passa-banda
filter-shape-notch = Rejeita-banda
filter-frequency = Frequência
filter-frequency-description = Onde o filtro começa a cortar.
filter-resonance = Ressonância
filter-resonance-description = Realça as frequências em volta do corte, para um timbre mais agudo.
device-drive = Drive
device-drive-description = Acrescenta calor, aspereza ou fuzz empurrando mais o som.
drive-amount = Quantidade
drive-amount-description = O quanto o som é empurrado.
drive-shape = Forma
drive-shape-description = O caráter do drive: suave, fita, válvula ou fuzz.
drive-shape-soft = Suave
drive-shape-tape = Fita
drive-shape-tube = Válvula
drive-shape-fuzz = Fuzz
drive-tone = Timbre
drive-tone-description = Drive mais escuro ou mais brilhante.
drive-mix = Mix
drive-mix-description = Quanto som com drive é misturado ao original.
device-chorus = Chorus
device-chorus-description = Encorpa o som com cópias de si mesmo que se movem um pouco.
chorus-rate = Velocidade
chorus-rate-description = A rapidez com que as cópias se movem.
chorus-depth = Profundidade
chorus-depth-description = O quanto as cópias se movem.
chorus-feedback = Realimentação
chorus-feedback-description = Realimenta as cópias para um som mais forte, de jato.
chorus-mix = Mix
chorus-mix-description = Quanto das cópias se ouve em relação ao original.
device-utility = Utilitário
device-utility-description = Nível, pan, largura, mono e fase num só lugar.
utility-gain = Ganho
utility-gain-description = Aumenta ou abaixa o som.
utility-pan = Pan
utility-pan-description = Move o som entre esquerda e direita.
utility-width = Largura
utility-width-description = Estreita a imagem estéreo em direção ao mono ou a alarga.
utility-mono = Mono
utility-mono-description = Toca o som em mono, para conferir como ele se sustenta.
utility-phase = Fase
utility-phase-description = Inverte a fase do som.
utility-mono-below = Mono abaixo de
utility-mono-below-description = Deixa mono as frequências abaixo desta, o que mantém o baixo firme.
mixer-loudness-song = Loudness da música
mixer-loudness-song-description = O quanto a música soou alto desde que a reprodução começou, em LUFS, a medida que os serviços de streaming usam.
mixer-loudness-now = Loudness agora
mixer-loudness-now-description = O quanto os últimos três segundos soam alto, pela mesma medida.
mixer-true-peak = Pico real
mixer-true-peak-description = O pico mais alto desde que a reprodução começou. Acima de -1 dB a música pode saturar quando virar MP3 ou for para o streaming.
mixer-overs = Saturações
mixer-overs-description = Quantas vezes o master passou de 0 dB, o que um arquivo exportado corta reto. Clique para contar do zero de novo.
mixer-mono-on = Mono
mixer-mono-off = Estéreo
mixer-mono-description = Toca a mixagem inteira em mono para conferir. Nada muda na música.
mixer-spectrum = Espectro
mixer-spectrum-description = As frequências do master enquanto toca.
device-source-none = Nada
device-source-removed = Uma faixa removida
device-source-none-description = Escolha a faixa cujo som controla este dispositivo.
device-presets = Presets
device-presets-description = Pontos de partida para os controles deste dispositivo.
preset-eq-clear-the-rumble = Tirar o ronco
preset-eq-tighten-a-kick = Enxugar o bumbo
preset-eq-air-on-a-vocal = Ar na voz
preset-eq-less-mud = Menos embolado
preset-eq-soften-the-top = Suavizar os agudos
preset-compressor-even-out-a-vocal = Nivelar uma voz
preset-compressor-punchy-drums = Bateria com pegada
preset-compressor-steady-bass = Baixo firme
preset-compressor-body-underneath = Corpo por baixo
preset-compressor-glue-the-mix = Colar a mixagem
preset-ducker-room-for-the-kick = Espaço para o bumbo
preset-ducker-pumping = Bombeando
preset-ducker-under-the-voice = Por baixo da voz
preset-gate-tight-drum = Tambor seco
preset-gate-quiet-between-phrases = Silêncio entre frases
preset-gate-silence-the-amp = Calar o amplificador
preset-limiter-catch-the-peaks = Segurar os picos
preset-limiter-louder = Mais alto
preset-limiter-loud = Alto
preset-delay-slap-behind-the-voice = Slap atrás da voz
preset-delay-dotted-eighth = Colcheia pontuada
preset-delay-side-to-side = De um lado para o outro
preset-delay-long-dark-trail = Cauda longa e escura
preset-filter-dark-and-distant = Escuro e distante
preset-filter-telephone = Telefone
preset-filter-thin = Fino
preset-filter-ready-to-sweep = Pronto para varrer
preset-drive-a-little-warmth = Um pouco de calor
preset-drive-thicker-bass = Baixo mais grosso
preset-drive-crunch = Crunch
preset-drive-fuzz = Fuzz
preset-chorus-gentle-widening = Alargamento suave
preset-chorus-lush = Exuberante
preset-chorus-wobble = Ondulação
preset-chorus-jet = Jato
preset-utility-check-in-mono = Conferir em mono
preset-utility-wider = Mais largo
preset-utility-flip-the-phase = Inverter a fase
preset-reverb-small-room = Sala pequena
preset-reverb-warm-hall = Salão quente
preset-reverb-behind-the-voice = Atrás da voz
preset-reverb-far-away = Bem longe
inspector-add-effect = Adicionar efeito
inspector-add-effect-description = Adiciona um efeito no fim da cadeia desta faixa.
inspector-more = Mais
inspector-more-description = Mostra todos os controles deste dispositivo.
inspector-fewer = Menos
inspector-fewer-description = Mostra só os controles principais deste dispositivo.
device-bypass = Desligar
device-turn-on = Ligar
device-remove = Remover
device-move-hint = Arraste para movê-lo na cadeia.
device-load-description = { $load } de cada bloco de áudio vai para este dispositivo. Quando o som estala, o dispositivo com a maior parte é o que deve ser desligado ou trocado.
knob-automation-hint = Alt+clique dá a este controle uma curva, para que ele possa se mover ao longo do tempo.
automation-lane-hint = Clique duas vezes para pôr um ponto, arraste um ponto para movê-lo, clique duas vezes num ponto para tirá-lo. Os pontos se encaixam na grade; segure { $key } para pôr um livremente.

## Audio clips

clip-play-as-recorded = Tocar como foi gravado
clip-follow-tempo = Seguir o andamento da música
clip-follow-tempo-repitched = Seguir o andamento da música, mudando a afinação
clip-tempo-halve = Reduzir à metade o andamento da gravação
clip-tempo-double = Dobrar o andamento da gravação
clip-tempo-from-song = Usar o andamento da música
clip-tempo-type = Digitar o andamento da gravação…
clip-transpose-up = Transpor um semitom acima
clip-transpose-down = Transpor um semitom abaixo
clip-louder = Aumentar o nível do clipe em 1 dB
clip-quieter = Diminuir o nível do clipe em 1 dB
clip-reverse = Inverter
clip-fade-in-command = Fade in até o cursor de reprodução
clip-fade-out-command = Fade out a partir do cursor de reprodução
clip-fades-clear-command = Remover fades
clip-audio-group-tempo = Andamento
clip-audio-group-sound = Som
clip-audio-group-fades = Fades
clip-audio-as-recorded = Como gravado
clip-audio-as-recorded-description = A gravação toca na própria velocidade, seja qual for o andamento da música.
clip-audio-follow = Seguir o andamento
clip-audio-follow-description = A gravação é esticada para seguir o andamento da música, mantendo a afinação.
clip-audio-follow-repitched = Seguir o andamento, mudar a afinação
clip-audio-follow-repitched-description = A gravação segue o andamento da música tocando mais rápido ou mais devagar, então a afinação muda junto.
clip-audio-tempo-halve = Metade
clip-audio-tempo-halve-description = Considera o andamento da gravação como a metade do que era.
clip-audio-tempo-double = Dobro
clip-audio-tempo-double-description = Considera o andamento da gravação como o dobro do que era.
clip-audio-tempo-type = Digitar…
clip-audio-tempo-type-description = Digite o andamento em que a gravação foi tocada.
recording-tempo-title = Andamento da gravação
recording-tempo-explanation = O andamento em que esta gravação foi tocada, em batidas por minuto.
recording-tempo-keep = Manter
tempo-change-title = Mudança de andamento
tempo-change-explanation = O andamento em que a música toca daqui em diante, em batidas por minuto.
tempo-change-tag = { $tempo } BPM
tempo-change-add-here = Mudar o andamento aqui…
tempo-change-set = Definir andamento…
tempo-change-remove = Remover mudança de andamento
recording-tempo-refused = Um andamento entre 20 e 400 BPM, como número: 87 ou 87.5
clip-audio-tempo-from-song = Da música
clip-audio-tempo-from-song-description = Usa o andamento da música como andamento da gravação.
clip-audio-transpose-up = Acima
clip-audio-transpose-down = Abaixo
clip-audio-transpose-description = Muda a afinação sem mudar a duração, até duas oitavas.
clip-audio-louder = 1 dB mais alto
clip-audio-quieter = Mais baixo
clip-audio-level-description = Muda o nível do clipe em passos de 1 dB.
clip-audio-reverse = Inverter
clip-audio-reverse-description = Toca a gravação de trás para a frente.
clip-fade-in = Fade in até o cursor de reprodução
clip-fade-in-description = Faz o fade in do clipe do início até o cursor de reprodução.
clip-fade-out = Fade out a partir do cursor de reprodução
clip-fade-out-description = Faz o fade out do clipe do cursor de reprodução até o fim.
clip-fades-clear = Remover fades
clip-fades-clear-description = Tira os fades do clipe.
status-clip-tempo-out-of-range = O andamento de uma gravação fica entre 20 e 400 BPM.
status-clip-transposed-far = Uma gravação pode ser movida no máximo duas oitavas.
status-clip-level-limit = O nível de um clipe fica entre 60 dB abaixo e 24 dB acima.
status-fade-needs-cursor = Coloque o cursor de reprodução dentro do clipe: o fade termina, ou começa, ali.
browser-recording-tempo = { $tempo } BPM
process-fitting-tempo = Ajustando a gravação ao andamento
divergences-title = Mudado em dois lugares
divergences-description = Coisas que foram mudadas de jeitos diferentes em dois computadores. Uma versão foi mantida; você pode trazer a outra de volta.
divergences-none = Nada foi mudado em dois lugares ao mesmo tempo.
divergences-note = A música tem o que foi mantido. Qualquer resposta é uma edição: Desfazer a reverte.
divergence-keep = Manter como está
divergence-bring-back = Trazer a outra de volta
status-divergences =
    { $count ->
        [one] { $count } mudado em dois lugares
       *[other] { $count } mudados em dois lugares
    }
divergence-kept-here = Mantido: { $value }, definido neste computador
divergence-kept-elsewhere = Mantido: { $value }, definido em outro computador
divergence-other-here = Não mantido: { $value }, definido neste computador
divergence-other-elsewhere = Não mantido: { $value }, definido em outro computador
divergence-deletion-kept-here = Mantido: excluído neste computador
divergence-deletion-kept-elsewhere = Mantido: excluído em outro computador
divergence-deletion-other-here = Não mantido: excluído neste computador
divergence-deletion-other-elsewhere = Não mantido: excluído em outro computador
divergence-instrument-subject = Instrumento de { $track }
divergence-idea-subject = Ideia “{ $name }”
divergence-idea-kept = Mantida como ideia
divergence-idea-let-go = Deixar para lá
divergence-idea-other =
    { $count ->
        [one] Fora da música: edições feitas nela em { $count } outro computador depois disso
       *[other] Fora da música: edições feitas nela em { $count } outros computadores depois disso
    }
divergence-settled = Resolvido: { $subject }
divergence-gone = Essa questão já está resolvida
command-view-divergences = Mudado em dois lugares…
command-divergence-keep = Manter esta versão
command-divergence-bring-back = Trazer a outra versão de volta
clip-consolidate = Juntar num clipe só
arrangement-consolidate = Juntar num clipe só
status-consolidate-needs-clips = Selecione dois ou mais clipes de notas numa mesma faixa para fazer um clipe só com eles
status-consolidate-refused = Estes clipes não podem ser juntados num só.
history-when-here = { $age } neste computador
history-when-elsewhere = { $age } em outro computador
history-last-change = Última mudança: { $edit }, { $when }
history-earlier-values = Valores anteriores
history-no-earlier-values = Ainda não há valores anteriores
history-undo-one-device = Desfazer a última edição deste dispositivo
history-undo-one-track = Desfazer a última edição desta faixa
history-undo-one-clip = Desfazer a última mudança deste clipe
history-undo-one-note = Desfazer a última mudança destas notas
history-undone-one = “{ $edit }” desfeito
history-nothing-of-mine = Nada seu para desfazer aqui: não foi mudado neste computador, ou todas as mudanças já foram desfeitas
history-undo-one-refused = Essa edição não pode ser desfeita: algo foi construído em cima dela desde então
note-title = Nota para mim
note-explanation = Uma linha para a próxima vez que você abrir este projeto.
note-keep = Manter
note-clear = Apagar a nota
command-project-note = Nota do projeto…
bookmark-name = Aqui estava bom { $count }
bookmark-set = “{ $name }” marcado no histórico
bookmark-gone = Esse marcador não está mais no histórico.
bookmark-opened = Trabalhando em “{ $name }” como ideia; a música como está agora fica a um comando de distância
bookmark-none = Ainda não há marcadores: aperte B onde a música soar bem
command-history-bookmark = Marcar este momento
command-history-bookmarks = Marcadores…
command-idea-back-to-song = Voltar para a música
command-history-try-again-from = Tentar de novo a partir daqui
command-view-back = Voltar
command-view-forward = Avançar
drive-level = Nível
drive-level-description = O nível depois do drive.
clip-handle-fade-in = Arraste para fazer fade in
clip-handle-fade-out = Arraste para fazer fade out
clip-handle-level = Arraste para mudar o nível do clipe

## Plugin window

plugin-window = Janela do plugin
plugin-window-description = Abre a janela própria do plugin, ou a fecha se estiver aberta.
plugin-window-title = { $plugin } em { $track }
plugin-knobs = Escolher controles…
plugin-knobs-description = Escolha quais controles do plugin aparecem no painel dele.
plugin-knobs-placeholder = Encontrar um controle deste plugin
plugin-knobs-no-match = Nenhum controle deste plugin se chama “{ $query }”. Alguns plugins só dão nome aos controles na própria janela.
plugin-knobs-count =
    { $count ->
        [one] controle
       *[other] controles
    }
plugin-knobs-count-more = controles, role para ver mais
plugin-knobs-run = Mostrar
plugin-knobs-on-face = Mostrado
plugin-knobs-off-face = Não mostrado
plugin-restart = Reiniciar
plugin-restart-description = Inicia o plugin de novo com as últimas configurações dele.
plugin-listen = Escuta
plugin-listen-description = A faixa cujo som este plugin escuta.
plugin-status-starting = Iniciando…
plugin-status-missing = Não instalado neste computador. A música mantém as configurações dele.
plugin-status-stopped = Parado: { $reason }

## Edit kinds

edit-rename-project = Renomear projeto
edit-write-note = Escrever nota
edit-set-tempo = Definir andamento
edit-set-time-signature = Definir fórmula de compasso
edit-set-loop = Definir loop
edit-toggle-loop = Alternar loop
edit-toggle-metronome = Alternar metrônomo
edit-set-swing = Definir swing
edit-set-key = Definir tom
edit-add-track = Adicionar faixa
edit-delete-track = Excluir faixa
edit-move-track = Mover faixa
edit-rename-track = Renomear faixa
edit-set-track-color = Definir cor da faixa
edit-set-volume = Definir volume
edit-set-pan = Definir pan
edit-mute = Mudo
edit-solo = Solo
edit-change-instrument = Trocar instrumento
edit-change-setting = Mudar configuração
edit-load-starting-point = Carregar ponto de partida
edit-bypass-device = Desligar dispositivo
edit-add-device = Adicionar dispositivo
edit-add-plugin = Adicionar plugin
edit-change-plugin = Mudar plugin
edit-choose-knobs-shown = Escolher controles mostrados
edit-remove-device = Remover dispositivo
edit-move-device = Mover dispositivo
edit-replace-device = Substituir dispositivo
edit-write-automation = Escrever automação
edit-delete-automation = Excluir automação
edit-move-automation-point = Mover ponto de automação
edit-add-send = Adicionar envio
edit-set-send-level = Definir nível de envio
edit-remove-send = Remover envio
edit-group-tracks = Agrupar faixas
edit-add-marker = Adicionar marcador
edit-rename-marker = Renomear marcador
edit-move-marker = Mover marcador
edit-remove-marker = Remover marcador
edit-add-tempo-change = Adicionar mudança de andamento
edit-move-tempo-change = Mover mudança de andamento
edit-set-tempo-change = Definir mudança de andamento
edit-remove-tempo-change = Remover mudança de andamento
edit-duplicate-track = Duplicar faixa
edit-add-shared-reverb = Adicionar reverb compartilhado
edit-create-clip = Criar clipe
edit-move-clip = Mover clipe
edit-trim-clip = Aparar clipe
edit-split-clip = Dividir clipe
edit-consolidate-clips = Juntar clipes
edit-duplicate-clip = Duplicar clipe
edit-delete-clip = Excluir clipe
edit-rename-clip = Renomear clipe
edit-set-clip-level = Definir nível do clipe
edit-follow-tempo = Seguir o andamento
edit-set-clip-tempo = Definir andamento do clipe
edit-transpose-clip = Transpor clipe
edit-reverse-clip = Inverter clipe
edit-fade-clip = Fade no clipe
edit-add-note = Adicionar nota
edit-delete-notes = Excluir notas
edit-move-notes = Mover notas
edit-resize-notes = Redimensionar notas
edit-set-velocity = Definir velocity
edit-transpose-notes = Transpor notas
edit-humanize-notes = Humanizar notas
edit-quantize-notes = Quantizar notas
edit-paste = Colar
edit-keep-other-version = Manter a outra versão
edit-keep-as-is = Manter como está
edit-restore-earlier-value = Restaurar um valor anterior

# Announcements, replacing this program with a newer version, and the licences
announcement-update = A versão { $version } está disponível
announcement-update-description = Uma versão mais nova do Morvalet pode ser baixada.
announcement-newer = Esta é uma versão mais nova
announcement-newer-description = Esta versão é mais nova que a última anunciada.
job-announcements = Procurando novidades
announcement-replace = Atualizar para a versão { $version }
announcement-replace-description = Baixa a versão nova e a usa na próxima vez que o Morvalet iniciar.
announcement-replaced = A versão { $version } abre na próxima vez que você iniciar o Morvalet
announcement-replaced-description = A versão nova está pronta. Seus projetos não mudam.
announcement-replace-failed = Não foi possível instalar a atualização.
announcement-replace-failed-again = Clique para tentar de novo.
replace-failed-folder = O Morvalet não pode gravar em { $folder }, a pasta onde está o AppImage dele. Mova o AppImage para uma pasta sua, ou baixe a versão nova em { $site }.
replace-failed-unreachable = O site de download está inacessível.
replace-failed-incomplete = O download não terminou.
replace-failed-mismatch = O download veio danificado.
replace-failed-space = Não há espaço suficiente no disco.
replace-failed-not-kept = Não foi possível gravar a versão nova: { $reason }
job-replacing = Baixando o Morvalet { $version }
command-help-licences = Licenças
command-help-licences-description = As licenças do software e dos sons com que o Morvalet é feito
command-group-help = Ajuda

## Start-up failure

startup-failed-title = O Morvalet não conseguiu iniciar
startup-failed-body =
    { $reason }

    Os detalhes estão no registro:
    { $path }

## Crash reports

crash-report-title = O Morvalet fechou inesperadamente
crash-report-sentence-studio = O Morvalet fechou inesperadamente da última vez. Ele pode enviar ao Morvalet um relatório curto do que aconteceu? O relatório não tem nada que identifique você ou seus projetos.
crash-report-sentence-plugin = Um plugin parou de funcionar da última vez. O Morvalet pode enviar ao Morvalet um relatório curto do que aconteceu? O relatório não tem nada que identifique você ou seus projetos.
crash-report-show = Mostrar exatamente o que seria enviado
crash-report-hide = Ocultar o que seria enviado
crash-report-send = Enviar o relatório
crash-report-decline = Não enviar
crash-report-always = Sempre enviar
crash-report-never = Nunca enviar
settings-crash-reports = Relatórios de falha
settings-crash-reports-ask = Perguntar
settings-crash-reports-always = Sempre enviar
settings-crash-reports-never = Nunca enviar
settings-crash-reports-description = Quando o Morvalet fecha inesperadamente, ele pode enviar um relatório curto ao Morvalet para que a causa seja corrigida. Não há nome, projeto nem arquivo nele, e você pode lê-lo antes de ser enviado.
settings-devices = Dispositivos

## Connected devices

devices-title = Dispositivos
devices-outputs = Saídas de som
devices-outputs-description = Por onde o Morvalet toca. A que está em uso é aquela pela qual o seu computador toca o som.
devices-outputs-none = Nenhuma saída de som está conectada.
devices-inputs = Entradas de som
devices-inputs-description = De onde vêm as gravações. Você escolhe a entrada nas Configurações.
devices-inputs-none = Nenhuma entrada de som está conectada.
devices-midi = Dispositivos MIDI
devices-midi-description = Teclados e controladores conectados. As notas deles tocam a faixa de instrumento que você selecionou.
devices-midi-none = Nenhum dispositivo MIDI está conectado.
devices-in-use = Em uso
devices-channels =
    { $number ->
        [one] { $number } canal
       *[other] { $number } canais
    }
device-error-none = nenhum dispositivo está conectado
device-error-gone = o dispositivo { $name } não está mais conectado
device-error-unsupported = o dispositivo não consegue funcionar assim: { $reason }
device-error-system = o sistema informou um problema: { $reason }
device-error-midi-unavailable = o sistema informou um problema: não foi possível iniciar o MIDI
device-error-port = { $port }: { $reason }

## Storage

storage-total = O Morvalet guarda { $size } neste computador
storage-other = Todo o resto
storage-clear = Limpar
storage-projects = Projetos
storage-projects-description = Suas músicas, guardadas pelo Morvalet em { $place }. Desinstalar o Morvalet as deixa lá; antes de reinstalar o sistema ou mudar de computador, exporte-as.
storage-projects-show = Mostrar
storage-projects-show-description = Abre a pasta onde o Morvalet guarda seus projetos.
storage-projects-export-all = Exportar tudo…
storage-projects-export-all-description = Grava cada projeto, com suas gravações, como um arquivo .morvalet cada, numa pasta que você escolher.
storage-journal = Registro
storage-journal-description = Um registro curto do que o Morvalet fez, guardado para ajudar a achar um problema. Não contém música nem áudio.
storage-crash-reports = Relatórios de falha
storage-crash-reports-description = Relatórios das vezes em que o Morvalet fechou inesperadamente, esperando para ser enviados. Limpá-los significa que nunca serão enviados.
storage-prepared = Gravações esticadas
storage-prepared-description = Gravações ajustadas ao andamento da sua música, guardadas no projeto aberto para não precisarem ser refeitas. Elas são refeitas quando precisam.
storage-listening = O que o Morvalet ouviu
storage-listening-description = O andamento e a tonalidade que o Morvalet encontrou nas gravações do projeto aberto. Eles são procurados de novo quando precisam.
storage-plugins = Lista de plugins
storage-plugins-description = Os plugins encontrados neste computador. O Morvalet procura por eles de novo na próxima vez que abrir.
storage-instruments = Instrumentos
storage-instruments-description = Instrumentos que você baixou. O Morvalet nunca os limpa: eles são seus.

## Runaway output

status-audio-runaway = O som foi silenciado por um momento porque a saída ficou alta demais, para proteger seus ouvidos e alto-falantes. A causa provável é um plugin ou um efeito.

## Graphics

graphics-none = O Morvalet não encontrou um adaptador gráfico para desenhar. O driver de vídeo pode estar faltando ou ser antigo demais: instale o mais recente para o vídeo do seu computador e inicie o Morvalet de novo. ({ $reason })

## Failures in the status bar

status-settings-not-saved = Não foi possível salvar as configurações: { $reason }
status-recent-not-saved = Não foi possível salvar a lista de projetos recentes: { $reason }
status-key-bindings-not-saved = Não foi possível salvar as associações de teclas: { $reason }
status-shortcut-without-project = { $name } é só um atalho: o projeto em si não está neste computador. Para levar um projeto a outro computador, exporte-o do Morvalet (Projetos, Exportar…) e abra esse arquivo lá.
status-shortcut-newer = Este atalho foi criado com um Morvalet mais novo ({ $version }). Atualize o Morvalet para abri-lo.
status-shortcut-unreadable = Não foi possível ler este atalho: { $reason }
status-shortcut-created = Um atalho para o projeto foi salvo como { $path }. Clique duas vezes nele para abrir o projeto.
status-shortcut-not-created = O atalho não foi criado: { $reason }
status-shortcut-needs-a-kept-project = Este projeto não está guardado neste computador, então um atalho não teria o que abrir.
status-project-name-empty = Um projeto precisa de um nome; o nome ficou como estava.
status-projects-exported =
    { $count ->
        [one] { $count } projeto foi exportado para { $folder }.
       *[other] { $count } projetos foram exportados para { $folder }.
    }
status-no-projects-to-export = Ainda não há projetos para exportar.
status-project-deleted = { $name } foi excluído. Ele pode ser trazido de volta em Projetos por 30 dias.
status-project-not-deleted = { $name } não foi excluído: { $reason }
status-open-project-not-deleted = O projeto aberto não é excluído. Feche-o primeiro e depois exclua-o em Projetos.
status-project-restored = { $name } está de volta entre seus projetos.
status-project-not-restored = { $name } não foi trazido de volta: { $reason }
status-shortcut-to-deleted-project = { $name } foi excluído deste computador. Restaure-o em Projetos para abri-lo.
status-project-not-exported = { $name } não foi exportado: { $reason }
status-cannot-show-on-disk = Não foi possível mostrar a pasta: { $reason }
status-project-not-saved-first = Não foi possível salvar o projeto antes, então nada foi feito: { $reason }
status-project-stays-open = O projeto continua aberto, não foi possível salvá-lo: { $reason }
status-demo-not-built = Não foi possível montar a demonstração: { $reason }
status-refused = Isso foi recusado: { $reason }
status-link-not-opened = Não foi possível abrir { $path }: { $reason }
status-file-not-supported = { $path } não é áudio nem projeto.
status-take-gap =
    { $number ->
        [one] O take tem uma falha: { $number } quadro se perdeu enquanto o computador estava ocupado.
       *[other] O take tem uma falha: { $number } quadros se perderam enquanto o computador estava ocupado.
    }
status-take-short = O take é mais curto do que o que foi cantado: { $reason }
status-select-track-to-record = Selecione uma faixa para gravar.
status-take-empty = Nada foi tocado, então nenhum clipe foi criado.
status-take-notes-dropped =
    { $count ->
        [one] { $count } nota além do limite do take não foi mantida.
       *[other] { $count } notas além do limite do take não foram mantidas.
    }
status-select-instrument-to-capture = Selecione primeiro a faixa de instrumento em que você tocou.
status-count-in-off = Os takes começam na hora, sem contagem inicial
status-count-in-bars =
    { $count ->
        [one] Os takes começam depois de { $count } compasso de contagem inicial
       *[other] Os takes começam depois de { $count } compassos de contagem inicial
    }
status-nothing-to-capture = Nada foi tocado nesta faixa ultimamente.
status-capture-while-recording = Pare o take primeiro: só o que foi tocado fora de um take pode ser mantido.
status-inputs-not-listed = Não foi possível listar as entradas: { $reason }
status-devices-not-listed = Não foi possível listar os dispositivos: { $reason }
status-recording-kept = { $reason }. O que foi gravado é mantido e volta quando o projeto for aberto de novo.
status-plugin-file-skipped = O arquivo de plugin { $path } foi ignorado. { $reason }

## Account and sync

command-group-account = Conta
command-account-connect = Conectar à sua conta…
command-account-disconnect = Desconectar este computador da sua conta
command-account-send-code = Enviar um código de acesso
command-account-enter-code = Digitar o código…
command-account-change-address = Usar outro endereço de e-mail
command-account-stop-signing-in = Parar de entrar
command-project-keep-in-sync = Manter sincronizado
command-project-keep-in-sync-description = Enviar este projeto para a sua conta e trazer as mudanças dos seus outros computadores
command-project-sync-now = Sincronizar agora
command-project-sync-now-description = Buscar as mudanças dos seus outros computadores e enviar as suas
command-project-bring-from-account = Baixar um projeto da sua conta
process-synchronising = Sincronizando { $name }
process-downloading-project = Baixando { $name }
process-sync-name = Sincronização
settings-category-account = Conta
settings-account = Sua conta
settings-account-hint = Conecte este computador para sincronizar seus projetos com seus outros computadores. O Morvalet funciona por completo sem ela.
settings-account-not-connected = Não conectado
settings-account-connected = Conectado como { $email }
settings-account-connected-unknown = Conectado
settings-account-email = Seu endereço de e-mail
settings-account-email-hint = O Morvalet envia um código de seis dígitos para este endereço. Não há senha, e um endereço sem conta ganha uma.
settings-account-code = Código do e-mail
settings-account-code-hint = Os seis dígitos que o Morvalet enviou para o seu e-mail. O código funciona uma vez, por 10 minutos.
settings-account-send-code = Enviar código
settings-account-send-new-code = Enviar um novo código
settings-account-change-address = Mudar endereço
settings-account-sign-in = Entrar
settings-account-stop = Parar
settings-account-sending = Enviando o código…
settings-account-code-sent = Código enviado para { $email }
settings-account-checking = Verificando o código…
settings-account-sign-in-description = Digite o endereço com que você entra e o Morvalet envia um código de seis dígitos para o seu e-mail. Não há senha, e um endereço sem conta ganha uma. Fazer música não precisa de conta.
settings-account-sending-description = Pedindo para a sua conta enviar o código por e-mail. Você pode parar e mudar o endereço.
settings-account-code-sent-description = Digite os seis dígitos do e-mail. O código funciona uma vez, por 10 minutos. Se nada chegar, veja a pasta de spam ou envie um novo código.
settings-account-checking-description = Verificando o código que você digitou.
settings-account-disconnect = Desconectar este computador
settings-account-page = Abrir a página da minha conta
settings-account-asking = Verificando o seu plano…
settings-account-plan-until = Seu plano está pago até { $date }.
settings-account-plan-ending = Seu plano termina em { $date } e não será renovado.
settings-account-plan-payment-failed = O último pagamento não foi aprovado. Seu plano continua até { $date }. Atualize o seu cartão na página da sua conta.
settings-account-plan-active = Seu plano está ativo.
settings-account-plan-read-only = Seu plano terminou. Seus projetos na nuvem ficam somente leitura até { $date } e depois são removidos. Os projetos nos seus computadores não são tocados.
settings-account-plan-read-only-undated = Seu plano terminou. Seus projetos na nuvem ficam somente leitura por 30 dias e depois são removidos. Os projetos nos seus computadores não são tocados.
settings-account-plan-none = Você não tem plano, então nada é sincronizado. Você pode escolher um na página da sua conta.
settings-account-plan-unchecked = O Morvalet não conseguiu verificar o seu plano agora. Ele vai perguntar de novo em um minuto.
settings-account-space = { $used } GB de { $allowed } GB usados.
settings-account-session-only = Este computador não tem um lugar seguro para guardar a sua chave, então você fica conectado até sair do Morvalet. Na próxima vez, conecte de novo.
settings-account-trouble-keeper = O Morvalet não conseguiu abrir o gerenciador de senhas deste computador. Desbloqueie-o ou inicie-o e depois conecte de novo.
settings-account-trouble-removed = Este computador foi removido da sua conta, então está desconectado. Conecte-o de novo para continuar.
settings-account-trouble-address = Isso não parece um endereço de e-mail. Confira e tente de novo.
settings-account-trouble-code-shape = O código tem seis dígitos, como no e-mail.
settings-account-trouble-code-expired = Esse código expirou ou já foi usado. Envie um novo código.
settings-account-trouble-attempts = Tentativas erradas demais para esse código. Envie um novo código.
settings-account-trouble-wrong-code = Esse código não está certo. Confira o e-mail e tente de novo.
settings-account-trouble-wrong-code-tries =
    { $count ->
        [one] Esse código não está certo. Você tem mais { $count } tentativa.
       *[other] Esse código não está certo. Você tem mais { $count } tentativas.
    }
settings-account-trouble-too-many-requests = Códigos ou tentativas demais agora. Espere um pouco e tente de novo.
settings-account-trouble-just-sent = Um código acabou de ser enviado. Espere meio minuto e depois envie um novo.
settings-account-trouble-too-many = Dez computadores já estão conectados à sua conta. Remova um na página da sua conta e depois conecte este.
settings-account-trouble-refused = Sua conta não aceitou este computador. Tente de novo e, se continuar acontecendo, escreva para nós.
settings-account-trouble-offline = O Morvalet não conseguiu acessar a sua conta. Confira a sua conexão e tente de novo.
settings-account-trouble-too-old = Esta versão do Morvalet é antiga demais para conectar. Atualize o Morvalet e tente de novo.
settings-account-trouble-no-service = Esta cópia do Morvalet foi compilada sem serviço de conta, então não há a que se conectar. Sua conexão está funcionando, e fazer música não exige conta.
settings-keep-in-sync = Manter este projeto sincronizado
settings-keep-in-sync-hint = Envia este projeto para a sua conta e traz as mudanças dos seus outros computadores. Desligado até você ligar.
settings-keep-in-sync-description = Envia este projeto para a sua conta e traz as mudanças dos seus outros computadores. A sincronização fica desligada em cada projeto até você ligá-la, e cada projeto ocupa espaço na sua conta.
settings-keep-in-sync-no-project = Abra um projeto para escolher se ele fica sincronizado.
settings-account-free-description = Fazer música no Morvalet é grátis e nunca precisa de conta nem de conexão. Só a sincronização precisa de um plano. Se um plano terminar, seus projetos ficam nos seus computadores, e a cópia na nuvem fica somente leitura por 30 dias e depois é removida.
status-account-connected = Este computador está conectado à sua conta.
status-account-disconnected = Este computador está desconectado da sua conta. Seus projetos estão como estavam.
status-account-removed = Este computador foi removido da sua conta, então está desconectado. Conecte-o de novo nas Configurações para continuar.
status-sync-needs-a-saved-project = Salve o projeto antes de mantê-lo sincronizado.
status-sync-chosen-not-connected = Conecte-se à sua conta primeiro e depois mantenha o projeto sincronizado.
status-sync-on = Este projeto é mantido sincronizado.
status-sync-off = Este projeto não é mais mantido sincronizado.
status-sync-not-kept = Não foi possível salvar a configuração de sincronização.
status-sync-done =
    { $name } sincronizado. Mudanças recebidas: { $received ->
        [0] nenhuma
        [one] { $received }
       *[other] { $received }
    }. Mudanças enviadas: { $sent ->
        [0] nenhuma
        [one] { $sent }
       *[other] { $sent }
    }.
status-sync-up-to-date = { $name } está em dia.
status-sync-offline = O Morvalet não consegue acessar a sua conta. Continue trabalhando: este projeto sincroniza quando você voltar a ficar online.
status-download-done = { $name } baixado.
status-download-failed = { $name } não foi baixado: { $reason }
status-download-one-at-a-time = Um download por vez: espere o outro terminar.
status-download-unavailable = Esta cópia do Morvalet não pode baixar projetos de uma conta, então nada foi baixado.
download-reason-offline = O Morvalet não conseguiu acessar a sua conta.
download-reason-removed = Este computador foi removido da sua conta.
download-reason-no-plan = Baixar precisa de um plano.
download-reason-update = O projeto precisa de um Morvalet mais novo.
download-reason-gone = O projeto não está mais na sua conta.
download-reason-damaged = O projeto na sua conta está danificado.
download-reason-disk = Não foi possível gravá-lo neste computador.
download-reason-other = Algo deu errado.
sync-paused-no-plan = Sua conta não tem plano, então este projeto não está sincronizando. Escolha um plano na página da sua conta. Seu trabalho neste computador não é afetado.
sync-paused-read-only = Seu plano terminou, então as mudanças daqui não estão sendo enviadas. Sua cópia na nuvem fica somente leitura até { $date }. Renove na página da sua conta para continuar.
sync-paused-read-only-undated = Seu plano terminou, então as mudanças daqui não estão sendo enviadas. Renove na página da sua conta para continuar.
sync-paused-full = Seu espaço na nuvem está cheio: { $used } GB de { $allowed } GB. Libere um pouco na página da sua conta, ou desligue Manter sincronizado para um projeto de que você não precisa lá.
sync-paused-full-unknown = Seu espaço na nuvem está cheio. Libere um pouco na página da sua conta, ou desligue Manter sincronizado para um projeto de que você não precisa lá.
sync-paused-studio-too-old = Esta versão do Morvalet é antiga demais para sincronizar. Atualize o Morvalet para continuar.
sync-paused-gone = Este projeto não está mais na sua conta, então não é mais mantido sincronizado.
sync-paused-another-song = Outra música na sua conta tem a mesma identidade deste projeto, então este não é mais mantido sincronizado.
sync-paused-limit = Sua conta chegou ao limite de projetos ou gravações. Remova algo de que você não precisa mais na página da sua conta.
sync-paused-damaged = O que a sua conta enviou para este projeto não passou na verificação, então nada foi usado. Seu projeto não mudou. Tente Sincronizar agora de novo.
sync-paused-newer = Este projeto foi salvo por um Morvalet mais novo. Atualize o Morvalet para sincronizá-lo.
sync-paused-second-line = Este projeto parece restaurado de um backup, ou copiado e depois alterado separadamente. Nada foi enviado, e nada se perdeu. Desligue Manter sincronizado, ou abra o projeto no computador que o criou.
sync-paused-disk = A sincronização não conseguiu usar os arquivos deste projeto: { $reason }
sync-paused-refused = Sua conta não aceitou uma atualização do Morvalet ({ $reason }). Seu projeto não mudou. Tente Sincronizar agora de novo e, se continuar acontecendo, escreva para nós.
start-cloud-in-account = Na sua conta
start-account-sign-in = Entrar
start-account-signing-in = Entrando…
start-account-signing-in-description = Termine de entrar nas Configurações.
start-account-sign-in-description = Conecte este computador à sua conta para manter seus projetos iguais em todos os seus computadores. Fazer música não precisa de conta.
start-account-menu = Sua conta
start-cloud-download = Baixar
start-cloud-downloading = Baixando…
start-cloud-downloading-percent = Baixando { $percent }%
