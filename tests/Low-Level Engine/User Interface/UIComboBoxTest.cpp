// Combo boxes on the standard controls' form: the parts' layout, the list opening below or above,
// the release-seen rule of the mouse, the edit style's AddString and the keyboard; and the file
// list and file combo boxes over the data root's save folders (extension rule, order, deletion of
// exactly the listed file).
#include "UIComboBox.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <string>
#include <vector>

#include "FSPath.h"
#include "UIButton.h"
#include "UIEditBox.h"
#include "UIFileComboBox.h"
#include "UIFileListBox.h"
#include "UILBString.h"
#include "UITestControlForm.h"
#include "UITextLabel.h"
#include "VHDbDataRoot.h"
#include "VHInterfaceRoot.h"

namespace {

// Tests combo boxes by mouse, key and direct calls, and file lists and file combos against real
// files on disk. The combo fixture builds one five-line combo in slot 0 of a form with a 640 by
// 480 screen; the tests open its list and read the parts, the selection and the shown text. The
// file fixture fills two save folders and joins them in one search path that the lists share. A
// file list needs its path and extensions before CreateEntries, and files written after that call
// are not in its lines until the next one. Texts, Narrow and Lines convert between the engine's
// strings and standard ones.
std::vector<UWideString> Texts(std::initializer_list<const char*> texts)
{
    std::vector<UWideString> lines;
    for (const char* const text : texts)
        lines.emplace_back(text);
    return lines;
}

// Gives a standard string, which compares with a literal by content and not by pointer.
std::string Narrow(const UWideString& text)
{
    return text.GetText();
}

class UIComboBoxTest : public UIControlFormTest
{
protected:
    // Runs before the base fixture's members are destroyed, so the controls go while their form
    // still exists.
    ~UIComboBoxTest() override { Clear(); }
    // A combo of five lines, 20 pixels high, at `top`, whose list may take 200 pixels.
    UIComboBox& Combo(float top, uint64_t style = kUIComboLabelStyle)
    {
        UIComboBox& combo = Make<UIComboBox>(
            "combo", 9, style, Texts({"one", "two", "three", "four", "five"}), Font(),
            GERectangle::FromEdges(100.0f, top, 300.0f, top + 20.0f), 200, &mForm, 0, 32, 1);
        // The screen height bounds the room for the open list; with 480 rows the last usable one
        // is 479.
        mForm.SetScreenSize(640, 480);
        return combo;
    }
};

TEST_F(UIComboBoxTest, ThePartsSitInTheRectangleAndTheFirstLineIsShown)
{
    UIComboBox& combo = Combo(100.0f);
    const GERectangle& button = combo.GetDropButton()->GetRectangle();
    // The button takes the right 20 of the 200 pixels. The text part ends one pixel before it, at
    // 279, and one pixel above the combo's bottom, at 119.
    EXPECT_EQ(button, GERectangle::FromEdges(280.0f, 100.0f, 300.0f, 120.0f));
    EXPECT_EQ(combo.GetTextControl()->GetRectangle(),
              GERectangle::FromEdges(100.0f, 100.0f, 279.0f, 119.0f));
    EXPECT_EQ(combo.GetRectangle(), GERectangle::FromEdges(100.0f, 100.0f, 300.0f, 120.0f));
    // The first line is selected from the start, without any choice being made.
    EXPECT_EQ(combo.GetCurrentSelection(), 0);
    EXPECT_EQ(Narrow(combo.GetShownText()), "one");
    EXPECT_NE(combo.GetDropButton()->GetNormalBitmap(), nullptr);
}

TEST_F(UIComboBoxTest, TheListOpensBelowAboveOrShortenedByTheRoomOnTheScreen)
{
    struct PlaceCase
    {
        const char* mName;
        float mTop;
        bool mAbove;
    };
    // A box at 100 ends at 120 and leaves 360 pixels below it, more than the 200 the list may
    // take. A box at 440 ends at 460 with 20 pixels left, so the list goes above.
    const PlaceCase cases[] = {
        {"room below", 100.0f, false},
        {"more room above", 440.0f, true},
        {"little room either way, more below", 230.0f, false},
    };
    for (const PlaceCase& c : cases) {
        UIComboBox& combo = Combo(c.mTop);
        combo.OpenListBox();
        ASSERT_TRUE(combo.GetListBoxOpen()) << c.mName;
        EXPECT_EQ(combo.GetListOpensAbove(), c.mAbove) << c.mName;
        const GERectangle& list = combo.GetListBox()->GetRectangle();
        const GERectangle& box = combo.GetTextControl()->GetRectangle();
        // The height that shows the whole list: five lines, the border at the top and bottom, and
        // one pixel. It serves as an upper limit, since a list may be shortened.
        const float wanted = static_cast<float>(5 * combo.GetListBox()->GetLineHeight()) +
                             2.0f * combo.GetListBox()->GetLayoutBorder() + 1.0f;
        if (c.mAbove) {
            EXPECT_FLOAT_EQ(list.bottom, box.top - 1.0f) << c.mName;
            // The open list counts as part of the combo: its rectangle grows up to the list's top.
            EXPECT_EQ(combo.GetRectangle().top, list.top) << c.mName;
        } else {
            EXPECT_FLOAT_EQ(list.top, box.bottom + 1.0f) << c.mName;
            EXPECT_LE(list.bottom, 479.0f) << c.mName;
        }
        EXPECT_LE(list.bottom - list.top, std::floor(wanted)) << c.mName;
        // While the list is open the combo is the form's popup; closing must give that place back,
        // or the form would go on treating a closed combo as its popup.
        EXPECT_EQ(mForm.GetPopup(), &combo) << c.mName;
        combo.CloseListBox();
        EXPECT_EQ(mForm.GetPopup(), nullptr) << c.mName;
        // The list was opened and closed by direct calls and not by mouse steps, so the queued
        // triggers are worked by hand before the log is read: 1005 for opening, 1006 for closing.
        mManager.ProcessAllEventsForForm(&mForm);
        EXPECT_EQ(TakeLog(), (std::vector<std::string>{"combo 1005", "combo 1006"})) << c.mName;
        // The next round builds its combo in slot 0 again, so this one has to go first; `combo`
        // must not be used after this.
        Clear();
    }
}

TEST_F(UIComboBoxTest, AReleaseOnTheButtonKeepsTheListOpenAndAPressOutsideClosesIt)
{
    UIComboBox& combo = Combo(100.0f);
    const GE2DPoint button(290.0f, 110.0f);
    Left(true, button);
    EXPECT_TRUE(combo.GetListBoxOpen());
    // The capture lets the combo see a press far outside its rectangle, which it needs in order to
    // close. It must survive the release of the press that opened the list.
    EXPECT_EQ(mForm.GetMouseCaptured(), &combo);
    Left(false, button);
    EXPECT_TRUE(combo.GetListBoxOpen());
    EXPECT_EQ(mForm.GetMouseCaptured(), &combo);
    // Down moves the list's highlight; a press outside closes without a choice.
    combo.GetListBox()->ChangeSelectionIndex(3, false, false);
    // The point lies well right of the combo, whose right edge is at 300, so this press hits
    // neither the box nor the list.
    Left(true, GE2DPoint(600.0f, 400.0f));
    EXPECT_FALSE(combo.GetListBoxOpen());
    Left(false, GE2DPoint(600.0f, 400.0f));
    EXPECT_EQ(Narrow(combo.GetShownText()), "one");
    uint64_t highlighted = 9;
    combo.GetListBox()->GetCurrentSelection(highlighted);
    EXPECT_EQ(highlighted, 0u);
    // Opened again, a release on a line chooses it.
    Left(true, button);
    Left(false, button);
    const GERectangle& list = combo.GetListBox()->GetTextRectangle();
    const float row = static_cast<float>(combo.GetListBox()->GetLineHeight());
    const GE2DPoint third(list.left + 5.0f, list.top + 2.5f * row);
    // The pointer first reaches the line with no button down, as a user's would, and then the
    // press and release follow there.
    Pass(third);
    Left(true, third);
    Left(false, third);
    EXPECT_FALSE(combo.GetListBoxOpen());
    EXPECT_EQ(Narrow(combo.GetShownText()), "three");
    EXPECT_EQ(combo.GetCurrentSelection(), 2);
}

TEST_F(UIComboBoxTest, AnEditStyleComboAddsItsTextOnce)
{
    // Style 0, without the label style, gives the combo an edit box.
    UIComboBox& combo = Combo(100.0f, 0);
    ASSERT_NE(combo.GetEditBox(), nullptr);
    struct AddCase
    {
        const char* mText;
        ESResult mResult;
        uint64_t mLines;
        uint64_t mSelected;
    };
    // The cases share one combo and build on each other. "three" exists and is selected at index
    // 2; "six" is new, makes six lines and lands at index 0; the empty text is refused and leaves
    // the six lines and the selection of the case before.
    const AddCase cases[] = {
        {"three", keseOK, 5, 2}, {"six", kUIComboAdded, 6, 0}, {"", kUINotHandled, 6, 0}};
    for (const AddCase& c : cases) {
        combo.GetEditBox()->SetText(UWideString(c.mText));
        EXPECT_EQ(combo.AddString(), c.mResult) << c.mText;
        EXPECT_EQ(combo.GetListBox()->GetLineCount(), c.mLines) << c.mText;
        uint64_t selected = 99;
        combo.GetListBox()->GetCurrentSelection(selected);
        EXPECT_EQ(selected, c.mSelected) << c.mText;
    }
    EXPECT_EQ(Narrow(combo.GetListBox()->GetData(0)), "six");
}

TEST_F(UIComboBoxTest, DownOpensTheListAndEnterTakesTheHighlightedLine)
{
    UIComboBox& combo = Combo(100.0f);
    mForm.SetTabbingOn(true);
    // Tab stop 0 is the combo's slot. Tabbing is switched on and the stop set before TabbedTo, so
    // that the keys below go to the combo.
    mForm.SetTabStop(0);
    combo.TabbedTo();
    Key(208, true);
    EXPECT_TRUE(combo.GetListBoxOpen());
    Key(208, false);
    Key(208, true);
    Key(208, false);
    // The box already shows the highlighted line while the list is still open; Enter then closes
    // the list and keeps that line.
    EXPECT_EQ(Narrow(combo.GetShownText()), "two");
    Key(28, true);
    EXPECT_FALSE(combo.GetListBoxOpen());
    Key(28, false);
    EXPECT_EQ(combo.GetCurrentSelection(), 1);
}

// The file lists over the save folders of the data root.
class UIFileListTest : public UIControlFormTest
{
protected:
    // The folders are written before the path names them. Their order matters: Saves comes first,
    // and both the unsorted listing and the order of equal lines follow it.
    UIFileListTest()
    {
        VHInterfaceRoot::WriteFileListFolders(mRoot);
        mPath = new FSPath();
        mPath->AddDirectory(FSFileSpec(mRoot.GameFolder("Saves\\")), true);
        mPath->AddDirectory(FSFileSpec(mRoot.GameFolder("Saves2\\")), true);
    }
    // The controls that were given the path go first, then the fixture drops its own reference.
    // The path is reference-counted and so is not deleted directly.
    ~UIFileListTest() override
    {
        Clear();
        mPath->Dereference();
    }
    // The folder a line's file lies in, upper-cased.
    static std::string Folder(const FSFileSpec* file)
    {
        // A null file gives an empty folder name, so the searches in the tests fail as an
        // expectation and not as a crash.
        std::string folder = file != nullptr ? file->GetDirectory().GetText() : "";
        for (char& c : folder)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return folder;
    }
    bool Exists(const std::string& name) const
    {
        // Looks at the disk itself and not at the list, so a line removed without its file being
        // deleted would be noticed.
        return std::ifstream(mRoot.mNative + "/" + name).good();
    }
    // Leaves CreateEntries to the test, which chooses sorted (1) or folder order (0) and can write
    // more files first.
    UIFileListBox& List()
    {
        UIFileListBox& list =
            Make<UIFileListBox>("files", 4, Font(), false,
                                GERectangle::FromEdges(10.0f, 10.0f, 300.0f, 200.0f), &mForm, 0, 1);
        list.SetSearchPaths(mPath);
        list.AddExtension(UString(".sav"));
        list.AddExtension(UString(".scn"));
        return list;
    }
    static std::vector<std::string> Lines(const UILBString& list)
    {
        std::vector<std::string> lines;
        for (const UWideString& line : list.GetDataArray())
            lines.push_back(line.GetText());
        return lines;
    }

    VHDbDataRoot::Folder mRoot;
    FSPath* mPath = nullptr;
};

TEST_F(UIFileListTest, OnlyExactExtensionsOfFilesAreListedOncePerFolder)
{
    UIFileListBox& list = List();
    list.CreateEntries(1);
    // b.SAV differs in case, c.txt in extension; the sub-folder old.sav is no file.
    EXPECT_EQ(Lines(list), (std::vector<std::string>{"a", "a"}));
    // The folders' order without sorting: Saves first.
    list.CreateEntries(0);
    // Stops here if the count is wrong, since the lines below are read by index.
    ASSERT_EQ(list.GetLineCount(), 2u);
    // The trailing backslash keeps "SAVES\" from matching "SAVES2\".
    EXPECT_NE(Folder(list.GetFile(0)).find("SAVES\\"), std::string::npos);
    EXPECT_NE(Folder(list.GetFile(1)).find("SAVES2\\"), std::string::npos);
}

TEST_F(UIFileListTest, SortingIgnoresCaseKeepsEqualLinesInFolderOrderAndEachLineItsFile)
{
    mRoot.Write("Saves/b.scn", "b");
    mRoot.Write("Saves/C.sav", "c");
    mRoot.Write("Saves2/B.sav", "b");
    mRoot.Write("Saves2/A0.scn", "a");
    UIFileListBox& list = List();
    list.CreateEntries(1);
    // "b" and "B" compare equal: the one of the first folder stays first.
    ASSERT_EQ(Lines(list), (std::vector<std::string>{"a", "a", "A0", "b", "B", "C"}));
    // Each line keeps the file it was listed from: its folder and its name.
    const std::vector<std::string> files = {"SAVES\\A.SAV", "SAVES2\\A.SAV", "SAVES2\\A0.SCN",
                                            "SAVES\\B.SCN", "SAVES2\\B.SAV", "SAVES\\C.SAV"};
    for (uint64_t line = 0; line < files.size(); ++line) {
        std::string folder = Folder(list.GetFile(line));
        // Removes the trailing backslash so that rfind meets the one before the folder's own name:
        // "...\SAVES\" becomes "...\SAVES", and the part after the last backslash is "SAVES".
        folder.pop_back();
        std::string name =
            folder.substr(folder.rfind('\\') + 1) + "\\" + list.GetFile(line)->GetFile().GetText();
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        EXPECT_EQ(name, files[line]) << line;
    }
}

TEST_F(UIFileListTest, DeletingRemovesExactlyTheListedFileAndItsLine)
{
    // Gives a third line that also reads "a", so the text of a line cannot tell which file would
    // be deleted.
    mRoot.Write("Saves/a.scn", "scenario");
    UIFileListBox& list = List();
    list.CreateEntries(1);
    // Without a selection nothing is touched.
    EXPECT_EQ(list.DeleteSelectedFile(), kUINoSelection);
    ASSERT_EQ(Lines(list), (std::vector<std::string>{"a", "a", "a"}));
    // The line of a.scn (the listing order of one folder is the platform's; find it).
    uint64_t scenario = 99;
    for (uint64_t line = 0; line < list.GetLineCount(); ++line)
        if (std::string(list.GetFile(line)->GetFile().GetText()) == "a.scn")
            scenario = line;
    ASSERT_LT(scenario, 3u);
    list.ChangeSelectionIndex(scenario, false, false);
    EXPECT_EQ(list.DeleteSelectedFile(), keseOK);
    EXPECT_FALSE(Exists("Saves/a.scn"));
    // The files of the same name, in this folder and in the other, must survive.
    EXPECT_TRUE(Exists("Saves/a.sav"));
    EXPECT_TRUE(Exists("Saves2/a.sav"));
    EXPECT_EQ(list.GetLineCount(), 2u);
    // A file gone meanwhile fails and its line stays.
    mRoot.Remove("Saves2/a.sav");
    uint64_t second = 99;
    for (uint64_t line = 0; line < list.GetLineCount(); ++line)
        if (Folder(list.GetFile(line)).find("SAVES2") != std::string::npos)
            second = line;
    ASSERT_LT(second, 2u);
    list.ChangeSelectionIndex(second, false, false);
    // Any result but success will do here; what counts is that the line stays.
    EXPECT_NE(list.DeleteSelectedFile(), keseOK);
    EXPECT_EQ(list.GetLineCount(), 2u);
    EXPECT_TRUE(Exists("Saves/a.sav"));
}

TEST_F(UIFileListTest, AFileComboShowsWholeNamesAndDeletesTheShownFile)
{
    UIFileComboBox& combo =
        Make<UIFileComboBox>("files", 5, kUIComboLabelStyle, std::vector<UWideString>(), Font(),
                             GE2DPoint(10.0f, 10.0f), 200.0f, 150, &mForm, 0, 32, 1);
    // With no file listed yet the combo answers kUINotHandled, where the list box answers
    // kUINoSelection.
    EXPECT_EQ(combo.DeleteSelectedFile(), kUINotHandled);
    combo.SetSearchPaths(mPath);
    combo.AddExtension(UString(".sav"));
    combo.CreateEntries(1);
    EXPECT_EQ(Lines(*combo.GetListBox()), (std::vector<std::string>{"a.sav", "a.sav"}));
    combo.SetCurrentSelection(1);
    EXPECT_EQ(combo.DeleteSelectedFile(), keseOK);
    EXPECT_EQ(combo.GetListBox()->GetLineCount(), 1u);
    // Two bools differ just when one is true, so exactly one of the two files is left; which one
    // is left open.
    EXPECT_NE(Exists("Saves/a.sav"), Exists("Saves2/a.sav"));
}

} // namespace
