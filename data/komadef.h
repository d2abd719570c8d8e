// SPDX-License-Identifier: GPL-3.0-or-later
// Loading a piece definition file: board geometry, terrain, banner, standings texts,
// picture names and the class table.
#pragma once

#include "game/game.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tv {

// The terrain bits one character of a terrain row stands for (printable ASCII and the
// single-byte half-width katakana, given as their CP932 byte value).
std::int32_t terrainValue(unsigned char c);

// A whole number as a definition or settings file writes it: optional sign, decimal
// digits, within 32 bits. nullopt for anything else, the empty text included.
std::optional<std::int32_t> parseInteger(const std::string& text);

// A Boolean as written in these files: a whole number (0 false, anything else true) or
// the words True and False in any letter case.
std::optional<bool> parseBoolean(const std::string& text);

// A class's outcome row: character j + 1 is the digit of entry j, for j = 0..classCount;
// a character that is not a digit, and every position past the end, gives 0.
std::vector<std::int32_t> parseStandings(const std::string& text, std::int32_t classCount);

// Limits beyond which a definition is refused. A board of up to 64 x 64 cells of up to
// 256 pixels but at most 4096 pixels each way, 127 classes (the class must fit the low
// seven bits of a cell code) and a few thousand pieces per class are far past any real
// set, yet keep the window, its pictures, the hand and every loop of the rules within
// reason.
namespace deflimit {
inline constexpr std::int32_t MaxBoardCells = 64;
inline constexpr std::int32_t MinCellPixels = 4;
inline constexpr std::int32_t MaxCellPixels = 256;
inline constexpr std::int32_t MaxBoardPixels = 4096;
inline constexpr std::int32_t MaxClass = 127;
inline constexpr std::int32_t MaxPieceCount = 4096;
inline constexpr std::int32_t MaxRange = 4096;
} // namespace deflimit

struct LoadError {
    std::string message; // names the file and why: the section, key and value at fault
};

// Reads the definition file at path into def. Every key is optional and a missing one
// takes its default, so any file that can be read is a definition, the empty one too. A
// file that is missing or cannot be read is refused, as is a malformed value: the error
// comes back and def is left unspecified; the caller keeps its previous definition.
std::optional<LoadError> readKomaDefinition(const std::string& path, KomaDefinition& def);

// The definition every key's default gives: an 11 x 11 open sea of 40-pixel cells, no
// class but the empty one, the default banner and picture names.
KomaDefinition defaultKomaDefinition();

// Loads the file into the game: the grids are recreated all zero and the whole
// definition replaced. On error the game is left exactly as it was.
std::optional<LoadError> LoadKomaDef(Game& game, const std::string& path);

} // namespace tv
