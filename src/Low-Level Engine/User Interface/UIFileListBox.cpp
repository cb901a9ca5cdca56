/*
 * Finds files by extension in the folders of a search path, turns them into display lines, and
 * keeps a list box whose lines remember their files. CreateEntries runs the two free functions in
 * turn: one collects the files, the other names and sorts them. The overridden line operations
 * change the file vector together with the base class's lines, so that a selected index still
 * leads to the right file when it is deleted.
 */
#include "UIFileListBox.h"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <string>

#include "FSPath.h"

void UIListMatchingFiles(FSPath* const path, const std::vector<UString>& extensions,
                         std::vector<FSFileSpec>& files)
{
    // Emptied before the null test, so a missing path yields no files rather than the caller's old
    // ones.
    files.clear();
    if (path == nullptr)
        return;
    for (unsigned long index = 0; index < path->GetDirectoryCount(); ++index) {
        FSFileSpec folder;
        if (path->GetDirectory(index, folder) != keseOK)
            continue;
        FSFileSpec entry;
        for (ESResult listed = folder.GetFirstFile(UString("*.*"), entry); listed == keseOK;
             listed = folder.GetNextFile(entry)) {
            const UString& name = entry.GetFile();
            const size_t length = std::strlen(name.GetText());
            // A shorter name would put the pointer below before the start of the string.
            if (length < 4)
                continue;
            // The last four bytes are compared exactly, so an extension must include its dot, be
            // four bytes long and match in case. For "map.txt" the ending starts at 7 - 4 = 3 and
            // is ".txt"; ".TXT" does not match it.
            const char* const ending = name.GetText() + length - 4;
            for (const UString& extension : extensions)
                if (std::strcmp(ending, extension.GetText()) == 0) {
                    files.push_back(entry);
                    // Stops at the first match, so a file is listed once even if an extension was
                    // added twice.
                    break;
                }
        }
    }
}

std::vector<UWideString> UIFileLines(std::vector<FSFileSpec>& files, const uint64_t order,
                                     const bool withoutExtension)
{
    std::vector<UWideString> named;
    named.reserve(files.size());
    for (const FSFileSpec& file : files) {
        const std::string name = file.GetFile().GetText();
        // Cuts four bytes, the length the matching works with: "level.map" has 9, keeps 5 and
        // shows as "level".
        const size_t length = withoutExtension && name.size() >= 4 ? name.size() - 4 : name.size();
        named.emplace_back(name.substr(0, length).c_str());
    }
    // Order 0 keeps the folder order and leaves the files untouched; any other value sorts by
    // name.
    if (order == 0)
        return named;
    // One stable sort of the positions, then each line and file taken once into its place.
    std::vector<size_t> rank(files.size());
    // The sort moves positions, not strings or files: for b, C, a the rank becomes 2, 0, 1. Names
    // that differ only in case keep their listing order.
    std::iota(rank.begin(), rank.end(), size_t{0});
    std::stable_sort(rank.begin(), rank.end(), [&named](const size_t a, const size_t b) {
        return UILBString::NoCaseLess(named[a], named[b]);
    });
    std::vector<UWideString> lines;
    std::vector<FSFileSpec> sorted;
    lines.reserve(rank.size());
    sorted.reserve(rank.size());
    for (const size_t index : rank) {
        // Moving out is allowed here because the comparisons are over and each position occurs
        // once in the rank.
        lines.push_back(std::move(named[index]));
        sorted.push_back(std::move(files[index]));
    }
    files = std::move(sorted);
    return lines;
}

UIFileListBox::UIFileListBox(const unsigned long id, GEFont* const font, const bool autoSelect,
                             const GERectangle& rectangle, UIForm* const form,
                             const unsigned long formIndex, const unsigned long borderThickness)
    : UILBString(id, std::vector<UWideString>(), font, autoSelect, rectangle, form, formIndex,
                 borderThickness)
{}

UIFileListBox::~UIFileListBox()
{
    SetSearchPaths(nullptr);
}

void UIFileListBox::SetSearchPaths(FSPath* const path)
{
    if (path != nullptr)
        path->Reference();
    if (mSearchPaths != nullptr)
        mSearchPaths->Dereference();
    mSearchPaths = path;
}

void UIFileListBox::CreateEntries(const uint64_t order)
{
    DeleteAllEntries();
    std::vector<FSFileSpec> files;
    UIListMatchingFiles(mSearchPaths, mExtensions, files);
    const std::vector<UWideString> lines = UIFileLines(files, order, true);
    mFiles = std::move(files);
    AppendStringArray(lines);
}

const FSFileSpec* UIFileListBox::GetFile(const uint64_t line) const
{
    // An entry with an empty file name stands for a line added without a file, and answers null
    // like an index past the end.
    return line < mFiles.size() && !mFiles[static_cast<size_t>(line)].GetFile().IsEmpty()
               ? &mFiles[static_cast<size_t>(line)]
               : nullptr;
}

ESResult UIFileListBox::DeleteSelectedFile()
{
    uint64_t selected = 0;
    if (GetLineCount() == 0 || GetCurrentSelection(selected) != keseOK)
        return kUINoSelection;
    const FSFileSpec* const listed = GetFile(selected);
    if (listed == nullptr)
        return keseNotFound;
    // The file it was listed from, and nothing else; one gone meanwhile fails to delete.
    FSFileSpec file(*listed);
    const ESResult result = file.Delete();
    // The line goes only once the file is deleted; on failure both stay and the error is returned.
    if (result == keseOK)
        DeleteLine(selected);
    return result;
}

void UIFileListBox::AppendLine(const UWideString& line)
{
    UILBString::AppendLine(line);
    // Pads the vector with an empty file specification for the new line, keeping both lists
    // equally long.
    mFiles.resize(GetLineCount());
}

void UIFileListBox::DeleteLine(const uint64_t index)
{
    // The file is erased at the line's own index, so the files of later lines move up with them.
    if (index < mFiles.size())
        mFiles.erase(mFiles.begin() + static_cast<std::ptrdiff_t>(index));
    UILBString::DeleteLine(index);
}

void UIFileListBox::DeleteAllEntries()
{
    mFiles.clear();
    UILBString::DeleteAllEntries();
}
