// SPDX-License-Identifier: GPL-3.0-or-later
#include "gamekeeper.h"

#include "data/files.h"
#include "data/ini.h"
#include "data/komadef.h"
#include "data/recordfile.h"
#include "game/texts.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tv {

namespace {

constexpr const char* SaveName = "current.tvr";

std::int64_t now() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Makes a folder and those above it that are missing, private to the user. Returns 0 or
// the errno of the step that failed.
int makeFolders(const std::string& path) {
    // Each prefix up to a slash is made in turn, then the whole path once slash is npos. The
    // search starts at 1 so a leading '/' does not yield an empty prefix: "/a/b" tries "/a", then
    // "/a/b". EEXIST is accepted, so the final stat is what catches a file standing where a folder
    // should be.
    for (std::size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return errno;
        if (slash == std::string::npos) break;
    }
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return errno;
    return S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
}

// A record's path from its name without ".tvr", numbered when a record of that name is
// there already.
std::string uniqueRecordPath(const std::string& base) {
    std::string path = base + ".tvr";
    // "base.tvr" is tried first, then "base-2.tvr", "base-3.tvr" and so on. The search stops once
    // n reaches 1000, and the last name tried is returned.
    for (int n = 2; ::access(path.c_str(), F_OK) == 0 && n < 1000; ++n) path = base + "-" + std::to_string(n) + ".tvr";
    return path;
}

// On the writer's thread: the file written whole in its folder, made when missing.
std::vector<BackgroundWriter::Failure> writeWhole(const std::string& path, const std::string& text) {
    // The folder is made before each write, so a data folder removed while the game runs is made
    // again at the next save. A failure names the folder or the file, whichever step failed.
    const std::string folder = path.substr(0, path.rfind('/'));
    if (int err = makeFolders(folder)) return {{folder, err}};
    if (int err = replaceFileAtomically(path, text)) return {{path, err}};
    return {};
}

} // namespace

std::string userDataFolder(const std::string& dataHome, const std::string& home) {
    // A relative XDG_DATA_HOME is passed over in favour of the home folder. For example, "/x/data"
    // gives "/x/data/taravelle".
    if (!dataHome.empty() && dataHome.front() == '/') return dataHome + "/taravelle";
    if (!home.empty()) return home + "/.local/share/taravelle";
    return {};
}

// By default the clock reads the system time in whole seconds.
GameKeeper::GameKeeper(std::string folder) : clock(now), folder_(std::move(folder)) {}

std::string GameKeeper::savePath() const { return AppFile(folder_, SaveName); }
std::string GameKeeper::historyFolder() const {
    return historySubfolder.empty() ? folder_ : AppFile(folder_, historySubfolder);
}

std::string GameKeeper::historyBase(const std::string& started) const {
    // The start time's digits, 2026-12-13T20:30:05+09:00 -> 20261213-203005.
    std::string digits;
    // Only the first 19 characters are read, so the offset's digits ("+09:00") never enter the
    // name. Fourteen digits are split 8+6. Any other count is used as it is, and recordName, when
    // set, replaces the result.
    for (char c : started.substr(0, 19))
        if (c >= '0' && c <= '9') digits += c;
    std::string name = digits.size() == 14 ? digits.substr(0, 8) + '-' + digits.substr(8) : digits;
    if (recordName) name = recordName();
    return AppFile(historyFolder(), name.empty() ? std::string("game") : name);
}

void GameKeeper::attach(Game& game, Frontend& frontend) {
    frontend_ = &frontend;
    game.menus.MenuConn[ConnEntry::LookBack].enabled = !newestRecord().empty();
    // The game holds this keeper through the lambda, so the keeper has to outlive the game's match
    // events.
    game.onMatchEvent = [this](Game& g, MatchEvent event, const Ending& ending) { onEvent(g, event, ending); };
}

void GameKeeper::warnOnce(const std::string& reason) {
    // Without a frontend nothing is shown and warned_ stays false, so a failure after attach can
    // still be shown.
    if (warned_ || frontend_ == nullptr) return;
    warned_ = true;
    frontend_->MsgBox(std::string(text::CannotKeepGames) + text::CRLF + reason, MsgButtons::OK, AppTitle,
                      MsgIcon::Exclamation);
}

void GameKeeper::reportFailures() {
    // Every failure is taken, even after the one box has been shown, so they do not pile up in the
    // writer.
    for (const BackgroundWriter::Failure& f : writer_.takeFailures())
        warnOnce(fileErrorFromErrno(f.error, f.path).description);
}

void GameKeeper::flush() {
    // Waiting first means the failures of the last queued writes are included.
    writer_.wait();
    reportFailures();
}

void GameKeeper::onEvent(Game& game, MatchEvent event, const Ending& ending) {
    switch (event) {
    // open has to come before save: save reaches the header through recordNow.
    case MatchEvent::GameStarted:
        open(game);
        save(game);
        break;
    case MatchEvent::PlacementEnded:
    case MatchEvent::Moved:
    case MatchEvent::TakenBack: save(game); break;
    case MatchEvent::Ended: finish(game, ending); break;
    }
    // This follows lookBack's order: a game in play, else one that ended this run, else a record
    // on disk.
    game.menus.MenuConn[ConnEntry::LookBack].enabled = !game.PlacementMode || lastEnded_ || !newestRecord().empty();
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
    // The computer is named after the engine only at 強い.
    h.computer = game.Strength == StrengthEntry::Strong ? engineName : "standard";
    h.first = game.PlayerTurn ? Side::Player : Side::Computer;
    h.started = isoTime(clock());
    header_ = std::move(h);
}

std::optional<GameRecord> GameKeeper::recordNow(const Game& game, bool withState) const {
    // There is no record before open, after finish (both leave header_ empty), or during
    // placement.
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
    // This path builds a record with no moves and an empty start board, which is exactly what
    // abandon at start-up treats as "no game began" and does not keep.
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
    // Failures of earlier writes are shown here, on the game's thread, before the next write is
    // queued.
    reportFailures();
    // The record is written out on the writer's thread, from a copy: the game goes on at once.
    writer_.post(savePath(), [path = savePath(), record = std::move(*record)] {
        return writeWhole(path, writeRecord(record, &record.state->match));
    });
    // This measures only the time the game waited; the write itself runs on the writer's thread.
    saveMicros.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - begin).count());
}

void GameKeeper::finish(const Game& game, const Ending& ending) {
    // Resetting header_ right after taking the record makes a second Ended event do nothing.
    if (!header_) return; // told already, or no game was kept
    std::optional<GameRecord> record = recordNow(game, false);
    header_.reset();
    if (!record || folder_.empty()) return;
    record->header.ended = isoTime(clock());
    record->header.result = ending;
    // lastEnded_ is kept before the write so lookBack finds the game at once.
    lastEnded_ = LookBack{*record, game, {}};
    reportFailures();
    // The empty key keeps this task from being dropped. The writer runs tasks in order, so any
    // save queued earlier is written first, and the unlink then removes it. If the history write
    // fails, the save stays on disk and is offered again at the next start.
    writer_.post({}, [base = historyBase(record->header.started), save = savePath(), record = std::move(*record),
                      definition = KomaDefinition(game)] {
        std::vector<BackgroundWriter::Failure> failed =
            writeWhole(uniqueRecordPath(base), writeRecord(record, &definition));
        if (failed.empty()) ::unlink(save.c_str());
        return failed;
    });
}

void GameKeeper::abandon(GameRecord record) {
    ::unlink(savePath().c_str());
    if (record.moves.empty() && record.start == Grid(record.header.maxX, record.header.maxY)) return; // no game began
    record.state.reset();
    record.header.ended = isoTime(clock());
    record.header.result = Ending{Ending::Winner::Nobody, Ending::Reason::Abandoned};
    writer_.post({}, [base = historyBase(record.header.started), record = std::move(record)] {
        return writeWhole(uniqueRecordPath(base), writeRecord(record));
    });
}

HistoryListing GameKeeper::listHistory() const {
    if (folder_.empty()) return {};
    return openHistory(historyFolder());
}

std::string GameKeeper::newestRecord() const {
    std::string newest;
    if (folder_.empty()) return newest;
    // Names of start time ("20261213-203005.tvr") sort by time as strings. Names from recordName
    // compete in the same string order. Hidden files are skipped, and a folder that cannot be
    // opened gives "".
    if (DIR* dir = ::opendir(historyFolder().c_str())) {
        while (const dirent* e = ::readdir(dir)) {
            const std::string_view name = e->d_name;
            if (!name.starts_with('.') && name.ends_with(".tvr") && name > newest) newest = name;
        }
        ::closedir(dir);
    }
    return newest.empty() ? newest : AppFile(historyFolder(), newest);
}

LookBack GameKeeper::lookBack(const Game& game) const {
    if (std::optional<GameRecord> now = recordNow(game, false)) return {std::move(now), game, {}};
    if (lastEnded_) return *lastEnded_;
    return {std::nullopt, {}, newestRecord()};
}

std::vector<HistoryEntry> GameKeeper::history(Frontend& frontend) const {
    HistoryListing listing = listHistory();
    if (!listing.skipped.empty())
        frontend.MsgBox(skippedWarning(listing.skipped), MsgButtons::OK, AppTitle, MsgIcon::Exclamation);
    return std::move(listing.games);
}

void GameKeeper::offerResume(Game& game, Frontend& frontend, const std::function<bool(const std::string&)>& useSet) {
    if (folder_.empty()) return;
    const std::string path = savePath();
    RecordFile file = readRecordFile(game.programDir, path);
    // A missing save or folder is not an error and shows no box.
    if (file.error == ENOENT || file.error == ENOTDIR) return; // no save; a missing folder says so at the first save
    // A save that cannot be read is kept under another name, so that nothing is lost.
    auto setAside = [&](const std::string& reason) {
        frontend.MsgBox(std::string(text::SaveUnreadable) + text::CRLF + reason, MsgButtons::OK, AppTitle,
                        MsgIcon::Exclamation);
        // The unreadable save is moved aside only if the history folder can be made. The new name
        // takes the current time, with ".unreadable" added after ".tvr".
        if (makeFolders(historyFolder()) == 0)
            ::rename(path.c_str(), (uniqueRecordPath(historyBase(isoTime(clock()))) + ".unreadable").c_str());
    };
    GameRecord& record = file.record;
    switch (file.fault) {
    case RecordFault::Unreadable:
    case RecordFault::Malformed:
    case RecordFault::Illegal: return setAside(file.message);
    case RecordFault::SetMissing:
    case RecordFault::SetChanged:
        // A save without a match state cannot be turned into an abandoned game with its board, so
        // it is set aside instead.
        if (!record.state) return setAside(path + ": " + text::SaveWithoutState);
        frontend.MsgBox(
            std::string(file.fault == RecordFault::SetMissing ? text::SaveSetMissing : text::SaveSetChanged) +
                text::CRLF + file.setPath,
            MsgButtons::OK, AppTitle, MsgIcon::Exclamation);
        return abandon(std::move(record));
    case RecordFault::None: break;
    }
    if (!record.state) return setAside(path + ": " + text::SaveWithoutState);

    // useSet runs only after はい, thanks to short-circuiting. Answering いいえ, or naming a set that
    // cannot be loaded, both lead to abandoning the game.
    if (frontend.MsgBox(text::ResumeQuestion, MsgButtons::YesNo, AppTitle, MsgIcon::Question) != MsgResult::Yes ||
        (record.header.set != game.AppliedKomaData && !useSet(record.header.set)))
        return abandon(std::move(record));
    restoreSavedGame(game, record);
    MenuArray& conn = game.menus.MenuConn;
    // Both start entries are enabled only for a game restored in placement whose hand is hidden.
    conn[ConnEntry::StartFirst].enabled = conn[ConnEntry::StartSecond].enabled =
        game.PlacementMode && !game.OkiKomaVisible;
    // Markers are numbered 1 to 3 and index MarkOn directly.
    for (int marker = 1; marker <= 3; ++marker)
        conn[markerEntry(marker)].checked = game.MarkOn[static_cast<std::size_t>(marker)];
    game.refreshTurnEntries();
    // Restoring the header lets later Moved and Ended events carry on the same record, with its
    // original start time and set hash.
    if (!game.PlacementMode) header_ = record.header;
}

} // namespace tv
