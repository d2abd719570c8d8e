#include "menucommands.h"

#include "game/placement.h"
#include "game/turnloop.h"

namespace tv {

void MenuMain_Click(Game&, Frontend&, int) {}

void MenuFile_Click(Game& game, Frontend& frontend, int index) {
    switch (index) {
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
    case 9: frontend.CloseMainWindow(); break;
    default: break;
    }
}

bool menuClick(Game& game, Frontend& frontend, const std::string& array, int index) {
    HandlerGuard guard(game);
    if (!guard.entered()) return true; // another command is still running: ignored
    if (array == "MenuMain") MenuMain_Click(game, frontend, index);
    else if (array == "MenuFile") MenuFile_Click(game, frontend, index);
    else if (array == "MenuConn") MenuConn_Click(game, frontend, index);
    else return false;
    return true;
}

} // namespace tv
