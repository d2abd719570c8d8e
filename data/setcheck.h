// SPDX-License-Identifier: GPL-3.0-or-later
// Checking a definition set: every problem of one file at once, each with the line of the
// key at fault, for taravelle-check. The loader stops at the first value it refuses; this
// goes on and also warns of what it takes without complaint but will not play well.
#pragma once

#include "game/game.h"

#include <optional>
#include <string>
#include <vector>

namespace tv {

struct SetFinding {
    enum class Severity { Error, Warning };
    std::string file;
    int line = 0; // of the key at fault, from 1; 0 when no line applies
    Severity severity = Severity::Error;
    std::string message;
};

struct SetCheck {
    std::vector<SetFinding> findings; // by line
    // The definition as the game reads it or, where it refuses values, as it reads with
    // those lines left out; none when even that cannot be read.
    std::optional<KomaDefinition> definition;
};

// Everything found in the definition file at path. Pictures are not looked at here (the
// tool reads them).
SetCheck checkSetText(const std::string& path);

// Orders findings by line, keeping the order of those on one line.
void sortByLine(std::vector<SetFinding>& found);

// FILE:LINE: error: MESSAGE (the line left out when it is 0).
std::string formatFinding(const SetFinding& f);

// Edit distance between two texts, byte by byte.
std::size_t editDistance(const std::string& a, const std::string& b);

} // namespace tv
