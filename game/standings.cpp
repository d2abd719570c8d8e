// SPDX-License-Identifier: GPL-3.0-or-later
#include "standings.h"

namespace tv {

namespace {

// The symbol of one outcome code. Codes without a symbol of their own (a table may hold
// digits up to 9) show as their digit.
std::string symbolOf(const Game& game, std::int32_t outcome) {
    if (outcome >= 0 && outcome < static_cast<std::int32_t>(game.StandingsMark.size()))
        return game.StandingsMark[static_cast<std::size_t>(outcome)];
    return std::to_string(outcome);
}

} // namespace

bool standingsRedraw(Game& game, std::int32_t code, std::vector<StandingsLine>& lines) {
    if (!game.menus.MenuConf[ConfEntry::Standings].checked || code == game.ShownKoma) return false;
    lines.clear();
    lines.push_back({game.StandingsDisp, false});
    const auto classes = static_cast<std::int32_t>(game.KomaTable.size()) - 1;
    for (std::int32_t i = 1; i <= classes; ++i) {
        const KomaInfo& row = game.KomaTable[static_cast<std::size_t>(i)];
        std::string symbols;
        for (std::int32_t j = 1; j <= classes && static_cast<std::size_t>(j) < row.Standings.size(); ++j)
            symbols += symbolOf(game, row.Standings[static_cast<std::size_t>(j)]);
        lines.push_back({row.Name + symbols, i == code});
    }
    game.ShownKoma = code;
    return true;
}

} // namespace tv
