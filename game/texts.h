// Every text the program shows, in one place. The Japanese texts are the game's own
// words and must stay character for character as they are.
#pragma once

namespace tv::text {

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

} // namespace tv::text
