// The menu bar as data: five arrays of numbered entries, each with the flags a menu
// entry has on screen. The rules change these flags; the window builds its menu bar
// from them and refreshes it after every event, and the headless tools print them.
#pragma once

#include <map>
#include <string>

namespace tv {

struct MenuItem {
    std::string caption;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    bool operator==(const MenuItem&) const = default;
};

// Entries keyed by their index; indexes have gaps, as the click handlers switch on them.
using MenuArray = std::map<int, MenuItem>;

struct Menus {
    MenuArray MenuMain;
    MenuArray MenuFile;
    MenuArray MenuConn;
    MenuArray MenuConf;
    MenuArray MenuInf;

    // The tree as the window is created, before the settings touch it.
    static Menus initial();

    // The name of the submenu array a top-level entry opens ("MenuFile", ...), or
    // nullptr for the one-click entries.
    static const char* submenuName(int mainIndex);
    const MenuArray* submenuOf(int mainIndex) const;

    // Whether a player could click this entry of the named array in the window: it exists,
    // is neither a separator nor the entry that opens the definition-file submenu, and it
    // and every menu above it are shown and enabled. A top-level entry that opens a
    // submenu counts as clicked when it is opened.
    bool clickable(const std::string& array, int index) const;

    bool operator==(const Menus&) const = default;
};

// Shows the simple menu set (true) or the full one (false); the choice is remembered in
// EasySelect, which the caller keeps.
void showMenuSet(Menus& menus, bool easy);

} // namespace tv
