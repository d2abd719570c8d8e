// SPDX-License-Identifier: GPL-3.0-or-later
// For the tests of windows: answering a modal dialog, which runs an event loop of its own.
#pragma once

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <functional>

namespace tv::testing {

// Waits, while a modal dialog runs its own event loop, for a dialog of the given kind to
// come up, and hands it to act, which answers it.
template <class Dialog> void whenShown(std::function<void(Dialog&)> act) {
    auto* poll = new QTimer;
    QObject::connect(poll, &QTimer::timeout, [poll, act] {
        if (auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget())) {
            poll->stop();
            poll->deleteLater();
            act(*dialog);
        }
    });
    poll->start(10);
}

// Chooses a file in a file dialog and accepts it. (Qt's own dialog takes the name being
// typed over a file chosen for it while its name field has the focus.)
inline void chooseFile(QFileDialog& dialog, const QString& path) {
    if (QWidget* typing = dialog.focusWidget()) typing->clearFocus();
    dialog.selectFile(path);
    static_cast<QDialog&>(dialog).accept(); // QFileDialog's own, which checks the name
}

} // namespace tv::testing
