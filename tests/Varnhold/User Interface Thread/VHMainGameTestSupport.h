// The main game form's tests' stand-ins: the interface sounds 519 and 520 as named samples of a
// recording sound manager, interface services that keep the chat lines, and a form drawn on the
// recording rasterizer with the data root's textures.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GEMemoryRasterizer.h"
#include "GERecordingRasterizer.h"
#include "GETextureManager.h"
#include "UIManager.h"
#include "UITestForms.h"
#include "UITestTables.h"
#include "VHSoundObject.h"
#include "VHUserInterfaceServices.h"

namespace VHMainGameTest {

// The sounds played and the chat lines written, for the life of the object.
class PlacementSounds
{
public:
    PlacementSounds()
    {
        gSoundManager = &mSounds;
        gSoundObjects.resize(521, nullptr);
        for (const unsigned long index : {519ul, 520ul}) {
            VHSoundObject* const sound = new VHSoundObject();
            sound->mSampleName = ("sound" + std::to_string(index)).c_str();
            gSoundObjects[index] = sound;
            mSounds.mSamples["sound" + std::to_string(index)] = static_cast<long>(index);
        }
        VHSetUserInterfaceServices(&mServices);
    }
    ~PlacementSounds()
    {
        VHSetUserInterfaceServices(nullptr);
        for (VHSoundObject* const sound : gSoundObjects)
            delete sound;
        gSoundObjects.clear();
        gSoundManager = nullptr;
    }
    // The samples played, in order.
    std::vector<std::string> Played() const
    {
        std::vector<std::string> played;
        for (const std::string& call : mSounds.mCalls)
            if (call.rfind("Load ", 0) == 0)
                played.push_back(call.substr(5, call.find(' ', 5) - 5));
        return played;
    }

    class Chat : public VHUserInterfaceServices
    {
    public:
        void AddChatLogEntry(const UWideString& text) override { mLines.push_back(text); }
        std::vector<UWideString> mLines;
    };
    UIRecordingSounds mSounds;
    Chat mServices;
};

// The data root's textures through a texture manager, and the form drawn on the recording
// rasterizer, while it lives.
class DrawnWithTextures
{
public:
    explicit DrawnWithTextures(UIForm& form) : mTextures(mTables.mPath), mForm(form)
    {
        mRasterizer.Activate();
        mTextures.SetScreen(&mScreen);
        mSavedTextures = gTextureManager;
        gTextureManager = &mTextures;
        mManager.SetRasterizer(&mRasterizer, 0);
        mManager.SetTextureManager(&mTextures);
        mForm.SetManager(&mManager);
    }
    ~DrawnWithTextures()
    {
        mForm.SetManager(nullptr);
        gTextureManager = mSavedTextures;
    }
    DrawnWithTextures(const DrawnWithTextures&) = delete;
    DrawnWithTextures& operator=(const DrawnWithTextures&) = delete;

    GERecordingRasterizer mRasterizer;
    UITestTables mTables;
    GEMemoryScreen mScreen;
    GETextureManager mTextures;
    UIManager mManager;

private:
    UIForm& mForm;
    GETextureManager* mSavedTextures = nullptr;
};

// A text drawn clipped: its string, where it starts and the rectangle it was clipped to.
inline void ExpectClippedText(const GERecordedCall& call, const char* text, const GE2DPoint& at,
                              const GERectangle& clip)
{
    EXPECT_EQ(call.mText, text);
    EXPECT_EQ(call.mLocation.x, at.x);
    EXPECT_EQ(call.mLocation.y, at.y);
    EXPECT_EQ(call.mRectangle.left, clip.left);
    EXPECT_EQ(call.mRectangle.top, clip.top);
    EXPECT_EQ(call.mRectangle.right, clip.right);
    EXPECT_EQ(call.mRectangle.bottom, clip.bottom);
}

} // namespace VHMainGameTest
