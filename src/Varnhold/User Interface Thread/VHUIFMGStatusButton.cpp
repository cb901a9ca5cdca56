/*
 * Drives one button of the unit panel that stands either for a command or for a tech tree node. A
 * setter picks the kind and holds the matching button record; a release of the button then runs
 * Command or Produce, which send order messages or switch the main game form into a mode. For
 * drawing, CopyDataBase first works out the face, the availability and the queued count, and
 * DrawPolygons and DrawTextA only read those results. CopyData, GetHelpString and Command go
 * through mod slots, so a mod may replace their bodies.
 */
#include "VHUIFMGStatusButton.h"

#include <cstdio>

#include "GEBitmap.h"
#include "GERasterizer.h"
#include "GEText.h"
#include "GETexture.h"
#include "GETextureManager.h"
#include "UIForm.h"
#include "UResourceFile.h"
#include "VHButtonObject.h"
#include "VHALocalInput.h"
#include "VHComplexUnit.h"
#include "VHDTRecords.h"
#include "VHMAirportOrders.h"
#include "VHMEconomyOrders.h"
#include "VHMGroupMessages.h"
#include "VHMMovementOrders.h"
#include "VHMResearchOrders.h"
#include "VHMTransportOrders.h"
#include "VHMUnitControlOrders.h"
#include "VHMapView.h"
#include "VHPlayer.h"
#include "VHSelectedGroup.h"
#include "VHSmallTables.h"
#include "VHSoundObject.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHInterfaceHelpers.h"
#include "VHUIFMainGame.h"
#include "VHUIFMainGameModes.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUserInterfaceServices.h"

#include "TMTime.h"
#include "VHModOverridables.h"

namespace {

// The overridable functions of VHUIFMGStatusButton: each member forwards through its slot to its own body.
template <auto kBase>
using ModSlot = VHModMemberSlot<kBase>;

VHModOverridable* const sCopyDataSlot = ModSlot<&VHUIFMGStatusButton::CopyDataBase>::Add(
    "VHUIFMGStatusButton::CopyData", kVHOverridablePresentation);
VHModOverridable* const sGetHelpStringSlot = ModSlot<&VHUIFMGStatusButton::GetHelpStringBase>::Add(
    "VHUIFMGStatusButton::GetHelpString", kVHOverridablePresentation);

// Registered as simulation, unlike the two presentation slots above: its body sends orders that
// act on the game, not just on the screen.
VHModOverridable* const sCommandSlot = ModSlot<&VHUIFMGStatusButton::CommandBase>::Add(
    "VHUIFMGStatusButton::Command", kVHOverridableSimulation);

} // namespace

namespace {

constexpr unsigned long kClickSound = 519;
constexpr unsigned long kRefusedSound = 520;
constexpr unsigned long kCancelModeControl = 244;
// The world table's row of the refusal interval (its long value, in milliseconds).
constexpr unsigned long kRefusalIntervalRow = 75;
// A bit tested with &, so other modifiers held at the same time do not matter.
constexpr unsigned long kShift = 1;
constexpr int64_t kFortressCategory = 29;
constexpr int64_t kNavalBuildingCategory = 21;
constexpr int64_t kGateCategory = 25;
// This and the wall value are compared with a tech tree node's GetKind, not with a unit class's
// mCategory like the three categories above.
constexpr long kCalamityNode = 5;
constexpr long kWallNode = 6;
// The unit-behaviour and formation commands show no face of their own.
constexpr long kBehaviourCommand = 29;
constexpr long kFormationCommand = 30;

// Callers pass a message fresh from new and do not keep or delete it afterwards.
void Send(VHMessage* message)
{
    VHSendLocalInput(VHLocalInput(message));
}

UWideString Text(long id)
{
    UWideString text;
    UResourceFile().GetString(id, text);
    return text;
}

// Null when there is no local player or the player has no tech tree, so callers test the result.
// Buttons store the node's number and look it up here on each use instead of keeping the pointer.
VHTechTreeNode* LocalNode(long node)
{
    VHPlayer* const local = VHLocalPlayer();
    VHTechTree* const tree = local != nullptr ? local->GetTechTree() : nullptr;
    return tree != nullptr ? tree->Get(node) : nullptr;
}

} // namespace

// The face, dither and count text are made in the initialiser list because SetLocation, called at
// the end of the body, writes to all three. The dither texture is optional: without a texture
// manager, or if loading gives null, the dither bitmap stays without a texture and is skipped when
// drawing.
VHUIFMGStatusButton::VHUIFMGStatusButton(unsigned long id, const GERectangle& rectangle,
                                         UIForm* form, unsigned long formIndex, GEBitmap* normal,
                                         GEBitmap* pressed, GEFont* font,
                                         GETextureManager* textures)
    : UIButton(id, normal, nullptr, pressed, rectangle, form, formIndex, 0), mFace(new GEBitmap()),
      mDither(new GEBitmap()), mCountText(new GEText(0, font))
{
    mCountText->mColor = GEColor{1.0f, 1.0f, 1.0f};
    GETextureDescription description;
    description.mVolatility = 1;
    description.mBitDepth = gTexturePixelDepth;
    mDitherTexture =
        textures != nullptr ? textures->LoadTexture("textures\\Dither", description) : nullptr;
    if (mDitherTexture != nullptr) {
        mDitherTexture->SetStageAlphaMode(2, kgeAllStages);
        mDitherTexture->SetStageColorMode(2, kgeAllStages);
        mDitherTexture->SetStageMinFilterMode(1, kgeAllStages);
        mDitherTexture->SetStageMagFilterMode(1, kgeAllStages);
        mDitherTexture->SetStageMipFilterMode(1, kgeAllStages);
        mDitherTexture->SetStageMipMapBias(-0.75f, kgeAllStages);
        mDitherTexture->SetStageTextureAddressingMode(0, kgeAllStages);
        mDither->SetTexture(mDitherTexture, gScreenIndex);
    }
    // The base constructor cannot reach this class's override of SetLocation, so the call is made
    // here to place the face and the count text.
    SetLocation(GE2DPoint(rectangle.left, rectangle.top));
    StretchDither();
}

// The bitmaps and the texture are reference counted and are given back with Dereference, while the
// count text belongs to this button alone and is deleted.
VHUIFMGStatusButton::~VHUIFMGStatusButton()
{
    HoldRecord(nullptr);
    mFace->Dereference();
    mDither->Dereference();
    if (mDitherTexture != nullptr)
        mDitherTexture->Dereference();
    delete mCountText;
}

// Swaps the held button record, keeping one Acquire matched by one Release. Setting the same
// record again changes no count. Acquire returns 0 on success; on any other result mButton becomes
// null, and the button has no face until a record is acquired.
void VHUIFMGStatusButton::HoldRecord(VHButtonObject* const record)
{
    if (record == mButton)
        return;
    if (mButton != nullptr)
        mButton->Release();
    mButton = record != nullptr && record->Acquire() == 0 ? record : nullptr;
}

// A negative command holds no record; the test comes before the cast, which would turn -1 into a
// huge index.
void VHUIFMGStatusButton::SetCommandButton(const long command)
{
    HoldRecord(command >= 0 ? VHButtonObject::Get(static_cast<unsigned long>(command)) : nullptr);
    mIsCommand = true;
    mCommand = command;
    mQueued = 0;
}

// The node and producer are stored even when the node is not found, in which case only the record
// is null. mCommand keeps its old value, so code that reads it must test mIsCommand first.
void VHUIFMGStatusButton::SetTechButton(const long node, const long producerType,
                                        const long producerID)
{
    const VHTechTreeNode* const record = LocalNode(node);
    HoldRecord(record != nullptr ? record->mButton : nullptr);
    mIsCommand = false;
    mNode = node;
    mProducerType = producerType;
    mProducerID = producerID;
    mQueued = 0;
}

// Leaves the button as command -1, which has no record, no face and an empty help text.
void VHUIFMGStatusButton::ReleaseButton()
{
    HoldRecord(nullptr);
    mIsCommand = true;
    mCommand = -1;
    mNode = 0;
    mProducerType = 0;
    mProducerID = 0;
    mQueued = 0;
}

// Null when the button sits on a form of another type; callers check for that before using the
// form.
VHUIFMainGame* VHUIFMGStatusButton::MainGame() const
{
    return dynamic_cast<VHUIFMainGame*>(GetForm());
}

void VHUIFMGStatusButton::EnterMode(const long state)
{
    VHUIFMainGame* const form = MainGame();
    if (form == nullptr)
        return;
    form->SetUIState(state);
    if (UIControl* const cancel = form->GetControl(kCancelModeControl))
        cancel->SetDisplayMode(1);
}

void VHUIFMGStatusButton::ButtonUp()
{
    if (mIsCommand)
        Command();
    else
        Produce();
    UIButton::ButtonUp();
}

// A right click acts as a full left release on a command button and does nothing on a tech button,
// so it can't order production.
void VHUIFMGStatusButton::MouseRButtonUp()
{
    if (mIsCommand)
        ButtonUp();
}

void VHUIFMGStatusButton::CommandBase()
{
    VHUIFMainGame* const form = MainGame();
    // A mode whose pointer is named holds the pointer kind from the start.
    const auto modeWithPointer = [&](long state, unsigned long kind) {
        if (form != nullptr)
            form->SetCursorKindHeld(true);
        VHMapViewServices().SetPointerKind(kind);
        EnterMode(state);
    };
    switch (mCommand) {
    case 2:
        // A fortress unloads at once on its own tile. Anything else, including an empty selection,
        // enters mode 3 with the leave-transport pointer instead.
        if (VHComplexUnit* const first = VHFirstSelectedUnit();
            first != nullptr && first->GetUnitClass() != nullptr &&
            first->GetUnitClass()->mCategory == kFortressCategory) {
            Send(new VHMUnloadTransport(static_cast<int32_t>(first->mUnitID),
                                        static_cast<int32_t>(first->mTileX),
                                        static_cast<int32_t>(first->mTileY)));
        } else {
            modeWithPointer(3, kVHPointerLeaveTransport);
        }
        break;
    case 3:
        Send(new VHMStopActiveGroup());
        EnterMode(0);
        break;
    case 5: EnterMode(12); break;
    case 6: modeWithPointer(19, kVHPointerAttackGround); break;
    case 7: EnterMode(2); break;
    case 9: EnterMode(8); break;
    case 10: EnterMode(9); break;
    case 12: EnterMode(10); break;
    case 13: EnterMode(15); break;
    case 14: EnterMode(14); break;
    case 15: EnterMode(13); break;
    case 18: Send(new VHMPatrol(0xFFFFFFFFu)); break;
    case 19: Send(new VHMReplantFarms(0xFFFFFFFFu)); break;
    case 22: Send(new VHMClearAirportCommands()); break;
    case 23: Send(new VHMExplore()); break;
    case 24: modeWithPointer(7, kVHPointerGarrison); break;
    case 25: Send(new VHMLockUnlock(1)); break;
    case 26: Send(new VHMLockUnlock(0)); break;
    case 27:
    case 34:
        if (form != nullptr)
            form->StartPatrol();
        break;
    case 28:
        Send(new VHMSelfDestruct());
        EnterMode(0);
        break;
    case 31:
        Send(new VHMDisband());
        EnterMode(0);
        break;
    // Commands without a case, among them 29, 30 and the -1 of a released button, send nothing but
    // still reach the click sound below.
    default: break;
    }
    VHPlayInterfaceSound(kClickSound);
}

// Sorts a press by what the node makes: a calamity or a land building is handed to the form, and
// everything else becomes a research message once CanProduce agrees. A node whose class index is
// negative has no unit class and goes straight to the single order at the end, whether Shift is
// held or not.
void VHUIFMGStatusButton::Produce()
{
    VHPlayer* const local = VHLocalPlayer();
    VHTechTreeNode* const node = LocalNode(mNode);
    VHUIFMainGame* const form = MainGame();
    if (local == nullptr || node == nullptr || node->mData == nullptr || form == nullptr)
        return;
    if (node->GetKind() == kCalamityNode) {
        if (VHFirstSelectedUnit() == nullptr) {
            Refuse(Text(kVHTextInsufficientPower));
            return;
        }
        VHPlayInterfaceSound(kClickSound);
        form->StartCalamity(mNode);
        return;
    }
    const long classIndex = static_cast<long>(node->mData->mUnitClass);
    const bool hasClass = classIndex >= 0;
    if (hasClass) {
        if (static_cast<unsigned long>(classIndex) >= gUnitClassTableSize ||
            gUnitClassTable[classIndex] == nullptr)
            return;
        VHUnitClass* const unitClass = gUnitClassTable[classIndex];
        // Land buildings are passed to the form and no message is sent from here. Category 21 is
        // excepted and is ordered like a trained unit. A gate that is not a wall node does nothing
        // on a press.
        if (unitClass->IsLandBuilding() && unitClass->mCategory != kNavalBuildingCategory) {
            if (node->GetKind() == kWallNode)
                form->StartWall(mNode, static_cast<long>(local->mPlayerNumber));
            else if (unitClass->mCategory != kGateCategory)
                form->BuildUnit(static_cast<unsigned long>(mProducerID), mNode);
            return;
        }
        // Shift trains five at once.
        if ((VHMapViewServices().GetModifiers() & kShift) != 0) {
            // All or nothing: if five are refused, none is ordered, even where one would pass. The
            // null reason and the plain return make that refusal silent, with no sound and no chat
            // entry.
            if (local->CanProduce(mNode, mProducerType, 5, true, 3, nullptr)) {
                Send(new VHMResearchTechnology(static_cast<uint32_t>(mProducerID),
                                               static_cast<int32_t>(mNode), 1));
                VHPlayInterfaceSound(kClickSound);
            }
            return;
        }
    }
    UWideString reason;
    if (!local->CanProduce(mNode, mProducerType, 1, true, 3, &reason)) {
        Refuse(reason);
        return;
    }
    Send(new VHMResearchTechnology(static_cast<uint32_t>(mProducerID), static_cast<int32_t>(mNode),
                                   0));
    VHPlayInterfaceSound(kClickSound);
}

// The sound plays on every refusal, but the chat entry is limited by the interval. With an
// interval of 1000 and an entry at time 5000, a refusal at 6000 is dropped and one at 6001 is
// written. Dropped refusals don't move mRefusalTime, so steady clicking cannot hold the next entry
// back.
void VHUIFMGStatusButton::Refuse(const UWideString& reason)
{
    VHPlayInterfaceSound(kRefusedSound);
    const VHDTRecords::VHWorldTableEntry* const row = gWorldTable.GetEntry(kRefusalIntervalRow);
    const uint32_t interval = row != nullptr ? static_cast<uint32_t>(row->mLongValue) : 0;
    const uint32_t now = TMGetTime();
    // The unsigned subtraction stays right when the clock wraps: from 0xFFFFFFFB to 5 it gives 10.
    // mRefusedBefore lets the first refusal through whatever the clock reads.
    if (mRefusedBefore && now - mRefusalTime <= interval)
        return;
    VHUIServices().AddChatLogEntry(reason);
    mRefusalTime = now;
    mRefusedBefore = true;
}

// Returns true in every case; with nothing to say the text is left empty. A node with a valid unit
// class shows the class's name, any other node its own name text.
bool VHUIFMGStatusButton::GetHelpStringBase(UWideString& text) const
{
    text = UWideString();
    if (mIsCommand) {
        if (mCommand >= 0 && mCommand < kVHCommandCount)
            text = Text(kVHCommandTextBase + mCommand);
        return true;
    }
    VHTechTreeNode* const node = LocalNode(mNode);
    if (node == nullptr || node->mData == nullptr)
        return true;
    const long classIndex = static_cast<long>(node->mData->mUnitClass);
    if (classIndex >= 0 && static_cast<unsigned long>(classIndex) < gUnitClassTableSize &&
        gUnitClassTable[classIndex] != nullptr)
        text = UWideString(gUnitClassTable[classIndex]->mName);
    else
        text = Text(static_cast<long>(node->mData->mNameID));
    return true;
}

// Asks CanProduce with the same arguments as the single order in Produce, so the dithering matches
// what a press would be told. The reason is not needed here and is passed as null.
bool VHUIFMGStatusButton::NodeAvailable() const
{
    VHPlayer* const local = VHLocalPlayer();
    const VHTechTreeNode* const node = LocalNode(mNode);
    if (local == nullptr || node == nullptr)
        return false;
    // A calamity is cast by a selected unit, as a press would.
    if (node->GetKind() == kCalamityNode)
        return VHFirstSelectedUnit() != nullptr;
    return local->CanProduce(mNode, mProducerType, 1, true, 3, nullptr);
}

void VHUIFMGStatusButton::CopyDataBase()
{
    mCountShown = false;
    mAvailable = true;
    if (!mIsCommand) {
        if (mQueued != 0) {
            char text[24];
            // The longest 64-bit value takes 20 characters with its sign, so 24 bytes hold it and
            // the terminator.
            std::snprintf(text, sizeof text, "%ld", mQueued);
            mCountText->mText = UWideString(text);
            mCountShown = true;
        }
        mAvailable = NodeAvailable();
    }
    // The mIsCommand test matters because a tech button may still carry an old mCommand: one that
    // earlier showed command 29 would otherwise lose its face.
    mFaceShown = mButton != nullptr && mButton->GetTexture() != nullptr &&
                 !(mIsCommand && (mCommand == kBehaviourCommand || mCommand == kFormationCommand));
    if (mFaceShown) {
        const unsigned long screen = GetScreenIndex();
        mFace->mLocation = GE2DPoint(mRectangle.left, mRectangle.top);
        if (GetButtonState() == kUIButtonDown)
            mButton->SetPressedBitmap(mFace, mRectangle, screen);
        else
            mButton->SetFaceBitmap(mFace, mRectangle, screen);
    }
    UIButton::CopyData();
}

void VHUIFMGStatusButton::DrawPolygons()
{
    GERasterizer* const rasterizer = GetRasterizer();
    const unsigned long screen = GetScreenIndex();
    if (mFaceShown && rasterizer != nullptr) {
        mFace->SetColor(GEColor{1.0f, 1.0f, 1.0f});
        rasterizer->Draw(mFace, screen);
        // The dither goes over the face just drawn, marking a node that cannot be produced now.
        if (!mAvailable && mDither->GetTexture(screen) != nullptr)
            rasterizer->Draw(mDither, screen);
    }
    UIButton::DrawPolygons();
}

ESResult VHUIFMGStatusButton::DrawTextA()
{
    if (mCountShown && mCountText->mFont != nullptr && mForm != nullptr)
        mForm->DrawClippedText(mRectangle, mCountText, this);
    return UIButton::DrawTextA();
}

void VHUIFMGStatusButton::ChangeFont(GEFont* const font)
{
    UIButton::ChangeFont(font);
    mCountText->SetFont(font);
}

// The base class handles the move first, since StretchDither reads mRectangle. The count sits just
// inside the top-left corner: a button at (100, 200) has it at (103, 201).
void VHUIFMGStatusButton::SetLocation(const GE2DPoint& point)
{
    UIButton::SetLocation(point);
    mFace->mLocation = point;
    mFace->ComputeRotation();
    mCountText->mLocation = GE2DPoint(point.x + 3.0f, point.y + 1.0f);
    StretchDither();
}

// Does the same follow-up as SetLocation, because a new rectangle can change the corner as well as
// the size, and the dither has to be fitted to both.
void VHUIFMGStatusButton::SetRectangle(const GERectangle& rectangle)
{
    UIButton::SetRectangle(rectangle);
    mFace->mLocation = GE2DPoint(rectangle.left, rectangle.top);
    mFace->ComputeRotation();
    mCountText->mLocation = GE2DPoint(rectangle.left + 3.0f, rectangle.top + 1.0f);
    StretchDither();
}

// Fits the whole dither texture to the button's rectangle. The shift scales the loaded size by a
// power of two: a width of 32 with mMipSkip 2 gives 128. Without a texture there is nothing to
// measure, so it returns.
void VHUIFMGStatusButton::StretchDither()
{
    const GETexture* const texture = mDither->GetTexture(GetScreenIndex());
    if (texture == nullptr)
        return;
    const float width = static_cast<float>(texture->GetWidth() << texture->mMipSkip);
    const float height = static_cast<float>(texture->GetHeight() << texture->mMipSkip);
    mDither->mLocation = GE2DPoint(mRectangle.left, mRectangle.top);
    mDither->ComputeStretchedCoordsAndScale(mRectangle, mRectangle,
                                            GERectangle::FromEdges(0.0f, 0.0f, width, height),
                                            GetScreenIndex());
}

void VHUIFMGStatusButton::CopyData()
{
    ModSlot<&VHUIFMGStatusButton::CopyDataBase>::Call(sCopyDataSlot, this);
}

bool VHUIFMGStatusButton::GetHelpString(UWideString& text) const
{
    return ModSlot<&VHUIFMGStatusButton::GetHelpStringBase>::Call(sGetHelpStringSlot, this, text);
}

void VHUIFMGStatusButton::Command()
{
    ModSlot<&VHUIFMGStatusButton::CommandBase>::Call(sCommandSlot, this);
}
