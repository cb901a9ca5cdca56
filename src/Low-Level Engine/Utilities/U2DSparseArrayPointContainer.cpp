/*
 * Keeps a set of grid points as an array of columns, indexed by x minus mOrigin, where a column
 * holds its y values as a list of inclusive runs and a null column has no points. An insertion
 * widens the array if needed, then goes through InsertIntoBucket to the column, which extends,
 * joins or adds a run. Each column counts its own points and mCount is their sum, so a change to a
 * column has to be matched in mCount. Random picks draw from the caller's generator, so the number
 * and order of draws are part of the result.
 */
#include "U2DSparseArrayPointContainer.h"

#include <algorithm>
#include <utility>

#include "ESVerify.h"

typedef UListNode<U2DSparseArrayPointContainerNode> RunNode;

// The node pool is shared by the run lists of all sets, so this guard is shared too and lets it be
// sized once.
bool U2DSparseArrayPointContainer::sPoolSizeSet = false;

namespace {

// r in [0, 1) scaled to an index below count; an index equal to count (rounding) is the last one.
long ScaledIndex(double r, long count)
{
    long index = static_cast<long>(r * static_cast<double>(count));
    if (index >= count) {
        index = count - 1;
    }
    return index;
}

long RandomIntegerBetween(URandom& random, long low, long high)
{
    // Both bounds can come up: low 3, high 6 and r 0.5 give 3 + 2 = 5. One draw is taken even when
    // low equals high.
    const double r = random.Generate();
    long value = low + static_cast<long>(r * static_cast<double>(high - low + 1));
    if (value == high + 1) {
        value = high;
    }
    return value;
}

// The smallest and largest x of points, of which there is one at least.
void XRange(const std::vector<U2DPoint<long>>& points, long& smallest, long& largest)
{
    smallest = points[0].mX;
    largest = points[0].mX;
    for (const U2DPoint<long>& point : points) {
        smallest = std::min(smallest, point.mX);
        largest = std::max(largest, point.mX);
    }
}

} // namespace

// ---- one column ----

bool U2DSparseArrayPointContainerListHeader::AddToRuns(long y)
{
    // Runs stay in ascending order with at least one absent y between neighbours. The searches
    // rely on the order to stop early, and the run count that random picks use relies on touching
    // runs being joined.
    RunNode* previous = nullptr;
    RunNode* node = mRuns.GetHead();
    while (node != nullptr) {
        U2DSparseArrayPointContainerNode& run = node->mValue;
        // A run also accepts a y that touches it: for the run 3 to 5, the values 2 and 6 extend
        // it, while 4 is already inside and changes nothing.
        if (run.mFirst - 1 <= y && y <= run.mLast + 1) {
            if (run.mFirst <= y && y <= run.mLast) {
                return false;
            }
            if (y == run.mFirst - 1) {
                run.mFirst = y;
            }
            if (y == run.mLast + 1) {
                run.mLast = y;
            }
            if (previous != nullptr && previous->mValue.mLast + 1 >= run.mFirst) {
                previous->mValue.mFirst = std::min(previous->mValue.mFirst, run.mFirst);
                previous->mValue.mLast = std::max(previous->mValue.mLast, run.mLast);
                mRuns.Remove(node);
                node = previous;
            }
            // Filling a one-wide gap makes two runs touch: with 1 to 3 and 5 to 7, adding 4 gives
            // 1 to 4, which then takes in its neighbour to become 1 to 7.
            RunNode* const next = node->mNext;
            if (next != nullptr && node->mValue.mLast + 1 >= next->mValue.mFirst) {
                node->mValue.mFirst = std::min(node->mValue.mFirst, next->mValue.mFirst);
                node->mValue.mLast = std::max(node->mValue.mLast, next->mValue.mLast);
                mRuns.Remove(next);
            }
            return true;
        }
        // The first run that starts beyond y + 1 shows that y lies in a gap and touches nothing. A
        // null previous means the new run goes before the head.
        if (run.mFirst > y + 1) {
            mRuns.InsertAfter(previous, U2DSparseArrayPointContainerNode{y, y});
            return true;
        }
        previous = node;
        node = node->mNext;
    }
    // Reached for an empty list or a y beyond the last run.
    mRuns.InsertAfter(previous, U2DSparseArrayPointContainerNode{y, y});
    return true;
}

bool U2DSparseArrayPointContainerListHeader::RemoveFromRuns(long y)
{
    for (RunNode* node = mRuns.GetHead(); node != nullptr; node = node->mNext) {
        U2DSparseArrayPointContainerNode& run = node->mValue;
        // Later runs start higher still, so y cannot be in them.
        if (y < run.mFirst) {
            return false;
        }
        if (y > run.mLast) {
            continue;
        }
        if (run.mFirst == run.mLast) {
            // The node must not be used after this; the return below comes before the loop would
            // read its next pointer.
            mRuns.Remove(node);
        } else if (y == run.mFirst) {
            run.mFirst = y + 1;
        } else if (y == run.mLast) {
            run.mLast = y - 1;
        } else {
            // Removing from the middle splits the run: taking 5 out of 3 to 9 puts a new run 3 to
            // 4 in front and leaves this one as 6 to 9.
            mRuns.InsertAfter(node->mPrevious, U2DSparseArrayPointContainerNode{run.mFirst, y - 1});
            run.mFirst = y + 1;
        }
        return true;
    }
    return false;
}

void U2DSparseArrayPointContainerListHeader::Insert(const U2DPoint<long>& point)
{
    // A repeated y must not raise the count.
    if (AddToRuns(point.mY)) {
        ++mCount;
    }
}

RunNode* U2DSparseArrayPointContainerListHeader::Append(RunNode* last, long y)
{
    // Append looks at the last run alone, which saves the walk through the list but needs y values
    // that do not fall. A y at or below that run's end is taken as a repeat: 4, 5, 5, 7 gives the
    // runs 4 to 5 and 7 to 7 and a count of 3. The caller passes the returned run to the next
    // call.
    if (last != nullptr && y <= last->mValue.mLast) {
        return last;
    }
    ++mCount;
    if (last != nullptr && y == last->mValue.mLast + 1) {
        last->mValue.mLast = y;
        return last;
    }
    return mRuns.InsertAfter(last, U2DSparseArrayPointContainerNode{y, y});
}

bool U2DSparseArrayPointContainerListHeader::Remove(const U2DPoint<long>& point)
{
    if (!RemoveFromRuns(point.mY)) {
        return false;
    }
    --mCount;
    return true;
}

bool U2DSparseArrayPointContainerListHeader::Contains(const U2DPoint<long>& point) const
{
    for (const RunNode* node = mRuns.GetHead(); node != nullptr && point.mY >= node->mValue.mFirst;
         node = node->mNext) {
        if (point.mY <= node->mValue.mLast) {
            return true;
        }
    }
    return false;
}

U2DPoint<long> U2DSparseArrayPointContainerListHeader::GetArrayElement(long x, long index) const
{
    for (const RunNode* node = mRuns.GetHead(); node != nullptr; node = node->mNext) {
        const long length = node->mValue.mLast - node->mValue.mFirst + 1;
        // The index counts y values in ascending order across runs. With runs 2 to 4 and 8 to 9,
        // index 3 passes the first run, becomes 0 and gives y 8. An index past the end gives (0,
        // 0).
        if (index < length) {
            return U2DPoint<long>(x, node->mValue.mFirst + index);
        }
        index -= length;
    }
    return U2DPoint<long>();
}

void U2DSparseArrayPointContainerListHeader::BuildPointList(long x,
                                                            std::vector<U2DPoint<long>>& list,
                                                            long step) const
{
    // A step of 0 or less would keep the inner loop from ending.
    if (step < 1) {
        step = 1;
    }
    for (const RunNode* node = mRuns.GetHead(); node != nullptr; node = node->mNext) {
        // The stepping starts afresh in each run, so no run is left out: step 2 over 1 to 4 and 6
        // to 6 gives 1, 3 and 6.
        for (long y = node->mValue.mFirst; y <= node->mValue.mLast; y += step) {
            list.push_back(U2DPoint<long>(x, y));
        }
    }
}

void U2DSparseArrayPointContainerListHeader::GetOnlyExtremeEdgePoints(
    long x, std::vector<U2DPoint<long>>& list) const
{
    const RunNode* const head = mRuns.GetHead();
    if (head == nullptr) {
        return;
    }
    const RunNode* last = head;
    while (last->mNext != nullptr) {
        last = last->mNext;
    }
    // Gaps between the two ends are not shown, and a column with a single point adds that point
    // twice.
    list.push_back(U2DPoint<long>(x, head->mValue.mFirst));
    list.push_back(U2DPoint<long>(x, last->mValue.mLast));
}

U2DPoint<long> U2DSparseArrayPointContainerListHeader::GetRandomPoint(long x, URandom& random) const
{
    const long runCount = static_cast<long>(mRuns.GetCount());
    if (runCount <= 0) {
        return U2DPoint<long>();
    }
    // Picks a run first and then a y within it, so points in short runs come up more often: with
    // runs 1 to 1 and 5 to 14, y 1 has a chance of one half and each of the others one twentieth.
    // This takes two draws; an empty column takes none.
    const long runIndex = ScaledIndex(random.Generate(), runCount);
    const RunNode* node = mRuns.GetHead();
    for (long i = 0; i < runIndex && node->mNext != nullptr; ++i) {
        node = node->mNext;
    }
    return U2DPoint<long>(x,
                          GetRandomIntegerBetween(random, node->mValue.mFirst, node->mValue.mLast));
}

long U2DSparseArrayPointContainerListHeader::GetRandomIntegerBetween(URandom& random, long low,
                                                                     long high) const
{
    return RandomIntegerBetween(random, low, high);
}

long U2DSparseArrayPointContainerListHeader::GetRandomNumberBetween(URandom& random, long low,
                                                                    long high) const
{
    return RandomIntegerBetween(random, low, high);
}

// ---- the set ----

U2DSparseArrayPointContainer::U2DSparseArrayPointContainer(
    const U2DSparseArrayPointContainer& other)
{
    CopyFrom(other);
}

U2DSparseArrayPointContainer&
U2DSparseArrayPointContainer::operator=(const U2DSparseArrayPointContainer& other)
{
    // Without this test, a set assigned to itself would be cleared before it is copied.
    if (this != &other) {
        Clear();
        CopyFrom(other);
    }
    return *this;
}

U2DSparseArrayPointContainer::~U2DSparseArrayPointContainer()
{
    Clear();
}

void U2DSparseArrayPointContainer::Swap(U2DSparseArrayPointContainer& other) noexcept
{
    // The columns are found through mOrigin, so the array, origin and count have to change hands
    // together.
    mColumns.swap(other.mColumns);
    std::swap(mOrigin, other.mOrigin);
    std::swap(mCount, other.mCount);
}

void U2DSparseArrayPointContainer::CopyFrom(const U2DSparseArrayPointContainer& other)
{
    // Overwrites the column pointers without deleting them, so the set must hold no columns yet;
    // the copy constructor starts with none and the assignment clears first.
    mColumns.assign(other.mColumns.size(), nullptr);
    for (std::size_t i = 0; i < other.mColumns.size(); ++i) {
        if (other.mColumns[i] != nullptr) {
            mColumns[i] = new U2DSparseArrayPointContainerListHeader(*other.mColumns[i]);
        }
    }
    mOrigin = other.mOrigin;
    mCount = other.mCount;
}

void U2DSparseArrayPointContainer::Insert(const U2DPoint<long>& point)
{
    // A point left of the origin is accepted only if its x is positive: with origin 5, x 3 widens
    // the array and x 0 is dropped. A cleared set has origin 0 and so takes no negative x here,
    // whereas Create sets the origin to the smallest x beforehand.
    if (point.mX < mOrigin && point.mX <= 0) {
        return;
    }
    const long columnCount = static_cast<long>(mColumns.size());
    if (columnCount == 0 || point.mX < mOrigin || point.mX - mOrigin >= columnCount) {
        ExpandArrayForPoint(point);
    }
    // The column is worked out after the expansion, which may have moved mOrigin.
    InsertIntoBucket(point.mX - mOrigin, point);
    ++mCount;
}

void U2DSparseArrayPointContainer::Insert(const std::vector<U2DPoint<long>>& points)
{
    for (std::size_t i = points.size(); i-- > 0;) {
        Insert(points[i]);
    }
}

bool U2DSparseArrayPointContainer::SetPoolSize(unsigned long objectsPerChunk,
                                               unsigned long maximumChunks,
                                               unsigned long initialChunks)
{
    // The first call decides; later ones leave the pool as it is.
    if (sPoolSizeSet) {
        return false;
    }
    U2DSparseArrayPointContainerRunList::sNodePool.SetSize(objectsPerChunk, maximumChunks,
                                                           initialChunks);
    sPoolSizeSet = true;
    return true;
}

void U2DSparseArrayPointContainer::Create(const std::vector<U2DPoint<long>>& points)
{
    // Has no effect if the pool was sized earlier, so a caller that wants other sizes must set
    // them before the first Create.
    SetPoolSize(2000, 65, 1);
    Clear();
    if (points.empty()) {
        return;
    }
    long smallest = 0;
    long largest = 0;
    XRange(points, smallest, largest);
    // Setting the whole x range up front spares the insertions any widening: x from -2 to 3 gives
    // origin -2 and 6 columns.
    mOrigin = smallest;
    mColumns.assign(static_cast<std::size_t>(largest - smallest + 1), nullptr);
    Insert(points);
}

// Builds the same kind of set as Create but in one pass, without searching the runs. Within each x
// the points must come with y not falling; repeats are allowed.
void U2DSparseArrayPointContainer::CreateFromSorted(const std::vector<U2DPoint<long>>& points)
{
    // Emptied (and the pool sized) as Create does.
    Create({});
    if (points.empty()) {
        return;
    }
    long smallest = 0;
    long largest = 0;
    XRange(points, smallest, largest);
    const std::size_t width = static_cast<std::size_t>(largest - smallest + 1);
    mOrigin = smallest;
    mColumns.assign(width, nullptr);
    // Each column's last run; y rises through the points, so every one goes behind it.
    std::vector<RunNode*> last(width, nullptr);
    for (const U2DPoint<long>& point : points) {
        const std::size_t column = static_cast<std::size_t>(point.mX - mOrigin);
        U2DSparseArrayPointContainerListHeader*& header = mColumns[column];
        if (header == nullptr) {
            header = new U2DSparseArrayPointContainerListHeader;
        }
        // The difference is 0 for a repeated point and 1 for a new one, which keeps mCount equal
        // to the sum of the columns.
        const long before = header->GetCount();
        last[column] = header->Append(last[column], point.mY);
        mCount += header->GetCount() - before;
    }
}

void U2DSparseArrayPointContainer::ExpandArrayForPoint(const U2DPoint<long>& point)
{
    if (mColumns.empty()) {
        mColumns.push_back(nullptr);
        mOrigin = point.mX;
        return;
    }
    if (point.mX < mOrigin) {
        // Columns added in front shift the existing ones, so the origin must move by the same
        // amount: with origin 5 and x 3, two nulls go in, the origin becomes 3 and the column of x
        // 5 moves from index 0 to 2.
        mColumns.insert(mColumns.begin(), static_cast<std::size_t>(mOrigin - point.mX), nullptr);
        mOrigin = point.mX;
        return;
    }
    const long needed = point.mX - mOrigin + 1;
    if (needed > static_cast<long>(mColumns.size())) {
        mColumns.resize(static_cast<std::size_t>(needed), nullptr);
    }
}

void U2DSparseArrayPointContainer::InsertIntoBucket(long column, const U2DPoint<long>& point)
{
    ES_VERIFY(column >= 0 && column < static_cast<long>(mColumns.size()));
    U2DSparseArrayPointContainerListHeader*& header = mColumns[static_cast<std::size_t>(column)];
    if (header == nullptr) {
        header = new U2DSparseArrayPointContainerListHeader;
    } else if (header->Contains(point)) {
        // Makes up for the increment that Insert does after this returns, so a repeated point
        // leaves the count unchanged.
        --mCount;
        return;
    }
    header->Insert(point);
}

bool U2DSparseArrayPointContainer::Remove(const U2DPoint<long>& point)
{
    const long column = point.mX - mOrigin;
    if (point.mX < mOrigin || column >= static_cast<long>(mColumns.size())) {
        return false;
    }
    U2DSparseArrayPointContainerListHeader*& header = mColumns[static_cast<std::size_t>(column)];
    if (header == nullptr || !header->Remove(point)) {
        return false;
    }
    --mCount;
    // An emptied column goes back to null, which GetRandomPoint relies on when it looks for the
    // outermost columns with points. The array and the origin stay as they are.
    if (header->IsEmpty()) {
        delete header;
        header = nullptr;
    }
    return true;
}

void U2DSparseArrayPointContainer::Clear()
{
    for (std::size_t i = mColumns.size(); i-- > 0;) {
        delete mColumns[i];
    }
    mColumns.clear();
    mOrigin = 0;
    mCount = 0;
}

const U2DSparseArrayPointContainerListHeader*
U2DSparseArrayPointContainer::GetColumn(long column) const
{
    // Callers get null for an x outside the array just as for a column without points.
    if (column < 0 || column >= static_cast<long>(mColumns.size())) {
        return nullptr;
    }
    return mColumns[static_cast<std::size_t>(column)];
}

bool U2DSparseArrayPointContainer::Contains(const U2DPoint<long>& point) const
{
    if (point.mX < mOrigin) {
        return false;
    }
    const U2DSparseArrayPointContainerListHeader* const header = GetColumn(point.mX - mOrigin);
    return header != nullptr && header->Contains(point);
}

U2DPoint<long> U2DSparseArrayPointContainer::operator[](long index) const
{
    // Counts by ascending x and then ascending y, while BuildPointList lists x descending, so an
    // index here does not fit that list. Each call walks from the first column again.
    for (std::size_t i = 0; i < mColumns.size(); ++i) {
        const U2DSparseArrayPointContainerListHeader* const header = mColumns[i];
        if (header == nullptr) {
            continue;
        }
        if (index < header->GetCount()) {
            return header->GetArrayElement(mOrigin + static_cast<long>(i), index);
        }
        index -= header->GetCount();
    }
    return U2DPoint<long>();
}

void U2DSparseArrayPointContainer::BuildPointList(std::vector<U2DPoint<long>>& list,
                                                  long step) const
{
    list.clear();
    list.reserve(static_cast<std::size_t>(mCount));
    // Goes from the largest x to the smallest, with y ascending inside a column. The step thins
    // out y values but skips no column.
    for (std::size_t i = mColumns.size(); i-- > 0;) {
        if (mColumns[i] != nullptr) {
            mColumns[i]->BuildPointList(mOrigin + static_cast<long>(i), list, step);
        }
    }
}

void U2DSparseArrayPointContainer::GetOnlyExtremeEdgePoints(std::vector<U2DPoint<long>>& list) const
{
    list.clear();
    for (std::size_t i = mColumns.size(); i-- > 0;) {
        if (mColumns[i] != nullptr) {
            mColumns[i]->GetOnlyExtremeEdgePoints(mOrigin + static_cast<long>(i), list);
        }
    }
}

U2DPoint<long> U2DSparseArrayPointContainer::GetClosestPoint(const U2DPoint<long>& point) const
{
    if (mCount == 0 || Contains(point)) {
        return point;
    }
    std::vector<U2DPoint<long>> list;
    BuildPointList(list, 1);
    if (list.empty()) {
        return point;
    }
    std::size_t best = 0;
    long bestDistance = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const long dx = list[i].mX - point.mX;
        const long dy = list[i].mY - point.mY;
        const long distance = dx * dx + dy * dy;
        // The strict comparison gives ties to the earlier point in the list, the one with the
        // larger x or, within a column, the smaller y. For (5, 5) with members (4, 5) and (6, 5),
        // both at distance 1, the result is (6, 5).
        if (i == 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return list[best];
}

U2DPoint<long> U2DSparseArrayPointContainer::ComputeCenterPoint(bool snapToMember) const
{
    std::vector<U2DPoint<long>> list;
    BuildPointList(list, 1);
    return U2DComputeCenterPoint(list, snapToMember);
}

U2DPoint<long> U2DSparseArrayPointContainer::GetRandomPoint(URandom& random) const
{
    if (mColumns.empty()) {
        return U2DPoint<long>();
    }
    // The columns are drawn between the first and the last that hold points, not over the whole
    // array: removing points never shrinks the array, so a set emptied at its edges keeps columns
    // that a set built from the same points lacks, and the draw must not depend on that history.
    // An emptied set draws over all its columns and finds none.
    std::size_t first = 0;
    while (first < mColumns.size() && mColumns[first] == nullptr) {
        ++first;
    }
    std::size_t last = mColumns.size() - 1;
    if (first == mColumns.size()) {
        first = 0;
    } else {
        // Stops at first at the latest, since that column is known to hold points.
        while (mColumns[last] == nullptr) {
            --last;
        }
    }
    const long columnCount = static_cast<long>(last - first + 1);
    // A draw that hits an empty column between the two ends is used up and tried again, so the
    // number of draws depends on the gaps in the set. The limit of 16 keeps a very sparse set from
    // drawing on and on. Columns have equal chances however many points they hold.
    for (int attempt = 0; attempt < 16; ++attempt) {
        const long column = static_cast<long>(first) + ScaledIndex(random.Generate(), columnCount);
        const U2DSparseArrayPointContainerListHeader* const header =
            mColumns[static_cast<std::size_t>(column)];
        if (header != nullptr && !header->IsEmpty()) {
            return header->GetRandomPoint(mOrigin + column, random);
        }
    }
    // After 16 misses the choice is fixed and takes no further draw: the lowest y of the column
    // with the smallest x.
    for (std::size_t i = 0; i < mColumns.size(); ++i) {
        const U2DSparseArrayPointContainerListHeader* const header = mColumns[i];
        if (header != nullptr && !header->IsEmpty()) {
            return U2DPoint<long>(mOrigin + static_cast<long>(i),
                                  header->GetRuns().GetHead()->mValue.mFirst);
        }
    }
    return U2DPoint<long>();
}

long U2DSparseArrayPointContainer::GetRandomIntegerBetween(URandom& random, long low,
                                                           long high) const
{
    return RandomIntegerBetween(random, low, high);
}

bool U2DSparseArrayPointContainer::GetArrayBoundaryPoints(const std::vector<U2DPoint<long>>& points,
                                                          U2DPoint<long>& lowest,
                                                          U2DPoint<long>& highest) const
{
    if (points.empty()) {
        lowest = U2DPoint<long>();
        highest = U2DPoint<long>();
        return false;
    }
    // Works on the given list, not on the set, and compares x alone. Starting from the back with
    // strict comparisons gives ties to the later point: (1, 9), (4, 2), (1, 3) yields (1, 3) as
    // lowest and (4, 2) as highest.
    lowest = points.back();
    highest = points.back();
    for (std::size_t i = points.size() - 1; i-- > 0;) {
        if (points[i].mX < lowest.mX) {
            lowest = points[i];
        }
        if (points[i].mX > highest.mX) {
            highest = points[i];
        }
    }
    return true;
}

long U2DSparseArrayPointContainer::CountContainerNodes() const
{
    long runs = 0;
    for (const U2DSparseArrayPointContainerListHeader* header : mColumns) {
        if (header != nullptr) {
            // Adds up runs, not points: a column with runs 1 to 3 and 7 to 7 counts as 2.
            runs += static_cast<long>(header->GetRuns().GetCount());
        }
    }
    return runs;
}

std::string U2DSparseArrayPointContainer::DumpPoolStats() const
{
    return U2DSparseArrayPointContainerRunList::sNodePool.DumpStats(false);
}
