#include "placement.h"

#include <algorithm>

namespace tv {

std::int32_t BuildKomaList(const Game& game, std::vector<std::int32_t>& list, bool forPlayer) {
    // Counts are validated non-negative and bounded when a definition is loaded, so the
    // sum fits comfortably; negative entries would only ever come from a hand-built table.
    std::int64_t n = 0;
    for (const KomaInfo& k : game.KomaTable) n += std::max<std::int32_t>(0, forPlayer ? k.pNumber : k.eNumber);
    list.assign(static_cast<std::size_t>(n) + 1, 0);
    std::size_t idx = 0;
    for (std::size_t k = 0; k < game.KomaTable.size(); ++k) {
        std::int32_t count = forPlayer ? game.KomaTable[k].pNumber : game.KomaTable[k].eNumber;
        for (std::int32_t i = 0; i < count; ++i) list[idx++] = static_cast<std::int32_t>(k);
    }
    return static_cast<std::int32_t>(n);
}

} // namespace tv
