/*
 * Fills a drop-down list with the names of the files that a search path finds for one pattern,
 * behind a fixed entry for no file. The constructor takes a reference to the path and builds the
 * list, and the destructor gives the reference back. Later selection compares the shown text, so a
 * name must be passed in its shortened form.
 */
#include "VHUIFileComboBox.h"

#include <set>
#include <string>

#include "FSPath.h"
#include "UILBString.h"
#include "UResourceFile.h"

VHUIFileComboBox::VHUIFileComboBox(FSPath* path, const UString& pattern, const unsigned long id,
                                   const uint64_t style, const std::vector<UWideString>& lines,
                                   GEFont* font, const GE2DPoint& topLeft,
                                   const unsigned long width, const unsigned long listHeight,
                                   UIForm* form, const unsigned long formSlot,
                                   const unsigned long maxChars, const unsigned long border)
    : UIComboBox(id, style, lines, font,
                 GERectangle::FromEdges(topLeft.x, topLeft.y,
                                        topLeft.x + static_cast<float>(width) - 1.0f,
                                        topLeft.y + 19.0f),
                 listHeight, form, formSlot, maxChars, border),
      mPath(path), mFileSpec(pattern)
{
    // The path may be null; the list then holds only the entry for no file.
    if (mPath != nullptr)
        mPath->Reference();
    CreateEntries();
}

VHUIFileComboBox::~VHUIFileComboBox()
{
    if (mPath != nullptr)
        mPath->Dereference();
}

void VHUIFileComboBox::CreateEntries()
{
    // Emptied first, so listing again does not repeat the old lines.
    DeleteAllEntries();
    // This text remains in use when there are no resources to read a translated one from.
    UWideString none("<NONE>");
    if (gResource != nullptr)
        gResource->GetString(kVHNoFileText, none);
    AppendLine(none);
    // The set gives the names in sorted order and drops duplicates.
    std::set<UString> names;
    if (mPath != nullptr)
        mPath->ListFiles(mFileSpec, names);
    for (const UString& name : names) {
        // For example "hills.bmp" has 9 characters and is listed as its first 5, "hills"; a name
        // of 4 characters or fewer becomes an empty line.
        const std::string text = name.GetText() != nullptr ? name.GetText() : "";
        AppendLine(UWideString(text.substr(0, text.size() > 4 ? text.size() - 4 : 0).c_str()));
    }
    SetCurrentSelection(0);
}

ESResult VHUIFileComboBox::SelectFile(const UWideString& name)
{
    const UILBString* const list = GetListBox();
    // A missing list box counts as zero lines, which leads to the not-found result below.
    const uint64_t count = list != nullptr ? list->GetLineCount() : 0;
    for (uint64_t i = 0; i < count; ++i)
        if (list->GetData(i) == name) {
            SetCurrentSelection(static_cast<int64_t>(i));
            return keseOK;
        }
    // Entry 0 is always the one for no file, since it is appended before the names.
    SetCurrentSelection(0);
    return keseNotFound;
}
