// SPDX-License-Identifier: GPL-3.0-or-later
#include "frmmain.h"

#include "appicon.h"
#include "control/menucommands.h"
#include "control/startup.h"
#include "data/settings.h"
#include "game/battle.h"
#include "game/help.h"
#include "game/input.h"
#include "game/joystick.h"
#include "game/pieceinfo.h"
#include "game/texts.h"
#include "game/turnloop.h"
#include "pixelscale.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTextCursor>

#include <algorithm>
#include <cmath>

namespace tv {

namespace {

// The log's face at the unmagnified size.
constexpr int LogFontPixels = 11;

// Boxes are written with CR LF line breaks, as they are stored in the log.
QString toDisplay(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// How the window shows an entry's caption: as the menu model has it, with the shortcut
// beside the entries that have one. Our own entries carry an access key of their own.
QString shownCaption(MenuId array, int index, const std::string& caption) {
    struct Extra {
        MenuId array;
        int index;
        const char* added; // put after the caption
    };
    static const Extra extras[] = {
        {MenuId::File, FileEntry::Exit, "\tCtrl+Q"}, {MenuId::Conn, ConnEntry::Exit, "\tCtrl+Q"},
        {MenuId::Conf, ConfEntry::Scale, "(&S)"},    {MenuId::Conf, ConfEntry::Help, "(&H)\tF1"},
        {MenuId::Conf, ConfEntry::Strength, "(&D)"}, {MenuId::Conf, ConfEntry::ReloadSet, "(&R)\tF5"},
        {MenuId::Conn, ConnEntry::Hint, "(&H)\tH"},  {MenuId::Conn, ConnEntry::TakeBack, "(&U)\tCtrl+Z"},
        {MenuId::Conn, ConnEntry::LookBack, "(&R)"}, {MenuId::Conn, ConnEntry::GameRecords, "(&L)"},
    };
    std::string shown = caption;
    for (const Extra& e : extras)
        if (array == e.array && index == e.index) shown += e.added;
    return QString::fromStdString(shown);
}

// A choice of one of our own submenus shows its access key, its number (1 to 9).
QString numberedCaption(int number, const std::string& caption) {
    QString name = QString::fromStdString(caption).replace('&', QStringLiteral("&&"));
    return number <= 9 ? QStringLiteral("&%1 ").arg(number) + name : name;
}

// A definition set's entry shows the set's name as the file gives it; an ampersand in the
// name is shown as it is, not taken for an access key.
QString setCaption(const std::string& caption) {
    return QString::fromStdString(caption).replace('&', QStringLiteral("&&"));
}

// Placement files are offered first; every file stays one choice away.
QString placementFileFilters() {
    return QString::fromUtf8(text::PlacementFilesFilter) + QStringLiteral(";;") +
           QString::fromUtf8(text::AllFilesFilter);
}

} // namespace

frmMain::frmMain(Game& game, QWidget* parent) : QMainWindow(parent), game_(game) {
    setWindowTitle(QString::fromUtf8(text::MainCaption));
    setWindowIcon(applicationIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    banFR_ = new PictureBox(central);
    txtMsg_ = new QPlainTextEdit(central);
    txtMsg_->setReadOnly(true);
    txtMsg_->setUndoRedoEnabled(false); // entries are added at the top, and nothing is undone
    // The log only shows; the keys belong to the cursor.
    txtMsg_->setFocusPolicy(Qt::NoFocus);
    txtMsg_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    txtMsg_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // A compact Japanese UI face, so a report line and its separator fit the narrow log.
    QFont logFont(QStringLiteral("Noto Sans CJK JP"));
    logFont.setPixelSize(LogFontPixels);
    txtMsg_->setFont(logFont);
    okiKoma_ = new PictureBox(central);
    buildMenus();

    banFR_->onMouseMove = [this](int b, double x, double y) { BanFR_MouseMove(game_, b, x, y); };
    banFR_->onMouseDown = [this](int b, double x, double y) {
        BanFR_MouseDown(game_, *this, b, x, y);
        syncView();
    };
    banFR_->toolTipAt = [this](double x, double y) { return pieceTooltip(game_, boardCodeAt(game_, x, y)); };
    okiKoma_->onMouseMove = [this](int b, double x, double y) { OkiKoma_MouseMove(game_, b, x, y); };
    okiKoma_->onMouseDown = [this](int b, double x, double y) {
        OkiKoma_MouseDown(game_, *this, b, x, y);
        syncView();
    };
    okiKoma_->toolTipAt = [this](double x, double y) { return pieceTooltip(game_, handCodeAt(game_, x, y)); };

    // Ctrl+Q quits and F1 opens the help from either menu set, as their entries do; the
    // entries show the keys beside their captions.
    auto shortcut = [this](QKeySequence keys, MenuId array, int index) {
        auto* action = new QAction(this);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        addAction(action);
        connect(action, &QAction::triggered, this, [this, array, index] { menuClicked(array, index); });
    };
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), MenuId::File, FileEntry::Exit);
    shortcut(QKeySequence(Qt::Key_F1), MenuId::Conf, ConfEntry::Help);
    shortcut(QKeySequence(Qt::Key_H), MenuId::Conn, ConnEntry::Hint);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_Z), MenuId::Conn, ConnEntry::TakeBack);
    shortcut(QKeySequence(Qt::Key_F5), MenuId::Conf, ConfEntry::ReloadSet);

    // The window never waits more than a second for the engine, whatever its budget.
    engine_.computerBudget.wallMillis = EngineWallMillis;
    engine_.hintBudget.wallMillis = EngineWallMillis;
    tmrMain_.setInterval(100);
    tmrThink_.setInterval(1);
    connect(&tmrMain_, &QTimer::timeout, this, [this] { tmrMain_Timer(); });
    connect(&tmrThink_, &QTimer::timeout, this, [this] {
        engine_.thinkTick(game_, *this);
        // A phase that does not move shows nothing new; only the move (which switches the
        // opponent's timer off) changes the log, the menus and the timers. A search that
        // has begun on the worker stops the timer until the worker says it is done.
        if (!game_.tmrThinkEnabled || engine_.workerBusy()) syncView();
    });
    // The worker's word that a search has ended arrives on the window's own thread, which
    // picks the result up: the computer's move or the hint.
    engine_.onSearchDone = [this] {
        QMetaObject::invokeMethod(
            this,
            [this] {
                engine_.thinkTick(game_, *this);
                engine_.hintTick(game_, *this);
                syncView();
            },
            Qt::QueuedConnection);
    };
}

void frmMain::buildMenus() {
    QMenuBar* bar = menuBar();
    for (const auto& [index, item] : game_.menus.MenuMain) {
        const std::optional<MenuId> sub = Menus::submenuAt(MenuId::Main, index);
        if (!sub) {
            QAction* a = bar->addAction(shownCaption(MenuId::Main, index, item.caption));
            connect(a, &QAction::triggered, this, [this, i = index] { menuClicked(MenuId::Main, i); });
            actions_[{MenuId::Main, index}] = a;
            continue;
        }
        QMenu* menu = bar->addMenu(shownCaption(MenuId::Main, index, item.caption));
        actions_[{MenuId::Main, index}] = menu->menuAction();
        connect(menu, &QMenu::aboutToShow, this, [this, i = index] { menuClicked(MenuId::Main, i); });
        for (const auto& [subIndex, subItem] : game_.menus.array(*sub)) {
            if (subItem.caption == text::Separator) {
                actions_[{*sub, subIndex}] = menu->addSeparator();
                continue;
            }
            if (const std::optional<MenuId> inner = Menus::submenuAt(*sub, subIndex)) {
                QMenu* innerMenu = menu->addMenu(shownCaption(*sub, subIndex, subItem.caption));
                actions_[{*sub, subIndex}] = innerMenu->menuAction();
                if (*inner == MenuId::Inf) {
                    infMenu_ = innerMenu; // filled from the model whenever its entries change
                    continue;
                }
                int number = 0;
                for (const auto& [innerIndex, innerItem] : game_.menus.array(*inner)) {
                    QAction* a = innerMenu->addAction(numberedCaption(++number, innerItem.caption));
                    connect(a, &QAction::triggered, this, [this, id = *inner, i = innerIndex] { menuClicked(id, i); });
                    actions_[{*inner, innerIndex}] = a;
                }
                continue;
            }
            QAction* a = menu->addAction(shownCaption(*sub, subIndex, subItem.caption));
            connect(a, &QAction::triggered, this, [this, id = *sub, i = subIndex] { menuClicked(id, i); });
            actions_[{*sub, subIndex}] = a;
        }
    }
}

void frmMain::syncMenus() {
    // The definition-file entries have no actions kept here: their submenu is rebuilt below.
    for (const MenuArrayInfo& info : MenuArrays)
        for (const auto& [index, item] : game_.menus.array(info.id)) {
            auto it = actions_.find({info.id, index});
            if (it == actions_.end()) continue;
            QAction* a = it->second;
            a->setVisible(item.visible);
            a->setEnabled(item.enabled);
            bool checkable = item.checked || a->isCheckable();
            a->setCheckable(checkable);
            if (checkable) a->setChecked(item.checked);
        }

    // The definition-file submenu is rebuilt from the model whenever its entries change.
    if (infMenu_ != nullptr && shownInf_ != game_.menus.MenuInf) {
        shownInf_ = game_.menus.MenuInf;
        infMenu_->clear();
        for (const auto& [index, item] : shownInf_) {
            if (item.caption == text::Separator) {
                infMenu_->addSeparator();
                continue;
            }
            QAction* a = infMenu_->addAction(setCaption(item.caption));
            a->setCheckable(true);
            a->setChecked(item.checked);
            connect(a, &QAction::triggered, this, [this, i = index] { menuClicked(MenuId::Inf, i); });
        }
    }
}

int frmMain::scaleInUse() const { return tv::scaleInUse(game_.Scale, devicePixelRatioF()); }

double frmMain::zoom() const { return shownScale_ / 100.0 / shownRatio_; }

void frmMain::applyLayout() {
    const Layout& l = game_.layout;
    applied_ = l;
    shownScale_ = scaleInUse();
    shownRatio_ = devicePixelRatioF();
    // Everything is laid out in the pictures' own pixels and magnified as a whole.
    banFR_->place(QRect(0, 0, l.BanFRWidth, l.BanFRHeight), shownScale_);
    okiKoma_->place(QRect(l.OkiKomaLeft, Layout::OkiKomaTop, Layout::OkiKomaWidth, Layout::OkiKomaHeight), shownScale_);
    QFont logFont = txtMsg_->font();
    logFont.setPixelSize(std::max(1, static_cast<int>(std::lround(LogFontPixels * zoom()))));
    txtMsg_->setFont(logFont);
    // The client area holds the whole board frame and the whole hand beside it; the
    // window frame and the menu bar come on top of it.
    centralWidget()->setFixedSize(scaledRect(QRect(0, 0, l.width - Layout::frameWidth, l.clientHeight), zoom()).size());
    syncView();
    setFixedSize(sizeHint());
    keepOnScreen();
}

void frmMain::keepOnScreen() {
    QScreen* shownOn = screen();
    if (!isVisible() || shownOn == nullptr) return;
    // A window that has grown past the screen's free area moves back into it, its top-left
    // corner last of all, so that the caption and the menus stay within reach.
    const QRect free = shownOn->availableGeometry();
    const QRect frame = frameGeometry();
    const QSize outer =
        size().grownBy(QMargins(geometry().left() - frame.left(), geometry().top() - frame.top(),
                                frame.right() - geometry().right(), frame.bottom() - geometry().bottom()));
    QPoint corner = frame.topLeft();
    corner.setX(std::max(free.left(), std::min(corner.x(), free.left() + free.width() - outer.width())));
    corner.setY(std::max(free.top(), std::min(corner.y(), free.top() + free.height() - outer.height())));
    if (corner != frame.topLeft()) move(corner);
}

void frmMain::WriteWL(std::int32_t code) {
    std::vector<StandingsLine> lines;
    if (wl_ != nullptr && standingsRedraw(game_, code, lines)) wl_->drawLines(lines, standingsLegendLine(game_));
}

void frmMain::ShowStandings(bool visible) {
    if (!visible) {
        if (wl_ != nullptr) wl_->hide(); // kept, with its picture, for the next showing
        return;
    }
    if (wl_ != nullptr) {
        wl_->show();
        return;
    }
    wl_ = new frmWL(this);
    wl_->onUserClose = [this] {
        // Closed by its close box: unloaded, so the next showing draws afresh.
        game_.menus.MenuConf[ConfEntry::Standings].checked = false;
        game_.ShownKoma = 0;
        wl_->deleteLater();
        wl_ = nullptr;
        syncView();
    };
    wl_->show();
    QCoreApplication::processEvents();
    WriteWL(128);
}

void frmMain::ShowHelp() {
    if (help_ == nullptr) help_ = new frmHelp(this);
    // Built afresh each time, as the definition in use may have changed.
    help_->showPage(buildHelp(game_), renderer_.KomaBmp, game_.XSize, game_.YSize);
    help_->show();
    help_->raise();
}

void frmMain::syncView() {
    const Layout& l = game_.layout;
    if (!(l == applied_) || scaleInUse() != shownScale_ || devicePixelRatioF() != shownRatio_) {
        applyLayout(); // a new definition set, the log pane switched, another scale or screen
        return;
    }
    txtMsg_->setGeometry(
        scaledRect(QRect(l.txtMsgLeft, Layout::txtMsgTop, Layout::txtMsgWidth, game_.txtMsgHeight), zoom()));
    if (shownLog_ != game_.txtMsg) {
        const std::string& log = game_.txtMsg;
        // The log grows at its top: when what is shown is the end of the new log, only the
        // new entries are put in, not the whole log of a long game again after every move.
        const std::size_t added = log.size() - std::min(log.size(), shownLog_.size());
        const bool splitsALineEnd = added > 0 && log[added - 1] == '\r' && log[added] == '\n';
        if (!shownLog_.empty() && added > 0 && !splitsALineEnd &&
            log.compare(added, std::string::npos, shownLog_) == 0) {
            QTextCursor top(txtMsg_->document());
            top.insertText(toDisplay(log.substr(0, added)));
        } else {
            txtMsg_->setPlainText(toDisplay(log));
        }
        shownLog_ = log;
        txtMsg_->verticalScrollBar()->setValue(0); // the newest entry is at the top
    }
    okiKoma_->setVisible(game_.OkiKomaVisible);
    // The opponent's timer runs while the computer is to move, but not while the engine's
    // worker searches its move: the worker's word picks that up (or, should a box have
    // kept that word from it, the next tick once the timer runs again).
    const bool thinkTicks = game_.tmrThinkEnabled && !engine_.workerBusy();
    if (thinkTicks != tmrThink_.isActive()) {
        if (thinkTicks)
            tmrThink_.start();
        else
            tmrThink_.stop();
    }
    syncMenus();
}

void frmMain::WriteBan() {
    LookUpRings(game_);
    renderer_.WriteBan(game_);
    banFR_->setImage(renderer_.BanFR());
    if (game_.PlacementMode) okiKoma_->setImage(renderer_.OkiKoma());
}

void frmMain::ThinkDisp(int n) {
    renderer_.ThinkDisp(game_, n);
    banFR_->setImage(renderer_.BanFR());
}

void frmMain::tmrMain_Timer() {
    tv::tmrMain_Timer(game_, *this);
    engine_.hintTick(game_, *this);
    syncView();
}

frmReplay* frmMain::lookBack() {
    if (keeper_ == nullptr) return nullptr;
    LookBack game = keeper_->lookBack(game_);
    frmReplay* replay = nullptr;
    if (game.record)
        replay = new frmReplay(std::move(*game.record), game.definition, game_.programDir, *this, shownScale_, this);
    else if (!game.path.empty())
        replay = frmReplay::open(game.path, game_.programDir, *this, shownScale_, this);
    else
        MsgBox(text::ReplayNothing, MsgButtons::OK, AppTitle, MsgIcon::Information);
    if (replay != nullptr) replay->show();
    return replay;
}

frmReplay* frmMain::openRecord(const std::string& path) {
    frmReplay* replay = frmReplay::open(path, game_.programDir, *this, shownScale_, this);
    if (replay != nullptr) replay->show();
    return replay;
}

frmHistory* frmMain::gameRecords() {
    if (keeper_ == nullptr) return nullptr;
    keeper_->flush(); // a game that has just ended is listed
    if (history_ == nullptr) {
        history_ = new frmHistory(*keeper_, this);
        connect(history_, &frmHistory::replayRequested, this,
                [this](const QString& path) { openRecord(path.toStdString()); });
    } else {
        history_->reload();
    }
    history_->show();
    history_->raise();
    history_->activateWindow();
    return history_;
}

void frmMain::menuClicked(MenuId array, int index) {
    // Looking back opens windows of its own; the game is not touched.
    if (array == MenuId::Conn && (index == ConnEntry::LookBack || index == ConnEntry::GameRecords)) {
        if (!game_.menus.clickable(array, index)) return;
        if (index == ConnEntry::LookBack)
            lookBack();
        else
            gameRecords();
        return;
    }
    menuClick(game_, *this, array, index);
    engine_.hintTick(game_, *this); // a hint asked for starts searching at once
    syncView();
}

void frmMain::keyPressEvent(QKeyEvent* event) {
    std::optional<CursorKey> key;
    switch (event->key()) {
    case Qt::Key_Left: key = CursorKey::Left; break;
    case Qt::Key_Right: key = CursorKey::Right; break;
    case Qt::Key_Up: key = CursorKey::Up; break;
    case Qt::Key_Down: key = CursorKey::Down; break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter: key = CursorKey::Button1; break;
    case Qt::Key_Escape: key = CursorKey::Button2; break;
    default: break;
    }
    if (!key || event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    event->accept();
    // Held down, an arrow walks on; a button acts once per press, as the stick's do.
    const bool step = *key != CursorKey::Button1 && *key != CursorKey::Button2;
    if (event->isAutoRepeat() && !step) return;
    CursorKeyPress(game_, *this, *key);
    syncView();
}

void frmMain::closeEvent(QCloseEvent* event) {
    if (!unloaded_) {
        unloaded_ = true;
        tmrMain_.stop();
        tmrThink_.stop();
        Form_Unload(game_, *this);
    }
    event->accept();
}

MsgResult frmMain::MsgBox(const std::string& text, MsgButtons buttons, const std::string& caption, MsgIcon icon) {
    QMessageBox box(this);
    box.setWindowTitle(QString::fromStdString(caption));
    box.setText(toDisplay(text));
    switch (icon) {
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::Exclamation: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Critical: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    }
    switch (buttons) {
    case MsgButtons::OK: box.setStandardButtons(QMessageBox::Ok); break;
    case MsgButtons::OKCancel: box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel); break;
    case MsgButtons::YesNo: box.setStandardButtons(QMessageBox::Yes | QMessageBox::No); break;
    case MsgButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    switch (box.exec()) {
    case QMessageBox::Cancel: return MsgResult::Cancel;
    case QMessageBox::Yes: return MsgResult::Yes;
    case QMessageBox::No: return MsgResult::No;
    case QMessageBox::Ok: return MsgResult::OK;
    default:
        // Closing the box by its close button counts as its escape button.
        return buttons == MsgButtons::YesNo ? MsgResult::No
               : buttons == MsgButtons::OK  ? MsgResult::OK
                                            : MsgResult::Cancel;
    }
}

std::optional<std::string> frmMain::InputBox(const std::string& prompt, const std::string& title,
                                             const std::string& defaultAnswer) {
    bool ok = false;
    QString answer = QInputDialog::getText(this, QString::fromStdString(title), toDisplay(prompt), QLineEdit::Normal,
                                           QString::fromStdString(defaultAnswer), &ok);
    if (!ok) return std::nullopt;
    return answer.toStdString();
}

std::string frmMain::ShowOpenDlg(const std::string& proposed) {
    return QFileDialog::getOpenFileName(this, QString(), QString::fromStdString(proposed), placementFileFilters())
        .toStdString();
}

std::string frmMain::ShowSaveDlg(const std::string& proposed) {
    return QFileDialog::getSaveFileName(this, QString(), QString::fromStdString(proposed), placementFileFilters())
        .toStdString();
}

} // namespace tv
