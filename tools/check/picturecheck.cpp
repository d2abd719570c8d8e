// SPDX-License-Identifier: GPL-3.0-or-later
#include "picturecheck.h"

#include "data/ini.h"
#include "data/komadef.h"

#include <QImage>
#include <QImageReader>
#include <QString>

#include <algorithm>
#include <filesystem>

namespace tv {

namespace {

// One picture the set names: the key in the [AppTitle] section whose line a finding points at, the
// file name, the least width and height the picture must have, and a phrase saying what that size
// is for.
struct Need {
    const char* key;
    std::string name;
    int width, height;
    std::string what; // what the size is for
};

} // namespace

// Finds the highest picture column the piece table uses, builds the three needs from it, then
// checks each file beside the set. The file must be a regular file, must decode, and must be at
// least the needed size. Each failure is one Error finding, and a missing or unreadable file skips
// the size test. Findings come back in the order they were found, not sorted.
std::vector<SetFinding> checkSetPictures(const std::string& path, const KomaDefinition& def) {
    std::vector<SetFinding> found;
    const IniReader ini(path);
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();

    // The piece sheet: a column of XSize pixels for every picture number in use, four rows
    // of YSize (the player's piece, the computer's, and the mask of each).
    int highest = 0;
    // Entry 0 of KomaTable is never scanned, and an entry whose pNumber and eNumber sum to zero is
    // skipped, so its Refer neither widens the sheet nor draws an error.
    for (std::size_t c = 1; c < def.KomaTable.size(); ++c) {
        const KomaInfo& k = def.KomaTable[c];
        if (k.pNumber + k.eNumber == 0) continue;
        // A negative Refer is reported at the Refer line of its [KomaN] section and left out of
        // the highest column.
        if (k.Refer < 0) {
            const std::string s = "Koma" + std::to_string(c);
            found.push_back({path, ini.lineOf(s, "Refer"), SetFinding::Severity::Error,
                             "[" + s + "] Refer = " + std::to_string(k.Refer) + " names no picture column"});
            continue;
        }
        // highest starts at 0, so at least one column is always required. With highest Refer 5 and
        // XSize 40, the piece sheet must be at least 240 pixels wide and 4 × YSize tall.
        highest = std::max(highest, k.Refer);
    }
    // For ThinkBitmap, ImageNumber is clamped at 0 for the width, and the height doubles when
    // Sprite is set. ImageNumber 8, Width 32, Height 32 with Sprite gives 256x64.
    const std::vector<Need> needs{
        {"BanBitmap", def.BanBitmap, (highest + 1) * def.XSize, 4 * def.YSize,
         "columns 0.." + std::to_string(highest) + " of XSize and 4 rows of YSize"},
        {"FieldBitmap", def.FieldBitmap, def.MaxX * def.XSize, def.MaxY * def.YSize, "MaxX x MaxY cells"},
        {"ThinkBitmap", def.ThinkBitmap, std::max(def.ImageNumber, 0) * def.Width, def.Height * (def.Sprite ? 2 : 1),
         std::to_string(def.ImageNumber) + " frames of Width x Height" + (def.Sprite ? " with their masks" : "")},
    };
    for (const Need& n : needs) {
        const int line = ini.lineOf(AppTitle, n.key);
        const std::filesystem::path file = folder / n.name;
        if (!std::filesystem::is_regular_file(file)) {
            found.push_back(
                {path, line, SetFinding::Severity::Error, std::string(n.key) + ": " + n.name + " is missing"});
            continue;
        }
        QImageReader reader(QString::fromStdString(file.string()));
        const QImage img = reader.read();
        if (img.isNull()) {
            found.push_back({path, line, SetFinding::Severity::Error,
                             std::string(n.key) + ": " + n.name +
                                 " cannot be read as a picture: " + reader.errorString().toStdString()});
            continue;
        }
        // Only a lower bound: a larger picture passes.
        if (img.width() < n.width || img.height() < n.height)
            found.push_back({path, line, SetFinding::Severity::Error,
                             std::string(n.key) + ": " + n.name + " is " + std::to_string(img.width()) + "x" +
                                 std::to_string(img.height()) + ", too small for " + n.what + " (" +
                                 std::to_string(n.width) + "x" + std::to_string(n.height) + ")"});
    }
    return found;
}

// Pictures are checked only when the text check yielded a definition; the merged findings are then
// sorted by line. Otherwise the text findings are returned as they came.
std::vector<SetFinding> checkSet(const std::string& path) {
    SetCheck check = checkSetText(path);
    std::vector<SetFinding>& found = check.findings;
    if (check.definition) {
        std::vector<SetFinding> pictures = checkSetPictures(path, *check.definition);
        found.insert(found.end(), pictures.begin(), pictures.end());
        sortByLine(found);
    }
    return found;
}

} // namespace tv
