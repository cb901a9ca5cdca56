// The path service in a saved game: its waiting tile searches, paused where they stood, with
// the request history, the stuck-unit counts, the prune and rebuild timers and the request ids,
// so that a loaded game goes on searching as the saved one does. Values of 64 bits are written
// as two 32-bit words (low first), floats by their bits; counts are checked against the bytes
// left before anything is made of them.
#include <cstring>

#include "VHAIArea.h"
#include "VHAIAStarPathfindingGoal.h"
#include "VHComplexUnit.h"
#include "VHPathManager.h"
#include "VHRecordStream.h"
#include "VHWorld.h"

namespace {

// Bytes of the smallest item of each list, for the count checks.
constexpr uint64_t kTileBytes = 16;
// A goal tile of 16 bytes, a unit ID of 8 and a time of 8. A field added to the history entry must
// be added here as well.
constexpr uint64_t kHistoryBytes = 32;
// The 8-byte unit ID and the 4-byte length of its inner list: a unit without any counts takes just
// these 12 bytes.
constexpr uint64_t kRegionBytes = 12;
constexpr uint64_t kCountBytes = 24;
// A floor, not the exact size: the fields of a search from mUnitID through mRevs alone fill 64
// bytes. A floor is enough for the count check, since a genuine list can never need fewer bytes
// than this per search.
constexpr uint64_t kSearchBytes = 64;
// Seven 64-bit values: the parent, four costs and the two coordinates.
constexpr uint64_t kNodeBytes = 56;
constexpr uint64_t kIndexBytes = 4;
// A 32-bit number and a 16-bit word that carries an 8-bit value.
constexpr uint64_t kGridTileBytes = 6;
// The largest map side a search's grid may have.
constexpr uint64_t kLargestSide = 0x10000;

// 0x0000000500000007 goes out as 7, then 5. Signed values are cast to unsigned by the callers, so
// -1 becomes two words of 0xFFFFFFFF and the cast after Read64 gives -1 again.
void Write64(VHRecordWriter& out, uint64_t value)
{
    out.U32(value & 0xFFFFFFFFu);
    out.U32(value >> 32);
}

uint64_t Read64(VHRecordReader& in)
{
    // The two reads are separate statements because C++ leaves the order of operands within one
    // expression open; joined into one, the high word could be taken first.
    const uint64_t low = in.U32();
    const uint64_t high = in.U32();
    return low | (high << 32);
}

void WriteTile(VHRecordWriter& out, const U2DPoint<long>& tile)
{
    Write64(out, static_cast<uint64_t>(tile.mX));
    Write64(out, static_cast<uint64_t>(tile.mY));
}

U2DPoint<long> ReadTile(VHRecordReader& in)
{
    // Read into named values for the same reason: as constructor arguments, x and y could be read
    // in either order.
    const long x = static_cast<long>(Read64(in));
    const long y = static_cast<long>(Read64(in));
    return U2DPoint<long>(x, y);
}

// The bits are copied rather than the value converted, so a fraction such as 0.1f comes back
// exactly; a cast to an integer would make it 0. memcpy is the defined way to do this, unlike
// reading through a cast pointer.
void WriteFloat(VHRecordWriter& out, float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    out.U32(bits);
}

float ReadFloat(VHRecordReader& in)
{
    const uint32_t bits = in.U32();
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void WriteTiles(VHRecordWriter& out, const std::vector<U2DPoint<long>>& tiles)
{
    out.U32(tiles.size());
    for (const U2DPoint<long>& tile : tiles)
        WriteTile(out, tile);
}

std::vector<U2DPoint<long>> ReadTiles(VHRecordReader& in)
{
    // The count is checked against 16 bytes a tile before the vector is sized. With 40 bytes left
    // a count of 3 cannot be true, as three tiles need 48.
    std::vector<U2DPoint<long>> tiles(in.Count(kTileBytes));
    for (U2DPoint<long>& tile : tiles)
        tile = ReadTile(in);
    return tiles;
}

// Writes a search's working storage in the exact order ReadStorage takes it: grid size, touched
// bounds (max Y, min X, max X, min Y), nodes, index lists, tiles. Nothing in the stream names a
// field, so a change of order on one side alone would shift values into the wrong members without
// an error.
void WriteStorage(VHRecordWriter& out, const VHAIAStarStorageSnapshot& storage)
{
    Write64(out, storage.mGridWidth);
    Write64(out, storage.mGridHeight);
    for (const int64_t value :
         {storage.mTouchedMaxY, storage.mTouchedMinX, storage.mTouchedMaxX, storage.mTouchedMinY})
        Write64(out, static_cast<uint64_t>(value));
    out.Bool(storage.mTouchedValid != 0);
    out.U32(storage.mNodes.size());
    for (const VHAIAStarStorageSnapshot::Node& node : storage.mNodes) {
        Write64(out, static_cast<uint64_t>(node.mParent));
        for (const uint64_t value :
             {node.mTotal, node.mCost, node.mEstimate, node.mSortedTotal,
              static_cast<uint64_t>(node.mX), static_cast<uint64_t>(node.mY)})
            Write64(out, value);
    }
    // The number of lists is not written. ReadStorage makes kLists of them, so a snapshot must
    // hold exactly that many or everything after them is read out of step.
    for (const std::vector<int64_t>& list : storage.mLists) {
        out.U32(list.size());
        for (const int64_t index : list)
            out.U32(static_cast<uint64_t>(index));
    }
    out.U32(storage.mTiles.size());
    for (const std::pair<uint64_t, uint8_t>& tile : storage.mTiles) {
        out.U32(tile.first);
        out.U16(tile.second);
    }
}

// Fills the snapshot from the stream. A bad value only marks the reader as failed; reading goes
// on, and LoadState throws the whole state away at its end.
void ReadStorage(VHRecordReader& in, VHAIAStarStorageSnapshot& storage)
{
    storage.mGridWidth = Read64(in);
    storage.mGridHeight = Read64(in);
    if (storage.mGridWidth > kLargestSide || storage.mGridHeight > kLargestSide)
        in.Fail();
    for (int64_t* const value : {&storage.mTouchedMaxY, &storage.mTouchedMinX,
                                 &storage.mTouchedMaxX, &storage.mTouchedMinY})
        *value = static_cast<int64_t>(Read64(in));
    storage.mTouchedValid = in.Bool() ? 1 : 0;
    storage.mNodes.resize(in.Count(kNodeBytes));
    for (VHAIAStarStorageSnapshot::Node& node : storage.mNodes) {
        node.mParent = static_cast<int64_t>(Read64(in));
        node.mTotal = Read64(in);
        node.mCost = Read64(in);
        node.mEstimate = Read64(in);
        node.mSortedTotal = Read64(in);
        node.mX = static_cast<int64_t>(Read64(in));
        node.mY = static_cast<int64_t>(Read64(in));
    }
    // Sized from the constant, as the stream holds no list count; each list then starts with its
    // own length.
    storage.mLists.assign(static_cast<size_t>(VHAIAStarStorageSnapshot::kLists), {});
    for (std::vector<int64_t>& list : storage.mLists) {
        list.resize(in.Count(kIndexBytes));
        for (int64_t& index : list)
            index = static_cast<int64_t>(in.U32());
    }
    storage.mTiles.resize(in.Count(kGridTileBytes));
    for (std::pair<uint64_t, uint8_t>& tile : storage.mTiles) {
        tile.first = in.U32();
        const uint16_t bits = in.U16();
        // Checked before the cast, which would otherwise cut 0x0100 down to 0 and accept it as a
        // different value.
        if (bits > 0xFF)
            in.Fail();
        tile.second = static_cast<uint8_t>(bits);
    }
}

} // namespace

// Copies the manager's state into plain data that holds no pointers: units are kept by ID and each
// search as a snapshot of its storage. Machines are reached through const pointers, so the running
// searches are not changed by a save. Whatever the state held before is replaced.
void VHPathManager::CaptureState(VHPathManagerSavedState& state)
{
    state = VHPathManagerSavedState();
    state.mNextHistoryPrune = mNextHistoryPrune;
    state.mNextRegionPrune = mNextRegionPrune;
    state.mNextRequestID = mNextRequestID;
    state.mRegionUpdateTime = mRegionUpdateTime;
    state.mRegionUpdatesPending = mRegionUpdatesPending;
    state.mHistory.assign(mHistory.begin(), mHistory.end());
    for (const auto& [unitID, counts] : mRegions) {
        // A unit whose counts pointer is null still gets an entry, with an empty list; after a
        // load it has an empty count table instead of a null one.
        state.mRegions.emplace_back(unitID, std::vector<std::pair<U2DPoint<long>, uint64_t>>());
        if (counts != nullptr)
            state.mRegions.back().second.assign(counts->begin(), counts->end());
    }
    // The waiting tile searches of units, in queue order.
    for (const VHPathManagerNode* const node : mPaths) {
        const VHAIAStarUnitMachine* const machine =
            dynamic_cast<const VHAIAStarUnitMachine*>(node->mPathMachine);
        // A search is saved only if its machine is a unit tile search, it has a unit to be found
        // again by ID, and it is under way (mSearching is 1). Other queued nodes are left out of
        // the save.
        if (machine == nullptr || node->mUnit == nullptr || machine->mSearching != 1)
            continue;
        VHPathSavedSearch search;
        search.mUnitID = static_cast<int64_t>(node->mUnit->mUnitID);
        search.mNodeGoalTile = node->mGoalTile;
        search.mPasses = node->mPasses;
        search.mTarget = machine->mTarget;
        search.mKind = machine->mKind;
        search.mRevs = machine->mRevs;
        search.mRuns = machine->mRuns;
        search.mPassRevs = machine->mPassRevs;
        search.mCornerRule = machine->mCornerRule;
        const VHAIAStarPathfindingGoal& goal = machine->mGoal;
        search.mStartTile = goal.mStartTile;
        search.mGoalTile = goal.mGoalTile;
        search.mRevLimit = goal.mRevLimit;
        search.mMaxRevs = goal.mMaxRevs;
        search.mNoPath = goal.mNoPath;
        search.mAcceptNearest = goal.mAcceptNearest;
        search.mNearestTaken = goal.mNearestTaken;
        search.mBlockedTiles = goal.mBlockedTiles;
        search.mUnitTiles = goal.mUnitTiles;
        // Goal window first, then start window, each as max Y, min X, max X, min Y.
        // RestoreSavedState lists its pointers in this same order, and the two arrays must be
        // changed together.
        const int64_t windows[8] = {goal.mGoalWindowMaxY,  goal.mGoalWindowMinX,
                                    goal.mGoalWindowMaxX,  goal.mGoalWindowMinY,
                                    goal.mStartWindowMaxY, goal.mStartWindowMinX,
                                    goal.mStartWindowMaxX, goal.mStartWindowMinY};
        std::memcpy(search.mWindows, windows, sizeof windows);
        search.mRequestedGoal = goal.mRequestedGoal;
        search.mPointOffsetX = goal.mPointOffsetX;
        search.mPointOffsetY = goal.mPointOffsetY;
        search.mContinent = goal.mContinent;
        search.mWideBlockers = goal.mWideBlockers;
        search.mHumanOrTransport = goal.mHumanOrTransport;
        machine->TakeSnapshot(search.mStorage);
        // Moved, since the storage snapshot with its nodes and lists can be large and the local is
        // not used again.
        state.mSearches.push_back(std::move(search));
    }
}

ESResult VHPathManager::SaveState(FSFile& file)
{
    VHPathManagerSavedState state;
    CaptureState(state);
    return WriteState(file, state);
}

// Writes a captured state without touching the manager's own members. The order of the calls is
// the file format: LoadState mirrors it field by field, so a new field needs a line at the same
// place in both, and a saved game written before the change will no longer line up. The writer's
// result at the end stands for all the writes.
ESResult VHPathManager::WriteState(FSFile& file, const VHPathManagerSavedState& state)
{
    VHRecordWriter out(file);
    Write64(out, state.mNextHistoryPrune);
    Write64(out, state.mNextRegionPrune);
    Write64(out, static_cast<uint64_t>(state.mNextRequestID));
    Write64(out, state.mRegionUpdateTime);
    out.Bool(state.mRegionUpdatesPending);
    out.U32(state.mHistory.size());
    for (const VHPathHistoryEntry& entry : state.mHistory) {
        WriteTile(out, entry.mGoalTile);
        Write64(out, static_cast<uint64_t>(entry.mUnitID));
        Write64(out, entry.mTime);
    }
    out.U32(state.mRegions.size());
    for (const auto& [unitID, counts] : state.mRegions) {
        Write64(out, static_cast<uint64_t>(unitID));
        out.U32(counts.size());
        for (const auto& [tile, count] : counts) {
            WriteTile(out, tile);
            Write64(out, count);
        }
    }
    out.U32(state.mSearches.size());
    for (const VHPathSavedSearch& search : state.mSearches) {
        Write64(out, static_cast<uint64_t>(search.mUnitID));
        WriteTile(out, search.mNodeGoalTile);
        Write64(out, search.mPasses);
        WriteTile(out, search.mTarget);
        Write64(out, static_cast<uint64_t>(search.mKind));
        Write64(out, search.mRevs);
        Write64(out, search.mRuns);
        Write64(out, static_cast<uint64_t>(search.mPassRevs));
        // Small flags and rules go out as 16-bit words and are cast back to 8 bits by LoadState;
        // mContinent is the one that uses the full 16 bits.
        out.U16(search.mCornerRule);
        WriteTile(out, search.mStartTile);
        WriteTile(out, search.mGoalTile);
        Write64(out, static_cast<uint64_t>(search.mRevLimit));
        Write64(out, static_cast<uint64_t>(search.mMaxRevs));
        out.U16(search.mNoPath);
        out.U16(search.mAcceptNearest);
        out.U16(search.mNearestTaken);
        WriteTiles(out, search.mBlockedTiles);
        WriteTiles(out, search.mUnitTiles);
        for (const int64_t window : search.mWindows)
            Write64(out, static_cast<uint64_t>(window));
        WriteTile(out, search.mRequestedGoal);
        WriteFloat(out, search.mPointOffsetX);
        WriteFloat(out, search.mPointOffsetY);
        out.U16(search.mContinent);
        out.U16(search.mWideBlockers);
        out.U16(search.mHumanOrTransport);
        WriteStorage(out, search.mStorage);
    }
    return out.Result();
}

// Reads into the given state and leaves the live manager alone, because units and map are needed
// to make searches out of it; RestoreSavedState does that from mSavedState. Failures are gathered
// in the reader and looked at once, at the end.
ESResult VHPathManager::LoadState(FSFile& file, VHPathManagerSavedState& state)
{
    state = VHPathManagerSavedState();
    VHRecordReader in(file);
    state.mNextHistoryPrune = Read64(in);
    state.mNextRegionPrune = Read64(in);
    state.mNextRequestID = static_cast<int64_t>(Read64(in));
    state.mRegionUpdateTime = Read64(in);
    state.mRegionUpdatesPending = in.Bool();
    state.mHistory.resize(in.Count(kHistoryBytes));
    for (VHPathHistoryEntry& entry : state.mHistory) {
        entry.mGoalTile = ReadTile(in);
        entry.mUnitID = static_cast<int64_t>(Read64(in));
        entry.mTime = Read64(in);
    }
    // Each pair is sized first and filled in place: the ID, then the inner list with a count check
    // of its own.
    state.mRegions.resize(in.Count(kRegionBytes));
    for (auto& [unitID, counts] : state.mRegions) {
        unitID = static_cast<int64_t>(Read64(in));
        counts.resize(in.Count(kCountBytes));
        for (auto& [tile, count] : counts) {
            tile = ReadTile(in);
            count = Read64(in);
        }
    }
    state.mSearches.resize(in.Count(kSearchBytes));
    for (VHPathSavedSearch& search : state.mSearches) {
        search.mUnitID = static_cast<int64_t>(Read64(in));
        search.mNodeGoalTile = ReadTile(in);
        search.mPasses = Read64(in);
        search.mTarget = ReadTile(in);
        search.mKind = static_cast<int64_t>(Read64(in));
        search.mRevs = Read64(in);
        search.mRuns = Read64(in);
        search.mPassRevs = static_cast<int64_t>(Read64(in));
        search.mCornerRule = static_cast<uint8_t>(in.U16());
        search.mStartTile = ReadTile(in);
        search.mGoalTile = ReadTile(in);
        search.mRevLimit = static_cast<int64_t>(Read64(in));
        search.mMaxRevs = static_cast<int64_t>(Read64(in));
        search.mNoPath = static_cast<uint8_t>(in.U16());
        search.mAcceptNearest = static_cast<uint8_t>(in.U16());
        search.mNearestTaken = static_cast<uint8_t>(in.U16());
        search.mBlockedTiles = ReadTiles(in);
        search.mUnitTiles = ReadTiles(in);
        for (int64_t& window : search.mWindows)
            window = static_cast<int64_t>(Read64(in));
        search.mRequestedGoal = ReadTile(in);
        search.mPointOffsetX = ReadFloat(in);
        search.mPointOffsetY = ReadFloat(in);
        search.mContinent = in.U16();
        search.mWideBlockers = static_cast<uint8_t>(in.U16());
        search.mHumanOrTransport = static_cast<uint8_t>(in.U16());
        ReadStorage(in, search.mStorage);
        // The kind decides which machine RestoreSavedState asks NewPathMachine for, so a value
        // other than land or water fails the whole load.
        if (search.mKind != kVHPathKindLand && search.mKind != kVHPathKindWater)
            in.Fail();
    }
    // All or nothing: after a failure the caller gets an empty state, never a half-read one, along
    // with the error result.
    if (!in.Ok())
        state = VHPathManagerSavedState();
    return in.Result();
}

// Turns mSavedState into live timers, history, counts and searches. It must be set on entry, as it
// is read without a test, and the units must already be in gWorld, since searches find theirs by
// ID. A search that cannot be rebuilt is dropped on its own; the rest is still restored.
void VHPathManager::RestoreSavedState(VHMap* map)
{
    // Taking the pointer leaves mSavedState null, so one loaded state is used once and freed when
    // this method returns, on whichever path.
    const std::unique_ptr<VHPathManagerSavedState> state = std::move(mSavedState);
    mNextHistoryPrune = state->mNextHistoryPrune;
    mNextRegionPrune = state->mNextRegionPrune;
    mNextRequestID = state->mNextRequestID;
    mRegionUpdateTime = state->mRegionUpdateTime;
    mRegionUpdatesPending = state->mRegionUpdatesPending;
    mHistory.assign(state->mHistory.begin(), state->mHistory.end());
    // The old counts go before the saved ones are entered, or units missing from the save would
    // keep theirs.
    FreeRegions();
    for (const auto& [unitID, counts] : state->mRegions) {
        auto inner = std::make_unique<VHPathRegionCounts>();
        for (const auto& [tile, count] : counts)
            (*inner)[tile] = count;
        mRegions[unitID] = std::move(inner);
    }
    // Without a map from the caller the world's map serves. If there is neither, the loop below
    // skips every search, but the timers, history and counts above are already in place.
    VHMap* const searchMap = map != nullptr ? map : VHAIWorldMap();
    const uint64_t side = static_cast<uint64_t>(VHAIAStarGridSide(searchMap));
    for (const VHPathSavedSearch& search : state->mSearches) {
        RTSUnit* const found = gWorld != nullptr
                                   ? gWorld->GetUnit(static_cast<unsigned long>(search.mUnitID))
                                   : nullptr;
        VHComplexUnit* const unit = dynamic_cast<VHComplexUnit*>(found);
        // A unit that is gone, or is not a complex unit, has no use for a path, so its search is
        // skipped before a machine is taken.
        if (unit == nullptr || searchMap == nullptr)
            continue;
        VHAIAStarUnitMachine* const machine =
            dynamic_cast<VHAIAStarUnitMachine*>(NewPathMachine(search.mKind, searchMap));
        if (machine == nullptr)
            continue;
        // The snapshot is matched against the side of the present map's grid, the same for width
        // and height. On refusal the machine is handed back here, because no node owns it yet.
        if (!machine->RestoreSnapshot(search.mStorage, side, side)) {
            ReleasePathMachine(machine);
            continue;
        }
        machine->mWidth = side;
        machine->mHeight = side;
        VHAIAStarPathfindingGoal& goal = machine->mGoal;
        // Attach and SetUnit come before the saved fields are copied in, so that anything they set
        // in those fields is overwritten by the saved values and not the other way round.
        goal.Attach(searchMap, machine, machine);
        goal.SetUnit(unit);
        goal.mStartTile = search.mStartTile;
        goal.mGoalTile = search.mGoalTile;
        goal.mRevLimit = search.mRevLimit;
        goal.mMaxRevs = search.mMaxRevs;
        goal.mNoPath = search.mNoPath;
        goal.mAcceptNearest = search.mAcceptNearest;
        goal.mNearestTaken = search.mNearestTaken;
        goal.mBlockedTiles = search.mBlockedTiles;
        goal.mUnitTiles = search.mUnitTiles;
        // Pointers to the eight window fields in the order CaptureState stored them: mWindows[0]
        // goes to the goal's max Y and mWindows[4] to the start's max Y.
        int64_t* const windows[8] = {&goal.mGoalWindowMaxY,  &goal.mGoalWindowMinX,
                                     &goal.mGoalWindowMaxX,  &goal.mGoalWindowMinY,
                                     &goal.mStartWindowMaxY, &goal.mStartWindowMinX,
                                     &goal.mStartWindowMaxX, &goal.mStartWindowMinY};
        for (size_t i = 0; i < 8; ++i)
            *windows[i] = search.mWindows[i];
        goal.mRequestedGoal = search.mRequestedGoal;
        goal.mPointOffsetX = search.mPointOffsetX;
        goal.mPointOffsetY = search.mPointOffsetY;
        goal.mContinent = search.mContinent;
        goal.mWideBlockers = search.mWideBlockers;
        goal.mHumanOrTransport = search.mHumanOrTransport;
        machine->mTarget = search.mTarget;
        machine->mRevs = search.mRevs;
        machine->mRuns = search.mRuns;
        machine->mPassRevs = search.mPassRevs;
        machine->mCornerRule = search.mCornerRule;
        // CaptureState takes only machines with this value, so a game saved again right after
        // loading keeps the search.
        machine->mSearching = 1;
        // The node is made last, when nothing can fail any more, and from here on it holds the
        // machine.
        VHPathManagerNode* const node = NewNode();
        node->SetUnit(unit);
        node->mGoalTile = search.mNodeGoalTile;
        node->mPathMachine = machine;
        node->mPasses = search.mPasses;
        // Appended in saved order, which is queue order, so the searches get their turns in the
        // same sequence as before the save.
        mPaths.push_back(node);
    }
}
