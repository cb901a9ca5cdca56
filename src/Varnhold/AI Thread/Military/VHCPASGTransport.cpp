/*
 * Keeps a transport's counted link to the land subgroup it carries, and saves and reloads that
 * link. SetLand lets the old subgroup go through ReleaseLand before it takes a new reference.
 * Reloading has two steps: Load keeps just the saved id, and Restore, called afterwards, turns it
 * into a pointer through the commander.
 */
#include "VHCPASGTransport.h"

#include "VHCPASGLand.h"
#include "VHCPAttackCommander.h"
#include "VHCPAttackGroup.h"
#include "VHRecordStream.h"

VHCPASGTransport::~VHCPASGTransport()
{
    ReleaseLand();
}

void VHCPASGTransport::SetLand(VHCPASGLand* land)
{
    // Rebinding the same subgroup must not reach the release, which could drop its last reference.
    if (land == mLand)
        return;
    ReleaseLand();
    mLand = land;
    if (mLand != nullptr)
        mLand->Reference();
}

void VHCPASGTransport::ReleaseLand()
{
    VHCPASGLand* const land = mLand;
    if (land == nullptr)
        return;
    // Cleared first, so a call back into ReleaseLand during land->ReleaseTransport() finds null
    // and returns.
    mLand = nullptr;
    if (land->mTransport == this)
        land->ReleaseTransport();
    land->Dereference();
}

ESResult VHCPASGTransport::Save(unsigned long, unsigned long, FSFile& file) const
{
    VHRecordWriter out(file);
    out.U32(mLand != nullptr ? static_cast<uint32_t>(mLand->mID) : 0u);
    out.I32(static_cast<int32_t>(mLoadPhase));
    return out.Result();
}

ESResult VHCPASGTransport::Load(unsigned long, unsigned long, FSFile& file)
{
    ReleaseLand();
    VHRecordReader in(file);
    const uint32_t land = in.U32();
    const int32_t phase = in.I32();
    if (!in.Ok())
        return in.Result();
    // Taken over once both fields have been read; a failed read keeps the old phase.
    mSavedLand = land;
    mLoadPhase = phase;
    return keseOK;
}

long VHCPASGTransport::Restore(unsigned long, unsigned long)
{
    const uint32_t id = mSavedLand;
    mSavedLand = 0;
    if (id == 0 || mOwner == nullptr || mOwner->mAttackGroup == nullptr ||
        mOwner->mAttackGroup->mCommander == nullptr)
        return 0;
    // A land subgroup that is gone, or a subgroup of another kind, leaves the transport free.
    SetLand(dynamic_cast<VHCPASGLand*>(mOwner->mAttackGroup->mCommander->GetSubGroup(id)));
    return 0;
}
