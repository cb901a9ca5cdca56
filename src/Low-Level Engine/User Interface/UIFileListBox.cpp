#include "UIFileListBox.h"

#include <cstring>

#include "FSPath.h"

void UIListMatchingFiles(FSPath* const path, const std::vector<UString>& extensions,
                         std::vector<FSFileSpec>& files)
{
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
            if (length < 4)
                continue;
            const char* const ending = name.GetText() + length - 4;
            for (const UString& extension : extensions)
                if (std::strcmp(ending, extension.GetText()) == 0) {
                    files.push_back(entry);
                    break;
                }
        }
    }
}

uint64_t UISortedPosition(const std::vector<UWideString>& lines, const UWideString& line)
{
    uint64_t position = 0;
    while (position < lines.size() &&
           !UILBString::NoCaseLess(line, lines[static_cast<size_t>(position)]))
        ++position;
    return position;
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
    for (const FSFileSpec& file : files) {
        const std::string name = file.GetFile().GetText();
        const UWideString line(name.substr(0, name.size() - 4).c_str());
        if (order == 0) {
            UILBString::AppendLine(line);
            mFiles.push_back(file);
            continue;
        }
        const uint64_t position = UISortedPosition(GetDataArray(), line);
        InsertLine(line, position);
        mFiles.insert(mFiles.begin() + static_cast<std::ptrdiff_t>(position), file);
    }
}

const FSFileSpec* UIFileListBox::GetFile(const uint64_t line) const
{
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
    if (result == keseOK)
        DeleteLine(selected);
    return result;
}

void UIFileListBox::AppendLine(const UWideString& line)
{
    UILBString::AppendLine(line);
    mFiles.resize(GetLineCount());
}

void UIFileListBox::DeleteLine(const uint64_t index)
{
    if (index < mFiles.size())
        mFiles.erase(mFiles.begin() + static_cast<std::ptrdiff_t>(index));
    UILBString::DeleteLine(index);
}

void UIFileListBox::DeleteAllEntries()
{
    mFiles.clear();
    UILBString::DeleteAllEntries();
}
