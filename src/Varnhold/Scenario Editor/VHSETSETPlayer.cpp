/*
 * Supplies the kind editors of the player effects: each shows a few controls, loads them from the
 * effect record and writes the choices back. PlayerKinds and PlayerLayout feed the family base
 * class through the constructor, and a kind's place in that vector is its kind number. Show has to
 * come before Load, because it fills the boxes in which Load then selects a line. The kinds share
 * controls such as mLabels[3] and mChoices[1], so VirtualC gives back what a kind took.
 * AutomaticName reads the controls and not the record.
 */
#include "VHSETSETPlayer.h"

#include <memory>
#include <string>

#include "UIEditBox.h"
#include "UIRadioButton.h"
#include "UITextLabel.h"
#include "VHSEPlayerControls.h"
#include "VHSETSCondition.h"
#include "VHSETSConditionTypes.h"
#include "VHSETSEffect.h"
#include "VHSETSEffectControls.h"
#include "VHSETSETMiniMapFlare.h"
#include "VHSETSETPlayerView.h"
#include "VHSETSUICBPlayer.h"
#include "VHSMEffect.h"

namespace {

// The entry masks of the player box (bit k offers the group of code k, bit 7 the players).
constexpr uint64_t kPlayersMask = 128;
// 136 is 128 + 8: the players and the group of code 3.
constexpr uint64_t kHumanMask = 136;
// 152 adds 16 to that, the group of code 4.
constexpr uint64_t kAllMask = 152;
// 153 adds 1 more, the group of code 0.
constexpr uint64_t kWorldMask = 153;
// 222 is 128 + 64 + 16 + 8 + 4 + 2: the players and the groups 1, 2, 3, 4 and 6, but neither 0 nor
// 5.
constexpr uint64_t kAnyMask = 222;

// These numbers are positions in the vector of PlayerKinds. If an entry moves there, its number
// must change here too, or AutomaticName builds the detail from another kind's controls.
constexpr uint64_t kDiplomacy = 3;
constexpr uint64_t kAttribute = 4;
constexpr uint64_t kTechnology = 5;
constexpr uint64_t kCivPoints = 6;

void FillPlayers(VHSETSUICBPlayer* box, uint64_t mask)
{
    // The mask goes in before FillList, which builds the entries from it; the other order would
    // list the previous kind's groups.
    box->mPlayerStyle = mask;
    VHSETSQuietly(box, kUITriggerSelectionChanged, [&]() { box->FillList(); });
}

// The record holds a player or group code, not a line number, so the selection goes through
// VHSETSLoadPlayer instead of VHSETSESelect.
void LoadPlayer(VHSETSUICBPlayer* box, uint64_t code)
{
    VHSETSQuietly(box, kUITriggerSelectionChanged,
                  [&]() { VHSETSLoadPlayer(box, static_cast<long>(code)); });
}

// A kind of the player family: its mask on the player box, which every Show sets and every
// Load loads with the record's player, around the kind's own controls.
class PlayerKind : public VHSETSEffectType
{
public:
    explicit PlayerKind(uint64_t mask) : mMask(mask) {}

    // Final, so that a derived kind cannot skip the mask: it adds its controls in ShowOwn, after
    // the player box has been refilled.
    void Show(VHSETSEffectControls* c) final
    {
        FillPlayers(c->mPlayers[0], mMask);
        ShowOwn(c);
    }
    void Load(VHSMEffect* effect, VHSETSEffectControls* c) final
    {
        // Needs the list that Show built with this kind's mask, since the code is looked up among
        // the entries on offer.
        LoadPlayer(c->mPlayers[0], effect->mPlayers);
        LoadOwn(effect, c);
    }
    // Enough for a kind without operands. The kinds derived from this class store only their own
    // operands and leave mPlayers alone.
    void Store(VHSMEffect*, VHSETSEffectControls*) override {}
    void VirtualC(VHSETSEffectControls*) override {}

protected:
    virtual void ShowOwn(VHSETSEffectControls*) {}
    virtual void LoadOwn(VHSMEffect*, VHSETSEffectControls*) {}

private:
    const uint64_t mMask;
};

// Sets a stance towards a second player. The second box, mPlayers[1], offers the same groups as
// the first, and its choice goes to mOtherPlayers.
class Diplomacy : public PlayerKind
{
public:
    Diplomacy() : PlayerKind(kWorldMask) {}
    void ShowOwn(VHSETSEffectControls* c) override
    {
        VHSETSELabel(c->mLabels[3], 30355, 405, 498, 21, 21, true);
        const float x = VHSETSERight(c->mLabels[3]) + 10.0f;
        VHSETSELabel(c->mLabels[4], 20523, x, 473, 175, 21);
        FillPlayers(c->mPlayers[1], kWorldMask);
        VHSETSEPlace(c->mPlayers[1], x, 498, 175);
        VHSETSELabel(c->mLabels[5], 30365, x, VHSETSEBottom(c->mPlayers[1]) + 5.0f, 100, 20);
        UIComboBox* const stance = c->mChoices[1];
        // The line number is stored as the stance, so the texts from 29510 on must stay in the
        // order of the stance values.
        VHSETSQuietly(stance, kUITriggerSelectionChanged,
                      [&]() { VHSETSEFillTexts(stance, 29510, 29511); });
        VHSETSEPlace(stance, x, VHSETSEBottom(c->mLabels[5]) + 3.0f, 100);
    }
    void LoadOwn(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        LoadPlayer(c->mPlayers[1], effect->mOtherPlayers);
        VHSETSESelect(c->mChoices[1], static_cast<int64_t>(effect->mDiplomacyStance));
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        // The line only tells whether something is chosen; what is stored is the player code,
        // because lines shift with the mask. With no choice the record keeps its value.
        if (VHSETSChosen(c->mPlayers[1]) >= 0)
            effect->mOtherPlayers = static_cast<uint64_t>(c->mPlayers[1]->GetSelectedPlayer());
        if (const int64_t line = VHSETSChosen(c->mChoices[1]); line >= 0)
            effect->mDiplomacyStance = static_cast<uint64_t>(line);
    }
    void VirtualC(VHSETSEffectControls* c) override
    {
        // Clears the mask along with releasing the box; ShowOwn sets it again through FillPlayers.
        c->mPlayers[1]->mPlayerStyle = 0;
        c->Release({c->mLabels[3], c->mLabels[4], c->mPlayers[1], c->mLabels[5], c->mChoices[1]});
    }
};

// Changes a player attribute by an amount in one of several modes. Attribute and mode are stored
// as line numbers, so both lists must keep their order.
class Resource : public PlayerKind
{
public:
    Resource() : PlayerKind(kAllMask) {}
    void ShowOwn(VHSETSEffectControls* c) override
    {
        VHSETSELabel(c->mLabels[3], 30332, 405, 473, 76, 21);
        const float x = VHSETSERight(c->mLabels[3]) + 5.0f;
        UIComboBox* const attribute = c->mChoices[1];
        VHSETSQuietly(attribute, kUITriggerSelectionChanged,
                      [&]() { VHSEFillCombo(attribute, VHSETSEffectPlayerAttributeNames()); });
        VHSETSEPlace(attribute, x, 473, 125);
        UIComboBox* const mode = c->mCombos[3];
        VHSETSQuietly(mode, kUITriggerSelectionChanged,
                      [&]() { VHSETSEFillTexts(mode, 29500, 29502); });
        VHSETSEPlace(mode, x, VHSETSEBottom(c->mLabels[3]) + 3.0f, 165);
        VHSETSELabel(c->mLabels[4], 30335, x, VHSETSEBottom(mode) + 5.0f, 75, 20);
        // The amount box is 60 wide and starts 60 left of the mode box's right edge, so the two
        // end flush.
        c->ShowNumber(c->mDigits[0], 0);
        VHSETSEPlace(c->mDigits[0], VHSETSERight(mode) - 60.0f, c->mLabels[4]->GetRectangle().top,
                     60);
    }
    void LoadOwn(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        VHSETSESelect(c->mChoices[1], static_cast<int64_t>(effect->mPlayerAttribute));
        VHSETSESelect(c->mCombos[3], static_cast<int64_t>(effect->mAmountMode));
        c->LoadNumber(c->mDigits[0], effect->mAmount);
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        if (const int64_t line = VHSETSChosen(c->mChoices[1]); line >= 0)
            effect->mPlayerAttribute = static_cast<uint64_t>(line);
        if (const int64_t line = VHSETSChosen(c->mCombos[3]); line >= 0)
            effect->mAmountMode = static_cast<uint64_t>(line);
        // The amount is written on every Store, unlike the two choices above, which are skipped
        // when no line is selected.
        effect->mAmount = c->StoredNumber(c->mDigits[0]);
    }
    void VirtualC(VHSETSEffectControls* c) override
    {
        c->Release({c->mLabels[3], c->mChoices[1], c->mCombos[3], c->mLabels[4], c->mDigits[0]});
    }
};

// Adds or removes a technology. Line k of the box stands for mTechnologies[k], so the names must
// be filled in the same order as the ids.
class Technology : public PlayerKind
{
public:
    Technology() : PlayerKind(kAllMask) {}
    void ShowOwn(VHSETSEffectControls* c) override
    {
        // Built once: technologies added later are not offered while the editor lives.
        if (!mBuilt) {
            mTechnologies = VHSETSEffectTechnologyList();
            mBuilt = true;
        }
        UIRadioButton* const add = c->mRadios[2];
        UIRadioButton* const remove = c->mRadios[3];
        add->SetText(VHSEText(30366), nullptr);
        remove->SetText(VHSEText(20539), nullptr);
        VHSETSEPlace(add, 405, 448, 125);
        VHSETSEPlace(remove, 405, VHSETSEBottom(add) + 1.0f, 125);
        VHSETSELabel(c->mLabels[3], 30341, 405, 498, 255, 21);
        std::vector<UWideString> names;
        // Only the ids are kept between calls; the names are looked up again at each Show.
        for (const long id : mTechnologies)
            names.push_back(VHSETSResearchName(id));
        UIComboBox* const box = c->mChoices[1];
        VHSETSQuietly(box, kUITriggerSelectionChanged, [&]() { VHSEFillCombo(box, names); });
        VHSETSEPlace(box, 405, VHSETSEBottom(c->mLabels[3]) + 3.0f, 254);
    }
    void LoadOwn(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        // Finds the line of the record's id: with the ids 40, 7, 12 and a record of 7, line
        // becomes 1. An id that is not in the list leaves it at 0.
        int64_t line = 0;
        for (size_t k = 0; k < mTechnologies.size(); ++k)
            if (mTechnologies[k] == effect->mTechnology) {
                line = static_cast<int64_t>(k);
                break;
            }
        VHSETSESelect(c->mChoices[1], line, true);
        // Radio 2 means add and radio 3 remove; Store reads radio 2 alone and takes its unchecked
        // state as remove.
        VHSETSECheck(c->mRadios[effect->mGrantTechnology ? 2 : 3]);
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        // No technology chosen (or none offered): the record keeps its own.
        const int64_t line = VHSETSChosen(c->mChoices[1]);
        // The upper bound keeps the index inside mTechnologies, which is empty until the first
        // ShowOwn.
        if (line >= 0 && static_cast<size_t>(line) < mTechnologies.size())
            effect->mTechnology = mTechnologies[static_cast<size_t>(line)];
        effect->mGrantTechnology = c->mRadios[2]->GetChecked();
    }
    void VirtualC(VHSETSEffectControls* c) override
    {
        c->Release({c->mRadios[2], c->mRadios[3], c->mLabels[3], c->mChoices[1]});
    }

private:
    std::vector<long> mTechnologies;
    bool mBuilt = false;
};

// Takes one number, kept in its own field mCivPoints and not in the mAmount that Resource uses.
class CivPoints : public PlayerKind
{
public:
    CivPoints() : PlayerKind(kHumanMask) {}
    void ShowOwn(VHSETSEffectControls* c) override
    {
        VHSETSELabel(c->mLabels[3], 30335, 405, 473, 76, 21);
        c->ShowNumber(c->mDigits[0], 1);
        VHSETSEPlace(c->mDigits[0], 405, VHSETSEBottom(c->mLabels[3]) + 5.0f, 60);
    }
    void LoadOwn(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        c->LoadNumber(c->mDigits[0], effect->mCivPoints);
    }
    void Store(VHSMEffect* effect, VHSETSEffectControls* c) override
    {
        effect->mCivPoints = c->StoredNumber(c->mDigits[0]);
    }
    void VirtualC(VHSETSEffectControls* c) override { c->Release({c->mLabels[3], c->mDigits[0]}); }
};

// The order is the contract: entry n edits the effects whose kind number is n, so a new kind
// belongs at the end unless the constants above move too.
std::vector<std::unique_ptr<VHSETSEffectType>> PlayerKinds(VHSETSEffect& editor)
{
    std::vector<std::unique_ptr<VHSETSEffectType>> kinds;
    kinds.push_back(std::make_unique<PlayerKind>(kAnyMask)); // victory
    kinds.push_back(std::make_unique<VHSETSETPlayerView>(editor));
    kinds.push_back(std::make_unique<PlayerKind>(kAnyMask)); // defeat
    kinds.push_back(std::make_unique<Diplomacy>());
    kinds.push_back(std::make_unique<Resource>());
    kinds.push_back(std::make_unique<Technology>());
    kinds.push_back(std::make_unique<CivPoints>());
    // Only the count matters here: four plain kinds take the places 7 to 10, which puts the
    // minimap flare at 11, the last of twelve.
    for (int k = 7; k <= 10; ++k) // fade in and out, visibility on and off
        kinds.push_back(std::make_unique<PlayerKind>(kAnyMask));
    kinds.push_back(std::make_unique<VHSETSETMiniMapFlare>(editor));
    return kinds;
}

VHSETSEffectFamilyLayout PlayerLayout()
{
    VHSETSEffectFamilyLayout layout;
    layout.mHeadingText = 30362;
    layout.mHeadingWidth = 211.0f;
    layout.mFirstKindText = kVHSETSPlayerKindText;
    // A pointer to member tells the family which field of the record holds the kind number.
    layout.mKindField = &VHSMEffect::mPlayerAction;
    layout.mHasPlayer = true;
    // A starting mask only; PlayerKind and the camera kind set their own mask on the box when
    // shown.
    layout.mPlayerMask = kPlayersMask;
    return layout;
}

} // namespace

VHSETSETPlayer::VHSETSETPlayer(VHSETSEffect& editor)
    : VHSETSEffectFamily(editor, PlayerLayout(), PlayerKinds(editor))
{}

// For an attribute the result is "<", the kind word, the player, the attribute's shown text and
// ">", parted by single spaces. The record is not used, so a choice counts as soon as its control
// shows it.
UWideString VHSETSETPlayer::AutomaticName(VHSMEffect*, VHSETSEffectControls* c)
{
    const auto player = [](const VHSETSUICBPlayer* box) {
        return VHSETextOf(VHSETSPlayerName(box->GetSelectedPlayer()));
    };
    std::string detail;
    switch (GetCurrentKind()) {
    case kDiplomacy:
        detail = player(c->mPlayers[1]) + " " + VHSETextOf(c->mChoices[1]->GetShownText());
        break;
    case kAttribute: detail = VHSETextOf(c->mChoices[1]->GetShownText()); break;
    case kTechnology:
        // The sign comes from the add option, so a checked radio 2 gives " + " and the name of the
        // technology.
        detail = std::string(c->mRadios[2]->GetChecked() ? " + " : " - ") +
                 VHSETextOf(c->mChoices[1]->GetShownText());
        break;
    case kCivPoints: detail = VHSETextOf(c->mDigits[0]->GetText()); break;
    // A kind without operands here leaves detail empty, and its name ends with a space before ">".
    default: break;
    }
    return UWideString(
        ("<" + VHSETextOf(KindWord()) + " " + player(c->mPlayers[0]) + " " + detail + ">").c_str());
}

std::vector<UWideString> VHSETSEffectPlayerAttributeNames()
{
    std::vector<UWideString> names = VHSETSPlayerAttributeNames();
    // Fixes the length at 67, whatever the condition list holds, so that the indices written below
    // exist and each line number stays the attribute number.
    names.resize(67);
    names[52] = VHSEText(31222);
    names[53] = VHSEText(31223);
    for (long k = 61; k <= 66; ++k) {
        // Entry 61 takes text 29681 and entry 66 text 29686. If the text for 63 is empty, the line
        // reads 63 instead of being blank.
        UWideString name = VHSEText(29681 + (k - 61));
        names[static_cast<size_t>(k)] = VHSETextOf(name).empty() ? VHSENumber(k) : name;
    }
    return names;
}

std::vector<long> VHSETSEffectTechnologyList()
{
    // The order of this list becomes the line order of the technology box.
    return VHSETSResearchList(true);
}
