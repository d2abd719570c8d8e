// SPDX-License-Identifier: GPL-3.0-or-later
#include "fixtures.h"

#include <cctype>
#include <stdexcept>
#include <utility>

namespace tv::testing {

namespace {

// Each slash opens a new row, so "ab/cd" gives two rows, an empty string one empty row, and a
// trailing slash an empty last row that checkEven refuses.
std::vector<std::string> splitRows(std::string_view slashSeparated) {
    std::vector<std::string> rows(1);
    for (char c : slashSeparated) {
        if (c == '/')
            rows.emplace_back();
        else
            rows.back() += c;
    }
    return rows;
}

std::string quoted(char c) { return std::string("'") + c + "'"; }

} // namespace

// Every constructor ends in checkEven, so no Picture exists with rows of different lengths.
Picture::Picture(std::initializer_list<std::string> rows) : rows_(rows) { checkEven(); }
Picture::Picture(std::vector<std::string> rows) : rows_(std::move(rows)) { checkEven(); }
Picture::Picture(const char* slashSeparated) : Picture(std::string_view(slashSeparated)) {}
Picture::Picture(std::string_view slashSeparated) : rows_(splitRows(slashSeparated)) { checkEven(); }

void Picture::checkEven() const {
    for (const std::string& row : rows_)
        if (row.size() != rows_[0].size())
            throw std::invalid_argument("a picture with rows of different lengths: \"" + row + "\" after \"" +
                                        rows_[0] + "\"");
}

Picture openSea(int width, int height) {
    return Picture(std::vector<std::string>(static_cast<std::size_t>(height), std::string(width, '.')));
}

// Upper-case letters and '#' carry Land, lower-case ones a zone without land; '^' and 'v' are
// homes alone, '.' is plain sea, and any other character throws.
std::int32_t terrainOf(char letter) {
    switch (letter) {
    case '.': return 0;
    case '#': return Land;
    case 'E': return Land | EnemyHome;
    case 'P': return Land | PlayerHome;
    case 'e': return EnemyZone;
    case 'p': return PlayerZone;
    case 'Y': return EnemyZone | Land | EnemyHome;
    case 'W': return PlayerZone | Land | PlayerHome;
    case 'Z': return PlayerZone | Land;
    case 'w': return PlayerZone | PlayerHome;
    case '^': return EnemyHome;
    case 'v': return PlayerHome;
    }
    throw std::invalid_argument("unknown terrain letter " + quoted(letter));
}

// The first class whose letter is the upper-case form gives the code, its 1-based place in the
// list, with EnemyFlag added for a lower-case letter: with classes A and B, 'b' gives 2 +
// EnemyFlag. A class with letter 0 can never be placed.
KomaCode pieceCode(const ClassList& classes, char letter) {
    if (letter == '.') return 0;
    const bool computer = std::islower(static_cast<unsigned char>(letter)) != 0;
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (std::size_t k = 0; k < classes.size(); ++k)
        if (classes[k].letter != 0 && classes[k].letter == upper)
            return static_cast<KomaCode>(k + 1) + (computer ? EnemyFlag : 0);
    throw std::invalid_argument("no class has the piece letter " + quoted(letter));
}

Game makeGame(const Picture& terrain, const ClassList& classes) {
    // Class letters must be upper case because the lower-case form marks a computer piece.
    for (const ClassSpec& c : classes)
        if (c.letter != 0 && !std::isupper(static_cast<unsigned char>(c.letter)))
            throw std::invalid_argument("the class " + c.name + " has a letter that is not upper case");
    KomaDefinition def;
    def.MaxY = terrain.height();
    def.MaxX = terrain.width();
    def.Class = static_cast<std::int32_t>(classes.size());
    def.AreaMap = Grid(def.MaxX, def.MaxY);
    for (int y = 1; y <= def.MaxY; ++y)
        for (int x = 1; x <= def.MaxX; ++x) def.AreaMap(x, y) = terrainOf(terrain.at(x, y));
    def.KomaTable.resize(classes.size() + 1);
    // Entry 0 of the table stands for no class of its own but still gets a zeroed standings row.
    def.KomaTable[0].Standings.assign(classes.size() + 1, 0);
    def.KomaTable[0].Alias = "艦船";
    for (std::size_t i = 0; i < classes.size(); ++i) {
        const ClassSpec& c = classes[i];
        KomaInfo& k = def.KomaTable[i + 1];
        k.Name = c.name;
        k.Move = c.move;
        k.Flying = c.flying;
        k.Landing = c.landing;
        k.Undersea = c.undersea;
        k.Tank = c.tank;
        k.Hikouki = c.hikouki;
        k.pNumber = c.pNumber;
        k.eNumber = c.eNumber;
        // Refer is the class's 1-based place in the list, so the opponent's kind numbers follow
        // the list order: the eleventh class counts as a minefield.
        k.Refer = static_cast<std::int32_t>(i + 1);
        k.Standings.assign(classes.size() + 1, 0);
        // Character j gives the standing against entry j, a digit 0..9; other characters leave 0,
        // and characters past the class count are ignored.
        for (std::size_t j = 0; j < c.standings.size() && j <= classes.size(); ++j)
            if (c.standings[j] >= '0' && c.standings[j] <= '9') k.Standings[j] = c.standings[j] - '0';
    }
    Game g;
    g.adoptDefinition(std::move(def));
    g.layout = Layout::compute(g.MaxX, g.MaxY, g.XSize, g.YSize);
    g.PlacementMode = true;
    g.PlayerTurn = true;
    return g;
}

Game makeGame(const Picture& terrain, const Picture& pieces, const ClassList& classes) {
    if (pieces.width() != terrain.width() || pieces.height() != terrain.height())
        throw std::invalid_argument("a pieces picture of another size than its terrain");
    Game g = makeGame(terrain, classes);
    placePieces(g, pieces, classes);
    return g;
}

// Only cells that are not '.' are written, so pieces already on the board stay under a '.'.
void placePieces(Game& g, const Picture& pieces, const ClassList& classes) {
    for (int y = 1; y <= pieces.height(); ++y)
        for (int x = 1; x <= pieces.width(); ++x)
            if (pieces.at(x, y) != '.') g.BanKoma(x, y) = pieceCode(classes, pieces.at(x, y));
}

void placeAt(Game& g, const std::vector<PieceAt>& pieces, const ClassList& classes) {
    // A '.' letter here clears the cell, since pieceCode gives 0 for it.
    for (const PieceAt& p : pieces) g.BanKoma(p.x, p.y) = pieceCode(classes, p.letter);
}

} // namespace tv::testing
