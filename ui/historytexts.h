// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the record window (frmhistory), in Japanese as everything on screen.
#pragma once

namespace tv::historytext {

inline constexpr const char* Caption = "対局の記録";

// The statistics, a row for each sea and opponent
inline constexpr const char* Sea = "海域";
inline constexpr const char* Opponent = "相手";
inline constexpr const char* Games = "対局数";
inline constexpr const char* Won = "勝ち";
inline constexpr const char* Lost = "負け";
inline constexpr const char* Drawn = "引き分け";
inline constexpr const char* Abandoned = "中断";
inline constexpr const char* Resigned = "投了";
inline constexpr const char* LongestRun = "最長連勝";

// The games, a row each
inline constexpr const char* When = "日時";
inline constexpr const char* Order = "先後";
inline constexpr const char* First = "先攻";
inline constexpr const char* Second = "後攻";
inline constexpr const char* Result = "結果";
inline constexpr const char* Reason = "理由";
inline constexpr const char* Moves = "手数";
inline constexpr const char* DateFormat = "yyyy/MM/dd HH:mm";

// Why a game ended
inline constexpr const char* ByLanding = "上陸";
inline constexpr const char* ByNoMobilePiece = "動けるこまなし";
inline constexpr const char* ByDrawLine = "引き分けライン";
inline constexpr const char* ByNoLegalMove = "動かせる手なし";
inline constexpr const char* ByResignation = "投了";
inline constexpr const char* ByAbandoning = "中断";
inline constexpr const char* Unfinished = "終わっていない";

// The buttons and what they ask or say
inline constexpr const char* Delete = "削除";
inline constexpr const char* Export = "書き出し";
inline constexpr const char* AskDelete = "この対局の記録を削除しますか？";
inline constexpr const char* CannotDelete = "対局の記録を削除できません。";
inline constexpr const char* RecordFilesFilter = "対局の記録 (*.tvr)";

} // namespace tv::historytext
