// The main game form's scenario information with a real sound manager over the mixer: a voiced
// dialog line scrolls for the voice's play time and 300 ms more, then holds for the message's own
// duration; a line whose voice is missing or not given scrolls for the message's duration alone.
// The interface clock is driven, so the end of the scrolling is seen at its millisecond.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "../../Low-Level Engine/Sound Engine/SETestSound.h"
#include "GEFont.h"
#include "TMTestClock.h"
#include "UIFontTable.h"
#include "UITLScrolling.h"
#include "VHSMDialogMessage.h"
#include "VHUIFMainGame.h"

namespace {

constexpr unsigned long kInformation = 211;

class VHUIFMainGameVoiceTest : public SETestSound
{
protected:
    void SetUp() override
    {
        SETestSound::SetUp();
        if (IsSkipped())
            return;
        // The voices are looked up in the data folder's sound folder.
        const std::filesystem::path folder = std::filesystem::path(mRoot.mNative) / "Data";
        std::filesystem::create_directories(folder / "Sounds");
        std::filesystem::copy_file(folder / VHDataRootSounds::kTone,
                                   folder / "Sounds" / VHDataRootSounds::kTone);
        Manager(4);
        // Other sounds first, so that the voice's sound and instance numbers differ.
        ASSERT_EQ(mManager->Load(UString(VHDataRootSounds::kStereo), 2, 2), 0);
        for (int i = 0; i < 2; ++i)
            ASSERT_GE(mManager->Play(0, 1.0f, 0.0f, 1.0f, false, nullptr), 0);
        gSoundManager = mManager;
        UIFontTable::RegisterFaces();
        mFont = new GEFont(UString("Arial"), 12, 0, 0);
        mForm = std::make_unique<VHUIFMainGame>(11);
        mForm->SetControlCount(kInformation + 1);
        mText = std::make_unique<UITLScrolling>(UWideString(), mFont, kInformation,
                                                GERectangle::FromEdges(10.0f, 10.0f, 300.0f, 50.0f),
                                                mForm.get(), kInformation, 0);
        mForm->SetControl(kInformation, mText.get());
    }
    void TearDown() override
    {
        if (mForm != nullptr)
            mForm->SetControl(kInformation, nullptr);
        mForm.reset();
        mText.reset();
        if (mFont != nullptr)
            mFont->Dereference();
        UIFontTable::DeleteAll();
        gSoundManager = nullptr;
        SETestSound::TearDown();
    }

    TMTestClock mClock;
    GEFont* mFont = nullptr;
    std::unique_ptr<UITLScrolling> mText;
    std::unique_ptr<VHUIFMainGame> mForm;
};

TEST_F(VHUIFMainGameVoiceTest, AVoicedLineScrollsForTheVoiceAndThreeHundredMillisecondsMore)
{
    struct Case
    {
        const char* mSound;
        uint64_t mDuration;
        uint64_t mEnd; // milliseconds after the line shows
    };
    // The tone plays for 1000 ms.
    const Case cases[] = {
        {"tone22k.wav", 2000, 1000 + 300 + 2000},
        {"tone22k", 500, 1000 + 300 + 500},
        {"missing.wav", 2000, 2000},
        {"", 1500, 1500},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mSound);
        VHSMDialogMessage message;
        message.mText = UWideString("The bridge must hold.");
        message.mDuration = c.mDuration;
        message.mSoundFile = UString(c.mSound);
        mClock.AdvanceMilliseconds(1000);
        mForm->ShowInformation(message);
        ASSERT_TRUE(mText->GetScrolling());
        mClock.AdvanceMilliseconds(c.mEnd - 1);
        mText->CopyData();
        EXPECT_TRUE(mText->GetScrolling());
        mClock.AdvanceMilliseconds(1);
        mText->CopyData();
        EXPECT_FALSE(mText->GetScrolling());
        // The voice plays to its end and its one-shot sound is let go before the next line.
        Pump(2 * kSETestRate);
        mManager->ScavengePass();
    }
}

} // namespace
