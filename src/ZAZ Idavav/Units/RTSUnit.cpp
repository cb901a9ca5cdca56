/*
 * Holds what units have in common: setup and teardown, two intrusive lists, tile lookup, text and
 * the saved record. Initialize makes a unit usable; Invalidate takes it out of both lists and
 * drops mIsValid, which FreeNode and the destructor check. Unlink, UpdateTile and Load report to
 * RTSUnitColumns, so that its recorded columns follow the list. Link does not enter the unit
 * there, which takes a later Add or Rebuild.
 */
#include "RTSUnit.h"

#include <cstdio>

#include "ESVerify.h"
#include "FSFile.h"
#include "RTSMap.h"
#include "RTSOwnerListChanges.h"
#include "RTSUnitColumns.h"
#include "UWideString.h"
#include "VHMap.h"
#include "VHTile.h"

uint64_t gRTSOwnerListChanges = 0;

const char* const RTSUnit::sUnitID = "RTSUnit-UnitID";
const char* const RTSUnit::sTileX = "RTSUnit-TileX";
const char* const RTSUnit::sTileY = "RTSUnit-TileY";
const char* const RTSUnit::sSpecificData = "RTSUnit-Specific-Data";

RTSUnit::RTSUnit()
    : mSortLink(nullptr), mNextInPlayer(nullptr), mPrevInPlayer(nullptr), mTile(nullptr),
      mPlayer(nullptr), mUnitID(kRTSNoUnitID), mQueuedForDelete(false), mReservedFlag(false),
      mIsFree(true), mIsValid(false), mTileX(kRTSOffMap), mTileY(kRTSOffMap)
{}

RTSUnit::~RTSUnit()
{
    if (mIsValid)
        ESVerify(__FILE__, __LINE__, "this->mIsValid == false");
    delete mSortLink;
}

void RTSUnit::Reset()
{
    mSortLink = nullptr;
    mNextInPlayer = nullptr;
    mPrevInPlayer = nullptr;
    mTile = nullptr;
    mPlayer = nullptr;
    mTileX = kRTSOffMap;
    mTileY = kRTSOffMap;
    mUnitID = kRTSNoUnitID;
    mQueuedForDelete = false;
    mReservedFlag = false;
    mIsFree = false;
    mIsValid = false;
}

void RTSUnit::Clear()
{
    Reset();
    mIsValid = false;
}

void RTSUnit::Initialize(long withSortLink)
{
    // A unit initialised again leaves the sorted list and gives its old node back, so that no
    // neighbour points at it and the node is not lost when the reset forgets it.
    if (mSortLink != nullptr) {
        // Unlink must run while the node still exists: it joins the two neighbours and clears the
        // unit's column entry, which Reset does not touch.
        Unlink();
        delete mSortLink;
    }
    Reset();
    mIsFree = false;
    mIsValid = true;
    mSortLink = withSortLink != 0 ? new RTSUnitLink() : nullptr;
}

void RTSUnit::Invalidate()
{
    if (!mIsValid)
        ESVerify(__FILE__, __LINE__, "this->mIsValid == true");
    RemoveFromList();
    if (mSortLink != nullptr)
        Unlink();
    mIsValid = false;
}

void RTSUnit::CopyFrom(RTSUnit*) {}

ESResult RTSUnit::RepairPointers(unsigned long, unsigned long)
{
    return keseOK;
}

void RTSUnit::FreeNode()
{
    if (mIsValid)
        ESVerify(__FILE__, __LINE__, "this->mIsValid == false");
    delete mSortLink;
    mSortLink = nullptr;
    mIsFree = true;
}

// Called with the last reference still counted, since Release does not lower the count first; it
// reaches 0 here.
void RTSUnit::LastDereference()
{
    --mReferenceCount;
    if (mReferenceCount == 0)
        delete this;
}

void RTSUnit::Release()
{
    if (mReferenceCount < 2)
        LastDereference();
    else
        --mReferenceCount;
}

// Joins the two neighbours and nothing more: the player's mFirstUnit, mLastUnit and buckets are
// not updated, so that is left to the caller. A unit in no list is left as it is, but the change
// is still counted.
void RTSUnit::RemoveFromList()
{
    ++gRTSOwnerListChanges;
    if (mNextInPlayer != nullptr)
        mNextInPlayer->mPrevInPlayer = mPrevInPlayer;
    if (mPrevInPlayer != nullptr)
        mPrevInPlayer->mNextInPlayer = mNextInPlayer;
    mNextInPlayer = nullptr;
    mPrevInPlayer = nullptr;
}

// A null unit leaves this one with no neighbours. The leading RemoveFromList also counts the
// insertion as a list change.
void RTSUnit::InsertAfter(RTSUnit* unit)
{
    RemoveFromList();
    if (unit != nullptr) {
        mNextInPlayer = unit->mNextInPlayer;
        unit->mNextInPlayer = this;
        if (mNextInPlayer != nullptr)
            mNextInPlayer->mPrevInPlayer = this;
    }
    mPrevInPlayer = unit;
}

void RTSUnit::Unlink()
{
    RTSUnitLink* const link = mSortLink;
    if (link == nullptr)
        return;
    // The index has to hear of it before the links below change, because it looks at the previous
    // unit to find the new last unit of the column.
    RTSUnitColumns::Unlinking(this);
    // The following unit takes over both previous and head. If this unit was first, the head
    // passes on and marks the next unit as first.
    if (link->next != nullptr && link->next->mSortLink != nullptr) {
        RTSUnitLink* const nextLink = link->next->mSortLink;
        nextLink->previous = link->previous;
        nextLink->head = link->head;
    }
    if (link->head != nullptr) {
        if (link->head->mFirst == this)
            link->head->mFirst = link->next;
    } else if (link->previous != nullptr && link->previous->mSortLink != nullptr) {
        link->previous->mSortLink->next = link->next;
    }
    link->next = nullptr;
    link->previous = nullptr;
    link->head = nullptr;
}

void RTSUnit::Link(RTSUnit* after)
{
    if (mSortLink == nullptr || after == nullptr || after->mSortLink == nullptr)
        return;
    Unlink();
    // The neighbour is read after Unlink. Had this unit already stood right behind `after`, an
    // earlier read would give the unit itself and link it into a circle.
    mSortLink->next = after->mSortLink->next;
    after->mSortLink->next = this;
    mSortLink->previous = after;
    mSortLink->head = nullptr;
    if (mSortLink->next != nullptr) {
        mSortLink->next->mSortLink->previous = this;
        mSortLink->next->mSortLink->head = nullptr;
    }
}

void RTSUnit::Link(RTSDummyUnit* head)
{
    if (mSortLink == nullptr || head == nullptr)
        return;
    Unlink();
    mSortLink->next = head->mFirst;
    head->mFirst = this;
    mSortLink->previous = nullptr;
    mSortLink->head = head;
    if (mSortLink->next != nullptr) {
        mSortLink->next->mSortLink->previous = this;
        mSortLink->next->mSortLink->head = nullptr;
    }
}

void RTSUnit::UpdateTile(const VHMap* map)
{
    if (mTileX == kRTSOffMap || mTileY == kRTSOffMap) {
        mTile = nullptr;
        return;
    }
    RTSTile* tile = nullptr;
    if (map != nullptr) {
        const uint64_t side = map->mGridSize;
        // Made unsigned, a negative coordinate becomes a huge number, so one comparison with the
        // side refuses both ends. Tiles lie row by row: with a side of 128, x 5 and y 2 give index
        // 2 * 128 + 5 = 261.
        const uint64_t x = static_cast<uint64_t>(mTileX);
        const uint64_t y = static_cast<uint64_t>(mTileY);
        if (x < side && y < side)
            tile = map->mTiles[y * side + x];
    }
    if (tile == nullptr) {
        mTileX = kRTSOffMap;
        mTileY = kRTSOffMap;
        mTile = nullptr;
        RTSUnitColumns::TileXChanged(this);
        return;
    }
    mTile = static_cast<VHTile*>(tile);
}

uint32_t RTSUnit::HashValue() const
{
    const uint32_t id = static_cast<uint32_t>(mUnitID);
    // Id 3 at x 5, y 2 gives 768 + 32 + 5 = 805. Different places can share a value: x 16, y 0
    // equals x 0, y 1 for the same id.
    return id * 256u + static_cast<uint32_t>(mTileY) * 16u + static_cast<uint32_t>(mTileX);
}

namespace {

void AppendFormatted(UWideString& text, const char* format, long id, long x, long y)
{
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, id, x, y);
    text += buffer;
}

} // namespace

void RTSUnit::Describe(UWideString& text) const
{
    // The low 24 bits of the id are shown, so 0x2000005 prints as 5 and a unit with no id as
    // 16777215.
    AppendFormatted(text, "uid %ld, at %ld,%ld:", static_cast<long>(mUnitID & 0xFFFFFF),
                    static_cast<long>(mTileX), static_cast<long>(mTileY));
}

void RTSUnit::DescribeLong(UWideString& text) const
{
    AppendFormatted(text, "UnitID:%ld\nTile:(%ld,%ld)\n", static_cast<long>(mUnitID & 0xFFFFFF),
                    static_cast<long>(mTileX), static_cast<long>(mTileY));
}

ESResult RTSUnit::Save(unsigned long major, unsigned long minor, FSFile& file) const
{
    const int x = static_cast<int>(mTileX);
    const int y = static_cast<int>(mTileY);
    const unsigned int id = static_cast<unsigned int>(mUnitID);
    ESResult result;
    // Records up to version 0.6 start with the id and end after the position; later ones put the
    // position first and add three flags.
    if (major == 0 && minor <= 6) {
        if ((result = file.Write(id)) != keseOK)
            return result;
        if ((result = file.Write(x)) != keseOK)
            return result;
        return file.Write(y);
    }
    if ((result = file.Write(x)) != keseOK)
        return result;
    if ((result = file.Write(y)) != keseOK)
        return result;
    if ((result = file.Write(id)) != keseOK)
        return result;
    if ((result = file.Write(mQueuedForDelete)) != keseOK)
        return result;
    const bool reserved = false;
    if ((result = file.Write(reserved)) != keseOK)
        return result;
    return file.Write(mIsValid);
}

ESResult RTSUnit::Load(unsigned long, unsigned long, FSFile& file)
{
    int x = 0;
    int y = 0;
    unsigned int id = 0;
    ESResult result;
    if ((result = file.Read(x)) != keseOK)
        return result;
    mTileX = x;
    // Told at once, before a later read can fail and return, so that a failed load does not leave
    // the index with the old column.
    RTSUnitColumns::TileXChanged(this);
    if ((result = file.Read(y)) != keseOK)
        return result;
    mTileY = y;
    if ((result = file.Read(id)) != keseOK)
        return result;
    mUnitID = id;
    if ((result = file.Read(mQueuedForDelete)) != keseOK)
        return result;
    result = file.Read(mReservedFlag);
    mReservedFlag = false;
    if (result != keseOK)
        return result;
    // Only valid units are saved: a record that says otherwise is damaged. The unit then keeps its
    // own flag, so that it is taken down as any other unit when the refused game is cleared.
    bool valid = false;
    if ((result = file.Read(valid)) != keseOK)
        return result;
    if (!valid)
        return keseBadData;
    mIsValid = true;
    return keseOK;
}
