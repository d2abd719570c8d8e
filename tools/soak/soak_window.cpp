// SPDX-License-Identifier: GPL-3.0-or-later
// soak-window: the real window, its real timers and the search engine's worker, under a
// stream of random input for as long as asked: clicks on the board and the hand, the
// cursor keys and the window's shortcuts, every menu command but the one that quits (the
// strong computer, hints, take-backs, scale and set changes among them), and now and then
// a legal move or a new game, so that games are played through. Boxes and dialogs that
// open are answered or closed at random, other windows that open are closed from time to
// time. Every tick of the 100 ms main timer is timed.
//
//   soak-window [--minutes M] [--seed N] [--late MS]
//
// Prints what it did, the largest delay of a main tick past its 100 ms, and every event
// whose handling held the window longer than MS milliseconds (with what received it and
// the action before it); exits 1 when a tick came more than MS (20) milliseconds late or
// the state broke, 0 otherwise. A crash or a sanitizer's report ends it on its own. Run it
// under a display (Xvfb) or with QT_QPA_PLATFORM=offscreen; scripts/soak runs its
// sanitizer build under Xvfb.
#include "control/gamekeeper.h"
#include "control/menucommands.h"
#include "control/startup.h"
#include "game/menus.h"
#include "game/movement.h"
#include "game/play.h"
#include "support/tempfolder.h"
#include "ui/frmmain.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMenu>
#include <QMenuBar>
#include <QMetaEnum>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

// Every command of the menu bar that can be given now, submenus opened up, except the
// one that ends the program.
void commandsOf(const QList<QAction*>& actions, std::vector<QAction*>& out) {
    for (QAction* a : actions) {
        if (a->isSeparator() || !a->isEnabled() || !a->isVisible()) continue;
        if (QMenu* sub = a->menu()) {
            commandsOf(sub->actions(), out);
            continue;
        }
        if (a->text().startsWith(QStringLiteral("プログラムの終了"))) continue;
        out.push_back(a);
    }
}

// The application with a watch on its event loop: every event handed out by the loop
// itself is timed, and one whose handling held the loop longer than the limit is told with
// what received it. An event whose handling ran an event loop of its own (a box waiting
// for its answer) held nothing, since the timers went on; the nested loop shows in the
// timer events delivered meanwhile.
class WatchedApplication : public QApplication {
  public:
    using QApplication::QApplication;

    double limitMs = 20;
    std::function<std::string()> context; // what the driver did last, and the scale
    long heldEvents = 0;
    double longestHeld = 0;

    bool notify(QObject* receiver, QEvent* event) override {
        if (depth_ > 0) {
            if (event->type() == QEvent::Timer) nestedLoop_ = true;
            ++depth_;
            const bool done = QApplication::notify(receiver, event);
            --depth_;
            return done;
        }
        QElapsedTimer took;
        took.start();
        nestedLoop_ = false;
        ++depth_;
        const int type = event->type();
        const char* className = receiver != nullptr ? receiver->metaObject()->className() : "nothing";
        const bool done = QApplication::notify(receiver, event);
        --depth_;
        const double ms = static_cast<double>(took.nsecsElapsed()) / 1e6;
        if (ms > limitMs && !nestedLoop_) {
            ++heldEvents;
            longestHeld = std::max(longestHeld, ms);
            const char* typeName = QMetaEnum::fromType<QEvent::Type>().valueToKey(type);
            std::fprintf(stderr, "soak-window: a %s event to a %s held the window %.1f ms (%s)\n",
                         typeName != nullptr ? typeName : "?", className, ms, context ? context().c_str() : "");
        }
        return done;
    }

  private:
    int depth_ = 0;
    bool nestedLoop_ = false;
};

} // namespace

int main(int argc, char** argv) {
    WatchedApplication app(argc, argv);
    double minutes = 1;
    unsigned seed = 1;
    double lateLimit = 20;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 < argc && a == "--minutes") {
            minutes = std::atof(argv[++i]);
        } else if (i + 1 < argc && a == "--seed") {
            seed = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        } else if (i + 1 < argc && a == "--late") {
            lateLimit = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: soak-window [--minutes M] [--seed N] [--late MS]\n");
            return 2;
        }
    }

    tv::testing::TempFolder folder("soak-window");
    // Files the commands save where their dialogs propose (the current folder) go there.
    QDir::setCurrent(QString::fromStdString(folder.path().string()));
    tv::GameKeeper keeper(folder.file("data"));
    tv::Game game;
    tv::frmMain window(game);
    window.setKeeper(&keeper);
    tv::StartupOptions options{QCoreApplication::applicationDirPath().toStdString(), "taravelle", folder.file("t.INI"),
                               seed};
    options.keeper = &keeper;
    if (!tv::Form_Load(game, window, options)) return 1;
    window.applyLayout();
    window.WriteBan();
    window.show();
    window.tmrMain().start();

    // The main timer's ticks: the gap between two that follow each other while it runs.
    QElapsedTimer clock;
    clock.start();
    qint64 last = -1;
    double worstGap = 0;
    long ticks = 0, lateTicks = 0;
    std::string lastAction = "nothing yet"; // what the driver did last, told with a late tick
    QObject::connect(&window.tmrMain(), &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        if (last >= 0) {
            const double gap = static_cast<double>(now - last) / 1e6;
            worstGap = std::max(worstGap, gap);
            if (gap - 100.0 > lateLimit) {
                ++lateTicks;
                std::fprintf(stderr, "soak-window: a main tick came %.1f ms late at %.1f s, after %s\n", gap - 100.0,
                             static_cast<double>(now) / 1e9, lastAction.c_str());
            }
        }
        ++ticks;
        last = now;
    });

    app.limitMs = lateLimit;
    app.context = [&] {
        return "after " + lastAction + ", " + (game.PlacementMode ? "placement" : "in play") + ", scale " +
               std::to_string(window.scaleInUse()) + "%";
    };

    std::mt19937 dice(seed);
    auto roll = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(dice); };
    long clicks = 0, keys = 0, commands = 0, moves = 0, boxes = 0, starts = 0;
    std::string broken;
    const qint64 end = static_cast<qint64>(minutes * 60e9);
    const std::vector<int> keyChoices{Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Up, Qt::Key_Down, Qt::Key_Space,
                                      Qt::Key_Return, Qt::Key_Escape, Qt::Key_H,  Qt::Key_F5,   Qt::Key_F1};

    QTimer driver;
    driver.setInterval(25);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (!window.tmrMain().isActive()) last = -1; // a stopped timer owes no tick
        if (clock.nsecsElapsed() >= end || !broken.empty()) {
            driver.stop();
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != &window && w->isVisible()) w->close();
            app.quit();
            return;
        }
        if (QApplication::activeModalWidget() != nullptr || game.handlerDepth != 0) return;
        if (roll(200) == 0) // windows opened by the commands: the help, the standings, replays
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w != &window && w->isVisible() && roll(2) == 0) w->close();

        const int what = roll(100);
        if (what < 30) { // a click on a cell of the board, now and then with the right button
            QWidget* board = window.BanFR();
            const int x = roll(std::max(1, game.MaxX)), y = roll(std::max(1, game.MaxY));
            const QPoint at((2 * x + 1) * board->width() / (2 * std::max(1, game.MaxX)),
                            (2 * y + 1) * board->height() / (2 * std::max(1, game.MaxY)));
            lastAction = "a click on the board";
            QTest::mouseClick(board, roll(8) == 0 ? Qt::RightButton : Qt::LeftButton, {}, at);
            ++clicks;
        } else if (what < 38) { // a click in the hand
            QWidget* hand = window.OkiKoma();
            lastAction = "a click in the hand";
            if (hand->isVisible() && hand->width() > 0 && hand->height() > 0)
                QTest::mouseClick(hand, Qt::LeftButton, {}, QPoint(roll(hand->width()), roll(hand->height())));
            ++clicks;
        } else if (what < 53) { // a key, or one of the window's shortcuts
            const int key = keyChoices[static_cast<std::size_t>(roll(static_cast<int>(keyChoices.size())))];
            const bool control = roll(10) == 0;
            lastAction = (control ? "Ctrl+" : "") + QKeySequence(key).toString().toStdString();
            QTest::keyClick(&window, static_cast<Qt::Key>(key), control ? Qt::ControlModifier : Qt::NoModifier);
            ++keys;
        } else if (what < 68) { // a command of the menu bar
            std::vector<QAction*> all;
            commandsOf(window.menuBar()->actions(), all);
            if (!all.empty()) {
                QAction* command = all[static_cast<std::size_t>(roll(static_cast<int>(all.size())))];
                lastAction = "the command " + command->text().toStdString();
                command->trigger();
                ++commands;
            }
        } else if (game.PlacementMode) { // a new game: the hand at random, either side first
            lastAction = "a new game";
            tv::menuClick(game, window, tv::MenuId::File, tv::FileEntry::RandomPlace);
            tv::menuClick(game, window, tv::MenuId::Conn,
                          roll(2) == 0 ? tv::ConnEntry::StartFirst : tv::ConnEntry::StartSecond);
            window.syncView();
            ++starts;
        } else if (game.PlayerTurn) { // a legal move, so that games get played through
            const std::vector<tv::LegalMove> legal = tv::LegalMoves(game, tv::Side::Player);
            if (!legal.empty()) {
                lastAction = "a move";
                tv::playMove(game, window, tv::Side::Player,
                             legal[static_cast<std::size_t>(roll(static_cast<int>(legal.size())))]);
                window.syncView();
                ++moves;
            }
        }
        if (std::string fault = game.inconsistency(); !fault.empty()) broken = fault;
    });
    // A box or a dialog waits for its answer: give one, or close it. A timer of its own,
    // since a box opened by the driver's command holds the driver's tick until it closes.
    QTimer answerer;
    answerer.setInterval(40);
    QObject::connect(&answerer, &QTimer::timeout, [&] {
        QWidget* box = QApplication::activeModalWidget();
        if (box == nullptr) return;
        ++boxes;
        lastAction = "an answer to " + box->windowTitle().toStdString();
        // Given from the event loop, not from here: an answer may open another box (a file
        // dialog asks before it overwrites), and this timer must stay free to answer that.
        const int answer = roll(4);
        QTimer::singleShot(0, box, [box, answer] {
            if (answer == 0)
                QTest::keyClick(box, Qt::Key_Return);
            else if (answer == 1)
                QTest::keyClick(box, Qt::Key_Escape);
            else
                box->close();
        });
    });
    answerer.start();
    driver.start();
    app.exec();
    app.context = nullptr; // the window and the game go before the application

    std::printf("soak-window: %.1f minutes, seed %u: %ld clicks, %ld keys, %ld menu commands, %ld moves, %ld games "
                "started, %ld boxes answered, %d games played to the end\n",
                static_cast<double>(clock.nsecsElapsed()) / 60e9, seed, clicks, keys, commands, moves, starts, boxes,
                game.GameCount);
    std::printf("main timer: %ld ticks, the longest gap %.1f ms (%.1f ms late; limit %.0f ms), %ld late ticks\n", ticks,
                worstGap, std::max(0.0, worstGap - 100.0), lateLimit, lateTicks);
    std::printf("event loop: %ld events held it over %.0f ms, the longest %.1f ms\n", app.heldEvents, lateLimit,
                app.longestHeld);
    if (!broken.empty()) {
        std::printf("the state broke: %s\n", broken.c_str());
        return 1;
    }
    return lateTicks == 0 ? 0 : 1;
}
