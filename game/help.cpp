// SPDX-License-Identifier: GPL-3.0-or-later
#include "help.h"

#include "pieceinfo.h"
#include "texts.h"

#include <array>

namespace tv {

namespace {

// The separator goes only between words. One word comes back alone, and an empty list gives an
// empty string.
std::string joined(const std::vector<std::string>& words, const char* separator) {
    std::string out;
    for (const std::string& w : words) out += (out.empty() ? "" : separator) + w;
    return out;
}

// The goal names the classes of this set that can land; a set without one still says
// what such a piece would do.
std::string goalText(const Game& game) {
    // Class 0 is skipped because the table's classes start at 1. Classes without a name are left
    // out of the goal.
    std::vector<std::string> landers;
    for (std::size_t k = 1; k < game.KomaTable.size(); ++k)
        if (game.KomaTable[k].Landing && !game.KomaTable[k].Name.empty()) landers.push_back(game.KomaTable[k].Name);
    std::string goal = text::HelpGoalLanders;
    // The bracketed list of lander names is added only when at least one lander exists.
    if (!landers.empty()) goal += text::TipOpen + joined(landers, "・") + text::TipClose;
    return goal + text::HelpGoalText;
}

} // namespace

std::vector<HelpLegendEntry> standingsLegend(const Game& game) {
    // The array's positions are outcome numbers 0..4 and must line up with StandingsMark.
    static constexpr std::array<const char*, 5> meanings{text::LegendDefenderWins, text::LegendAttackerWins,
                                                         text::LegendBothLost, text::LegendAdvance,
                                                         text::LegendUnknown};
    std::vector<HelpLegendEntry> legend;
    // An outcome whose mark is empty is dropped, so the legend can have fewer than five rows.
    for (std::size_t outcome = 0; outcome < meanings.size(); ++outcome)
        if (!game.StandingsMark[outcome].empty()) legend.push_back({game.StandingsMark[outcome], meanings[outcome]});
    return legend;
}

std::string standingsLegendLine(const Game& game) {
    std::vector<std::string> parts;
    for (const HelpLegendEntry& e : standingsLegend(game))
        parts.push_back(e.mark + text::LegendMarkSeparator + e.meaning);
    return joined(parts, text::WideSpace);
}

HelpPage buildHelp(const Game& game) {
    HelpPage page;
    page.howToPlay = {{text::HelpGoalTitle, goalText(game)},
                      {text::HelpPlacementTitle, text::HelpPlacementText},
                      {text::HelpMovingTitle, text::HelpMovingText},
                      {text::HelpEndTitle, text::HelpEndText},
                      {text::HelpEngineTitle, text::HelpEngineText}};
    // There is one row per class from 1 up, and unnamed classes are included, unlike in the goal
    // text.
    for (std::size_t k = 1; k < game.KomaTable.size(); ++k) {
        const KomaInfo& info = game.KomaTable[k];
        const std::vector<std::string> words = abilityWords(info);
        page.pieces.push_back({info.Refer, info.Name, info.pNumber, info.eNumber, info.Move,
                               words.empty() ? text::HelpNoAbilities : joined(words, text::TipJoin)});
    }
    page.legend = standingsLegend(game);
    return page;
}

} // namespace tv
