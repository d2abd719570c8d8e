// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus.h"

#include "texts.h"
#include "viewscale.h"

namespace tv {

Menus Menus::initial() {
    namespace t = text;
    Menus m;
    // The keys are the MainEntry numbers, gaps included, so the click handlers can switch on them
    // directly.
    m.MenuMain = {{0, {t::MenuPlacement}},  {1, {t::MenuGame}},        {9, {t::MenuSettings}},
                  {15, {t::MenuEasyStart}}, {16, {t::MenuEasyResign}}, {19, {t::MenuEasyStandings}},
                  {20, {t::MenuSwitchMode}}};
    m.MenuFile = {{0, {t::MenuLoadPlacement}}, {4, {t::MenuSavePlacement}}, {6, {t::Separator}},
                  {7, {t::MenuRandomPlace}},   {8, {t::MenuEndPlacement}},  {10, {t::MenuBackToPlacement}},
                  {11, {t::Separator}},        {12, {t::MenuExit}}};
    // The braces fill MenuItem in order: caption, visible, enabled, checked. {text, true, false}
    // is an entry that is shown but disabled.
    m.MenuConn = {{0, {t::MenuStartFirst, true, false}},
                  {1, {t::MenuStartSecond, true, false}},
                  {2, {t::Separator}},
                  {3, {t::MenuMarker1}},
                  {4, {t::MenuMarker2}},
                  {5, {t::MenuMarker3}},
                  {7, {t::Separator}},
                  {8, {t::MenuResign}},
                  {9, {t::MenuExit}},
                  {10, {t::Separator}},
                  {11, {t::MenuHint}},
                  {12, {t::MenuTakeBack, true, false}},
                  {13, {t::Separator}},
                  {14, {t::MenuLookBack, true, false}},
                  {15, {t::MenuGameRecords}}};
    // The log entry starts out checked.
    m.MenuConf = {{0, {t::MenuDefinitionFiles}}, {1, {t::MenuApplyNow}},     {2, {t::Separator}},
                  {3, {t::MenuShowStandings}},   {4, {t::MenuShowMessages}}, {5, {t::MenuShowLog, true, true, true}},
                  {8, {t::MenuVersion}},         {9, {t::Separator}},        {10, {t::MenuScale}},
                  {11, {t::MenuHelp}},           {12, {t::MenuStrength}},    {13, {t::MenuReloadSet}}};
    // Standard starts out checked, matching StrengthEntry numbers that equal Game::Strength
    // values.
    m.MenuStrength = {{StrengthEntry::Standard, {t::MenuStrengthStandard, true, true, true}},
                      {StrengthEntry::Strong, {t::MenuStrengthStrong}}};
    m.MenuInf = {{0, {t::MenuFirstDefinition}}};
    m.MenuScale = {{0, {t::MenuScaleAuto, true, true, true}}};
    // The offered scales take entries First, First+1 and so on. A scale of 150 gets the caption
    // "150%".
    for (std::size_t i = 0; i < OfferedScales.size(); ++i)
        m.MenuScale[ScaleEntry::First + static_cast<int>(i)] = {std::to_string(OfferedScales[i]) + "%"};
    return m;
}

std::optional<MenuId> menuNamed(std::string_view name) {
    for (const MenuArrayInfo& info : MenuArrays)
        if (name == info.name) return info.id;
    return std::nullopt;
}

// menuInfo indexes MenuArrays by id, which the static_assert keeps in line, and the member pointer
// picks that array out of this Menus.
MenuArray& Menus::array(MenuId id) { return this->*menuInfo(id).entries; }

const MenuArray& Menus::array(MenuId id) const { return this->*menuInfo(id).entries; }

std::optional<MenuId> Menus::submenuAt(MenuId array, int index) {
    // This checks the MenuArrays rows in order and returns the first one opened by this entry.
    for (const MenuArrayInfo& info : MenuArrays)
        if (info.openedBy && info.openedBy->array == array && info.openedBy->entry == index) return info.id;
    return std::nullopt;
}

bool Menus::clickable(MenuId id, int index) const {
    auto usable = [this](MenuId in, int i) {
        const MenuArray& a = array(in);
        auto it = a.find(i);
        // A missing entry, a hidden or disabled one, or one whose caption is the separator text
        // all count as unusable.
        return it != a.end() && it->second.visible && it->second.enabled && it->second.caption != text::Separator;
    };
    // The window clicks a top-level entry as its menu opens; an entry deeper down that
    // opens a submenu does nothing itself.
    if (id != MenuId::Main && submenuAt(id, index)) return false;
    if (!usable(id, index)) return false;
    // This walks up the chain of openers. A scale entry needs Conf entry 10 and Main entry 9 to be
    // usable, so hiding Settings in the simple set makes every entry under it unclickable.
    for (auto above = menuInfo(id).openedBy; above; above = menuInfo(above->array).openedBy)
        if (!usable(above->array, above->entry)) return false;
    return true;
}

std::optional<int> scaleOfEntry(int entry) {
    if (entry == ScaleEntry::Auto) return AutoScale;
    if (entry >= ScaleEntry::First && entry < ScaleEntry::First + static_cast<int>(OfferedScales.size()))
        return OfferedScales[static_cast<std::size_t>(entry - ScaleEntry::First)];
    return std::nullopt;
}

void checkScaleEntry(Menus& menus, int setting) {
    // An entry outside the submenu maps to nullopt and is never equal to a setting. A setting that
    // is neither auto nor an offered scale leaves every entry unchecked.
    for (auto& [entry, item] : menus.MenuScale) item.checked = scaleOfEntry(entry) == setting;
}

void checkStrengthEntry(Menus& menus, int strength) {
    // A strength that matches no index leaves every entry unchecked.
    for (auto& [index, item] : menus.MenuStrength) item.checked = index == strength;
}

void showMenuSet(Menus& menus, bool easy) {
    // SwitchMode is shown in both sets, because neither loop touches it.
    for (int i : {MainEntry::Placement, MainEntry::Game, MainEntry::Settings}) menus.MenuMain[i].visible = !easy;
    for (int i : {MainEntry::EasyStart, MainEntry::EasyResign, MainEntry::EasyStandings})
        menus.MenuMain[i].visible = easy;
}

} // namespace tv
