// Helpers of the builder tests: the texts of the civilization tables (category and level names)
// and a recording builder view with the builder's forms and controls, whose questions are
// answered as the test chooses.
#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "UResourceFile.h"
#include "VHCBUIListBox.h"
#include "VHCBView.h"

namespace VHCBTest {

// The category texts of the data root's tables (the built-in texts 8501, 8502 and 8505).
constexpr long kCivilizationCategoryTexts[] = {8501, 8502, 8505};

// The category texts and the level names 29717 to 29739 of the data root's tables, as the tests
// name them; the rest from the built-in table.
inline bool CivilizationTexts(long id, UWideString& text)
{
    // Built once, on the first call. The category keys come from kCivilizationCategoryTexts, so
    // the IDs are written down in one place only.
    static const std::map<long, const char*> texts = {{kCivilizationCategoryTexts[0], "Infantry"},
                                                      {kCivilizationCategoryTexts[1], "archers"},
                                                      {kCivilizationCategoryTexts[2], "Cavalry"},
                                                      {29717, "Speed"},
                                                      {29718, "attack"},
                                                      {29719, "Armor"}};
    const auto found = texts.find(id);
    if (found != texts.end()) {
        text = found->second;
        return true;
    }
    // The rest of the names are made from their number: 29720 gives "Level 4" and 29739, the last
    // one, "Level 23".
    if (id > 29719 && id <= 29716 + 23) {
        text = ("Level " + std::to_string(id - 29716)).c_str();
        return true;
    }
    // Any other ID is declined and the text is left as it was.
    return false;
}

// Puts the test texts in place for as long as the object lives. Use one at a time: the end sets
// the override to null and does not bring back an earlier one.
class CivilizationTextTable
{
public:
    CivilizationTextTable() : mPrevious(gResource)
    {
        UResourceFile::sStringOverride = &CivilizationTexts;
        gResource = &mTable;
    }
    ~CivilizationTextTable()
    {
        // The old pointer is put back before mTable is destroyed, so gResource does not point at a
        // dead table.
        gResource = mPrevious;
        UResourceFile::sStringOverride = nullptr;
    }
    CivilizationTextTable(const CivilizationTextTable&) = delete;
    CivilizationTextTable& operator=(const CivilizationTextTable&) = delete;

private:
    UResourceFile mTable;
    UResourceFile* mPrevious;
};

// The builder's forms as the tables make them; every call is recorded in mLog.
class RecordingView : public VHCBView
{
public:
    // The view is registered as the last step, when its forms and controls are filled in.
    RecordingView() : mAvailable(kVHCBAvailableList, this), mBought(kVHCBBoughtList, this)
    {
        mControls[kVHCBBuilderForm] = {kVHCBNameLabel,  kVHCBAvailableList, kVHCBBoughtList,
                                       kVHCBSpentLabel, kVHCBPointsCaption, kVHCBPointsLeftLabel,
                                       kVHCBPointsFrame};
        // An empty set is not the same as a missing form: this one can be pushed, but every
        // question about a control in it is answered with no.
        mControls[kVHCBMainGameForm] = {};
        mControls[kVHCBNameForm] = {kVHCBNameEdit};
        mControls[kVHCBSaveForm] = {kVHCBSaveFileList, kVHCBSaveFileEdit};
        mControls[kVHCBLoadForm] = {kVHCBLoadFileList};
        mControls[kVHCBChoiceForm] = {};
        VHCBSetView(this);
    }
    // Unregistered before the members go, so that the builder is not left with a view that is
    // being destroyed.
    ~RecordingView() override { VHCBSetView(nullptr); }
    RecordingView(const RecordingView&) = delete;
    RecordingView& operator=(const RecordingView&) = delete;

    bool PushForm(long form, std::function<void()> onOpen, std::function<void()> onClose) override
    {
        // Logged before the form is looked up, so a refused push appears in the log too.
        mLog.push_back("push " + std::to_string(form));
        if (mControls.count(form) == 0)
            return false;
        // The form is on the stack before onOpen runs, so GetTopForm already gives the new form
        // inside that callback.
        mStack.push_back({form, std::move(onClose)});
        if (onOpen)
            onOpen();
        return true;
    }
    void CloseTopForm() override
    {
        if (mStack.empty())
            return;
        mLog.push_back("close " + std::to_string(mStack.back().first));
        // The callback is moved out and its entry removed before it runs. It may then push or
        // close forms itself: the stack no longer holds the closed form, and a change to the
        // vector cannot destroy the function while it is running.
        std::function<void()> onClose = std::move(mStack.back().second);
        mStack.pop_back();
        if (onClose)
            onClose();
    }
    long GetTopForm() const override { return mStack.empty() ? -1 : mStack.back().first; }

    bool HasControl(long form, long control) const override
    {
        const auto found = mControls.find(form);
        return found != mControls.end() && found->second.count(control) != 0;
    }
    bool SetControlText(long form, long control, const UWideString& text) override
    {
        if (!HasControl(form, control))
            return false;
        mTexts[{form, control}] = text.GetText();
        return true;
    }
    bool GetControlText(long form, long control, UWideString& text) const override
    {
        if (!HasControl(form, control))
            return false;
        const auto found = mTexts.find({form, control});
        // A control that exists but was never given a text reads as empty and still succeeds; only
        // a missing control fails, and then the caller's text is untouched.
        text = found == mTexts.end() ? "" : found->second.c_str();
        return true;
    }
    bool SetDisplayMode(long form, long control, bool shown) override
    {
        if (!HasControl(form, control))
            return false;
        mShown[{form, control}] = shown;
        return true;
    }
    bool SetDisplayModeAt(long form, long position, bool shown) override
    {
        // Recorded even when the form is unknown, unlike SetDisplayMode, and the position is not
        // checked against anything.
        mShownAt[{form, position}] = shown;
        return mControls.count(form) != 0;
    }
    bool FocusEditBox(long form, long control) override
    {
        mLog.push_back("focus " + std::to_string(control));
        return HasControl(form, control);
    }
    VHCBUIListBox* GetUpgradeList(long form, long control) override
    {
        // Only the builder form has lists. mMissingLists lets a test play a form whose lists
        // cannot be found.
        if (form != kVHCBBuilderForm || mMissingLists)
            return nullptr;
        return control == kVHCBAvailableList ? &mAvailable
               : control == kVHCBBoughtList  ? &mBought
                                             : nullptr;
    }
    bool DrawListText(long control, long row, const UWideString& text, bool rightJustified,
                      const float colour[3]) override
    {
        // Of the three colour components only the third is kept, so rows that differ just in the
        // first two look alike to a test.
        mDrawn.push_back({control, row, text.GetText(), rightJustified, colour[2]});
        return true;
    }
    void SetListDirty(long control) override { ++mDirty[control]; }

    bool FillFileList(long form, long control, const UWideString& folder,
                      const char* extension) override
    {
        mLog.push_back("files " + std::to_string(control) + " " + folder.GetText() + " " +
                       extension);
        return HasControl(form, control);
    }
    bool GetSelectedFileName(long form, long control, UWideString& name) const override
    {
        if (!HasControl(form, control) || mSelectedFile.empty())
            return false;
        name = mSelectedFile.c_str();
        return true;
    }
    ESResult DeleteSelectedFile(long form, long control) override
    {
        // The attempt is logged with the selected name, whatever the result. mDeleteResult lets a
        // test make the deletion fail on a control that exists.
        mLog.push_back("delete " + std::to_string(control) + " " + mSelectedFile);
        return HasControl(form, control) ? mDeleteResult : keseNotFound;
    }

    void DisplayMessage(const UWideString& text) override { mMessages.push_back(text.GetText()); }
    void DisplayQuestion(const UWideString& text, std::function<void()> onYes) override
    {
        mQuestions.push_back(text.GetText());
        // The answer comes at once, inside the call, so the effects of a yes are complete when
        // DisplayQuestion returns. With mAnswerYes false the question is only recorded.
        if (mAnswerYes && onYes)
            onYes();
    }

    long LoadSound(const char* file) override
    {
        if (mMissingSound == file)
            return 0;
        // Numbers start at 1 because the count is raised first, which keeps 0 free to mean a
        // failed load; a failed load uses up no number.
        mLoadedSounds.insert(++mSoundCount);
        mSoundFiles[mSoundCount] = file;
        return mSoundCount;
    }
    // Recorded by file name, so tests need not know the numbers.
    void PlaySound(long sound) override { mPlayed.push_back(mSoundFiles[sound]); }
    // Only the loaded set shrinks, while the file name stays known. What is left in mLoadedSounds
    // at the end was never unloaded.
    void UnloadSound(long sound) override { mLoadedSounds.erase(sound); }

    void SetBuilderButtonBlinking(bool blinking) override { mBlinking.push_back(blinking); }

    std::string Text(long form, long control) const
    {
        const auto found = mTexts.find({form, control});
        return found == mTexts.end() ? std::string() : found->second;
    }

    struct Drawn
    {
        long mControl;
        long mRow;
        std::string mText;
        bool mRight;
        float mBlue;
    };

    VHCBUIListBox mAvailable;
    VHCBUIListBox mBought;
    std::map<long, std::set<long>> mControls;
    // The top form is at the back; each entry holds the form and what to run when it closes.
    std::vector<std::pair<long, std::function<void()>>> mStack;
    std::map<std::pair<long, long>, std::string> mTexts;
    std::map<std::pair<long, long>, bool> mShown;
    // Keyed by position in the form, where mShown is keyed by control, so the two never mix.
    std::map<std::pair<long, long>, bool> mShownAt;
    std::map<long, long> mDirty;
    std::vector<Drawn> mDrawn;
    std::vector<std::string> mLog;
    std::vector<std::string> mMessages;
    std::vector<std::string> mQuestions;
    std::vector<std::string> mPlayed;
    std::vector<bool> mBlinking;
    std::set<long> mLoadedSounds;
    std::map<long, std::string> mSoundFiles;
    std::string mSelectedFile;
    std::string mMissingSound;
    ESResult mDeleteResult = keseOK;
    long mSoundCount = 0;
    bool mAnswerYes = true;
    bool mMissingLists = false;
};

} // namespace VHCBTest
