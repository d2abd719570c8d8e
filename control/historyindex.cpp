// SPDX-License-Identifier: GPL-3.0-or-later
#include "historyindex.h"

#include "data/files.h"
#include "data/recordfile.h"
#include "game/texts.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <ctime>
#include <dirent.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <unordered_map>

namespace tv {

namespace {

// The first line must match exactly; an index of any other version is not read and is built anew.
constexpr std::string_view IndexFirstLine = "Taravelle history index 1";
constexpr std::string_view ScannedKey = "Scanned: ";
// Fields 0 to 14, in the order indexLine writes them and readIndexLine reads them.
constexpr std::size_t IndexFields = 15;
// Far beyond the index of a hundred thousand games.
constexpr std::size_t IndexMaxBytes = std::size_t{256} << 20;
// A file changed this soon before the folder was looked at may change again within the
// same tick of the file system's clock, its size the same: its line is not trusted.
constexpr std::int64_t RacyNanos = 2'000'000'000;

// What the index knows of one file.
struct Indexed {
    // The file's size and change time as stat gave them when its line was made; a line is reused
    // only while both still match.
    std::int64_t size = 0;
    std::int64_t mtime = 0;
    HistoryEntry entry;
};

struct Index {
    // Nanoseconds since 1970 at the opening that wrote this index; a line is trusted only for a
    // file changed well before it.
    std::int64_t scanned = 0;
    std::unordered_map<std::string, Indexed> files;
};

// For example {tv_sec 1, tv_nsec 500} gives 1'000'000'500.
std::int64_t nanosOf(const timespec& t) { return std::int64_t{t.tv_sec} * 1'000'000'000 + t.tv_nsec; }

std::int64_t nowNanos() {
    timespec t{};
    ::clock_gettime(CLOCK_REALTIME, &t);
    return nanosOf(t);
}

// "a/b/c.rec" gives "a/b", "c.rec" gives "." and "/c.rec" gives "/".
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Each backslash, tab, CR and LF becomes two characters, so a field can never hold the tab or LF
// that separate fields and lines; "a<tab>b" is written as a, backslash, t, b.
std::string escaped(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (char c : field) {
        switch (c) {
        case '\\': out += "\\\\"; break;
        case '\t': out += "\\t"; break;
        case '\r': out += "\\r"; break;
        case '\n': out += "\\n"; break;
        default: out += c;
        }
    }
    return out;
}

// The reverse of escaped; a backslash at the very end, or one followed by any character other than
// a backslash, t, r or n, makes the field unreadable, and with it the whole line.
std::optional<std::string> unescaped(std::string_view field) {
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size()) return std::nullopt;
        switch (field[i]) {
        case '\\': out += '\\'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'n': out += '\n'; break;
        default: return std::nullopt;
        }
    }
    return out;
}

// The whole text must be the number, with nothing after it, and within lo..hi inclusive: "12x", ""
// and a value past hi all give nullopt.
template <class Number> std::optional<Number> numberOf(std::string_view text, Number lo, Number hi) {
    Number n{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (ec != std::errc() || end != text.data() + text.size() || n < lo || n > hi) return std::nullopt;
    return n;
}

// The numbers and fixed words need no escaping as they hold no tab or line break; an empty ended
// is written as "-".
std::string indexLine(const std::string& name, const Indexed& f) {
    const RecordHeader& h = f.entry.header;
    std::string line = escaped(name);
    for (const std::string& field :
         {std::to_string(f.size), std::to_string(f.mtime), escaped(h.started), escaped(h.ended.empty() ? "-" : h.ended),
          escaped(h.set), escaped(h.setName), escaped(h.player), escaped(h.computer),
          std::string(h.first == Side::Player ? "player" : "computer"), std::to_string(h.takenBack),
          h.result ? endingWords(*h.result) : std::string("unfinished"), std::to_string(h.maxX), std::to_string(h.maxY),
          std::to_string(f.entry.moves)})
        line += '\t' + field;
    return line + '\n';
}

// One line of the index, or nullopt when it does not read.
std::optional<std::pair<std::string, Indexed>> readIndexLine(std::string_view line, const std::string& folder) {
    std::vector<std::string> fields;
    fields.reserve(IndexFields);
    // Each tab ends a field and the last field runs to the line's end, so n tabs give n + 1
    // fields, and an empty line gives one empty field, which the count then refuses.
    for (std::size_t from = 0;;) {
        const std::size_t tab = line.find('\t', from);
        std::optional<std::string> field =
            unescaped(line.substr(from, tab == std::string_view::npos ? std::string_view::npos : tab - from));
        if (!field) return std::nullopt;
        fields.push_back(std::move(*field));
        if (tab == std::string_view::npos) break;
        from = tab + 1;
    }
    // The name must be a plain file name, without a slash, so AppFile joins it directly to the
    // folder.
    if (fields.size() != IndexFields || fields[0].empty() || fields[0].find('/') != std::string::npos)
        return std::nullopt;
    Indexed f;
    RecordHeader& h = f.entry.header;
    const std::optional<std::int64_t> size = numberOf<std::int64_t>(fields[1], 0, INT64_MAX);
    const std::optional<std::int64_t> mtime = numberOf<std::int64_t>(fields[2], INT64_MIN, INT64_MAX);
    const std::optional<std::int32_t> takenBack = numberOf<std::int32_t>(fields[10], 0, INT32_MAX);
    // The board size must lie within 1..64 on each side and the move count within 0..1'000'000; a
    // value outside makes the line unreadable.
    const std::optional<std::int32_t> maxX = numberOf<std::int32_t>(fields[12], 1, 64);
    const std::optional<std::int32_t> maxY = numberOf<std::int32_t>(fields[13], 1, 64);
    const std::optional<std::int32_t> moves = numberOf<std::int32_t>(fields[14], 0, 1'000'000);
    if (!size || !mtime || !takenBack || !maxX || !maxY || !moves) return std::nullopt;
    if (fields[9] != "player" && fields[9] != "computer") return std::nullopt;
    // "unfinished" leaves the result empty; any other words must be ones endingFromWords takes
    // back.
    if (fields[11] != "unfinished") {
        h.result = endingFromWords(fields[11]);
        if (!h.result) return std::nullopt;
    }
    f.size = *size;
    f.mtime = *mtime;
    f.entry.path = AppFile(folder, fields[0]);
    f.entry.moves = static_cast<std::size_t>(*moves);
    h.started = std::move(fields[3]);
    // The "-" indexLine writes for an empty ended turns back into an empty string.
    h.ended = fields[4] == "-" ? std::string() : std::move(fields[4]);
    h.set = std::move(fields[5]);
    h.setName = std::move(fields[6]);
    h.player = std::move(fields[7]);
    h.computer = std::move(fields[8]);
    h.first = fields[9] == "player" ? Side::Player : Side::Computer;
    h.takenBack = *takenBack;
    h.maxX = *maxX;
    h.maxY = *maxY;
    // The key is the bare file name, while the entry's path is the name joined to the folder.
    return std::make_pair(std::move(fields[0]), std::move(f));
}

// The index of the folder as it was written, or nullopt when there is none that reads in
// full.
std::optional<Index> readIndex(const std::string& folder) {
    std::string bytes;
    // Any nonzero result of readFile, with IndexMaxBytes as its limit, means there is no index to
    // use.
    if (readFile(AppFile(folder, HistoryIndexName), IndexMaxBytes, bytes) != 0) return std::nullopt;
    const std::string_view text = bytes;
    Index index;
    std::size_t from = 0;
    // Gives each line without its LF; at the end of the text, or on a last line with no LF, it
    // gives nullopt, so a cut-short index is refused whole.
    auto nextLine = [&]() -> std::optional<std::string_view> {
        if (from >= text.size()) return std::nullopt;
        const std::size_t nl = text.find('\n', from);
        if (nl == std::string_view::npos) return std::nullopt; // a line without its end: cut short
        const std::string_view line = text.substr(from, nl - from);
        from = nl + 1;
        return line;
    };
    if (nextLine() != IndexFirstLine) return std::nullopt;
    const std::optional<std::string_view> scanned = nextLine();
    if (!scanned || !scanned->starts_with(ScannedKey)) return std::nullopt;
    const std::optional<std::int64_t> when =
        numberOf<std::int64_t>(scanned->substr(ScannedKey.size()), INT64_MIN, INT64_MAX);
    if (!when) return std::nullopt;
    index.scanned = *when;
    // Every line after the header must read, and no name may appear twice; one bad line drops the
    // whole index, which openHistory then builds anew.
    while (from < text.size()) {
        const std::optional<std::string_view> line = nextLine();
        if (!line) return std::nullopt;
        std::optional<std::pair<std::string, Indexed>> f = readIndexLine(*line, folder);
        if (!f || !index.files.emplace(std::move(f->first), std::move(f->second)).second) return std::nullopt;
    }
    return index;
}

int writeIndex(const std::string& folder, const Index& index) {
    // The sorted map writes the lines in name order, whatever the order of the unordered_map; its
    // views point into index.files, which outlives the loop.
    std::map<std::string_view, const Indexed*> byName;
    for (const auto& [name, f] : index.files) byName.emplace(name, &f);
    std::string text =
        std::string(IndexFirstLine) + '\n' + std::string(ScannedKey) + std::to_string(index.scanned) + '\n';
    for (const auto& [name, f] : byName) text += indexLine(std::string(name), *f);
    // The result of replaceFileAtomically is returned as is: 0 or an errno value.
    return replaceFileAtomically(AppFile(folder, HistoryIndexName), text);
}

// The file names of the folder that may be records, sorted; errno when it cannot be read.
int recordNames(const std::string& folder, std::vector<std::string>& names) {
    // Only a failure to open the folder is reported; the names are appended to what the caller
    // passed.
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) return errno;
    while (const dirent* e = ::readdir(dir)) {
        // Dot files are hidden or being written; saves set aside were said when they were.
        const std::string_view name = e->d_name;
        // "." and ".." start with a dot and are passed over with the hidden files.
        if (!name.starts_with('.') && !name.ends_with(".unreadable") && name != HistoryIndexName)
            names.emplace_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return 0;
}

// Days since 1970-01-01 of a date of the proleptic Gregorian calendar.
std::int64_t daysFromCivil(std::int64_t y, int m, int d) {
    y -= m <= 2;
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

} // namespace

HistoryListing openHistory(const std::string& folder) {
    HistoryListing listing;
    std::vector<std::string> names;
    // A folder that does not exist, or is no folder, gives an empty listing with no warning; any
    // other error is said in skipped.
    if (int err = recordNames(folder, names)) {
        if (err != ENOENT && err != ENOTDIR) listing.skipped.push_back(fileErrorFromErrno(err, folder).description);
        return listing;
    }
    // Taken before any file is stat'ed, so a file changed during this scan has a later time and is
    // read again at the next opening.
    const std::int64_t scanned = nowNanos();
    std::optional<Index> old = readIndex(folder);
    // Without a readable old index the new one is always written.
    bool changed = !old;
    Index index;
    index.scanned = scanned;
    index.files.reserve(names.size());
    listing.games.reserve(names.size());
    for (std::string& name : names) {
        const std::string path = AppFile(folder, name);
        struct stat st {};
        // When stat fails, st stays zeroed and the file is still read as a record, but it gets no
        // line.
        const bool known = ::stat(path.c_str(), &st) == 0;
        if (known && S_ISDIR(st.st_mode)) continue;
        Indexed f{static_cast<std::int64_t>(st.st_size), nanosOf(st.st_mtim), {}};
        if (known && S_ISREG(st.st_mode) && old) {
            const auto line = old->files.find(name);
            // A line is reused only when size and time both match and the time is at least
            // RacyNanos before the old scan. With old scanned at 100 s, a file changed at 99 s is
            // read again, since 99 > 98.
            if (line != old->files.end() && line->second.size == f.size && line->second.mtime == f.mtime) {
                if (f.mtime <= old->scanned - RacyNanos) {
                    listing.games.push_back(line->second.entry);
                    // Only the value is moved; its key stays in old->files for the check of gone
                    // files below.
                    index.files.emplace(std::move(name), std::move(line->second));
                    continue;
                }
                changed = true; // read again below, and trusted once the index is written anew
            }
        }
        ++listing.filesRead;
        RecordFile file = readRecordFile({}, path, false);
        // A file that is not a readable record gets no line, so it is read, and reported, again at
        // each opening.
        if (file.fault != RecordFault::None) {
            listing.skipped.push_back(file.message);
            continue;
        }
        f.entry = {path, std::move(file.record.header), file.record.moves.size()};
        listing.games.push_back(f.entry);
        // A file that is no regular one is read each time; it has no time to be trusted by.
        if (known && S_ISREG(st.st_mode)) {
            index.files.emplace(std::move(name), std::move(f));
            changed = true;
        }
    }
    // The lines of files that are gone.
    if (old && old->files.size() != index.files.size()) {
        for (const auto& [name, f] : old->files)
            if (!index.files.contains(name)) changed = true;
    }
    if (changed) {
        // A failed write is only reported through indexError; the listing is whole all the same.
        listing.indexError = writeIndex(folder, index);
        listing.indexWritten = listing.indexError == 0;
    }
    return listing;
}

// With three reasons, the message holds the first reason and a count of 2 more.
std::string skippedWarning(const std::vector<std::string>& skipped) {
    if (skipped.empty()) return {};
    std::string message = std::string(text::HistorySkipped) + text::CRLF + skipped.front();
    if (skipped.size() > 1)
        message += std::string(text::CRLF) + text::HistorySkippedMore + std::to_string(skipped.size() - 1);
    return message;
}

int deleteHistoryGame(const std::string& path) {
    // Any failure other than ENOENT is returned before the index is touched; a file already gone
    // still has its line dropped.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return errno;
    const std::string folder = folderOf(path);
    std::optional<Index> index = readIndex(folder);
    // An index that does not read is built anew at the next opening, without the file.
    if (index && index->files.erase(path.substr(path.rfind('/') + 1)) > 0) writeIndex(folder, *index);
    return 0;
}

// The target is not written when the read fails; failedPath names the source on a read error and
// the target on a write error.
int exportHistoryGame(const std::string& path, const std::string& target, std::string* failedPath) {
    std::string bytes;
    int err = readFile(path, RecordFileMaxBytes, bytes);
    if (err != 0 && failedPath != nullptr) *failedPath = path;
    if (err == 0 && (err = replaceFileAtomically(target, bytes)) != 0 && failedPath != nullptr) *failedPath = target;
    return err;
}

Opponent opponentOf(const RecordHeader& header) {
    // Any computer name beginning "engine" counts as the strong opponent; every other name counts
    // as the standard one.
    return header.computer.starts_with("engine") ? Opponent::Strong : Opponent::Standard;
}

PlayerOutcome playerOutcome(const RecordHeader& header) {
    if (!header.result) return PlayerOutcome::Abandoned;
    switch (header.result->winner) {
    case Ending::Winner::Player: return PlayerOutcome::Won;
    case Ending::Winner::Computer: return PlayerOutcome::Lost;
    case Ending::Winner::Nobody: break;
    }
    // Nobody won: a game left as abandoned counts as abandoned, and any other reason counts as
    // drawn.
    return header.result->reason == Ending::Reason::Abandoned ? PlayerOutcome::Abandoned : PlayerOutcome::Drawn;
}

std::vector<SeaStatistics> historyStatistics(const std::vector<HistoryEntry>& games) {
    // The games in the order they began; a time that does not read goes by the file's name.
    std::vector<std::pair<std::int64_t, const HistoryEntry*>> ordered;
    ordered.reserve(games.size());
    // A start time that does not read becomes INT64_MIN, which sorts first; the stable sort keeps
    // the incoming order, by file name, among equal times.
    for (const HistoryEntry& g : games) ordered.emplace_back(isoSeconds(g.header.started).value_or(INT64_MIN), &g);
    std::stable_sort(ordered.begin(), ordered.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    // Keyed by set name and then opponent, so the rows come out by name, with Standard before
    // Strong in the enum's order; the int is the current run of wins.
    std::map<std::pair<std::string, Opponent>, std::pair<SeaStatistics, int>> rows; // with the run so far
    for (const auto& [when, g] : ordered) {
        const Opponent opponent = opponentOf(g->header);
        auto& [row, run] = rows[{g->header.setName, opponent}];
        row.setName = g->header.setName;
        row.opponent = opponent;
        ++row.games;
        switch (playerOutcome(g->header)) {
        case PlayerOutcome::Won:
            ++row.won;
            // For example won, won, lost, won gives runs of 1, 2, 0, 1 and a longestRun of 2.
            row.longestRun = std::max(row.longestRun, ++run);
            break;
        case PlayerOutcome::Lost:
            ++row.lost;
            run = 0;
            break;
        case PlayerOutcome::Drawn:
            ++row.drawn;
            run = 0;
            break;
        // An abandoned game leaves the run as it is.
        case PlayerOutcome::Abandoned: ++row.abandoned; break;
        }
        // A resignation, won by the computer, is counted both here and in lost.
        if (g->header.result && g->header.result->reason == Ending::Reason::Resigned &&
            g->header.result->winner == Ending::Winner::Computer)
            ++row.resigned;
    }
    std::vector<SeaStatistics> out;
    out.reserve(rows.size());
    for (auto& [key, row] : rows) out.push_back(std::move(row.first));
    return out;
}

std::optional<std::int64_t> isoSeconds(std::string_view t) {
    // YYYY-MM-DDTHH:MM:SS, then Z or the offset +hh:mm (or +hhmm).
    if (t.size() < 20 || t[4] != '-' || t[7] != '-' || (t[10] != 'T' && t[10] != ' ') || t[13] != ':' || t[16] != ':')
        return std::nullopt;
    // numberOf refuses a minus sign here, since each range starts at 0 or 1; a second of 60 is
    // allowed for a leap second.
    const auto year = numberOf<int>(t.substr(0, 4), 0, 9999);
    const auto month = numberOf<int>(t.substr(5, 2), 1, 12);
    const auto day = numberOf<int>(t.substr(8, 2), 1, 31);
    const auto hour = numberOf<int>(t.substr(11, 2), 0, 23);
    const auto minute = numberOf<int>(t.substr(14, 2), 0, 59);
    const auto second = numberOf<int>(t.substr(17, 2), 0, 60);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    std::int64_t offset = 0;
    // The length check of at least 20 leaves at least one character for the zone.
    const std::string_view zone = t.substr(19);
    if (zone != "Z") {
        std::string digits(zone.substr(1));
        // "+09:00" and "+0900" both give the digits "0900".
        if (digits.size() == 5 && digits[2] == ':') digits.erase(2, 1);
        if ((zone[0] != '+' && zone[0] != '-') || digits.size() != 4) return std::nullopt;
        const auto hours = numberOf<int>(std::string_view(digits).substr(0, 2), 0, 23);
        const auto minutes = numberOf<int>(std::string_view(digits).substr(2), 0, 59);
        if (!hours || !minutes) return std::nullopt;
        // For "+09:00" the offset is 32400, and it is subtracted, so "1970-01-01T09:00:00+09:00"
        // gives 0 + 32400 - 32400 = 0.
        offset = (*hours * 60 + *minutes) * 60 * (zone[0] == '-' ? -1 : 1);
    }
    return daysFromCivil(*year, *month, *day) * 86400 + *hour * 3600 + *minute * 60 + *second - offset;
}

} // namespace tv
