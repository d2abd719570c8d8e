// SPDX-License-Identifier: GPL-3.0-or-later
// The words of the record window (frmhistory), in Japanese as everything on screen.
#pragma once

#include "game/texts.h"

namespace tv::historytext {

inline constexpr const char* Caption = text::MenuGameRecords;

// The statistics, a row for each sea and opponent
inline constexpr const char* Sea = "海域";
inline constexpr const char* Opponent = "相手";
inline constexpr const char* Games = "対局数";
inline constexpr const char* Won = "勝ち";
inline constexpr const char* Lost = "負け";
inline constexpr const char* Drawn = text::ResultDraw;
inline constexpr const char* Abandoned = text::ResultAbandoned;
inline constexpr const char* Resigned = "投了";
inline constexpr const char* LongestRun = "最長連勝";

// The games, a row each
inline constexpr const char* When = "日時";
inline constexpr const char* Order = "先後";
inline constexpr const char* First = text::PlayerFirst;
inline constexpr const char* Second = text::PlayerSecond;
inline constexpr const char* Result = "結果";
inline constexpr const char* Reason = "理由";
inline constexpr const char* Moves = "手数";
inline constexpr const char* DateFormat = "yyyy/MM/dd HH:mm";

// Why a game ended
inline constexpr const char* ByLanding = text::ReasonLanding;
inline constexpr const char* ByNoMobilePiece = text::ReasonNoMobilePiece;
inline constexpr const char* ByDrawLine = text::ReasonDrawLine;
inline constexpr const char* ByNoLegalMove = text::ReasonNoLegalMove;
inline constexpr const char* ByResignation = text::ReasonResigned;
inline constexpr const char* ByAbandoning = text::ResultAbandoned;
inline constexpr const char* Unfinished = "終わっていない";

// The buttons and what they ask or say
inline constexpr const char* Delete = "削除";
inline constexpr const char* Export = "書き出し";
inline constexpr const char* AskDelete = "この対局の記録を削除しますか？";
inline constexpr const char* CannotDelete = "対局の記録を削除できません。";
inline constexpr const char* RecordFilesFilter = text::RecordFilesFilter;

} // namespace tv::historytext
