// SPDX-License-Identifier: GPL-3.0-or-later
#include "menus.h"

#include "texts.h"
#include "viewscale.h"

namespace tv {

Menus Menus::initial() {
    namespace t = text;
    Menus m;
    m.MenuMain = {{0, {t::MenuPlacement}},  {1, {t::MenuGame}},        {9, {t::MenuSettings}},
                  {15, {t::MenuEasyStart}}, {16, {t::MenuEasyResign}}, {19, {t::MenuEasyStandings}},
                  {20, {t::MenuSwitchMode}}};
    m.MenuFile = {{0, {t::MenuLoadPlacement}}, {4, {t::MenuSavePlacement}}, {6, {t::Separator}},
                  {7, {t::MenuRandomPlace}},   {8, {t::MenuEndPlacement}},  {10, {t::MenuBackToPlacement}},
                  {11, {t::Separator}},        {12, {t::MenuExit}}};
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
                  {11, {t::MenuHint}}};
    m.MenuConf = {{0, {t::MenuDefinitionFiles}}, {1, {t::MenuApplyNow}},     {2, {t::Separator}},
                  {3, {t::MenuShowStandings}},   {4, {t::MenuShowMessages}}, {5, {t::MenuShowLog, true, true, true}},
                  {8, {t::MenuVersion}},         {9, {t::Separator}},        {10, {t::MenuScale}},
                  {11, {t::MenuHelp}},           {12, {t::MenuStrength}}};
    m.MenuStrength = {{StrengthEntry::Standard, {t::MenuStrengthStandard, true, true, true}},
                      {StrengthEntry::Strong, {t::MenuStrengthStrong}}};
    m.MenuInf = {{0, {t::MenuFirstDefinition}}};
    m.MenuScale = {{0, {t::MenuScaleAuto, true, true, true}}};
    for (std::size_t i = 0; i < OfferedScales.size(); ++i)
        m.MenuScale[ScaleEntry::First + static_cast<int>(i)] = {std::to_string(OfferedScales[i]) + "%"};
    return m;
}

const char* Menus::submenuName(int mainIndex) {
    switch (mainIndex) {
    case MainEntry::Placement: return "MenuFile";
    case MainEntry::Game: return "MenuConn";
    case MainEntry::Settings: return "MenuConf";
    default: return nullptr;
    }
}

const MenuArray* Menus::submenuOf(int mainIndex) const {
    switch (mainIndex) {
    case MainEntry::Placement: return &MenuFile;
    case MainEntry::Game: return &MenuConn;
    case MainEntry::Settings: return &MenuConf;
    default: return nullptr;
    }
}

bool Menus::clickable(const std::string& array, int index) const {
    auto usable = [](const MenuArray& a, int i) {
        auto it = a.find(i);
        return it != a.end() && it->second.visible && it->second.enabled && it->second.caption != text::Separator;
    };
    if (array == "MenuMain") return usable(MenuMain, index);
    if (array == "MenuInf")
        return usable(MenuInf, index) && usable(MenuConf, ConfEntry::DefinitionFiles) &&
               usable(MenuMain, MainEntry::Settings);
    if (array == "MenuScale")
        return usable(MenuScale, index) && usable(MenuConf, ConfEntry::Scale) && usable(MenuMain, MainEntry::Settings);
    if (array == "MenuStrength")
        return usable(MenuStrength, index) && usable(MenuConf, ConfEntry::Strength) &&
               usable(MenuMain, MainEntry::Settings);
    for (int main : {MainEntry::Placement, MainEntry::Game, MainEntry::Settings}) {
        if (array != submenuName(main)) continue;
        if (main == MainEntry::Settings &&
            (index == ConfEntry::DefinitionFiles || index == ConfEntry::Scale || index == ConfEntry::Strength))
            return false; // opens a submenu
        return usable(*submenuOf(main), index) && usable(MenuMain, main);
    }
    return false;
}

std::optional<int> scaleOfEntry(int entry) {
    if (entry == ScaleEntry::Auto) return AutoScale;
    if (entry >= ScaleEntry::First && entry < ScaleEntry::First + static_cast<int>(OfferedScales.size()))
        return OfferedScales[static_cast<std::size_t>(entry - ScaleEntry::First)];
    return std::nullopt;
}

void checkScaleEntry(Menus& menus, int setting) {
    for (auto& [entry, item] : menus.MenuScale) item.checked = scaleOfEntry(entry) == setting;
}

void checkStrengthEntry(Menus& menus, int strength) {
    for (auto& [index, item] : menus.MenuStrength) item.checked = index == strength;
}

void showMenuSet(Menus& menus, bool easy) {
    for (int i : {MainEntry::Placement, MainEntry::Game, MainEntry::Settings}) menus.MenuMain[i].visible = !easy;
    for (int i : {MainEntry::EasyStart, MainEntry::EasyResign, MainEntry::EasyStandings})
        menus.MenuMain[i].visible = easy;
}

} // namespace tv
