// SPDX-License-Identifier: GPL-3.0-or-later
// What the rules need from a person and from the screen, behind one small interface.
// The Qt window implements it with real dialogs; tests and the headless driver use a
// scripted fake that records every box and answers from a queue.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tv {

struct Game;
struct JoyInfo;

enum class MsgButtons { OK, OKCancel, YesNo, YesNoCancel };
enum class MsgIcon { None, Question, Exclamation, Critical, Information };
enum class MsgResult { OK, Cancel, Yes, No };

class Frontend {
  public:
    virtual ~Frontend() = default;

    // A modal message box; returns the pressed button. The caption is used as given
    // (callers pass the program title when the box has no caption of its own).
    virtual MsgResult MsgBox(const std::string& text, MsgButtons buttons, const std::string& caption,
                             MsgIcon icon = MsgIcon::None) = 0;

    // A text prompt; nullopt when cancelled.
    virtual std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                                const std::string& defaultAnswer) = 0;

    // File dialogs for placement files; the empty string when cancelled.
    virtual std::string ShowOpenDlg(const std::string& proposed) = 0;
    virtual std::string ShowSaveDlg(const std::string& proposed) = 0;

    // Loads the three pictures a definition names (piece sheet, field, banner) from the
    // program's folder. A picture that cannot be read is reported through MsgBox and
    // replaced by a plain stand-in of the size the board needs.
    virtual void LoadPictures(const Game& game) = 0;

    // Composes the board (and the hand in placement) from the state and shows it.
    virtual void WriteBan() = 0;

    // Draws frame n of the thinking banner straight onto the visible board.
    virtual void ThinkDisp(int n) = 0;

    // Redraws the standings window with the row of this code's class highlighted.
    virtual void WriteWL(std::int32_t code) = 0;

    // Closes the main window; its close handler saves the settings and ends the program.
    virtual void CloseMainWindow() = 0;

    // Shows or hides the standings window (loading it on first show).
    virtual void ShowStandings(bool visible) = 0;

    // Shows the help: how to play, and the pieces of the set in use.
    virtual void ShowHelp() = 0;

    // The joystick: capture joystick `device` for the main window (0 on success, else
    // 167 unplugged, 6 no driver, 166 not possible, anything else unknown), and read its
    // position into the record (the result is a status the caller may ignore; a failed
    // query leaves the record as it was).
    virtual int JoySetCapture(int device) = 0;
    virtual int JoyGetPosEx(int device, JoyInfo& record) = 0;
};

} // namespace tv
