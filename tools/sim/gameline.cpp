// SPDX-License-Identifier: GPL-3.0-or-later
#include "gameline.h"

#include "tools/jsontext.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <fstream>
#include <set>

namespace tv::sim {

using tools::jsonText;

// Writes the run's header as one flat object, with keys in a fixed order, text escaped by jsonText
// and numbers by snprintf; runOf reads these same keys back.
std::string runLine(const RunLine& r) {
    char buf[160];
    std::snprintf(buf, sizeof buf, "\"seed\":%" PRIu32 ",\"games\":%d,\"move_cap\":%d,", r.seed, r.games, r.moveCap);
    std::string s = "{\"set\":\"" + jsonText(r.definition) + "\"," + buf;
    s += "\"player\":\"" + jsonText(r.player) + "\",\"computer\":\"" + jsonText(r.computer) + "\",";
    std::snprintf(buf, sizeof buf, "\"player_playouts\":%d,\"computer_playouts\":%d,\"shard\":%d,\"shards\":%d}",
                  r.playerPlayouts, r.computerPlayouts, r.shard, r.shards);
    return s + buf;
}

std::string gameLine(const GameRecord& g) {
    char buf[200];
    // The signature is printed as 0x and sixteen hex digits, so 255 becomes 0x00000000000000ff,
    // the form gameOf insists on.
    std::snprintf(buf, sizeof buf,
                  "{\"index\":%d,\"seed\":%" PRIu32 ",\"ending\":\"%s\",\"moves\":%d,\"first\":\"%s\","
                  "\"signature\":\"0x%016" PRIx64 "\",",
                  g.index, g.seed, endingName(g.ending), g.moves, g.playerFirst ? "player" : "computer", g.signature);
    // The verdict is free text, so it is escaped and appended outside the fixed buffer.
    return buf + std::string("\"verdict\":\"") + jsonText(g.verdict) + "\"}";
}

namespace {

// Reads one flat JSON object whose values are strings or bare words. A nested object or array
// fails, because bare takes no brackets. Values come back as text: strings unescaped, bare words
// as written.
class Reader {
  public:
    explicit Reader(const std::string& text) : s_(text) {}

    std::optional<std::map<std::string, std::string>> object() {
        std::map<std::string, std::string> values;
        if (!take('{')) return std::nullopt;
        // An empty object {} is accepted and gives an empty map.
        if (!take('}')) {
            do {
                std::optional<std::string> key = string();
                if (!key || !take(':')) return std::nullopt;
                std::optional<std::string> value = peek() == '"' ? string() : bare();
                // A key given twice fails the whole object rather than keeping one value.
                if (!value || values.count(*key) != 0) return std::nullopt;
                values[*key] = *value;
            } while (take(','));
            if (!take('}')) return std::nullopt;
        }
        // Only whitespace may follow the closing brace; any other trailing text fails.
        skipSpace();
        if (i_ != s_.size()) return std::nullopt;
        return values;
    }

  private:
    void skipSpace() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t' || s_[i_] == '\r' || s_[i_] == '\n')) ++i_;
    }
    char peek() {
        // Every take goes through peek, so whitespace is skipped before each token. At the end of
        // the text peek returns '\0'.
        skipSpace();
        return i_ < s_.size() ? s_[i_] : '\0';
    }
    bool take(char c) {
        if (peek() != c) return false;
        ++i_;
        return true;
    }
    // A number, true, false or null, as written.
    std::optional<std::string> bare() {
        skipSpace();
        const std::size_t start = i_;
        while (i_ < s_.size() &&
               (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '-' || s_[i_] == '+' || s_[i_] == '.'))
            ++i_;
        // Characters are gathered loosely, and then the word must be one of the three literals or
        // only digits, signs, dots and e. A word such as 1-2 passes here and is left to number()
        // to refuse.
        const std::string word = s_.substr(start, i_ - start);
        if (word == "true" || word == "false" || word == "null") return word;
        if (word.empty() || word.find_first_not_of("0123456789-+.eE") != std::string::npos) return std::nullopt;
        return word;
    }
    std::optional<std::string> string() {
        if (!take('"')) return std::nullopt;
        std::string out;
        while (i_ < s_.size()) {
            const char c = s_[i_++];
            if (c == '"') return out;
            // Raw control bytes inside a string fail. Bytes of 0x80 and up are copied as they are.
            if (static_cast<unsigned char>(c) < 0x20) return std::nullopt;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (i_ >= s_.size()) return std::nullopt;
            const char e = s_[i_++];
            switch (e) {
            case '"':
            case '\\':
            case '/': out += e; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            case 't': out += '\t'; break;
            case 'u': {
                if (i_ + 4 > s_.size()) return std::nullopt;
                unsigned code = 0;
                for (int k = 0; k < 4; ++k) {
                    const char h = s_[i_++];
                    code <<= 4;
                    if (h >= '0' && h <= '9')
                        code |= static_cast<unsigned>(h - '0');
                    else if (h >= 'a' && h <= 'f')
                        code |= static_cast<unsigned>(h - 'a' + 10);
                    else if (h >= 'A' && h <= 'F')
                        code |= static_cast<unsigned>(h - 'A' + 10);
                    else
                        return std::nullopt;
                }
                if (code >= 0xD800 && code < 0xE000) return std::nullopt; // no surrogates in what we write
                if (code < 0x80) {
                    out += static_cast<char>(code);
                } else if (code < 0x800) {
                    out += static_cast<char>(0xC0 | (code >> 6));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                } else {
                    out += static_cast<char>(0xE0 | (code >> 12));
                    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                    out += static_cast<char>(0x80 | (code & 0x3F));
                }
                break;
            }
            default: return std::nullopt;
            }
        }
        // Running out of text before the closing quote fails.
        return std::nullopt;
    }

    // s_ refers to the caller's text, which must outlive the Reader; readFlatObject uses it for
    // just one call.
    const std::string& s_;
    std::size_t i_ = 0;
};

// A whole number in [lo, hi] (a signature in hexadecimal, with 0x).
template <typename T> bool number(const std::map<std::string, std::string>& o, const char* key, T& out, T lo, T hi) {
    const auto it = o.find(key);
    if (it == o.end()) return false;
    try {
        std::size_t used = 0;
        // Signs are refused by hand, because stoull accepts a leading minus and wraps it. "0x"
        // selects base 16, and stoull in base 16 skips that prefix itself.
        const bool hex = it->second.starts_with("0x");
        if (it->second.empty() || it->second.front() == '-' || it->second.front() == '+') return false;
        const unsigned long long v = std::stoull(it->second, &used, hex ? 16 : 10);
        // used must cover the whole text, so 12abc fails. The bounds are compared after widening,
        // so a shard of 5 with hi 4 fails.
        if (used != it->second.size() || v < static_cast<unsigned long long>(lo) ||
            v > static_cast<unsigned long long>(hi))
            return false;
        out = static_cast<T>(v);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Takes the value as it stands, so a bare number under a text key is accepted as its digits.
bool text(const std::map<std::string, std::string>& o, const char* key, std::string& out) {
    const auto it = o.find(key);
    if (it == o.end()) return false;
    out = it->second;
    return true;
}

std::optional<RunLine> runOf(const std::map<std::string, std::string>& o) {
    RunLine r;
    // Every key is required, and && stops at the first failure. shards is read before shard so
    // that it can be shard's upper bound: with shards 4, a shard of 1 to 4 is accepted.
    if (text(o, "set", r.definition) && number(o, "seed", r.seed, 0u, UINT32_MAX) &&
        number(o, "games", r.games, 0, INT32_MAX) && number(o, "move_cap", r.moveCap, 0, INT32_MAX) &&
        text(o, "player", r.player) && text(o, "computer", r.computer) &&
        number(o, "player_playouts", r.playerPlayouts, 0, INT32_MAX) &&
        number(o, "computer_playouts", r.computerPlayouts, 0, INT32_MAX) &&
        number(o, "shards", r.shards, 1, INT32_MAX) && number(o, "shard", r.shard, 1, r.shards))
        return r;
    return std::nullopt;
}

std::optional<GameRecord> gameOf(const std::map<std::string, std::string>& o) {
    GameRecord g;
    std::string ending, first;
    // The explicit 0x check is needed, because number alone would also take the signature in
    // decimal.
    if (!number(o, "index", g.index, 0, INT32_MAX) || !number(o, "seed", g.seed, 0u, UINT32_MAX) ||
        !text(o, "ending", ending) || !number(o, "moves", g.moves, 0, INT32_MAX) || !text(o, "first", first) ||
        !o.contains("signature") || !o.at("signature").starts_with("0x") ||
        !number(o, "signature", g.signature, std::uint64_t{0}, UINT64_MAX) || !text(o, "verdict", g.verdict))
        return std::nullopt;
    const std::optional<Ending> e = endingNamed(ending);
    // ending must be one of the names endingName gives, and first only player or computer.
    if (!e || (first != "player" && first != "computer")) return std::nullopt;
    g.ending = *e;
    g.playerFirst = first == "player";
    return g;
}

} // namespace

std::optional<std::map<std::string, std::string>> readFlatObject(const std::string& text) {
    return Reader(text).object();
}

std::optional<Ending> endingNamed(const std::string& name) {
    // Tries endingName on each of the seven endings, so it accepts just the names gameLine writes
    // for them.
    for (const Ending e : {Ending::PlayerWins, Ending::ComputerWins, Ending::Draw, Ending::MoveCap, Ending::PlayerStuck,
                           Ending::ComputerStuck, Ending::Refused})
        if (name == endingName(e)) return e;
    return std::nullopt;
}

Merged mergeShards(const std::vector<std::string>& paths) {
    // Each file must open with its shard's run line and then hold only game lines; blank lines are
    // skipped anywhere. The first error stops the merge and is returned in m.error, naming the
    // file and the line.
    Merged m;
    std::optional<RunLine> run;
    std::set<int> shardsSeen;
    std::map<int, GameRecord> games;
    for (const std::string& path : paths) {
        std::ifstream in(path);
        if (!in) {
            m.error = path + ": cannot be read";
            return m;
        }
        std::string line;
        int number = 0;
        // named is reset for each file, so each file needs its own run line; number counts its
        // lines for the messages.
        bool named = false;
        while (std::getline(in, line)) {
            ++number;
            if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
            const std::string where = path + ":" + std::to_string(number) + ": ";
            const auto object = readFlatObject(line);
            if (!object) {
                m.error = where + "not a JSON object";
                return m;
            }
            if (!named) {
                const std::optional<RunLine> r = runOf(*object);
                if (!r) {
                    m.error = where + "not the line of a run";
                    return m;
                }
                // Both copies get shard 1, so the shard is the only field allowed to differ. Every
                // other field, shards included, must match the run line seen first.
                RunLine common = *r, known = run ? *run : *r;
                common.shard = known.shard = 1;
                if (run && !(common == known)) {
                    m.error = where + "a shard of another run";
                    return m;
                }
                // shardsSeen spans all files, so the same shard given in two files fails.
                if (!shardsSeen.insert(r->shard).second) {
                    m.error = where + "shard " + std::to_string(r->shard) + " is there twice";
                    return m;
                }
                // run now holds this file's line, so the game lines below are checked against this
                // shard.
                run = r;
                named = true;
                continue;
            }
            const std::optional<GameRecord> g = gameOf(*object);
            if (!g) {
                m.error = where + "not the line of a game";
                return m;
            }
            // Games are dealt in turn, so index i belongs to shard i % shards + 1: with shards 3,
            // shard 2 holds indexes 1, 4, 7. Messages count games from 1.
            if (g->index >= run->games || g->index % run->shards != run->shard - 1) {
                m.error = where + "game " + std::to_string(g->index + 1) + " is not one of the shard's";
                return m;
            }
            // games spans all files, so an index repeated in another file is caught too.
            if (!games.emplace(g->index, *g).second) {
                m.error = where + "game " + std::to_string(g->index + 1) + " is there twice";
                return m;
            }
        }
        // A file with no run line fails, even if it is empty.
        if (!named) {
            m.error = path + ": no run in it";
            return m;
        }
    }
    // This is reached only when paths is empty.
    if (!run) {
        m.error = "no shard files";
        return m;
    }
    m.run = *run;
    // The merged run is reported as a single shard: shard 1 here, and shards 1 below.
    m.run.shard = 1;
    // Games come out in index order. The first missing index empties the list and fails, and names
    // its shard when no file of that shard was given: index 5 with 4 shards is shard 2. The loop
    // stops at a Refused game, so later indexes need not be present.
    for (int n = 0; n < run->games; ++n) {
        const auto it = games.find(n);
        if (it == games.end()) {
            m.error =
                "game " + std::to_string(n + 1) + " of " + std::to_string(run->games) + " is missing" +
                (shardsSeen.count(n % run->shards + 1) == 0 ? " (shard " + std::to_string(n % run->shards + 1) + "/" +
                                                                  std::to_string(run->shards) + " was not given)"
                                                            : "");
            m.games.clear();
            return m;
        }
        m.games.push_back(it->second);
        if (it->second.ending == Ending::Refused) break; // the whole run plays no game after it
    }
    m.run.shards = 1;
    return m;
}

} // namespace tv::sim
