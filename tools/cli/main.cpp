// SPDX-License-Identifier: GPL-3.0-or-later
// taravelle-cli: the game without a window. Runs the start-up sequence against a scripted
// frontend, then reads one command per line from standard input ('#' starts a comment)
// and prints boxes and state as JSON lines. See `commands` below for what it accepts.
#include "control/enginehost.h"
#include "control/gamekeeper.h"
#include "control/menucommands.h"
#include "control/startup.h"
#include "data/files.h"
#include "data/recordfile.h"
#include "data/settings.h"
#include "dump.h"
#include "game/input.h"
#include "game/joystick.h"
#include "game/play.h"
#include "game/turnloop.h"
#include "json.h"
#include "opponent/think.h"
#include "support/headlessfrontend.h"
#include "ui/pixelscale.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>

namespace {

struct Options {
    std::string dir;
    std::uint32_t seed = 1;
    std::string settings;
    double engineMillis = tv::EngineWallMillis; // the cap on each search of the engine; 0: none
    std::string data; // where games are kept, as the game keeps them in the user's data folder; empty: none
};

// The most main-timer ticks one `tick` command runs: 100,000 ticks are close to three
// hours of the window's time.
constexpr int MaxTickCount = 100000;

int fail(int lineNo, const char* what) {
    std::fprintf(stderr, "taravelle-cli: line %d: %s\n", lineNo, what);
    return 2;
}

// Board and hand positions a command may name. Anything the window can show lies well
// inside, and the pixel arithmetic stays far from overflow.
constexpr int MaxCoordinate = 1000;

// A seed: a whole number from 0 to 4294967295, in decimal digits only.
std::optional<std::uint32_t> parseSeed(const std::string& text) {
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    unsigned long long value = std::stoull(text);
    if (value > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(value);
}

// A whole number from 0 to max, in decimal digits only.
std::optional<int> parseCount(const std::string& text, int max) {
    if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    const int value = std::stoi(text);
    if (value > max) return std::nullopt;
    return value;
}

// A magnification for `png`: a plain decimal number from 0.01 to 8, as whole percent.
std::optional<int> parseScale(const std::string& word) {
    if (word.empty() || word.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
    double value = 0;
    std::istringstream in(word);
    if (!(in >> value) || !in.eof()) return std::nullopt;
    const long percent = std::lround(value * 100);
    if (percent < 1 || percent > tv::MaxScalePercent) return std::nullopt;
    return static_cast<int>(percent);
}

int usage() {
    std::fprintf(
        stderr,
        "usage: taravelle-cli [--dir DIR] [--seed N] [--engine-millis N] [--data DIR] [SETTINGS_PATH] < commands\n");
    return 2;
}

std::string boxJson(const tv::BoxRecord& b) {
    tv::json::Builder box('{');
    box.key("kind").str(b.kind).key("caption").str(b.caption).key("text").str(b.text);
    box.key("buttons").str(b.buttons).key("answer").str(b.answer);
    return "{\"box\":" + box.done() + "}";
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // image plugins (JPEG) need an application object
    Options opt;
    opt.dir = tv::programFolder(QFileInfo(QCoreApplication::applicationFilePath()).absolutePath().toStdString());
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc) {
            opt.dir = argv[++i];
        } else if (a == "--seed" && i + 1 < argc) {
            std::optional<std::uint32_t> seed = parseSeed(argv[++i]);
            if (!seed) {
                std::fprintf(stderr, "taravelle-cli: --seed expects a whole number from 0 to 4294967295, not \"%s\"\n",
                             argv[i]);
                return 2;
            }
            opt.seed = *seed;
        } else if (a == "--data" && i + 1 < argc) {
            opt.data = argv[++i];
        } else if (a == "--engine-millis" && i + 1 < argc) {
            std::optional<int> millis = parseCount(argv[++i], 3600000);
            if (!millis) {
                std::fprintf(stderr,
                             "taravelle-cli: --engine-millis expects a whole number from 0 to 3600000, not \"%s\"\n",
                             argv[i]);
                return 2;
            }
            opt.engineMillis = *millis;
        } else if (a.rfind("--", 0) == 0) {
            return usage();
        } else {
            opt.settings = opt.settings.empty() ? a : opt.settings + " " + a;
        }
    }

    tv::Game game;
    tv::HeadlessFrontend frontend(game);
    tv::EngineHost host(false); // the engine searches within the command that needs it
    // As long as the window lets it think, unless asked otherwise.
    host.computerBudget.wallMillis = opt.engineMillis;
    host.hintBudget.wallMillis = opt.engineMillis;
    frontend.onBox = [](const tv::BoxRecord& b) { std::cout << boxJson(b) << std::endl; };
    tv::StartupOptions startup{opt.dir, "taravelle", opt.settings, opt.seed};
    tv::readUserFolders(startup);
    // With --data the driver keeps games as the window does, and offers an unfinished one at
    // the start; without, it keeps none but still follows the game for `record`.
    tv::GameKeeper keeper(opt.data);
    keeper.engineName = "engine, " + std::to_string(static_cast<long>(opt.engineMillis)) + " ms a move";
    startup.keeper = &keeper;
    // The answers a script gives before its first other command are for the boxes of the
    // start-up (the older version's settings, an unfinished game to go on with).
    std::string line;
    int lineNo = 0;
    std::optional<std::string> pending;
    while (std::getline(std::cin, line)) {
        ++lineNo;
        std::string command = line.substr(0, line.find('#'));
        std::istringstream in(command);
        std::string cmd;
        if (!(in >> cmd)) continue;
        if (cmd != "answer") {
            pending = line;
            break;
        }
        std::string rest;
        std::getline(in >> std::ws, rest);
        frontend.queueAnswer(rest);
    }
    // As the window does, the driver starts on the defaults when no definition set loads.
    tv::Form_Load(game, frontend, startup);
    frontend.WriteBan(); // the window shows the board once before it starts ticking

    while (pending || std::getline(std::cin, line)) {
        if (pending) {
            line = std::move(*pending);
            pending.reset();
        } else {
            ++lineNo;
        }
        if (std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string cmd;
        if (!(in >> cmd)) continue;
        if (cmd == "dump") {
            std::cout << tv::dumpState(game) << std::endl;
        } else if (cmd == "close") {
            tv::Form_Unload(game, frontend);
            return 0;
        } else if (cmd == "move" || cmd == "click" || cmd == "hand") {
            int x = 0, y = 0;
            std::string which = "left";
            if (!(in >> x >> y)) return fail(lineNo, "expects a column and a row");
            if (x < -MaxCoordinate || x > MaxCoordinate || y < -MaxCoordinate || y > MaxCoordinate)
                return fail(lineNo, "expects a column and a row from -1000 to 1000");
            in >> which;
            const int button = which == "left"     ? tv::LeftButton
                               : which == "right"  ? tv::RightButton
                               : which == "middle" ? tv::MiddleButton
                                                   : 0;
            if (button == 0 || (cmd == "hand" && button == tv::MiddleButton)) return fail(lineNo, "unknown button");
            if (cmd == "hand") {
                // Hand cells count from 0; the pointer goes to the cell's centre.
                double px = x * game.XSize + game.XSize / 2, py = y * game.YSize + game.YSize / 2;
                tv::OkiKoma_MouseMove(game, 0, px, py);
                tv::OkiKoma_MouseDown(game, frontend, button, px, py);
            } else {
                double px = (x - 1) * game.XSize + game.XSize / 2, py = (y - 1) * game.YSize + game.YSize / 2;
                tv::BanFR_MouseMove(game, 0, px, py);
                if (cmd == "click") tv::BanFR_MouseDown(game, frontend, button, px, py);
            }
        } else if (cmd == "key") {
            // The keyboard's cursor keys, through the window's own path.
            static const std::map<std::string, tv::CursorKey> keys = {
                {"Left", tv::CursorKey::Left},     {"Right", tv::CursorKey::Right},
                {"Up", tv::CursorKey::Up},         {"Down", tv::CursorKey::Down},
                {"Space", tv::CursorKey::Button1}, {"Return", tv::CursorKey::Button1},
                {"Escape", tv::CursorKey::Button2}};
            std::string name;
            if (!(in >> name) || !keys.count(name))
                return fail(lineNo, "expects a key: Left, Right, Up, Down, Space, Return or Escape");
            tv::CursorKeyPress(game, frontend, keys.at(name));
        } else if (cmd == "menu") {
            std::string name;
            int index = 0;
            if (!(in >> name >> index)) return fail(lineNo, "expects a menu array and an index");
            // A script can only do what a player can: hidden, disabled and missing
            // entries, and those of arrays there are not, cannot be clicked.
            const std::optional<tv::MenuId> array = tv::menuNamed(name);
            if (!array || !game.menus.clickable(*array, index))
                return fail(lineNo, "that menu entry cannot be clicked now");
            tv::menuClick(game, frontend, *array, index);
            host.hintTick(game, frontend); // a hint asked for is searched at once
            if (frontend.closeRequested) {
                tv::Form_Unload(game, frontend);
                return 0;
            }
        } else if (cmd == "tick") {
            int n = 1;
            if (std::string word; in >> word) {
                std::optional<int> count = parseCount(word, MaxTickCount);
                if (!count) return fail(lineNo, "expects a count of ticks from 0 to 100000");
                n = *count;
            }
            for (int i = 0; i < n; ++i) {
                tv::tmrMain_Timer(game, frontend);
                host.hintTick(game, frontend);
                // Between two main ticks the opponent's 1 ms timer fires many times.
                for (int t = 0; t < 100 && game.tmrThinkEnabled; ++t) host.thinkTick(game, frontend);
            }
        } else if (cmd == "think") {
            // The computer's whole turn: main ticks (with the opponent's ticks between
            // them) until the turn comes back to the player.
            int ticks = 0;
            constexpr int MaxTicks = 100000;
            while (!game.PlayerTurn && ticks < MaxTicks) {
                tv::tmrMain_Timer(game, frontend);
                for (int t = 0; t < 100 && game.tmrThinkEnabled; ++t, ++ticks) host.thinkTick(game, frontend);
                ++ticks;
            }
            if (!game.PlayerTurn) return fail(lineNo, "the computer did not move within the bound");
        } else if (cmd == "record") {
            std::string path;
            if (!(in >> path)) return fail(lineNo, "expects a file name");
            std::optional<tv::GameRecord> record = keeper.recordNow(game, false);
            if (!record) return fail(lineNo, "no game is in play");
            if (tv::replaceFileAtomically(path, tv::writeRecord(*record, &game)) != 0)
                return fail(lineNo, "cannot write the record");
        } else if (cmd == "check") {
            // Reads a record and replays it on its set, as the game reads a save.
            std::string path;
            if (!(in >> path)) return fail(lineNo, "expects a file name");
            const tv::RecordFile file = tv::readRecordFile(game.programDir, path);
            tv::json::Builder out('{');
            out.key("ok").boolean(file.fault == tv::RecordFault::None);
            if (file.fault == tv::RecordFault::None)
                out.key("moves")
                    .num(static_cast<std::int64_t>(file.record.moves.size()))
                    .key("result")
                    .str(file.record.header.result ? tv::endingWords(*file.record.header.result) : "-");
            else
                out.key("error").str(file.message);
            std::cout << "{\"check\":" << out.done() << "}" << std::endl;
        } else if (cmd == "history") {
            tv::json::Builder games('[');
            for (const tv::HistoryEntry& e : keeper.history(frontend)) {
                tv::json::Builder entry('{');
                entry.key("file").str(e.path.substr(e.path.rfind('/') + 1)).key("set").str(e.header.set);
                entry.key("started").str(e.header.started).key("moves").num(static_cast<std::int64_t>(e.moves));
                entry.key("result").str(e.header.result ? tv::endingWords(*e.header.result) : "-");
                games.raw(entry.done());
            }
            std::cout << "{\"history\":" << games.done() << "}" << std::endl;
        } else if (cmd == "takeback") {
            if (!tv::takeBack(game)) return fail(lineNo, "no move can be taken back now");
        } else if (cmd == "standings") {
            tv::json::Builder lines('[');
            for (const tv::StandingsLine& l : frontend.standingsLines) {
                tv::json::Builder line('{');
                line.key("text").str(l.text).key("red").boolean(l.red);
                lines.raw(line.done());
            }
            std::cout << "{\"standings\":" << lines.done() << "}" << std::endl;
        } else if (cmd == "png") {
            std::string path;
            if (!(in >> path)) return fail(lineNo, "expects a file name");
            // An optional magnification, as the window's display scale shows the board.
            int percent = 100;
            if (std::string word; in >> word) {
                std::optional<int> p = parseScale(word);
                if (!p) return fail(lineNo, "expects a scale from 0.01 to 8, e.g. 2 or 1.5");
                percent = *p;
            }
            if (!tv::scaledNearest(frontend.renderer.BanFR(), percent).save(QString::fromStdString(path), "PNG"))
                return fail(lineNo, "cannot write the picture");
        } else if (cmd == "answer") {
            std::string rest;
            std::getline(in >> std::ws, rest);
            frontend.queueAnswer(rest);
        } else {
            return fail(lineNo, "unknown command");
        }
    }
    return 0;
}
