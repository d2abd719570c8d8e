// SPDX-License-Identifier: GPL-3.0-or-later
// The main window: board picture, log and hand, the menu bar built from the menu model,
// and the two timers of the turn loop. It implements the Frontend with Qt's dialogs and
// mirrors the view state of the Game after every event it handles.
#pragma once

#include "control/enginehost.h"
#include "control/gamekeeper.h"
#include "frmhelp.h"
#include "frmhistory.h"
#include "frmreplay.h"
#include "frmwl.h"
#include "game/frontend.h"
#include "game/game.h"
#include "game/menus.h"
#include "picturebox.h"
#include "render.h"
#include "sdljoystick.h"

#include <QMainWindow>
#include <QTimer>

#include <map>
#include <string>

class QAction;
class QMenu;
class QPlainTextEdit;

namespace tv {

class frmMain : public QMainWindow, public Frontend {
  public:
    explicit frmMain(Game& game, QWidget* parent = nullptr);

    // Frontend
    MsgResult MsgBox(const std::string& text, MsgButtons buttons, const std::string& caption,
                     MsgIcon icon = MsgIcon::None) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultAnswer) override;
    std::string ShowOpenDlg(const std::string& proposed) override;
    std::string ShowSaveDlg(const std::string& proposed) override;
    void LoadPictures(const Game& game) override { renderer_.loadPictures(game, *this); }
    void WriteBan() override;
    void WriteWL(std::int32_t code) override;
    void ThinkDisp(int n) override;
    void CloseMainWindow() override { close(); }
    void ShowStandings(bool visible) override;
    void ShowHelp() override;
    int JoySetCapture(int device) override { return joystick_.capture(device); }
    int JoyGetPosEx(int device, JoyInfo& record) override { return joystick_.query(device, record); }

    // Sizes the window and its controls from the layout and shows the state.
    void applyLayout();
    // Brings every widget in line with the view state of the game.
    void syncView();

    // The display scale in use, in percent: the setting, or the screen's for "auto".
    int scaleInUse() const;

    // Who keeps the games, for looking back at them; none: nothing to look back on.
    void setKeeper(GameKeeper* keeper) { keeper_ = keeper; }
    // Opens a replay window: on the game to look back on, or on a record file.
    frmReplay* lookBack();
    frmReplay* openRecord(const std::string& path);
    // Opens (or brings forward) the list of kept games.
    frmHistory* gameRecords();

    BoardRenderer& renderer() { return renderer_; }
    PictureBox* BanFR() { return banFR_; }
    PictureBox* OkiKoma() { return okiKoma_; }
    QPlainTextEdit* txtMsg() { return txtMsg_; }
    QTimer& tmrMain() { return tmrMain_; }
    QTimer& tmrThink() { return tmrThink_; }
    EngineHost& engineHost() { return engine_; }
    frmWL* standingsWindow() { return wl_; }
    frmHelp* helpWindow() { return help_; }

  protected:
    void closeEvent(QCloseEvent* event) override;
    // The arrow keys, Space, Enter and Escape drive the cursor as a joystick would.
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void buildMenus();
    // Moves the window back inside the screen's free area when it no longer fits there.
    void keepOnScreen();
    void syncMenus();
    void menuClicked(MenuId array, int index);
    void tmrMain_Timer();
    // Window pixels per layout pixel: the display scale over the screen's own ratio.
    double zoom() const;

    Game& game_;
    BoardRenderer renderer_;
    SdlJoystick joystick_;
    PictureBox* banFR_;
    PictureBox* okiKoma_;
    QPlainTextEdit* txtMsg_;
    QTimer tmrMain_;
    QTimer tmrThink_;
    std::map<std::pair<MenuId, int>, QAction*> actions_;
    QMenu* infMenu_ = nullptr;
    MenuArray shownInf_;   // the definition-file entries the submenu was last built from
    frmWL* wl_ = nullptr;  // created when first shown, deleted when the player closes it
    Layout applied_;       // the layout the widgets were last sized for
    std::string shownLog_; // the log text the log pane shows
    bool unloaded_ = false;

    frmHelp* help_ = nullptr; // created when first asked for, then kept
    int shownScale_ = 100;    // the display scale the widgets were sized for, in percent
    qreal shownRatio_ = 1;    // and the screen's device pixel ratio then
    EngineHost engine_{true}; // the search engine's worker: the computer at 強い and the hint
    GameKeeper* keeper_ = nullptr;
    frmHistory* history_ = nullptr; // created when first asked for, then kept
};

} // namespace tv
