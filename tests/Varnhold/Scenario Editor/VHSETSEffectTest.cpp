// The effect editor: every object and player kind shown, loaded, stored into a fresh record and
// compared field by field; the shared controls as each kind found them after every other kind was
// shown; the automatic names; the area-or-object filling; the face and flare kinds with the
// minimap; and the whole effect list stored back byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <typeinfo>
#include <vector>

#include "UICheckBox.h"
#include "UIEditBox.h"
#include "UILBString.h"
#include "UIRadioButton.h"
#include "UISlider.h"
#include "UITextLabel.h"
#include "VHComputerPlayerHost.h"
#include "VHCalamityClass.h"
#include "VHCalamityManager.h"
#include "VHDbCalamityRows.h"
#include "VHDbDataRoot.h"
#include "VHDbMediaFakes.h"
#include "VHSEPlayerControls.h"
#include "VHSETSCondition.h"
#include "VHSETSConditionTypes.h"
#include "VHSETSEffect.h"
#include "VHSETSEffectControls.h"
#include "VHSETSEffectEvents.h"
#include "VHSETSEffectFamily.h"
#include "VHSETSETAIVariable.h"
#include "VHSETSETMilitaryGroup.h"
#include "VHSETSETObject.h"
#include "VHSETSETPlayer.h"
#include "VHSETSObject.h"
#include "VHSETSUICBPlayer.h"
#include "VHSEPlayerScreenTestSupport.h"
#include "VHSETriggerScreenTestSupport.h"
#include "VHSMArea.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTrigger.h"
#include "VHUIFScenarioEditor.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUnitSet.h"
#include "VHUnitSetManager.h"

namespace {

using VHSETest::Str;

// A field of the record the editors write, read as a number (texts by their bytes).
struct Field
{
    // Must be spelled as in KindCase::mWritten, which is matched against it. It also labels a
    // failed comparison.
    const char* mName;
    // Returns text whatever the member's type, so numbers, flags, strings and the object list can
    // go through one comparison.
    std::function<std::string(const VHSMEffect&)> mRead;
};

// Takes the member's name once for both the label and the reader. It fits only members
// std::to_string accepts; the string members and the object list have their Field written out.
#define VHSE_FIELD(NAME)                                                                           \
    Field                                                                                          \
    {                                                                                              \
#NAME, [](const VHSMEffect& e) { return std::to_string(e.NAME); }                          \
    }
// A field the editors write but this list lacks would go unchecked, so a new record field needs a
// line here as well as in SetEveryField and KindCases.
const std::vector<Field>& Fields()
{
    static const std::vector<Field> fields = {
        VHSE_FIELD(mObjectAction),
        VHSE_FIELD(mObject),
        VHSE_FIELD(mTaskTarget),
        VHSE_FIELD(mTaskArea),
        VHSE_FIELD(mTaskMode),
        VHSE_FIELD(mStance),
        VHSE_FIELD(mUnitAttribute),
        VHSE_FIELD(mChangeMode),
        VHSE_FIELD(mUsePercent),
        VHSE_FIELD(mAttributeValue),
        VHSE_FIELD(mNewOwner),
        Field{"mClassName", [](const VHSMEffect& e) { return Str(e.mClassName); }},
        VHSE_FIELD(mPlayerAction),
        VHSE_FIELD(mPlayers),
        VHSE_FIELD(mOtherPlayers),
        VHSE_FIELD(mDiplomacyStance),
        VHSE_FIELD(mPlayerAttribute),
        VHSE_FIELD(mAmountMode),
        VHSE_FIELD(mAmount),
        VHSE_FIELD(mGrantTechnology),
        VHSE_FIELD(mCivPoints),
        VHSE_FIELD(mUseSpotArea),
        VHSE_FIELD(mSpotArea),
        VHSE_FIELD(mSpotObject),
        VHSE_FIELD(mTechnology),
        VHSE_FIELD(mUseArea),
        VHSE_FIELD(mAIArea),
        VHSE_FIELD(mAIObject),
        VHSE_FIELD(mOptionA),
        VHSE_FIELD(mOptionB),
        VHSE_FIELD(mValue1),
        VHSE_FIELD(mValue2),
        VHSE_FIELD(mTrigger),
        VHSE_FIELD(mTriggerAction),
        VHSE_FIELD(mMediaAction),
        Field{"mFileName", [](const VHSMEffect& e) { return Str(e.mFileName); }},
        VHSE_FIELD(mTextTarget),
        VHSE_FIELD(mClearText),
        Field{"mTextLine", [](const VHSMEffect& e) { return Str(e.mTextLine); }},
        VHSE_FIELD(mRecipients),
        VHSE_FIELD(mDuration),
        Field{"mMessageText", [](const VHSMEffect& e) { return Str(e.mMessageText); }},
        VHSE_FIELD(mGameAction),
        VHSE_FIELD(mGameSetting),
        VHSE_FIELD(mCycleTime),
        VHSE_FIELD(mGameEffectID),
        VHSE_FIELD(mUseGameArea),
        VHSE_FIELD(mGameArea),
        VHSE_FIELD(mGameObject),
        VHSE_FIELD(mToggleValue),
        VHSE_FIELD(mAIAction),
        VHSE_FIELD(mAddTask),
        VHSE_FIELD(mAIToggle),
        VHSE_FIELD(mAIVariable),
        VHSE_FIELD(mFloatValue),
        Field{"mGroupObjects", [](const VHSMEffect& e) {
                  // The comma after each number keeps different lists apart: {1, 3} reads "1,3,"
                  // and {13} reads "13,".
                  std::string out;
                  for (const uint64_t object : e.mGroupObjects)
                      out += std::to_string(object) + ",";
                  return out;
              }}};
    return fields;
}
#undef VHSE_FIELD

// Every field the editors write set to a value its box offers, none of them the default.
void SetEveryField(VHSMEffect& e, uint64_t family, uint64_t kind)
{
    e.mType = family;
    // Each family keeps its kind in a field of its own. The trigger family has no kinds and falls
    // to the default.
    switch (family) {
    case kVHSMEffectObject: e.mObjectAction = kind; break;
    case kVHSMEffectPlayer: e.mPlayerAction = kind; break;
    case kVHSMEffectMedia: e.mMediaAction = kind; break;
    case kVHSMEffectGame: e.mGameAction = kind; break;
    case kVHSMEffectAI: e.mAIAction = kind; break;
    default: break;
    }
    e.mObject = 2;
    e.mTaskTarget = 3;
    e.mTaskArea = 2;
    e.mTaskMode = 4;
    e.mStance = 6;
    // The class attributes have their own box with its own values, so that kind needs a different
    // number from the unit attributes.
    e.mUnitAttribute = kind == kVHSMObjectClassAttribute ? 25 : 7;
    e.mChangeMode = 1;
    e.mUsePercent = true;
    // The field is unsigned but holds signed amounts: -45 is kept as 4294967251, and the digit box
    // must show and return the minus sign.
    e.mAttributeValue = static_cast<uint32_t>(-45);
    e.mNewOwner = 9;
    e.mClassName = UWideString("Elite");
    e.mPlayers = 8;
    e.mOtherPlayers = 3;
    e.mDiplomacyStance = 1;
    e.mPlayerAttribute = 61;
    e.mAmountMode = 2;
    e.mAmount = static_cast<uint32_t>(-7);
    e.mGrantTechnology = false;
    e.mCivPoints = 12;
    // False selects the object side of the area-or-object pair, so mSpotObject has to be written
    // while mSpotArea, though set, must not reach the fresh record.
    e.mUseSpotArea = false;
    e.mSpotArea = 2;
    e.mSpotObject = 3;
    e.mUseArea = false;
    e.mAIArea = 1;
    e.mAIObject = 1;
    e.mOptionA = true;
    e.mOptionB = true;
    // The dialogue's scroll slider stands one position above its value, so 4 is position 5. The
    // camera and the variables use far larger values, hence 40 elsewhere.
    e.mValue1 = family == kVHSMEffectMedia ? 4 : 40;
    e.mValue2 = 60;
    e.mTrigger = 1;
    e.mTriggerAction = 2;
    e.mFileName = UWideString("horn.wav");
    e.mTextTarget = 2;
    e.mClearText = false;
    e.mTextLine = UWideString("Beware");
    e.mRecipients = 8;
    e.mDuration = 30;
    // The line break checks that the message box returns a text of several lines unchanged.
    e.mMessageText = UWideString("Hold\nthe ford");
    // One number has to suit two sliders: as an hour it is 9, and as a game speed it is step 9,
    // shown as 1.0.
    e.mGameSetting = 9;
    e.mCycleTime = 300;
    e.mGameEffectID = 5;
    e.mUseGameArea = false;
    e.mGameArea = 0;
    e.mGameObject = 2;
    e.mToggleValue = true;
    e.mAddTask = true;
    e.mAIToggle = 3;
    e.mAIVariable = 11;
    e.mFloatValue = 1.3f;
    // Objects 1 and 3 are Guards and Camp in the fixture. The numbers ascend because the group
    // editor returns its members in object order.
    e.mGroupObjects = {1, 3};
}

// One kind of effect with the fields its store is expected to write. A field not named in mWritten
// must keep its default.
struct KindCase
{
    uint64_t mFamily;
    uint64_t mKind;
    std::vector<std::string> mWritten;
};

// The expectations hold for a plain fixture without calamity classes, computer player or
// selectable unit classes. Tests that add such global data therefore take it away again at their
// end.
std::vector<KindCase> KindCases()
{
    std::vector<KindCase> cases;
    // Each kind of a family writes its own fields and the family's.
    const auto addFamily = [&](uint64_t family, const std::vector<std::vector<std::string>>& kinds,
                               const std::vector<std::string>& own) {
        // The kind is the row's position in the list, so the rows must stay in the order of the
        // kind box and a kind without fields of its own still needs its empty row.
        for (uint64_t kind = 0; kind < kinds.size(); ++kind) {
            std::vector<std::string> written = kinds[kind];
            written.insert(written.end(), own.begin(), own.end());
            cases.push_back({family, kind, written});
        }
    };
    // The five empty rows are kinds 0 to 4, which store only the action and the object. Kinds 5
    // and 6 differ in their target: an object, then an area.
    const std::vector<std::vector<std::string>> object = {
        {},
        {},
        {},
        {},
        {},
        {"mTaskTarget", "mTaskMode"},
        {"mTaskArea", "mTaskMode"},
        {"mStance"},
        {"mUnitAttribute", "mChangeMode", "mUsePercent", "mAttributeValue"},
        {"mNewOwner"},
        {"mClassName"},
        {"mAttributeValue", "mUsePercent"},
        {"mUnitAttribute", "mChangeMode", "mUsePercent", "mAttributeValue"}};
    addFamily(kVHSMEffectObject, object, {"mObjectAction", "mObject"});
    // Row 5, the technology change, lists mGrantTechnology alone: no technology is chosen in this
    // fixture, so mTechnology must stay at its default.
    const std::vector<std::vector<std::string>> player = {
        {},
        {"mUseSpotArea", "mSpotObject", "mUseArea", "mAIObject", "mOptionA", "mOptionB", "mValue1",
         "mValue2"},
        {},
        {"mOtherPlayers", "mDiplomacyStance"},
        {"mPlayerAttribute", "mAmountMode", "mAmount"},
        {"mGrantTechnology"},
        {"mCivPoints"},
        {},
        {},
        {},
        {},
        {"mUseSpotArea", "mSpotObject"}};
    addFamily(kVHSMEffectPlayer, player, {"mPlayerAction", "mPlayers"});
    // The trigger family has no kinds.
    cases.push_back({kVHSMEffectTrigger, 0, {"mTrigger", "mTriggerAction"}});
    // The dialogue, kind 2, also uses mValue1 for its camera scroll and the general mObject field.
    // The chat below it writes neither.
    const std::vector<std::vector<std::string>> media = {
        {"mFileName"},
        {"mTextTarget", "mClearText", "mTextLine"},
        {"mRecipients", "mDuration", "mMessageText", "mFileName", "mValue1", "mObject"},
        {"mRecipients", "mDuration", "mMessageText"}};
    addFamily(kVHSMEffectMedia, media, {"mMediaAction"});
    // Without calamity classes or listed graphic effects the effect box offers nothing, and the
    // record keeps its effect.
    const std::vector<std::vector<std::string>> game = {{"mGameSetting"},
                                                        {"mCycleTime"},
                                                        {"mUseGameArea", "mGameObject"},
                                                        {"mUseGameArea", "mGameObject"},
                                                        {"mGameSetting"},
                                                        {},
                                                        {"mToggleValue"}};
    addFamily(kVHSMEffectGame, game, {"mGameAction"});
    // Without a computer player the variables offer no behaviour and keep the record's; without
    // selectable unit classes the favourite units offer none.
    addFamily(kVHSMEffectAI,
              {{"mUseArea", "mAIObject", "mAddTask", "mOptionA"},
               {"mUseArea", "mAIObject", "mOptionA", "mOptionB", "mGroupObjects"},
               {"mAIObject"},
               {"mAIObject"},
               {"mToggleValue", "mAIToggle"},
               {},
               {}},
              {"mAIAction", "mPlayers"});
    return cases;
}

// What a shared control shows of the kinds that used it: place, shown, alignment, mask and the
// kinds of its bound events.
std::string Snapshot(const VHSETSEffectControls& controls)
{
    std::string out;
    // Hidden controls are included too, since a place or an event left on one would show up only
    // when the next kind reveals it.
    for (const UIControl* const control : controls.All()) {
        const GERectangle& r = control->GetRectangle();
        out += std::to_string(control->GetID()) + ":" + std::to_string(r.left) + "," +
               std::to_string(r.top) + "," + std::to_string(r.right) + "," +
               std::to_string(r.bottom) + " d" + std::to_string(control->GetDisplayMode());
        // Alignment exists only on labels and the player mask only on player boxes, so the casts
        // decide which parts a control adds.
        if (const auto* const label = dynamic_cast<const UITextLabel*>(control))
            out += " a" + std::to_string(label->GetTextAlignment());
        if (const auto* const player = dynamic_cast<const VHSETSUICBPlayer*>(control))
            out += " m" + std::to_string(player->mPlayerStyle);
        out += " h" + std::to_string(control->GetHelpTextID());
        for (const uint64_t trigger : {kUITriggerChecked, kUITriggerSelectionChanged,
                                       kUITriggerClicked, kUITriggerValueChanged}) {
            const UIEvent* const event = control->GetTriggerEvent(trigger);
            // The event's class is written, not its address, so an event made anew by a later
            // visit compares equal while one left behind by another kind does not.
            out += std::string(" e") + (event != nullptr ? typeid(*event).name() : "-");
        }
        out += "\n";
    }
    return out;
}

// Works on a scenario with a few named records. Add makes a record and loads it through its row,
// ChooseKind and ChooseFamily act as the designer's picks in the two boxes, and each ends by
// running the queued events, so a test can look at the record or the controls directly afterwards.
class EffectEditorTest : public VHSETest::TriggerScreenTest
{
protected:
    // The tests refer to these by index. Objects 1 to 3 are Guards, Raiders and Camp after the
    // fixed object 0, Ford is area 2 after two fixed areas, and the triggers count from 0, so
    // Reinforcements is 1.
    EffectEditorTest()
    {
        mManager->NewObject()->SetName(UWideString("Guards"));
        mManager->NewObject()->SetName(UWideString("Raiders"));
        mManager->NewObject()->SetName(UWideString("Camp"));
        mManager->NewArea()->mName = UWideString("Ford");
        mManager->NewTrigger()->mName = UWideString("Start");
        mManager->NewTrigger()->mName = UWideString("Reinforcements");
        Open(kVHSETSEffectTab);
        mEditorOf = dynamic_cast<VHSETSEffect*>(mScreen->GetSubEditor(kVHSETSEffectTab));
    }
    // A record of the list, loaded from its row as the designer's click does.
    VHSMEffect& Add(const std::function<void(VHSMEffect&)>& set)
    {
        // Made in the manager directly, behind the screen's back, so the fields can be set before
        // any control shows them.
        VHSMEffect* const effect = mManager->NewEffect();
        set(*effect);
        // The screen does not know of the new record yet. Its lists are renewed and the resulting
        // events run before the row can be selected.
        mScreen->ListsReplaced();
        Drain();
        // The new effect is the last one, and the fixed effect at index 0 has no row. With two
        // effects in the manager, the new one at index 1 is row 0.
        Select(mManager->mEffects.size() - 2);
        return *effect;
    }
    VHSETSEffectControls& C() { return mEditorOf->GetControls(); }
    // Null when the family's editor is not a VHSETSEffectFamily; the caller that walks through the
    // kinds takes null as having none.
    VHSETSEffectFamily* Family(uint64_t family) const
    {
        return dynamic_cast<VHSETSEffectFamily*>(mEditorOf->GetFamily(family));
    }
    void ChooseKind(uint64_t kind)
    {
        // The kind box is shared by the families, and its line is the kind's number within the
        // family shown.
        C().mCombos[0]->SetCurrentSelection(static_cast<int64_t>(kind));
        Drain();
    }
    void ChooseFamily(uint64_t family)
    {
        mEditorOf->GetTypeBox()->SetCurrentSelection(static_cast<int64_t>(family - 1));
        Drain();
    }

    VHSETSEffect* mEditorOf = nullptr;
};

// Loads a fully filled record, then stores the controls into an empty one. Written fields must
// equal the loaded record and the others the defaults, so both a forgotten field and a field
// written by mistake are caught.
TEST_F(EffectEditorTest, EveryKindStoresWhatItLoadedIntoAFreshRecord)
{
    ASSERT_NE(mEditorOf, nullptr);
    const VHSMEffect defaults;
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE("family " + std::to_string(c.mFamily) + " kind " + std::to_string(c.mKind));
        VHSMEffect& loaded = Add([&](VHSMEffect& e) { SetEveryField(e, c.mFamily, c.mKind); });
        // Stops the test here, because storing through the wrong family would report a difference
        // in many fields and hide the cause.
        ASSERT_EQ(mEditorOf->GetCurrentFamily(), c.mFamily);
        EXPECT_EQ(VHSETSChosen(mEditorOf->GetTypeBox()), static_cast<int64_t>(c.mFamily - 1));
        if (c.mFamily != kVHSMEffectTrigger) {
            EXPECT_EQ(VHSETSChosen(C().mCombos[0]), static_cast<int64_t>(c.mKind));
        }
        VHSMEffect fresh;
        // The family's store is called directly with the fresh record. StoreEntry would write into
        // the loaded one, and there would be nothing left to compare.
        mEditorOf->GetFamily(c.mFamily)->Store(&fresh, &C());
        for (const Field& field : Fields()) {
            const bool written =
                std::find(c.mWritten.begin(), c.mWritten.end(), field.mName) != c.mWritten.end();
            EXPECT_EQ(field.mRead(fresh), field.mRead(written ? loaded : defaults)) << field.mName;
        }
    }
}

// The controls are shared, so each kind must undo its changes when it is left. The look of a kind
// straight after loading is compared with its look after visits to the other kinds and to another
// family.
TEST_F(EffectEditorTest, NoKindLeavesItsPlacesMasksOrEventsToAnother)
{
    for (const KindCase& c : KindCases()) {
        SCOPED_TRACE("family " + std::to_string(c.mFamily) + " kind " + std::to_string(c.mKind));
        Add([&](VHSMEffect& e) { SetEveryField(e, c.mFamily, c.mKind); });
        const std::string before = Snapshot(C());
        const uint64_t kinds = Family(c.mFamily) != nullptr ? Family(c.mFamily)->GetKindCount() : 0;
        for (uint64_t other = 0; other < kinds; ++other) {
            // Going back after each single visit means a leftover from one kind is not hidden by
            // the next. The kind itself is among the visited ones.
            ChooseKind(other);
            ChooseKind(c.mKind);
        }
        // Another family and back.
        ChooseFamily(c.mFamily == kVHSMEffectObject ? kVHSMEffectPlayer : kVHSMEffectObject);
        ChooseFamily(c.mFamily);
        // After the change of family the box may already stand on the wanted kind. Going through a
        // different one makes sure the kind is really entered anew.
        ChooseKind(c.mKind == 0 ? 1 : 0);
        ChooseKind(c.mKind);
        EXPECT_EQ(Snapshot(C()), before);
    }
}

TEST_F(EffectEditorTest, KindsNameTheEffectByTheirFirstWord)
{
    struct Case
    {
        uint64_t mFamily;
        uint64_t mKind;
        // Makes the choices whose texts appear in the name. It runs after the kind is chosen, when
        // the shared controls belong to that kind.
        std::function<void(VHSETSEffectControls&)> mChoose;
        const char* mName;
    };
    const auto none = [](VHSETSEffectControls&) {};
    const std::vector<Case> cases = {
        {kVHSMEffectObject, kVHSMObjectKill, none, "<Kill Guards>"},
        {kVHSMEffectObject, kVHSMObjectCreate, none, "<Create Guards>"},
        {kVHSMEffectObject, kVHSMObjectStance,
         [](VHSETSEffectControls& c) { c.mChoices[1]->SetCurrentSelection(6); },
         "<Stance Guards Stand Ground>"},
        {kVHSMEffectObject, kVHSMObjectFaceObject, none, "<Face Guards>"},
        {kVHSMEffectObject, kVHSMObjectClassAttribute,
         [](VHSETSEffectControls& c) { c.mChoices[0]->SetCurrentSelection(0); },
         "<Class-Attribute Guards ShockArmor+>"},
        {kVHSMEffectPlayer, 0, [](VHSETSEffectControls& c) { c.mPlayers[0]->SetSelectedPlayer(8); },
         "<Victory Player 2 >"},
        {kVHSMEffectPlayer, 6,
         [](VHSETSEffectControls& c) {
             c.mDigits[0]->SetText(UWideString("5"));
             c.mPlayers[0]->SetSelectedPlayer(3);
         },
         "<Award-Civ-Points All Human 5>"},
        {kVHSMEffectPlayer, 3,
         [](VHSETSEffectControls& c) {
             // Code 0 is World. The first player box is left alone and gives "Player 1".
             c.mPlayers[1]->SetSelectedPlayer(0);
             c.mChoices[1]->SetCurrentSelection(1);
         },
         "<Diplomacy Player 1 World Enemy>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mName);
        VHSMEffect& effect = Add([&](VHSMEffect& e) {
            e.mType = c.mFamily;
            // Object 1 is Guards, the name expected in the object cases.
            e.mObject = 1;
            // A name that begins with "<" counts as automatic and may be replaced.
            e.mName = UWideString("<Effect>");
        });
        // A different kind first, so that choosing the case's kind renames.
        ChooseKind(c.mKind == 0 ? 1 : 0);
        ChooseKind(c.mKind);
        c.mChoose(C());
        Drain();
        // The record keeps the full name, while the box cuts it: the class attribute's name has 36
        // characters and loses its last eight there.
        EXPECT_EQ(Str(effect.mName), c.mName);
        // The name box holds the first 28 characters.
        EXPECT_EQ(Str(mScreen->GetNameBox()->GetText()), std::string(c.mName).substr(0, 28));
    }
    // A typed name stays whatever the kind.
    VHSMEffect& typed = Add([](VHSMEffect& e) { e.mName = UWideString("Doom of the raiders"); });
    // The name does not begin with "<", so even a choice that would otherwise produce "<Kill ...>"
    // leaves it.
    ChooseKind(kVHSMObjectKill);
    EXPECT_EQ(Str(typed.mName), "Doom of the raiders");
}

TEST_F(EffectEditorTest, ANewEffectShowsTheObjectFamilyAndLoadingFiresNothing)
{
    mScreen->NewEntry();
    Drain();
    VHSMEffect& effect = *mManager->mEffects.back();
    // rfind with position 0 tests the beginning only, so whatever follows "<Effect" in the new
    // name does not matter.
    EXPECT_EQ(Str(effect.mName).rfind("<Effect", 0), 0u);
    EXPECT_EQ(mEditorOf->GetCurrentFamily(), kVHSMEffectObject);
    EXPECT_EQ(C().mCombos[0]->GetDisplayMode(), 1u);
    EXPECT_EQ(C().mCombos[0]->GetTriggerEvent(kUITriggerSelectionChanged),
              Family(kVHSMEffectObject)->GetChangeEvent());
    // Loading a player record queues none of the boxes' events: the record is untouched by the
    // refresh and the kind change the load would otherwise run.
    VHSMEffect& player = Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectPlayer;
        e.mPlayerAction = 6;
        e.mName = UWideString("<Old name>");
    });
    // Had the load fired the kind box's event, this automatic name would have been replaced by one
    // starting with "<Award-Civ-Points".
    EXPECT_EQ(Str(player.mName), "<Old name>");
    EXPECT_EQ(mEditorOf->GetCurrentFamily(), kVHSMEffectPlayer);
    // Family 0 hides the type and the name controls; another record shows them again.
    Add([](VHSMEffect& e) { e.mType = kVHSMEffectNone; });
    EXPECT_EQ(mEditorOf->GetTypeBox()->GetDisplayMode(), 0u);
    EXPECT_EQ(mScreen->GetNameBox()->GetDisplayMode(), 0u);
    Add([](VHSMEffect& e) { e.mType = kVHSMEffectObject; });
    EXPECT_EQ(mEditorOf->GetTypeBox()->GetDisplayMode(), 1u);
    EXPECT_EQ(mScreen->GetNameBox()->GetDisplayMode(), 1u);
    // Deleting the shown effect takes it from the list; the one before it is shown.
    const size_t count = mManager->mEffects.size();
    // The record shown is the object effect added last. The one before it has family 0, which is
    // what the final check expects.
    mScreen->DeleteEntry();
    Drain();
    EXPECT_EQ(mManager->mEffects.size(), count - 1);
    EXPECT_EQ(mEditorOf->GetCurrentFamily(), kVHSMEffectNone);
}

TEST_F(EffectEditorTest, FillAreaObjectComboBoxListsAreasOrObjectsAndFiresNothing)
{
    UITextLabel* const label = C().mLabels[3];
    VHSETSEScenarioComboBox* const box = C().mScenarioCombos[1];
    // Remembered to prove that filling the box puts back the very same event and does not merely
    // bind one of the same class.
    UIEvent* const bound = box->GetTriggerEvent(kUITriggerSelectionChanged);
    ASSERT_NE(bound, nullptr);
    FillAreaObjectComboBox(label, box, true);
    EXPECT_EQ(Str(label->GetText()), "Area");
    // List kinds 4 and 3 are areas and objects, the numbers the box's jump to a record goes by, so
    // they must change together with the lines.
    EXPECT_EQ(box->mListKind, 4u);
    // The fixed areas are listed too, so a line number equals the area's index in the manager.
    EXPECT_EQ(VHSEComboCount(box), mManager->mAreas.size());
    EXPECT_EQ(box->GetCurrentSelection(), 0);
    FillAreaObjectComboBox(label, box, false);
    EXPECT_EQ(Str(label->GetText()), "Object");
    EXPECT_EQ(box->mListKind, 3u);
    EXPECT_EQ(VHSEComboCount(box), mManager->mObjects.size());
    EXPECT_EQ(box->GetCurrentSelection(), 0);
    // The event stays bound and nothing was queued.
    EXPECT_EQ(box->GetTriggerEvent(kUITriggerSelectionChanged), bound);
    // The queue is asked directly. Drain would run a wrongly queued event and leave no trace of
    // it.
    auto* const queue = dynamic_cast<UILockedTriggerQueue*>(mUI.GetTriggerQueue());
    UIEventTrigger trigger;
    EXPECT_FALSE(queue != nullptr && queue->TakeTrigger(trigger));
}

TEST_F(EffectEditorTest, FaceObjectStoresItsDegreesAndSnap)
{
    // An empty text and one that is no number both count as 0 degrees.
    for (const auto& [text, degrees] :
         std::vector<std::pair<const char*, uint64_t>>{{"90", 90}, {"", 0}, {"x", 0}}) {
        VHSMEffect& effect = Add([](VHSMEffect& e) { e.mObjectAction = kVHSMObjectFaceObject; });
        EXPECT_EQ(C().mDigits[0]->GetDisplayMode(), 1u);
        // The degrees stand right of the object box.
        EXPECT_GT(C().mDigits[0]->GetRectangle().left,
                  C().mScenarioCombos[1]->GetRectangle().right);
        C().mDigits[0]->SetText(UWideString(text));
        C().mChecks[0]->SetChecked(true);
        mScreen->StoreEntry();
        Drain();
        // The kind has no fields of its own: the degrees go into mAttributeValue and the snap box
        // into mUsePercent.
        EXPECT_EQ(effect.mAttributeValue, degrees) << text;
        EXPECT_TRUE(effect.mUsePercent);
    }
}

TEST_F(EffectEditorTest, TheFlareChoosesAnAreaOrAnObjectAndHidesTheMiniMap)
{
    UIControl* const miniMap = mEditor->GetMiniMap();
    ASSERT_NE(miniMap, nullptr);
    // Shown first, so that both the hiding and the later return can be seen.
    miniMap->SetDisplayMode(1);
    VHSMEffect& effect = Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectPlayer;
        e.mPlayerAction = 11;
        e.mUseSpotArea = false;
        e.mSpotObject = 2;
        e.mSpotArea = 0;
        e.mPlayers = 3;
    });
    EXPECT_EQ(miniMap->GetDisplayMode(), 0u);
    EXPECT_EQ(Str(C().mLabels[3]->GetText()), "Object");
    EXPECT_EQ(C().mScenarioCombos[1]->GetCurrentSelection(), 2);
    EXPECT_TRUE(C().mRadios[1]->GetChecked());
    // The player box offers All Human and the players, at the family's place.
    EXPECT_EQ(VHSEPlayerBoxCodes(C().mPlayers[0]->mPlayerStyle, 4),
              std::vector<long>({3, 7, 8, 9, 10}));
    EXPECT_EQ(C().mPlayers[0]->GetRectangle().left, 220.0f);
    EXPECT_EQ(C().mPlayers[0]->GetSelectedPlayer(), 3);
    // "Use Area" lists the areas with the first chosen; a store writes the area only.
    C().mRadios[0]->Check();
    Drain();
    EXPECT_EQ(Str(C().mLabels[3]->GetText()), "Area");
    EXPECT_EQ(C().mScenarioCombos[1]->GetCurrentSelection(), 0);
    C().mScenarioCombos[1]->SetCurrentSelection(2);
    Drain();
    mScreen->StoreEntry();
    Drain();
    EXPECT_TRUE(effect.mUseSpotArea);
    EXPECT_EQ(effect.mSpotArea, 2u);
    EXPECT_EQ(effect.mSpotObject, 2u);
    // Another kind gives the minimap back.
    ChooseKind(0);
    EXPECT_EQ(miniMap->GetDisplayMode(), 1u);
    // The radio buttons serve other kinds as well, so the flare must take its event off them when
    // it is left.
    EXPECT_EQ(C().mRadios[0]->GetTriggerEvent(kUITriggerChecked), nullptr);
}

TEST_F(EffectEditorTest, ATechnologyChangeWithoutAChoiceKeepsTheRecordsTechnology)
{
    VHSMEffect& effect = Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectPlayer;
        e.mPlayerAction = 5;
        e.mTechnology = 4242;
    });
    // With -1 no line is chosen, and the store must not turn that into a technology. The number
    // 4242 stands for no technology the box offers.
    C().mChoices[1]->SetCurrentSelection(-1);
    mScreen->StoreEntry();
    Drain();
    EXPECT_EQ(effect.mTechnology, 4242);
}

TEST_F(EffectEditorTest, TheEffectAttributesDifferFromTheConditionsWhereTheirTextsDo)
{
    const std::vector<UWideString> effect = VHSETSEffectPlayerAttributeNames();
    const std::vector<UWideString> condition = VHSETSPlayerAttributeNames();
    ASSERT_EQ(effect.size(), 67u);
    // The conditions use one shared text for both 52 and 53, the effects a text for each. Up to 51
    // the two lists must agree.
    EXPECT_EQ(Str(effect[52]), Str(VHSEText(31222)));
    EXPECT_EQ(Str(effect[53]), Str(VHSEText(31223)));
    for (size_t k = 0; k < 52; ++k)
        EXPECT_EQ(Str(effect[k]), Str(condition[k])) << k;
    for (size_t k = 61; k < 67; ++k)
        EXPECT_FALSE(Str(effect[k]).empty()) << k;
}

TEST_F(EffectEditorTest, LoadingAndStoringEveryEffectKeepsTheSavedBytes)
{
    for (const KindCase& c : KindCases())
        Add([&](VHSMEffect& e) {
            SetEveryField(e, c.mFamily, c.mKind);
            // Automatic names are used on purpose: if loading a row fired a change event, the
            // effect would be renamed and the bytes would differ.
            e.mName = UWideString(("<" + std::to_string(c.mKind) + ">").c_str());
        });
    Add([](VHSMEffect& e) { e.mType = kVHSMEffectNone; });
    // A dialogue with its fields left at their defaults, beside the filled one above, so that
    // default values must survive the controls too.
    Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectMedia;
        e.mMediaAction = 2;
    });
    // Stores the record still in the controls, so the bytes are taken when no change is pending.
    mScreen->StoreEntry();
    Drain();
    const std::vector<uint8_t> before = SavedManager();
    // Effect 0 has no row, so there is one row fewer than effects. Each selection stores the row
    // that was shown and loads the next.
    for (uint64_t row = 0; row + 1 < mManager->mEffects.size(); ++row)
        Select(row);
    mScreen->StoreEntry();
    Drain();
    EXPECT_EQ(SavedManager(), before);
}

TEST_F(EffectEditorTest, TheTaskActionsAreTheOrdinaryTasksThenACastOfEachCalamityClass)
{
    std::vector<UWideString> lines;
    std::vector<int64_t> values;
    // Without calamity classes, only the six ordinary tasks.
    VHSETSTaskActions(lines, values);
    // An ordinary task's value equals its line. The casts that follow have values that need not
    // match their lines.
    EXPECT_EQ(values, std::vector<int64_t>({0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(Str(lines[5]), "Garrison");
    // The data root's calamity table: each class it makes is cast by 6 + its calamity number.
    auto table = VHDbFake::File(VHDbFake::Compile("dbcalamity", VHDbDataRoot::CalamityRows()));
    VHCalamityManager& calamities = VHCalamityManager::Get();
    ASSERT_EQ(calamities.LoadCalamityClasses(table.get()), keseOK);
    std::vector<int64_t> expected = {0, 1, 2, 3, 4, 5};
    // The classes are listed in the manager's order and empty places are skipped. The value comes
    // from mClassEnum, not from the loop's k.
    for (unsigned long k = 0; k < calamities.GetCalamityClassCount(); ++k)
        if (const VHCalamityClass* const c = calamities.GetCalamityClass(uint64_t{k}))
            expected.push_back(6 + c->mClassEnum);
    ASSERT_GT(expected.size(), 6u);
    VHSETSTaskActions(lines, values);
    EXPECT_EQ(values, expected);
    EXPECT_EQ(lines.size(), values.size());
    // A task-area effect casting the second class loads and stores that cast; one whose class
    // is gone loads as the first action.
    VHSMEffect& effect = Add([&](VHSMEffect& e) {
        e.mObjectAction = kVHSMObjectTaskArea;
        // Entry 7 is the second cast: entries 0 to 5 are the ordinary tasks and 6 is the first
        // cast.
        e.mTaskMode = static_cast<uint64_t>(expected[7]);
    });
    EXPECT_EQ(VHSETSChosen(C().mChoices[0]), 7);
    mScreen->StoreEntry();
    Drain();
    EXPECT_EQ(effect.mTaskMode, static_cast<uint64_t>(expected[7]));
    VHSMEffect& gone = Add([](VHSMEffect& e) {
        e.mObjectAction = kVHSMObjectTaskObject;
        e.mTaskMode = 999;
    });
    EXPECT_EQ(VHSETSChosen(C().mChoices[1]), 0);
    mScreen->StoreEntry();
    Drain();
    EXPECT_EQ(gone.mTaskMode, 0u);
    // The manager is shared by the whole test program. Classes left in it would give later tests
    // effect and task lines they do not expect.
    calamities.DestroyCalamityClasses(true);
    VHCalamityManager::Delete();
}

TEST_F(EffectEditorTest, TheTechnologyKindOffersTheEditorsTechnologiesByNameAndStoresTheChoice)
{
    VHSETest::MasterTree tree;
    // Added so that neither this order nor the ids give the order of names: by name it is Bronze,
    // Fire, Iron, by id Fire, Bronze, Iron.
    for (const auto& [id, name] : std::vector<std::pair<long, std::string>>{
             {3000, "Iron"}, {2000, "Bronze"}, {1000, "Fire"}})
        tree.Show(id, name, mServices);
    VHSMEffect& effect = Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectPlayer;
        e.mPlayerAction = 5;
        e.mTechnology = 3000;
        e.mGrantTechnology = false;
        e.mName = UWideString("<Tech>");
    });
    UIComboBox* const box = C().mChoices[1];
    // The shown technologies by name (the fixture's tree shows one more of its own).
    std::vector<std::string> names;
    for (const UWideString& line : box->GetListBox()->GetDataArray())
        names.push_back(Str(line));
    std::vector<std::string> sorted = names;
    std::stable_sort(sorted.begin(), sorted.end());
    EXPECT_EQ(names, sorted);
    // The line is looked up by name, because the fixture's own technology also takes a place in
    // the sorted list.
    const auto bronze = std::find(names.begin(), names.end(), "Bronze");
    ASSERT_NE(bronze, names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Fire"), names.end());
    EXPECT_EQ(Str(box->GetShownText()), "Iron");
    // Button 3 is the removal and button 2 the addition, so mGrantTechnology false checks button
    // 3.
    EXPECT_TRUE(C().mRadios[3]->GetChecked());
    // "Add" and Bronze: the name follows the box at once, the store takes the choice.
    C().mRadios[2]->Check();
    box->SetCurrentSelection(bronze - names.begin());
    Drain();
    // The two spaces before the plus sign belong to the name as the editor builds it.
    EXPECT_EQ(Str(effect.mName), "<Modify-Tech-Tree Player 1  + Bronze>");
    mScreen->StoreEntry();
    Drain();
    // The technology's id is stored, not the line of the box.
    EXPECT_EQ(effect.mTechnology, 2000);
    EXPECT_TRUE(effect.mGrantTechnology);
}

TEST_F(EffectEditorTest, AnObjectOfTheDataRootsGuardsNamesItsKillAndStanceEffects)
{
    // The data root's unit sets: "Guards" is one the editor offers.
    auto table = VHDbFake::File(VHDbFake::Compile("dbunitset", VHDbDataRoot::UnitSetRows()));
    ASSERT_EQ(gUnitSetManager.Load(table.get()), keseOK);
    // Filled by VHSETSFamilyNames with the manager's index of each set offered, in the order of
    // the sets' lines.
    std::vector<uint64_t> sets;
    std::vector<std::string> families;
    for (const UWideString& name : VHSETSFamilyNames(sets))
        families.push_back(Str(name));
    const auto guards = std::find(families.begin(), families.end(), "Set: Guards");
    ASSERT_NE(guards, families.end());
    // The sets' lines come after the fixed families, one for each set offered.
    const size_t line = static_cast<size_t>(guards - families.begin());
    // The fixed families take up the lines before the sets. Taking their count, families.size()
    // minus sets.size(), from the line gives the position in sets, which in turn holds the index
    // in the manager.
    const VHUnitSet* const set =
        gUnitSetManager.mSets[sets[line - (families.size() - sets.size())]];
    ASSERT_NE(set, nullptr);
    // An object named after the set, as the designer calls the set's units.
    VHSMObject* const object = mManager->NewObject();
    object->SetName(set->mName);
    const uint64_t row = mManager->mObjects.size() - 1;
    VHSMEffect& kill = Add([&](VHSMEffect& e) {
        e.mObject = row;
        // The effect starts as a stance, so that choosing Kill is a change and renames it.
        e.mObjectAction = kVHSMObjectStance;
        e.mName = UWideString("<Effect>");
    });
    ChooseKind(kVHSMObjectKill);
    EXPECT_EQ(Str(kill.mName), "<Kill Guards>");
    ChooseKind(kVHSMObjectStance);
    C().mChoices[1]->SetCurrentSelection(6);
    Drain();
    EXPECT_EQ(Str(kill.mName), "<Stance Guards Stand Ground>");
    // The unit sets are global, so they are cleared before another test looks at the families.
    gUnitSetManager.Clear();
}

TEST_F(EffectEditorTest, TheTriggerAndMediaFamiliesNameTheirEffects)
{
    // A trigger effect: picking the trigger stores it and renames; the state renames by itself.
    VHSMEffect& trigger = Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectTrigger;
        e.mName = UWideString("<Effect>");
    });
    // The trigger family binds its own event to the shared box. It is kept to show below that the
    // event is gone once the family is left.
    UIEvent* const boxEvent = C().mScenarioCombos[0]->GetTriggerEvent(kUITriggerSelectionChanged);
    C().mScenarioCombos[0]->SetCurrentSelection(1);
    Drain();
    // The pick is in the record already, without StoreEntry.
    EXPECT_EQ(trigger.mTrigger, 1u);
    EXPECT_EQ(Str(trigger.mName), "<Reinforcements On>");
    C().mChoices[1]->SetCurrentSelection(1);
    Drain();
    EXPECT_EQ(Str(trigger.mName), "<Reinforcements Off>");
    // A target outside the list is <NONE>.
    VHSMEffect& lost = Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectTrigger;
        // Only triggers 0 and 1 exist, so 40 has no name to show.
        e.mTrigger = 40;
        e.mName = UWideString("<Effect>");
    });
    C().mChoices[1]->SetCurrentSelection(2);
    Drain();
    EXPECT_EQ(Str(lost.mName), "<<NONE> Fired>");
    // Left, the trigger box has its own refresh again.
    ChooseFamily(kVHSMEffectObject);
    EXPECT_NE(C().mScenarioCombos[0]->GetTriggerEvent(kUITriggerSelectionChanged), nullptr);
    // A pointer that differs but is not null shows that the box got its own event back, not just
    // that the family's was removed.
    EXPECT_NE(C().mScenarioCombos[0]->GetTriggerEvent(kUITriggerSelectionChanged), boxEvent);
    // Media: the family alone keeps the name, a kind renames by its first word.
    VHSMEffect& media = Add([](VHSMEffect& e) { e.mName = UWideString("<Effect>"); });
    ChooseFamily(kVHSMEffectMedia);
    // The same record is used through the families that follow. Its name stays automatic, so each
    // choice of a kind can replace the last name.
    EXPECT_EQ(Str(media.mName), "<Effect>");
    ChooseKind(kVHSMMediaSendChat);
    EXPECT_EQ(Str(media.mName), "<Send>");
    ChooseKind(0);
    EXPECT_EQ(Str(media.mName), "<Play>");
    // The computer-player family likewise.
    ChooseFamily(kVHSMEffectAI);
    ChooseKind(kVHSMAIToggle);
    EXPECT_EQ(Str(media.mName), "<Set>");
    ChooseKind(kVHSMAIMilitaryTarget);
    EXPECT_EQ(Str(media.mName), "<Modify>");
}

TEST_F(EffectEditorTest, AnAITargetOrObjectWithoutAChoiceKeepsTheRecordsOwn)
{
    VHSMEffect& build = Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectAI;
        e.mAIAction = kVHSMAIBuildObject;
        e.mAIObject = 2;
    });
    EXPECT_EQ(C().mScenarioCombos[1]->GetCurrentSelection(), 2);
    // Leaves the box without a choice, which the store must not write over object 2.
    C().mScenarioCombos[1]->SelectNone(UWideString());
    mScreen->StoreEntry();
    Drain();
    EXPECT_EQ(build.mAIObject, 2u);
    // The target switched to the areas lists them with the first chosen.
    VHSMEffect& target = Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectAI;
        e.mAIAction = kVHSMAIMilitaryTarget;
        e.mAIObject = 3;
    });
    EXPECT_EQ(Str(C().mLabels[3]->GetText()), "Object");
    C().mRadios[2]->Check();
    Drain();
    EXPECT_EQ(Str(C().mLabels[3]->GetText()), "Area");
    mScreen->StoreEntry();
    Drain();
    EXPECT_TRUE(target.mUseArea);
    EXPECT_EQ(target.mAIArea, 0u);
    // Only the chosen side is written, so the object survives and is there again if the designer
    // switches back.
    EXPECT_EQ(target.mAIObject, 3u);
}

TEST_F(EffectEditorTest, ChangeTextWithoutAChoiceOrWithClearKeepsTheRecordsText)
{
    VHSMEffect& effect = Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectMedia;
        e.mMediaAction = kVHSMMediaChangeText;
        e.mTextTarget = 1;
        e.mClearText = false;
        e.mTextLine = UWideString("Old line");
    });
    EXPECT_EQ(C().mText->GetDisplayMode(), 1u);
    EXPECT_EQ(Str(C().mText->GetText()), "Old line");
    // "Clear" hides the line and its caption; the store keeps the line.
    C().mRadios[0]->Check();
    Drain();
    EXPECT_EQ(C().mText->GetDisplayMode(), 0u);
    EXPECT_EQ(C().mLabels[3]->GetDisplayMode(), 0u);
    // The target box loses its choice as well, so the store below has to keep both the target and
    // the hidden line.
    C().mChoices[1]->SetCurrentSelection(-1);
    mScreen->StoreEntry();
    Drain();
    EXPECT_TRUE(effect.mClearText);
    EXPECT_EQ(effect.mTextTarget, 1u);
    EXPECT_EQ(Str(effect.mTextLine), "Old line");
    // "Add Line" shows them again.
    Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectMedia;
        e.mMediaAction = kVHSMMediaChangeText;
    });
    // A new record has mClearText set, so the line starts hidden.
    EXPECT_EQ(C().mText->GetDisplayMode(), 0u);
    C().mRadios[1]->Check();
    Drain();
    EXPECT_EQ(C().mText->GetDisplayMode(), 1u);
    EXPECT_EQ(C().mLabels[3]->GetDisplayMode(), 1u);
}

TEST_F(EffectEditorTest, TheDialogueAndTheScriptCameraShowTheirSlidersAndHideTheMiniMap)
{
    UIControl* const miniMap = mEditor->GetMiniMap();
    ASSERT_NE(miniMap, nullptr);
    miniMap->SetDisplayMode(1);
    // The dialogue's camera scroll: Off, Snap, then the speed.
    VHSMEffect& dialogue = Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectMedia;
        e.mMediaAction = kVHSMMediaSendDialogue;
        // The slider stands one above the value: -1 is position 0, Off; 0 is position 1, Snap; and
        // 5 is position 6, shown as "5".
        e.mValue1 = static_cast<int64_t>(-1);
    });
    EXPECT_EQ(miniMap->GetDisplayMode(), 0u);
    EXPECT_EQ(C().mSliders[0]->GetCurrentValue(), 0u);
    EXPECT_EQ(Str(C().mLabels[8]->GetText()), "Off");
    for (const auto& [position, text] :
         std::vector<std::pair<long, const char*>>{{1, "Snap"}, {6, "5"}, {11, "10"}, {0, "Off"}}) {
        C().mSliders[0]->SetCurrentRangeValue(position);
        Drain();
        EXPECT_EQ(Str(C().mLabels[8]->GetText()), text) << position;
    }
    C().mSliders[0]->SetCurrentRangeValue(3);
    mScreen->StoreEntry();
    Drain();
    // Position 3 is stored as 2, the step back from the slider to the value.
    EXPECT_EQ(dialogue.mValue1, 2);
    ChooseKind(kVHSMMediaSendChat);
    EXPECT_EQ(miniMap->GetDisplayMode(), 1u);
    // The script camera: a new record reads Current and Snap; zoom positions by their names.
    VHSMEffect& camera = Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectPlayer;
        e.mPlayerAction = 1;
    });
    EXPECT_EQ(miniMap->GetDisplayMode(), 0u);
    // This kind moves the shared player column from 220 to 10 and must put it back when left.
    EXPECT_EQ(C().mPlayers[0]->GetRectangle().left, 10.0f);
    EXPECT_TRUE(C().mRadios[0]->GetChecked());
    EXPECT_TRUE(C().mRadios[3]->GetChecked());
    EXPECT_EQ(Str(C().mLabels[10]->GetText()), "Current");
    EXPECT_EQ(Str(C().mLabels[9]->GetText()), "Snap");
    // Position 51 is the middle of the zoom: 30 reads 30 - 51 = -21. The named positions replace
    // the number.
    for (const auto& [position, text] : std::vector<std::pair<long, const char*>>{
             {51, "None"}, {52, "Close In"}, {30, "-21"}, {101, "UpFarBack"}}) {
        C().mSliders[1]->SetCurrentRangeValue(position);
        Drain();
        EXPECT_EQ(Str(C().mLabels[10]->GetText()), text) << position;
    }
    // The speed shows its position as it is, except for the named ends 1 and 100.
    for (const auto& [position, text] :
         std::vector<std::pair<long, const char*>>{{1, "Fast"}, {100, "Slow"}, {40, "40"}}) {
        C().mSliders[0]->SetCurrentRangeValue(position);
        Drain();
        EXPECT_EQ(Str(C().mLabels[9]->GetText()), text) << position;
    }
    // Moving to an object after an area writes the object and keeps the area.
    camera.mSpotArea = 0;
    C().mRadios[1]->Check();
    Drain();
    C().mScenarioCombos[1]->SetCurrentSelection(2);
    mScreen->StoreEntry();
    Drain();
    EXPECT_FALSE(camera.mUseSpotArea);
    EXPECT_EQ(camera.mSpotObject, 2u);
    EXPECT_EQ(camera.mSpotArea, 0u);
    // 40 is the last position set in the speed loop, and 101 below is the last of the zoom loop.
    // Both are stored unshifted, unlike the dialogue's scroll.
    EXPECT_EQ(camera.mValue1, 40);
    EXPECT_EQ(camera.mValue2, 101);
    // Another kind gives the minimap and the player column back.
    Select(mManager->mEffects.size() - 2);
    ChooseKind(0);
    EXPECT_EQ(miniMap->GetDisplayMode(), 1u);
    EXPECT_EQ(C().mPlayers[0]->GetRectangle().left, 220.0f);
}

TEST_F(EffectEditorTest, TheGameSlidersShowTheHourAndTheGameSpeed)
{
    // A new effect's hour is 15.
    VHSMEffect& hour = Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectGame;
        e.mName = UWideString("<Effect>");
    });
    EXPECT_EQ(C().mSliders[0]->GetCurrentValue(), 15u);
    EXPECT_EQ(Str(C().mLabels[3]->GetText()), "15");
    C().mSliders[0]->SetCurrentRangeValue(0);
    Drain();
    // The hour is padded to two characters, hence the space before the 0.
    EXPECT_EQ(Str(C().mLabels[3]->GetText()), " 0");
    mScreen->StoreEntry();
    Drain();
    EXPECT_EQ(hour.mGameSetting, 0u);
    // The game speed of a cinematic: (step + 1) / 10.
    VHSMEffect& speed = Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectGame;
        e.mGameAction = 4;
        e.mGameSetting = 9;
        e.mName = UWideString("<Effect>");
    });
    // Step 9 gives (9 + 1) / 10 = 1.0, and step 29 below gives 3.0.
    EXPECT_EQ(Str(C().mLabels[3]->GetText()), "1.0");
    C().mSliders[0]->SetCurrentRangeValue(29);
    Drain();
    EXPECT_EQ(Str(C().mLabels[3]->GetText()), "3.0");
    // Names by the kind's first word.
    ChooseKind(1);
    // Coming from kind 4, kind 1 is passed first, so choosing kind 0 is a change that sets the
    // name anew.
    ChooseKind(0);
    EXPECT_EQ(Str(speed.mName), "<Daylight>");
    ChooseKind(1);
    EXPECT_EQ(Str(speed.mName), "<Day/Night>");
}

TEST_F(EffectEditorTest, TheSharedControlsAreFortySixWithThreeSeparateRadioPairs)
{
    ASSERT_EQ(C().All().size(), kVHSETSEffectControlCount);
    // Each found by its id; on the open tab only the object family's own are shown.
    const std::vector<uint64_t> family = {2410, 2411, 2412, 2455, 2462};
    for (const UIControl* const control : C().All()) {
        EXPECT_EQ(C().Find(static_cast<unsigned long>(control->GetID())), control);
        const bool own = std::find(family.begin(), family.end(), control->GetID()) != family.end();
        EXPECT_EQ(control->GetDisplayMode(), own ? 1u : 0u) << control->GetID();
    }
    // Checking one button of a pair clears the other of that pair only.
    UIRadioButton* const* const radios = C().mRadios.data();
    // The first button of each pair is checked, then the second. Were the six one group, only
    // button 5 would stay checked; were the pairs not linked, all six would.
    for (int k : {0, 2, 4, 1, 3, 5})
        radios[k]->Check();
    Drain();
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(radios[k]->GetChecked(), k % 2 == 1) << k;
}

// A computer player whose behaviour table offers three rows to the editor: 2 with two integer
// ranges, 3 with a float in whole steps (divisor 0 counting as 1) and 11 with an integer and a
// float in tenths.
class BehaviorHost : public VHComputerPlayerHost
{
public:
    BehaviorHost()
    {
        // The ranges come in the order first integer, second integer, float slider, each as
        // minimum and maximum, followed by the float's divisor.
        const auto offer = [this](int64_t row, std::array<int32_t, 7> ranges) {
            VHDTRecords::VHCPBehavior& b = mTable[row];
            // Only settable rows are offered to the editor.
            b.mIsSettable = 1;
            b.mIntValue1Min = ranges[0];
            b.mIntValue1Max = ranges[1];
            b.mIntValue2Min = ranges[2];
            b.mIntValue2Max = ranges[3];
            b.mFloatSliderMin = ranges[4];
            b.mFloatSliderMax = ranges[5];
            b.mFloatSliderScale = ranges[6];
        };
        offer(2, {50, 150, 60, 140, 0, 0, 0});
        offer(3, {0, 0, 0, 0, 0, 10, 0});
        offer(11, {10, 100, 0, 0, 5, 20, 10});
        // Registered last, when the table is complete. The registration is global, so the object
        // must outlive the editor's use of it.
        VHSetComputerPlayerHost(this);
    }
    // Takes the pointer back before the table goes, and leaves later tests without a computer
    // player, as KindCases expects.
    ~BehaviorHost() override { VHSetComputerPlayerHost(nullptr); }
    const VHDTRecords::VHCPBehavior* GetBehaviorTable() override { return mTable; }

private:
    // Starts zeroed, so a row without an offer is not settable and stays out of the editor's box.
    VHDTRecords::VHCPBehavior mTable[129] = {};
};

// The shown state of the variable editor's three columns: "-" for a hidden one, else its range,
// its slider's position and its value label.
std::vector<std::string> Columns(VHSETSEffectControls& c)
{
    std::vector<std::string> out;
    for (size_t k = 0; k < 3; ++k) {
        // The columns lie three labels apart: ranges at 5, 8 and 11, values at 6, 9 and 12. The
        // range label decides whether the column counts as shown.
        const UITextLabel* const range = c.mLabels[5 + 3 * k];
        if (range->GetDisplayMode() == 0) {
            out.push_back("-");
            continue;
        }
        out.push_back(Str(range->GetText()) + " " +
                      std::to_string(static_cast<int64_t>(c.mSliders[k]->GetCurrentValue())) + " " +
                      Str(c.mLabels[6 + 3 * k]->GetText()));
    }
    return out;
}

TEST_F(EffectEditorTest, TheVariablesOfferTheEditorsBehavioursWithTheirRangesAndDivisor)
{
    // Must exist before the first Add, since loading the record fills the box from its table.
    const BehaviorHost host;
    const auto variable = [](VHSMEffect& e) {
        e.mType = kVHSMEffectAI;
        e.mAIAction = kVHSMAIVariable;
        e.mAIVariable = 11;
        e.mValue1 = 40;
        e.mValue2 = 7;
        e.mFloatValue = 1.3f;
    };
    Add(variable);
    UIComboBox* const box = C().mCombos[1];
    ASSERT_EQ(VHSEComboCount(box), 3u);
    EXPECT_EQ(Str(box->GetListBox()->GetData(2)), Str(VHSEText(28011)));
    EXPECT_EQ(VHSETSChosen(box), 2);
    // The second integer's range is empty: hidden, its label keeps the loaded value.
    EXPECT_EQ(Columns(C()), (std::vector<std::string>{"10:100 40 40", "-", "5:20 13 1.3"}));
    EXPECT_EQ(Str(C().mLabels[9]->GetText()), "7");
    // The help text is 28500 plus the behaviour's row, so it must follow the box; row 2 gives
    // 28502 below.
    EXPECT_EQ(C().mSliders[0]->GetHelpTextID(), 28511u);
    // Stored as loaded, the float included.
    VHSMEffect fresh;
    Family(kVHSMEffectAI)->Store(&fresh, &C());
    EXPECT_EQ(fresh.mAIVariable, 11u);
    EXPECT_EQ(fresh.mValue1, 40);
    // The second column is hidden, yet its loaded value has to come through the store.
    EXPECT_EQ(fresh.mValue2, 7);
    EXPECT_EQ(fresh.mFloatValue, 1.3f);
    // Moved sliders: the float divided once by the divisor.
    VHSMEffect& effect = Add(variable);
    for (const auto& [position, text] :
         std::vector<std::pair<long, const char*>>{{20, "2"}, {17, "1.7"}, {5, "0.5"}}) {
        C().mSliders[2]->SetCurrentRangeValue(position);
        Drain();
        EXPECT_EQ(Str(C().mLabels[12]->GetText()), text) << position;
    }
    C().mSliders[0]->SetCurrentRangeValue(100);
    Drain();
    mScreen->StoreEntry();
    Drain();
    EXPECT_EQ(effect.mValue1, 100);
    // Position 5, the last one of the loop, divided by 10. A second division would give 0.05.
    EXPECT_EQ(effect.mFloatValue, 0.5f);
    // Another behaviour: each shown slider at its low end, the hidden float keeps its slider.
    VHSMEffect& other = Add(variable);
    // Moved off its loaded position first, so that a reset of the hidden slider would show.
    C().mSliders[2]->SetCurrentRangeValue(5);
    box->SetCurrentSelection(0);
    Drain();
    EXPECT_EQ(Columns(C()), (std::vector<std::string>{"50:150 50 50", "60:140 60 60", "-"}));
    EXPECT_EQ(C().mSliders[2]->GetCurrentValue(), 5u);
    EXPECT_EQ(C().mSliders[0]->GetHelpTextID(), 28502u);
    // A divisor of 0 shows and stores the float as the position.
    box->SetCurrentSelection(1);
    Drain();
    // Row 3 has no integer ranges, so only the float column is shown, at its low end 0.
    EXPECT_EQ(Columns(C()), (std::vector<std::string>{"-", "-", "0:10 0 0"}));
    C().mSliders[2]->SetCurrentRangeValue(7);
    Drain();
    EXPECT_EQ(Str(C().mLabels[12]->GetText()), "7");
    mScreen->StoreEntry();
    Drain();
    EXPECT_EQ(other.mAIVariable, 3u);
    EXPECT_EQ(other.mFloatValue, 7.0f);
    // A behaviour the editor does not offer loads as the first offered.
    Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectAI;
        e.mAIAction = kVHSMAIVariable;
        // Row 9 is in the table but not settable.
        e.mAIVariable = 9;
    });
    EXPECT_EQ(VHSETSChosen(box), 0);
    // Left, the columns have no help text and no events.
    ChooseKind(kVHSMAIToggle);
    EXPECT_EQ(C().mSliders[0]->GetHelpTextID(), 0u);
    // The shared sliders and the box must not go on answering to a kind that is no longer shown.
    EXPECT_EQ(C().mSliders[2]->GetTriggerEvent(kUITriggerValueChanged), nullptr);
    EXPECT_EQ(box->GetTriggerEvent(kUITriggerSelectionChanged), nullptr);
}

TEST_F(EffectEditorTest, WithoutAComputerPlayerTheVariablesOfferNothingAndKeepTheRecord)
{
    VHSMEffect& effect = Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectAI;
        e.mAIAction = kVHSMAIVariable;
        e.mAIVariable = 11;
        e.mValue1 = 40;
        // Not a whole number of tenths, so a value that went through a slider in tenths would not
        // come back as 1.35.
        e.mFloatValue = 1.35f;
    });
    EXPECT_EQ(VHSEComboCount(C().mCombos[1]), 0u);
    EXPECT_EQ(Columns(C()), (std::vector<std::string>{"-", "-", "-"}));
    mScreen->StoreEntry();
    Drain();
    EXPECT_EQ(effect.mAIVariable, 11u);
    EXPECT_EQ(effect.mValue1, 40);
    EXPECT_EQ(effect.mFloatValue, 1.35f);
}

TEST_F(EffectEditorTest, TheMilitaryGroupMovesObjectsBetweenItsListsInObjectOrder)
{
    // These two become objects 4 and 5, after the fixture's three. They are made before the effect
    // that names object 5 is loaded.
    mManager->NewObject()->SetName(UWideString("Scouts"));
    mManager->NewObject()->SetName(UWideString("Ships"));
    UIControl* const miniMap = mEditor->GetMiniMap();
    ASSERT_NE(miniMap, nullptr);
    miniMap->SetDisplayMode(1);
    VHSMEffect& effect = Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectAI;
        e.mAIAction = kVHSMAIMilitaryGroup;
        // Given out of order, so that the sorting by object number can be seen.
        e.mGroupObjects = {5, 2};
        e.mOptionA = true;
    });
    EXPECT_EQ(miniMap->GetDisplayMode(), 0u);
    UILBString* const toAdd = C().mLists[0];
    UILBString* const added = C().mLists[1];
    const auto lines = [](const UILBString* list) {
        std::string out;
        for (const UWideString& line : list->GetDataArray())
            out += Str(line) + "|";
        return out;
    };
    // The kind keeps the object numbers behind the lines of both lists. They are compared with the
    // names, because a move has to change both alike.
    auto* const group = dynamic_cast<VHSETSETCreateAIMilitaryGroup*>(
        Family(kVHSMEffectAI)->GetKind(kVHSMAIMilitaryGroup));
    ASSERT_NE(group, nullptr);
    // Object 0 is never offered; the record's members in object order.
    EXPECT_EQ(lines(toAdd), "Guards|Camp|Scouts|");
    EXPECT_EQ(lines(added), "Raiders|Ships|");
    EXPECT_EQ(group->GetObjectsToAdd(), (std::vector<uint64_t>{1, 3, 4}));
    EXPECT_EQ(group->GetMembers(), (std::vector<uint64_t>{2, 5}));
    EXPECT_TRUE(C().mChecks[0]->GetChecked());
    // Does what a click on a line does: sets the selection, then fires the event. A negative row
    // clears the selection, for a click beside the lines.
    const auto click = [this](UILBString* list, int64_t row) {
        if (row < 0)
            list->ClearSelection();
        else
            list->ChangeSelectionIndex(static_cast<uint64_t>(row), false, false);
        list->FireTriggerEvent(kUITriggerClicked);
        Drain();
    };
    // The third name moves in between, and back to its old place.
    click(toAdd, 2);
    EXPECT_EQ(lines(toAdd), "Guards|Camp|");
    // Object 4 goes between 2 and 5; a move that only appended would put Scouts last.
    EXPECT_EQ(lines(added), "Raiders|Scouts|Ships|");
    EXPECT_EQ(group->GetMembers(), (std::vector<uint64_t>{2, 4, 5}));
    click(added, 1);
    EXPECT_EQ(lines(toAdd), "Guards|Camp|Scouts|");
    EXPECT_EQ(group->GetObjectsToAdd(), (std::vector<uint64_t>{1, 3, 4}));
    // A click without a selected row moves nothing.
    click(toAdd, -1);
    click(added, -1);
    EXPECT_EQ(lines(toAdd), "Guards|Camp|Scouts|");
    EXPECT_EQ(lines(added), "Raiders|Ships|");
    click(toAdd, 0);
    mScreen->StoreEntry();
    Drain();
    EXPECT_EQ(effect.mGroupObjects, (std::vector<uint64_t>{1, 2, 5}));
    // Another kind gives the minimap back and unbinds the lists.
    Select(mManager->mEffects.size() - 2);
    ChooseKind(kVHSMAIBuildObject);
    EXPECT_EQ(miniMap->GetDisplayMode(), 1u);
    EXPECT_EQ(toAdd->GetTriggerEvent(kUITriggerClicked), nullptr);
}

TEST_F(EffectEditorTest, TheFavouriteUnitsOfferTheSelectableClassesByDomain)
{
    struct Row
    {
        int64_t mType;
        const char* mName;
        uint8_t mPath;
        bool mSelectable;
    };
    // Frigate has both the water and the land path and must be listed under water only. Hidden is
    // a land unit that is not selectable and must not be listed.
    const Row rows[] = {{930, "Bomber", kVHPathAir, true},
                        {931, "Galley", kVHPathWater, true},
                        {932, "Spearman", kVHPathLand, true},
                        {933, "Hidden", kVHPathLand, false},
                        {934, "Frigate", kVHPathWater | kVHPathLand, true}};
    for (const Row& row : rows) {
        VHUnitClass* const c = new VHUnitClass();
        c->mUnitType = row.mType;
        // Gives each class a text number of its own, 60930 for the Bomber, which is filled in
        // below for the lookup of its name.
        c->mNameStringID = 60000 + row.mType;
        c->mPathFlags = row.mPath;
        c->mIsScenarioSelectable = row.mSelectable;
        VHUnitClass::RegisterUnitClass(c);
        // Gives up the creator's reference once the class is registered; the release at the end of
        // the test takes it out of the table.
        c->Dereference();
        mServices.mTexts[60000 + row.mType] = row.mName;
    }
    VHSMEffect& effect = Add([](VHSMEffect& e) {
        e.mType = kVHSMEffectAI;
        e.mAIAction = kVHSMAIFavoriteUnits;
        // The three favourites share general fields: air in mObject, land in mValue1 and water in
        // mValue2.
        e.mObject = 930;
        e.mValue1 = 999;
        e.mValue2 = 934;
    });
    auto* const units = dynamic_cast<VHSETSETSetFavoriteUnit*>(
        Family(kVHSMEffectAI)->GetKind(kVHSMAIFavoriteUnits));
    ASSERT_NE(units, nullptr);
    // Keeps only the classes made here, so that others in the global table do not disturb the
    // comparison.
    const auto listed = [&](size_t domain) {
        std::vector<int64_t> ours;
        for (const int64_t type : units->GetTypes(domain))
            if (type >= 930 && type <= 934)
                ours.push_back(type);
        return ours;
    };
    // Domain 0 is air, 1 land and 2 water.
    EXPECT_EQ(listed(0), (std::vector<int64_t>{930}));
    EXPECT_EQ(listed(1), (std::vector<int64_t>{932}));
    EXPECT_EQ(listed(2), (std::vector<int64_t>{931, 934}));
    // The land type is not listed: the first entry.
    EXPECT_EQ(Str(C().mCombos[1]->GetShownText()), "Bomber");
    EXPECT_EQ(VHSETSChosen(C().mCombos[2]), 0);
    EXPECT_EQ(Str(C().mCombos[3]->GetShownText()), "Frigate");
    C().mCombos[3]->SetCurrentSelection(-1);
    mScreen->StoreEntry();
    Drain();
    EXPECT_EQ(effect.mObject, 930u);
    // The land box fell back to its first entry, so the store replaces the unknown 999 with that
    // entry's type.
    EXPECT_EQ(effect.mValue1, units->GetTypes(1)[0]);
    // The water box had no choice at the store, so the loaded 934 is kept.
    EXPECT_EQ(effect.mValue2, 934);
    // The class table is global; selectable classes left in it would give the favourite units
    // lines in later tests.
    for (const Row& row : rows)
        VHUnitClass::ReleaseUnitClass(static_cast<unsigned long>(row.mType));
}

} // namespace
