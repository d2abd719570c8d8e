// SPDX-License-Identifier: GPL-3.0-or-later
#include "estimatecache.h"

#include "data/files.h"

#include <charconv>
#include <cstdio>

namespace tv {

namespace {

constexpr std::string_view FirstLine = "Taravelle estimates 1";
// Far beyond the cache of the longest record that reads (a million moves).
constexpr std::size_t CacheMaxBytes = std::size_t{64} << 20;

// Takes the next line (its LF dropped) off the text; none when the text is used up.
std::optional<std::string_view> nextLine(std::string_view& text) {
    if (text.empty()) return std::nullopt;
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) return std::nullopt; // every line ends with a LF
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    return line;
}

// The value of a "Key: value" line with that key.
std::optional<std::string_view> valueOf(std::optional<std::string_view> line, std::string_view key) {
    if (!line || !line->starts_with(key) || !line->substr(key.size()).starts_with(": ")) return std::nullopt;
    return line->substr(key.size() + 2);
}

// The whole of the text as a number of the type, and nothing else.
template <class Number> std::optional<Number> numberOf(std::optional<std::string_view> text) {
    Number n{};
    if (!text || text->empty()) return std::nullopt;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), n);
    if (error != std::errc{} || end != text->data() + text->size()) return std::nullopt;
    return n;
}

} // namespace

std::string estimateCachePath(const std::string& recordPath) {
    const std::size_t slash = recordPath.rfind('/');
    const std::size_t name = slash == std::string::npos ? 0 : slash + 1;
    return recordPath.substr(0, name) + "." + recordPath.substr(name) + ".estimate";
}

std::string writeEstimates(const EstimateKey& key, const std::vector<double>& estimates) {
    std::string text(FirstLine);
    text += "\nRecord SHA-256: " + key.recordSha256 + "\nPlayouts: " + std::to_string(key.playouts) +
            "\nSeed: " + std::to_string(key.seed) + "\nPositions: " + std::to_string(estimates.size()) + "\n";
    for (double e : estimates) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.17g\n", e); // enough digits to read back the same double
        text += buf;
    }
    text += "End\n";
    return text;
}

std::optional<std::vector<double>> readEstimates(std::string_view text, const EstimateKey& key, std::size_t positions) {
    if (nextLine(text) != FirstLine || valueOf(nextLine(text), "Record SHA-256") != key.recordSha256 ||
        numberOf<int>(valueOf(nextLine(text), "Playouts")) != key.playouts ||
        numberOf<std::uint64_t>(valueOf(nextLine(text), "Seed")) != key.seed ||
        numberOf<std::size_t>(valueOf(nextLine(text), "Positions")) != positions)
        return std::nullopt;
    std::vector<double> estimates;
    estimates.reserve(positions);
    for (std::size_t k = 0; k < positions; ++k) {
        const std::optional<double> e = numberOf<double>(nextLine(text));
        if (!e || !(*e >= 0.0 && *e <= 1.0)) return std::nullopt; // NaN fails too
        estimates.push_back(*e);
    }
    if (nextLine(text) != "End" || !text.empty()) return std::nullopt;
    return estimates;
}

std::optional<std::vector<double>> loadEstimateCache(const std::string& recordPath, const EstimateKey& key,
                                                     std::size_t positions) {
    std::string bytes;
    if (readFile(estimateCachePath(recordPath), CacheMaxBytes, bytes) != 0) return std::nullopt;
    return readEstimates(bytes, key, positions);
}

int saveEstimateCache(const std::string& recordPath, const EstimateKey& key, const std::vector<double>& estimates) {
    return replaceFileAtomically(estimateCachePath(recordPath), writeEstimates(key, estimates));
}

} // namespace tv
