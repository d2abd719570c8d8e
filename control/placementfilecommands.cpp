// SPDX-License-Identifier: GPL-3.0-or-later
#include "placementfilecommands.h"

#include "data/files.h"
#include "data/placementfile.h"
#include "game/gameend.h"
#include "game/movement.h"
#include "game/placement.h"
#include "game/texts.h"

#include <cerrno>
#include <sys/stat.h>

namespace tv {

namespace {

void refuse(Frontend& frontend, const char* what, const char* reason = nullptr) {
    std::string message = what;
    if (reason) message += std::string(text::CRLF) + reason;
    frontend.MsgBox(message, MsgButtons::OK, AppTitle);
}

} // namespace

void ShowFileError(Frontend& frontend, const FileError& error) {
    // A cancelled dialog leaves no path to open; that is the player's choice, not a fault,
    // and the command simply ends. Every failure on a path the player did choose is shown:
    // otherwise a load or save that never happened would look as if it had.
    if (error.number == fileerror::PathFileAccess) return;
    frontend.MsgBox(error.description, MsgButtons::OK, std::to_string(error.number));
}

std::optional<PlacementProblem> applyPlacement(Game& game, std::string_view bytes) {
    Grid board;
    bool hasComputerPieces = false;
    if (std::optional<PlacementProblem> p = decodePlacement(game, bytes, board, hasComputerPieces)) return p;
    // A game in play gives way to the board of the file: it was left unfinished.
    if (!game.PlacementMode) game.report(MatchEvent::Ended, Ending{Ending::Winner::Nobody, Ending::Reason::Abandoned});
    game.BanKoma = std::move(board);
    KomaSetEnd(game);
    // Whatever was selected stood on the board the file has just replaced.
    game.Selecting = false;
    ClearMoveMap(game);
    game.PlacementMode = !hasComputerPieces;
    // Placement is the player's to finish, whoever was to move when the file was loaded.
    if (game.PlacementMode) game.PlayerTurn = true;
    // A resumed game begins where the file left it; what happened before is not known.
    game.History.clear();
    game.TakenBack = 0;
    game.takeBacks.clear();
    if (hasComputerPieces)
        game.StartBan = game.BanKoma;
    else
        game.StartBan.fill(0);
    game.menus.MenuConn[ConnEntry::StartFirst].enabled = !hasComputerPieces;
    game.menus.MenuConn[ConnEntry::StartSecond].enabled = !hasComputerPieces;
    game.refreshTurnEntries();
    if (hasComputerPieces) game.report(MatchEvent::GameStarted);
    return std::nullopt;
}

void LoadPlacementFile(Game& game, Frontend& frontend) {
    std::string path = frontend.ShowOpenDlg(game.ComDlgFile);
    if (path.empty()) return ShowFileError(frontend, {fileerror::PathFileAccess, {}});
    game.ComDlgFile = path; // one name serves both dialogs

    // A file longer than a placement file is refused like any file of the wrong length.
    std::string bytes;
    int err = readFile(path, placementFileSize(game), bytes);
    if (err == EFBIG) return refuse(frontend, text::CannotReadFile);
    if (err != 0) return ShowFileError(frontend, fileErrorFromErrno(err, path));
    std::optional<PlacementProblem> problem = applyPlacement(game, bytes);
    if (!problem) {
        // A file saved during a game resumes it, possibly with the player to move and
        // nowhere to go.
        if (game.PlayerTurn) EndIfStuck(game, frontend, Side::Player);
        return;
    }
    switch (*problem) {
    case PlacementProblem::WrongLength: refuse(frontend, text::CannotReadFile); break;
    case PlacementProblem::UnknownClass: refuse(frontend, text::CannotReadFile, text::PlacementUnknownClass); break;
    case PlacementProblem::BadCode: refuse(frontend, text::CannotReadFile, text::PlacementBadCode); break;
    }
}

void SavePlacementFile(Game& game, Frontend& frontend) {
    std::string path = frontend.ShowSaveDlg(game.ComDlgFile);
    if (path.empty()) return ShowFileError(frontend, {fileerror::PathFileAccess, {}});
    game.ComDlgFile = path;

    // Only an empty file or one that already has a placement file's length is replaced;
    // anything else is probably not a placement file and is left alone. What is no
    // regular file at all, or may not be written, the replace itself refuses.
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        auto size = static_cast<std::size_t>(st.st_size);
        if (size != 0 && size != placementFileSize(game)) return refuse(frontend, text::CannotWriteFile);
    }
    if (int err = replaceFileAtomically(path, encodePlacement(game)))
        ShowFileError(frontend, fileErrorFromErrno(err, path));
}

} // namespace tv
