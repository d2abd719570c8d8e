// SPDX-License-Identifier: GPL-3.0-or-later
// Every text the program shows, in one place. The Japanese texts are the game's own
// words and must stay character for character as they are.
#pragma once

namespace tv::text {

// Standard error, when the game is started where no window can be shown
inline constexpr const char* NoDisplay =
    "taravelle: 画面に接続できません。このゲームにはグラフィカルなディスプレイが必要です。"
    "画面なしで遊ぶには、コマンドを標準入力から読む taravelle-cli を使ってください（例: taravelle-cli < "
    "commands.txt）。";

// Window captions
inline constexpr const char* MainCaption = "ZELK展示 - Taravelle：Player vs Computer";
inline constexpr const char* StandingsCaption = "勝敗表";

// Menu captions
inline constexpr const char* MenuPlacement = "こま配置(&K)";
inline constexpr const char* MenuLoadPlacement = "こまの配置情報のロード ";
inline constexpr const char* MenuSavePlacement = "こまの配置情報のセーブ";
inline constexpr const char* MenuRandomPlace = "こまのランダム配置(&R)";
inline constexpr const char* MenuEndPlacement = "こまの配置終了(&E)";
inline constexpr const char* MenuBackToPlacement = "こま配置モードへ戻る(&R)";
inline constexpr const char* MenuExit = "プログラムの終了(&E)";
inline constexpr const char* MenuGame = "ｹﾞｰﾑ(&G)";
inline constexpr const char* MenuStartFirst = "先攻でゲームを開始(&B)";
inline constexpr const char* MenuStartSecond = "後攻でゲームを開始(&A)";
inline constexpr const char* MenuMarker1 = "最後に動いたこまのマーキング ・・・(&1)";
inline constexpr const char* MenuMarker2 = "最後に動いたこまのマーキング ・・・(&2)";
inline constexpr const char* MenuMarker3 = "最後に動いたこまのマーキング ・・・(&3)";
inline constexpr const char* MenuResign = "投了";
inline constexpr const char* MenuSettings = "設定(&C)";
inline constexpr const char* MenuDefinitionFiles = "こま定義ファイルの参照";
inline constexpr const char* MenuFirstDefinition = "File0";
inline constexpr const char* MenuApplyNow = "再起動しないで変更を適用";
inline constexpr const char* MenuShowStandings = "勝敗表の表示";
inline constexpr const char* MenuShowMessages = "メッセージボックスの表示";
inline constexpr const char* MenuShowLog = "ログウィンドウの表示";
inline constexpr const char* MenuVersion = "バージョン情報";
inline constexpr const char* MenuEasyStart = "ゲーム開始(&S)";
inline constexpr const char* MenuEasyResign = "投了する(&T)";
inline constexpr const char* MenuEasyStandings = "勝敗表を表示する(&D)";
inline constexpr const char* MenuSwitchMode = "ゲームモード切替";
inline constexpr const char* Separator = "-";
inline constexpr const char* MenuScale = "表示倍率";
inline constexpr const char* MenuScaleAuto = "自動";
inline constexpr const char* MenuHelp = "遊び方とこまの一覧";
inline constexpr const char* MenuHint = "ヒント";
inline constexpr const char* MenuTakeBack = "一手戻す";
inline constexpr const char* MenuStrength = "強さ";
inline constexpr const char* MenuReloadSet = "こま定義ファイルの再読み込み";
inline constexpr const char* MenuStrengthStandard = "標準";
inline constexpr const char* MenuStrengthStrong = "強い";

// A piece described when the pointer rests on it: "駆逐艦　移動 2　（…、…）"
inline constexpr const char* WideSpace = "　";
inline constexpr const char* TipMove = "移動 ";
inline constexpr const char* TipOpen = "（";
inline constexpr const char* TipJoin = "、";
inline constexpr const char* TipClose = "）";
inline constexpr const char* AbilityFlying = "航空機で、陸地もこまも飛び越えられる";
inline constexpr const char* AbilityLanding = "上陸でき、敵の本土に入れば勝ち";
inline constexpr const char* AbilityUndersea = "潜航中は味方も敵もこの上を通過できる";
inline constexpr const char* AbilityTank = "2マス前へ跳べる";
inline constexpr const char* AbilityHikouki = "同じ列ならどこへでも飛べる";

// The symbols of the standings table, said in words: what happens when the piece of the
// row moves onto the piece of the column
inline constexpr const char* LegendDefenderWins = "守った側の勝ち";
inline constexpr const char* LegendAttackerWins = "攻めた側の勝ち";
inline constexpr const char* LegendBothLost = "相討ち";
inline constexpr const char* LegendAdvance = "そのまま進む";
inline constexpr const char* LegendUnknown = "不明";
inline constexpr const char* LegendMarkSeparator = "：";

// The help window: how to play, the pieces of the set in use and the standings symbols
inline constexpr const char* HelpCaption = "遊び方とこまの一覧";
inline constexpr const char* HelpGoalTitle = "目的";
// The goal: the classes that can land are named in brackets after HelpGoalLanders
inline constexpr const char* HelpGoalLanders = "上陸できるこま";
inline constexpr const char* HelpGoalText =
    "を敵軍の本土（盤のいちばん上にある陸地）に上陸させれば勝ちです。敵軍の動かせるこまをなくしても勝ちになります。"
    "敵軍のこまは、航空機か艦船かしかわかりません。";
inline constexpr const char* HelpPlacementTitle = "配置";
inline constexpr const char* HelpPlacementText =
    "右の手持ちのこまをクリックしてから、盤の下の色のついたマス（自軍の配置区域）をクリックして置きます。"
    "置いたこまをクリックすると、区域の中で置き直せます。「こま配置」の「こまのランダム配置」で残りをまとめて置き、"
    "「こまの配置終了」で配置を終えます。配置はファイルに保存して、次の対局で読み込めます。";
inline constexpr const char* HelpMovingTitle = "動かし方と戦闘";
inline constexpr const char* HelpMovingText =
    "「ｹﾞｰﾑ」の「先攻でゲームを開始」か「後攻でゲームを開始」で対局が始まります。自分の番に自軍のこまをクリックすると、"
    "動けるマスが赤くなります。そのマスをクリックすると動きます。同じこまをもう一度クリックするか右クリックすると、"
    "選ぶのをやめます。こまは上下左右に「移動」の数のマスまで進めます。陸地には入れず、途中のマスにほかのこまがいると"
    "その先へは進めません。航空機は陸地もこまも飛び越え、潜航中のこまの上は敵も味方も通り抜けられます。"
    "敵のこまがいるマスに入ると戦闘になり、結果は勝敗表のとおりに決まります。";
inline constexpr const char* HelpEndTitle = "勝ち・負け・引き分け";
inline constexpr const char* HelpEndText =
    "自軍の上陸できるこまが敵軍の本土に上陸すれば勝ち、敵軍のこまに自軍の本土へ上陸されれば負けです。"
    "動かせるこまがなくなった側の負けです。自軍の動けるこまがすべて上から6段目までに入り、"
    "敵軍の動けるこまがすべて6段目から下に入ると、引き分けです（6段目はどちらの側にも数えます）。"
    "「ｹﾞｰﾑ」の「投了」でいつでも負けを認められます。";
inline constexpr const char* HelpEngineTitle = "ヒントと強さ";
inline constexpr const char* HelpEngineText =
    "自分の番に「ｹﾞｰﾑ」の「ヒント」（H キー）を選ぶと、コンピュータが考えた一手の、動かすこまと行き先が"
    "緑の枠で示されます。こまは動かず、次にクリックすると枠は消えます。「設定」の「強さ」で「強い」を選ぶと、"
    "敵軍を探索エンジンが指します。エンジンはあなたと同じく、敵のこまの種類を見ず、盤に見えることと戦闘の結果から"
    "推し量ります。「標準」はいつもの相手です。";
inline constexpr const char* HelpPiecesTitle = "こまの一覧";
inline constexpr const char* HelpColumnPicture = "絵";
inline constexpr const char* HelpColumnName = "名前";
inline constexpr const char* HelpColumnOwn = "自軍";
inline constexpr const char* HelpColumnEnemy = "敵軍";
inline constexpr const char* HelpColumnMove = "移動";
inline constexpr const char* HelpColumnAbilities = "能力";
inline constexpr const char* HelpNoAbilities = "なし";
inline constexpr const char* HelpLegendTitle = "勝敗表の記号";
inline constexpr const char* HelpLegendText =
    "勝敗表の各行は、左に書かれたこまが、上に書かれたこまのいるマスへ動いたときの結果です。";

// Kinds and losses: the computer's pieces are only ever called by their kind.
inline constexpr const char* KindAircraft = "航空機";
inline constexpr const char* KindShip = "艦船";
inline constexpr const char* LossAircraft = "撃墜";
inline constexpr const char* LossShip = "撃沈";

// Move reports
inline constexpr const char* AreaOpen = "海域(";
inline constexpr const char* ActionBattle = "で敵軍と戦闘";
inline constexpr const char* ActionPlayerAdvance = "へ自軍が進軍";
inline constexpr const char* ActionEnemyAdvance = "へ敵軍が進軍";
inline constexpr const char* OutcomeEnemyWins = "敵軍勝利";
inline constexpr const char* OutcomeOwnWins = "自軍勝利";
inline constexpr const char* OutcomeBothLost = "相討ち";
inline constexpr const char* DetailAgainstEnemy = "が敵";
inline constexpr const char* DetailBy = "により";
inline constexpr const char* DetailShotDownAircraft = "航空機を撃墜";
inline constexpr const char* DetailSankShip = "艦船を撃沈";
inline constexpr const char* DetailTradedAircraft = "航空機と相討ち";
inline constexpr const char* DetailTradedShip = "艦船と相討ち";
inline constexpr const char* DetailEnemy = "敵";
inline constexpr const char* DetailMoved = "が移動";
inline constexpr const char* LogSeparator = "+--------------------+";
// The log line of a move taken back
inline constexpr const char* TookBack = "一手戻しました";
inline constexpr const char* CRLF = "\r\n";

// Files that cannot be read
inline constexpr const char* BadSettingValue = "設定ファイルの値を読み込めません。既定値を使います。";
inline constexpr const char* BadDefinitionFile = "こま定義ファイルを読み込めません。";
// A board too large to draw: each is followed by the size in pixels the file asks for
// (the limit is MaxBoardPixels in data/komadef.cpp)
inline constexpr const char* BoardTooWide = "盤面の幅が 4096 ピクセルを超えます：MaxX × XSize = ";
inline constexpr const char* BoardTooTall = "盤面の高さが 4096 ピクセルを超えます：MaxY × YSize = ";
// Why a value of a definition file is refused; each follows the section, the key and the
// value in quotes: [Ban] MaxX = "abc" は整数ではありません。
inline constexpr const char* NotWholeNumber = "は整数ではありません。";
inline constexpr const char* NotBooleanValue = "は数値でも True でも False でもありません。";
// "は 4 から 256 までの整数でなければなりません。"
inline constexpr const char* RangeFrom = "は ";
inline constexpr const char* RangeTo = " から ";
inline constexpr const char* RangeEnd = " までの整数でなければなりません。";
// A terrain row: "の 2 文字目「あ」は 1 バイトの文字ではありません。"
inline constexpr const char* ColumnFrom = "の ";
inline constexpr const char* ColumnCharacter = " 文字目「";
inline constexpr const char* NotSingleByte = "」は 1 バイトの文字ではありません。";
inline constexpr const char* BadPicture = "画像ファイルを読み込めません。";
inline constexpr const char* CannotReadSettings = "設定ファイルを読み込めません。既定値を使います。";

// Settings that cannot be saved when the program closes
inline constexpr const char* CannotWriteSettings = "設定ファイルに書き込めません。";
inline constexpr const char* SettingsValuesNotWritten = "設定ファイルに書き込めない値があります。";

// Refusals of a move or a placement
inline constexpr const char* CannotPlace = "配置できません";
inline constexpr const char* CannotMove = "移動できません";

// Placement
inline constexpr const char* AskEndPlacement = "配置されていないこまがありますがよろしいですか？";
inline constexpr const char* PlayerZoneTooSmall =
    "自軍の配置区域に空きが足りないため、こまをランダムに配置できません。";
inline constexpr const char* EnemyZoneTooSmall = "敵軍の配置区域に空きが足りないため、ゲームを開始できません。";

// End of game
inline constexpr const char* DrawText = "引き分けの条件を満たしました";
inline constexpr const char* DrawCaption = "引き分けです";
inline constexpr const char* NoMobileOwnText = "動かす駒がありません。投了します";
inline constexpr const char* LoseCaption = "あなたの負けです";
inline constexpr const char* NoMobileEnemyText = "相手の動かす駒が無くなりました。";
inline constexpr const char* WinCaption = "あなたの勝ちです";
inline constexpr const char* TransportWinText = "勝利条件：\r\n\"敵軍本土への輸送船の進入\"\r\nを達成しました。";
inline constexpr const char* InvadedText = "自軍本土に上陸されてしまいました...";

// The board's hidden code prompt and its answers
inline constexpr const char* CodePrompt = "コード入力";
inline constexpr const char* CodeFullMenus = "plinth";
inline constexpr const char* CodeSimpleMenus = "brik";
inline constexpr const char* CodeDropPiece = "vandrop";
inline constexpr const char* DropPieceCode = "艦船・飛行機";
inline constexpr const char* DropPieceX = "X座標";
inline constexpr const char* DropPieceY = "Y座標";
inline constexpr const char* DropPieceDefaultX = "2";
inline constexpr const char* DropPieceDefaultY = "8";

// Games kept in the per-user data folder
inline constexpr const char* CannotKeepGames = "対局を保存できません。ゲームは続けられますが、対局は記録に残りません。";
inline constexpr const char* ResumeQuestion = "前回の対局が終わっていません。続きから始めますか？";
inline constexpr const char* SaveUnreadable = "前回の対局を読み込めません。ファイルは名前を変えて残しました。";
inline constexpr const char* SaveWithoutState = "対局の状態がありません。";
inline constexpr const char* SaveSetMissing =
    "前回の対局のこま定義ファイルが見つかりません。対局は中断として記録しました。";
inline constexpr const char* SaveSetChanged =
    "前回の対局のこま定義ファイルが変わっています。対局は中断として記録しました。";
inline constexpr const char* HistorySkipped = "対局の記録として読めないファイルがありました。飛ばして続けます。";
inline constexpr const char* HistorySkippedMore = "ほかに読めないファイルの数：";

// Looking back at kept games
inline constexpr const char* MenuLookBack = "対局を振り返る";
inline constexpr const char* MenuGameRecords = "対局の記録";
inline constexpr const char* ReplayTitle = "対局を振り返る";
inline constexpr const char* ReplayStart = "開始局面";
inline constexpr const char* ReplayShowAll = "すべてのこまを表示";
inline constexpr const char* ReplayOpen = "開く...";
inline constexpr const char* ReplayMoves = "手";
inline constexpr const char* ReplayAgainst = " 対 ";
inline constexpr const char* ReplayCannotOpen = "対局の記録を開けません。";
inline constexpr const char* ReplayNothing = "振り返る対局がありません。";
inline constexpr const char* ReplaySetMissing = "対局のこま定義ファイルが見つかりません：";
inline constexpr const char* ReplaySetChanged = "対局のこま定義ファイルが変わっています：";
inline constexpr const char* RecordFilesFilter = "対局の記録 (*.tvr)";
inline constexpr const char* ReviewStart = "形勢を調べる";
inline constexpr const char* ReviewStop = "中止";
inline constexpr const char* ReviewTurningPoints = "転機：";
inline constexpr const char* ReviewNoTurningPoint = "大きな転機はありません";
inline constexpr const char* ReviewMoveNumber = "手目";
inline constexpr const char* ReviewChanceTip =
    "エンジンが見積もったあなたの勝ちの見込み（その時点であなたに分かっていたことから）。"
    "クリックでその手へ移ります。";
inline constexpr const char* ReviewHint = "ヒント";
inline constexpr const char* ReviewHintNone = "指せる手はありません";
inline constexpr const char* PlayerFirst = "先攻";
inline constexpr const char* PlayerSecond = "後攻";
inline constexpr const char* OpponentStandard = "標準";
inline constexpr const char* OpponentStrong = "強い";
inline constexpr const char* ResultPlayerWins = "あなたの勝ち";
inline constexpr const char* ResultComputerWins = "コンピュータの勝ち";
inline constexpr const char* ResultDraw = "引き分け";
inline constexpr const char* ResultAbandoned = "中断";
inline constexpr const char* ResultUnfinished = "対局中";
inline constexpr const char* ReasonLanding = "上陸";
inline constexpr const char* ReasonNoMobilePiece = "動けるこまなし";
inline constexpr const char* ReasonDrawLine = "引き分けライン";
inline constexpr const char* ReasonNoLegalMove = "動かせる手なし";
inline constexpr const char* ReasonResigned = "投了";

// Menu commands
inline constexpr const char* AskResign = "本当に投了しますか？";
inline constexpr const char* VersionTitle = "Taravelle Ver. ";
inline constexpr const char* VersionGames = "ゲーム回数：";

// Placement files
inline constexpr const char* PlacementFileName = "SetKoma.pvd";
// The choices of file type in the placement files' open and save dialogs
inline constexpr const char* PlacementFilesFilter = "こまの配置情報 (*.pvd)";
inline constexpr const char* AllFilesFilter = "すべてのファイル (*)";
inline constexpr const char* CannotReadFile = "ファイルを読み込めません";
inline constexpr const char* CannotWriteFile = "ファイルに書き込めません";

// The older version's settings
inline constexpr const char* MigrationMaker = "\"Orvelo\"";
inline constexpr const char* MigrationQuestion =
    "以前のバージョンの設定が見つかりました。\r\n\r\n'はい(YES)'->設定を受け継ぐ\r\n'いいえ(NO)'->初期設定に戻す\r\n"
    "'キャンセル(CANCEL)'->"
    "見なかったことにする\r\n\r\n注意：こまデータファイルは互換性がありませんので受け継がれません";
inline constexpr const char* MigrationDone = "データを移行しました";
inline constexpr const char* MigrationDropped = "レジストリ中のTaravelleの設定は削除しました";

// The joystick's capture results
inline constexpr const char* JoyCaptureOk = "キャプチャーを開始できます";
inline constexpr const char* JoyUnplugged = "ジョイスティックが差されていません";
inline constexpr const char* JoyNoDriver = "ドライバが入っていません";
inline constexpr const char* JoyCaptureFailed = "キャプチャーできませんでした";
inline constexpr const char* JoyUnknownError = "未知のエラーです";

// Files that cannot be used: the description in the placement menu's numbered error box
// and the reason in the settings file's boxes; and the reason given under
// "ファイルを読み込めません" for a placement file whose contents are refused
inline constexpr const char* FileNotFound = "ファイルが見つかりません。";
inline constexpr const char* FolderNotFound = "フォルダが見つかりません。";
inline constexpr const char* FileAccessDenied = "ファイルへのアクセスが許可されていません。";
inline constexpr const char* DiskFull = "ディスクの空き容量が足りません。";
inline constexpr const char* BadFileName = "ファイル名が正しくありません。";
// A name that leads to a folder, a FIFO, a device or a socket: the same number as a bad
// file name, with the reason said
inline constexpr const char* NotRegularFile = "通常のファイルではありません。";
inline constexpr const char* TooManyFiles = "開いているファイルが多すぎます。";
inline constexpr const char* FileIOError = "ファイルの読み書き中にエラーが発生しました。";
inline constexpr const char* FileTooLarge = "ファイルが大きすぎます。";
inline constexpr const char* PlacementUnknownClass = "いまのこま定義にない種類のこまが含まれています。";
inline constexpr const char* PlacementBadCode = "こまの配置情報ではない値が含まれています。";

} // namespace tv::text
