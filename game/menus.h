// SPDX-License-Identifier: GPL-3.0-or-later
// The menu bar as data: six arrays of numbered entries, each with the flags a menu
// entry has on screen. The rules change these flags; the window builds its menu bar
// from them and refreshes it after every event, and the headless tools print them.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace tv {

struct MenuItem {
    std::string caption;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    bool operator==(const MenuItem&) const = default;
};

// The numbers of the menu entries the program acts on, one namespace per array. They are
// the entries' own indexes: the click handlers switch on them and they have gaps.
namespace MainEntry {
enum : int {
    Placement = 0,
    Game = 1,
    Settings = 9,
    EasyStart = 15,
    EasyResign = 16,
    EasyStandings = 19,
    SwitchMode = 20
};
}
namespace FileEntry {
enum : int { LoadPlacement = 0, SavePlacement = 4, RandomPlace = 7, EndPlacement = 8, BackToPlacement = 10, Exit = 12 };
}
namespace ConnEntry {
enum : int {
    StartFirst = 0,
    StartSecond = 1,
    Marker1 = 3,
    Marker2 = 4,
    Marker3 = 5,
    Resign = 8,
    Exit = 9,
    Hint = 11,
    TakeBack = 12,
    LookBack = 14,   // opens the replay of the game in progress or the last one
    GameRecords = 15 // opens the list of kept games
};
}
// Markers 1..3 and the game-menu entries that switch them.
constexpr int markerOf(int connEntry) { return connEntry - ConnEntry::Marker1 + 1; }
constexpr int markerEntry(int marker) { return ConnEntry::Marker1 + marker - 1; }
namespace ConfEntry {
enum : int {
    DefinitionFiles = 0,
    ApplyNow = 1,
    Standings = 3,
    MessageBoxes = 4,
    Log = 5,
    Version = 8,
    Scale = 10, // opens the display-scale submenu
    Help = 11,
    Strength = 12, // opens the opponent-strength submenu
    ReloadSet = 13 // reads the set in use again from its file
};
}
// The display-scale submenu: "auto", then the offered scales from First on.
namespace ScaleEntry {
enum : int { Auto = 0, First = 1 };
}

// The opponent-strength submenu, under the numbers Game::Strength holds.
namespace StrengthEntry {
enum : int { Standard = 0, Strong = 1 };
}

// Entries keyed by their index; indexes have gaps, as the click handlers switch on them.
using MenuArray = std::map<int, MenuItem>;

// The menu arrays: the menu bar, the three menus it opens, and the submenus of the
// settings menu. The program passes these around; only the scripts and the dump spell
// them out, by the names in MenuArrays below.
enum class MenuId { Main, File, Conn, Conf, Inf, Scale, Strength };

// An entry of one array that opens another when the player points at it.
struct MenuOpener {
    MenuId array;
    int entry;
};

struct Menus {
    MenuArray MenuMain;
    MenuArray MenuFile;
    MenuArray MenuConn;
    MenuArray MenuConf;
    MenuArray MenuInf;
    MenuArray MenuScale;
    MenuArray MenuStrength;

    // The tree as the window is created, before the settings touch it.
    static Menus initial();

    MenuArray& array(MenuId id);
    const MenuArray& array(MenuId id) const;

    // The array this entry opens, or nullopt for an entry that is clicked.
    static std::optional<MenuId> submenuAt(MenuId array, int index);

    // Whether a player could click this entry in the window: it exists, is neither a
    // separator nor an entry that opens a submenu, and it and every menu above it are
    // shown and enabled. A top-level entry that opens a submenu counts as clicked when
    // it is opened.
    bool clickable(MenuId array, int index) const;

    bool operator==(const Menus&) const = default;
};

struct MenuArrayInfo {
    MenuId id;
    const char* name;                   // as the scripts' `menu` command and the dump's keys write it
    MenuArray Menus::*entries;          // where Menus keeps it
    std::optional<MenuOpener> openedBy; // none for the menu bar itself
};

// Every array once, in the order of MenuId, which is also the order the dump lists them in.
inline constexpr std::array<MenuArrayInfo, 7> MenuArrays = {{
    {MenuId::Main, "MenuMain", &Menus::MenuMain, std::nullopt},
    {MenuId::File, "MenuFile", &Menus::MenuFile, MenuOpener{MenuId::Main, MainEntry::Placement}},
    {MenuId::Conn, "MenuConn", &Menus::MenuConn, MenuOpener{MenuId::Main, MainEntry::Game}},
    {MenuId::Conf, "MenuConf", &Menus::MenuConf, MenuOpener{MenuId::Main, MainEntry::Settings}},
    {MenuId::Inf, "MenuInf", &Menus::MenuInf, MenuOpener{MenuId::Conf, ConfEntry::DefinitionFiles}},
    {MenuId::Scale, "MenuScale", &Menus::MenuScale, MenuOpener{MenuId::Conf, ConfEntry::Scale}},
    {MenuId::Strength, "MenuStrength", &Menus::MenuStrength, MenuOpener{MenuId::Conf, ConfEntry::Strength}},
}};

// Each array's row sits at its own number, so that menuInfo can look it up by number.
static_assert([] {
    for (std::size_t i = 0; i < MenuArrays.size(); ++i)
        if (static_cast<std::size_t>(MenuArrays[i].id) != i) return false;
    return true;
}());

constexpr const MenuArrayInfo& menuInfo(MenuId id) { return MenuArrays[static_cast<std::size_t>(id)]; }
constexpr const char* menuName(MenuId id) { return menuInfo(id).name; }

// The array of this name ("MenuFile", ...), or nullopt for a name that is none of them.
std::optional<MenuId> menuNamed(std::string_view name);

// The display scale setting of an entry of the scale submenu: 0 is "auto", then one per
// offered scale. An index outside them gives nullopt.
std::optional<int> scaleOfEntry(int entry);

// Checks the scale submenu's entry of this setting and no other.
void checkScaleEntry(Menus& menus, int setting);

// Puts the check mark of the strength submenu on the entry of this strength.
void checkStrengthEntry(Menus& menus, int strength);

// Shows the simple menu set (true) or the full one (false); the choice is remembered in
// EasySelect, which the caller keeps.
void showMenuSet(Menus& menus, bool easy);

} // namespace tv
