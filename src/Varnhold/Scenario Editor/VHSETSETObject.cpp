/*
 * Edits the effects that act on one scenario object. The family part shows the box for that object
 * and loads and stores the choice, while one entry of the kind list adds the controls for the
 * action, such as a target, a stance, an attribute or a new owner. The kinds share the controls,
 * so a kind fills its lists in Show before Load selects in them, and releases them in VirtualC. In
 * most lists the row is the stored value; tasks and class attributes are translated in both
 * directions. The automatic name is put together from what the boxes show.
 */
#include "VHSETSETObject.h"

#include <string>

#include "UICheckBox.h"
#include "UIEditBox.h"
#include "UITextLabel.h"
#include "VHCalamityClass.h"
#include "VHCalamityManager.h"
#include "VHSEPlayerControls.h"
#include "VHSETSCondition.h"
#include "VHSETSEffect.h"
#include "VHSETSEffectControls.h"
#include "VHSETSETLogObject.h"
#include "VHSETSUICBPlayer.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHScenarioManager.h"

namespace {

// The stances' texts, the unit and class attributes' and the change modes'.
constexpr long kStanceText = 29475;
constexpr long kUnitAttributeText = 29100;
constexpr long kClassAttributeText = 29120;
// Unit and class attributes share the field mUnitAttribute. The unit rows take 0 to 19, so the
// class rows start at 20: class row 3 is stored as 23.
constexpr uint64_t kClassAttributeBase = 20;
// The owner's player box: world, any human, any computer, any player, any but the world and
// the players.
constexpr uint64_t kOwnerMask = 231;

// Task to an area (kind 6) or to an object (kind 5): a target box and an action box.
class TaskTo : public VHSETSEffectType
{
public:
    // The flag picks the target list, the controls and the record field, so that one class covers
    // both kinds.
    explicit TaskTo(bool toArea) : mToArea(toArea) {}

    void Show(VHSETSEffectControls* c) override
    {
        UITextLabel* const to = c->mLabels[5];
        VHSETSELabel(to, 30355, 425, 473, 26, 21, true);
        const float x = VHSETSERight(to) + 5.0f;
        VHSETSELabel(c->mLabels[3], mToArea ? 30303 : 30302, x, 448, 200, 21);
        VHSETSEScenarioComboBox* const target = Target(c);
        std::vector<UWideString> names;
        // Without a scenario manager the names stay empty, and so does the target box; Store then
        // keeps the record's target.
        if (VHScenarioManager* const manager = VHGetScenarioManager()) {
            if (mToArea)
                manager->GetAreaNames(names);
            else
                manager->GetObjectNames(names);
        }
        // The list kind has to agree with the names filled in next, 4 for areas and 3 for objects.
        target->mListKind = mToArea ? 4 : 3;
        VHSETSQuietly(target, kUITriggerSelectionChanged, [&]() { VHSEFillCombo(target, names); });
        VHSETSEPlace(target, x, VHSETSEBottom(c->mLabels[3]) + 5.0f, 200);
        VHSETSELabel(c->mLabels[4], 30354, x, VHSETSEBottom(target) + 10.0f, 200, 20);
        UIComboBox* const action = Action(c);
        std::vector<UWideString> lines;
        // Fills mValues along with the lines. Load and Store translate through it, so Show has to
        // come before either of them.
        VHSETSTaskActions(lines, mValues);
        VHSETSQuietly(action, kUITriggerSelectionChanged, [&]() { VHSEFillCombo(action, lines); });
        VHSETSEPlace(action, x, VHSETSEBottom(c->mLabels[4]) + 5.0f, 200);
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        VHSETSESelect(Target(c),
                      static_cast<int64_t>(mToArea ? effect->mTaskArea : effect->mTaskTarget));
        // A mode that is not among the actions falls back to the first line, and a later Store
        // then writes that line's value into the record.
        int64_t line = 0;
        for (size_t k = 0; k < mValues.size(); ++k)
            if (mValues[k] == static_cast<int64_t>(effect->mTaskMode))
                line = static_cast<int64_t>(k);
        VHSETSESelect(Action(c), line, true);
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        const int64_t target = VHSETSChosen(Target(c));
        if (target >= 0)
            (mToArea ? effect->mTaskArea : effect->mTaskTarget) = static_cast<uint64_t>(target);
        const int64_t line = VHSETSChosen(Action(c));
        // The line is checked against mValues, as it is the index into it. What is stored is the
        // value behind the line, which for a calamity need not equal the line number.
        if (line >= 0 && static_cast<size_t>(line) < mValues.size())
            effect->mTaskMode = static_cast<uint64_t>(mValues[static_cast<size_t>(line)]);
    }
    void VirtualC(VHSETSEffectControls* c) override
    {
        c->Release({c->mLabels[5], c->mLabels[3], c->mLabels[4], Target(c), Action(c)});
    }

private:
    VHSETSEScenarioComboBox* Target(VHSETSEffectControls* c) const
    {
        // Box 1 holds the family's own object and stays visible beside this one, so the target
        // needs another box.
        return c->mScenarioCombos[mToArea ? 3 : 2];
    }
    UIComboBox* Action(VHSETSEffectControls* c) const { return c->mChoices[mToArea ? 0 : 1]; }

    const bool mToArea;
    std::vector<int64_t> mValues;
};

// The row is the stored stance: the box lists the eleven texts from 29475 to 29485, and a stance
// of 2 selects 29477.
class Stance : public VHSETSEffectType
{
public:
    void Show(VHSETSEffectControls* c) override
    {
        VHSETSELabel(c->mLabels[3], 30355, 425, 473, 26, 21, true);
        const float x = VHSETSERight(c->mLabels[3]) + 5.0f;
        VHSETSELabel(c->mLabels[4], 30356, x, 473, 200, 21);
        UIComboBox* const box = c->mChoices[1];
        VHSETSQuietly(box, kUITriggerSelectionChanged,
                      [&]() { VHSETSEFillTexts(box, kStanceText, kStanceText + 10); });
        VHSETSEPlace(box, x, VHSETSEBottom(c->mLabels[4]) + 5.0f, 200);
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        VHSETSESelect(c->mChoices[1], static_cast<int64_t>(effect->mStance));
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        if (const int64_t line = VHSETSChosen(c->mChoices[1]); line >= 0)
            effect->mStance = static_cast<uint64_t>(line);
    }
    void VirtualC(VHSETSEffectControls* c) override
    {
        c->Release({c->mLabels[3], c->mLabels[4], c->mChoices[1]});
    }
};

// A unit attribute (kind 8) or a class attribute (kind 12, stored as entry + 20, only the first
// two change modes) changed by an amount, optionally a percentage.
class Attribute : public VHSETSEffectType
{
public:
    explicit Attribute(bool ofClass) : mOfClass(ofClass) {}

    void Show(VHSETSEffectControls* c) override
    {
        VHSETSELabel(c->mLabels[3], 30357, 430, 448, 201, 21);
        UIComboBox* const attribute = c->mChoices[0];
        UIComboBox* const mode = c->mChoices[1];
        // Both bounds are included, which gives 22 class rows or 20 unit rows.
        VHSETSQuietly(attribute, kUITriggerSelectionChanged, [&]() {
            if (mOfClass)
                VHSETSEFillTexts(attribute, kClassAttributeText, kClassAttributeText + 21);
            else
                VHSETSEFillTexts(attribute, kUnitAttributeText, kUnitAttributeText + 19);
        });
        VHSETSEPlace(attribute, 430, 473, 200);
        // Ends one text earlier for a class, which leaves out the third change mode.
        VHSETSQuietly(mode, kUITriggerSelectionChanged,
                      [&]() { VHSETSEFillTexts(mode, 29590, mOfClass ? 29591 : 29592); });
        VHSETSEPlace(mode, 430, VHSETSEBottom(attribute) + 10.0f, 100);
        UICheckBox* const percent = c->mChecks[0];
        percent->SetText(VHSEText(30361), nullptr);
        VHSETSEPlace(percent, 430, VHSETSEBottom(mode) + 5.0f, 100);
        c->ShowNumber(c->mDigits[0], 0);
        VHSETSEPlace(c->mDigits[0], VHSETSERight(mode) + 5.0f, mode->GetRectangle().top, 60);
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        const auto attribute = static_cast<int64_t>(effect->mUnitAttribute);
        if (mOfClass) {
            // The subtraction is done on signed numbers, so a stored 5, which is a unit attribute,
            // gives -15 and not a huge row.
            VHSETSESelect(c->mChoices[0], attribute - static_cast<int64_t>(kClassAttributeBase),
                          true);
            // A change mode of 2 or more has no row for a class and is shown as mode 0. The next
            // Store then saves 0.
            VHSETSESelect(c->mChoices[1],
                          effect->mChangeMode < 2 ? static_cast<int64_t>(effect->mChangeMode) : 0,
                          true);
        } else {
            VHSETSESelect(c->mChoices[0], attribute);
            VHSETSESelect(c->mChoices[1], static_cast<int64_t>(effect->mChangeMode));
        }
        // The amount is saved as 32 bits; a negative one is its two's complement.
        c->LoadNumber(c->mDigits[0], effect->mAttributeValue);
        VHSETSESetChecked(c->mChecks[0], effect->mUsePercent);
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        effect->mUsePercent = c->mChecks[0]->GetChecked();
        if (const int64_t mode = VHSETSChosen(c->mChoices[1]); mode >= 0)
            effect->mChangeMode = static_cast<uint64_t>(mode);
        // Reverses the subtraction in Load, so class row 0 is stored as 20. Without a chosen row
        // the record keeps its attribute.
        if (const int64_t line = VHSETSChosen(c->mChoices[0]); line >= 0)
            effect->mUnitAttribute =
                static_cast<uint64_t>(line) + (mOfClass ? kClassAttributeBase : 0);
        effect->mAttributeValue = c->StoredNumber(c->mDigits[0]);
    }
    void VirtualC(VHSETSEffectControls* c) override
    {
        c->Release({c->mLabels[3], c->mChoices[0], c->mChoices[1], c->mChecks[0], c->mDigits[0]});
    }

private:
    const bool mOfClass;
};

// The new owner is kept as the player the box reports, not as its row, since the rows depend on
// the mask.
class Owner : public VHSETSEffectType
{
public:
    void Show(VHSETSEffectControls* c) override
    {
        VHSETSELabel(c->mLabels[3], 30355, 425, 473, 26, 21, true);
        const float x = VHSETSERight(c->mLabels[3]) + 5.0f;
        VHSETSELabel(c->mLabels[4], 30310, x, 473, 175, 21);
        VHSETSUICBPlayer* const player = c->mPlayers[0];
        // Set before FillList so that the list is built for this mask; VirtualC sets it back to 0
        // for the next user of the box.
        player->mPlayerStyle = kOwnerMask;
        VHSETSQuietly(player, kUITriggerSelectionChanged, [&]() { player->FillList(); });
        VHSETSEPlace(player, x, VHSETSEBottom(c->mLabels[4]) + 5.0f, 175);
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        VHSETSQuietly(c->mPlayers[0], kUITriggerSelectionChanged, [&]() {
            VHSETSLoadPlayer(c->mPlayers[0], static_cast<long>(effect->mNewOwner));
        });
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        // No choice leaves the record's owner as it is.
        if (VHSETSChosen(c->mPlayers[0]) >= 0)
            effect->mNewOwner = static_cast<uint64_t>(c->mPlayers[0]->GetSelectedPlayer());
    }
    void VirtualC(VHSETSEffectControls* c) override
    {
        c->mPlayers[0]->mPlayerStyle = 0;
        c->Release({c->mLabels[3], c->mLabels[4], c->mPlayers[0]});
    }
};

// The name is copied both ways as typed, so an emptied box stores an empty name.
class ClassName : public VHSETSEffectType
{
public:
    void Show(VHSETSEffectControls* c) override
    {
        VHSETSELabel(c->mLabels[3], 30307, 430, 473, 151, 21);
        c->mText->SetText(UWideString(""));
        VHSETSEPlace(c->mText, 430, 498, 150);
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        c->mText->SetText(effect->mClassName);
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        effect->mClassName = c->mText->GetText();
    }
    void VirtualC(VHSETSEffectControls* c) override { c->Release({c->mLabels[3], c->mText}); }
};

// The position in this list is the kind's number in mObjectAction: 0 to 4 need no controls, 5 and
// 6 are the tasks, 8 is the unit attribute and 12 the class attribute. A kind put in the middle
// would shift the meaning of stored records.
std::vector<std::unique_ptr<VHSETSEffectType>> ObjectKinds()
{
    std::vector<std::unique_ptr<VHSETSEffectType>> kinds;
    // Create, freeze, unfreeze, kill and remove.
    for (int k = 0; k < 5; ++k)
        kinds.push_back(std::make_unique<VHSETSETNoOperands>());
    kinds.push_back(std::make_unique<TaskTo>(false));
    kinds.push_back(std::make_unique<TaskTo>(true));
    kinds.push_back(std::make_unique<Stance>());
    kinds.push_back(std::make_unique<Attribute>(false));
    kinds.push_back(std::make_unique<Owner>());
    kinds.push_back(std::make_unique<ClassName>());
    kinds.push_back(std::make_unique<VHSETSETLogObject>());
    kinds.push_back(std::make_unique<Attribute>(true));
    return kinds;
}

VHSETSEffectFamilyLayout ObjectLayout()
{
    VHSETSEffectFamilyLayout layout;
    layout.mHeadingText = 30353;
    layout.mHeadingWidth = 301.0f;
    layout.mFirstKindText = kVHSETSObjectKindText;
    layout.mKindField = &VHSMEffect::mObjectAction;
    return layout;
}

} // namespace

// Builds two parallel lists, the lines for the box and the task value behind each line. The
// ordinary tasks come first, and there line and value are equal; the calamities follow.
void VHSETSTaskActions(std::vector<UWideString>& lines, std::vector<int64_t>& values)
{
    lines.clear();
    values.clear();
    for (int64_t k = 0; k < kVHSETSOrdinaryTasks; ++k) {
        lines.push_back(VHSEText(29375 + static_cast<long>(k)));
        values.push_back(k);
    }
    const VHCalamityManager& calamities = VHCalamityManager::Get();
    for (unsigned long k = 0; k < calamities.GetCalamityClassCount(); ++k) {
        const VHCalamityClass* const calamity = calamities.GetCalamityClass(uint64_t{k});
        // A missing class is skipped in both lists at once, so a line and its value keep the same
        // position.
        if (calamity == nullptr)
            continue;
        lines.push_back(VHSEText(static_cast<long>(calamity->mNameID)));
        // The value comes from the class's own number and not from its place in the table. A class
        // with number 2 is stored as kVHSETSOrdinaryTasks + 2, whichever line it stands on.
        values.push_back(kVHSETSOrdinaryTasks + calamity->mClassEnum);
    }
}

VHSETSETObject::VHSETSETObject(VHSETSEffect& editor)
    : VHSETSEffectFamily(editor, ObjectLayout(), ObjectKinds())
{}

// The object box reaches from 220 to 420, and the kinds place their controls to the right of that.
// The facing kind even reads the rectangle of this box, so this has to run before that kind's
// Show.
void VHSETSETObject::ShowOwn(VHSETSEffectControls* c)
{
    VHSETSELabel(c->mLabels[2], 30302, 220, 473, 201, 21);
    VHSETSEScenarioComboBox* const object = c->mScenarioCombos[1];
    std::vector<UWideString> names;
    if (VHScenarioManager* const manager = VHGetScenarioManager())
        manager->GetObjectNames(names);
    object->mListKind = 3;
    VHSETSQuietly(object, kUITriggerSelectionChanged, [&]() { VHSEFillCombo(object, names); });
    VHSETSEPlace(object, 220, 498, 200);
}

void VHSETSETObject::LoadOwn(VHSMEffect* effect, VHSETSEffectControls* c)
{
    VHSETSESelect(c->mScenarioCombos[1], static_cast<int64_t>(effect->mObject));
}

void VHSETSETObject::StoreOwn(VHSMEffect* effect, VHSETSEffectControls* c)
{
    // An empty box or one without a choice keeps the object the record already names.
    if (const int64_t line = VHSETSChosen(c->mScenarioCombos[1]); line >= 0)
        effect->mObject = static_cast<uint64_t>(line);
}

void VHSETSETObject::HideOwn(VHSETSEffectControls* c)
{
    c->Release({c->mLabels[2], c->mScenarioCombos[1]});
}

// Builds a name such as "<kind object detail>" from the current choices in the controls and not
// from the record, so it also reflects choices that are not stored yet. It has to run while the
// controls still hold them.
UWideString VHSETSETObject::AutomaticName(VHSMEffect*, VHSETSEffectControls* c)
{
    std::string name = "<" + VHSETextOf(KindWord()) + " ";
    const int64_t line = VHSETSChosen(c->mScenarioCombos[1]);
    VHScenarioManager* const manager = VHGetScenarioManager();
    // The row is used as an index into the manager's objects, so it is checked against their
    // number and for an empty slot. Text 13001 stands in when there is no object to name.
    if (manager != nullptr && line >= 0 && static_cast<size_t>(line) < manager->mObjects.size() &&
        manager->mObjects[static_cast<size_t>(line)] != nullptr)
        name += VHSETextOf(manager->mObjects[static_cast<size_t>(line)]->mName);
    else
        name += VHSETextOf(VHSEText(13001));
    // Adds the text of the chosen row, counted from the first text of its list: stance row 3 gives
    // text 29478. Without a choice the name ends after the object.
    const auto detail = [&](long first, const UIComboBox* box) {
        const int64_t chosen = VHSETSChosen(box);
        if (chosen >= 0)
            name += " " + VHSETextOf(VHSEText(first + static_cast<long>(chosen)));
    };
    switch (GetCurrentKind()) {
    case kVHSMObjectStance: detail(kStanceText, c->mChoices[1]); break;
    case kVHSMObjectUnitAttribute: detail(kUnitAttributeText, c->mChoices[0]); break;
    // The box row is used directly, without the 20 that is added for the record, because the class
    // texts are counted from 29120.
    case kVHSMObjectClassAttribute: detail(kClassAttributeText, c->mChoices[0]); break;
    default: break;
    }
    return UWideString((name + ">").c_str());
}
