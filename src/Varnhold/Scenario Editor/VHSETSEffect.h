// The trigger screen's sub-editor of effects (tab 2): the list commands, the effect's name and
// description, its family ("Type Of Effect", the type box, entry e standing for family e + 1),
// and one family editor per family (0 none, 1 object, 2 player, 3 trigger, 4 media, 5 game,
// 6 AI), which edits the kind and its operands on the 46 shared controls. Row r of the screen's
// list is effect r + 1 (effect 0 is fixed).
//
// The editors' names of the record's fields (VHSMEffect): family mType; object kind
// mObjectAction, acted-on object mObject, task target object mTaskTarget, task area mTaskArea,
// task action mTaskMode, stance mStance, attribute mUnitAttribute, change mode mChangeMode,
// percent (and the face kind's snap) mUsePercent, amount (and degrees) mAttributeValue, new
// owner mNewOwner, new class name mClassName; player kind mPlayerAction, player mPlayers,
// other player mOtherPlayers, diplomacy mDiplomacyStance, player attribute mPlayerAttribute,
// its change mode mAmountMode and amount mAmount, technology mTechnology and add mGrantTechnology,
// civilization points mCivPoints, flare on an area mUseSpotArea, its area mSpotArea and object
// mSpotObject. Numbers are saved as 32 bits: a negative amount is held as its two's complement.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "VHSETSBaseObject.h"
#include "VHSETSEffectControls.h"

class UIControl;
class UITextLabel;
class VHSETriggerScreen;
class VHSETSEffectType;
class VHSMEffect;

constexpr uint64_t kVHSETSEffectFamilies = 7;
constexpr unsigned long kVHSETSEffectTypeLabelID = 2400;
constexpr unsigned long kVHSETSEffectTypeBoxID = 2401;

class VHSETSEffect : public VHSETSBaseObject
{
public:
    VHSETSEffect(VHSETriggerScreen& screen, unsigned long& counter);
    ~VHSETSEffect() override;
    VHSETSEffect(const VHSETSEffect&) = delete;
    VHSETSEffect& operator=(const VHSETSEffect&) = delete;

    void Sort() override;
    void MoveDown() override;
    void Delete() override;
    void Deactivate() override {}
    void Duplicate() override;
    void GetNames(std::vector<UWideString>& names) override;
    void Activate() override;
    void Store() override;
    void Hide() override;
    void Load() override;
    void MoveUp() override;
    void New() override;
    void Show() override;
    // The automatic name follows the shown choices.
    void RefreshControls() override;

    // The type box chose another family; the kind box of the shown family another kind.
    void ChangeEffectType();
    void ChangeEffectAction();

    VHSMEffect* Record() const;
    uint64_t GetCurrentFamily() const { return mCurrentFamily; }
    VHSETSEffectType* GetFamily(uint64_t family) const
    {
        return family < kVHSETSEffectFamilies ? mFamilies[family].get() : nullptr;
    }
    VHSETSEffectControls& GetControls() { return *mControls; }
    VHSETriggerScreen& GetScreen() const { return mScreen; }
    UIComboBox* GetTypeBox() const { return mTypeBox; }
    UITextLabel* GetTypeLabel() const { return mTypeLabel; }
    // The automatic name into the record and the screen's name box.
    void SetAutomaticName(VHSMEffect* effect, const UWideString& name);

private:
    VHSETSEffectType* Current() const { return GetFamily(mCurrentFamily); }

    VHSETriggerScreen& mScreen;
    std::vector<UIControl*> mOwned;
    std::unique_ptr<VHSETSEffectControls> mControls;
    UITextLabel* mTypeLabel = nullptr;
    VHSETSComboBox* mTypeBox = nullptr;
    std::array<std::unique_ptr<VHSETSEffectType>, kVHSETSEffectFamilies> mFamilies;
    uint64_t mCurrentFamily = 1;
};
