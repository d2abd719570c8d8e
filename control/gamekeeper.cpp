// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamekeeper.h"

#include "data/files.h"
#include "data/ini.h"
#include "data/komadef.h"
#include "game/texts.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {

namespace {

// The most a save or a record may be: far beyond a game of thousands of moves.
constexpr std::size_t RecordMaxBytes = std::size_t{16} << 20;

constexpr const char* SaveName = "current.tvr";

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Makes a folder and those above it that are missing, private to the user. Returns 0 or
// the errno of the step that failed.
int makeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) break;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

} // namespace

std::string userDataFolder(const std::string& dataHome, const std::string& home) {
    if (!dataHome.empty() && dataHome.front() == '/') return dataHome + "/taravelle";
    if (!home.empty()) return home + "/.local/share/taravelle";
    return {};
}

GameKeeper::GameKeeper(std::string folder) : clock(now), folder_(std::move(folder)) {}

std::string GameKeeper::savePath() const { return AppFile(folder_, SaveName); }
std::string GameKeeper::historyFolder() const {
    return historySubfolder.empty() ? folder_ : AppFile(folder_, historySubfolder);
}

std::string GameKeeper::historyPath(const std::string& started) const {
    // The start time's digits, 2026-12-13T20:30:05+09:00 -> 20261213-203005.
    std::string digits;
    for (char c : started.substr(0, 19))
        if (c >= '0' && c <= '9') digits += c;
    std::string name = digits.size() == 14 ? digits.substr(0, 8) + '-' + digits.substr(8) : digits;
    if (recordName) name = recordName();
    const std::string base = AppFile(historyFolder(), name.empty() ? std::string("game") : name);
    std::string path = base + ".tvr";
    for (int n = 2; ::access(path.c_str(), F_OK) == 0 && n < 1000; ++n) path = base + "-" + std::to_string(n) + ".tvr";
    return path;
}

void GameKeeper::attach(Game& game, Frontend& frontend) {
    frontend_ = &frontend;
    game.onMatchEvent = [this](Game& g, MatchEvent event, const Ending& ending) { onEvent(g, event, ending); };
}

void GameKeeper::warnOnce(const std::string& reason) {
    if (warned_ || frontend_ == nullptr) return;
    warned_ = true;
    frontend_->MsgBox(std::string(text::CannotKeepGames) + text::CRLF + reason, MsgButtons::OK, AppTitle,
                      MsgIcon::Exclamation);
}

bool GameKeeper::writeFile(const std::string& path, const std::string& text) {
    if (folder_.empty()) return false;
    const std::size_t slash = path.rfind('/');
    if (int err = makeFolders(path.substr(0, slash))) {
        warnOnce(fileErrorFromErrno(err, path.substr(0, slash)).description);
        return false;
    }
    if (int err = replaceFileAtomically(path, text)) {
        warnOnce(fileErrorFromErrno(err, path).description);
        return false;
    }
    return true;
}

void GameKeeper::onEvent(Game& game, MatchEvent event, const Ending& ending) {
    switch (event) {
    case MatchEvent::GameStarted:
        open(game);
        save(game);
        break;
    case MatchEvent::PlacementEnded:
    case MatchEvent::Moved:
    case MatchEvent::TakenBack: save(game); break;
    case MatchEvent::Ended: finish(game, ending); break;
    }
}

void GameKeeper::open(const Game& game) {
    RecordHeader h;
    h.set = game.AppliedKomaData;
    const std::string setPath = AppFile(game.programDir, h.set);
    h.setName = ReadIni(AppTitle, "Name", h.set, setPath);
    std::string bytes;
    readFile(setPath, IniFileMaxBytes, bytes);
    h.setSha256 = sha256Hex(bytes);
    h.maxX = game.MaxX;
    h.maxY = game.MaxY;
    h.player = playerName;
    h.computer = game.Strength == StrengthEntry::Strong ? engineName : "standard";
    h.first = game.PlayerTurn ? Side::Player : Side::Computer;
    h.started = isoTime(clock());
    header_ = std::move(h);
}

std::optional<GameRecord> GameKeeper::recordNow(const Game& game, bool withState) const {
    if (!header_ || game.PlacementMode) return std::nullopt;
    GameRecord r;
    r.header = *header_;
    r.header.takenBack = game.TakenBack;
    r.start = game.StartBan;
    r.moves = game.History;
    if (withState)
        r.state =
            SavedState{game, game.txtMsg, game.txtMsgHeight, game.OkiKomaVisible, game.Rnd.target<Lcg24>() != nullptr};
    return r;
}

void GameKeeper::save(const Game& game) {
    // A set read from no file cannot be named; and some keepers keep finished games only.
    if (game.AppliedKomaData.empty() || !saveInProgress || folder_.empty()) return;
    const auto begin = std::chrono::steady_clock::now();
    std::optional<GameRecord> record = recordNow(game, true);
    if (!record) {
        // The placement has ended, no game has begun: the save holds the board and hand.
        record.emplace();
        record->header.set = game.AppliedKomaData;
        record->header.setName = game.AppliedKomaData;
        const std::string setPath = AppFile(game.programDir, game.AppliedKomaData);
        record->header.setName = ReadIni(AppTitle, "Name", game.AppliedKomaData, setPath);
        std::string bytes;
        readFile(setPath, IniFileMaxBytes, bytes);
        record->header.setSha256 = sha256Hex(bytes);
        record->header.maxX = game.MaxX;
        record->header.maxY = game.MaxY;
        record->header.started = isoTime(clock());
        record->start = Grid(game.MaxX, game.MaxY);
        record->state =
            SavedState{game, game.txtMsg, game.txtMsgHeight, game.OkiKomaVisible, game.Rnd.target<Lcg24>() != nullptr};
    }
    writeFile(savePath(), writeRecord(*record, &game));
    saveMicros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
}

void GameKeeper::finish(const Game& game, const Ending& ending) {
    if (!header_) return; // told already, or no game was kept
    std::optional<GameRecord> record = recordNow(game, false);
    header_.reset();
    if (!record) return;
    record->header.ended = isoTime(clock());
    record->header.result = ending;
    if (writeFile(historyPath(record->header.started), writeRecord(*record, &game))) ::unlink(savePath().c_str());
}

void GameKeeper::abandon(GameRecord record) {
    ::unlink(savePath().c_str());
    if (record.moves.empty() && record.start == Grid(record.header.maxX, record.header.maxY)) return; // no game began
    record.state.reset();
    record.header.ended = isoTime(clock());
    record.header.result = Ending{Ending::Winner::Nobody, Ending::Reason::Abandoned};
    writeFile(historyPath(record.header.started), writeRecord(record));
}

void GameKeeper::offerResume(Game& game, Frontend& frontend, const std::function<bool(const std::string&)>& useSet) {
    if (folder_.empty()) return;
    const std::string path = savePath();
    std::string bytes;
    const int err = readFile(path, RecordMaxBytes, bytes);
    if (err == ENOENT || err == ENOTDIR) return; // no save; a folder that is not there says so at the first save
    // A save that cannot be read is kept under another name, so that nothing is lost.
    auto setAside = [&](const std::string& reason) {
        frontend.MsgBox(std::string(text::SaveUnreadable) + text::CRLF + reason, MsgButtons::OK, AppTitle,
                        MsgIcon::Exclamation);
        if (makeFolders(historyFolder()) == 0)
            ::rename(path.c_str(), (historyPath(isoTime(clock())) + ".unreadable").c_str());
    };
    if (err != 0) return setAside(fileErrorFromErrno(err, path).description);
    GameRecord record;
    if (std::optional<RecordError> e = parseRecord(bytes, record))
        return setAside(path + ":" + std::to_string(e->line) + ": " + e->reason);
    if (!record.state) return setAside(path + ": " + text::SaveWithoutState);

    const std::string setPath = AppFile(game.programDir, record.header.set);
    std::string setBytes;
    KomaDefinition definition;
    const char* problem = nullptr;
    if (readFile(setPath, IniFileMaxBytes, setBytes) != 0)
        problem = text::SaveSetMissing;
    else if (sha256Hex(setBytes) != record.header.setSha256 || readKomaDefinition(setPath, definition))
        problem = text::SaveSetChanged;
    if (problem != nullptr) {
        frontend.MsgBox(std::string(problem) + text::CRLF + setPath, MsgButtons::OK, AppTitle, MsgIcon::Exclamation);
        return abandon(std::move(record));
    }
    if (std::optional<RecordError> e = checkRecord(record, definition))
        return setAside(path + ":" + std::to_string(e->line) + ": " + e->reason);

    if (frontend.MsgBox(text::ResumeQuestion, MsgButtons::YesNo, AppTitle, MsgIcon::Question) != MsgResult::Yes ||
        (record.header.set != game.AppliedKomaData && !useSet(record.header.set)))
        return abandon(std::move(record));
    restoreSavedGame(game, record);
    MenuArray& conn = game.menus.MenuConn;
    conn[ConnEntry::StartFirst].enabled = conn[ConnEntry::StartSecond].enabled =
        game.PlacementMode && !game.OkiKomaVisible;
    for (int marker = 1; marker <= 3; ++marker)
        conn[markerEntry(marker)].checked = game.MarkOn[static_cast<std::size_t>(marker)];
    game.refreshTurnEntries();
    if (!game.PlacementMode) header_ = record.header;
}

} // namespace tv
