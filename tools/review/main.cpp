// SPDX-License-Identifier: GPL-3.0-or-later
// taravelle-review: the search engine's view of a kept game. It reads a record, estimates
// the player's chance at every position of it from what the player could know there, and
// prints one JSON object: the estimates, the moves after which the chance fell most, and
// the time a position took.
//
//   taravelle-review [--dir DIR] [--playouts N] [--seed N] [--no-cache] RECORD
//
// DIR is the program's folder, where the record's set is read from (default: the folder
// of this executable). N playouts a position (0, the default, is the engine's default
// strength) and the seed make the estimates: the same ones give the same figures. They
// are kept beside the record as .RECORD.estimate and read from there when the record, the
// playouts and the seed are the same; --no-cache neither reads nor writes that file. A
// record that cannot be read, or whose moves do not replay, is refused on standard error
// with the file and the line at fault, and the exit status is 1; wrong arguments exit 2.
#include "control/recordreview.h"
#include "control/startup.h"
#include "data/estimatecache.h"
#include "tools/jsontext.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace {

int usage() {
    std::fprintf(stderr, "usage: taravelle-review [--dir DIR] [--playouts N] [--seed N] [--no-cache] RECORD\n");
    return 2;
}

// The whole of the argument as a whole number from 0 to most.
template <class Number> std::optional<Number> number(std::string_view v, Number most) {
    Number n{};
    const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (v.empty() || error != std::errc{} || end != v.data() + v.size() || n > most) return std::nullopt;
    return n;
}

// What is wrong with a record that was refused, naming the file and, where one is at
// fault, the line.
std::string refusal(const tv::RecordFile& file, const std::string& path) {
    switch (file.fault) {
    case tv::RecordFault::Unreadable: return path + ": " + std::strerror(file.error);
    case tv::RecordFault::SetMissing: return path + ": its set " + file.setPath + " cannot be read";
    case tv::RecordFault::SetChanged: return path + ": its set " + file.setPath + " is not the one it was played on";
    default: return file.message; // the file and the line: the reason
    }
}

} // namespace

int main(int argc, char** argv) {
    std::error_code ec;
    std::string programDir =
        tv::programFolder(std::filesystem::read_symlink("/proc/self/exe", ec).parent_path().string());
    tv::RecordReviewOptions options;
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (a == "--no-cache") {
            options.cache = false;
            continue;
        }
        if (!a.starts_with("--")) {
            if (!path.empty()) return usage();
            path = a;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const std::string_view v = argv[++i];
        if (a == "--dir") {
            programDir = v;
        } else if (a == "--playouts") {
            const std::optional<int> n = number(v, 1000000);
            if (!n) return usage();
            options.playouts = *n;
        } else if (a == "--seed") {
            const std::optional<std::uint64_t> n = number(v, UINT64_MAX);
            if (!n) return usage();
            options.seed = *n;
        } else {
            return usage();
        }
    }
    if (path.empty()) return usage();

    const tv::RecordReview review = tv::reviewRecordFile(programDir, path, options);
    if (review.file.fault != tv::RecordFault::None) {
        std::fprintf(stderr, "taravelle-review: %s\n", refusal(review.file, path).c_str());
        return 1;
    }
    if (review.cacheError != 0)
        std::fprintf(stderr, "taravelle-review: the estimates were not kept in %s: %s\n",
                     tv::estimateCachePath(path).c_str(), std::strerror(review.cacheError));

    std::string json = "{\"record\":\"" + tv::tools::jsonText(path) +
                       "\",\"moves\":" + std::to_string(review.file.record.moves.size()) +
                       ",\"playouts\":" + std::to_string(options.playouts) +
                       ",\"seed\":" + std::to_string(options.seed) + ",\"estimates\":[";
    char buf[96];
    for (std::size_t k = 0; k < review.estimates.size(); ++k) {
        std::snprintf(buf, sizeof buf, "%s%.3f", k ? "," : "", review.estimates[k]);
        json += buf;
    }
    json += "],\"turningPoints\":[";
    for (std::size_t t = 0; t < review.turningPoints.size(); ++t) {
        const tv::engine::TurningPoint& p = review.turningPoints[t];
        std::snprintf(buf, sizeof buf, "%s{\"move\":%zu,\"before\":%.3f,\"after\":%.3f}", t ? "," : "", p.move,
                      p.before, p.after);
        json += buf;
    }
    const double perPosition =
        review.estimates.empty() ? 0 : review.micros / 1000.0 / static_cast<double>(review.estimates.size());
    std::snprintf(buf, sizeof buf, "],\"fromCache\":%s,\"millisPerPosition\":%.2f}",
                  review.fromCache ? "true" : "false", perPosition);
    json += buf;
    std::printf("%s\n", json.c_str());
    return 0;
}
