// The recorder: passing, recording into a file, playing a file back at its pace, in slow mode,
// stopped midway, and record files that are empty or damaged.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

#include "FSFileSpec.h"
#include "NERecordPlayback.h"
#include "NETestSession.h"
#include "NETimestampedMessage.h"
#include "PlatPath.h"
#include "TMTime.h"

namespace {

// Runs NERecordPlayback against one real file in a fresh temporary folder. RecordAt writes a
// session under a driven clock, a second recorder then plays it back in real time, and Delivered
// collects the values and their arrival times. Deliveries can come from more than one thread, so
// mRecord.mLock guards both lists and mRecord.Notify wakes a waiting test. The byte checks rest on
// the file's layout: a 4-byte start time, then for each entry 4 bytes of time, 4 of size and the
// message itself.
class NERecordPlaybackTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(NETestStartEngine()); }
    void SetUp() override
    {
        // mkdtemp replaces the XXXXXX in place, so the pattern has to be a writable array.
        char pattern[] = "/tmp/vh-rec-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        mFolder = pattern;
        char game[kPlatMaxPath + 1] = {};
        // The file spec takes a game path, so the native one is converted; FileBytes and
        // WriteFileBytes reach the same file by its native path.
        PlatPathFromNative((mFolder + "/session.rec").c_str(), game, sizeof game);
        mFile = new FSFileSpec(UString(game));
    }
    void TearDown() override
    {
        delete mFile;
        // With an error_code, remove_all reports a failure instead of throwing out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }

    // The recorder hands over a reference with the message, which is dropped here. The value has
    // to be read before that, as the message may be gone afterwards.
    static void Delivered(NEMessage* message, void* userData)
    {
        NERecordPlaybackTest* const self = static_cast<NERecordPlaybackTest*>(userData);
        {
            const std::lock_guard<std::mutex> hold(self->mRecord.mLock);
            self->mDelivered.push_back(static_cast<NETestInputMessage*>(message)->mValue);
            self->mDeliveredAt.push_back(TMGetTime());
        }
        message->Dereference();
        // Called once the lock's scope has closed, so a woken waiter can take the lock at once.
        self->mRecord.Notify();
    }

    std::vector<unsigned char> FileBytes() const
    {
        std::ifstream in(mFolder + "/session.rec", std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>());
    }
    void WriteFileBytes(const std::vector<unsigned char>& bytes) const
    {
        std::ofstream out(mFolder + "/session.rec", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
    }
    // Records messages at the given milliseconds after the start on a driven clock.
    void RecordAt(const std::vector<uint32_t>& offsets)
    {
        NETestDrivenClock clock(500000);
        NERecordPlayback recorder(Delivered, this);
        ASSERT_EQ(keseOK, recorder.RecordMode(mFile));
        for (size_t i = 0; i < offsets.size(); ++i) {
            clock.Set(500000 + offsets[i]);
            // Message i carries the value i + 1 and 3 filler bytes: offsets {0, 300} give value 1
            // at 500000 and value 2 at 500300, each 13 bytes long.
            recorder.Process(new NETestInputMessage(static_cast<uint32_t>(i + 1), 3));
        }
        recorder.PassMode();
        const std::lock_guard<std::mutex> hold(mRecord.mLock);
        // Recording delivers its messages too, so both lists are emptied to leave only what a
        // later playback brings.
        mDelivered.clear();
        mDeliveredAt.clear();
    }
    bool WaitForPlayback(NERecordPlayback& recorder, const int milliseconds)
    {
        return recorder.WaitForPlaybackComplete(static_cast<unsigned long>(milliseconds));
    }

    std::string mFolder;
    FSFileSpec* mFile = nullptr;
    NETestRecorder mRecord;
    std::vector<uint32_t> mDelivered;
    std::vector<uint32_t> mDeliveredAt;
};

TEST_F(NERecordPlaybackTest, PassingAndRecordingHandEveryMessageOn)
{
    NERecordPlayback recorder(Delivered, this);
    recorder.Process(new NETestInputMessage(1));
    ASSERT_EQ(keseOK, recorder.RecordMode(mFile));
    recorder.Process(new NETestInputMessage(2));
    recorder.PassMode();
    EXPECT_EQ((std::vector<uint32_t>{1, 2}), mDelivered);
    // Header, then one entry: time, size 10, the message.
    const std::vector<unsigned char> bytes = FileBytes();
    ASSERT_EQ(4u + 8u + 10u, bytes.size());
    // Offset 8 is the low byte of the size, after the 4-byte header and the entry's 4-byte time.
    // Offset 13 is the second byte of the message, its type.
    EXPECT_EQ(10, bytes[8]);
    EXPECT_EQ(kNETestInputMessageType, bytes[13]);
}

TEST_F(NERecordPlaybackTest, EmptyRecordingIsFourBytesAndPlaysNothing)
{
    RecordAt({});
    EXPECT_EQ(4u, FileBytes().size());
    NERecordPlayback recorder(Delivered, this);
    ASSERT_EQ(keseOK, recorder.PlaybackMode(mFile));
    ASSERT_TRUE(WaitForPlayback(recorder, 10000));
    EXPECT_TRUE(recorder.PlaybackComplete());
    EXPECT_TRUE(mDelivered.empty());
}

TEST_F(NERecordPlaybackTest, RecordingReplacesAnExistingFile)
{
    WriteFileBytes(std::vector<unsigned char>(100, 0xAB));
    RecordAt({5});
    // One entry with 3 filler bytes makes 25 bytes in all; anything left of the 100 old ones would
    // show in the size.
    EXPECT_EQ(4u + 8u + 13u, FileBytes().size());
}

TEST_F(NERecordPlaybackTest, PlaybackKeepsTheRecordedPace)
{
    RecordAt({0, 300, 900});
    NERecordPlayback recorder(Delivered, this);
    // Live input is ignored while a recording plays.
    const uint32_t start = TMGetTime();
    ASSERT_EQ(keseOK, recorder.PlaybackMode(mFile));
    recorder.Process(new NETestInputMessage(99));
    ASSERT_TRUE(WaitForPlayback(recorder, 20000));
    ASSERT_EQ((std::vector<uint32_t>{1, 2, 3}), mDelivered);
    const uint32_t offsets[] = {0, 300, 900};
    for (size_t i = 0; i < 3; ++i) {
        const int32_t at = static_cast<int32_t>(mDeliveredAt[i] - start);
        EXPECT_GE(at, static_cast<int32_t>(offsets[i]) - 40) << "entry " << i;
        EXPECT_LT(at, static_cast<int32_t>(offsets[i]) + 1000) << "entry " << i;
    }
}

TEST_F(NERecordPlaybackTest, SlowModeStretchesTheWaitsFortyFiveTimes)
{
    RecordAt({0, 60});
    NERecordPlayback recorder(Delivered, this);
    ASSERT_EQ(keseOK, recorder.PlaybackMode(mFile));
    recorder.ToggleSlowMode();
    ASSERT_TRUE(WaitForPlayback(recorder, 30000));
    ASSERT_EQ((std::vector<uint32_t>{1, 2}), mDelivered);
    // (60 - 20) x 45 ms after the first pass of waits, against 60 ms at the normal pace.
    EXPECT_GE(mDeliveredAt[1] - mDeliveredAt[0], 1500u);
}

TEST_F(NERecordPlaybackTest, StoppingMidwayEndsAtOnceWithoutTheWaitingMessage)
{
    RecordAt({0, 60000});
    NERecordPlayback recorder(Delivered, this);
    ASSERT_EQ(keseOK, recorder.PlaybackMode(mFile));
    // Waiting for the first message puts the stop inside the 60-second wait for the second one,
    // not before playback has begun.
    ASSERT_TRUE(mRecord.WaitFor([this]() { return mDelivered.size() == 1; }, 10000));
    const uint32_t before = TMGetTime();
    recorder.PassMode();
    // PassMode has to break off that wait; sitting it out would take about a minute.
    EXPECT_LT(TMGetTime() - before, 1000u);
    EXPECT_EQ(std::vector<uint32_t>{1}, mDelivered);
    EXPECT_EQ(knerpmPassing, recorder.GetMode());
}

TEST_F(NERecordPlaybackTest, DamagedOrUnknownEntriesNeverCrashThePlayback)
{
    RecordAt({0, 10});
    std::vector<unsigned char> bytes = FileBytes();
    // The first entry's message becomes a type nobody builds: skipped, the second plays.
    bytes[4 + 8 + 1] = 200;
    // The entry's size is left as it was, which lets playback step over the 13 bytes it cannot
    // build and find the next entry.
    WriteFileBytes(bytes);
    {
        NERecordPlayback recorder(Delivered, this);
        ASSERT_EQ(keseOK, recorder.PlaybackMode(mFile));
        ASSERT_TRUE(WaitForPlayback(recorder, 10000));
        EXPECT_EQ(std::vector<uint32_t>{2}, mDelivered);
    }
    // A size far beyond the file, and a file cut inside an entry, end the playback.
    for (const size_t cut : {size_t{0}, bytes.size() - 3}) {
        std::vector<unsigned char> damaged = FileBytes();
        if (cut == 0) {
            // Bytes 8 to 11 hold the size, low byte first, so 13 becomes 0x7F0000FF, more than two
            // thousand million, in a file of 46 bytes.
            damaged[4 + 4] = 0xFF;
            damaged[4 + 7] = 0x7F;
        } else {
            damaged.resize(cut);
        }
        WriteFileBytes(damaged);
        NERecordPlayback recorder(Delivered, this);
        ASSERT_EQ(keseOK, recorder.PlaybackMode(mFile));
        ASSERT_TRUE(WaitForPlayback(recorder, 10000));
    }
    // A file too short for its start time.
    WriteFileBytes({1, 2});
    NERecordPlayback recorder(Delivered, this);
    ASSERT_EQ(keseOK, recorder.PlaybackMode(mFile));
    ASSERT_TRUE(WaitForPlayback(recorder, 10000));
}

TEST_F(NERecordPlaybackTest, EntriesFromTwoThreadsStayWhole)
{
    NERecordPlayback recorder(Delivered, this);
    ASSERT_EQ(keseOK, recorder.RecordMode(mFile));
    // The filler length follows from the value, so bytes mixed from two entries can be told later:
    // base 100000 and i = 250 give the value 100250 and 250 % 200 = 50 filler bytes.
    const auto record = [&recorder](const uint32_t base) {
        for (uint32_t i = 0; i < 400; ++i)
            recorder.Process(new NETestInputMessage(base + i, static_cast<uint16_t>(i % 200)));
    };
    std::thread first(record, 0);
    std::thread second(record, 100000);
    first.join();
    second.join();
    // Both threads are joined first, so no Process call is still running when the recording ends.
    recorder.PassMode();
    const std::vector<unsigned char> bytes = FileBytes();
    size_t at = 4;
    int entries = 0;
    while (at < bytes.size()) {
        NETimestampedMessage entry(bytes.data() + at, bytes.size() - at);
        const unsigned long size = entry.ImportMessage(bytes.data() + at, bytes.size() - at);
        // ImportMessage returns the bytes the entry took up. The loop moves on by that number, so
        // a 0 has to end the test here or it would read the same place forever.
        ASSERT_NE(0u, size) << "entry " << entries;
        ASSERT_NE(nullptr, entry.mMessage);
        const NETestInputMessage* const message = static_cast<NETestInputMessage*>(entry.mMessage);
        EXPECT_EQ(message->mValue % 100000 % 200, message->mFiller);
        at += size;
        ++entries;
    }
    EXPECT_EQ(800, entries);
}

} // namespace
