/*
 * Turns a finished placement into a message, built only if the local player may produce the
 * technology. Build, BuildGate and BuildWall end in Send, which stores the message in the single
 * slot mMessage and posts the action; the later Virtual4 run empties the slot and hands the
 * message over. The object owns one reference to whatever sits in the slot, and the destructor
 * releases it if no run came. mTechnology and mQueue are read when the placement is made, not at
 * the run, so they have to be set first.
 */
#include "VHABuild.h"

#include "VHALocalInput.h"
#include "NESynchronousCommunications.h"
#include "VHMConstructionOrders.h"
#include "VHPlayer.h"
#include "VHTechTree.h"
#include "VHTechTreeNode.h"
#include "VHUnitClass.h"
#include "VHUnitClassTable.h"
#include "VHUserInterface.h"
#include "VHWorld.h"

namespace {

int32_t LocalIndex()
{
    VHPlayer* const local = VHLocalPlayer();
    return local != nullptr ? static_cast<int32_t>(local->mPlayerNumber) : 0;
}

} // namespace

VHABuild::~VHABuild()
{
    if (mMessage != nullptr)
        mMessage->Dereference();
}

void VHABuild::Virtual4()
{
    if (mMessage == nullptr)
        return;
    // The slot is cleared because the hand-over gives the reference away; a pointer left here
    // would be released again by the destructor or the next Send.
    VHMessage* const message = mMessage;
    mMessage = nullptr;
    VHSendLocalInput(message);
}

float VHABuild::HalfFootprint(long tiles)
{
    // For example, 4 and 5 tiles both give 2, while 1 tile gives 0 and leaves the point where it
    // is.
    if (tiles < 2)
        return 0.0f;
    return static_cast<float>(tiles % 2 == 0 ? tiles / 2 : (tiles - 1) / 2);
}

bool VHABuild::MayProduce() const
{
    VHPlayer* const local = VHLocalPlayer();
    return local != nullptr && local->CanProduce(static_cast<long>(mTechnology), kVHBuilderProducer,
                                                 1, true, 3, nullptr);
}

void VHABuild::Build(const GE2DPoint& point)
{
    if (!MayProduce())
        return;
    // MayProduce has already ruled out a null local player.
    VHTechTree* const tree = VHLocalPlayer()->GetTechTree();
    VHTechTreeNode* const node =
        tree != nullptr ? tree->Get(static_cast<long>(mTechnology)) : nullptr;
    if (node == nullptr)
        return;
    // A node without data gives -1, which ends in no unit class and a half footprint of 0; the
    // building is still ordered, at the unshifted point.
    const long classIndex =
        node->mData != nullptr ? static_cast<long>(node->mData->mUnitClass) : -1;
    const VHUnitClass* const unitClass =
        classIndex >= 0 && static_cast<unsigned long>(classIndex) < gUnitClassTableSize
            ? gUnitClassTable[classIndex]
            : nullptr;
    const float half =
        unitClass != nullptr ? HalfFootprint(static_cast<long>(unitClass->mTileSize)) : 0.0f;
    Send(VHLocalInput(new VHMBuildUnit(point.x - half, point.y - half,
                                       static_cast<int32_t>(mTechnology), mQueue)));
}

void VHABuild::BuildGate(const GE2DPoint& point, long orientation)
{
    if (!MayProduce())
        return;
    VHMBuildGate* const gate = VHLocalInput(new VHMBuildGate());
    gate->mX = point.x;
    gate->mY = point.y;
    gate->mTechnology = static_cast<int32_t>(mTechnology);
    gate->mOrientation = static_cast<int32_t>(orientation);
    gate->mPlayerIndex = LocalIndex();
    Send(gate);
}

void VHABuild::BuildWall(const GE2DPoint& from, const GE2DPoint& to)
{
    if (!MayProduce())
        return;
    VHMBuildWall* const wall = VHLocalInput(new VHMBuildWall());
    wall->mStartX = from.x;
    wall->mStartY = from.y;
    wall->mEndX = to.x;
    wall->mEndY = to.y;
    wall->mTechnology = static_cast<int32_t>(mTechnology);
    wall->mPlayerIndex = LocalIndex();
    Send(wall);
}

void VHABuild::Send(VHMessage* message)
{
    // One message at a time: a newer placement replaces one still waiting for the action pass.
    if (mMessage != nullptr)
        mMessage->Dereference();
    mMessage = message;
    if (gUserInterface != nullptr)
        gUserInterface->PostAction(this);
}
