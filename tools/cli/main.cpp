// taravelle-cli: the game without a window. Runs the start-up sequence against a scripted
// frontend, then reads one command per line from standard input ('#' starts a comment)
// and prints boxes and state as JSON lines. See `commands` below for what it accepts.
#include "data/settings.h"
#include "dump.h"
#include "headlessfrontend.h"
#include "json.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>

namespace {

struct Options {
    std::string dir;
    std::uint32_t seed = 1;
    std::string settings;
};

int usage() {
    std::fprintf(stderr, "usage: taravelle-cli [--dir DIR] [--seed N] [SETTINGS_PATH] < commands\n");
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
    opt.dir = QFileInfo(QCoreApplication::applicationFilePath()).absolutePath().toStdString();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--dir" && i + 1 < argc) {
            opt.dir = argv[++i];
        } else if (a == "--seed" && i + 1 < argc) {
            opt.seed = static_cast<std::uint32_t>(std::stoul(argv[++i]));
        } else if (a.rfind("--", 0) == 0) {
            return usage();
        } else {
            opt.settings = opt.settings.empty() ? a : opt.settings + " " + a;
        }
    }

    tv::Game game;
    tv::HeadlessFrontend frontend(game);
    frontend.onBox = [](const tv::BoxRecord& b) { std::cout << boxJson(b) << std::endl; };
    tv::StartupOptions startup{opt.dir, "taravelle", opt.settings, opt.seed};
    if (!tv::Form_Load(game, frontend, startup)) {
        std::fprintf(stderr, "taravelle-cli: start-up failed\n");
        return 1;
    }

    std::string line;
    int lineNo = 0;
    while (std::getline(std::cin, line)) {
        ++lineNo;
        if (std::size_t hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::string cmd;
        if (!(in >> cmd)) continue;
        if (cmd == "dump") {
            std::cout << tv::dumpState(game) << std::endl;
        } else if (cmd == "close") {
            tv::Form_Unload(game);
            return 0;
        } else if (cmd == "answer") {
            std::string rest;
            std::getline(in >> std::ws, rest);
            frontend.queueAnswer(rest);
        } else {
            std::fprintf(stderr, "taravelle-cli: line %d: unknown command '%s'\n", lineNo, cmd.c_str());
            return 2;
        }
    }
    return 0;
}
