// The UI manager on the display back end (the WebGPU library on Mesa's software Vulkan driver):
// a manager drawing on screen 0's 640 x 480 render surface, its pictures loaded from the data
// root's textures, and one frame of it drawn and read back.
#pragma once

#include <cstdint>
#include <vector>

#include "DX7RasterizerTestSupport.h"
#include "GETextureManager.h"
#include "UIFontTable.h"
#include "UIManager.h"
#include "UITestTables.h"

class UIGPUTest : public DX7RasterizerTest
{
protected:
    void SetUp() override
    {
        DX7RasterizerTest::SetUp();
        if (HasFatalFailure())
            return;
        UIFontTable::RegisterFaces();
        mTextures = new GETextureManager(mTables.mPath);
        mTextures->SetScreen(&Screen());
        GETextureDescription description;
        description.mBitDepth = 32;
        mManager = new UIManager(mRasterizer, nullptr, 1, 0, nullptr, 0);
        mManager->SetTextureManager(mTextures);
        mManager->SetTextureDescription(description);
    }
    // After the test's own forms and controls are gone.
    void TearDown() override
    {
        delete mManager;
        mManager = nullptr;
        delete mTextures;
        mTextures = nullptr;
        DX7RasterizerTest::TearDown();
    }

    // One frame over a cleared surface: the polygons in the scene, the texts into the frame.
    std::vector<uint32_t> DrawFrame(const GEColor& clear)
    {
        EXPECT_EQ(mRasterizer->BeginScene(Render(), 0), keseOK);
        EXPECT_EQ(mRasterizer->Clear(clear, GERectangle::FromEdges(0, 0, 640, 480), 0), keseOK);
        mManager->CopyData();
        mManager->DrawPolygons();
        EXPECT_EQ(mRasterizer->EndScene(0), keseOK);
        mManager->DrawTextA();
        EXPECT_EQ(mRasterizer->ShowScene(0), keseOK);
        return ReadPixels(*Render());
    }

    UITestTables mTables;
    GETextureManager* mTextures = nullptr;
    UIManager* mManager = nullptr;
};
