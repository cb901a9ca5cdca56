// The effect queues and draw passes on the recording rasterizer: which effects are queued (visible
// cells, player-only effects, the table's edge), the renderer's references, the order of drawing
// inside one texture's batch, full batches, pass 3 without batches and the view-volume test.
#include <gtest/gtest.h>

#include <cmath>

#include "GERecordingRasterizer.h"
#include "VHEffectTestSupport.h"

namespace {

using namespace VHEffectTest;

// Queues and draws small logging sprites on a recording rasterizer, then compares two records: the
// shared log, which tells of the effects' own draws and deletions, and the rasterizer's calls,
// which tell of the batches. The fixture's tests place sprites, call QueueEffects to fill the
// global queues and then VHRunEffectPass to draw from them, so queuing has to come before a pass.
// gRasterizer and gEffectQueues outlive a test, so the destructor empties them. The view-volume
// test at the end needs no scene: it sets gViewport and gOrthographicView and asks about single
// spheres.
class VHEffectQueuesTest : public ::testing::Test
{
protected:
    VHEffectQueuesTest()
    {
        mRasterizer.Activate();
        mRasterizer.ActivateRenderingSurface(0, nullptr, nullptr, 64, 48);
        gRasterizer = &mRasterizer;
        CreateEffectBatchBuffers();
        mTextureA = new GETexture(static_cast<GETextureManager*>(nullptr));
        mTextureB = new GETexture(static_cast<GETextureManager*>(nullptr));
        // The queue orders textures by address; a is the first key.
        if (mTextureB < mTextureA)
            std::swap(mTextureA, mTextureB);
    }
    ~VHEffectQueuesTest() override
    {
        // The queues hold references that keep effects alive, so they are released before the
        // manager clears its effects. The textures go last, because queues and sprites refer to
        // them by plain pointer.
        VHReleaseEffectQueues();
        mScene.mManager->ClearEffects();
        DeleteEffectBatchBuffers();
        mTextureA->Dereference();
        mTextureB->Dereference();
        gRasterizer = nullptr;
    }

    // Creates the sprite through the manager, which keeps it, so callers borrow the pointer and
    // never delete it. The name replaces the default "sprite" and is what the log lines show.
    TestSprite* Sprite(const GE3DPoint& at, unsigned long pass, GETexture* texture,
                       const char* name)
    {
        TestSprite* const sprite = mScene.Place<TestSprite>(kSpriteType, at);
        EXPECT_NE(sprite, nullptr);
        if (sprite == nullptr)
            return nullptr;
        sprite->mPosition = at;
        sprite->mBehaviour.mPass = pass;
        sprite->mBehaviour.mTexture = texture;
        sprite->mName = name;
        return sprite;
    }
    // Passes 2 to 6 use queue indices 0 to 4, so pass 6 reads gEffectQueues[4]. find is used
    // because operator[] would add an empty entry for an absent texture.
    size_t Queued(unsigned long pass, GETexture* texture)
    {
        const auto found = gEffectQueues[pass - 2].find(texture);
        return found != gEffectQueues[pass - 2].end() ? found->second.size() : 0;
    }
    std::vector<std::string> Draws()
    {
        std::vector<std::string> draws;
        // The log also holds "step" and "deleted" lines; the prefix test keeps the draws alone, in
        // the order they happened.
        for (const std::string& line : Log())
            if (line.rfind("draw ", 0) == 0)
                draws.push_back(line);
        return draws;
    }

    // Members are destroyed in reverse order, so the scene outlives the rasterizer and its own
    // destructor runs when gRasterizer is already null.
    EffectScene mScene;
    GERecordingRasterizer mRasterizer;
    GETexture* mTextureA = nullptr;
    GETexture* mTextureB = nullptr;
};

TEST_F(VHEffectQueuesTest, AQueuedEffectIsDrawnOnceAndTheRendererHoldsItUntilTheNextFrame)
{
    VHEffectID id = 0;
    TestSprite* const sprite = Sprite(GE3DPoint(12.5f, 12.5f, 0.0f), 6, mTextureA, "s");
    ASSERT_NE(sprite, nullptr);
    id = sprite->mEffectID;
    EXPECT_EQ(sprite->GetReferenceCount(), 2);
    VHRenderObject::QueueEffects();
    // The third reference is the queue's; running the passes below does not give it back.
    EXPECT_EQ(sprite->GetReferenceCount(), 3);
    EXPECT_EQ(Queued(6, mTextureA), 1u);
    Log().clear();
    for (unsigned long pass : {4ul, 2ul, 5ul, 6ul, 3ul})
        VHRunEffectPass(pass);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"draw s 6"}));

    // The next frame's queuing gives the reference back before it queues again.
    VHRenderObject::QueueEffects();
    // The count would be 4 here if the earlier frame's reference were kept.
    EXPECT_EQ(sprite->GetReferenceCount(), 3);
    VHReleaseEffectQueues();
    EXPECT_EQ(sprite->GetReferenceCount(), 2);

    // Removed by the simulation after it was queued, the effect lives until the next queuing.
    VHRenderObject::QueueEffects();
    mScene.mManager->DestroyEffect(id);
    Log().clear();
    mScene.mManager->Update();
    // An empty log shows two things: the destroyed effect was not deleted, and Update no longer
    // stepped it.
    EXPECT_TRUE(Log().empty()) << "still held by the queue";
    VHRunEffectPass(6);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"draw s 6"}));
    // This drops the last reference, so the sprite pointer dangles from here on and the check
    // reads the log instead.
    VHRenderObject::QueueEffects();
    EXPECT_EQ(Log().back(), "deleted s");
}

TEST_F(VHEffectQueuesTest, OnlyEffectsInVisibleCellsForTheLocalPlayerAndInsideTheTableAreQueued)
{
    struct Case
    {
        const char* name;
        GE3DPoint at;
        bool playerOnly;
        int64_t player;
        // The expected result while player 1 is the local player, as the scene sets it up.
        bool queued;
    };
    const Case cases[] = {
        {"in a visible cell", GE3DPoint(12.5f, 12.5f, 0.0f), false, 0, true},
        {"the local player's own", GE3DPoint(13.5f, 12.5f, 0.0f), true, 1, true},
        {"another player's own", GE3DPoint(14.5f, 12.5f, 0.0f), true, 2, false},
        {"player 0's own", GE3DPoint(15.5f, 12.5f, 0.0f), true, 0, false},
        {"in a cell outside the visible spans", GE3DPoint(16.5f, 22.5f, 0.0f), false, 0, false},
        {"outside the table", GE3DPoint(45.0f, 2.5f, 0.0f), false, 0, false},
    };
    // Only the tiles of rows 10 to 19, columns 12 to 19 are visible: cell (1, 1).
    mScene.Map().mTerrainMesh.mVisibleRows.clear();
    // These rows replace the scene's default, in which all 32 rows are visible. The point (16.5,
    // 22.5) falls out because 22 is past 19, the last visible row and column.
    for (long row = 10; row < 20; ++row)
        mScene.Map().mTerrainMesh.mVisibleRows.push_back({row, {12, 19}});
    std::vector<TestSprite*> sprites;
    for (const Case& c : cases) {
        TestSprite* const sprite = Sprite(c.at, 5, mTextureA, c.name);
        ASSERT_NE(sprite, nullptr);
        sprite->SetPlayerOnly(c.playerOnly);
        sprite->mPlayer = c.player;
        sprites.push_back(sprite);
    }
    VHRenderObject::QueueEffects();
    Log().clear();
    VHRunEffectPass(5);
    std::vector<std::string> expected;
    for (const Case& c : cases)
        if (c.queued)
            expected.push_back(std::string("draw ") + c.name + " 5");
    // The comparison includes the order: effects of one cell and texture are drawn in the order
    // they were placed.
    EXPECT_EQ(Draws(), expected);

    // A player-only effect of player 0 is seen by player 0.
    mScene.mWorld.mLocalPlayer = 0;
    VHRenderObject::QueueEffects();
    Log().clear();
    VHRunEffectPass(5);
    // With player 0 local, player 1's own effect drops out, player 0's comes in and the one that
    // is not player-only stays.
    EXPECT_EQ(Draws(),
              (std::vector<std::string>{"draw in a visible cell 5", "draw player 0's own 5"}));
    // With player 1 local again the first two cases would qualify, so the empty queues below come
    // from the missing spans alone.
    mScene.mWorld.mLocalPlayer = 1;

    // Without visible spans nothing is queued.
    mScene.Map().mTerrainMesh.mVisibleRows.clear();
    VHRenderObject::QueueEffects();
    for (const VHEffectQueue& queue : gEffectQueues)
        EXPECT_TRUE(queue.empty());
}

TEST_F(VHEffectQueuesTest, OneTexturesEffectsAreDrawnInQueueOrderInOneBatchPerTexture)
{
    TestSprite* const first = Sprite(GE3DPoint(12.5f, 12.5f, 0.0f), 6, mTextureB, "first");
    TestSprite* const second = Sprite(GE3DPoint(12.5f, 13.5f, 0.0f), 6, mTextureA, "second");
    TestSprite* const third = Sprite(GE3DPoint(12.5f, 14.5f, 0.0f), 6, mTextureB, "third");
    ASSERT_TRUE(first != nullptr && second != nullptr && third != nullptr);
    first->mBehaviour.mSprites = 1;
    second->mBehaviour.mSprites = 2;
    third->mBehaviour.mSprites = 3;
    VHRenderObject::QueueEffects();
    Log().clear();
    // Setting up the fixture also calls the rasterizer, so the record is emptied to leave this
    // pass's calls alone.
    mRasterizer.ClearCalls();
    VHRunEffectPass(6);
    // The list is newest first, so the cell's order is first, second, third; texture a's key
    // comes first.
    EXPECT_EQ(Draws(), (std::vector<std::string>{"draw second 6", "draw first 6", "draw third 6"}));
    const auto draws = mRasterizer.Calls("Draw(GEPolygonArray)");
    ASSERT_EQ(draws.size(), 2u);
    // The two values are triangles and vertices: a quad takes 2 and 4, so second's 2 sprites give
    // 4 and 8. Texture b gets 1 + 3 = 4 quads, hence 8 triangles.
    EXPECT_EQ(draws[0]->mValues[0], 4.0) << "two quads of texture a";
    EXPECT_EQ(draws[0]->mValues[1], 8.0);
    EXPECT_EQ(draws[0]->mTextures[0], mTextureA);
    EXPECT_EQ(draws[1]->mValues[0], 8.0) << "four quads of texture b in one batch";
    EXPECT_EQ(draws[1]->mTextures[0], mTextureB);
    // The glow batch draws additively with the scene effect 261 off around the draw.
    const auto blend = mRasterizer.Calls("SetBlending");
    ASSERT_FALSE(blend.empty());
    EXPECT_EQ(blend[0]->mValues, (std::vector<double>{1.0, 1.0}));
    const auto effects = mRasterizer.Calls("SetEffect");
    // One off and on pair for each of the two batches.
    ASSERT_EQ(effects.size(), 4u);
    EXPECT_EQ(effects[0]->mValues, (std::vector<double>{261.0, 0.0}));
    EXPECT_EQ(effects[1]->mValues, (std::vector<double>{261.0, 1.0}));
    // The batches give their texture references back.
    EXPECT_EQ(sEffectBatch.mTexture, nullptr);
    // The one reference left is the fixture's own, which its destructor gives up.
    EXPECT_EQ(mTextureA->GetReferenceCount(), 1);
}

TEST_F(VHEffectQueuesTest, A513thQuadDrawsTheFirst512AndPass3OpensNoBatch)
{
    TestSprite* const many = Sprite(GE3DPoint(12.5f, 12.5f, 0.0f), 4, mTextureA, "many");
    TestSprite* const late = Sprite(GE3DPoint(12.5f, 12.5f, 0.0f), 3, mTextureA, "late");
    ASSERT_TRUE(many != nullptr && late != nullptr);
    // One more than a batch holds: 512 quads make 1024 triangles and 2048 vertices, and the
    // remaining quad makes 2 and 4. The full batch is drawn when the 513th quad arrives, the rest
    // when the pass ends.
    many->mBehaviour.mSprites = 513;
    VHRenderObject::QueueEffects();
    mRasterizer.ClearCalls();
    VHRunEffectPass(4);
    const auto draws = mRasterizer.Calls("Draw(GEPolygonArray)");
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->mValues[0], 1024.0);
    EXPECT_EQ(draws[0]->mValues[1], 2048.0);
    EXPECT_EQ(draws[1]->mValues[0], 2.0);
    EXPECT_EQ(draws[1]->mValues[1], 4.0);
    const auto refs = mRasterizer.Calls("SetAlphaTestingRefValue");
    ASSERT_EQ(refs.size(), 2u);
    EXPECT_EQ(refs[1]->mValues[0], 1.0) << "the new batch's alpha reference starts at 1";

    mRasterizer.ClearCalls();
    Log().clear();
    VHRunEffectPass(3);
    EXPECT_EQ(Draws(), (std::vector<std::string>{"draw late 3"}));
    // late keeps mSprites at 0 and adds no quads, so any draw or blending call here would come
    // from the pass itself.
    EXPECT_EQ(mRasterizer.Count("Draw(GEPolygonArray)"), 0u);
    EXPECT_EQ(mRasterizer.Count("SetBlending"), 0u);
}

TEST(VHEffectViewTest, SpheresAreTestedAgainstThePerspectiveViewVolume)
{
    // A camera at the origin looking along +y, a square view of 90 degrees, near 1, far 100.
    GEViewport view(GERectangle::FromEdges(0.0f, 0.0f, 100.0f, 100.0f),
                    GERectangle::FromEdges(0.0f, 0.0f, 10.0f, 10.0f), GETransformation(), 1.0f,
                    100.0f, 1.5707964f);
    gViewport = view;
    // The fixture's scenes switch this flag on, so the perspective case is chosen explicitly.
    gOrthographicView = false;
    struct Case
    {
        GE3DPoint centre;
        float radius;
        bool visible;
    };
    const Case cases[] = {
        {GE3DPoint(0.0f, 10.0f, 0.0f), 0.5f, true},
        {GE3DPoint(0.0f, -10.0f, 0.0f), 0.5f, false},  // behind
        {GE3DPoint(20.0f, 10.0f, 0.0f), 0.5f, false},  // right of the view
        {GE3DPoint(20.0f, 10.0f, 0.0f), 12.0f, true},  // reaching into it
        {GE3DPoint(0.0f, 10.0f, -20.0f), 0.5f, false}, // below
        {GE3DPoint(0.0f, 200.0f, 0.0f), 0.5f, false},  // beyond the far plane
        {GE3DPoint(0.0f, 0.5f, 0.0f), 1.0f, true},     // around the eye
    };
    for (const Case& c : cases)
        EXPECT_EQ(VHEffectSphereVisible(c.centre, c.radius), c.visible)
            << c.centre.x << " " << c.centre.y << " " << c.centre.z << " r " << c.radius;
    // The viewport is global; resetting it keeps this camera out of tests that run later. EXPECT
    // does not return early, so this line is reached even after a failed case.
    gViewport = GEViewport();
}

} // namespace
