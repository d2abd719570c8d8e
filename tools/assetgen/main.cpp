// SPDX-License-Identifier: GPL-3.0-or-later
// taravelle-assetgen SRCDIR OUTDIR
//
// For every definition source in SRCDIR (*.ini and *.inf, UTF-8), writes the definition
// file into OUTDIR in CP932 with CRLF line ends, loads it back through the game's own
// loader, and draws the three pictures it names from what was loaded: the piece sheet,
// the field image and the thinking banner. Then draws the program's icon into OUTDIR/icons.
// The same sources always give the same files.
#include "banner.h"
#include "field.h"
#include "icon.h"
#include "setsource.h"
#include "sprites.h"

#include "data/komadef.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool save(const QImage& image, const fs::path& path, const char* format, int quality = -1) {
    if (!image.save(QString::fromStdString(path.string()), format, quality)) {
        std::fprintf(stderr, "%s: cannot be written\n", path.string().c_str());
        return false;
    }
    std::printf("  %s\n", path.filename().string().c_str());
    return true;
}

bool generate(const fs::path& source, const fs::path& outDir) {
    std::string error;
    std::optional<assetgen::SetSource> src = assetgen::readSetSource(source.string(), error);
    const fs::path definitionPath = outDir / source.filename();
    if (!src || !assetgen::writeDefinition(*src, definitionPath.string(), error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return false;
    }
    std::printf("%s\n", source.filename().string().c_str());

    tv::KomaDefinition def;
    if (std::optional<tv::LoadError> failed = tv::readKomaDefinition(definitionPath.string(), def)) {
        std::fprintf(stderr, "%s\n", failed->message.c_str());
        return false;
    }
    std::optional<QImage> sprites = assetgen::renderSpriteSheet(def, src->pictures, error);
    std::optional<QImage> banner = sprites ? assetgen::renderBanner(def, src->bannerText, error) : std::nullopt;
    if (!sprites || !banner) {
        std::fprintf(stderr, "%s: %s\n", source.filename().string().c_str(), error.c_str());
        return false;
    }
    return save(*sprites, outDir / def.BanBitmap, "BMP") &&
           save(assetgen::renderField(def, src->sea), outDir / def.FieldBitmap, "JPG", 90) &&
           save(*banner, outDir / def.ThinkBitmap, "BMP");
}

// The program's icon at the sizes a desktop asks for, into OUTDIR/icons.
bool generateIcons(const fs::path& outDir) {
    std::printf("icons\n");
    const fs::path dir = outDir / "icons";
    std::error_code ec;
    fs::create_directories(dir, ec);
    for (int size : {48, 64, 128, 256})
        if (!save(assetgen::renderIcon(size), dir / ("taravelle-" + std::to_string(size) + ".png"), "PNG"))
            return false;
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: taravelle-assetgen SRCDIR OUTDIR\n");
        return 2;
    }
    const fs::path srcDir = argv[1], outDir = argv[2];
    std::vector<fs::path> sources;
    std::error_code ec;
    for (const fs::directory_entry& e : fs::directory_iterator(srcDir, ec)) {
        const std::string ext = e.path().extension().string();
        if (e.is_regular_file() && (ext == ".ini" || ext == ".inf")) sources.push_back(e.path());
    }
    if (ec || sources.empty()) {
        std::fprintf(stderr, "%s: no definition sources (*.ini, *.inf) found\n", srcDir.string().c_str());
        return 1;
    }
    std::sort(sources.begin(), sources.end());
    for (const fs::path& s : sources)
        if (!generate(s, outDir)) return 1;
    return generateIcons(outDir) ? 0 : 1;
}
