// The triggers-only files: the report's lines as a table, the saved form byte for byte, a load
// that replaces the edited records, a damaged or missing file that leaves them alone, and the
// Triggers page listing what a load brought.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "VHSETriggerScreenTestSupport.h"
#include "VHSETriggersOnly.h"
#include "VHSMArea.h"
#include "VHSMCondition.h"
#include "VHSMEffect.h"
#include "VHSMObject.h"
#include "VHSMTrigger.h"

namespace {

namespace fs = std::filesystem;
using VHSETest::Str;

// Gives each test a scratch folder of its own and saves the trigger manager into it, so the files
// written can be compared with the manager's state in memory. The saved form is checked against
// the bytes of SavedManager(), the report against literal text. The load tests save first, then
// edit the manager, then load, because only a manager that differs from the file can show whether
// a load replaced the records or left them alone.
class TriggersOnlyTest : public VHSETest::TriggerScreenTest
{
protected:
    // The process id and the test's name together keep test processes running side by side out of
    // each other's folder.
    TriggersOnlyTest()
        : mFolder(fs::temp_directory_path() /
                  ("vh-triggers-only-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name()))
    {
        fs::create_directories(mFolder);
        // Save and load get the folder with a trailing slash, while the checks reach the same
        // files through mFolder.
        mPath = UString((mFolder.string() + "/").c_str());
    }
    ~TriggersOnlyTest() override { fs::remove_all(mFolder); }
    std::vector<uint8_t> File(const char* name) const
    {
        // Binary mode keeps the bytes exact for the comparison. A file that cannot be opened gives
        // an empty vector, just as an empty file does.
        std::ifstream in(mFolder / name, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }
    std::string Report() const
    {
        const std::vector<uint8_t> bytes = File(kVHSETriggersReport);
        return std::string(bytes.begin(), bytes.end());
    }

    fs::path mFolder;
    UString mPath;
};

TEST_F(TriggersOnlyTest, AFreshScenariosFileIsTheManagersSavedFormAndItsReportIsEmpty)
{
    ASSERT_EQ(VHSESaveTriggersOnly(*mManager, mPath), keseOK);
    EXPECT_EQ(File(kVHSETriggersFile), SavedManager());
    // Report() returns "" for a missing file as well, so the existence check is what proves that
    // an empty report was written.
    EXPECT_TRUE(fs::exists(mFolder / kVHSETriggersReport));
    EXPECT_EQ(Report(), "");
}

TEST_F(TriggersOnlyTest, ANewTriggerIsReportedWithItsFixedConditionAndEffect)
{
    mManager->NewTrigger();
    ASSERT_EQ(VHSESaveTriggersOnly(*mManager, mPath), keseOK);
    EXPECT_EQ(Report(), "<Trigger0>\n\tIf  (Always True) \n\tThen  (Do Nothing) \n\n");
}

TEST_F(TriggersOnlyTest, TheReportsLinesFollowTheRecords)
{
    VHSMTrigger* const trigger = mManager->NewTrigger();
    trigger->mName = UWideString("Ambush");
    trigger->mDescription = UWideString("At the ford");
    trigger->mIsOn = false;
    trigger->mDelay = 30;
    trigger->mIsLooping = true;
    VHSMCondition* const user = mManager->NewCondition();
    user->mName = UWideString("Rich");
    // Operator 2 prints as OR and 1 as AND, each after the entry in its slot. Slot 1 is inverted
    // and names condition 1, which gives "(Always True)  OR NOT (Rich)  AND".
    trigger->SetConditionOperator(0, 2);
    trigger->SetCondition(1, true, 1);
    trigger->SetConditionOperator(1, 1);
    VHSMEffect* const effect = mManager->NewEffect();
    effect->mName = UWideString("Rename");
    effect->mType = kVHSMEffectObject;
    // This action, called by a looping trigger, brings the performance warning at the report's
    // end.
    effect->mObjectAction = 10;
    trigger->SetEffectOperator(0, 1);
    // Slot 1 takes a delay of 5 and effect 1, printed as "(Delay 5 sec)  (Rename)". Slot 2 has a
    // delay of 0, which prints no delay, and 99 matches no effect, hence BAD EFFECT.
    trigger->SetEffect(1, 5, 1);
    trigger->SetEffectOperator(1, 2);
    trigger->SetEffect(2, 0, 99);
    // Unused records: an effect, a condition, an object whose only use is an unnamed existence
    // condition, an area; the used object and area are left out.
    VHSMEffect* const idle = mManager->NewEffect();
    idle->mName = UWideString("Idle");
    idle->mType = kVHSMEffectPlayer;
    mManager->NewCondition()->mName = UWideString("Poor");
    mManager->NewObject()->SetName(UWideString("Lonely"));
    VHSMObject* const near = mManager->NewObject();
    near->SetName(UWideString("Near"));
    // Object 1 is Lonely, so this link keeps Lonely out of the report, while Near, to which
    // nothing points, is listed.
    near->mNearObject = 1;
    VHSMArea* const unused = mManager->NewArea();
    unused->mName = UWideString("Nowhere");
    VHSMArea* const used = mManager->NewArea();
    used->mName = UWideString("Ford");
    effect->mTaskArea = 3;
    // An entry past the conditions, made when every record stands.
    trigger->SetCondition(2, false, 77);
    ASSERT_EQ(VHSESaveTriggersOnly(*mManager, mPath), keseOK);
    // The order is part of the check: triggers first, then unused effects, conditions, objects and
    // areas, with warnings last.
    const std::string expected =
        "Ambush\n"
        "Description:\n\"At the ford\"\n"
        "\tTrigger starts OFF\n"
        "\tConditions True for 30\n"
        "\tLooping\n"
        "\tIf  (Always True)  OR NOT (Rich)  AND (BAD CONDITION) "
        "\n\tThen  (Do Nothing)  AND (Delay 5 sec)  (Rename)  OR (BAD EFFECT) \n\n"
        "Effect: (Idle) is not used in any trigger\n"
        "Condition: (Poor) is not used in any trigger\n"
        "Object: (Near) is not used in any condition, effect or other object\n"
        "Area: (Nowhere) is not used in any condition, effect or Object\n"
        "WARNING: Potential performance issue with looping Trigger (Ambush) calling effect "
        "(Rename) which repeatedly sets the objects name, class attribute or player tech\n";
    EXPECT_EQ(Report(), expected);
}

TEST_F(TriggersOnlyTest, ALoadReplacesTheRecordsAndTheTriggersPageListsThem)
{
    mManager->NewTrigger()->mName = UWideString("Saved");
    mManager->NewArea();
    ASSERT_EQ(VHSESaveTriggersOnly(*mManager, mPath), keseOK);
    const std::vector<uint8_t> saved = SavedManager();
    Open();
    // One trigger is deleted and one added, so the count stays at one and only the name tells the
    // edited list from the saved one.
    mManager->DeleteTrigger(0);
    mManager->NewTrigger()->mName = UWideString("Edited");
    mScreen->ListsReplaced();
    Drain();
    ASSERT_EQ(VHSELoadTriggersOnly(*mManager, mPath), keseOK);
    EXPECT_EQ(SavedManager(), saved);
    // The load is given only the manager, so the screen has to be told separately before its list
    // is read.
    mScreen->ListsReplaced();
    Drain();
    EXPECT_EQ(Lines(), std::vector<std::string>({"Saved"}));
}

TEST_F(TriggersOnlyTest, ADamagedOrMissingFileLeavesTheEditedTriggersAlone)
{
    mManager->NewTrigger();
    mManager->NewTrigger()->SetConditionOperator(0, 1);
    ASSERT_EQ(VHSESaveTriggersOnly(*mManager, mPath), keseOK);
    // The intact bytes are kept in memory because each pass overwrites the file with a shorter
    // piece of them.
    const std::vector<uint8_t> whole = File(kVHSETriggersFile);
    // A third trigger, absent from the file, makes even a partial load visible in the comparison
    // with the edited state.
    mManager->NewTrigger()->mName = UWideString("Edited");
    const std::vector<uint8_t> edited = SavedManager();
    // The cuts run from an empty file to one lacking just its last byte, which must be refused
    // too.
    for (const size_t cut : {size_t{0}, size_t{3}, whole.size() / 2, whole.size() - 1}) {
        SCOPED_TRACE(cut);
        // The temporary stream is closed at the end of this statement, so the shortened file is
        // complete before the load opens it.
        std::ofstream(mFolder / kVHSETriggersFile, std::ios::binary | std::ios::trunc)
            .write(reinterpret_cast<const char*>(whole.data()), static_cast<std::streamsize>(cut));
        EXPECT_NE(VHSELoadTriggersOnly(*mManager, mPath), keseOK);
        EXPECT_EQ(SavedManager(), edited);
    }
    fs::remove(mFolder / kVHSETriggersFile);
    EXPECT_NE(VHSELoadTriggersOnly(*mManager, mPath), keseOK);
    EXPECT_EQ(SavedManager(), edited);
    // A save into a folder that is not there fails and says so.
    EXPECT_NE(VHSESaveTriggersOnly(*mManager, UString((mFolder.string() + "/none/").c_str())),
              keseOK);
}

} // namespace
