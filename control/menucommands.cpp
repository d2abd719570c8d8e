// SPDX-License-Identifier: GPL-3.0-or-later
#include "menucommands.h"

#include "data/files.h"
#include "data/ini.h"
#include "data/settings.h"
#include "game/handlerguard.h"
#include "game/menus.h"
#include "game/placement.h"
#include "game/play.h"
#include "game/texts.h"
#include "gamestart.h"
#include "placementfilecommands.h"
#include "startup.h"

#include <iterator>
#include <optional>
#include <vector>

namespace tv {

namespace {

// The file each definition-menu entry stands for: entry i is the i-th "*.inf" file of the
// program's folder; after them, below a separator (an empty name here), comes the standard
// set, so that it can always be chosen again. Without any "*.inf" file the standard set
// is the one entry.
std::vector<std::string> definitionMenuFiles(const Game& game) {
    std::vector<std::string> files = game.lstKoma;
    if (!files.empty()) files.emplace_back();
    files.emplace_back(DefaultKomaData);
    return files;
}

void versionBox(Game& game, Frontend& frontend) {
    std::string text = std::string(text::VersionTitle) + std::to_string(TV_VERSION_MAJOR) + "." +
                       std::to_string(TV_VERSION_MINOR) + "." + std::to_string(TV_VERSION_PATCH) + text::CRLF +
                       text::VersionGames + std::to_string(game.GameCount);
    frontend.MsgBox(text, MsgButtons::OK, std::to_string(game.ThinkPhase));
}

void flipCheck(MenuArray& array, int index) { array[index].checked = !array[index].checked; }

// The player gives the game up: the computer wins.
constexpr Ending Resignation{Ending::Winner::Computer, Ending::Reason::Resigned};

void resign(Game& game) {
    if (!game.PlacementMode) game.report(MatchEvent::Ended, Resignation);
    ReGame(game);
}

} // namespace

void rebuildDefinitionMenu(Game& game) {
    const std::vector<std::string> files = definitionMenuFiles(game);
    const int n = static_cast<int>(files.size());
    MenuArray& inf = game.menus.MenuInf;
    for (auto it = inf.begin(); it != inf.end();) it = it->first >= n ? inf.erase(it) : std::next(it);
    for (int i = 0; i < n; ++i) {
        const std::string& name = files[static_cast<std::size_t>(i)];
        inf[i].caption =
            name.empty() ? text::Separator : ReadIni(AppTitle, "Name", name, AppFile(game.programDir, name));
        inf[i].checked = !name.empty() && name == game.AppliedKomaData;
    }
}

void MenuMain_Click(Game& game, Frontend& frontend, int index) {
    switch (index) {
    case MainEntry::Settings: rebuildDefinitionMenu(game); break;
    case MainEntry::EasyStart:
        MenuFile_Click(game, frontend, FileEntry::RandomPlace);
        MenuConn_Click(game, frontend, ConnEntry::StartFirst);
        break;
    case MainEntry::EasyResign:
        if (!game.PlacementMode) game.report(MatchEvent::Ended, Resignation);
        MenuFile_Click(game, frontend, FileEntry::BackToPlacement);
        break;
    case MainEntry::EasyStandings: MenuConf_Click(game, frontend, ConfEntry::Standings); break;
    case MainEntry::SwitchMode: setmode(game, !game.EasySelect); break;
    default: break;
    }
}

void MenuFile_Click(Game& game, Frontend& frontend, int index) {
    switch (index) {
    case FileEntry::LoadPlacement: LoadPlacementFile(game, frontend); break;
    case FileEntry::SavePlacement: SavePlacementFile(game, frontend); break;
    case FileEntry::RandomPlace: RandomPlacement(game, frontend); break;
    case FileEntry::EndPlacement: EndPlacement(game, frontend); break;
    case FileEntry::BackToPlacement: ReGame(game); break;
    case FileEntry::Exit: frontend.CloseMainWindow(); break;
    default: break;
    }
}

void MenuConn_Click(Game& game, Frontend& frontend, int index) {
    switch (index) {
    case ConnEntry::StartFirst: StartGame(game, frontend, true); break;
    case ConnEntry::StartSecond: StartGame(game, frontend, false); break;
    case ConnEntry::Marker1:
    case ConnEntry::Marker2:
    case ConnEntry::Marker3: {
        // A marker switched on lands where the last board move ended; switched off, it
        // hides and moves its stored cell there too.
        flipCheck(game.menus.MenuConn, index);
        const auto k = static_cast<std::size_t>(markerOf(index));
        game.MarkX[k] = game.LastX;
        game.MarkY[k] = game.LastY;
        for (int i = ConnEntry::Marker1; i <= ConnEntry::Marker3; ++i)
            game.MarkOn[static_cast<std::size_t>(markerOf(i))] = game.menus.MenuConn[i].checked;
        break;
    }
    case ConnEntry::Resign:
        if (frontend.MsgBox(text::AskResign, MsgButtons::YesNo, AppTitle, MsgIcon::Question) == MsgResult::Yes)
            resign(game);
        break;
    case ConnEntry::Exit: frontend.CloseMainWindow(); break;
    case ConnEntry::TakeBack: takeBack(game); break;
    case ConnEntry::Hint:
        // Only the player's turn of a game has a move to hint at; the engine host searches
        // it and frames it on the board.
        if (!game.PlacementMode && game.PlayerTurn) {
            game.HintWanted = true;
            game.HintShown = false;
        }
        break;
    default: break;
    }
}

void MenuConf_Click(Game& game, Frontend& frontend, int index) {
    MenuArray& conf = game.menus.MenuConf;
    switch (index) {
    case ConfEntry::ApplyNow:
    case ConfEntry::Standings:
    case ConfEntry::MessageBoxes:
    case ConfEntry::Log: flipCheck(conf, index); break;
    default: break;
    }
    switch (index) {
    case ConfEntry::ApplyNow: game.ApplyNow = conf[index].checked; break;
    case ConfEntry::Standings: frontend.ShowStandings(conf[index].checked); break;
    case ConfEntry::MessageBoxes: game.MsgDisp = conf[index].checked; break;
    case ConfEntry::Log:
        game.LogDisp = conf[index].checked;
        // A narrow window hides the log and the hand beside the board.
        game.layout.width = game.LogDisp ? game.layout.txtMsgLeft + Layout::txtMsgWidth + Layout::frameWidth
                                         : game.layout.BanFRWidth + Layout::frameWidth;
        break;
    case ConfEntry::Version: versionBox(game, frontend); break;
    case ConfEntry::Help: frontend.ShowHelp(); break;
    case ConfEntry::ReloadSet:
        // The edited set comes with an empty board and a full hand: placement begins anew.
        if (game.tmrThinkEnabled || !ReloadKomaData(game, frontend)) break;
        game.Selecting = false;
        ReGame(game);
        rebuildDefinitionMenu(game);
        break;
    default: break;
    }
}

void MenuInf_Click(Game& game, Frontend& frontend, int index) {
    const std::vector<std::string> files = definitionMenuFiles(game);
    if (index < 0 || static_cast<std::size_t>(index) >= files.size()) return; // no such entry
    if (files[static_cast<std::size_t>(index)].empty()) return;               // the separator
    const std::string previous = game.KomaData;
    game.KomaData = files[static_cast<std::size_t>(index)];
    if (!game.menus.MenuConf[ConfEntry::ApplyNow].checked) return; // takes effect at the next start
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

void MenuScale_Click(Game& game, Frontend&, int index) {
    const std::optional<int> scale = scaleOfEntry(index);
    if (!scale) return; // no such entry
    game.Scale = *scale;
    checkScaleEntry(game.menus, game.Scale);
}

void MenuStrength_Click(Game& game, Frontend&, int index) {
    if (index != StrengthEntry::Standard && index != StrengthEntry::Strong) return;
    game.Strength = index;
    checkStrengthEntry(game.menus, game.Strength);
}

void menuClick(Game& game, Frontend& frontend, MenuId array, int index) {
    HandlerGuard guard(game);
    if (!guard.entered()) return; // another command is still running: ignored
    switch (array) {
    case MenuId::Main: MenuMain_Click(game, frontend, index); break;
    case MenuId::File: MenuFile_Click(game, frontend, index); break;
    case MenuId::Conn: MenuConn_Click(game, frontend, index); break;
    case MenuId::Conf: MenuConf_Click(game, frontend, index); break;
    case MenuId::Inf: MenuInf_Click(game, frontend, index); break;
    case MenuId::Scale: MenuScale_Click(game, frontend, index); break;
    case MenuId::Strength: MenuStrength_Click(game, frontend, index); break;
    }
}

} // namespace tv
