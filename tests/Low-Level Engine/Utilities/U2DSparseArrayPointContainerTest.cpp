/*
 * Exercises a set of integer points stored as one column per x, each column holding sorted runs of
 * consecutive y values. The tests follow points through insertion, removal, copying and bulk
 * creation, then through the queries that read the runs back: listing, indexing, nearest point,
 * centre and random choice. Listing goes by descending x and ascending y, and that order also
 * settles ties between equally near points. Random choice must use a fixed sequence of draws, so
 * several tests compare the generator's state as well as the point. Larger tests check the
 * container against std::set or against a second container built another way.
 */
#include "U2DSparseArrayPointContainer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

namespace {

typedef U2DPoint<long> Point;

// The runs of one column as (first, last) pairs.
std::vector<std::pair<long, long>> Runs(const U2DSparseArrayPointContainer& set, long x)
{
    std::vector<std::pair<long, long>> runs;
    // GetColumn takes an index counted from the origin, not an x: with origin 10, x = 12 is index
    // 2. It gives null for a column without points, which becomes an empty list here.
    const U2DSparseArrayPointContainerListHeader* const column = set.GetColumn(x - set.GetOrigin());
    if (column == nullptr) {
        return runs;
    }
    for (const auto* node = column->GetRuns().GetHead(); node != nullptr; node = node->mNext) {
        runs.emplace_back(node->mValue.mFirst, node->mValue.mLast);
    }
    return runs;
}

URandom Seeded(std::uint32_t seed)
{
    // Copies the standard generator and replaces its state alone, so two calls with one seed give
    // independent generators that draw the same series.
    URandom random = kURandomStandard;
    random.mState = seed;
    return random;
}

// A reference set in the container's listing order: descending x, ascending y.
std::vector<Point> ListOrder(const std::set<std::pair<long, long>>& points)
{
    std::vector<Point> list;
    for (const auto& p : points) {
        list.push_back(Point(p.first, p.second));
    }
    // std::set iterates by ascending x, so the list has to be sorted again to get x falling while
    // y still rises.
    std::stable_sort(list.begin(), list.end(), [](const Point& a, const Point& b) {
        return a.mX != b.mX ? a.mX > b.mX : a.mY < b.mY;
    });
    return list;
}

} // namespace

TEST(U2DSparseArrayPointContainerTest, RunsJoinAndSplit)
{
    U2DSparseArrayPointContainer set;
    set.Insert(Point(3, 5));
    set.Insert(Point(3, 7));
    EXPECT_EQ(Runs(set, 3), (std::vector<std::pair<long, long>>{{5, 5}, {7, 7}}));
    // 6 touches both neighbours, so the two runs become one and a node disappears.
    set.Insert(Point(3, 6));
    EXPECT_EQ(Runs(set, 3), (std::vector<std::pair<long, long>>{{5, 7}}));
    EXPECT_EQ(set.CountContainerNodes(), 1);
    // Taking a point from inside a run needs a second node: 5 to 7 becomes 5 to 5 and 7 to 7.
    EXPECT_TRUE(set.Remove(Point(3, 6)));
    EXPECT_EQ(Runs(set, 3), (std::vector<std::pair<long, long>>{{5, 5}, {7, 7}}));
    EXPECT_EQ(set.GetCount(), 2);
    // A point that is already gone must neither report success nor lower the count.
    EXPECT_FALSE(set.Remove(Point(3, 6)));
    EXPECT_EQ(set.GetCount(), 2);
}

TEST(U2DSparseArrayPointContainerTest, RunsKeepOrderWhateverTheInsertionOrder)
{
    // The order covers each way a run can change: 2 opens a run before the first, 3 joins 2 and 4,
    // 1 extends a run downwards, 21 extends one upwards, and 7 finally joins 1 to 6 with 8 to 10.
    const std::vector<long> ys = {10, 2, 8, 4, 6, 3, 9, 20, 1, 21, 5, 7};
    U2DSparseArrayPointContainer set;
    for (long y : ys) {
        set.Insert(Point(0, y));
    }
    EXPECT_EQ(Runs(set, 0), (std::vector<std::pair<long, long>>{{1, 10}, {20, 21}}));
    EXPECT_EQ(set.GetCount(), 12);
    // These three removals cut the ends of runs, where a run shrinks and no node is added.
    EXPECT_TRUE(set.Remove(Point(0, 1)));
    EXPECT_TRUE(set.Remove(Point(0, 10)));
    EXPECT_TRUE(set.Remove(Point(0, 20)));
    EXPECT_EQ(Runs(set, 0), (std::vector<std::pair<long, long>>{{2, 9}, {21, 21}}));
}

TEST(U2DSparseArrayPointContainerTest, InsertingTwiceCountsOnce)
{
    U2DSparseArrayPointContainer set;
    set.Insert(Point(4, 4));
    set.Insert(Point(4, 4));
    EXPECT_EQ(set.GetCount(), 1);
    // Index 0 is x = 4, since the first point inserted set the origin.
    EXPECT_EQ(set.GetColumn(0)->GetCount(), 1);
}

TEST(U2DSparseArrayPointContainerTest, RemovingTheLastPointOfAColumnFreesOnlyTheColumn)
{
    U2DSparseArrayPointContainer set;
    set.Insert(Point(2, 1));
    set.Insert(Point(4, 1));
    EXPECT_TRUE(set.Remove(Point(4, 1)));
    // Index 2 is x = 4. The column itself is gone, but its slot stays, so the origin and the
    // column count still span 2 to 4. Code that walks the columns must therefore expect null.
    EXPECT_EQ(set.GetColumn(2), nullptr);
    EXPECT_EQ(set.GetColumnCount(), 3);
    EXPECT_EQ(set.GetOrigin(), 2);
    EXPECT_EQ(set.GetCount(), 1);
}

TEST(U2DSparseArrayPointContainerTest, CreateMakesColumnsFromSmallestToLargestX)
{
    U2DSparseArrayPointContainer set;
    set.Create({Point(10, 1), Point(12, 3)});
    EXPECT_EQ(set.GetOrigin(), 10);
    EXPECT_EQ(set.GetColumnCount(), 3);
    // x = 11 lies between the two points and has a slot but no column.
    EXPECT_EQ(set.GetColumn(1), nullptr);
    EXPECT_TRUE(set.Contains(Point(10, 1)));
    EXPECT_TRUE(set.Contains(Point(12, 3)));
    EXPECT_TRUE(U2DSparseArrayPointContainer::sPoolSizeSet);

    // Creating from no points also resets the origin and the slots, not just the count.
    set.Create({});
    EXPECT_EQ(set.GetCount(), 0);
    EXPECT_EQ(set.GetOrigin(), 0);
    EXPECT_EQ(set.GetColumnCount(), 0);
}

TEST(U2DSparseArrayPointContainerTest, PointsLeftOfTheColumnsWithXNotAboveZeroAreIgnored)
{
    U2DSparseArrayPointContainer empty;
    empty.Insert(Point(-1, 4));
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.GetColumnCount(), 0);
    // x = 0 is accepted here because it is not left of the starting origin 0; the point at -1 was.
    empty.Insert(Point(0, 4));
    EXPECT_EQ(empty.GetColumnCount(), 1);
    EXPECT_EQ(empty.GetOrigin(), 0);

    U2DSparseArrayPointContainer fromFive;
    fromFive.Insert(Point(5, 1));
    // Both points lie left of origin 5 with x at or below 0, so they are dropped without a sign to
    // the caller; the count is the one trace of it.
    fromFive.Insert(Point(0, 7));
    fromFive.Insert(Point(-2, 7));
    EXPECT_EQ(fromFive.GetCount(), 1);
    fromFive.Insert(Point(2, 7)); // left of the columns but above 0: the columns grow left
    EXPECT_EQ(fromFive.GetOrigin(), 2);
    EXPECT_TRUE(fromFive.Contains(Point(2, 7)));
    EXPECT_TRUE(fromFive.Contains(Point(5, 1)));

    U2DSparseArrayPointContainer fromMinusThree;
    fromMinusThree.Insert(Point(-3, 0)); // an empty set starts at 0: ignored too
    EXPECT_EQ(fromMinusThree.GetCount(), 0);
    fromMinusThree.Create({Point(-3, 0)});
    // Create took its origin from the smallest x, -3. From there -1 lies to the right, so the rule
    // for points on the left does not apply and the point goes in.
    fromMinusThree.Insert(Point(-1, 7));
    EXPECT_TRUE(fromMinusThree.Contains(Point(-1, 7)));
}

TEST(U2DSparseArrayPointContainerTest, ContainsOutsideTheColumns)
{
    U2DSparseArrayPointContainer set;
    EXPECT_FALSE(set.Contains(Point(0, 0)));
    set.Insert(Point(3, 3));
    // The four misses cover an x on either side of the single column, then a y on either side of
    // its single run.
    EXPECT_FALSE(set.Contains(Point(2, 3)));
    EXPECT_FALSE(set.Contains(Point(4, 3)));
    EXPECT_FALSE(set.Contains(Point(3, 2)));
    EXPECT_FALSE(set.Contains(Point(3, 4)));
    EXPECT_FALSE(set.Remove(Point(9, 3)));
}

TEST(U2DSparseArrayPointContainerTest, IndexingCountsByAscendingXThenY)
{
    U2DSparseArrayPointContainer set;
    set.Insert(std::vector<Point>{Point(2, 9), Point(1, 5), Point(1, 3), Point(2, 1)});
    // Indexing runs by ascending x, the reverse of the column order in BuildPointList, so an index
    // into one is not an index into the other.
    EXPECT_EQ(set[0], Point(1, 3));
    EXPECT_EQ(set[1], Point(1, 5));
    EXPECT_EQ(set[2], Point(2, 1));
    EXPECT_EQ(set[3], Point(2, 9));
    // An index past the end gives (0, 0), which looks the same as a real member there; callers
    // have to check GetCount.
    EXPECT_EQ(set[4], Point(0, 0));
}

TEST(U2DSparseArrayPointContainerTest, PointListsWithSteps)
{
    U2DSparseArrayPointContainer set;
    for (long y = 3; y <= 8; ++y) {
        set.Insert(Point(1, y));
    }
    set.Insert(Point(2, 0));
    // The stale entry shows that the list is emptied before it is filled.
    std::vector<Point> list = {Point(99, 99)};
    set.BuildPointList(list, 2);
    // The step counts along y from the start of the run: 3, 5, 7. The end of the run, 8, is not
    // added when the step misses it.
    EXPECT_EQ(list, (std::vector<Point>{Point(2, 0), Point(1, 3), Point(1, 5), Point(1, 7)}));
    set.BuildPointList(list, 0); // a step below 1 lists every point instead of never ending
    EXPECT_EQ(list.size(), 7u);

    set.GetOnlyExtremeEdgePoints(list);
    // The single run in column 1 gives its first and last point. A run of one point gives that
    // point twice, so the result can hold repeats.
    EXPECT_EQ(list, (std::vector<Point>{Point(2, 0), Point(2, 0), Point(1, 3), Point(1, 8)}));
}

TEST(U2DSparseArrayPointContainerTest, ClosestPointExamples)
{
    U2DSparseArrayPointContainer set;
    // An empty set has nothing to offer and hands the query point back.
    EXPECT_EQ(set.GetClosestPoint(Point(7, 7)), Point(7, 7));
    set.Create({Point(2, 0), Point(0, 2)});
    // Both members are at squared distance 4, and (2, 0) wins because larger x is listed first.
    EXPECT_EQ(set.GetClosestPoint(Point(0, 0)), Point(2, 0));
    EXPECT_EQ(set.GetClosestPoint(Point(0, 2)), Point(0, 2));
}

TEST(U2DSparseArrayPointContainerTest, ClosestPointMatchesABruteForceSearch)
{
    URandom random = Seeded(12345);
    for (int round = 0; round < 40; ++round) {
        U2DSparseArrayPointContainer set;
        std::set<std::pair<long, long>> reference;
        const long count = 1 + static_cast<long>(random.Generate() * 60);
        for (long i = 0; i < count; ++i) {
            // x starts at 1 because points with x at or below 0 can be ignored on insertion, and
            // the reference would then hold points the set does not. y runs from -10 to 19, so
            // negative values are covered.
            const long x = 1 + static_cast<long>(random.Generate() * 30);
            const long y = static_cast<long>(random.Generate() * 30) - 10;
            set.Insert(Point(x, y));
            reference.insert({x, y});
        }
        ASSERT_EQ(set.GetCount(), static_cast<long>(reference.size()));
        const std::vector<Point> order = ListOrder(reference);
        for (int query = 0; query < 20; ++query) {
            // Queries range from -10 to 39 in x and from -20 to 29 in y, well past the points on
            // all four sides.
            const Point q(static_cast<long>(random.Generate() * 50) - 10,
                          static_cast<long>(random.Generate() * 50) - 20);
            Point expected = q;
            if (reference.count({q.mX, q.mY}) == 0) {
                long best = -1;
                for (const Point& p : order) {
                    const long d = (p.mX - q.mX) * (p.mX - q.mX) + (p.mY - q.mY) * (p.mY - q.mY);
                    // The strict comparison keeps the first of equally near points in listing
                    // order, which is the tie rule the container has to follow. The initial -1
                    // lets the first point in.
                    if (best < 0 || d < best) {
                        best = d;
                        expected = p;
                    }
                }
            }
            ASSERT_EQ(set.GetClosestPoint(q), expected) << "query " << q.mX << "," << q.mY;
        }
    }
}

TEST(U2DSparseArrayPointContainerTest, RandomInsertAndRemoveAgreeWithAReferenceSet)
{
    URandom random = Seeded(777);
    U2DSparseArrayPointContainer set;
    std::set<std::pair<long, long>> reference;
    for (int i = 0; i < 4000; ++i) {
        const long x = 1 + static_cast<long>(random.Generate() * 20);
        const long y = static_cast<long>(random.Generate() * 40);
        // Insertions are somewhat more frequent than removals, so the set fills up while both keep
        // happening in the 800 possible cells.
        if (random.Generate() < 0.6) {
            set.Insert(Point(x, y));
            reference.insert({x, y});
        } else {
            // Remove must report whether the point was there, which is what erase returning 1
            // means.
            EXPECT_EQ(set.Remove(Point(x, y)), reference.erase({x, y}) == 1);
        }
    }
    ASSERT_EQ(set.GetCount(), static_cast<long>(reference.size()));
    std::vector<Point> list;
    set.BuildPointList(list, 1);
    EXPECT_EQ(list, ListOrder(reference));
    // The scan goes beyond the drawn ranges, 1 to 20 and 0 to 39, so wrong members outside them
    // would show as well.
    for (long x = -1; x <= 22; ++x) {
        for (long y = -1; y <= 41; ++y) {
            ASSERT_EQ(set.Contains(Point(x, y)), reference.count({x, y}) == 1);
        }
    }
    // Runs never touch: each run ends at least two values before the next begins.
    for (long x = 1; x <= 20; ++x) {
        const auto runs = Runs(set, x);
        for (std::size_t i = 1; i < runs.size(); ++i) {
            // If a run ends at 5, the next can start at 7 at the earliest, because a start at 6
            // would have been joined to it.
            EXPECT_GE(runs[i].first, runs[i - 1].second + 2);
        }
    }
}

TEST(U2DSparseArrayPointContainerTest, CopiesDoNotShareColumns)
{
    U2DSparseArrayPointContainer set;
    set.Insert(Point(1, 1));
    set.Insert(Point(1, 2));
    U2DSparseArrayPointContainer copy(set);
    copy.Remove(Point(1, 1));
    EXPECT_TRUE(set.Contains(Point(1, 1)));
    // Different column addresses show a deep copy; with shared columns, the removal above would
    // also have changed the source.
    EXPECT_NE(set.GetColumn(0), copy.GetColumn(0));
    U2DSparseArrayPointContainer assigned;
    assigned.Insert(Point(9, 9));
    assigned = set;
    EXPECT_FALSE(assigned.Contains(Point(9, 9)));
    EXPECT_EQ(assigned.GetCount(), 2);
    // Self-assignment must not clear the set before copying from it.
    assigned = assigned;
    EXPECT_EQ(assigned.GetCount(), 2);
}

TEST(U2DSparseArrayPointContainerTest, ClearGivesEveryRunBack)
{
    // The node pool is static and may already have objects out, so the test compares with the
    // number at its start and not with 0.
    const std::uint64_t before = U2DSparseArrayPointContainerRunList::sNodePool.GetObjectsOut();
    {
        U2DSparseArrayPointContainer set;
        for (long x = 1; x < 30; ++x) {
            // Steps of 2 keep the points apart, so each one is a run with its own node: 29 columns
            // of 15.
            for (long y = 0; y < 30; y += 2) {
                set.Insert(Point(x, y));
            }
        }
        EXPECT_EQ(set.CountContainerNodes(), 29 * 15);
    }
    // The set was destroyed at the end of the block, and its nodes must have gone back to the
    // pool.
    EXPECT_EQ(U2DSparseArrayPointContainerRunList::sNodePool.GetObjectsOut(), before);
}

TEST(U2DSparseArrayPointContainerTest, CenterPoint)
{
    // Without points there is no mean and no member to pick, and the answer is (0, 0) even though
    // a member is asked for.
    EXPECT_EQ(U2DComputeCenterPoint(std::vector<Point>{}, true), Point(0, 0));
    U2DSparseArrayPointContainer set;
    set.Insert(Point(1, 0));
    set.Insert(Point(3, 0));
    set.Insert(Point(3, 1));
    // Mean (2.33, 0.33) truncates to (2, 0), which is not a member.
    EXPECT_EQ(set.ComputeCenterPoint(false), Point(2, 0));
    // Nearest members (1, 0) and (3, 0) are both at distance 1; the listing order puts (3, 0) first.
    EXPECT_EQ(set.ComputeCenterPoint(true), Point(3, 0));
    // Negative means truncate toward zero.
    EXPECT_EQ(U2DComputeCenterPoint(std::vector<Point>{Point(-1, -1), Point(-2, -2)}, false),
              Point(-1, -1));
}

TEST(U2DSparseArrayPointContainerTest, RandomPointsAreMembersAndFollowTheDraws)
{
    U2DSparseArrayPointContainer set;
    set.Insert(Point(1, 0));
    // Column x = 2 stays empty on purpose, so some column draws hit a null slot and have to be
    // repeated.
    for (long y = 10; y < 20; ++y) {
        set.Insert(Point(3, y));
    }
    URandom random = Seeded(99);
    for (int i = 0; i < 200; ++i) {
        const Point p = set.GetRandomPoint(random);
        ASSERT_TRUE(set.Contains(p));
    }
    // Column draw, then run draw, then the y draw.
    URandom a = Seeded(5);
    URandom b = Seeded(5);
    const Point p = set.GetRandomPoint(a);
    long column = static_cast<long>(b.Generate() * 3);
    // A draw that hits an empty column is not shifted to a neighbour but drawn again, and each
    // attempt costs one number from the generator.
    while (set.GetColumn(column) == nullptr) {
        column = static_cast<long>(b.Generate() * 3);
    }
    b.Generate(); // the run (each column has one)
    const double r = b.Generate();
    // The run from 10 to 19 has 10 values, so r = 0.35 gives 13. In column 0 the run has one value
    // and the result is fixed, but the draw for y is still taken.
    const long y = (column == 0) ? 0 : 10 + static_cast<long>(r * 10);
    EXPECT_EQ(p, Point(1 + column, y));
    // Equal states prove that both sides took the same number of draws; equal points alone would
    // not.
    EXPECT_EQ(a.mState, b.mState);
}

TEST(U2DSparseArrayPointContainerTest, RandomPointOfAnEmptiedSetTakesSixteenDraws)
{
    U2DSparseArrayPointContainer set;
    set.Insert(Point(1, 1));
    set.Insert(Point(2, 1));
    set.Remove(Point(1, 1));
    set.Remove(Point(2, 1));
    URandom random = Seeded(1);
    URandom expected = Seeded(1);
    // The two slots remain after the removals but are empty. The search gives up after 16
    // attempts, which stops it from running for ever, and each attempt advances the generator
    // once.
    for (int i = 0; i < 16; ++i) {
        expected.NextInSeries();
    }
    EXPECT_EQ(set.GetRandomPoint(random), Point(0, 0));
    EXPECT_EQ(random.mState, expected.mState);

    U2DSparseArrayPointContainer none;
    URandom untouched = Seeded(1);
    // A set that never had a column returns at once and leaves the generator untouched, unlike the
    // emptied one above.
    EXPECT_EQ(none.GetRandomPoint(untouched), Point(0, 0));
    EXPECT_EQ(untouched.mState, 1u);
}

// A set repaired point by point and one created afresh from the points it ends with draw the
// same points: the columns it emptied at either edge take no part in the draw.
TEST(U2DSparseArrayPointContainerTest, RandomPointsDoNotDependOnTheColumnsRemovalsEmptied)
{
    struct Case {
        const char* name;
        std::vector<long> emptiedColumns;
        std::vector<Point> removed;
    };
    const std::vector<Case> cases = {
        {"the left edge", {3}, {Point(4, 1)}},
        {"the left two columns", {3, 4}, {}},
        {"the right edge", {9}, {Point(8, 7)}},
        {"both edges and a middle column", {3, 6, 9}, {Point(5, 2)}},
        {"points only", {}, {Point(3, 0), Point(9, 6)}},
    };
    std::vector<Point> all;
    for (long x = 3; x <= 9; ++x) {
        // The start and the step vary with x: odd columns get separate points, such as 0, 2, 4, 6
        // for x = 3, and even ones a single long run, such as 1 to 7 for x = 4. Both shapes then
        // take part in the draws.
        for (long y = x % 3; y <= 7; y += 1 + x % 2) {
            all.push_back(Point(x, y));
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        U2DSparseArrayPointContainer repaired;
        repaired.Create(all);
        for (const Point& p : all) {
            if (std::find(c.emptiedColumns.begin(), c.emptiedColumns.end(), p.mX) !=
                c.emptiedColumns.end()) {
                ASSERT_TRUE(repaired.Remove(p));
            }
        }
        for (const Point& p : c.removed) {
            ASSERT_TRUE(repaired.Remove(p));
        }
        std::vector<Point> left;
        repaired.BuildPointList(left, 1);
        U2DSparseArrayPointContainer rebuilt;
        // Creating from the remaining points gives a tight span. With column 3 emptied, the
        // rebuilt set starts at 4 while the repaired one may still keep a slot for 3, so a draw
        // over the raw slots would differ.
        rebuilt.Create(left);
        ASSERT_EQ(rebuilt.GetCount(), repaired.GetCount());
        URandom a = Seeded(7);
        URandom b = Seeded(7);
        for (int i = 0; i < 300; ++i) {
            const Point p = repaired.GetRandomPoint(a);
            ASSERT_EQ(p, rebuilt.GetRandomPoint(b)) << "draw " << i;
            ASSERT_TRUE(rebuilt.Contains(p));
            // Checked after each draw, so a differing number of repeated column draws shows at the
            // first place it happens.
            ASSERT_EQ(a.mState, b.mState) << "draw " << i;
        }
    }
}

TEST(U2DSparseArrayPointContainerTest, RandomIntegerStaysInItsRange)
{
    U2DSparseArrayPointContainer set;
    URandom random = Seeded(3);
    for (int i = 0; i < 500; ++i) {
        // Both limits belong to the range, so -2 to 2 has five possible values.
        const long v = set.GetRandomIntegerBetween(random, -2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
    }
    URandom top = {0x7FFFFFFF, 1, 0x80000000u, 0}; // next value 0x7FFFFFFF: r just below 1
    // r is 0x7FFFFFFF / 0x80000000, and r times 10 truncates to 9. Rounded to float, r would
    // become 1 and the result 10, outside the range, so the calculation has to stay in double.
    EXPECT_EQ(set.GetRandomIntegerBetween(top, 0, 9), 9);
}

TEST(U2DSparseArrayPointContainerTest, BoundaryPoints)
{
    U2DSparseArrayPointContainer set;
    Point lowest(5, 5);
    Point highest(5, 5);
    // Without points the call fails but still overwrites both results, here from (5, 5) to (0, 0).
    EXPECT_FALSE(set.GetArrayBoundaryPoints({}, lowest, highest));
    EXPECT_EQ(lowest, Point(0, 0));
    EXPECT_EQ(highest, Point(0, 0));
    const std::vector<Point> points = {Point(1, 1), Point(4, 0), Point(1, 2), Point(4, 3),
                                       Point(2, 2)};
    EXPECT_TRUE(set.GetArrayBoundaryPoints(points, lowest, highest));
    // Only x is compared: (1, 1) and (1, 2) tie at x = 1, and (1, 2) stands nearer the end of the
    // list.
    EXPECT_EQ(lowest, Point(1, 2)); // ties keep the one found first from the end
    EXPECT_EQ(highest, Point(4, 3));
}

// A set made from points in the analysis's sorted order, repeats and all, is the one Create makes
// of them: the same columns, runs, count and run nodes. So is one made from the points in rising
// y alone, the columns of a row in the order they were drawn.
TEST(U2DSparseArrayPointContainerTest, CreateFromSortedPointsMakesTheSetCreateMakes)
{
    URandom random = Seeded(99);
    for (int round = 0; round < 50; ++round) {
        std::vector<Point> points;
        const long count = 1 + static_cast<long>(random.Generate() * 300.0);
        // A small range makes repeats likely: with range 1 all points are (-5, -5). The offset of
        // 5 also brings in negative x, which bulk creation accepts because it takes its origin
        // from the smallest x.
        const long range = 1 + static_cast<long>(random.Generate() * 40.0);
        for (long i = 0; i < count; ++i) {
            points.push_back(Point(static_cast<long>(random.Generate() * range) - 5,
                                   static_cast<long>(random.Generate() * range) - 5));
        }
        // The copy must be taken before points is sorted below. The stable sort then goes by y
        // alone and leaves equal y in the order drawn, so x jumps about within a row.
        std::vector<Point> rows = points;
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Point& a, const Point& b) { return a.mY < b.mY; });
        std::stable_sort(points.begin(), points.end(), U2DPointLess());
        U2DSparseArrayPointContainer made;
        made.Create(points);
        for (const std::vector<Point>* const order : {&points, &rows}) {
            const char* const name = order == &points ? "sorted" : "rows";
            U2DSparseArrayPointContainer sorted;
            // If this point survived, the count or the columns would differ from the set Create
            // made.
            sorted.Insert(Point(3, 3)); // emptied first
            sorted.CreateFromSorted(*order);
            ASSERT_EQ(sorted.GetCount(), made.GetCount()) << name << " round " << round;
            ASSERT_EQ(sorted.GetOrigin(), made.GetOrigin()) << name << " round " << round;
            ASSERT_EQ(sorted.GetColumnCount(), made.GetColumnCount()) << name << " round " << round;
            ASSERT_EQ(sorted.CountContainerNodes(), made.CountContainerNodes())
                << name << " round " << round;
            for (long x = made.GetOrigin(); x < made.GetOrigin() + made.GetColumnCount(); ++x) {
                ASSERT_EQ(Runs(sorted, x), Runs(made, x))
                    << name << " round " << round << " column " << x;
                const auto* column = sorted.GetColumn(x - sorted.GetOrigin());
                const auto* reference = made.GetColumn(x - made.GetOrigin());
                // Both must be null or neither; the assertion ends the test before a null
                // reference could be read below.
                ASSERT_EQ(column == nullptr, reference == nullptr);
                if (column != nullptr) {
                    EXPECT_EQ(column->GetCount(), reference->GetCount());
                }
            }
        }
    }
    U2DSparseArrayPointContainer empty;
    empty.Insert(Point(2, 2));
    // An empty list has to clear the old contents and columns too, not return early and leave
    // them.
    empty.CreateFromSorted({});
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_EQ(empty.GetColumnCount(), 0);
}
