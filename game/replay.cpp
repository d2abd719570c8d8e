// SPDX-License-Identifier: GPL-3.0-or-later
#include "replay.h"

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
    // A move that ends the game sets up the next one at once, board and log cleared: the
    // position it left is the one the game stood in when it told of its ending.
    struct Told {
        Grid board;
        std::string log;
    };
    std::optional<Told> ended;
    g.onMatchEvent = [&ended](Game& game, MatchEvent event, const Ending&) {
        if (event == MatchEvent::Ended && !ended) ended = Told{game.BanKoma, game.txtMsg};
    };
    for (const MoveRecord& m : moves) {
        const std::size_t before = g.txtMsg.size();
        const Side side = m.byPlayer ? Side::Player : Side::Computer;
        if (playMove(g, silent, side, {m.fromX, m.fromY, m.toX, m.toY})) break;
        const std::string& log = ended ? ended->log : g.txtMsg;
        std::string words = log.substr(0, log.size() - before);
        // The log closes each entry with a separator line; the words are the entry alone.
        const std::string separator = std::string(text::LogSeparator) + text::CRLF;
        if (words.ends_with(separator)) words.resize(words.size() - separator.size());
        if (words.ends_with(text::CRLF)) words.resize(words.size() - std::string_view(text::CRLF).size());
        if (ended) {
            // Nothing comes after the end; were it to go on, the other side would move.
            positions.push_back({ended->board, m, std::move(words), !m.byPlayer});
            break;
        }
        positions.push_back({g.BanKoma, g.History.back(), std::move(words), g.PlayerTurn});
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
