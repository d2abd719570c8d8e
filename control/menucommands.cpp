#include "menucommands.h"

#include "data/files.h"
#include "data/ini.h"
#include "data/settings.h"
#include "game/placement.h"
#include "game/texts.h"
#include "game/turnloop.h"
#include "gamestart.h"
#include "placementfilecommands.h"
#include "startup.h"
#include <iterator>
#include <vector>

namespace tv {

namespace {

// The file a definition-menu entry stands for: the standard set first, then the "*.inf"
// files of the program's folder, so the standard set can always be chosen again.
std::vector<std::string> definitionMenuFiles(const Game& game) {
    std::vector<std::string> files{DefaultKomaData};
    for (const std::string& name : game.lstKoma)
        if (name != DefaultKomaData) files.push_back(name);
    return files;
}

void versionBox(Game& game, Frontend& frontend) {
    std::string text = std::string(text::VersionTitle) + std::to_string(TV_VERSION_MAJOR) + "." +
                       std::to_string(TV_VERSION_MINOR) + "." + std::to_string(TV_VERSION_PATCH) + text::CRLF +
                       text::VersionGames + std::to_string(game.GameCount);
    frontend.MsgBox(text, MsgButtons::OK, std::to_string(game.ThinkPhase));
}

void flipCheck(MenuArray& array, int index) { array[index].checked = !array[index].checked; }

} // namespace

void rebuildDefinitionMenu(Game& game) {
    const std::vector<std::string> files = definitionMenuFiles(game);
    const int n = static_cast<int>(files.size());
    MenuArray& inf = game.menus.MenuInf;
    for (auto it = inf.begin(); it != inf.end();) it = it->first >= n ? inf.erase(it) : std::next(it);
    for (int i = 0; i < n; ++i) {
        const std::string& name = files[static_cast<std::size_t>(i)];
        inf[i].caption = ReadIni(AppTitle, "Name", name, AppFile(game.programDir, name));
        inf[i].checked = name == game.AppliedKomaData;
    }
}

void MenuMain_Click(Game& game, Frontend& frontend, int index) {
    switch (index) {
    case 9: rebuildDefinitionMenu(game); break;
    case 15:
        MenuFile_Click(game, frontend, 7);
        MenuConn_Click(game, frontend, 0);
        break;
    case 16: MenuFile_Click(game, frontend, 10); break;
    case 19: MenuConf_Click(game, frontend, 3); break;
    case 20: setmode(game, !game.EasySelect); break;
    default: break;
    }
}

void MenuFile_Click(Game& game, Frontend& frontend, int index) {
    switch (index) {
    case 0: LoadPlacementFile(game, frontend); break;
    case 4: SavePlacementFile(game, frontend); break;
    case 7: RandomPlacement(game, frontend); break;
    case 8: EndPlacement(game, frontend); break;
    case 10: ReGame(game); break;
    case 12: frontend.CloseMainWindow(); break;
    default: break;
    }
}

void MenuConn_Click(Game& game, Frontend& frontend, int index) {
    switch (index) {
    case 0: StartGame(game, frontend, true); break;
    case 1: StartGame(game, frontend, false); break;
    case 3:
    case 4:
    case 5: {
        // A marker switched on lands where the last board move ended; switched off, it
        // hides and moves its stored cell there too.
        flipCheck(game.menus.MenuConn, index);
        const auto k = static_cast<std::size_t>(index - 2);
        game.MarkX[k] = game.LastX;
        game.MarkY[k] = game.LastY;
        for (int i = 3; i <= 5; ++i) game.MarkOn[static_cast<std::size_t>(i - 2)] = game.menus.MenuConn[i].checked;
        break;
    }
    case 8:
        if (frontend.MsgBox(text::AskResign, MsgButtons::YesNo, AppTitle, MsgIcon::Question) == MsgResult::Yes)
            ReGame(game);
        break;
    case 9: frontend.CloseMainWindow(); break;
    default: break;
    }
}

void MenuConf_Click(Game& game, Frontend& frontend, int index) {
    MenuArray& conf = game.menus.MenuConf;
    if (index == 1 || index == 3 || index == 4 || index == 5) flipCheck(conf, index);
    switch (index) {
    case 1: game.ApplyNow = conf[1].checked; break;
    case 3: frontend.ShowStandings(conf[3].checked); break;
    case 4: game.MsgDisp = conf[4].checked; break;
    case 5:
        game.LogDisp = conf[5].checked;
        // A narrow window hides the log and the hand beside the board.
        game.layout.width = game.LogDisp ? game.layout.txtMsgLeft + Layout::txtMsgWidth + Layout::frameWidth
                                         : game.layout.BanFRWidth + Layout::frameWidth;
        break;
    case 8: versionBox(game, frontend); break;
    default: break;
    }
}

void MenuInf_Click(Game& game, Frontend& frontend, int index) {
    const std::vector<std::string> files = definitionMenuFiles(game);
    if (index < 0 || static_cast<std::size_t>(index) >= files.size()) return; // no such entry
    const std::string previous = game.KomaData;
    game.KomaData = files[static_cast<std::size_t>(index)];
    if (!game.menus.MenuConf[1].checked) return; // takes effect at the next start
    WriteSettings(game);
    // A set that cannot be read is reported by the apply; the game goes on with the
    // current one, and the settings keep naming it.
    if (!ApplyKomaData(game, frontend)) {
        game.KomaData = previous;
        WriteSettings(game);
        return;
    }
    // The new sea comes with an empty board and a full hand: a game in progress, or a
    // placement whose hand was already closed, gives way to a new placement phase.
    game.Selecting = false;
    if (!game.PlacementMode || !game.OkiKomaVisible) ReGame(game);
    rebuildDefinitionMenu(game);
}

bool menuClick(Game& game, Frontend& frontend, const std::string& array, int index) {
    HandlerGuard guard(game);
    if (!guard.entered()) return true; // another command is still running: ignored
    if (array == "MenuMain")
        MenuMain_Click(game, frontend, index);
    else if (array == "MenuFile")
        MenuFile_Click(game, frontend, index);
    else if (array == "MenuConn")
        MenuConn_Click(game, frontend, index);
    else if (array == "MenuConf")
        MenuConf_Click(game, frontend, index);
    else if (array == "MenuInf")
        MenuInf_Click(game, frontend, index);
    else
        return false;
    return true;
}

} // namespace tv
