// The main game form's unit-class tool: the unit classes a player may pick for the unit placement
// tool, by name in combo box 98, and the message that makes every machine load the picked class.
#pragma once

#include <cstdint>
#include <vector>

#include "GE2DPoint.h"
#include "UWideString.h"

class VHUIFMainGame;

// The combo box of the form that lists the tool's class names.
constexpr unsigned long kVHUnitHackControl = 98;

class VHUIFMGUnitHack
{
public:
    // Lists every class of the unit-class table but the last that is enabled, marked selectable
    // for scenarios, of none of the categories 9, 11, 12 and 20 and none of the unit types 223,
    // 260, 306, 307, 310 and 360; sorted by name, equal names in table order.
    explicit VHUIFMGUnitHack(VHUIFMainGame* form);

    // Combo box 98 of the form shows the listed names, the first one selected.
    void FillComboBox();
    // With a name selected in combo box 98, the class's data is loaded on every machine: the
    // class index goes out as a load message to everyone.
    void LoadUnitData();

    VHUIFMGUnitHack* FnE123D() { return this; }
    // A left press in the game view: the tool takes no part in it.
    void Fn157269(const GE2DPoint& point);

    const std::vector<UWideString>& GetClassNames() const { return mClassNames; }
    const std::vector<int64_t>& GetClassIndices() const { return mClassIndices; }

private:
    std::vector<UWideString> mClassNames;
    // The unit-class index of each name, in the same order.
    std::vector<int64_t> mClassIndices;
    VHUIFMainGame* mForm;
};
