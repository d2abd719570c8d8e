// SPDX-License-Identifier: GPL-3.0-or-later
// A Frontend for tests and the headless tools: it records every box and prompt and
// answers from a queue of scripted answers. It is a stand-in for a person, so it lives
// beside the game rather than in it: the program itself never links it.
#pragma once

#include "game/frontend.h"
#include "game/game.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace tv {

struct BoxRecord {
    std::string kind;    // "msgbox", "prompt", "open" or "save"
    std::string caption; // the box's caption, or the prompt's title
    std::string text;    // the message, or the prompt's question
    std::string buttons; // "OK", "OKCancel", "YesNo", "YesNoCancel"; empty for prompts and dialogs
    std::string answer;  // the button pressed, the text entered, the path chosen; "-" when cancelled
};

class ScriptedFrontend : public Frontend {
  public:
    // Queues the answer to the next box, prompt or dialog: a button name (OK, Cancel,
    // Yes, No), a text or a path; "-" cancels. With nothing queued a box is answered with
    // its first button, and prompts and dialogs are cancelled.
    void queueAnswer(std::string answer) { answers_.push_back(std::move(answer)); }

    MsgResult MsgBox(const std::string& text, MsgButtons buttons, const std::string& caption,
                     MsgIcon icon = MsgIcon::None) override;
    std::optional<std::string> InputBox(const std::string& prompt, const std::string& title,
                                        const std::string& defaultAnswer) override;
    std::string ShowOpenDlg(const std::string& proposed) override;
    std::string ShowSaveDlg(const std::string& proposed) override;
    void LoadPictures(const Game&) override {}
    void WriteBan() override { ++writeBanCount; }
    void WriteWL(std::int32_t code) override { standings.push_back(code); }
    void ThinkDisp(int n) override { bannerFrames.push_back(n); }
    void CloseMainWindow() override { closeRequested = true; }
    void ShowStandings(bool visible) override { standingsShown = visible; }
    void ShowHelp() override { ++helpShown; }
    int JoySetCapture(int) override { return joyCaptureResult; }
    int JoyGetPosEx(int, JoyInfo& record) override;

    std::vector<BoxRecord> boxes;
    int writeBanCount = 0;
    std::vector<std::int32_t> standings; // every standings redraw asked for
    bool closeRequested = false;
    std::vector<int> bannerFrames; // every banner frame drawn
    bool standingsShown = false;
    int helpShown = 0; // how often the help was asked for
    // The joystick: the capture's result code, and the positions the next queries report
    // (once used up, queries fail and leave the record alone).
    int joyCaptureResult = 167;
    std::deque<JoyInfo> joyPositions;
    std::function<void(const BoxRecord&)> onBox; // called for every box as it is answered

  private:
    std::string nextAnswer(const std::string& fallback);
    void record(BoxRecord r);
    std::deque<std::string> answers_;
};

const char* buttonsName(MsgButtons b);
const char* resultName(MsgResult r);

} // namespace tv
