// SPDX-License-Identifier: GPL-3.0-or-later
#include "scriptedfrontend.h"

namespace tv {

const char* buttonsName(MsgButtons b) {
    switch (b) {
    case MsgButtons::OK: return "OK";
    case MsgButtons::OKCancel: return "OKCancel";
    case MsgButtons::YesNo: return "YesNo";
    case MsgButtons::YesNoCancel: return "YesNoCancel";
    }
    // Reached only for a value outside the listed cases.
    return "OK";
}

const char* resultName(MsgResult r) {
    switch (r) {
    case MsgResult::OK: return "OK";
    case MsgResult::Cancel: return "Cancel";
    case MsgResult::Yes: return "Yes";
    case MsgResult::No: return "No";
    }
    return "OK";
}

// Answers are used first in, first out, in the order the boxes come up.
std::string ScriptedFrontend::nextAnswer(const std::string& fallback) {
    if (answers_.empty()) return fallback;
    std::string a = std::move(answers_.front());
    answers_.pop_front();
    return a;
}

void ScriptedFrontend::record(BoxRecord r) {
    boxes.push_back(r);
    // The callback runs after the record is stored, so it sees the box already in `boxes`.
    if (onBox) onBox(boxes.back());
}

MsgResult ScriptedFrontend::MsgBox(const std::string& text, MsgButtons buttons, const std::string& caption, MsgIcon) {
    // The buttons a box offers, first one being the answer when nothing is queued.
    std::vector<MsgResult> offered;
    switch (buttons) {
    case MsgButtons::OK: offered = {MsgResult::OK}; break;
    case MsgButtons::OKCancel: offered = {MsgResult::OK, MsgResult::Cancel}; break;
    case MsgButtons::YesNo: offered = {MsgResult::Yes, MsgResult::No}; break;
    case MsgButtons::YesNoCancel: offered = {MsgResult::Yes, MsgResult::No, MsgResult::Cancel}; break;
    }
    // The default is the first offered button. A queued answer that names no offered button keeps
    // that default: "No" on OKCancel gives OK, and "-" on YesNo gives Yes, since "-" maps only to
    // an offered Cancel. The record holds the resulting button, not the queued text.
    std::string wanted = nextAnswer(resultName(offered.front()));
    MsgResult result = offered.front();
    for (MsgResult r : offered) {
        if (wanted == resultName(r) || (wanted == "-" && r == MsgResult::Cancel)) result = r;
    }
    record({"msgbox", caption, text, buttonsName(buttons), resultName(result)});
    return result;
}

std::optional<std::string> ScriptedFrontend::InputBox(const std::string& prompt, const std::string& title,
                                                      const std::string&) {
    // An empty queue or "-" cancels; any other text is returned as it is, even an empty one. The
    // default answer is ignored.
    std::string a = nextAnswer("-");
    record({"prompt", title, prompt, "", a});
    if (a == "-") return std::nullopt;
    return a;
}

std::string ScriptedFrontend::ShowOpenDlg(const std::string&) {
    std::string a = nextAnswer("-");
    record({"open", "", "", "", a});
    // A cancelled dialog comes back as an empty path.
    return a == "-" ? std::string() : a;
}

std::string ScriptedFrontend::ShowSaveDlg(const std::string&) {
    std::string a = nextAnswer("-");
    record({"save", "", "", "", a});
    return a == "-" ? std::string() : a;
}

int ScriptedFrontend::JoyGetPosEx(int, JoyInfo& record) {
    // With no positions queued, the query fails with the same code that joyCaptureResult starts
    // at, and the record is left as it was.
    if (joyPositions.empty()) return 167;
    record = joyPositions.front();
    joyPositions.pop_front();
    return 0;
}

} // namespace tv
