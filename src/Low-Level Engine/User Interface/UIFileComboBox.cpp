/*
 * Fills a combo box with the names of matching files and deletes the selected one from disk.
 * Search paths and extensions are set first, then CreateEntries lists the files through the
 * helpers shared with the file list box. The file vector runs parallel to the lines, so an index
 * into one is an index into the other.
 */
#include "UIFileComboBox.h"

#include "FSPath.h"
#include "UIFileListBox.h"
#include "UILBString.h"
#include "UIScrollBar.h"

namespace {

GERectangle FileComboRectangle(const GE2DPoint& location, const float width, const UIForm* form)
{
    return GERectangle::FromEdges(location.x, location.y, location.x + width,
                                  location.y + static_cast<float>(UIScrollBar::GetWidth(form)));
}

} // namespace

UIFileComboBox::UIFileComboBox(const unsigned long id, const uint64_t style,
                               const std::vector<UWideString>& lines, GEFont* const font,
                               const GE2DPoint& location, const float width,
                               const unsigned long listBoxHeight, UIForm* const form,
                               const unsigned long formIndex, const unsigned long maxChars,
                               const unsigned long borderThickness)
    : UIComboBox(id, style, std::vector<UWideString>(), font,
                 FileComboRectangle(location, width, form), listBoxHeight, form, formIndex,
                 maxChars, borderThickness)
{
    (void)lines;
}

UIFileComboBox::~UIFileComboBox()
{
    // Passing null releases the reference held on the search path.
    SetSearchPaths(nullptr);
}

void UIFileComboBox::SetSearchPaths(FSPath* const path)
{
    // The new path is referenced before the old one is released, so setting the same path again
    // never drops its last reference in between.
    if (path != nullptr)
        path->Reference();
    if (mSearchPaths != nullptr)
        mSearchPaths->Dereference();
    mSearchPaths = path;
}

void UIFileComboBox::CreateEntries(const uint64_t order)
{
    DeleteAllEntries();
    mFiles.clear();
    std::vector<FSFileSpec> files;
    UIListMatchingFiles(mSearchPaths, mExtensions, files);
    // Sorting reorders the files along with the lines, so the vector is stored only after this
    // call.
    const std::vector<UWideString> lines = UIFileLines(files, order, false);
    mFiles = std::move(files);
    AppendStringArray(lines);
}

ESResult UIFileComboBox::DeleteSelectedFile()
{
    if (mCurrentSelection < 0 || static_cast<uint64_t>(mCurrentSelection) >= mFiles.size())
        return kUINotHandled;
    FSFileSpec file(mFiles[static_cast<size_t>(mCurrentSelection)]);
    const ESResult result = file.Delete();
    if (result != keseOK)
        return result;
    // File and line leave under the same index: with A, B, C and selection 1, both lists become A,
    // C.
    mFiles.erase(mFiles.begin() + mCurrentSelection);
    DeleteLine(static_cast<uint64_t>(mCurrentSelection));
    return keseOK;
}
