// SPDX-License-Identifier: GPL-3.0-or-later
#include "record.h"

#include "game/battle.h"
#include "game/gameend.h"
#include "game/movement.h"
#include "komadef.h"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cstdio>
#include <ctime>
#include <sstream>

namespace tv {

namespace {

using Winner = Ending::Winner;
using Reason = Ending::Reason;

// Each reason's word, looked up both ways: endingWords writes it and endingFromWords reads it
// back. The words contain no spaces, because words() splits a result line on spaces and each word
// must stay one piece.
constexpr std::array<std::pair<Reason, std::string_view>, 6> ReasonWords{{
    {Reason::Landing, "landing"},
    {Reason::NoMobilePiece, "no-mobile-piece"},
    {Reason::DrawLine, "draw-line"},
    {Reason::NoLegalMove, "no-legal-move"},
    {Reason::Resigned, "resignation"},
    {Reason::Abandoned, "abandoned"},
}};
// The winner's word, which is the first of the two words on a Result line. Like the reason words,
// these must be distinct and contain no spaces so that endingFromWords can find them again.
constexpr std::array<std::pair<Winner, std::string_view>, 3> WinnerWords{{
    {Winner::Player, "player"},
    {Winner::Computer, "computer"},
    {Winner::Nobody, "nobody"},
}};
// The position in this list is the outcome number: 0 is "defender-wins", 3 is "advance".
// outcomeWord and outcomeFromWord both rely on this order, so inserting or reordering words
// changes what existing records mean.
constexpr std::array<std::string_view, 4> OutcomeWords{"defender-wins", "attacker-wins", "both-lost", "advance"};

// Any side other than Side::Player is written "computer"; sideFromWord accepts exactly these two
// words.
std::string_view sideWord(Side side) { return side == Side::Player ? "player" : "computer"; }

std::optional<Side> sideFromWord(std::string_view word) {
    if (word == "player") return Side::Player;
    if (word == "computer") return Side::Computer;
    return std::nullopt;
}

// Outcomes 0..3 are written as their word. Any other number is written as "outcome-" followed by
// its decimal, so -1 becomes "outcome--1" and 12 becomes "outcome-12".
std::string outcomeWord(std::int32_t outcome) {
    if (outcome >= 0 && outcome < static_cast<std::int32_t>(OutcomeWords.size()))
        return std::string(OutcomeWords[static_cast<std::size_t>(outcome)]);
    return "outcome-" + std::to_string(outcome);
}

// Accepts the four words and also "outcome-" followed by exactly one digit. So "outcome-7" reads
// as 7 and "outcome-2" reads as 2, the same as "both-lost". A longer or signed suffix gives
// nullopt.
std::optional<std::int16_t> outcomeFromWord(std::string_view word) {
    for (std::size_t i = 0; i < OutcomeWords.size(); ++i)
        if (word == OutcomeWords[i]) return static_cast<std::int16_t>(i);
    if (word.starts_with("outcome-") && word.size() == 9 && word[8] >= '0' && word[8] <= '9')
        return static_cast<std::int16_t>(word[8] - '0');
    return std::nullopt;
}

// A cell of the starting board: "." empty, "P3" a player's piece of class 3, "C3" a
// computer's.
std::string cellWord(KomaCode code) {
    // Only code 0 is written as empty. Any other code is a piece whose side is given by comparing
    // it with EnemyFlag, followed by the class that classOf extracts.
    if (code == 0) return ".";
    return (code >= EnemyFlag ? "C" : "P") + std::to_string(classOf(code));
}

std::string yesNo(bool b) { return b ? "yes" : "no"; }

// Writes rows 0..maxY+1 and columns 0..maxX+1, so the border cells are kept too. An 11 x 11 board
// gives 13 lines of 13 values, named "Board 0:" to "Board 12:". readGridRows expects exactly this
// shape.
void putGridRows(std::ostringstream& out, const char* name, const Grid& grid, int maxX, int maxY) {
    for (int y = 0; y <= maxY + 1; ++y) {
        out << name << ' ' << y << ':';
        for (int x = 0; x <= maxX + 1; ++x) out << ' ' << grid(x, y);
        out << '\n';
    }
}

// Writes the saved match as one "Key: value" line per field. readState reads the lines back
// strictly in this same order and with these same keys, so adding, removing or reordering a line
// here must be mirrored there.
void putState(std::ostringstream& out, const SavedState& s, int maxX, int maxY) {
    const Match& m = s.match;
    out << "State:\n";
    out << "Phase: " << (m.PlacementMode ? "placement" : "game") << '\n';
    out << "Turn: " << (m.PlayerTurn ? "player" : "computer") << '\n';
    out << "Hand shown: " << yesNo(s.handShown) << '\n';
    // The hand is written as its count followed by the whole list. readState requires at least one
    // list entry and a count no larger than the last index of the list.
    out << "Hand: " << m.OkiCount;
    for (std::int32_t k : m.OkiList) out << ' ' << k;
    out << '\n';
    out << "Selecting: " << yesNo(m.Selecting) << '\n';
    out << "Pointer: " << m.CurX << ' ' << m.CurY << '\n';
    out << "Hand cell: " << m.HandX << ' ' << m.HandY << '\n';
    out << "Selected: " << m.SelX << ' ' << m.SelY << '\n';
    out << "Last move: " << m.LastX << ' ' << m.LastY << '\n';
    // Markers are indexed 1..3; index 0 of the marker arrays is neither written nor read.
    for (int i = 1; i <= 3; ++i)
        out << "Marker " << i << ": " << (m.MarkOn[static_cast<std::size_t>(i)] ? "on" : "off") << ' '
            << m.MarkX[static_cast<std::size_t>(i)] << ' ' << m.MarkY[static_cast<std::size_t>(i)] << '\n';
    out << "Moving code: " << m.MovingCode << '\n';
    out << "Last result: " << m.LastResult << '\n';
    out << "Area text: " << m.AreaText << '\n';
    out << "Action text: " << m.ActionText << '\n';
    out << "Outcome text: " << m.OutcomeText << '\n';
    out << "Detail text: " << m.DetailText << '\n';
    out << "Opponent: " << m.ThinkPhase << ' ' << m.CandCount << ' ' << m.TargetCount << ' ' << m.ScanX << ' '
        << m.ScanY << ' ' << m.FruitlessCycles << '\n';
    // Candidates start at index 1, and a default-valued entry is skipped. Each line holds KomaX
    // and KomaY, then every TX from index 1, then every TY from index 1. readState expects exactly
    // 62 words (2 + 30 + 30) and an index from 1 to 30.
    for (std::size_t i = 1; i < m.Cand.size(); ++i) {
        if (m.Cand[i] == CandInfo{}) continue;
        out << "Candidate " << i << ": " << m.Cand[i].KomaX << ' ' << m.Cand[i].KomaY;
        for (std::size_t j = 1; j < m.Cand[i].TX.size(); ++j) out << ' ' << m.Cand[i].TX[j];
        for (std::size_t j = 1; j < m.Cand[i].TY.size(); ++j) out << ' ' << m.Cand[i].TY[j];
        out << '\n';
    }
    // Only an Lcg24 generator can be saved, as its 24-bit state. Any other generator is written as
    // "none", and restoreSavedGame then keeps the game's own generator.
    if (const Lcg24* generator = m.Rnd.target<Lcg24>())
        out << "Generator: " << generator->state() << '\n';
    else
        out << "Generator: none\n";
    out << "Games: " << m.GameCount << '\n';
    putGridRows(out, "Board", m.BanKoma, maxX, maxY);
    putGridRows(out, "Reach", m.MoveMap, maxX, maxY);
    putGridRows(out, "Kept", m.MoveKeep, maxX, maxY);
    out << "Log height: " << s.logHeight << '\n';
    // The log's lines, each as it stands; the last one is what follows the last line break.
    std::size_t from = 0;
    // Splits the log at each CR LF and writes one "Log:" line per part. An empty log still writes
    // one empty "Log: " line, which readState needs because it refuses a record with no log line.
    // For example, "a\r\nb" becomes "Log: a" and "Log: b", and readState joins them back with CR
    // LF.
    for (;;) {
        std::size_t crlf = s.log.find("\r\n", from);
        out << "Log: " << s.log.substr(from, crlf == std::string::npos ? std::string::npos : crlf - from) << '\n';
        if (crlf == std::string::npos) break;
        from = crlf + 2;
    }
}

// ---------------------------------------------------------------------------------------
// Reading, line by line.

class Lines {
  public:
    // Holds only a view, so the text must outlive the Lines object and every line it hands out.
    explicit Lines(std::string_view text) : text_(text) {}

    // The next line without its line break, or nullopt at the end of the text. Every
    // carriage return before the line feed goes with it: a value that kept one would be
    // written back with it and read without it, so the record would not read as it was
    // written.
    std::optional<std::string_view> next() {
        // A text ending in '\n' yields no extra empty line at the end: "a\nb\n" gives "a", then
        // "b", then nullopt. Each '\n' after the first, however, does give an empty line.
        if (pos_ >= text_.size()) return std::nullopt;
        std::size_t nl = text_.find('\n', pos_);
        std::string_view line = text_.substr(pos_, nl == std::string_view::npos ? std::string_view::npos : nl - pos_);
        pos_ = nl == std::string_view::npos ? text_.size() : nl + 1;
        while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        // Counts the lines handed out, so right after next() it names the line just returned.
        // After nullopt it keeps naming the last real line.
        ++number_;
        return line;
    }
    int number() const { return number_; }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
    int number_ = 0;
};

// The single exception type behind every refusal. Only parseRecord and checkRecord catch it, so
// any helper that calls refuse must be reached from one of them.
struct Refused {
    RecordError error;
};

[[noreturn]] void refuse(int line, std::string reason) { throw Refused{{line, std::move(reason)}}; }

// Splits on the space character only; a tab stays inside a word. Runs of spaces collapse, and
// leading or trailing spaces give no empty words: "  3  x 4 " gives "3", "x", "4".
std::vector<std::string_view> words(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && s[i] == ' ') ++i;
        std::size_t j = i;
        while (j < s.size() && s[j] != ' ') ++j;
        if (j > i) out.push_back(s.substr(i, j - i));
        i = j;
    }
    return out;
}

// Uses parseInteger, so an optional sign is allowed ("+5" reads as 5). The bounds are inclusive.
// The error message names the word as written, or the parsed number when it is out of range.
std::int32_t number(std::string_view word, int line, std::int32_t lo = INT32_MIN, std::int32_t hi = INT32_MAX) {
    std::optional<std::int32_t> n = parseInteger(std::string(word));
    if (!n) refuse(line, "\"" + std::string(word) + "\" is not a whole number");
    if (*n < lo || *n > hi)
        refuse(line, std::to_string(*n) + " is not between " + std::to_string(lo) + " and " + std::to_string(hi));
    return *n;
}

// A value's number, refused with the line just read. (Passing lines.number() beside a
// call that reads the line would name either line: the order is the compiler's.)
std::int32_t number(std::string_view word, const Lines& lines, std::int32_t lo = INT32_MIN,
                    std::int32_t hi = INT32_MAX) {
    return number(word, lines.number(), lo, hi);
}

// The rest of a "Key: value" line after its key, which must be there.
std::string_view valueOf(std::optional<std::string_view> line, std::string_view key, int number) {
    // The key must start the line and be followed directly by a colon. Exactly one space after the
    // colon is dropped and any more are kept: "Set:  x" gives " x". A missing line is refused with
    // the number of the last line that was read.
    if (!line) refuse(number, "the record ends before its \"" + std::string(key) + "\" line");
    const std::string prefix = std::string(key) + ":";
    if (!line->starts_with(prefix)) refuse(number, "\"" + std::string(key) + ":\" was expected here");
    std::string_view v = line->substr(prefix.size());
    if (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    return v;
}

// The value of the next line, which must have the key. The line is read before its number
// is taken, so that a refusal names the line at fault, not the one before it.
std::string_view nextValue(Lines& lines, std::string_view key) {
    const std::optional<std::string_view> line = lines.next();
    return valueOf(line, key, lines.number());
}

// "x,y" as a cell of the board.
std::pair<int, int> cellAt(std::string_view word, const RecordHeader& h, int line) {
    // "3,4" gives (3, 4). Each part must lie within the record's own board, from 1 to maxX or
    // maxY; this says nothing about which piece is on that cell.
    std::size_t comma = word.find(',');
    if (comma == std::string_view::npos) refuse(line, "\"" + std::string(word) + "\" is not a cell x,y");
    const int x = number(word.substr(0, comma), line, 1, h.maxX);
    const int y = number(word.substr(comma + 1), line, 1, h.maxY);
    return {x, y};
}

// Replaces the grid with a new one sized from the header. It then reads rows 0..maxY+1, each with
// maxX + 2 numbers of any 32-bit value, under keys such as "Board 0", as putGridRows writes them.
void readGridRows(Lines& lines, const char* name, Grid& grid, int maxX, int maxY) {
    grid = Grid(maxX, maxY);
    for (int y = 0; y <= maxY + 1; ++y) {
        std::string key = std::string(name) + " " + std::to_string(y);
        const std::optional<std::string_view> line = lines.next();
        std::vector<std::string_view> w = words(valueOf(line, key, lines.number()));
        if (w.size() != static_cast<std::size_t>(maxX + 2))
            refuse(lines.number(), "a row of " + std::to_string(maxX + 2) + " values was expected");
        for (int x = 0; x <= maxX + 1; ++x) grid(x, y) = number(w[static_cast<std::size_t>(x)], lines.number());
    }
}

// The line number is the one that holds v, because the caller's value() reads that line before
// this function is called.
bool yesNoValue(std::string_view v, const Lines& lines) {
    const int line = lines.number();
    if (v == "yes") return true;
    if (v == "no") return false;
    refuse(line, "yes or no was expected");
}

// Exactly two whole numbers of any 32-bit value; no range is checked here.
std::pair<int, int> twoNumbers(std::string_view v, const Lines& lines) {
    const int line = lines.number();
    std::vector<std::string_view> w = words(v);
    if (w.size() != 2) refuse(line, "two numbers were expected");
    return {number(w[0], line), number(w[1], line)};
}

// Reads putState's lines in putState's order. The result is stored in record.state only after the
// closing "End" has been checked, so a refusal anywhere in here leaves the record without a state.
void readState(Lines& lines, GameRecord& record) {
    SavedState s;
    Match& m = s.match;
    const int maxX = record.header.maxX, maxY = record.header.maxY;
    auto value = [&lines](std::string_view key) { return nextValue(lines, key); };
    const std::string_view phase = value("Phase");
    if (phase != "placement" && phase != "game") refuse(lines.number(), "placement or game was expected");
    m.PlacementMode = phase == "placement";
    const std::string_view turn = value("Turn");
    const std::optional<Side> side = sideFromWord(turn);
    if (!side) refuse(lines.number(), "player or computer was expected");
    m.PlayerTurn = *side == Side::Player;
    s.handShown = yesNoValue(value("Hand shown"), lines);
    {
        std::vector<std::string_view> w = words(value("Hand"));
        // Two to 4097 words: the count followed by one to 4096 classes. Each class must be 0..127,
        // and the count must lie in 0..size-1. For example, "Hand: 2 5 7 9" gives the list {5, 7,
        // 9} with count 2.
        if (w.size() < 2 || w.size() > 4097) refuse(lines.number(), "the hand's count and its list were expected");
        m.OkiList.clear();
        for (std::size_t i = 1; i < w.size(); ++i) m.OkiList.push_back(number(w[i], lines.number(), 0, 127));
        m.OkiCount = number(w[0], lines.number(), 0, static_cast<std::int32_t>(m.OkiList.size()) - 1);
    }
    m.Selecting = yesNoValue(value("Selecting"), lines);
    std::tie(m.CurX, m.CurY) = twoNumbers(value("Pointer"), lines);
    std::tie(m.HandX, m.HandY) = twoNumbers(value("Hand cell"), lines);
    std::tie(m.SelX, m.SelY) = twoNumbers(value("Selected"), lines);
    std::tie(m.LastX, m.LastY) = twoNumbers(value("Last move"), lines);
    for (std::size_t i = 1; i <= 3; ++i) {
        std::vector<std::string_view> w = words(value("Marker " + std::to_string(i)));
        if (w.size() != 3 || (w[0] != "on" && w[0] != "off"))
            refuse(lines.number(), "on or off and a cell were expected");
        m.MarkOn[i] = w[0] == "on";
        m.MarkX[i] = number(w[1], lines.number());
        m.MarkY[i] = number(w[2], lines.number());
    }
    // Both values are range-checked to 16 bits before the narrowing cast, so the cast can never
    // wrap.
    m.MovingCode = static_cast<std::int16_t>(number(value("Moving code"), lines, INT16_MIN, INT16_MAX));
    m.LastResult = static_cast<std::int16_t>(number(value("Last result"), lines, INT16_MIN, INT16_MAX));
    m.AreaText = std::string(value("Area text"));
    m.ActionText = std::string(value("Action text"));
    m.OutcomeText = std::string(value("Outcome text"));
    m.DetailText = std::string(value("Detail text"));
    {
        std::vector<std::string_view> w = words(value("Opponent"));
        if (w.size() != 6) refuse(lines.number(), "six numbers were expected");
        m.ThinkPhase = number(w[0], lines.number());
        // Both counts are limited to 30, the same bound as a candidate's index below.
        m.CandCount = number(w[1], lines.number(), 0, 30);
        m.TargetCount = number(w[2], lines.number(), 0, 30);
        m.ScanX = number(w[3], lines.number());
        m.ScanY = number(w[4], lines.number());
        m.FruitlessCycles = number(w[5], lines.number(), 0);
    }
    // Reads one line ahead. The candidate lines end at the first line that does not begin with
    // "Candidate ", and that line must be the Generator line.
    std::optional<std::string_view> line = lines.next();
    while (line && line->starts_with("Candidate ")) {
        const std::size_t colon = line->find(':');
        if (colon == std::string_view::npos) refuse(lines.number(), "\"Candidate N:\" was expected");
        // substr(10) skips "Candidate ", so "Candidate 7: ..." gives index 7. A later line with
        // the same index overwrites the earlier one.
        const auto i = static_cast<std::size_t>(number(line->substr(10, colon - 10), lines.number(), 1, 30));
        std::vector<std::string_view> w = words(line->substr(colon + 1));
        if (w.size() != 62) refuse(lines.number(), "a candidate's cell and its 30 + 30 targets were expected");
        CandInfo& c = m.Cand[i];
        c.KomaX = number(w[0], lines.number());
        c.KomaY = number(w[1], lines.number());
        for (std::size_t j = 1; j <= 30; ++j) {
            c.TX[j] = number(w[1 + j], lines.number());
            c.TY[j] = number(w[31 + j], lines.number());
        }
        line = lines.next();
    }
    s.generatorKept = false;
    {
        // Uses the line already read ahead by the candidate loop, not a new one.
        std::string_view v = valueOf(line, "Generator", lines.number());
        if (v != "none") {
            // Limited to 24 bits, the range of an Lcg24 state. generatorKept tells
            // restoreSavedGame to take this generator instead of keeping the game's.
            const std::int32_t state = number(v, lines.number(), 0, 0xFFFFFF);
            m.Rnd = Lcg24(static_cast<std::uint32_t>(state));
            s.generatorKept = true;
        }
    }
    m.GameCount = number(value("Games"), lines, 0);
    readGridRows(lines, "Board", m.BanKoma, maxX, maxY);
    readGridRows(lines, "Reach", m.MoveMap, maxX, maxY);
    readGridRows(lines, "Kept", m.MoveKeep, maxX, maxY);
    s.logHeight = number(value("Log height"), lines, 0, 100000);
    line = lines.next();
    bool first = true;
    // Reads every following "Log:" line, dropping one space after the colon, and joins them with
    // CR LF, the reverse of putState. The first line that is not a log line must be "End".
    while (line && line->starts_with("Log:")) {
        std::string_view l = line->substr(4);
        if (!l.empty() && l.front() == ' ') l.remove_prefix(1);
        if (!first) s.log += "\r\n";
        s.log += l;
        first = false;
        line = lines.next();
    }
    if (first) refuse(lines.number(), "the log's lines were expected");
    if (!line || *line != "End") refuse(lines.number(), "the record ends without its \"End\" line");
    record.state = std::move(s);
}

// Replays one move on the board, as the rules would make it, or says why it cannot be.
void replayMove(Game& g, const MoveRecord& m, std::size_t index, int line) {
    const Side side = m.byPlayer ? Side::Player : Side::Computer;
    const std::string at = "move " + std::to_string(index + 1) + ": ";
    if (g.PlayerTurn != m.byPlayer) refuse(line, at + "it is not the " + std::string(sideWord(side)) + "'s turn");
    const LegalMove move{m.fromX, m.fromY, m.toX, m.toY};
    const KomaCode mover = g.BanKoma(m.fromX, m.fromY), defender = g.BanKoma(m.toX, m.toY);
    if (mover != m.mover)
        refuse(line, at + "the piece on " + std::to_string(m.fromX) + "," + std::to_string(m.fromY) + " is " +
                         cellWord(mover) + ", not " + cellWord(m.mover));
    if (defender != m.defender)
        refuse(line, at + "the cell " + std::to_string(m.toX) + "," + std::to_string(m.toY) + " holds " +
                         cellWord(defender) + ", not " + cellWord(m.defender));
    if (!IsLegalMove(g, side, move)) refuse(line, at + "the rules do not allow this move");
    const std::int16_t outcome = outcomeOf(g, defender, mover);
    if (outcome != m.outcome)
        refuse(line, at + "the table gives " + outcomeWord(outcome) + ", not " + outcomeWord(m.outcome));
    g.BanKoma(m.toX, m.toY) = survivorOf(g, defender, mover);
    g.BanKoma(m.fromX, m.fromY) = 0;
    g.PlayerTurn = !g.PlayerTurn;
}

} // namespace

// ---------------------------------------------------------------------------------------

std::string endingWords(const Ending& ending) {
    // For example, a Player winner with Reason::Landing gives "player landing", which is the form
    // endingFromWords reads back.
    std::string out;
    for (const auto& [w, word] : WinnerWords)
        if (w == ending.winner) out = word;
    for (const auto& [r, word] : ReasonWords)
        if (r == ending.reason) out += " " + std::string(word);
    return out;
}

// Needs exactly two words. Reason::Abandoned is only a placeholder until the second word is
// matched; an unknown word in either place gives nullopt.
std::optional<Ending> endingFromWords(std::string_view text) {
    std::vector<std::string_view> w = words(text);
    if (w.size() != 2) return std::nullopt;
    std::optional<Ending> ending;
    for (const auto& [winner, word] : WinnerWords)
        if (w[0] == word) ending = Ending{winner, Reason::Abandoned};
    if (!ending) return std::nullopt;
    for (const auto& [reason, word] : ReasonWords)
        if (w[1] == word) {
            ending->reason = reason;
            return ending;
        }
    return std::nullopt;
}

// Returns an empty string if EVP_Digest fails. Otherwise it gives lower-case hex, 64 digits for
// SHA-256, which is the form parseRecord requires on the "Set SHA-256" line.
std::string sha256Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
    std::string hex;
    char two[3];
    for (unsigned int i = 0; i < length; ++i) {
        std::snprintf(two, sizeof two, "%02x", digest[i]);
        hex += two;
    }
    return hex;
}

// Converts to local time. An offset of +0900 from strftime becomes "+09:00"; the colon goes two
// characters before the end.
std::string isoTime(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S%z", &local);
    std::string s = buf;
    // strftime writes the offset as +hhmm; ISO 8601's extended form wants +hh:mm.
    if (s.size() >= 5) s.insert(s.size() - 2, ":");
    return s;
}

std::string writeRecord(const GameRecord& record, const KomaDefinition* definition) {
    const RecordHeader& h = record.header;
    std::ostringstream out;
    out << RecordFormat << ' ' << RecordVersion << '\n';
    out << "Set: " << h.set << '\n';
    out << "Set name: " << h.setName << '\n';
    out << "Set SHA-256: " << h.setSha256 << '\n';
    out << "Board: " << h.maxX << " x " << h.maxY << '\n';
    out << "Player: " << h.player << '\n';
    out << "Computer: " << h.computer << '\n';
    out << "First: " << sideWord(h.first) << '\n';
    out << "Started: " << h.started << '\n';
    // An empty end time is written as "-" so the line never ends right after its colon;
    // parseRecord turns "-" back into an empty string.
    out << "Ended: " << (h.ended.empty() ? "-" : h.ended) << '\n';
    out << "Taken back: " << h.takenBack << '\n';
    out << "Result: " << (h.result ? endingWords(*h.result) : "unfinished") << '\n';
    out << "Start:\n";
    for (int y = 1; y <= h.maxY; ++y) {
        for (int x = 1; x <= h.maxX; ++x) out << (x > 1 ? " " : "") << cellWord(record.start(x, y));
        out << '\n';
    }
    out << "Moves: " << record.moves.size() << '\n';
    // Piece names go in a comment after "#", which parseRecord cuts off, so names with spaces
    // cannot break the seven fields. "-" stands for no definition or an empty cell, and "?" for a
    // class outside the table.
    auto nameOf = [definition](KomaCode code) -> std::string {
        if (definition == nullptr || code == 0) return "-";
        const auto k = static_cast<std::size_t>(classOf(code));
        return k < definition->KomaTable.size() ? definition->KomaTable[k].Name : "?";
    };
    for (std::size_t i = 0; i < record.moves.size(); ++i) {
        const MoveRecord& m = record.moves[i];
        // Only the classes are written. Reading recovers each piece's side from the side word: "3
        // computer 4,5 4,6 2 0 advance" is a computer class-2 piece moving onto an empty cell.
        out << i + 1 << ' ' << (m.byPlayer ? "player" : "computer") << ' ' << m.fromX << ',' << m.fromY << ' ' << m.toX
            << ',' << m.toY << ' ' << classOf(m.mover) << ' ' << classOf(m.defender) << ' ' << outcomeWord(m.outcome);
        if (definition != nullptr) out << " # " << nameOf(m.mover) << " " << nameOf(m.defender);
        out << '\n';
    }
    if (record.state) putState(out, *record.state, h.maxX, h.maxY);
    out << "End\n";
    return out.str();
}

// Clears the record first and clears it again on refusal, so the caller never sees a half-filled
// record.
std::optional<RecordError> parseRecord(std::string_view text, GameRecord& record) {
    record = GameRecord{};
    try {
        Lines lines(text);
        auto value = [&lines](std::string_view key) { return nextValue(lines, key); };
        const std::optional<std::string_view> first = lines.next();
        const std::string format = std::string(RecordFormat) + " ";
        // The first line must be the format name, one space and exactly the current version
        // number; any other version is refused.
        if (!first || !first->starts_with(format)) refuse(1, "this is no Taravelle record");
        if (first->substr(format.size()) != std::to_string(RecordVersion))
            refuse(1, "version " + std::string(first->substr(format.size())) + " of the record format is not known");
        RecordHeader& h = record.header;
        h.set = value("Set");
        // The set is stored as a bare file name: it must be non-empty and contain no '/'.
        if (h.set.empty() || h.set.find('/') != std::string::npos)
            refuse(lines.number(), "the set must be a file name without a folder");
        h.setName = value("Set name");
        h.setSha256 = value("Set SHA-256");
        // Only lower-case hex digits are accepted, matching what sha256Hex produces.
        if (h.setSha256.size() != 64 || h.setSha256.find_first_not_of("0123456789abcdef") != std::string::npos)
            refuse(lines.number(), "a SHA-256 of 64 hexadecimal digits was expected");
        {
            std::vector<std::string_view> w = words(value("Board"));
            if (w.size() != 3 || w[1] != "x") refuse(lines.number(), "the board's size was expected, e.g. 11 x 11");
            h.maxX = number(w[0], lines.number(), 1, 64);
            h.maxY = number(w[2], lines.number(), 1, 64);
        }
        h.player = value("Player");
        h.computer = value("Computer");
        const std::optional<Side> firstSide = sideFromWord(value("First"));
        if (!firstSide) refuse(lines.number(), "player or computer was expected");
        h.first = *firstSide;
        h.started = value("Started");
        h.ended = value("Ended");
        if (h.ended == "-") h.ended.clear();
        h.takenBack = number(value("Taken back"), lines, 0);
        {
            std::string_view result = value("Result");
            if (result != "unfinished") {
                h.result = endingFromWords(result);
                if (!h.result) refuse(lines.number(), "\"" + std::string(result) + "\" is no result");
            }
        }
        if (std::optional<std::string_view> start = lines.next(); !start || *start != "Start:")
            refuse(lines.number(), "\"Start:\" was expected");
        record.start = Grid(h.maxX, h.maxY);
        for (int y = 1; y <= h.maxY; ++y) {
            const std::optional<std::string_view> row = lines.next();
            if (!row) refuse(lines.number(), "the record ends inside its starting board");
            std::vector<std::string_view> cells = words(*row);
            if (cells.size() != static_cast<std::size_t>(h.maxX))
                refuse(lines.number(), "a row of " + std::to_string(h.maxX) + " cells was expected");
            for (int x = 1; x <= h.maxX; ++x) {
                std::string_view c = cells[static_cast<std::size_t>(x - 1)];
                if (c == ".") continue;
                if (c.size() < 2 || (c[0] != 'P' && c[0] != 'C'))
                    refuse(lines.number(), "\"" + std::string(c) + "\" is no cell: . P<class> or C<class>");
                // A starting piece's class must be 1..127. Class 0 cannot be a piece here, because
                // "." is the only way to write an empty cell.
                const std::int32_t k = number(c.substr(1), lines.number(), 1, 127);
                record.start(x, y) = k + (c[0] == 'C' ? EnemyFlag : 0);
            }
        }
        // At most a million moves, checked before the vector space is reserved.
        const std::size_t count = static_cast<std::size_t>(number(value("Moves"), lines, 0, 1'000'000));
        record.moves.reserve(count);
        for (std::size_t i = 0; i < count; ++i) {
            std::optional<std::string_view> line = lines.next();
            if (!line) refuse(lines.number(), "the record ends after " + std::to_string(i) + " of its moves");
            std::string_view l = *line;
            // Everything from the first '#' onward is ignored, which drops the piece names
            // writeRecord adds.
            if (std::size_t hash = l.find('#'); hash != std::string_view::npos) l = l.substr(0, hash);
            std::vector<std::string_view> w = words(l);
            if (w.size() != 7)
                refuse(lines.number(), "a move was expected: number, side, from, to, two classes, outcome");
            if (number(w[0], lines.number()) != static_cast<std::int32_t>(i + 1))
                refuse(lines.number(), "move " + std::to_string(i + 1) + " was expected here");
            const std::optional<Side> side = sideFromWord(w[1]);
            if (!side) refuse(lines.number(), "player or computer was expected");
            MoveRecord m;
            m.byPlayer = *side == Side::Player;
            std::tie(m.fromX, m.fromY) = cellAt(w[2], h, lines.number());
            std::tie(m.toX, m.toY) = cellAt(w[3], h, lines.number());
            const std::int32_t mover = number(w[4], lines.number(), 1, 127);
            const std::int32_t defender = number(w[5], lines.number(), 0, 127);
            // The mover belongs to the side that moves. A non-zero defender belongs to the other
            // side: a class-3 defender against a player's move becomes 3 + EnemyFlag, and against
            // a computer's move it stays 3.
            m.mover = mover + (m.byPlayer ? 0 : EnemyFlag);
            m.defender = defender == 0 ? 0 : defender + (m.byPlayer ? EnemyFlag : 0);
            const std::optional<std::int16_t> outcome = outcomeFromWord(w[6]);
            if (!outcome) refuse(lines.number(), "\"" + std::string(w[6]) + "\" is no outcome");
            m.outcome = *outcome;
            record.moves.push_back(m);
        }
        const std::optional<std::string_view> after = lines.next();
        // The state block is optional: either "State:" followed by the state and its own "End", or
        // "End" directly.
        if (after && *after == "State:") {
            readState(lines, record);
        } else if (!after || *after != "End") {
            refuse(lines.number(), "the record ends without its \"End\" line");
        }
        // Nothing may follow "End", not even an empty line: "End\n\n" is refused, while "End\n" is
        // accepted.
        if (lines.next()) refuse(lines.number(), "nothing may follow the \"End\" line");
    } catch (const Refused& r) {
        record = GameRecord{};
        return r.error;
    }
    return std::nullopt;
}

std::optional<RecordError> checkRecord(const GameRecord& record, const KomaDefinition& definition) {
    const RecordHeader& h = record.header;
    // The lines the refusals name: the moves start after the header (12 lines), "Start:",
    // the board's rows and "Moves:".
    const int firstMoveLine = 12 + 1 + h.maxY + 1 + 1;
    try {
        if (h.maxX != definition.MaxX || h.maxY != definition.MaxY)
            refuse(5, "the set's board is " + std::to_string(definition.MaxX) + " x " +
                          std::to_string(definition.MaxY) + ", the record's " + std::to_string(h.maxX) + " x " +
                          std::to_string(h.maxY));
        for (int y = 1; y <= h.maxY; ++y)
            for (int x = 1; x <= h.maxX; ++x)
                if (classOf(record.start(x, y)) > definition.Class)
                    refuse(13 + y, "the set has no class " + std::to_string(classOf(record.start(x, y))));
        // A fresh game under the given definition, starting from the record's board with the
        // recorded first side to move.
        Game g;
        g.adoptDefinition(definition);
        g.BanKoma = record.start;
        g.PlacementMode = false;
        g.PlayerTurn = h.first == Side::Player;
        // How the game stands after a move onto (x, y), as the program decides it then: by
        // the end test, and a player who has nothing to move when his turn comes has lost.
        // (A computer with nothing to move loses when its turn is played, so no move of its
        // can follow.)
        auto endingNow = [&g](int x, int y) -> std::optional<Ending> {
            if (std::optional<Ending> ending = endingAfterMoveTo(g, x, y)) return ending;
            if (g.PlayerTurn && !HasLegalMove(g, Side::Player))
                return Ending{Ending::Winner::Computer, Ending::Reason::NoLegalMove};
            return std::nullopt;
        };
        // The position at the start is tested before any move is made, so a record whose game
        // could not even begin refuses its first move.
        std::optional<Ending> ended = endingNow(0, 0);
        for (std::size_t i = 0; i < record.moves.size(); ++i) {
            const int line = firstMoveLine + static_cast<int>(i);
            // Any move after the rules have ended the game is refused.
            if (ended) refuse(line, "move " + std::to_string(i + 1) + " comes after the game ended");
            const MoveRecord& m = record.moves[i];
            if (classOf(m.mover) > definition.Class || classOf(m.defender) > definition.Class)
                refuse(line, "the set has no class " + std::to_string(std::max(classOf(m.mover), classOf(m.defender))));
            replayMove(g, m, i, line);
            ended = endingNow(m.toX, m.toY);
        }
        // If the moves leave the computer to move with nothing legal, the player has won. This is
        // checked only after the last move.
        if (!ended && !g.PlayerTurn && !HasLegalMove(g, Side::Computer))
            ended = Ending{Ending::Winner::Player, Ending::Reason::NoLegalMove};
        const int resultLine = 12;
        const bool decidedByRules =
            h.result && h.result->reason != Ending::Reason::Resigned && h.result->reason != Ending::Reason::Abandoned;
        // A record without a result is not decided by the rules here. For a rules-decided result,
        // both the winner and the reason must match what the replay reached.
        if (decidedByRules && ended != h.result)
            refuse(resultLine, "the moves do not lead to the result \"" + endingWords(*h.result) + "\"");
        // A game the player resigned or left, or one still going on, may not have ended by the
        // rules; only a computer stuck on its turn may still wait to be told so.
        const bool computerStuck = ended && ended->reason == Ending::Reason::NoLegalMove && !g.PlayerTurn;
        if (!decidedByRules && ended && !computerStuck)
            refuse(resultLine, "the game ended by the rules (" + endingWords(*ended) + ") but the record says \"" +
                                   (h.result ? endingWords(*h.result) : std::string("unfinished")) + "\"");
        if (record.state) {
            Match m = record.state->match;
            // The saved match is checked under the given definition, not under whatever definition
            // fields it may hold.
            static_cast<KomaDefinition&>(m) = definition;
            if (std::string problem = m.inconsistency(); !problem.empty())
                refuse(0, "the saved match does not hold: " + problem);
            // A match saved during placement has a board of its own, so it is not compared with
            // the replay.
            if (!m.PlacementMode) {
                if (!(m.BanKoma == g.BanKoma)) {
                    Grid saved = m.BanKoma, replayed = g.BanKoma;
                    // Cells (0,0) and (0,1) are cleared on both copies before comparing, so
                    // differences there alone do not count.
                    saved(0, 0) = saved(0, 1) = replayed(0, 0) = replayed(0, 1) = 0; // the look-ups' scratch
                    if (!(saved == replayed)) refuse(0, "the saved board is not the one the moves lead to");
                }
                if (m.PlayerTurn != g.PlayerTurn) refuse(0, "the saved turn is not the one the moves give");
            }
        }
    } catch (const Refused& r) {
        return r.error;
    }
    return std::nullopt;
}

// Requires record.state to be present, since it is dereferenced without a check. The game keeps
// its current definition: the whole match is assigned and then the definition is copied back over
// it. The game's own generator is kept unless the record saved one.
void restoreSavedGame(Game& game, const GameRecord& record) {
    const SavedState& state = *record.state;
    RandomSource generator = game.Rnd;
    const KomaDefinition definition = game;
    static_cast<Match&>(game) = state.match;
    static_cast<KomaDefinition&>(game) = definition;
    if (!state.generatorKept) game.Rnd = std::move(generator);
    game.AppliedKomaData = record.header.set;
    game.StartBan = record.start;
    game.History = record.moves;
    game.TakenBack = record.header.takenBack;
    game.txtMsg = state.log;
    game.txtMsgHeight = state.logHeight;
    game.OkiKomaVisible = state.handShown;
}

} // namespace tv
