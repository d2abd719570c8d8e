// SPDX-License-Identifier: GPL-3.0-or-later
#include "pieceinfo.h"

#include "input.h"
#include "texts.h"

namespace tv {

// An empty result, for a class with none of the five flags, makes pieceTooltip leave off the
// bracketed part.
std::vector<std::string> abilityWords(const KomaInfo& info) {
    std::vector<std::string> words;
    if (info.Flying) words.emplace_back(text::AbilityFlying);
    if (info.Landing) words.emplace_back(text::AbilityLanding);
    if (info.Undersea) words.emplace_back(text::AbilityUndersea);
    if (info.Tank) words.emplace_back(text::AbilityTank);
    if (info.Hikouki) words.emplace_back(text::AbilityHikouki);
    return words;
}

std::string pieceTooltip(const Game& game, KomaCode code) {
    const KomaInfo* info = game.infoOf(code);
    // The short-circuit tests code and class before info is used, so an empty cell or a class-0
    // code yields an empty line.
    if (code <= 0 || classOf(code) == 0 || info == nullptr) return {};
    // Any side other than 0 shows only its alias, without range or abilities.
    if (sideOf(code) != 0) return info->Alias;
    std::string line = info->Name + text::WideSpace + text::TipMove + std::to_string(info->Move);
    const std::vector<std::string> words = abilityWords(*info);
    // With two words A and B the line ends WideSpace, TipOpen, A, TipJoin, B, then TipClose after
    // the loop.
    for (std::size_t i = 0; i < words.size(); ++i)
        line += (i == 0 ? std::string(text::WideSpace) + text::TipOpen : std::string(text::TipJoin)) + words[i];
    if (!words.empty()) line += text::TipClose;
    return line;
}

KomaCode boardCodeAt(const Game& game, double x, double y) {
    // pixelToCell gives 0-based cells; the +1 moves them to board coordinates, and InBoard turns
    // ring cells and beyond into 0.
    const int cx = pixelToCell(x, game.XSize) + 1, cy = pixelToCell(y, game.YSize) + 1;
    return game.InBoard(cx, cy) ? game.BanKoma(cx, cy) : 0;
}

KomaCode handCodeAt(const Game& game, double x, double y) {
    const int column = pixelToCell(x, game.XSize), row = pixelToCell(y, game.YSize);
    // Negative positions truncate towards 0 too, so only whole cells of the hand count.
    if (x < 0 || y < 0 || row >= HandRows) return 0;
    // Slots run column by column, so with HandRows of 5, column 2, row 3 is index 13; 64 bits keep
    // the product from overflowing.
    const std::int64_t index = std::int64_t{column} * HandRows + row;
    return index < game.OkiCount ? game.handEntry(index) : 0;
}

} // namespace tv
