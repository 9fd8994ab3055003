"""The stage talk's texts in the languages besides English, for tools/make_stage_talk.py.

One row per text identifier: the identifier, then the texts in the order of LANGS below, separated
by " | ". "{0}" marks where a number or a hint is filled in after the text has been localized.
"""

LANGS = ["FRENCH", "ITALIAN", "GERMAN", "SPANISH", "POLISH", "PORTUGUESE", "RUSSIAN", "VIETNAMESE", "INDONESIAN"]

ROWS = """
ID_BS_FAIL | Pas beaucoup cette fois. Réessayez ! | Non molti questa volta. Riprova! | Diesmal nicht viele. Versuch es noch einmal! | No muchos esta vez. ¡Inténtalo de nuevo! | Tym razem niewiele. Spróbuj jeszcze raz! | Não foram muitos desta vez. Tente de novo! | В этот раз немного. Попробуйте ещё раз! | Lần này chưa nhiều. Thử lại nhé! | Tidak banyak kali ini. Coba lagi!
ID_BS_KILLS | Monstres vaincus : {0} | Mostri sconfitti: {0} | Besiegte Monster: {0} | Monstruos derrotados: {0} | Pokonane potwory: {0} | Monstros derrotados: {0} | Побеждено монстров: {0} | Quái vật bị hạ: {0} | Monster dikalahkan: {0}
ID_BS_LOST | Oups, il s'est échappé ! En voici un autre. | Ops, è scappato! Eccone un altro. | Hoppla, es ist entwischt! Hier kommt noch eins. | ¡Uy, se escapó! Aquí viene otro. | Ups, uciekło! Nadlatuje następne. | Opa, escapou! Lá vem outro. | Ой, упустили! Вот ещё один. | Ôi, để nó thoát mất rồi! Cái khác đến đây. | Ups, lolos! Ini datang satu lagi.
ID_BS_METEOR_0 | Bienvenue au Champ des Météores ! | Benvenuto al Campo delle Meteore! | Willkommen auf dem Meteorfeld! | ¡Bienvenido al Campo de Meteoros! | Witaj na Polu Meteorów! | Bem-vindo ao Campo dos Meteoros! | Добро пожаловать на Поле метеоров! | Chào mừng đến Cánh đồng Thiên thạch! | Selamat datang di Padang Meteor!
ID_BS_METEOR_1 | Ici, des météores tombent du ciel. | Qui le meteore cadono dal cielo. | Hier fallen Meteore vom Himmel. | Aquí los meteoros caen del cielo. | Tutaj meteory spadają z nieba. | Aqui os meteoros caem do céu. | Здесь с неба падают метеоры. | Ở đây thiên thạch rơi từ trên trời xuống. | Di sini meteor jatuh dari langit.
ID_BS_METEOR_2 | Attrapez-les un par un et visez les monstres. | Prendile una per una e mirale sui mostri. | Fang jeden einzeln und ziele damit auf die Monster. | Atrapa cada uno y apúntalo a los monstruos. | Złap każdy i wyceluj nim w potwory. | Pegue cada um e mire nos monstros. | Ловите каждый и направляйте на монстров. | Bắt từng cái và nhắm vào lũ quái vật. | Tangkap satu per satu dan arahkan ke para monster.
ID_BS_METEOR_CATCH | Attrapez la pluie de météores, puis faites-la glisser de sa case vers la gauche, sur les monstres ! | Prendi la pioggia di meteore, poi trascinala dal suo posto verso sinistra, sui mostri! | Fang den Meteorschauer und zieh ihn dann aus seinem Feld nach links, auf die Monster! | ¡Atrapa la lluvia de meteoros y arrástrala desde su casilla hacia la izquierda, sobre los monstruos! | Złap deszcz meteorów, a potem przeciągnij go z okienka w lewo, na potwory! | Pegue a chuva de meteoros e arraste-a do seu espaço para a esquerda, sobre os monstros! | Поймайте метеоритный дождь и перетащите его из ячейки влево, на монстров! | Bắt cơn mưa thiên thạch, rồi kéo nó từ ô sang trái, vào lũ quái vật! | Tangkap hujan meteor, lalu seret dari slotnya ke kiri, ke arah para monster!
ID_BS_METEOR_WIN | Magnifique ! Pas un monstre n'est resté debout. | Splendido! Non è rimasto in piedi nessun mostro. | Großartig! Kein Monster ist stehen geblieben. | ¡Espléndido! No quedó ni un monstruo en pie. | Wspaniale! Nie ostał się ani jeden potwór. | Esplêndido! Nenhum monstro ficou de pé. | Великолепно! Ни один монстр не устоял. | Tuyệt vời! Không con quái vật nào còn đứng vững. | Luar biasa! Tak satu monster pun tersisa.
ID_BS_MONEY_0 | Bienvenue au Champ de la Fortune ! Une pluie de pièces va tomber. | Benvenuto al Campo della Fortuna! Sta per piovere monete. | Willkommen auf dem Glücksfeld! Gleich regnet es Münzen. | ¡Bienvenido al Campo de la Fortuna! Está a punto de llover monedas. | Witaj na Polu Fortuny! Zaraz spadnie deszcz monet. | Bem-vindo ao Campo da Fortuna! Vai chover moedas. | Добро пожаловать на Поле удачи! Сейчас пойдёт дождь из монет. | Chào mừng đến Cánh đồng May mắn! Sắp có mưa tiền xu. | Selamat datang di Padang Keberuntungan! Hujan koin akan turun.
ID_BS_MONEY_CATCH | Attrapez la pluie d'argent, puis touchez chaque pièce avant qu'elle ne disparaisse ! | Prendi la pioggia di soldi, poi tocca ogni moneta prima che svanisca! | Fang den Geldregen und tippe dann jede Münze an, bevor sie verschwindet! | ¡Atrapa la lluvia de dinero y toca cada moneda antes de que desaparezca! | Złap deszcz pieniędzy, a potem dotknij każdej monety, zanim zniknie! | Pegue a chuva de dinheiro e toque em cada moeda antes que ela desapareça! | Поймайте денежный дождь и касайтесь каждой монеты, пока она не исчезла! | Bắt cơn mưa tiền, rồi chạm vào từng đồng xu trước khi nó biến mất! | Tangkap hujan uang, lalu ketuk setiap koin sebelum menghilang!
ID_BS_MONEY_FAIL | Seulement {0} pièces cette fois. Soyez plus rapide ! | Solo {0} monete questa volta. Sii più veloce! | Diesmal nur {0} Münzen. Sei schneller! | Solo {0} monedas esta vez. ¡Sé más rápido! | Tym razem tylko {0} monet. Bądź szybszy! | Só {0} moedas desta vez. Seja mais rápido! | В этот раз только {0} монет. Быстрее! | Lần này chỉ được {0} đồng xu. Nhanh tay hơn nhé! | Hanya {0} koin kali ini. Lebih cepat lagi!
ID_BS_MONEY_WIN | Merveilleux ! Vous avez attrapé {0} pièces. | Meraviglioso! Hai preso {0} monete. | Wunderbar! Du hast {0} Münzen gefangen. | ¡Maravilloso! Has atrapado {0} monedas. | Cudownie! Złapałeś {0} monet. | Maravilhoso! Você pegou {0} moedas. | Чудесно! Вы поймали {0} монет. | Tuyệt quá! Bạn đã nhặt được {0} đồng xu. | Hebat! Kamu menangkap {0} koin.
ID_BS_STORM_0 | Bienvenue au Champ des Tempêtes ! | Benvenuto al Campo delle Tempeste! | Willkommen auf dem Sturmfeld! | ¡Bienvenido al Campo de Tormentas! | Witaj na Polu Burz! | Bem-vindo ao Campo das Tempestades! | Добро пожаловать на Поле бурь! | Chào mừng đến Cánh đồng Bão tố! | Selamat datang di Padang Badai!
ID_BS_STORM_1 | Ici, vous pouvez essayer le nuage d'orage. | Qui puoi provare la nuvola temporalesca. | Hier kannst du die Gewitterwolke ausprobieren. | Aquí puedes probar la nube de tormenta. | Tutaj wypróbujesz chmurę burzową. | Aqui você pode experimentar a nuvem de tempestade. | Здесь можно опробовать грозовую тучу. | Ở đây bạn có thể thử đám mây bão. | Di sini kamu bisa mencoba awan badai.
ID_BS_STORM_2 | Sa foudre frappe les monstres en dessous. | I suoi fulmini colpiscono i mostri sotto di lei. | Ihre Blitze treffen die Monster darunter. | Sus rayos golpean a los monstruos que tiene debajo. | Jej pioruny razią potwory pod nią. | Seus raios atingem os monstros embaixo dela. | Её молнии бьют по монстрам под ней. | Sét của nó đánh vào lũ quái vật bên dưới. | Petirnya menyambar monster di bawahnya.
ID_BS_STORM_3 | Le nuage reste un moment, puis s'éloigne. | La nuvola resta per un po', poi se ne va. | Die Wolke bleibt eine Weile und zieht dann weiter. | La nube se queda un rato y luego se aleja. | Chmura zostaje na chwilę, a potem odpływa. | A nuvem fica um pouco e depois vai embora. | Туча висит какое-то время, а потом уплывает. | Đám mây ở lại một lúc rồi trôi đi. | Awan itu bertahan sebentar, lalu melayang pergi.
ID_BS_STORM_CATCH | Attrapez le nuage d'orage, puis faites-le glisser de sa case vers la gauche pour le lâcher ! | Prendi la nuvola temporalesca, poi trascinala dal suo posto verso sinistra per liberarla! | Fang die Gewitterwolke und zieh sie dann aus ihrem Feld nach links, um sie loszulassen! | ¡Atrapa la nube de tormenta y arrástrala desde su casilla hacia la izquierda para soltarla! | Złap chmurę burzową, a potem przeciągnij ją z okienka w lewo, by ją wypuścić! | Pegue a nuvem de tempestade e arraste-a do seu espaço para a esquerda para soltá-la! | Поймайте грозовую тучу и перетащите её из ячейки влево, чтобы выпустить! | Bắt đám mây bão, rồi kéo nó từ ô sang trái để thả ra! | Tangkap awan badai, lalu seret dari slotnya ke kiri untuk melepaskannya!
ID_BS_STORM_WIN | Magnifique ! L'orage a fait son travail. | Splendido! La tempesta ha fatto il suo lavoro. | Großartig! Der Sturm hat ganze Arbeit geleistet. | ¡Espléndido! La tormenta hizo su trabajo. | Wspaniale! Burza zrobiła swoje. | Esplêndido! A tempestade fez o seu trabalho. | Великолепно! Гроза сделала своё дело. | Tuyệt vời! Cơn bão đã làm tốt việc của nó. | Luar biasa! Badai sudah menjalankan tugasnya.
ID_BS_TORNADO_0 | Bienvenue au Champ des Tornades ! | Benvenuto al Campo dei Tornado! | Willkommen auf dem Tornadofeld! | ¡Bienvenido al Campo de Tornados! | Witaj na Polu Tornad! | Bem-vindo ao Campo dos Tornados! | Добро пожаловать на Поле смерчей! | Chào mừng đến Cánh đồng Lốc xoáy! | Selamat datang di Padang Tornado!
ID_BS_TORNADO_1 | Ici, vous pouvez essayer la tornade. | Qui puoi provare il tornado. | Hier kannst du den Tornado ausprobieren. | Aquí puedes probar el tornado. | Tutaj wypróbujesz tornado. | Aqui você pode experimentar o tornado. | Здесь можно опробовать смерч. | Ở đây bạn có thể thử cơn lốc xoáy. | Di sini kamu bisa mencoba tornado.
ID_BS_TORNADO_2 | Elle projette hors de la route chaque monstre qu'elle touche. | Scaglia fuori strada ogni mostro che tocca. | Er wirbelt jedes Monster, das er berührt, von der Straße. | Saca del camino a cada monstruo que toca. | Zmiata z drogi każdego potwora, którego dotknie. | Ele arremessa para fora da estrada cada monstro que toca. | Он сносит с дороги каждого монстра, которого коснётся. | Nó cuốn mọi quái vật nó chạm vào ra khỏi đường. | Ia melempar setiap monster yang disentuhnya keluar dari jalan.
ID_BS_TORNADO_3 | Elle tourne un moment, puis s'apaise. | Gira per un po', poi si calma. | Er dreht sich eine Weile und legt sich dann. | Gira un rato y luego se calma. | Kręci się przez chwilę, a potem cichnie. | Ele gira um pouco e depois se acalma. | Он крутится какое-то время, а потом стихает. | Nó xoáy một lúc rồi lặng dần. | Ia berputar sebentar, lalu mereda.
ID_BS_TORNADO_CATCH | Attrapez la tornade, puis faites-la glisser de sa case vers la gauche pour la lâcher ! | Prendi il tornado, poi trascinalo dal suo posto verso sinistra per liberarlo! | Fang den Tornado und zieh ihn dann aus seinem Feld nach links, um ihn loszulassen! | ¡Atrapa el tornado y arrástralo desde su casilla hacia la izquierda para soltarlo! | Złap tornado, a potem przeciągnij je z okienka w lewo, by je wypuścić! | Pegue o tornado e arraste-o do seu espaço para a esquerda para soltá-lo! | Поймайте смерч и перетащите его из ячейки влево, чтобы выпустить! | Bắt cơn lốc xoáy, rồi kéo nó từ ô sang trái để thả ra! | Tangkap tornado, lalu seret dari slotnya ke kiri untuk melepaskannya!
ID_BS_TORNADO_WIN | Magnifique ! La tornade les a balayés. | Splendido! Il tornado li ha spazzati via. | Großartig! Der Tornado hat sie weggefegt. | ¡Espléndido! El tornado los barrió. | Wspaniale! Tornado ich zmiotło. | Esplêndido! O tornado varreu todos eles. | Великолепно! Смерч их смёл. | Tuyệt vời! Cơn lốc đã cuốn sạch chúng. | Luar biasa! Tornado menyapu mereka semua.
ID_HELP_0 | Monstre rouge rapide | Mostro rosso veloce | Schnelles rotes Monster | Monstruo rojo rápido | Szybki czerwony potwór | Monstro vermelho rápido | Быстрый красный монстр | Quái vật đỏ nhanh | Monster merah cepat
ID_HELP_1 | Monstre rouge | Mostro rosso | Rotes Monster | Monstruo rojo | Czerwony potwór | Monstro vermelho | Красный монстр | Quái vật đỏ | Monster merah
ID_HELP_2 | Monstre rouge lent | Mostro rosso lento | Langsames rotes Monster | Monstruo rojo lento | Wolny czerwony potwór | Monstro vermelho lento | Медленный красный монстр | Quái vật đỏ chậm | Monster merah lambat
ID_HELP_3 | Monstre bleu rapide | Mostro blu veloce | Schnelles blaues Monster | Monstruo azul rápido | Szybki niebieski potwór | Monstro azul rápido | Быстрый синий монстр | Quái vật xanh nhanh | Monster biru cepat
ID_HELP_4 | Monstre bleu | Mostro blu | Blaues Monster | Monstruo azul | Niebieski potwór | Monstro azul | Синий монстр | Quái vật xanh | Monster biru
ID_HELP_5 | Monstre bleu lent | Mostro blu lento | Langsames blaues Monster | Monstruo azul lento | Wolny niebieski potwór | Monstro azul lento | Медленный синий монстр | Quái vật xanh chậm | Monster biru lambat
ID_HELP_6 | Pluie d'argent | Pioggia di soldi | Geldregen | Lluvia de dinero | Deszcz pieniędzy | Chuva de dinheiro | Денежный дождь | Mưa tiền | Hujan uang
ID_HELP_7 | Amélioration de toutes les tours | Potenziamento di tutte le torri | Alle Türme verbessern | Mejora de todas las torres | Ulepszenie wszystkich wież | Melhoria de todas as torres | Улучшение всех башен | Nâng cấp mọi tháp | Tingkatkan semua menara
ID_HELP_8 | Tremblement de terre | Terremoto | Erdbeben | Terremoto | Trzęsienie ziemi | Terremoto | Землетрясение | Động đất | Gempa bumi
ID_HELP_9 | Nuage ralentissant | Nuvola rallentante | Bremswolke | Nube ralentizadora | Chmura spowalniająca | Nuvem lenta | Замедляющее облако | Mây làm chậm | Awan pelambat
ID_HELP_10 | Tornade | Tornado | Tornado | Tornado | Tornado | Tornado | Смерч | Lốc xoáy | Tornado
ID_HELP_11 | Pluie de météores | Pioggia di meteore | Meteorschauer | Lluvia de meteoros | Deszcz meteorów | Chuva de meteoros | Метеоритный дождь | Mưa thiên thạch | Hujan meteor
ID_HELP_12 | Nuage d'orage | Nuvola temporalesca | Gewitterwolke | Nube de tormenta | Chmura burzowa | Nuvem de tempestade | Грозовая туча | Mây bão | Awan badai
ID_HELP_13 | Écraseur de monstres | Schiacciamostri | Monsterbrecher | Aplastamonstruos | Pogromca potworów | Esmagador de monstros | Давитель монстров | Kẻ nghiền quái vật | Penghancur monster
ID_HELP_14 | Tour rouge | Torre rossa | Roter Turm | Torre roja | Czerwona wieża | Torre vermelha | Красная башня | Tháp đỏ | Menara merah
ID_HELP_15 | Tour rouge-bleu | Torre rosso-blu | Rot-blauer Turm | Torre roja y azul | Czerwono-niebieska wieża | Torre vermelha e azul | Красно-синяя башня | Tháp đỏ-xanh | Menara merah-biru
ID_HELP_16 | Tour bleue | Torre blu | Blauer Turm | Torre azul | Niebieska wieża | Torre azul | Синяя башня | Tháp xanh | Menara biru
ID_HELP_17 | Centre de recherche | Centro di ricerca | Forschungsgebäude | Centro de investigación | Budynek badawczy | Centro de pesquisa | Исследовательский центр | Tòa nghiên cứu | Gedung riset
ID_HELP_18 | Tour ralentissante | Torre rallentante | Bremsturm | Torre ralentizadora | Wieża spowalniająca | Torre lenta | Замедляющая башня | Tháp làm chậm | Menara pelambat
ID_HELP_19 | Tour à pièces | Torre delle monete | Münzturm | Torre de monedas | Wieża monet | Torre de moedas | Монетная башня | Tháp tiền xu | Menara koin
ID_HELP_20 | Tour Tesla | Torre Tesla | Teslaturm | Torre Tesla | Wieża Tesli | Torre Tesla | Башня Теслы | Tháp Tesla | Menara Tesla
ID_HELP_21 | Tours jumelles | Torri gemelle | Zwillingstürme | Torres gemelas | Wieże bliźniacze | Torres gêmeas | Башни-близнецы | Tháp đôi | Menara kembar
ID_HELP_22 | Tour laser | Torre laser | Laserturm | Torre láser | Wieża laserowa | Torre laser | Лазерная башня | Tháp laser | Menara laser
ID_HELP_23 | Général | Generale | General | General | Generał | General | Генерал | Tướng quân | Jenderal
ID_TUT1_0_0 | Bienvenue, commandant ! Les monstres en veulent à nos gemmes. | Benvenuto, comandante! I mostri vogliono le nostre gemme. | Willkommen, Kommandant! Die Monster sind hinter unseren Edelsteinen her. | ¡Bienvenido, comandante! Los monstruos van tras nuestras gemas. | Witaj, dowódco! Potwory chcą naszych klejnotów. | Bem-vindo, comandante! Os monstros querem as nossas gemas. | Добро пожаловать, командир! Монстры охотятся за нашими самоцветами. | Chào chỉ huy! Lũ quái vật đang nhắm vào đá quý của chúng ta. | Selamat datang, komandan! Para monster mengincar permata kita.
ID_TUT1_0_1 | Le bouton pause est là-haut, quand vous avez besoin d'une pause. | Il pulsante di pausa è qui in alto, quando ti serve una pausa. | Die Pause-Taste ist hier oben, wann immer du eine Pause brauchst. | El botón de pausa está aquí arriba, para cuando necesites un descanso. | Przycisk pauzy jest tu na górze, gdy potrzebujesz przerwy. | O botão de pausa fica aqui em cima, sempre que precisar de uma pausa. | Кнопка паузы здесь, наверху, если нужна передышка. | Nút tạm dừng ở trên này, khi nào bạn cần nghỉ. | Tombol jeda ada di atas sini, kapan pun kamu perlu istirahat.
ID_TUT1_0_2 | Voici nos gemmes. Chaque gemme emportée par un monstre coûte une vie. | Queste sono le nostre gemme. Ognuna portata via da un mostro costa una vita. | Das sind unsere Edelsteine. Jeder, den ein Monster wegträgt, kostet ein Leben. | Estas son nuestras gemas. Cada una que se lleva un monstruo cuesta una vida. | To nasze klejnoty. Każdy zabrany przez potwora kosztuje życie. | Estas são as nossas gemas. Cada uma que um monstro leva custa uma vida. | Это наши самоцветы. Каждый, что унесёт монстр, стоит жизни. | Đây là đá quý của chúng ta. Mỗi viên bị quái vật mang đi sẽ mất một mạng. | Ini permata kita. Setiap permata yang dibawa monster mengurangi satu nyawa.
ID_TUT1_0_3 | Les monstres suivent les routes. Les tours au bord des routes les arrêtent. | I mostri camminano lungo le strade. Le torri ai lati delle strade li fermano. | Monster laufen die Straßen entlang. Türme am Straßenrand halten sie auf. | Los monstruos van por los caminos. Las torres junto a los caminos los detienen. | Potwory idą drogami. Wieże przy drogach je zatrzymują. | Os monstros andam pelas estradas. As torres à beira das estradas os detêm. | Монстры идут по дорогам. Башни у дорог их останавливают. | Quái vật đi theo các con đường. Tháp bên đường sẽ chặn chúng lại. | Monster berjalan di sepanjang jalan. Menara di tepi jalan menghentikan mereka.
ID_TUT1_0_4 | Les voilà ! Préparons les emplacements des tours. | Eccoli! Prepariamo i posti per le torri. | Da kommen sie! Machen wir die Turmplätze bereit. | ¡Ahí vienen! Preparemos los lugares para las torres. | Nadchodzą! Przygotujmy miejsca na wieże. | Lá vêm eles! Vamos preparar os lugares das torres. | Вот они! Подготовим места для башен. | Chúng đến rồi! Hãy chuẩn bị các chỗ đặt tháp. | Mereka datang! Ayo siapkan tempat menara.
ID_TUT1_0_5 | Faites glisser la tour rouge-bleu de la barre jusqu'à l'emplacement marqué. | Trascina la torre rosso-blu dalla barra al posto segnato. | Zieh den rot-blauen Turm aus der Leiste auf den markierten Platz. | Arrastra la torre roja y azul desde la barra hasta el lugar marcado. | Przeciągnij czerwono-niebieską wieżę z paska na zaznaczone miejsce. | Arraste a torre vermelha e azul da barra até o lugar marcado. | Перетащите красно-синюю башню с панели на отмеченное место. | Kéo tháp đỏ-xanh từ thanh công cụ vào chỗ được đánh dấu. | Seret menara merah-biru dari bilah ke tempat yang ditandai.
ID_TUT1_0_OK | Bravo ! Une tour rouge-bleu frappe les monstres rouges comme les bleus. | Ben fatto! Una torre rosso-blu colpisce sia i mostri rossi sia quelli blu. | Gut gemacht! Ein rot-blauer Turm trifft rote und blaue Monster gleichermaßen. | ¡Bien hecho! Una torre roja y azul golpea tanto a los monstruos rojos como a los azules. | Brawo! Czerwono-niebieska wieża trafia zarówno czerwone, jak i niebieskie potwory. | Muito bem! Uma torre vermelha e azul atinge monstros vermelhos e azuis. | Отлично! Красно-синяя башня бьёт и красных, и синих монстров. | Làm tốt lắm! Tháp đỏ-xanh bắn được cả quái vật đỏ lẫn xanh. | Bagus! Menara merah-biru menyerang monster merah dan biru sama baiknya.
ID_TUT1_1_0 | La première vague est vaincue ! Les monstres vaincus laissent des pièces. | La prima ondata è sconfitta! I mostri sconfitti lasciano monete. | Die erste Welle ist geschlagen! Besiegte Monster lassen Münzen fallen. | ¡La primera oleada ha caído! Los monstruos derrotados sueltan monedas. | Pierwsza fala pokonana! Pokonane potwory zostawiają monety. | A primeira onda foi vencida! Monstros derrotados deixam moedas. | Первая волна отбита! Побеждённые монстры роняют монеты. | Đợt đầu tiên đã bị đánh bại! Quái vật bị hạ sẽ rơi tiền xu. | Gelombang pertama kalah! Monster yang dikalahkan menjatuhkan koin.
ID_TUT1_1_1 | Touchez les pièces pour les ramasser. | Tocca le monete per raccoglierle. | Tippe die Münzen an, um sie einzusammeln. | Toca las monedas para recogerlas. | Dotknij monet, aby je zebrać. | Toque nas moedas para recolhê-las. | Коснитесь монет, чтобы собрать их. | Chạm vào tiền xu để nhặt chúng. | Ketuk koin untuk mengumpulkannya.
ID_TUT1_1_2 | Votre argent est affiché en haut. Les tours se paient avec. | I tuoi soldi sono mostrati in alto. Con quelli si pagano le torri. | Dein Geld wird oben angezeigt. Damit werden die Türme bezahlt. | Tu dinero se muestra arriba. Con él se pagan las torres. | Twoje pieniądze widać na górze. Nimi płacisz za wieże. | O seu dinheiro aparece no alto. As torres são pagas com ele. | Ваши деньги показаны вверху. Ими оплачиваются башни. | Tiền của bạn hiện ở phía trên. Tháp được mua bằng tiền đó. | Uangmu ditampilkan di atas. Menara dibayar dengan uang itu.
ID_TUT1_2_0 | D'autres monstres arrivent. Une seule tour ne suffira pas. | Altri mostri stanno arrivando. Una torre sola non basterà. | Weitere Monster sind unterwegs. Ein Turm wird nicht reichen. | Vienen más monstruos. Una sola torre no bastará. | Nadciągają kolejne potwory. Jedna wieża nie wystarczy. | Mais monstros estão a caminho. Uma torre não vai bastar. | Идут новые монстры. Одной башни будет мало. | Thêm quái vật đang kéo đến. Một tháp sẽ không đủ. | Lebih banyak monster sedang datang. Satu menara tidak akan cukup.
ID_TUT1_2_1 | Construisez une deuxième tour rouge-bleu sur l'emplacement marqué. | Costruisci una seconda torre rosso-blu sul posto segnato. | Baue einen zweiten rot-blauen Turm auf dem markierten Platz. | Construye una segunda torre roja y azul en el lugar marcado. | Zbuduj drugą czerwono-niebieską wieżę na zaznaczonym miejscu. | Construa uma segunda torre vermelha e azul no lugar marcado. | Постройте вторую красно-синюю башню на отмеченном месте. | Xây tháp đỏ-xanh thứ hai ở chỗ được đánh dấu. | Bangun menara merah-biru kedua di tempat yang ditandai.
ID_TUT1_2_OK | Super, deux tours gardent maintenant la route ! | Ottimo, ora due torri sorvegliano la strada! | Prima, jetzt bewachen zwei Türme die Straße! | ¡Genial, ahora dos torres vigilan el camino! | Świetnie, teraz drogi strzegą dwie wieże! | Ótimo, agora duas torres guardam a estrada! | Отлично, теперь дорогу охраняют две башни! | Tuyệt, giờ đã có hai tháp canh giữ con đường! | Hebat, sekarang dua menara menjaga jalan!
ID_TUT1_3_0 | Attention, un nouveau type de monstre ! | Attenzione, un nuovo tipo di mostro! | Vorsicht, eine neue Art von Monster! | ¡Cuidado, un nuevo tipo de monstruo! | Uwaga, nowy rodzaj potwora! | Cuidado, um novo tipo de monstro! | Осторожно, новый вид монстров! | Coi chừng, một loại quái vật mới! | Awas, jenis monster baru!
ID_TUT1_3_1 | Quand un nouvel ennemi apparaît, son bouton s'affiche à côté de la barre. | Quando appare un nuovo nemico, il suo pulsante compare accanto alla barra. | Wenn ein neuer Gegner auftaucht, erscheint sein Knopf neben der Leiste. | Cuando aparece un enemigo nuevo, su botón surge junto a la barra. | Gdy pojawia się nowy wróg, obok paska pokazuje się jego przycisk. | Quando um novo inimigo aparece, o botão dele surge ao lado da barra. | Когда появляется новый враг, рядом с панелью появляется его кнопка. | Khi kẻ thù mới xuất hiện, nút của nó hiện ra cạnh thanh công cụ. | Saat musuh baru muncul, tombolnya tampil di samping bilah.
ID_TUT1_3_2 | Touchez le bouton du nouvel ennemi pour en savoir plus. | Tocca il pulsante del nuovo nemico per saperne di più. | Tippe auf den Knopf des neuen Gegners, um mehr zu erfahren. | Toca el botón del nuevo enemigo para saber más. | Dotknij przycisku nowego wroga, aby dowiedzieć się więcej. | Toque no botão do novo inimigo para saber mais. | Коснитесь кнопки нового врага, чтобы узнать о нём. | Chạm vào nút kẻ thù mới để tìm hiểu về nó. | Ketuk tombol musuh baru untuk mengenalnya.
ID_TUT1_4_0 | Les tours rouges ne frappent que les monstres rouges, mais elles sont bon marché. Construisez-en une sur l'emplacement marqué. | Le torri rosse colpiscono solo i mostri rossi, ma costano poco. Costruiscine una sul posto segnato. | Rote Türme treffen nur rote Monster, sind aber billig. Baue einen auf dem markierten Platz. | Las torres rojas solo golpean a los monstruos rojos, pero son baratas. Construye una en el lugar marcado. | Czerwone wieże trafiają tylko czerwone potwory, ale są tanie. Zbuduj jedną na zaznaczonym miejscu. | As torres vermelhas só atingem monstros vermelhos, mas são baratas. Construa uma no lugar marcado. | Красные башни бьют только красных монстров, зато дёшевы. Постройте одну на отмеченном месте. | Tháp đỏ chỉ bắn quái vật đỏ, nhưng rẻ. Hãy xây một tháp ở chỗ được đánh dấu. | Menara merah hanya menyerang monster merah, tetapi murah. Bangun satu di tempat yang ditandai.
ID_TUT1_4_OK | Vous voyez ? La tour rouge ignore les monstres bleus. | Visto? La torre rossa ignora i mostri blu. | Siehst du? Der rote Turm beachtet blaue Monster nicht. | ¿Ves? La torre roja no hace caso a los monstruos azules. | Widzisz? Czerwona wieża nie zwraca uwagi na niebieskie potwory. | Viu? A torre vermelha ignora os monstros azuis. | Видите? Красная башня не обращает внимания на синих монстров. | Thấy chưa? Tháp đỏ không để ý đến quái vật xanh. | Lihat? Menara merah tidak menghiraukan monster biru.
ID_TUT1_5_0 | Des monstres bleus arrivent, et les tours rouges ne peuvent pas les toucher. | Stanno arrivando mostri blu, e le torri rosse non possono colpirli. | Blaue Monster kommen, und rote Türme können ihnen nichts anhaben. | Llegan monstruos azules, y las torres rojas no pueden tocarlos. | Nadchodzą niebieskie potwory, a czerwone wieże nie mogą ich trafić. | Monstros azuis estão chegando, e as torres vermelhas não os atingem. | Идут синие монстры, а красные башни их не трогают. | Quái vật xanh đang đến, và tháp đỏ không thể chạm vào chúng. | Monster biru datang, dan menara merah tidak bisa menyentuh mereka.
ID_TUT1_5_1 | Une tour peut être vendue pour une partie de son prix. | Una torre si può vendere per una parte del suo prezzo. | Ein Turm kann für einen Teil seines Preises verkauft werden. | Una torre se puede vender por parte de su precio. | Wieżę można sprzedać za część jej ceny. | Uma torre pode ser vendida por parte do seu preço. | Башню можно продать за часть её цены. | Có thể bán một tháp để lấy lại một phần giá. | Menara bisa dijual dengan sebagian harganya.
ID_TUT1_5_2 | La tour bleue est maintenant dans la barre. | La torre blu ora è nella barra. | Der blaue Turm ist jetzt in der Leiste. | La torre azul ya está en la barra. | Niebieska wieża jest już na pasku. | A torre azul agora está na barra. | Синяя башня теперь на панели. | Tháp xanh giờ đã có trên thanh công cụ. | Menara biru sekarang ada di bilah.
ID_TUT1_5_3 | Échangeons la première tour contre une bleue. | Sostituiamo la prima torre con una blu. | Tauschen wir den ersten Turm gegen einen blauen. | Cambiemos la primera torre por una azul. | Zamieńmy pierwszą wieżę na niebieską. | Vamos trocar a primeira torre por uma azul. | Заменим первую башню на синюю. | Hãy đổi tháp đầu tiên lấy một tháp xanh. | Mari tukar menara pertama dengan menara biru.
ID_TUT1_5_4 | Touchez la première tour, puis touchez Vendre. | Tocca la prima torre, poi tocca Vendi. | Tippe auf den ersten Turm, dann auf Verkaufen. | Toca la primera torre y luego toca Vender. | Dotknij pierwszej wieży, a potem Sprzedaj. | Toque na primeira torre e depois em Vender. | Коснитесь первой башни, затем «Продать». | Chạm vào tháp đầu tiên, rồi chạm Bán. | Ketuk menara pertama, lalu ketuk Jual.
ID_TUT1_5_OK | Faites maintenant glisser la tour bleue sur l'emplacement libre. | Ora trascina la torre blu sul posto vuoto. | Zieh jetzt den blauen Turm auf den freien Platz. | Ahora arrastra la torre azul al lugar vacío. | Teraz przeciągnij niebieską wieżę na puste miejsce. | Agora arraste a torre azul para o lugar vazio. | Теперь перетащите синюю башню на пустое место. | Giờ hãy kéo tháp xanh vào chỗ trống. | Sekarang seret menara biru ke tempat yang kosong.
ID_TUT1_6_0 | Les tours deviennent plus fortes à chaque niveau. | Le torri diventano più forti a ogni livello. | Türme werden mit jeder Stufe stärker. | Las torres se hacen más fuertes con cada nivel. | Wieże stają się silniejsze z każdym poziomem. | As torres ficam mais fortes a cada nível. | Башни становятся сильнее с каждым уровнем. | Tháp mạnh hơn sau mỗi cấp. | Menara makin kuat di setiap level.
ID_TUT1_6_1 | Améliorer coûte de l'argent, mais ça en vaut la peine. | Potenziare costa soldi, ma ne vale la pena. | Verbessern kostet Geld, aber es lohnt sich. | Mejorar cuesta dinero, pero merece la pena. | Ulepszanie kosztuje, ale się opłaca. | Melhorar custa dinheiro, mas vale a pena. | Улучшение стоит денег, но оно того стоит. | Nâng cấp tốn tiền, nhưng rất đáng. | Meningkatkan butuh uang, tetapi sepadan.
ID_TUT1_6_2 | Touchez la tour bleue, puis touchez Améliorer. | Tocca la torre blu, poi tocca Potenzia. | Tippe auf den blauen Turm, dann auf Verbessern. | Toca la torre azul y luego toca Mejorar. | Dotknij niebieskiej wieży, a potem Ulepsz. | Toque na torre azul e depois em Melhorar. | Коснитесь синей башни, затем «Улучшить». | Chạm vào tháp xanh, rồi chạm Nâng cấp. | Ketuk menara biru, lalu ketuk Tingkatkan.
ID_TUT1_6_OK | Excellent ! Des tours plus fortes, des gemmes plus sûres. | Eccellente! Torri più forti, gemme più sicure. | Ausgezeichnet! Stärkere Türme, sicherere Edelsteine. | ¡Excelente! Torres más fuertes, gemas más seguras. | Doskonale! Silniejsze wieże, bezpieczniejsze klejnoty. | Excelente! Torres mais fortes, gemas mais seguras. | Превосходно! Сильнее башни — целее самоцветы. | Xuất sắc! Tháp mạnh hơn, đá quý an toàn hơn. | Luar biasa! Menara lebih kuat, permata lebih aman.
ID_TUT1_7_0 | Vous avez sauvé les gemmes, commandant ! | Hai salvato le gemme, comandante! | Du hast die Edelsteine gerettet, Kommandant! | ¡Has salvado las gemas, comandante! | Uratowałeś klejnoty, dowódco! | Você salvou as gemas, comandante! | Вы спасли самоцветы, командир! | Bạn đã cứu được đá quý, chỉ huy! | Kamu telah menyelamatkan permata, komandan!
ID_TUT1_7_1 | D'autres niveaux vous attendent sur la planète. Bonne chance ! | Altri livelli ti aspettano sul pianeta. Buona fortuna! | Auf dem Planeten warten weitere Stufen. Viel Glück! | Más fases te esperan en el planeta. ¡Buena suerte! | Na planecie czekają kolejne etapy. Powodzenia! | Mais fases esperam por você no planeta. Boa sorte! | На планете вас ждут новые этапы. Удачи! | Còn nhiều màn chơi đang chờ trên hành tinh. Chúc may mắn! | Masih banyak tahap menanti di planet ini. Semoga berhasil!
"""


def table():
    """The texts by identifier: {id: {language: text}}."""
    out = {}
    for line in ROWS.strip().splitlines():
        cells = [c.strip() for c in line.split(" | ")]
        if len(cells) != len(LANGS) + 1:
            raise ValueError("stage talk texts: %s has %d texts, not %d" % (cells[0], len(cells) - 1, len(LANGS)))
        out[cells[0]] = dict(zip(LANGS, cells[1:]))
    return out

CJK_LANGS = ["JAPANESE", "CHINESE_SIMPLIFIED", "KOREAN"]

CJK_ROWS = """
ID_BS_FAIL | 今回はあまり倒せなかった。もう一度やってみよう! | 这次打倒的不多。再试一次吧! | 이번엔 많지 않네요. 다시 해 봅시다!
ID_BS_KILLS | 倒したモンスター: {0} | 击败的怪物:{0} | 물리친 몬스터: {0}
ID_BS_LOST | おっと、逃げられた! 次が来るぞ。 | 哎呀,让它跑了!又来一个。 | 앗, 놓쳤어요! 하나 더 옵니다.
ID_BS_METEOR_0 | 流星の原へようこそ! | 欢迎来到流星原野! | 유성 들판에 오신 것을 환영합니다!
ID_BS_METEOR_1 | ここでは空から流星が降ってくる。 | 这里的流星从天而降。 | 이곳에서는 하늘에서 유성이 떨어집니다.
ID_BS_METEOR_2 | 一つずつキャッチして、モンスターに狙いをつけよう。 | 逐个接住它们,瞄准怪物。 | 하나씩 잡아서 몬스터를 겨냥하세요.
ID_BS_METEOR_CATCH | 流星群をキャッチしたら、スロットから左へドラッグしてモンスターの上へ! | 接住流星雨,然后把它从格子里向左拖到怪物身上! | 유성우를 잡은 다음 슬롯에서 왼쪽으로 끌어 몬스터 위로 보내세요!
ID_BS_METEOR_WIN | 見事! モンスターは一匹も残らなかった。 | 太棒了!一个怪物都没剩下。 | 훌륭해요! 몬스터가 하나도 남지 않았어요.
ID_BS_MONEY_0 | 幸運の原へようこそ! もうすぐコインの雨が降るぞ。 | 欢迎来到幸运原野!金币雨马上就要落下了。 | 행운의 들판에 오신 것을 환영합니다! 곧 동전 비가 내립니다.
ID_BS_MONEY_CATCH | マネーレインをキャッチしたら、消える前にコインを全部タップしよう! | 接住金钱雨,然后在金币消失前把它们全点掉! | 돈 비를 잡은 다음 동전이 사라지기 전에 모두 탭하세요!
ID_BS_MONEY_FAIL | 今回はコイン{0}枚だけ。もっと素早く! | 这次只有{0}枚金币。再快一点! | 이번엔 동전 {0}개뿐이에요. 더 빨리!
ID_BS_MONEY_WIN | すばらしい! コインを{0}枚集めた。 | 真了不起!你接住了{0}枚金币。 | 멋져요! 동전을 {0}개 모았어요.
ID_BS_STORM_0 | 嵐の原へようこそ! | 欢迎来到风暴原野! | 폭풍 들판에 오신 것을 환영합니다!
ID_BS_STORM_1 | ここでは雷雲を試せる。 | 在这里可以试用雷雨云。 | 이곳에서 폭풍 구름을 시험해 볼 수 있어요.
ID_BS_STORM_2 | その稲妻は真下のモンスターを打つ。 | 它的闪电会劈中下方的怪物。 | 번개가 아래에 있는 몬스터를 내리칩니다.
ID_BS_STORM_3 | 雲はしばらく留まり、やがて流れ去る。 | 云会停留一会儿,然后飘走。 | 구름은 잠시 머물다가 흘러갑니다.
ID_BS_STORM_4 | 雲をモンスターの上へ動かそう: {0}。 | 把云引到怪物上方:{0}。 | 구름을 몬스터 위로 움직이세요: {0}.
ID_BS_STORM_CATCH | 雷雲をキャッチしたら、スロットから左へドラッグして解き放とう! | 接住雷雨云,然后把它从格子里向左拖动放出去! | 폭풍 구름을 잡은 다음 슬롯에서 왼쪽으로 끌어 풀어 주세요!
ID_BS_STORM_WIN | 見事! 嵐がしっかり働いた。 | 太棒了!风暴完成了任务。 | 훌륭해요! 폭풍이 제 몫을 했어요.
ID_BS_TORNADO_0 | 竜巻の原へようこそ! | 欢迎来到龙卷风原野! | 토네이도 들판에 오신 것을 환영합니다!
ID_BS_TORNADO_1 | ここでは竜巻を試せる。 | 在这里可以试用龙卷风。 | 이곳에서 토네이도를 시험해 볼 수 있어요.
ID_BS_TORNADO_2 | 触れたモンスターを道の外へ巻き飛ばす。 | 它会把碰到的每个怪物卷出道路。 | 닿는 몬스터를 모두 길 밖으로 날려 버립니다.
ID_BS_TORNADO_3 | しばらく回ると、やがておさまる。 | 它会旋转一会儿,然后平息。 | 잠시 돌다가 잦아듭니다.
ID_BS_TORNADO_4 | 竜巻をモンスターへ動かそう: {0}。 | 把龙卷风引向怪物:{0}。 | 토네이도를 몬스터 쪽으로 움직이세요: {0}.
ID_BS_TORNADO_CATCH | 竜巻をキャッチしたら、スロットから左へドラッグして解き放とう! | 接住龙卷风,然后把它从格子里向左拖动放出去! | 토네이도를 잡은 다음 슬롯에서 왼쪽으로 끌어 풀어 주세요!
ID_BS_TORNADO_WIN | 見事! 竜巻が一掃した。 | 太棒了!龙卷风把它们一扫而空。 | 훌륭해요! 토네이도가 싹 쓸어 갔어요.
ID_HELP_0 | 速い赤モンスター | 快速红色怪物 | 빠른 빨간 몬스터
ID_HELP_1 | 赤モンスター | 红色怪物 | 빨간 몬스터
ID_HELP_2 | 遅い赤モンスター | 慢速红色怪物 | 느린 빨간 몬스터
ID_HELP_3 | 速い青モンスター | 快速蓝色怪物 | 빠른 파란 몬스터
ID_HELP_4 | 青モンスター | 蓝色怪物 | 파란 몬스터
ID_HELP_5 | 遅い青モンスター | 慢速蓝色怪物 | 느린 파란 몬스터
ID_HELP_6 | マネーレイン | 金钱雨 | 돈 비
ID_HELP_7 | 全タワー強化 | 强化所有塔 | 모든 타워 강화
ID_HELP_8 | 地震 | 地震 | 지진
ID_HELP_9 | スロー雲 | 减速云 | 감속 구름
ID_HELP_10 | 竜巻 | 龙卷风 | 토네이도
ID_HELP_11 | 流星群 | 流星雨 | 유성우
ID_HELP_12 | 雷雲 | 雷雨云 | 폭풍 구름
ID_HELP_13 | モンスタークラッシャー | 怪物粉碎者 | 몬스터 분쇄자
ID_HELP_14 | 赤タワー | 红塔 | 빨간 타워
ID_HELP_15 | 赤青タワー | 红蓝塔 | 빨강-파랑 타워
ID_HELP_16 | 青タワー | 蓝塔 | 파란 타워
ID_HELP_17 | 研究所 | 研究所 | 연구소
ID_HELP_18 | スロータワー | 减速塔 | 감속 타워
ID_HELP_19 | コインタワー | 金币塔 | 동전 타워
ID_HELP_20 | テスラタワー | 特斯拉塔 | 테슬라 타워
ID_HELP_21 | ツインタワー | 双子塔 | 쌍둥이 타워
ID_HELP_22 | レーザータワー | 激光塔 | 레이저 타워
ID_HELP_23 | 将軍 | 将军 | 장군
ID_TILT_HINT | 端末を傾けよう | 倾斜你的设备 | 기기를 기울이세요
ID_TILT_HINT_DESKTOP | 矢印キーを使うか、行かせたい場所でマウスボタンを押し続けよう | 使用方向键,或在想让它去的地方按住鼠标键 | 방향키를 쓰거나 가야 할 곳에서 마우스 버튼을 누르고 있으세요
ID_TUT1_0_0 | ようこそ、司令官! モンスターが我々の宝石を狙っている。 | 欢迎你,指挥官!怪物们盯上了我们的宝石。 | 환영합니다, 사령관님! 몬스터들이 우리 보석을 노리고 있어요.
ID_TUT1_0_1 | 一時停止ボタンはこの上。休みたいときにどうぞ。 | 暂停按钮在上面,需要休息时随时可用。 | 일시 정지 버튼은 여기 위에 있어요. 쉬고 싶을 때 누르세요.
ID_TUT1_0_2 | これが我々の宝石。モンスターに一つ持ち去られるごとにライフが一つ減る。 | 这些是我们的宝石。怪物每带走一颗,就损失一条生命。 | 이것이 우리 보석이에요. 몬스터가 하나 가져갈 때마다 생명이 하나 줄어요.
ID_TUT1_0_3 | モンスターは道を歩いてくる。道ばたのタワーがそれを止める。 | 怪物沿着道路前进。路边的塔会拦住它们。 | 몬스터는 길을 따라 걸어와요. 길가의 타워가 그들을 막아요.
ID_TUT1_0_4 | 来たぞ! タワーの場所を準備しよう。 | 它们来了!准备好塔位吧。 | 온다! 타워 자리를 준비합시다.
ID_TUT1_0_5 | 赤青タワーをバーから印のついた場所へドラッグしよう。 | 把红蓝塔从栏里拖到标记的位置。 | 빨강-파랑 타워를 바에서 표시된 자리로 끌어다 놓으세요.
ID_TUT1_0_OK | よくやった! 赤青タワーは赤と青のモンスターを両方攻撃する。 | 干得好!红蓝塔对红色和蓝色怪物都能攻击。 | 잘했어요! 빨강-파랑 타워는 빨간 몬스터와 파란 몬스터를 모두 공격해요.
ID_TUT1_1_0 | 第一波を撃退した! 倒したモンスターはコインを落とす。 | 第一波被击退了!被击败的怪物会掉落金币。 | 첫 번째 웨이브를 물리쳤어요! 쓰러진 몬스터는 동전을 떨어뜨려요.
ID_TUT1_1_1 | コインをタップして集めよう。 | 点击金币来收集。 | 동전을 탭해서 모으세요.
ID_TUT1_1_2 | お金は上に表示される。タワーはそれで買う。 | 你的钱显示在上方。塔要用它来购买。 | 돈은 위쪽에 표시돼요. 타워는 그 돈으로 사요.
ID_TUT1_2_0 | さらにモンスターがやって来る。タワー一つでは足りない。 | 更多怪物正在赶来。一座塔是不够的。 | 더 많은 몬스터가 오고 있어요. 타워 하나로는 부족해요.
ID_TUT1_2_1 | 印のついた場所に二つ目の赤青タワーを建てよう。 | 在标记的位置建第二座红蓝塔。 | 표시된 자리에 두 번째 빨강-파랑 타워를 지으세요.
ID_TUT1_2_OK | いいぞ、これで二つのタワーが道を守っている! | 很好,现在有两座塔守护道路了! | 좋아요, 이제 타워 두 개가 길을 지켜요!
ID_TUT1_3_0 | 気をつけろ、新しい種類のモンスターだ! | 小心,新型怪物来了! | 조심하세요, 새로운 종류의 몬스터예요!
ID_TUT1_3_1 | 新しい敵が現れると、バーの横にそのボタンが出る。 | 出现新敌人时,它的按钮会出现在栏旁边。 | 새로운 적이 나타나면 바 옆에 그 버튼이 나타나요.
ID_TUT1_3_2 | 新しい敵のボタンをタップして調べよう。 | 点击新敌人按钮来了解它。 | 새로운 적 버튼을 탭해서 알아보세요.
ID_TUT1_4_0 | 赤タワーは赤モンスターしか攻撃しないが、安い。印のついた場所に一つ建てよう。 | 红塔只攻击红色怪物,但很便宜。在标记的位置建一座。 | 빨간 타워는 빨간 몬스터만 공격하지만 저렴해요. 표시된 자리에 하나 지으세요.
ID_TUT1_4_OK | 見たか? 赤タワーは青モンスターには見向きもしない。 | 看到了吗?红塔对蓝色怪物视而不见。 | 보셨죠? 빨간 타워는 파란 몬스터를 거들떠보지도 않아요.
ID_TUT1_5_0 | 青モンスターが来る。赤タワーでは手が出せない。 | 蓝色怪物来了,红塔对它们无能为力。 | 파란 몬스터가 와요. 빨간 타워로는 손댈 수 없어요.
ID_TUT1_5_1 | タワーは値段の一部で売ることができる。 | 塔可以按部分价格卖掉。 | 타워는 가격의 일부를 받고 팔 수 있어요.
ID_TUT1_5_2 | 青タワーがバーに加わった。 | 蓝塔现在在栏里了。 | 이제 바에 파란 타워가 있어요.
ID_TUT1_5_3 | 最初のタワーを青いのに替えよう。 | 把第一座塔换成蓝塔吧。 | 첫 번째 타워를 파란 타워로 바꿔 봅시다.
ID_TUT1_5_4 | 最初のタワーをタップして、売却をタップしよう。 | 点击第一座塔,再点击出售。 | 첫 번째 타워를 탭한 다음 판매를 탭하세요.
ID_TUT1_5_OK | では、青タワーを空いた場所へドラッグしよう。 | 现在把蓝塔拖到空出的位置上。 | 이제 파란 타워를 빈자리로 끌어다 놓으세요.
ID_TUT1_6_0 | タワーはレベルが上がるごとに強くなる。 | 塔每升一级都会更强。 | 타워는 레벨이 오를 때마다 강해져요.
ID_TUT1_6_1 | 強化にはお金がかかるが、その価値はある。 | 强化要花钱,但很值得。 | 강화에는 돈이 들지만 그만한 가치가 있어요.
ID_TUT1_6_2 | 青タワーをタップして、強化をタップしよう。 | 点击蓝塔,再点击强化。 | 파란 타워를 탭한 다음 강화를 탭하세요.
ID_TUT1_6_OK | 素晴らしい! 強いタワーで宝石も安心だ。 | 太棒了!塔更强,宝石更安全。 | 훌륭해요! 더 강한 타워, 더 안전한 보석.
ID_TUT1_7_0 | 宝石を守り抜いたぞ、司令官! | 你守住了宝石,指挥官! | 보석을 지켜 냈어요, 사령관님!
ID_TUT1_7_1 | この惑星にはまだステージが待っている。幸運を! | 星球上还有更多关卡等着你。祝你好运! | 행성에는 더 많은 스테이지가 기다리고 있어요. 행운을 빕니다!
"""


def cjk_table():
    """The Japanese, Chinese and Korean texts by identifier: {id: {language: text}}."""
    out = {}
    for line in CJK_ROWS.strip().splitlines():
        cells = [c.strip() for c in line.split(" | ")]
        if len(cells) != len(CJK_LANGS) + 1:
            raise ValueError("stage talk texts: %s has %d texts, not %d" % (cells[0], len(cells) - 1, len(CJK_LANGS)))
        out[cells[0]] = dict(zip(CJK_LANGS, cells[1:]))
    return out
