// SPDX-License-Identifier: GPL-3.0-or-later
// taravelle-check FILE...: every problem of each definition set, one line each, in the
// style of a compiler, or as one JSON array with --json. Exit status 1 when any error
// was found, 0 otherwise, 2 for bad arguments.
#include "picturecheck.h"
#include "tools/jsontext.h"

#include <QCoreApplication>

#include <cstdio>
#include <string>
#include <vector>

namespace {

int usage() {
    std::fputs("usage: taravelle-check [--json] FILE...\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv); // for the picture format plugins (JPEG)
    bool json = false;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--json") {
            json = true;
        } else if (arg == "--help" || arg == "-h") {
            usage();
            return 0;
        } else if (arg.starts_with("-")) {
            return usage();
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty()) return usage();

    bool anyError = false;
    const char* separator = "";
    if (json) std::fputs("[", stdout);
    for (const std::string& file : files) {
        for (const tv::SetFinding& f : tv::checkSet(file)) {
            const bool error = f.severity == tv::SetFinding::Severity::Error;
            anyError = anyError || error;
            if (!json) {
                std::printf("%s\n", tv::formatFinding(f).c_str());
                continue;
            }
            std::printf("%s\n{\"file\": \"%s\", \"line\": %d, \"severity\": \"%s\", \"message\": \"%s\"}", separator,
                        tv::tools::jsonText(f.file).c_str(), f.line, error ? "error" : "warning",
                        tv::tools::jsonText(f.message).c_str());
            separator = ",";
        }
    }
    if (json) std::fputs("\n]\n", stdout);
    return anyError ? 1 : 0;
}
