// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay.h"

#include "battle.h"
#include "frontend.h"
#include "movement.h"
#include "play.h"
#include "texts.h"

#include <algorithm>
#include <string_view>

namespace tv {

namespace {

// Replaying asks nobody anything and shows nothing.
class Silent : public Frontend {
  public:
    MsgResult MsgBox(const std::string&, MsgButtons, const std::string&, MsgIcon) override { return MsgResult::OK; }
    std::optional<std::string> InputBox(const std::string&, const std::string&, const std::string&) override {
        return std::nullopt;
    }
    std::string ShowOpenDlg(const std::string&) override { return {}; }
    std::string ShowSaveDlg(const std::string&) override { return {}; }
    void LoadPictures(const Game&) override {}
    void WriteBan() override {}
    void WriteWL(std::int32_t) override {}
    void ThinkDisp(int) override {}
    void CloseMainWindow() override {}
    void ShowStandings(bool) override {}
    void ShowHelp() override {}
    int JoySetCapture(int) override { return 0; }
    int JoyGetPosEx(int, JoyInfo&) override { return 1; }
};

} // namespace

std::vector<ReplayPosition> replayPositions(const KomaDefinition& definition, const Grid& start, Side first,
                                            const std::vector<MoveRecord>& moves) {
    Game g;
    g.adoptDefinition(definition);
    g.MsgDisp = false;
    g.BanKoma = start;
    g.StartBan = start;
    g.PlacementMode = false;
    g.PlayerTurn = first == Side::Player;
    Silent silent;
    std::vector<ReplayPosition> positions;
    positions.reserve(moves.size() + 1);
    positions.push_back({g.BanKoma, std::nullopt, {}, g.PlayerTurn});
    for (const MoveRecord& m : moves) {
        const Side side = m.byPlayer ? Side::Player : Side::Computer;
        if (playMove(g, silent, side, {m.fromX, m.fromY, m.toX, m.toY})) break;
        // The log's entry for the move, as the battle put it together (a move that ends the
        // game clears the log for the next one, but not the entry's parts).
        std::string words = g.AreaText + g.ActionText + text::CRLF + g.DetailText;
        if (words.ends_with(text::CRLF)) words.resize(words.size() - std::string_view(text::CRLF).size());
        if (!g.PlacementMode) {
            positions.push_back({g.BanKoma, m, std::move(words), g.PlayerTurn});
            continue;
        }
        // The move ended the game, which has gone back to placement: its board is the last
        // one with the move made.
        Grid board = positions.back().board;
        board(m.toX, m.toY) = survivorOf(g, m.defender, m.mover);
        board(m.fromX, m.fromY) = 0;
        positions.push_back({std::move(board), m, std::move(words), !positions.back().playerToMove});
        break;
    }
    return positions;
}

void standAt(Game& game, const Grid& start, const std::vector<MoveRecord>& moves,
             const std::vector<ReplayPosition>& positions, std::size_t k) {
    const ReplayPosition& p = positions.at(k);
    game.PlacementMode = false;
    game.OkiKomaVisible = false;
    game.BanKoma = p.board;
    game.StartBan = start;
    game.History.assign(moves.begin(), moves.begin() + static_cast<std::ptrdiff_t>(std::min(k, moves.size())));
    game.PlayerTurn = p.playerToMove;
    game.Selecting = false;
    game.HintShown = game.HintWanted = false;
    game.MarkOn = {};
    game.MoveMap = Grid(game.MaxX, game.MaxY);
    // Nothing of the cursor or the stick's frame: they are the player's, not the game's.
    game.CurX = game.CurY = game.JoyX = game.JoyY = -1;
    game.JoyInHand = false;
    game.SelX = p.move ? p.move->fromX : 0;
    game.SelY = p.move ? p.move->fromY : 0;
    game.LastX = p.move ? p.move->toX : 0;
    game.LastY = p.move ? p.move->toY : 0;
}

} // namespace tv
