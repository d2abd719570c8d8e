// SPDX-License-Identifier: GPL-3.0-or-later
#include "dump.h"

#include "game/menus.h"
#include "json.h"

namespace tv {

namespace {

// A grid as a list of rows, top to bottom, each row left to right over the playing cells.
std::string gridRows(const Game& g, const Grid& grid) {
    json::Builder rows('[');
    // Both loops start at 1 and stop at MaxX and MaxY, so cells with x or y of 0 are left out;
    // with MaxX 3 and MaxY 2 the grid comes out as [[a,b,c],[d,e,f]].
    for (int y = 1; y <= g.MaxY; ++y) {
        json::Builder row('[');
        for (int x = 1; x <= g.MaxX; ++x) row.num(grid(x, y));
        // Each row is a finished array string set in with raw, so the outer builder only adds the
        // commas between rows.
        rows.raw(row.done());
    }
    return rows.done();
}

std::string komaTable(const Game& g) {
    // Gives one object for each piece kind, in KomaTable's order.
    json::Builder table('[');
    for (const KomaInfo& k : g.KomaTable) {
        // Its Standings numbers are built first as an array of their own, then set under their key
        // with raw.
        json::Builder standings('[');
        for (std::int32_t s : k.Standings) standings.num(s);
        json::Builder o('{');
        o.key("Name").str(k.Name).key("Alias").str(k.Alias);
        o.key("pNumber").num(k.pNumber).key("eNumber").num(k.eNumber).key("Move").num(k.Move);
        o.key("Refer").num(k.Refer);
        o.key("Landing").boolean(k.Landing).key("Flying").boolean(k.Flying).key("Undersea").boolean(k.Undersea);
        o.key("Tank").boolean(k.Tank).key("Hikouki").boolean(k.Hikouki);
        o.key("Standings").raw(standings.done());
        table.raw(o.done());
    }
    return table.done();
}

std::string menus(const Game& g) {
    // Gives one flat object over every array in MenuArrays. Each entry's key is the array's name
    // followed by its index in brackets, so the entry at index 4 gets the name and then (4).
    json::Builder all('{');
    for (const MenuArrayInfo& info : MenuArrays)
        for (const auto& [index, item] : g.menus.array(info.id)) {
            json::Builder o('{');
            o.key("caption").str(item.caption).key("visible").boolean(item.visible);
            o.key("enabled").boolean(item.enabled).key("checked").boolean(item.checked);
            all.key(std::string(info.name) + "(" + std::to_string(index) + ")").raw(o.done());
        }
    return all.done();
}

template <typename Array> std::string markers(const Array& a) {
    // Only indexes 1 to 3 are written, so this is always an array of three, whatever index 0
    // holds. Values go through to_string and raw rather than num, so the element type need not
    // convert to std::int64_t.
    json::Builder list('[');
    for (std::size_t i = 1; i <= 3; ++i) list.raw(std::to_string(a[i]));
    return list.done();
}

std::string markerFlags(const std::array<bool, 4>& a) {
    // As markers does, this skips index 0 of the four flags and writes indexes 1 to 3.
    json::Builder list('[');
    for (std::size_t i = 1; i <= 3; ++i) list.boolean(a[i]);
    return list.done();
}

} // namespace

std::string dumpState(const Game& g) {
    // Keys are written in a fixed order. Nested grids, tables and lists arrive as finished strings
    // and are set in with raw.
    json::Builder s('{');
    s.key("MaxX").num(g.MaxX).key("MaxY").num(g.MaxY).key("XSize").num(g.XSize).key("YSize").num(g.YSize);
    s.key("Class").num(g.Class);
    s.key("BanKoma").raw(gridRows(g, g.BanKoma));
    s.key("AreaMap").raw(gridRows(g, g.AreaMap));
    s.key("MoveMap").raw(gridRows(g, g.MoveMap));
    s.key("KomaTable").raw(komaTable(g));
    json::Builder oki('[');
    for (std::int32_t k : g.OkiList) oki.num(k);
    s.key("OkiList").raw(oki.done()).key("OkiCount").num(g.OkiCount);
    s.key("PlacementMode").boolean(g.PlacementMode).key("PlayerTurn").boolean(g.PlayerTurn);
    s.key("Selecting").boolean(g.Selecting);
    s.key("SelX").num(g.SelX).key("SelY").num(g.SelY).key("CurX").num(g.CurX).key("CurY").num(g.CurY);
    s.key("HandX").num(g.HandX).key("HandY").num(g.HandY).key("LastX").num(g.LastX).key("LastY").num(g.LastY);
    s.key("MarkX").raw(markers(g.MarkX)).key("MarkY").raw(markers(g.MarkY)).key("MarkOn").raw(markerFlags(g.MarkOn));
    s.key("GameCount").num(g.GameCount).key("ThinkPhase").num(g.ThinkPhase);
    s.key("txtMsg").str(g.txtMsg);
    s.key("KomaData").str(g.KomaData).key("MsgDisp").boolean(g.MsgDisp).key("LogDisp").boolean(g.LogDisp);
    s.key("ApplyNow").boolean(g.ApplyNow).key("EasySelect").boolean(g.EasySelect);
    s.key("IniFile").str(g.IniFile);
    s.key("OkiKomaVisible").boolean(g.OkiKomaVisible).key("txtMsgHeight").num(g.txtMsgHeight);
    s.key("tmrThinkEnabled").boolean(g.tmrThinkEnabled).key("ShownKoma").num(g.ShownKoma);
    // The hint framed on the board: its piece's cell and its destination, or nothing.
    tv::json::Builder hint('[');
    // When HintShown is false the array stays empty and Hint reads []. Otherwise it holds four
    // numbers: from x, from y, to x, to y.
    if (g.HintShown)
        for (int v : {g.HintFromX, g.HintFromY, g.HintToX, g.HintToY}) hint.num(v);
    s.key("Strength").num(g.Strength).key("Hint").raw(hint.done());
    // The game's record: its moves so far, and how many were taken back.
    s.key("RecordMoves").num(static_cast<std::int64_t>(g.History.size())).key("TakenBack").num(g.TakenBack);
    s.key("width").num(g.layout.width).key("height").num(g.layout.height);
    s.key("menus").raw(menus(g));
    // The whole object becomes the value of a single "state" key, one line such as
    // {"state":{...}}, which main prints for `dump`.
    return "{\"state\":" + s.done() + "}";
}

} // namespace tv
