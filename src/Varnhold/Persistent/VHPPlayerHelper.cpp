#include "VHPPlayerHelper.h"

#include "ESChecksum.h"
#include "FSFile.h"
#include "VHComputerPlayerHost.h"
#include "VHHumanPlayer.h"
#include "VHPersistentHolders.h"
#include "VHPersistentReading.h"
#include "VHPlayerActiveGroups.h"
#include "VHPlayerBuildTargets.h"
#include "VHRecordStream.h"
#include "VHWorld.h"

namespace {

constexpr int kHumanKind = 0;
constexpr int kComputerKind = 1;
// The mark of the active groups behind the players: "AGRP" in the file's bytes.
constexpr unsigned int kActiveGroupMark = 0x50524741u;
// The mark of the builders' places behind the active groups: "BPLC" in the file's bytes.
constexpr unsigned int kBuildTargetMark = 0x434C5042u;
// The mark of the players' trailing blocks behind the builders' places: "CPST" in the bytes.
constexpr unsigned int kTrailingBlockMark = 0x54535043u;

} // namespace

VHPPlayerHelper::VHPPlayerHelper() : FSPersistent(kVHPPlayerHelperTag) {}

VHPPlayerHelper::VHPPlayerHelper(const VHWorld& world)
    : FSPersistent(kVHPPlayerHelperTag),
      mLocalPlayerIndex(static_cast<unsigned long>(world.mLocalPlayer)),
      mNumberOfPlayers(static_cast<unsigned long>(world.mMaxPlayers)), mForLoading(false)
{
    for (long i = 0; i < kRTSWorldPlayerSlots; ++i) {
        VHPlayer* const player = world.GetPlayer(i);
        if (player != nullptr)
            mPlayers.push_back(player);
    }
}

VHPPlayerHelper::~VHPPlayerHelper()
{
    if (!mForLoading)
        return;
    // The players nobody took hold their units as pending units.
    for (VHPlayer* const player : mPlayers)
        delete player;
}

void VHPPlayerHelper::GetChecksum(ESChecksum& checksum) const
{
    for (const VHPlayer* const player : mPlayers)
        player->GetChecksum(checksum);
    checksum.AddChecksum(UString("VHPPlayerHelper::mLocalPlayerIndex"), mLocalPlayerIndex);
}

ESResult VHPPlayerHelper::Load(unsigned long major, unsigned long minor, FSFile& file)
{
    unsigned int count = 0;
    unsigned int number = 0;
    unsigned int local = 0;
    ESResult result = file.Read(count);
    if (result == keseOK)
        result = file.Read(number);
    if (result == keseOK)
        result = file.Read(local);
    if (result != keseOK)
        return result;
    if (count > static_cast<unsigned int>(kRTSWorldPlayerSlots) || !VHPCountFits(file, count, 4))
        return keseBadData;
    mNumberOfPlayers = number;
    mLocalPlayerIndex = local;
    for (unsigned int i = 0; i < count; ++i) {
        int kind = 0;
        result = file.Read(kind);
        if (result != keseOK)
            return result;
        mLoaded = true;
        VHPlayer* player = nullptr;
        if (kind == kHumanKind)
            player = new VHHumanPlayer();
        else if (kind == kComputerKind)
            player = VHComputerPlayers().CreateComputerPlayer(UWideString(), i);
        else
            return keseBadData;
        mPlayers.push_back(player);
        result = player->Load(major, minor, file);
        if (result != keseOK)
            return result;
    }
    RebuildAllies();
    // A chunk of a program that kept no active groups ends with the players.
    VHRecordReader in(file);
    if (in.U32() != kActiveGroupMark || !in.Ok())
        return keseOK;
    for (VHPlayer* const player : mPlayers) {
        result = VHLoadPlayerActiveGroups(*player, major, minor, file);
        if (result != keseOK)
            return result;
    }
    // A chunk of a program that kept no builders' places ends with the active groups.
    VHRecordReader places(file);
    if (places.U32() != kBuildTargetMark || !places.Ok())
        return keseOK;
    for (VHPlayer* const player : mPlayers) {
        result = VHLoadPlayerBuildTargets(*player, file);
        if (result != keseOK)
            return result;
    }
    // A chunk of a program that kept no trailing blocks ends with the builders' places.
    VHRecordReader trailing(file);
    if (trailing.U32() != kTrailingBlockMark || !trailing.Ok())
        return keseOK;
    for (VHPlayer* const player : mPlayers) {
        result = player->LoadTrailingBlock(major, minor, file);
        if (result != keseOK)
            return result;
    }
    return keseOK;
}

void VHPPlayerHelper::RebuildAllies()
{
    for (VHPlayer* const player : mPlayers)
        player->mAllies.clear();
    for (VHPlayer* const a : mPlayers) {
        for (VHPlayer* const b : mPlayers) {
            if (a != b && a->IsAlliedWith(b) && a->mSaveVisMap)
                a->mAllies.push_back(b);
        }
    }
}

ESResult VHPPlayerHelper::Save(unsigned long major, unsigned long minor, FSFile& file)
{
    if (mForLoading || mPlayers.empty())
        return keseBadData;
    ESResult result = file.Write(static_cast<unsigned int>(mPlayers.size()));
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(mNumberOfPlayers));
    if (result == keseOK)
        result = file.Write(static_cast<unsigned int>(mLocalPlayerIndex));
    for (size_t i = 0; result == keseOK && i < mPlayers.size(); ++i) {
        const VHPlayer* const player = mPlayers[i];
        const bool theIsHumanPlayer = player->IsHuman();
        result = file.Write(theIsHumanPlayer ? kHumanKind : kComputerKind);
        if (result == keseOK)
            result = player->Save(major, minor, file);
    }
    if (result != keseOK)
        return result;
    // Behind the players, after a mark: each player's active groups.
    result = file.Write(kActiveGroupMark);
    for (size_t i = 0; result == keseOK && i < mPlayers.size(); ++i)
        result = VHSavePlayerActiveGroups(*mPlayers[i], major, minor, file);
    // Then, after a mark of their own, the places that the players' builders walk to.
    if (result == keseOK)
        result = file.Write(kBuildTargetMark);
    for (size_t i = 0; result == keseOK && i < mPlayers.size(); ++i)
        result = VHSavePlayerBuildTargets(*mPlayers[i], file);
    // Last, after a third mark, each player's trailing block.
    if (result == keseOK)
        result = file.Write(kTrailingBlockMark);
    for (size_t i = 0; result == keseOK && i < mPlayers.size(); ++i)
        result = mPlayers[i]->SaveTrailingBlock(major, minor, file);
    return result;
}

ESResult VHPPlayerHelper::GetLocalPlayerIndex(unsigned long& index) const
{
    if (!mForLoading || !mLoaded)
        return kvhpNotAvailable;
    index = mLocalPlayerIndex;
    return keseOK;
}

ESResult VHPPlayerHelper::GetPlayers(std::vector<VHPlayer*>& players)
{
    if (!mForLoading || !mLoaded)
        return kvhpNotAvailable;
    players = mPlayers;
    mPlayers.clear();
    return keseOK;
}
