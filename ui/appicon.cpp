// SPDX-License-Identifier: GPL-3.0-or-later
#include "appicon.h"

namespace tv {

QIcon applicationIcon() {
    QIcon icon;
    // One resource picture per size, 48 to 256 pixels, gathered into a single icon.
    for (int size : {48, 64, 128, 256}) icon.addFile(QStringLiteral(":/icons/taravelle-%1.png").arg(size));
    return icon;
}

} // namespace tv
