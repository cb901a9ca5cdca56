// The civilization builder's view on a form manager of the data root's tables: the builder's forms
// open with their controls and their open and close actions, the texts, display modes and focus
// of their controls, the upgrade lists mirroring the builder's lines and drawn as the builder
// formats them on the recording rasterizer, the builder's selection rules on the list control,
// the file dialogs' lists, the questions' answers, the sounds without a sound manager and the
// builder button's state; and the builder's name dialog driven through the view.
#include "VHUICBView.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../Low-Level Engine/File System/FSTestFolder.h"
#include "FSFileSpec.h"
#include "FSPath.h"
#include "GERecordingRasterizer.h"
#include "SESoundManager.h"
#include "UIEditBox.h"
#include "UIFileListBox.h"
#include "UIForm.h"
#include "UIHotKey.h"
#include "VHCivBuilder.h"
#include "VHDbDataRoot.h"
#include "VHInterfaceRoot.h"
#include "VHUICBListBox.h"
#include "VHUIFError.h"
#include "VHUIFMainGame.h"
#include "VHUIManager.h"
#include "VHUserInterfaceTestSupport.h"

namespace {

// Exercises the builder's view against real toolkit forms and reads the effects back from the
// controls, the form stack, the trigger queue and the recorded drawing calls. The fixture loads
// generated tables into a manager, wraps it in the view and installs both as globals, so the
// CivBuilder functions act on the same forms that the tests inspect. Changes go in through the
// view, the builder's line lists or those functions. Passes of mUI are run between asking a
// question, answering it and checking its result. Teardown empties the form stack before the view
// and the manager go.
constexpr float kDarkBlue = 0.39f;

class VHUICBViewTest : public VHUserInterfaceTest
{
protected:
    // The order is fixed by what each step uses: the tables must be on disk before LoadDatabase
    // reads them through mPath, and the view is built on a manager that is already loaded.
    void SetUp() override
    {
        VHUserInterfaceTest::SetUp();
        VHInterfaceRoot::WriteInterfaceTables(mRoot);
        mPath = new FSPath();
        mPath->AddDirectory(FSFileSpec(mRoot.DataFolder()), false);
        mRasterizer.Activate();
        mManager = std::make_unique<VHUIManager>(&mRasterizer, 1, 0, UString("db\\"));
        mManager->SetScreenSize(640, 480);
        mManager->LoadDatabase(mPath, UString(""));
        // A plain pointer to what mManager owns, so teardown has to clear it before the manager is
        // destroyed.
        gUIManager = mManager.get();
        mView = std::make_unique<VHUICBView>(*mManager);
        VHCBSetView(mView.get());
    }
    void TearDown() override
    {
        // Forms are popped while the view and the fixture still exist, because the builder's close
        // action counts into mClosed. A test may end with forms open: the question test leaves a
        // message box over the builder.
        while (mManager->GetTopForm() != nullptr)
            mManager->Pop();
        mUI->RunPass();
        // The builder's global goes back to null before the view it points to is destroyed.
        VHCBSetView(nullptr);
        mView.reset();
        gUIManager = nullptr;
        // The rows are removed while there is still a manager to make the call on.
        mManager->RemoveDatabase();
        UIHotKey::DeleteHotKeys();
        mManager.reset();
        // The path is counted by reference, so the fixture gives up its own reference instead of
        // deleting the object.
        mPath->Dereference();
        VHUserInterfaceTest::TearDown();
    }

    UIForm* Form(long id) const { return mManager->GetFormByID(id); }
    // Gives null when the control is of another kind. The builder form itself must be in the
    // loaded tables, as its pointer is used unchecked.
    VHUICBListBox* ListControl(long id) const
    {
        return dynamic_cast<VHUICBListBox*>(
            Form(kVHCBBuilderForm)->GetControlById(static_cast<uint64_t>(id)));
    }
    // Returns what PushForm returns. The two counters tell a refused push from an accepted one: a
    // second call gives false and leaves mOpened at 1.
    bool OpenBuilder()
    {
        return mView->PushForm(
            kVHCBBuilderForm, [this] { ++mOpened; }, [this] { ++mClosed; });
    }
    // An upgrade line: category, name, base cost, id, extra cost, price and value text.
    static UWideString Upgrade(const char* category, const char* name, int id, int price,
                               const char* value)
    {
        // Joins seven fields with slashes, the base cost fixed at 150 and the extra cost at 40.
        // Infantry, Speed, id 1, price 120 and a value of 1.5% give "Infantry/Speed/150/1/40/120/
        // 1.5%". A slash inside a category or name would shift the fields after it.
        return UWideString((std::string(category) + "/" + name + "/150/" + std::to_string(id) +
                            "/40/" + std::to_string(price) + "/" + value)
                               .c_str());
    }
    // Copies the lines into standard strings, so that two lists compare by content and a failure
    // prints readable text.
    static std::vector<std::string> Texts(const std::vector<UWideString>& lines)
    {
        std::vector<std::string> texts;
        for (const UWideString& line : lines)
            texts.emplace_back(line.GetText());
        return texts;
    }

    VHDbDataRoot::DataRoot mRoot;
    FSPath* mPath = nullptr;
    GERecordingRasterizer mRasterizer;
    std::unique_ptr<VHUIManager> mManager;
    std::unique_ptr<VHUICBView> mView;
    int mOpened = 0;
    int mClosed = 0;
};

TEST_F(VHUICBViewTest, TheBuilderFormOpensWithItsControlsAndRunsItsActionsOnce)
{
    // -1 stands for an empty form stack, both before the first push and after the last close.
    EXPECT_EQ(mView->GetTopForm(), -1);
    EXPECT_FALSE(mView->HasControl(kVHCBBuilderForm, kVHCBNameLabel)) << "closed form";
    ASSERT_TRUE(OpenBuilder());
    EXPECT_EQ(mOpened, 1);
    EXPECT_EQ(mView->GetTopForm(), kVHCBBuilderForm);
    EXPECT_FALSE(OpenBuilder()) << "a form on the stack is not pushed again";
    EXPECT_EQ(mOpened, 1);
    EXPECT_FALSE(mView->PushForm(99, nullptr, nullptr)) << "no such form";

    // HasControl answers for open forms only, so these checks have to follow the push; the same
    // label was denied before it and is denied again after the close.
    for (const long control : {kVHCBNameLabel, kVHCBAvailableList, kVHCBBoughtList, kVHCBSpentLabel,
                               kVHCBPointsCaption, kVHCBPointsLeftLabel, kVHCBPointsFrame})
        EXPECT_TRUE(mView->HasControl(kVHCBBuilderForm, control)) << control;
    EXPECT_NE(mView->GetUpgradeList(kVHCBBuilderForm, kVHCBAvailableList), nullptr);
    EXPECT_NE(mView->GetUpgradeList(kVHCBBuilderForm, kVHCBBoughtList), nullptr);
    // The name label exists on the open form but is no upgrade list, so null here means the wrong
    // kind of control, not a missing one.
    EXPECT_EQ(mView->GetUpgradeList(kVHCBBuilderForm, kVHCBNameLabel), nullptr);

    // Texts of labels; the display modes by id and by position in the control list.
    EXPECT_TRUE(mView->SetControlText(kVHCBBuilderForm, kVHCBNameLabel, UWideString("Norse")));
    UWideString text;
    ASSERT_TRUE(mView->GetControlText(kVHCBBuilderForm, kVHCBNameLabel, text));
    EXPECT_STREQ(text.GetText(), "Norse");
    // Text can be set on a label but not on a list; the refusal comes back as false.
    EXPECT_FALSE(mView->SetControlText(kVHCBBuilderForm, kVHCBAvailableList, UWideString("x")));
    EXPECT_TRUE(mView->SetDisplayMode(kVHCBBuilderForm, kVHCBPointsFrame, false));
    EXPECT_EQ(Form(kVHCBBuilderForm)->GetControlById(kVHCBPointsFrame)->GetDisplayMode(), 0u);
    // These numbers are positions in the form's control list, not control ids, so the check reads
    // them with GetControl and not with GetControlById.
    for (const long position : {2L, 15L, 16L, 17L}) {
        ASSERT_TRUE(mView->SetDisplayModeAt(kVHCBBuilderForm, position, false)) << position;
        EXPECT_EQ(Form(kVHCBBuilderForm)
                      ->GetControl(static_cast<unsigned long>(position))
                      ->GetDisplayMode(),
                  0u)
            << position;
    }
    EXPECT_FALSE(mView->SetDisplayModeAt(kVHCBBuilderForm, 12, true)) << "an empty slot";

    mView->CloseTopForm();
    EXPECT_EQ(mClosed, 1);
    EXPECT_EQ(mView->GetTopForm(), -1);
    EXPECT_FALSE(mView->HasControl(kVHCBBuilderForm, kVHCBNameLabel));
    // With nothing left on the stack the call must be harmless, and the close action that already
    // ran must not run again.
    mView->CloseTopForm();
    EXPECT_EQ(mClosed, 1) << "closing an empty stack runs nothing";
}

TEST_F(VHUICBViewTest, EachDialogOpensOverTheBuilderWithItsControls)
{
    ASSERT_TRUE(OpenBuilder());
    const struct
    {
        long mForm;
        std::vector<long> mControls;
    } dialogs[] = {{kVHCBNameForm, {kVHCBNameEdit}},
                   {kVHCBSaveForm, {kVHCBSaveFileList, kVHCBSaveFileEdit}},
                   {kVHCBLoadForm, {kVHCBLoadFileList}}};
    for (const auto& dialog : dialogs) {
        // A dialog may be pushed without open and close actions; null stands for none.
        ASSERT_TRUE(mView->PushForm(dialog.mForm, nullptr, nullptr)) << dialog.mForm;
        EXPECT_EQ(mView->GetTopForm(), dialog.mForm);
        for (const long control : dialog.mControls)
            EXPECT_TRUE(mView->HasControl(dialog.mForm, control)) << control;
        // Closing takes off the top form alone, so the builder is on top again for the next
        // dialog.
        mView->CloseTopForm();
        EXPECT_EQ(mView->GetTopForm(), kVHCBBuilderForm) << dialog.mForm;
    }
    EXPECT_EQ(mClosed, 0) << "the dialogs' closing leaves the builder's action alone";
}

TEST_F(VHUICBViewTest, TheNameDialogShowsTheLabelsNameSelectedAndAcceptsTheTypedOne)
{
    ASSERT_TRUE(OpenBuilder());
    // The name is written to the builder form's label, and the dialog fills its edit box from
    // there. The builder form therefore has to be open first.
    CivBuilderSetName(UWideString("Norse"));
    ASSERT_EQ(CivBuilderShowNameDialog(), keseOK);
    ASSERT_EQ(mView->GetTopForm(), kVHCBNameForm);
    UIForm* const dialog = Form(kVHCBNameForm);
    auto* const box = dynamic_cast<UIEditBox*>(dialog->GetControlById(kVHCBNameEdit));
    ASSERT_NE(box, nullptr);
    EXPECT_STREQ(box->GetText().GetText(), "Norse");
    EXPECT_TRUE(box->GetHasSelection()) << "the whole name is selected";
    // The form keeps its focus as the index of a control, so the box has it when the two indexes
    // agree.
    EXPECT_EQ(dialog->GetTabIndex(), box->GetFormIndex()) << "the box has the focus";

    // An empty name keeps the dialog; a typed one goes to the label and closes it.
    box->SetText(UWideString(""));
    // The refusal is reported as keseNotFound, and the dialog staying on top lets the same box be
    // used for the next try.
    EXPECT_EQ(CivBuilderAcceptName(), keseNotFound);
    EXPECT_EQ(mView->GetTopForm(), kVHCBNameForm);
    box->SetText(UWideString("Vikings"));
    EXPECT_EQ(CivBuilderAcceptName(), keseOK);
    EXPECT_EQ(mView->GetTopForm(), kVHCBBuilderForm);
    UWideString name;
    ASSERT_TRUE(CivBuilderGetName(name));
    EXPECT_STREQ(name.GetText(), "Vikings");
}

TEST_F(VHUICBViewTest, TheListControlHoldsTheBuildersLinesAfterEveryChange)
{
    ASSERT_TRUE(OpenBuilder());
    VHCBUIListBox* const lines = mView->GetUpgradeList(kVHCBBuilderForm, kVHCBAvailableList);
    VHUICBListBox* const control = ListControl(kVHCBAvailableList);
    ASSERT_NE(lines, nullptr);
    ASSERT_NE(control, nullptr);
    // The categories come mixed on purpose: both Infantry upgrades must end up under one heading,
    // giving two headings and three upgrades.
    lines->AddLine(Upgrade("Infantry", "Speed", 1, 120, "  1.5%"));
    lines->AddLine(Upgrade("Cavalry", "Armor", 4, 90, "  3.0%"));
    lines->AddLine(Upgrade("Infantry", "Attack", 2, 80, "  2.0%"));
    EXPECT_EQ(Texts(control->GetDataArray()), Texts(lines->GetLines()));
    ASSERT_EQ(lines->GetNumLines(), 5) << "two headings and three upgrades";
    long index = -1;
    // The upgrade is looked up by its id, since sorting decides at which line it stands.
    ASSERT_EQ(lines->FindUpgrade(4, index), keseOK);
    // Cavalry has only this upgrade, so its heading leaves with it and five lines become three.
    lines->DeleteLine(index);
    EXPECT_EQ(Texts(control->GetDataArray()), Texts(lines->GetLines()));
    EXPECT_EQ(control->GetLineCount(), 3u) << "the emptied heading went with its line";
    lines->DeleteAllEntries();
    // Adding a whole array is another way into the list and must reach the control just as single
    // lines do.
    lines->AppendStringArray({Upgrade("Infantry", "Speed", 1, 120, "  1.5%")});
    EXPECT_EQ(Texts(control->GetDataArray()), Texts(lines->GetLines()));
}

TEST_F(VHUICBViewTest, TheControlsSelectionFollowsTheBuildersRules)
{
    ASSERT_TRUE(OpenBuilder());
    VHCBUIListBox* const lines = mView->GetUpgradeList(kVHCBBuilderForm, kVHCBAvailableList);
    VHUICBListBox* const control = ListControl(kVHCBAvailableList);
    ASSERT_NE(control, nullptr);
    // Line 0 "Infantry" heading, 1 Attack, 2 Speed.
    lines->AddLine(Upgrade("Infantry", "Speed", 1, 120, "  1.5%"));
    lines->AddLine(Upgrade("Infantry", "Attack", 2, 80, "  2.0%"));
    struct Case
    {
        const char* mName;
        bool mAccepts;
        uint64_t mIndex;
        long mSelected; // -1: none
        size_t mTriggers;
    };
    const Case cases[] = {
        {"a heading is passed over", true, 0, -1, 0},
        {"an upgrade is selected", true, 2, 2, 1},
        {"the same line again fires nothing", true, 2, 2, 0},
        {"a heading keeps the upgrade", true, 0, 2, 0},
        {"another upgrade", true, 1, 1, 1},
        {"past the end", true, 9, 1, 0},
        {"a list refusing selection keeps none", false, 2, -1, 0},
    };
    for (const Case& c : cases) {
        lines->SetAcceptsSelection(c.mAccepts);
        // The queue is not emptied between cases, so each case counts only the triggers added
        // since this point.
        const size_t before = mManager->GetQueuedTriggerCount();
        control->ChangeSelectionIndex(c.mIndex, true, false);
        uint64_t selected = 0;
        const bool has = control->GetCurrentSelection(selected) == keseOK;
        EXPECT_EQ(has ? static_cast<long>(selected) : -1L, c.mSelected) << c.mName;
        long builders = -1;
        // The builder's own selection may rest on a heading, which counts as none here. The index
        // is looked at only after the call has succeeded in filling it.
        const bool builderHas =
            lines->GetCurrentSelection(builders) == keseOK && lines->IsUpgradeAt(builders);
        EXPECT_EQ(builderHas ? builders : -1L, c.mSelected) << c.mName;
        EXPECT_EQ(mManager->GetQueuedTriggerCount() - before, c.mTriggers) << c.mName;
    }
}

TEST_F(VHUICBViewTest, EachRowIsDrawnAsTheBuilderFormatsIt)
{
    ASSERT_TRUE(OpenBuilder());
    VHCBUIListBox* const lines = mView->GetUpgradeList(kVHCBBuilderForm, kVHCBBoughtList);
    VHUICBListBox* const control = ListControl(kVHCBBoughtList);
    ASSERT_NE(control, nullptr);
    lines->AddLine(Upgrade("Infantry", "Speed", 1, 120, "  1.5%"));
    lines->AddLine(Upgrade("Infantry", "Attack", 2, 80, "  2.0%"));
    lines->SetCategoryColour(0.25f, 0.5f, 0.75f);
    control->CopyData();
    // Drops what was recorded earlier, so the calls compared below come from this one drawing.
    mRasterizer.ClearCalls();
    control->DrawTextA();
    const GERectangle& area = control->GetCopyTextRectangle();
    const float height = static_cast<float>(control->GetLineHeight());
    struct Row
    {
        const char* mText;
        long mRow;
        bool mRight;
        GEColor mColour;
    };
    const GEColor black{0.0f, 0.0f, 0.0f};
    const GEColor blue{0.0f, 0.0f, kDarkBlue};
    // A heading draws one text in the category colour. An upgrade draws two on the same row: value
    // and name at the left in black, the price at the right in dark blue. One heading and two
    // upgrades make five calls, with Attack sorted before Speed.
    const Row expected[] = {
        {"Infantry", 0, false, {0.25f, 0.5f, 0.75f}},
        {"         2.0% Attack", 1, false, black},
        {"80  ", 1, true, blue},
        {"         1.5% Speed", 2, false, black},
        {"120  ", 2, true, blue},
    };
    const std::vector<const GERecordedCall*> calls = mRasterizer.Calls("Draw(GEText, clip)");
    ASSERT_EQ(calls.size(), std::size(expected));
    for (size_t i = 0; i < calls.size(); ++i) {
        const Row& row = expected[i];
        const GERecordedCall& call = *calls[i];
        SCOPED_TRACE(row.mText);
        EXPECT_EQ(call.mText, row.mText);
        // Rows are stacked from the top of the text area: row 2 starts two line heights below it.
        const float top = area.top + static_cast<float>(row.mRow) * height;
        EXPECT_FLOAT_EQ(call.mRectangle.top, top);
        EXPECT_FLOAT_EQ(call.mRectangle.left, area.left);
        EXPECT_EQ(call.mAlignment, row.mRight ? kGETextRight : kGETextLeft);
        // A right-aligned text is placed by its right end, so its location is the area's right
        // edge, while its rectangle still begins at the left edge.
        EXPECT_FLOAT_EQ(call.mLocation.x, row.mRight ? area.right : area.left);
        EXPECT_FLOAT_EQ(call.mColor.red, row.mColour.red);
        EXPECT_FLOAT_EQ(call.mColor.green, row.mColour.green);
        EXPECT_FLOAT_EQ(call.mColor.blue, row.mColour.blue);
    }

    // Without prices only the left texts are drawn; a line without its fields ends the drawing.
    lines->SetShowsPrices(false);
    // This line has five fields instead of seven. It sorts between Attack and Speed, so the
    // drawing stops after Attack and Speed is never reached.
    lines->AddLine(UWideString("Infantry/Broken/1/3/40"));
    control->CopyData();
    mRasterizer.ClearCalls();
    EXPECT_NE(control->DrawTextA(), keseOK);
    std::vector<std::string> drawn;
    for (const GERecordedCall* const call : mRasterizer.Calls("Draw(GEText, clip)"))
        drawn.push_back(call->mText);
    EXPECT_EQ(drawn, (std::vector<std::string>{"Infantry", "         2.0% Attack"}));
}

TEST_F(VHUICBViewTest, TheFileListsListTheFoldersCivilizationsAndDeleteTheSelectedOne)
{
    FSTestFolder folder;
    // The startup volume and directory are globals; they are kept here and put back at the end, so
    // that later tests do not look in this test's folder.
    const UString volume = gStartupVolume;
    const UString directory = gStartupDirectory;
    FSInitialize(folder.GameFolder());
    folder.MakeFolder("Users/default/Civilizations");
    // Written out of order and with a file of another extension, so the list has to both sort and
    // filter.
    for (const char* name : {"b.civ", "a.civ", "notes.txt"})
        folder.WriteNative(std::string("Users/default/Civilizations/") + name, {1, 2, 3});

    ASSERT_TRUE(OpenBuilder());
    ASSERT_TRUE(mView->PushForm(kVHCBLoadForm, nullptr, nullptr));
    const UWideString where("Users\\default\\Civilizations\\");
    // The name edit box belongs to another dialog, so there is no file list to fill under this id
    // and the call fails.
    EXPECT_FALSE(mView->FillFileList(kVHCBLoadForm, kVHCBNameEdit, where, ".civ"));
    ASSERT_TRUE(mView->FillFileList(kVHCBLoadForm, kVHCBLoadFileList, where, ".civ"));
    auto* const box =
        dynamic_cast<UIFileListBox*>(Form(kVHCBLoadForm)->GetControlById(kVHCBLoadFileList));
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->GetLineCount(), 2u) << "the .civ files, in order";
    UWideString name;
    // A freshly filled list has no selection, so there is neither a name to give nor a file to
    // delete.
    EXPECT_FALSE(mView->GetSelectedFileName(kVHCBLoadForm, kVHCBLoadFileList, name));
    EXPECT_EQ(mView->DeleteSelectedFile(kVHCBLoadForm, kVHCBLoadFileList), kUINoSelection);
    // Index 1 is b.civ, as a.civ sorts first.
    box->ChangeSelectionIndex(1, false, false);
    ASSERT_TRUE(mView->GetSelectedFileName(kVHCBLoadForm, kVHCBLoadFileList, name));
    const std::string chosen = name.GetText();
    // Either form of the name is accepted, with or without its extension.
    EXPECT_TRUE(chosen == "b.civ" || chosen == "b") << chosen;
    EXPECT_EQ(mView->DeleteSelectedFile(kVHCBLoadForm, kVHCBLoadFileList), keseOK);
    // The file must be gone from the disk, not just from the list. Each file was written with
    // three bytes, so a size of 3 shows that the other was left alone.
    EXPECT_TRUE(folder.ReadNative("Users/default/Civilizations/b.civ").empty());
    EXPECT_EQ(folder.ReadNative("Users/default/Civilizations/a.civ").size(), 3u);
    // Filling again lists what is left.
    ASSERT_TRUE(mView->FillFileList(kVHCBLoadForm, kVHCBLoadFileList, where, ".civ"));
    EXPECT_EQ(box->GetLineCount(), 1u);
    mView->CloseTopForm();
    gStartupVolume = volume;
    gStartupDirectory = directory;
}

TEST_F(VHUICBViewTest, AQuestionRunsItsYesActionOnceOnlyWhenAnsweredYes)
{
    ASSERT_TRUE(OpenBuilder());
    const struct
    {
        const char* mName;
        unsigned long mButton;
        int mYes;
    } cases[] = {{"yes", 0, 1}, {"no", 1, 0}};
    for (const auto& c : cases) {
        // The action holds a reference to this local, so it has to be finished with before the
        // iteration ends.
        int yes = 0;
        mView->DisplayQuestion(UWideString("Sure?"), [&yes] { ++yes; });
        // The box is looked for only after a pass, and its answer is likewise checked only after
        // the pass that follows the press.
        mUI->RunPass();
        auto* const box = dynamic_cast<VHUIFError*>(mManager->GetTopForm());
        ASSERT_NE(box, nullptr) << c.mName;
        EXPECT_STREQ(box->GetText().GetText(), "Sure?");
        // Button 0 answers yes and button 1 no; both close the box and uncover the builder form.
        box->Press(c.mButton);
        mUI->RunPass();
        EXPECT_EQ(yes, c.mYes) << c.mName;
        EXPECT_EQ(mView->GetTopForm(), kVHCBBuilderForm) << c.mName;
        mUI->RunPass();
        EXPECT_EQ(yes, c.mYes) << c.mName << ": once";
    }
    mView->DisplayMessage(UWideString("Error Deleting File"));
    mUI->RunPass();
    auto* const box = dynamic_cast<VHUIFError*>(mManager->GetTopForm());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetKind(), VHUIFErrorKind::kMessage);
    EXPECT_STREQ(box->GetText().GetText(), "Error Deleting File");
}

TEST_F(VHUICBViewTest, WithoutASoundManagerTheSoundsLoadSilently)
{
    // The rest of the test means something only while no sound manager exists.
    ASSERT_EQ(gSoundManager, nullptr);
    const long sound = mView->LoadSound("sounds\\button1.wav");
    // A handle other than 0 counts as success even when nothing can be played, and playing or
    // unloading it must then do nothing harmful. 0 is kept for failure, as with the null name
    // below.
    EXPECT_NE(sound, 0) << "the builder opens in a program without sound";
    mView->PlaySound(sound);
    mView->UnloadSound(sound);
    EXPECT_EQ(mView->LoadSound(nullptr), 0);
}

TEST_F(VHUICBViewTest, TheBuilderButtonsStateGoesToTheMainGameForm)
{
    // The form is fetched from the loaded tables and is never pushed, so the state must reach it
    // even while it is not on the stack.
    auto* const game = dynamic_cast<VHUIFMainGame*>(Form(11));
    ASSERT_NE(game, nullptr);
    // Going on, off and on again shows that the flag follows the argument both ways and does not
    // stick once set.
    for (const bool blinking : {true, false, true}) {
        mView->SetBuilderButtonBlinking(blinking);
        EXPECT_EQ(game->mCivBuilderBlinking, blinking);
    }
}

} // namespace
