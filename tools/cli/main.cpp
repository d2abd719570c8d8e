// SPDX-License-Identifier: GPL-3.0-or-later
// taravelle-cli: the game without a window. Runs the start-up sequence against a scripted
// frontend, then reads one command per line from standard input ('#' starts a comment)
// and prints boxes and state as JSON lines. See `commands` below for what it accepts.
#include "command.h"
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

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <variant>

namespace {

using tv::cli::Command;
using Kind = Command::Kind;

struct Options {
    std::string dir;
    std::uint32_t seed = 1;
    std::string settings;
    double engineMillis = tv::EngineWallMillis; // the cap on each search of the engine; 0: none
    std::string data; // where games are kept, as the game keeps them in the user's data folder; empty: none
};

int fail(int lineNo, const char* what) {
    std::fprintf(stderr, "taravelle-cli: line %d: %s\n", lineNo, what);
    return 2;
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
            std::optional<std::uint32_t> seed = tv::cli::parseSeed(argv[++i]);
            if (!seed) {
                std::fprintf(stderr, "taravelle-cli: --seed expects a whole number from 0 to 4294967295, not \"%s\"\n",
                             argv[i]);
                return 2;
            }
            opt.seed = *seed;
        } else if (a == "--data" && i + 1 < argc) {
            opt.data = argv[++i];
        } else if (a == "--engine-millis" && i + 1 < argc) {
            std::optional<int> millis = tv::cli::parseCount(argv[++i], 3600000);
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
        const tv::cli::ParsedLine parsed = tv::cli::parseCommand(line);
        if (std::holds_alternative<std::monostate>(parsed)) continue;
        const Command* c = std::get_if<Command>(&parsed);
        if (c == nullptr || c->kind != Kind::Answer) {
            pending = line;
            break;
        }
        frontend.queueAnswer(c->text);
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
        const tv::cli::ParsedLine parsed = tv::cli::parseCommand(line);
        if (std::holds_alternative<std::monostate>(parsed)) continue;
        if (const auto* error = std::get_if<tv::cli::CommandError>(&parsed))
            return fail(lineNo, error->message.c_str());
        const Command& c = std::get<Command>(parsed);
        switch (c.kind) {
        case Kind::Dump: std::cout << tv::dumpState(game) << std::endl; break;
        case Kind::Close: tv::Form_Unload(game, frontend); return 0;
        case Kind::Move:
        case Kind::Click:
        case Kind::Hand:
            if (c.kind == Kind::Hand) {
                // Hand cells count from 0; the pointer goes to the cell's centre.
                double px = c.x * game.XSize + game.XSize / 2, py = c.y * game.YSize + game.YSize / 2;
                tv::OkiKoma_MouseMove(game, 0, px, py);
                tv::OkiKoma_MouseDown(game, frontend, c.button, px, py);
            } else {
                double px = (c.x - 1) * game.XSize + game.XSize / 2, py = (c.y - 1) * game.YSize + game.YSize / 2;
                tv::BanFR_MouseMove(game, 0, px, py);
                if (c.kind == Kind::Click) tv::BanFR_MouseDown(game, frontend, c.button, px, py);
            }
            break;
        case Kind::Key: tv::CursorKeyPress(game, frontend, c.key); break;
        case Kind::Menu:
            // A script can only do what a player can: hidden, disabled and missing entries
            // cannot be clicked.
            if (!game.menus.clickable(c.menu, c.index)) return fail(lineNo, "that menu entry cannot be clicked now");
            tv::menuClick(game, frontend, c.menu, c.index);
            host.hintTick(game, frontend); // a hint asked for is searched at once
            if (frontend.closeRequested) {
                tv::Form_Unload(game, frontend);
                return 0;
            }
            break;
        case Kind::Tick:
            for (int i = 0; i < c.count; ++i) {
                tv::tmrMain_Timer(game, frontend);
                host.hintTick(game, frontend);
                // Between two main ticks the opponent's 1 ms timer fires many times.
                for (int t = 0; t < 100 && game.tmrThinkEnabled; ++t) host.thinkTick(game, frontend);
            }
            break;
        case Kind::Think: {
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
            break;
        }
        case Kind::Record: {
            std::optional<tv::GameRecord> record = keeper.recordNow(game, false);
            if (!record) return fail(lineNo, "no game is in play");
            if (tv::replaceFileAtomically(c.path, tv::writeRecord(*record, &game)) != 0)
                return fail(lineNo, "cannot write the record");
            break;
        }
        case Kind::Check: {
            // Reads a record and replays it on its set, as the game reads a save.
            const tv::RecordFile file = tv::readRecordFile(game.programDir, c.path);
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
            break;
        }
        case Kind::History: {
            tv::json::Builder games('[');
            for (const tv::HistoryEntry& e : keeper.history(frontend)) {
                tv::json::Builder entry('{');
                entry.key("file").str(e.path.substr(e.path.rfind('/') + 1)).key("set").str(e.header.set);
                entry.key("started").str(e.header.started).key("moves").num(static_cast<std::int64_t>(e.moves));
                entry.key("result").str(e.header.result ? tv::endingWords(*e.header.result) : "-");
                games.raw(entry.done());
            }
            std::cout << "{\"history\":" << games.done() << "}" << std::endl;
            break;
        }
        case Kind::Takeback:
            if (!tv::takeBack(game)) return fail(lineNo, "no move can be taken back now");
            break;
        case Kind::Standings: {
            tv::json::Builder lines('[');
            for (const tv::StandingsLine& l : frontend.standingsLines) {
                tv::json::Builder line('{');
                line.key("text").str(l.text).key("red").boolean(l.red);
                lines.raw(line.done());
            }
            std::cout << "{\"standings\":" << lines.done() << "}" << std::endl;
            break;
        }
        case Kind::Png:
            if (!tv::scaledNearest(frontend.renderer.BanFR(), c.percent).save(QString::fromStdString(c.path), "PNG"))
                return fail(lineNo, "cannot write the picture");
            break;
        case Kind::Answer: frontend.queueAnswer(c.text); break;
        }
    }
    return 0;
}
