// SPDX-License-Identifier: GPL-3.0-or-later
// taravelle-assetgen SOURCE OUTDIR
//
// SOURCE is one definition source (*.ini or *.inf, UTF-8) or a folder of them. For each,
// writes the definition file into OUTDIR in CP932 with CRLF line ends, loads it back
// through the game's own loader, draws the three pictures it names from what was loaded
// (the piece sheet, the field image and the thinking banner) and checks the result as
// taravelle-check does. Problems are told as a compiler tells them, on standard error,
// at the line of the source they come from:
//
//   guntou.inf:19: error: [Ban] MaxX = "1x" is not a whole number
//
// Given a folder, it also draws the program's icon into OUTDIR/icons. Exit status 1 when a
// set has an error, 2 for bad arguments. The same sources always give the same files.
#include "banner.h"
#include "field.h"
#include "icon.h"
#include "setsource.h"
#include "sprites.h"

#include "data/ini.h"
#include "data/komadef.h"
#include "tools/check/picturecheck.h"

#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// One problem, told at a line of the source ("FILE:LINE: error: ...").
void tell(const fs::path& source, int line, bool error, const std::string& message) {
    std::string where = source.string();
    if (line > 0) {
        where += ':';
        where += std::to_string(line);
    }
    std::fprintf(stderr, "%s: %s: %s\n", where.c_str(), error ? "error" : "warning", message.c_str());
}

bool save(const QImage& image, const fs::path& path, const char* format, int quality = -1) {
    if (!image.save(QString::fromStdString(path.string()), format, quality)) {
        std::fprintf(stderr, "%s: error: cannot be written\n", path.string().c_str());
        return false;
    }
    std::printf("  %s\n", path.filename().string().c_str());
    return true;
}

// Tells what the checker finds in the written set at the source lines it came from; false
// when there is an error among it.
bool tellFindings(const fs::path& source, const assetgen::SetSource& src, const std::vector<tv::SetFinding>& findings) {
    bool clean = true;
    for (const tv::SetFinding& f : findings) {
        const bool error = f.severity == tv::SetFinding::Severity::Error;
        clean = clean && !error;
        tell(source, src.sourceLineOf(f.line), error, f.message);
    }
    return clean;
}

// The source line a sheet fault is about: the Picture hint of its column, the Refer of its
// class, or the [AssetGen] header.
int lineOfFault(const assetgen::SetSource& src, const assetgen::SheetFault& fault, const fs::path& written) {
    if (auto it = src.pictureLines.find(fault.column); fault.column > 0 && it != src.pictureLines.end())
        return it->second;
    if (fault.koma > 0) {
        std::string section = "Koma";
        section += std::to_string(fault.koma);
        if (int line = src.sourceLineOf(tv::IniReader(written.string()).lineOf(section, "Refer")); line > 0)
            return line;
    }
    return src.hintsLine;
}

bool generate(const fs::path& source, const fs::path& outDir) {
    assetgen::SourceError failure;
    std::optional<assetgen::SetSource> src = assetgen::readSetSource(source.string(), failure);
    const fs::path definitionPath = outDir / source.filename();
    if (!src || !assetgen::writeDefinition(*src, definitionPath.string(), failure)) {
        tell(source, failure.line, true, failure.message);
        return false;
    }
    std::printf("%s\n", source.filename().string().c_str());

    tv::KomaDefinition def;
    if (tv::readKomaDefinition(definitionPath.string(), def)) {
        // The loader stops at the first refused value; the checker tells every one.
        tellFindings(source, *src, tv::checkSetText(definitionPath.string()).findings);
        return false;
    }
    assetgen::SheetFault fault;
    std::optional<QImage> sprites = assetgen::renderSpriteSheet(def, src->pictures, fault);
    if (!sprites) {
        tell(source, lineOfFault(*src, fault, definitionPath), true, fault.message);
        return false;
    }
    std::string bannerError;
    std::optional<QImage> banner = assetgen::renderBanner(def, src->bannerText, bannerError);
    if (!banner) {
        tell(source, src->sourceLineOf(tv::IniReader(definitionPath.string()).lineOf("Think", "Height")), true,
             bannerError);
        return false;
    }
    return save(*sprites, outDir / def.BanBitmap, "BMP") &&
           save(assetgen::renderField(def, src->sea), outDir / def.FieldBitmap, "JPG", 90) &&
           save(*banner, outDir / def.ThinkBitmap, "BMP") &&
           tellFindings(source, *src, tv::checkSet(definitionPath.string()));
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
        std::fprintf(stderr, "usage: taravelle-assetgen SOURCE OUTDIR\n"
                             "  SOURCE: a definition source (*.ini, *.inf) or a folder of them\n");
        return 2;
    }
    const fs::path srcPath = argv[1], outDir = argv[2];
    std::error_code ec;
    if (!fs::is_directory(outDir, ec)) {
        std::fprintf(stderr, "%s: error: no such folder\n", outDir.string().c_str());
        return 1;
    }
    const bool folder = fs::is_directory(srcPath, ec);
    std::vector<fs::path> sources;
    if (folder) {
        for (const fs::directory_entry& e : fs::directory_iterator(srcPath, ec)) {
            const std::string ext = e.path().extension().string();
            if (e.is_regular_file() && (ext == ".ini" || ext == ".inf")) sources.push_back(e.path());
        }
    } else if (fs::exists(srcPath, ec)) {
        sources.push_back(srcPath);
    } else {
        std::fprintf(stderr, "%s: error: no such file or folder\n", srcPath.string().c_str());
        return 1;
    }
    if (ec || sources.empty()) {
        std::fprintf(stderr, "%s: error: no definition sources (*.ini, *.inf) found\n", srcPath.string().c_str());
        return 1;
    }
    std::sort(sources.begin(), sources.end());
    bool ok = true;
    for (const fs::path& s : sources) ok = generate(s, outDir) && ok;
    if (folder && ok) ok = generateIcons(outDir);
    return ok ? 0 : 1;
}
