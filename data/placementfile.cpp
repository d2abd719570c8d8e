#include "placementfile.h"

#include "files.h"
#include "game/gameend.h"
#include "game/movement.h"
#include "game/placement.h"
#include "game/texts.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tv {

namespace {

constexpr std::size_t RecordSize = 4;

std::int32_t recordAt(std::string_view bytes, std::size_t index) {
    std::uint32_t v = 0;
    for (std::size_t b = 0; b < RecordSize; ++b)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[index * RecordSize + b])) << (8 * b);
    return static_cast<std::int32_t>(v);
}

void appendRecord(std::string& bytes, std::int32_t value) {
    auto v = static_cast<std::uint32_t>(value);
    for (std::size_t b = 0; b < RecordSize; ++b) bytes.push_back(static_cast<char>((v >> (8 * b)) & 0xFF));
}

// Only codes the program itself puts on a board are accepted: 0, a player's piece or a
// computer piece, of a class the current definition has. Anything else would sit on the
// board as a piece no rule knows how to handle (a negative code is neither side's, a
// code beyond 255 does not survive the side swap the opponent relies on).
std::optional<PlacementProblem> checkCode(const Game& game, std::int32_t code) {
    if (code < 0 || code > 255) return PlacementProblem::BadCode;
    if (classOf(code) > game.Class || static_cast<std::size_t>(classOf(code)) >= game.KomaTable.size())
        return PlacementProblem::UnknownClass;
    return std::nullopt;
}

std::optional<PlacementProblem> checkPlacement(const Game& game, std::string_view bytes) {
    if (bytes.size() != placementFileSize(game)) return PlacementProblem::WrongLength;
    for (std::size_t i = 0; i * RecordSize < bytes.size(); ++i)
        if (std::optional<PlacementProblem> p = checkCode(game, recordAt(bytes, i))) return p;
    return std::nullopt;
}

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

std::size_t placementFileSize(const Game& game) {
    if (game.MaxX <= 0 || game.MaxY <= 0) return 0;
    return RecordSize * static_cast<std::size_t>(game.MaxX) * static_cast<std::size_t>(game.MaxY);
}

std::string encodePlacement(const Game& game) {
    std::string bytes;
    bytes.reserve(placementFileSize(game));
    for (int x = 1; x <= game.MaxX; ++x)
        for (int y = 1; y <= game.MaxY; ++y) appendRecord(bytes, game.BanKoma(x, y));
    return bytes;
}

std::optional<PlacementProblem> applyPlacement(Game& game, std::string_view bytes) {
    if (std::optional<PlacementProblem> p = checkPlacement(game, bytes)) return p;

    std::vector<std::int32_t> mine(game.KomaTable.size(), 0), theirs(game.KomaTable.size(), 0);
    bool hasComputerPieces = false;
    std::size_t i = 0;
    for (int x = 1; x <= game.MaxX; ++x) {
        for (int y = 1; y <= game.MaxY; ++y) {
            KomaCode& cell = game.BanKoma(x, y);
            cell = recordAt(bytes, i++);
            // Noted before a surplus piece is dropped: a file saved during a game resumes
            // the game even if none of its computer pieces is allowed to stay.
            if (game.IsEnemy(x, y)) hasComputerPieces = true;
            auto k = static_cast<std::size_t>(classOf(cell));
            if (game.IsMine(x, y) && ++mine[k] > game.KomaTable[k].pNumber) cell = 0;
            if (game.IsEnemy(x, y) && ++theirs[k] > game.KomaTable[k].eNumber) cell = 0;
        }
    }

    KomaSetEnd(game);
    // Whatever was selected stood on the board the file has just replaced.
    game.Selecting = false;
    ClearMoveMap(game);
    game.PlacementMode = !hasComputerPieces;
    game.menus.MenuConn[0].enabled = !hasComputerPieces;
    game.menus.MenuConn[1].enabled = !hasComputerPieces;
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
        if (game.PlayerTurn) EndIfStuck(game, frontend, false);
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
