// The trigger screen's sub-editor of effects (tab 2): the list commands and the effect's name
// and description. Row r of the screen's list is effect r + 1 (effect 0 is fixed). The effect
// kinds' own controls are the effect editors', which build on this one.
#pragma once

#include "VHSETSBaseObject.h"

class VHSETriggerScreen;
class VHSMEffect;

class VHSETSEffect : public VHSETSBaseObject
{
public:
    explicit VHSETSEffect(VHSETriggerScreen& screen) : mScreen(screen) {}

    void Sort() override;
    void MoveDown() override;
    void Delete() override;
    void Deactivate() override {}
    void Duplicate() override;
    void GetNames(std::vector<UWideString>& names) override;
    void Activate() override;
    void Store() override;
    void Hide() override {}
    void Load() override;
    void MoveUp() override;
    void New() override;
    void Show() override {}

    VHSMEffect* Record() const;

private:
    VHSETriggerScreen& mScreen;
};
