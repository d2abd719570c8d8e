// SPDX-License-Identifier: GPL-3.0-or-later
// The game record's reader on any text, and the replay of what it accepts on the shipped
// set it names.
//  - What parseRecord accepts, writeRecord writes as a text that parseRecord accepts
//    again and that writes back to the very same text, with the move comments of its set
//    or without.
//  - A record that replays on its set, and is a save, restores to a match that is
//    consistent, on the record's board.
#include "data/komadef.h"
#include "data/record.h"
#include "fuzzsupport.h"

#include <cstdint>
#include <map>
#include <string>

namespace {

using namespace tv;

const std::map<std::string, KomaDefinition>& sets() {
    static const std::map<std::string, KomaDefinition> all = [] {
        std::map<std::string, KomaDefinition> out;
        for (const char* name : {"easy2.ini", "guntou.inf", "naikai.inf"}) {
            KomaDefinition def;
            if (readKomaDefinition(std::string(TV_ASSETS) + "/" + name, def)) {
                std::fprintf(stderr, "cannot load %s\n", name);
                std::abort();
            }
            out.emplace(name, std::move(def));
        }
        return out;
    }();
    return all;
}

// The text a record writes, and that text read and written once more.
void requireRoundTrip(const GameRecord& record, const KomaDefinition* definition) {
    const std::string text = writeRecord(record, definition);
    GameRecord again;
    const std::optional<RecordError> error = parseRecord(text, again);
    if (error) std::fprintf(stderr, "line %d: %s\n", error->line, error->reason.c_str());
    TV_REQUIRE(!error);
    TV_REQUIRE(writeRecord(again, definition) == text);
    TV_REQUIRE(again.moves == record.moves && again.start == record.start);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    GameRecord record;
    if (std::optional<RecordError> error = parseRecord(text, record)) {
        TV_REQUIRE(error->line >= 0 && !error->reason.empty());
        return 0;
    }
    TV_REQUIRE(record.header.maxX >= 1 && record.header.maxX <= 64 && record.header.maxY >= 1 &&
               record.header.maxY <= 64);
    TV_REQUIRE(record.start.maxX() == record.header.maxX && record.start.maxY() == record.header.maxY);
    requireRoundTrip(record, nullptr);

    const auto set = sets().find(record.header.set);
    if (set == sets().end()) return 0;
    if (checkRecord(record, set->second)) return 0;
    requireRoundTrip(record, &set->second);
    if (!record.state) return 0;
    Game game;
    game.adoptDefinition(set->second);
    restoreSavedGame(game, record);
    TV_REQUIRE(game.inconsistency().empty());
    TV_REQUIRE(game.StartBan == record.start && game.History == record.moves);
    return 0;
}
