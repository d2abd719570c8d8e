// SPDX-License-Identifier: GPL-3.0-or-later
// The pictures a definition set names: each must be there, decode, and be large enough
// for what the board draws from it.
#pragma once

#include "data/setcheck.h"

#include <string>
#include <vector>

namespace tv {

// Problems with the pictures def names, looked for beside the set at path.
std::vector<SetFinding> checkSetPictures(const std::string& path, const KomaDefinition& def);

// The text check and the picture check together, ordered by line.
std::vector<SetFinding> checkSet(const std::string& path);

} // namespace tv
