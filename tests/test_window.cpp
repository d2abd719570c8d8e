// SPDX-License-Identifier: GPL-3.0-or-later
// The main window under the offscreen platform: real widgets, real mouse events.
#include "control/menucommands.h"
#include "control/startup.h"
#include "data/settings.h"
#include "game/help.h"
#include "game/movement.h"
#include "game/play.h"
#include "game/texts.h"
#include "support/tempfolder.h"
#include "support/whenshown.h"
#include "ui/frmmain.h"
#include "ui/picturebox.h"
#include "ui/pixelscale.h"
#include "ui/qttexts.h"

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHelpEvent>
#include <QImage>
#include <QInputDialog>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolTip>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>

namespace tv {
namespace {

namespace fs = std::filesystem;

constexpr QRgb FieldColour = 0xFF2060A0;
constexpr QRgb ShipColour = 0xFFC03020;

// Fills a program folder with a set of 40-pixel cells, 4 x 4 unless asked otherwise: the
// computer's zone on the first row, the player's on the last two, two ships a side.
void writeProgramFolder(const fs::path& dir, int maxX = 4, int maxY = 4) {
    const std::string zone8(static_cast<std::size_t>(maxX), '8'), zone4(static_cast<std::size_t>(maxX), '4');
    std::ofstream(dir / "easy2.ini", std::ios::binary)
        << "[Taravelle]\r\nBanBitmap=k.bmp\r\nFieldBitmap=f.bmp\r\nThinkBitmap=t.bmp\r\n"
        << "[Ban]\r\nMaxX=" << maxX << "\r\nMaxY=" << maxY << "\r\nY1=" << zone8 << "\r\nY" << maxY - 1 << "=" << zone4
        << "\r\nY" << maxY << "=" << zone4 << "\r\n"
        << "[Koma]\r\nClass=1\r\nStandings0=x\r\nStandings1=o\r\nStandings2=t\r\nStandings3=-\r\nStandings4=?\r\n"
        << "[Koma1]\r\nName=Ship\r\npNumber=2\r\neNumber=2\r\nMove=1\r\nStandings=31\r\n";
    QImage sheet(80, 160, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    for (int row = 2; row < 4; ++row)
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 80; ++x) sheet.setPixel(x, row * 40 + y, 0xFF000000);
    for (int y = 10; y < 30; ++y)
        for (int x = 50; x < 70; ++x) {
            sheet.setPixel(x, y, ShipColour);
            sheet.setPixel(x, 40 + y, ShipColour);
            sheet.setPixel(x, 80 + y, 0xFFFFFFFF);
            sheet.setPixel(x, 120 + y, 0xFFFFFFFF);
        }
    sheet.save(QString::fromStdString((dir / "k.bmp").string()));
    QImage field(maxX * 40, maxY * 40, QImage::Format_RGB32);
    field.fill(FieldColour);
    field.save(QString::fromStdString((dir / "f.bmp").string()));
    QImage banner(440, 27, QImage::Format_RGB32);
    banner.fill(Qt::white);
    banner.save(QString::fromStdString((dir / "t.bmp").string()));
}

// What a test asks of the start beyond the plain one.
struct Opening {
    std::string settings{}; // the settings file's bytes before the start; none when empty
    bool drawBoard = false; // draws the board before the window is shown, as the program does
};

// Starts the window on the program folder, with t.INI there as its settings file, laid
// out and shown.
void openOn(Game& game, frmMain& window, const fs::path& dir, const Opening& opening = {}) {
    if (!opening.settings.empty()) std::ofstream(dir / "t.INI", std::ios::binary) << opening.settings;
    ASSERT_TRUE(Form_Load(game, window, {dir.string(), "taravelle", (dir / "t.INI").string(), 1}));
    window.applyLayout();
    if (opening.drawBoard) window.WriteBan();
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
}

QPoint cellCentre(int x, int y) { return QPoint(1 + (x - 1) * 40 + 20, 1 + (y - 1) * 40 + 20); }

TEST(Window, PlaceAPieceWithTheMouse) {
    const testing::TempFolder tmp("tv-window");
    const fs::path dir = tmp.path();
    writeProgramFolder(dir);
    Game game;
    frmMain window(game);
    ASSERT_NO_FATAL_FAILURE(openOn(game, window, dir, {.drawBoard = true}));

    // The layout around a 4 x 4 board of 40-pixel cells.
    EXPECT_EQ(window.BanFR()->geometry(), QRect(0, 0, 162, 162));
    EXPECT_EQ(window.txtMsg()->geometry(), QRect(168, 0, 191, 159));
    EXPECT_EQ(window.OkiKoma()->geometry(), QRect(168, 160, 190, 282));
    EXPECT_EQ(window.centralWidget()->width(), 168 + 191);
    EXPECT_TRUE(window.txtMsg()->isReadOnly());
    EXPECT_TRUE(window.OkiKoma()->isVisible());
    EXPECT_EQ(window.windowTitle(), QString::fromUtf8("ZELK展示 - Taravelle：Player vs Computer"));

    QTest::mouseMove(window.OkiKoma(), QPoint(21, 21));
    QTest::mouseClick(window.OkiKoma(), Qt::LeftButton, {}, QPoint(21, 21));
    EXPECT_TRUE(game.Selecting);
    EXPECT_EQ(game.SelX, 0);
    QTest::mouseMove(window.BanFR(), cellCentre(2, 4));
    QTest::mouseClick(window.BanFR(), Qt::LeftButton, {}, cellCentre(2, 4));
    EXPECT_EQ(game.BanKoma(2, 4), 1);
    EXPECT_EQ(game.OkiCount, 1);
    EXPECT_FALSE(game.Selecting);

    // The next tick shows the piece over the field.
    window.tmrMain().start();
    QTest::qWait(250);
    const QImage& shown = window.renderer().BanFR();
    EXPECT_EQ(shown.pixel(40 + 20, 120 + 20) | 0xFF000000u, ShipColour);
    EXPECT_EQ(shown.pixel(40 + 3, 120 + 3) | 0xFF000000u, FieldColour);
    EXPECT_EQ(shown.pixel(100, 20) | 0xFF000000u, FieldColour);

    // The standings window: opened from the settings menu, red row for a clicked piece,
    // and closing it by its close box clears the menu's check.
    QAction* standings = nullptr;
    for (QAction* a : window.findChildren<QAction*>())
        if (a->text() == QString::fromUtf8("勝敗表の表示")) standings = a;
    ASSERT_NE(standings, nullptr);
    standings->trigger();
    ASSERT_NE(window.standingsWindow(), nullptr);
    EXPECT_TRUE(window.standingsWindow()->isVisible());
    EXPECT_EQ(game.ShownKoma, 128);
    auto redPixels = [&] {
        const QImage& img = window.standingsWindow()->picture();
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == 0xFF0000;
        return n;
    };
    EXPECT_EQ(redPixels(), 0);
    QTest::mouseClick(window.BanFR(), Qt::LeftButton, {}, cellCentre(2, 4)); // select the ship
    EXPECT_EQ(game.ShownKoma, 1);
    EXPECT_GT(redPixels(), 0);
    QTest::mouseClick(window.BanFR(), Qt::RightButton, {}, cellCentre(2, 4));
    EXPECT_EQ(redPixels(), 0);
    window.standingsWindow()->close();
    QTest::qWait(50);
    EXPECT_FALSE(game.menus.MenuConf[ConfEntry::Standings].checked);
    EXPECT_EQ(game.ShownKoma, 0);
    EXPECT_EQ(window.standingsWindow(), nullptr);

    // Placing the last piece closes the hand and stretches the log.
    QTest::mouseClick(window.OkiKoma(), Qt::LeftButton, {}, QPoint(21, 21));
    QTest::mouseClick(window.BanFR(), Qt::LeftButton, {}, cellCentre(3, 3));
    EXPECT_EQ(game.BanKoma(3, 3), 1);
    EXPECT_FALSE(window.OkiKoma()->isVisible());
    EXPECT_EQ(window.txtMsg()->height(), 160);

    window.close();
    EXPECT_TRUE(fs::exists(dir / "t.INI"));
}

// The keyboard: the arrows walk the cursor, Space and Escape act as the stick's buttons,
// and Ctrl+Q closes the window the normal way, settings and all.
TEST(Window, KeysPlaceAPieceAndCtrlQQuits) {
    const testing::TempFolder tmp("tv-window");
    const fs::path dir = tmp.path();
    writeProgramFolder(dir);
    Game game;
    frmMain window(game);
    ASSERT_NO_FATAL_FAILURE(openOn(game, window, dir));

    // The cursor's frame is on the first cell from the first picture, before any key.
    window.WriteBan();
    EXPECT_EQ(window.renderer().BanFR().pixel(0, 8), paletteColour(14));
    EXPECT_EQ(window.renderer().BanFR().pixel(1, 8), paletteColour(6));
    QTest::keyClick(&window, Qt::Key_Escape); // into the hand
    EXPECT_TRUE(game.JoyInHand);
    QTest::keyClick(&window, Qt::Key_Space); // pick the first piece, back to (1, 1)
    EXPECT_TRUE(game.Selecting);
    for (int i = 0; i < 3; ++i) QTest::keyClick(&window, Qt::Key_Down);
    QTest::keyClick(&window, Qt::Key_Right);
    QTest::keyClick(&window, Qt::Key_Return);
    EXPECT_EQ(game.BanKoma(2, 4), 1);
    EXPECT_EQ(game.OkiCount, 1);

    window.activateWindow(); // shortcuts go to the active window
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_Q, Qt::ControlModifier);
    QTest::qWait(50);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(fs::exists(dir / "t.INI"));
}

// The menus show the game's own captions as they are, the placement menu's trailing blank
// included; the exit entries show their shortcut beside them, and only the entries added
// at the ends of the menus carry access keys of ours. The definition-file submenu lists
// the "*.inf" files by their sets' names, then the standard set below a separator.
TEST(Window, MenusShowTheirCaptionsAsTheyAre) {
    const testing::TempFolder tmp("tv-window");
    const fs::path dir = tmp.path();
    writeProgramFolder(dir);
    std::ofstream(dir / "b.inf", std::ios::binary) << "[Taravelle]\r\nName=North & South\r\n";
    std::ofstream(dir / "a.inf", std::ios::binary)
        << "[Taravelle]\r\nBanBitmap=k.bmp\r\nFieldBitmap=f.bmp\r\nThinkBitmap=t.bmp\r\n[Ban]\r\nMaxX=5\r\n";
    Game game;
    frmMain window(game);
    ASSERT_NO_FATAL_FAILURE(openOn(game, window, dir));

    auto list = [](std::initializer_list<const char*> texts) {
        QStringList out;
        for (const char* t : texts) out << QString::fromUtf8(t);
        return out;
    };
    auto shown = [](const QList<QAction*>& actions) {
        QStringList out;
        for (QAction* a : actions) out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    };
    QList<QMenu*> menus;
    for (QAction* a : window.menuBar()->actions())
        if (a->menu()) menus << a->menu();
    EXPECT_EQ(shown(window.menuBar()->actions()), list({"こま配置(&K)", "ｹﾞｰﾑ(&G)", "設定(&C)", "ゲーム開始(&S)",
                                                        "投了する(&T)", "勝敗表を表示する(&D)", "ゲームモード切替"}));
    ASSERT_EQ(menus.size(), 3);
    EXPECT_EQ(shown(menus[0]->actions()),
              list({"こまの配置情報のロード ", "こまの配置情報のセーブ", "-", "こまのランダム配置(&R)",
                    "こまの配置終了(&E)", "こま配置モードへ戻る(&R)", "-", "プログラムの終了(&E)\tCtrl+Q"}));
    EXPECT_EQ(shown(menus[1]->actions()),
              list({"先攻でゲームを開始(&B)", "後攻でゲームを開始(&A)", "-", "最後に動いたこまのマーキング ・・・(&1)",
                    "最後に動いたこまのマーキング ・・・(&2)", "最後に動いたこまのマーキング ・・・(&3)", "-", "投了",
                    "プログラムの終了(&E)\tCtrl+Q", "-", "ヒント(&H)\tH", "一手戻す(&U)\tCtrl+Z", "-",
                    "対局を振り返る(&R)", "対局の記録(&L)"}));
    EXPECT_EQ(shown(menus[2]->actions()),
              list({"こま定義ファイルの参照", "再起動しないで変更を適用", "-", "勝敗表の表示",
                    "メッセージボックスの表示", "ログウィンドウの表示", "バージョン情報", "-", "表示倍率(&S)",
                    "遊び方とこまの一覧(&H)\tF1", "強さ(&D)", "こま定義ファイルの再読み込み(&R)\tF5"}));

    // Opening the settings menu lists the sets; the one in use is checked.
    emit menus[2]->aboutToShow();
    QMenu* sets = menus[2]->actions().value(0)->menu();
    ASSERT_NE(sets, nullptr);
    EXPECT_EQ(shown(sets->actions()), list({"a.inf", "North && South", "-", "easy2.ini"}));
    QStringList checked;
    for (QAction* a : sets->actions())
        if (a->isChecked()) checked << a->text();
    EXPECT_EQ(checked, list({"easy2.ini"}));
    sets->actions().value(0)->trigger(); // a.inf: five columns
    EXPECT_EQ(game.MaxX, 5);
    EXPECT_EQ(game.KomaData, "a.inf");
    window.close();
}

// The log and the hand stand one above the other beside the board. A board shorter than
// the two of them still gets a client area tall enough to show, and click, the hand's
// last row; the standard 11 x 11 board of 40-pixel cells keeps the window it always had.
TEST(Window, ShowsTheWholeHandBesideAShortBoard) {
    struct Case {
        int maxX, maxY;
        QSize client;
    };
    for (const Case& c : {Case{4, 4, QSize(168 + 191, 442)}, Case{11, 11, QSize(448 + 191, 442)}}) {
        SCOPED_TRACE(c.maxY);
        const testing::TempFolder tmp("tv-window");
        const fs::path dir = tmp.path();
        writeProgramFolder(dir, c.maxX, c.maxY);
        Game game;
        frmMain window(game);
        ASSERT_NO_FATAL_FAILURE(openOn(game, window, dir));

        EXPECT_EQ(window.BanFR()->geometry(), QRect(0, 0, c.maxX * 40 + 2, c.maxY * 40 + 2));
        EXPECT_EQ(window.centralWidget()->size(), c.client);
        EXPECT_TRUE(window.centralWidget()->rect().contains(window.OkiKoma()->geometry()));
        const QPoint lastHandRow = window.OkiKoma()->mapTo(&window, QPoint(21, 6 * 40 + 21));
        EXPECT_EQ(window.childAt(lastHandRow), window.OkiKoma());

        window.close();
    }
}

TEST(Window, CarriesTheProgramsIcon) {
    Game game;
    frmMain window(game);
    EXPECT_EQ(window.windowIcon().availableSizes(),
              QList<QSize>({QSize(48, 48), QSize(64, 64), QSize(128, 128), QSize(256, 256)}));
}

using testing::whenShown;

TEST(Window, QtsOwnButtonsAndDialogsSpeakJapanese) {
    ASSERT_TRUE(installJapaneseQtTexts(*QCoreApplication::instance()));
    Game game;
    frmMain window(game);

    QStringList buttons;
    whenShown<QMessageBox>([&](QMessageBox& box) {
        buttons = {box.button(QMessageBox::Yes)->text(), box.button(QMessageBox::No)->text()};
        box.button(QMessageBox::No)->click();
    });
    EXPECT_EQ(window.MsgBox(text::AskResign, MsgButtons::YesNo, AppTitle, MsgIcon::Question), MsgResult::No);
    EXPECT_EQ(buttons.join('|').toStdString(), "はい(&Y)|いいえ(&N)");

    QString cancel;
    whenShown<QInputDialog>([&](QInputDialog& prompt) {
        QPushButton* button = prompt.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel);
        cancel = button->text();
        button->click();
    });
    EXPECT_EQ(window.InputBox(text::CodePrompt, AppTitle, ""), std::nullopt);
    EXPECT_EQ(cancel.toStdString(), "キャンセル");

    // The placement files' dialogs offer placement files first and every file beside them.
    for (bool save : {false, true}) {
        QString title;
        QStringList filters;
        whenShown<QFileDialog>([&](QFileDialog& dialog) {
            title = dialog.windowTitle();
            filters = dialog.nameFilters();
            filters.prepend(dialog.selectedNameFilter()); // the choice it opens with, then all of them
            dialog.reject();
        });
        EXPECT_EQ(save ? window.ShowSaveDlg(text::PlacementFileName) : window.ShowOpenDlg(text::PlacementFileName), "");
        EXPECT_EQ(title.toStdString(), save ? "名前を付けて保存" : "開く");
        EXPECT_EQ(filters.join('|').toStdString(),
                  "こまの配置情報 (*.pvd)|こまの配置情報 (*.pvd)|すべてのファイル (*)");
    }
}

// The board as the window shows it, inside the box's frame.
QImage shownBoard(frmMain& window, int scale) {
    const QImage& shown = window.BanFR()->shown();
    const int frame = scale / 100;
    return shown.copy(frame, frame, shown.width() - 2 * frame, shown.height() - 2 * frame);
}

// At 100 % the window is laid out and drawn as it always was; at 200 % every figure of the
// layout doubles, the board shows as 2 x 2 blocks of the renderer's pixels, and a click
// lands on the cell whose pixels are under the pointer.
TEST(Window, TheDisplayScaleMagnifiesWhatIsShownAndMapsThePointerBack) {
    const testing::TempFolder tmp("tv-window");
    const fs::path dir = tmp.path();
    writeProgramFolder(dir);
    Game game;
    frmMain window(game);
    ASSERT_NO_FATAL_FAILURE(openOn(game, window, dir, {.settings = "[Taravelle]\r\nScale=100\r\n", .drawBoard = true}));

    EXPECT_EQ(window.scaleInUse(), 100);
    EXPECT_EQ(window.BanFR()->geometry(), QRect(0, 0, 162, 162));
    EXPECT_EQ(window.txtMsg()->font().pixelSize(), 11);
    EXPECT_EQ(shownBoard(window, 100), window.renderer().BanFR().convertToFormat(QImage::Format_RGB32));
    EXPECT_EQ(window.BanFR()->grab().toImage().convertToFormat(QImage::Format_RGB32), window.BanFR()->shown());
    EXPECT_EQ(window.BanFR()->shown().pixel(0, 0), 0xFF404040u); // the one-pixel frame
    const QSize client100 = window.centralWidget()->size();

    QAction* twice = nullptr;
    for (QAction* a : window.findChildren<QAction*>())
        if (a->text() == QStringLiteral("&4 200%")) twice = a;
    ASSERT_NE(twice, nullptr);
    twice->trigger();
    EXPECT_EQ(game.Scale, 200);
    EXPECT_TRUE(twice->isChecked());
    EXPECT_EQ(window.scaleInUse(), 200);
    EXPECT_EQ(window.BanFR()->geometry(), QRect(0, 0, 324, 324));
    EXPECT_EQ(window.txtMsg()->geometry(), QRect(336, 0, 382, 318));
    EXPECT_EQ(window.OkiKoma()->geometry(), QRect(336, 320, 380, 564));
    EXPECT_EQ(window.centralWidget()->size(), client100 * 2);
    EXPECT_EQ(window.txtMsg()->font().pixelSize(), 22);
    EXPECT_EQ(game.layout.width, 168 + 191 + 6); // the game's own figures stay as they are

    window.WriteBan();
    const QImage board = window.renderer().BanFR().convertToFormat(QImage::Format_RGB32);
    const QImage shown = shownBoard(window, 200);
    ASSERT_EQ(shown.size(), board.size() * 2);
    bool blocksEqual = true;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x) blocksEqual &= shown.pixel(x, y) == board.pixel(x / 2, y / 2);
    EXPECT_TRUE(blocksEqual);
    EXPECT_EQ(window.BanFR()->grab().toImage().convertToFormat(QImage::Format_RGB32), window.BanFR()->shown());

    // Pick up a hand piece and put it on cell (2, 4): its first screen column is 2 + 40 * 2.
    QTest::mouseClick(window.OkiKoma(), Qt::LeftButton, {}, QPoint(42, 42));
    EXPECT_TRUE(game.Selecting);
    QTest::mouseClick(window.BanFR(), Qt::LeftButton, {}, QPoint(2 + 80, 2 + 3 * 80));
    EXPECT_EQ(game.BanKoma(2, 4), 1);
    EXPECT_EQ(game.CurX, 2);
    EXPECT_EQ(game.CurY, 4);
    // The screen column just left of it shows cell 1's last pixels.
    QTest::mouseMove(window.BanFR(), QPoint(2 + 80 - 1, 2 + 3 * 80));
    EXPECT_EQ(game.CurX, 1);

    window.close();
    std::ifstream in(dir / "t.INI", std::ios::binary);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("Scale=200\r\n"), std::string::npos);
}

// A window that grows with the display scale moves back inside the screen's free area,
// as far as it fits: its top-left corner never leaves it.
// A picture box repaints only the squares of its picture that changed; what it shows, and
// what reaches the screen, is still the whole picture framed and magnified afresh.
TEST(Window, APictureBoxShowsItsPictureAsComposedAfreshAfterAnyChanges) {
    // The box's picture as it always looked: a grey inside in a dark one-pixel frame, the
    // picture from the inner corner cut at the frame, then magnified.
    auto composed = [](const QImage& picture, QSize design, int scale) {
        QImage framed(design, QImage::Format_RGB32);
        framed.fill(0xFF808080u);
        QPainter p(&framed);
        p.setPen(QColor(0x40, 0x40, 0x40));
        p.drawRect(framed.rect().adjusted(0, 0, -1, -1));
        p.setClipRect(framed.rect().adjusted(1, 1, -1, -1));
        p.drawImage(QPoint(1, 1), picture);
        p.end();
        return scaledNearest(framed, scale);
    };
    std::mt19937 rng(3);
    auto colour = [&rng] { return 0xFF000000u | (rng() & 0xFFFFFFu); };
    struct Case {
        QSize picture, design;
    };
    // The picture fitting the frame, larger than it (cut), and smaller (grey beside it).
    for (const Case& c : {Case{{100, 70}, {102, 72}}, Case{{90, 80}, {70, 60}}, Case{{40, 30}, {80, 64}}}) {
        for (int scale : {100, 150, 300}) {
            SCOPED_TRACE(::testing::Message() << c.picture.width() << "x" << c.picture.height() << " in "
                                              << c.design.width() << "x" << c.design.height() << " at " << scale);
            QWidget top;
            top.resize(400, 300);
            auto* box = new PictureBox(&top);
            box->place(QRect(QPoint(0, 0), c.design), scale);
            QImage picture(c.picture, QImage::Format_RGB32);
            picture.fill(colour());
            box->setImage(picture);
            top.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&top));
            for (int round = 0; round < 12; ++round) {
                // A few cells recoloured, now and then nothing, once the whole picture.
                const int cells = round == 5 ? 0 : round == 9 ? 1000 : static_cast<int>(rng() % 4) + 1;
                for (int i = 0; i < cells; ++i) {
                    const QRect cell(static_cast<int>(rng() % static_cast<unsigned>(c.picture.width())),
                                     static_cast<int>(rng() % static_cast<unsigned>(c.picture.height())),
                                     static_cast<int>(rng() % 20) + 1, static_cast<int>(rng() % 20) + 1);
                    QPainter(&picture).fillRect(cell, QColor::fromRgb(colour()));
                }
                box->setImage(picture);
                ASSERT_EQ(box->shown(), composed(picture, c.design, scale)) << "round " << round;
                QCoreApplication::processEvents();
                const QImage screen = top.screen()
                                          ->grabWindow(top.winId(), 0, 0, box->width(), box->height())
                                          .toImage()
                                          .convertToFormat(QImage::Format_RGB32);
                ASSERT_EQ(screen, box->shown()) << "round " << round;
            }
            // Shown at another scale, it is the same picture magnified anew, on the screen too.
            box->place(QRect(QPoint(0, 0), c.design), 200);
            QCoreApplication::processEvents();
            const QImage screen = top.screen()
                                      ->grabWindow(top.winId(), 0, 0, box->width(), box->height())
                                      .toImage()
                                      .convertToFormat(QImage::Format_RGB32);
            EXPECT_EQ(screen, composed(picture, c.design, 200));
            EXPECT_EQ(box->shown(), composed(picture, c.design, 200));
        }
    }
}

TEST(Window, AWindowGrownByTheScaleStaysOnTheScreen) {
    const testing::TempFolder tmp("tv-window");
    const fs::path dir = tmp.path();
    writeProgramFolder(dir);
    Game game;
    frmMain window(game);
    ASSERT_NO_FATAL_FAILURE(openOn(game, window, dir, {.settings = "[Taravelle]\r\nScale=100\r\n"}));
    const QRect free = window.screen()->availableGeometry();
    auto pick = [&](int scale) {
        for (const auto& [index, item] : game.menus.MenuScale)
            if (item.caption == std::to_string(scale) + "%") menuClick(game, window, MenuId::Scale, index);
        window.syncView();
        QCoreApplication::processEvents();
    };
    for (int scale : {150, 200, 300}) {
        SCOPED_TRACE(scale);
        pick(100);
        // Pushed against the bottom right corner at 100 %.
        window.move(free.right() + 1 - window.frameGeometry().width(),
                    free.bottom() + 1 - window.frameGeometry().height());
        QCoreApplication::processEvents();
        ASSERT_TRUE(free.contains(window.frameGeometry()));
        const QPoint before = window.frameGeometry().topLeft();
        pick(scale);
        ASSERT_EQ(window.scaleInUse(), scale);
        const QRect frame = window.frameGeometry();
        EXPECT_GT(frame.width(), 0);
        EXPECT_LT(frame.left(), before.x());
        EXPECT_EQ(frame.left(), std::max(free.left(), free.right() + 1 - frame.width()));
        EXPECT_EQ(frame.top(), std::max(free.top(), free.bottom() + 1 - frame.height()));
    }
    window.close();
}

// The tooltip a picture box shows for a resting pointer at this point, or "" for none.
// A tooltip fades out a moment after it is asked to go; the last one is let go first.
QString tooltipAt(PictureBox* box, QPoint at) {
    QToolTip::hideText();
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 2000));
    QHelpEvent rest(QEvent::ToolTip, at, box->mapToGlobal(at));
    QApplication::sendEvent(box, &rest);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

TEST(Window, PiecesExplainThemselvesUnderARestingPointer) {
    const testing::TempFolder tmp("tv-window");
    const fs::path dir = tmp.path();
    writeProgramFolder(dir);
    Game game;
    frmMain window(game);
    ASSERT_NO_FATAL_FAILURE(openOn(game, window, dir, {.drawBoard = true}));

    const QString ship = QString::fromUtf8("Ship　移動 1");
    EXPECT_EQ(tooltipAt(window.OkiKoma(), QPoint(21, 21)), ship);
    EXPECT_EQ(tooltipAt(window.OkiKoma(), QPoint(21, 2 * 40 + 21)), QString()); // past the two pieces
    QTest::mouseClick(window.OkiKoma(), Qt::LeftButton, {}, QPoint(21, 21));
    QTest::mouseClick(window.BanFR(), Qt::LeftButton, {}, cellCentre(2, 4));
    game.BanKoma(3, 1) = EnemyFlag + 1;
    EXPECT_EQ(tooltipAt(window.BanFR(), cellCentre(2, 4)), ship);
    EXPECT_EQ(tooltipAt(window.BanFR(), cellCentre(3, 1)), QString::fromUtf8("艦船"));
    EXPECT_EQ(tooltipAt(window.BanFR(), cellCentre(1, 1)), QString());
    window.close();
}

// F1 and the settings menu's last entry open the help: how to play, and a row for each
// class of the set in use with its picture from the piece sheet.
TEST(Window, TheHelpShowsHowToPlayAndThePiecesOfTheSetInUse) {
    const testing::TempFolder tmp("tv-window");
    const fs::path dir = tmp.path();
    writeProgramFolder(dir);
    Game game;
    frmMain window(game);
    ASSERT_NO_FATAL_FAILURE(openOn(game, window, dir));
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    EXPECT_EQ(window.helpWindow(), nullptr);
    QTest::keyClick(&window, Qt::Key_F1);
    ASSERT_NE(window.helpWindow(), nullptr);
    EXPECT_TRUE(window.helpWindow()->isVisible());
    EXPECT_EQ(window.helpWindow()->windowTitle(), QString::fromUtf8("遊び方とこまの一覧"));
    const QString page = window.helpWindow()->browser()->toPlainText();
    for (const char* words : {"目的", "引き分け", "Ship", "なし", "o：攻めた側の勝ち"})
        EXPECT_TRUE(page.contains(QString::fromUtf8(words))) << words;
    const QImage picture = window.helpWindow()
                               ->browser()
                               ->document()
                               ->resource(QTextDocument::ImageResource, QUrl(QStringLiteral("piece:0")))
                               .value<QImage>();
    ASSERT_EQ(picture.size(), QSize(40, 40));
    EXPECT_EQ(picture.pixel(20, 20) | 0xFF000000u, ShipColour);
    EXPECT_EQ(picture.pixel(2, 2) | 0xFF000000u, 0xFFFFFFFFu);

    QAction* help = nullptr;
    for (QAction* a : window.findChildren<QAction*>())
        if (a->text() == QString::fromUtf8("遊び方とこまの一覧(&H)\tF1")) help = a;
    ASSERT_NE(help, nullptr);
    // Opened again on the same set, the page stays where the reader left it; after the set
    // is read again (its pictures loaded anew) it is made afresh, from the top.
    window.helpWindow()->resize(300, 200);
    QCoreApplication::processEvents();
    QScrollBar* scroll = window.helpWindow()->browser()->verticalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    scroll->setValue(scroll->maximum());
    window.helpWindow()->close();
    help->trigger();
    EXPECT_TRUE(window.helpWindow()->isVisible());
    EXPECT_EQ(scroll->value(), scroll->maximum());
    menuClick(game, window, MenuId::Conf, ConfEntry::ReloadSet);
    window.syncView();
    help->trigger();
    EXPECT_EQ(scroll->value(), 0);
    window.helpWindow()->resize(620, 680);
    window.helpWindow()->close();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    // F1 works in the simple menu set too, where the settings menu is hidden.
    window.helpWindow()->close();
    menuClick(game, window, MenuId::Main, MainEntry::SwitchMode);
    window.syncView();
    ASSERT_FALSE(game.menus.MenuMain[MainEntry::Settings].visible);
    QTest::keyClick(&window, Qt::Key_F1);
    EXPECT_TRUE(window.helpWindow()->isVisible());
    window.close();
}

// The standings window keeps its size, 639 x 272, with nothing under its table; what its
// symbols mean is its tooltip.
TEST(Window, TheStandingsWindowKeepsItsSizeAndSaysWhatItsSymbolsMeanInATooltip) {
    const testing::TempFolder tmp("tv-window");
    const fs::path dir = tmp.path();
    writeProgramFolder(dir);
    Game game;
    frmMain window(game);
    ASSERT_NO_FATAL_FAILURE(openOn(game, window, dir));
    menuClick(game, window, MenuId::Conf, ConfEntry::Standings);
    ASSERT_NE(window.standingsWindow(), nullptr);

    EXPECT_EQ(window.standingsWindow()->size(), QSize(639, 272));
    // The header and one class take two lines of 19 pixels, and nothing is drawn below.
    const QImage& img = window.standingsWindow()->picture();
    const QRgb background = img.pixel(img.width() - 1, img.height() - 1);
    int inkAbove = 0, inkBelow = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != background) ++(y < 2 * 19 + 2 ? inkAbove : inkBelow);
    EXPECT_GT(inkAbove, 0);
    EXPECT_EQ(inkBelow, 0);
    EXPECT_EQ(window.standingsWindow()->toolTip().toStdString(), standingsLegendLine(game));
    window.close();
}

// A game begun on a random placement with the player first, the window's timers running.
void startAGame(Game& game, frmMain& window) {
    menuClick(game, window, MenuId::File, FileEntry::RandomPlace);
    menuClick(game, window, MenuId::Conn, ConnEntry::StartFirst);
    window.syncView();
    window.tmrMain().start();
}

// Strength 強い from its submenu, then a game: H frames the engine's hint in bright green
// without moving anything, and after the player's move the engine answers on its worker
// while the window's timers keep running.
TEST(Window, TheHKeyFramesAHintAndTheStrongComputerAnswersFromItsWorker) {
    const testing::TempFolder tmp("tv-window");
    const fs::path dir = tmp.path();
    writeProgramFolder(dir, 4, 6);
    Game game;
    frmMain window(game);
    ASSERT_NO_FATAL_FAILURE(openOn(game, window, dir));

    QAction* strong = nullptr;
    for (QAction* a : window.findChildren<QAction*>())
        if (a->text().contains(QString::fromUtf8("強い"))) strong = a;
    ASSERT_NE(strong, nullptr);
    strong->trigger();
    EXPECT_EQ(game.Strength, StrengthEntry::Strong);
    EXPECT_TRUE(strong->isChecked());

    startAGame(game, window);
    ASSERT_TRUE(game.PlayerTurn);
    const Grid before = game.BanKoma;

    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::keyClick(&window, Qt::Key_H);
    ASSERT_TRUE(QTest::qWaitFor([&] { return game.HintShown; }, 30000));
    EXPECT_TRUE(game.BanKoma == before);
    game.CurX = game.HintFromX;
    game.CurY = game.HintFromY;
    SelectKoma(game, false);
    ASSERT_GT(game.MoveMap(game.HintToX, game.HintToY), 0); // a move the rules allow
    game.Selecting = false;
    window.WriteBan();
    const QImage board = window.renderer().BanFR();
    EXPECT_EQ(board.pixel((game.HintFromX - 1) * 40, (game.HintFromY - 1) * 40), 0xFF00FF00u);
    EXPECT_EQ(board.pixel((game.HintToX - 1) * 40, (game.HintToY - 1) * 40), 0xFF00FF00u);

    // The hinted move, clicked: the hint goes, and the computer answers.
    const QPoint from = cellCentre(game.HintFromX, game.HintFromY), to = cellCentre(game.HintToX, game.HintToY);
    QTest::mouseClick(window.BanFR(), Qt::LeftButton, {}, from);
    EXPECT_FALSE(game.HintShown);
    QTest::mouseClick(window.BanFR(), Qt::LeftButton, {}, to);
    ASSERT_EQ(game.History.size(), 1u);
    ASSERT_TRUE(QTest::qWaitFor([&] { return game.PlayerTurn || game.PlacementMode; }, 30000));
    if (!game.PlacementMode) {
        ASSERT_EQ(game.History.size(), 2u);
        EXPECT_FALSE(game.History[1].byPlayer);
    }
    window.close();
}

// The log shows what the game has logged, newest first, after every move, a take-back and
// a new game alike, though a move only puts its own entries in.
TEST(Window, TheLogShowsTheGamesLogAfterEveryChange) {
    const testing::TempFolder tmp("tv-window");
    writeProgramFolder(tmp.path(), 4, 6);
    Game game;
    frmMain window(game);
    ASSERT_NO_FATAL_FAILURE(openOn(game, window, tmp.path()));
    auto shown = [&] { return window.txtMsg()->toPlainText().toStdString(); };
    auto logged = [&] { return QString::fromStdString(game.txtMsg).replace("\r\n", "\n").toStdString(); };
    for (int round = 0; round < 2; ++round) { // the second game starts from an emptied log
        startAGame(game, window);
        for (int move = 0; move < 12 && !game.PlacementMode; ++move) {
            if (game.PlayerTurn) {
                const std::vector<LegalMove> legal = LegalMoves(game, Side::Player);
                ASSERT_FALSE(legal.empty());
                playMove(game, window, Side::Player, legal[static_cast<std::size_t>(move) % legal.size()]);
                window.syncView();
            } else { // the computer moves on its own timer
                ASSERT_TRUE(QTest::qWaitFor([&] { return game.PlayerTurn || game.PlacementMode; }, 30000));
            }
            ASSERT_EQ(shown(), logged()) << "round " << round << ", move " << move;
            if (move == 6) {
                menuClick(game, window, MenuId::Conn, ConnEntry::TakeBack);
                window.syncView();
                ASSERT_EQ(shown(), logged()) << "after taking back";
            }
        }
        ASSERT_FALSE(game.txtMsg.empty());
        menuClick(game, window, MenuId::File, FileEntry::BackToPlacement);
        window.syncView();
        EXPECT_EQ(shown(), logged());
    }
    window.close();
}

} // namespace
} // namespace tv
