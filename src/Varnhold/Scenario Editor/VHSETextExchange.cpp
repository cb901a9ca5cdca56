/*
 * Exports a scenario's texts to a file and imports them again, with an FSMemoryFile between the
 * manager and the disk. Both directions refuse a bad name before any file access. Importing a file
 * ends in importing an image, which reads the version line and leaves the rest, from the current
 * position on, to the manager. The result code tells the caller how it went, and message is set on
 * every path, though it may be set to an empty text.
 */
#include "VHSETextExchange.h"

#include <cctype>

#include "FSMemoryFile.h"
#include "VHSEPlayerControls.h"
#include "VHSETriggersOnly.h"
#include "VHScenarioManager.h"

namespace {

constexpr long kNoNameText = 10015;
constexpr long kNotFoundText = 10019;
constexpr long kFileErrorText = 10024;
constexpr long kExportedText = 10025;
constexpr long kNameChangedText = 10026;
constexpr long kImportedText = 10031;
constexpr long kErrorsQuestionText = 10033;
constexpr long kBadVersionText = 10057;
// The longest piece of a line that one read takes.
constexpr size_t kLinePiece = 511;

const char* Text(const UString& text)
{
    // Building a std::string from a null pointer is undefined, so a null text becomes an empty
    // one.
    return text.GetText() != nullptr ? text.GetText() : "";
}

// The text of a built-in message with "\n" written as two characters made a line feed.
std::string Message(long id)
{
    std::string text = VHSETextOf(VHSEText(id));
    // The search goes on from the line feed just put in, which holds no backslash, so each pass
    // moves forward and the loop ends.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at))
        text.replace(at, 2, "\n");
    return text;
}

// A refused name or a missing file: the message, and no file touched.
ESResult CheckName(const std::string& name, UWideString& message)
{
    if (name.empty()) {
        message = UWideString(Message(kNoNameText).c_str());
        return keseBadData;
    }
    if (!VHSEIsPlainFileName(name)) {
        message = UWideString(
            ("The file name \"" + name + "\" is refused: give a plain name without a folder.")
                .c_str());
        return keseBadData;
    }
    return keseOK;
}

} // namespace

bool VHSEIsPlainFileName(const std::string& name)
{
    // Two dots are refused anywhere in the name, so "a..b" fails just as ".." does.
    if (name.empty() || name.find("..") != std::string::npos || name == ".")
        return false;
    for (const char c : name) {
        // Taken as unsigned so that bytes above 127, as in UTF-8 names, do not count as below 32
        // where char is signed.
        const auto u = static_cast<unsigned char>(c);
        if (c == '/' || c == '\\' || c == ':' || u < 32 || u == 127)
            return false;
    }
    return true;
}

bool VHSEReadTextVersion(const std::string& line, long& version)
{
    const std::string mark = "{Version_";
    const size_t at = line.find(mark);
    if (at == std::string::npos)
        return false;
    const size_t close = line.find('}', at + mark.size());
    if (close == std::string::npos)
        return false;
    // In "{Version_1}" the mark is 9 characters long and close is 10, which leaves "1".
    const std::string number = line.substr(at + mark.size(), close - at - mark.size());
    unsigned long value = 0;
    for (const char c : number) {
        if (std::isdigit(static_cast<unsigned char>(c)) == 0) {
            // A sign or any other character makes it no version this editor reads.
            if (c == '-')
                return false;
            // Reading stops at the first other character: "1a" gives 1 and "a1" gives 0.
            break;
        }
        value = value * 10 + static_cast<unsigned long>(c - '0');
        // Tested after each digit, so a long number is refused before value can overflow. The
        // caller's version is left unchanged whenever the answer is false.
        if (value > static_cast<unsigned long>(kVHSETextVersion))
            return false;
    }
    version = static_cast<long>(value);
    return true;
}

ESResult VHSEExportTextFile(VHScenarioManager& manager, const UString& folder,
                            const std::string& name, UWideString& message)
{
    if (const ESResult checked = CheckName(name, message); checked != keseOK)
        return checked;
    const std::string file = name + kVHSETextExtension;
    FSMemoryFile image(4096, true, 1);
    const std::string version = "{Version_" + std::to_string(kVHSETextVersion) + "}\n\n";
    unsigned long count = 0;
    ESResult result = image.Write(reinterpret_cast<const unsigned char*>(version.data()),
                                  static_cast<unsigned long>(version.size()), count);
    if (result == keseOK)
        result = manager.ExportText(image);
    // The folder and the file name are joined as they are, so folder must already end with its
    // separator.
    if (result == keseOK)
        result = image.Copy(UString((std::string(Text(folder)) + file).c_str()), false, false);
    if (result != keseOK) {
        // Nothing was written: the old file, if any, stays as it was.
        message = UWideString(Message(kFileErrorText).c_str());
        return result;
    }
    std::string shown = Message(kExportedText);
    // Compared before mTextFileName takes the new name below; after that the two would be equal
    // and the note would not appear.
    if (VHSETextOf(manager.mTextFileName) != file)
        shown += "\n" + Message(kNameChangedText);
    manager.mTextFileName = UWideString(file.c_str());
    message = UWideString(shown.c_str());
    return keseOK;
}

ESResult VHSEImportTextFile(VHScenarioManager& manager, const UString& folder,
                            const std::string& name, const bool validate, UWideString& message)
{
    if (const ESResult checked = CheckName(name, message); checked != keseOK)
        return checked;
    FSMemoryFile image(4096, true, 1);
    unsigned long length = 0;
    const std::string file = name + kVHSETextExtension;
    if (VHSEReadWholeFile(folder, file.c_str(), image, length) != keseOK) {
        message = UWideString(Message(kNotFoundText).c_str());
        return keseNotFound;
    }
    return VHSEImportTextImage(manager, image, length, validate, message);
}

ESResult VHSEImportTextImage(VHScenarioManager& manager, FSMemoryFile& image,
                             const unsigned long length, const bool validate, UWideString& message)
{
    if (length == 0) {
        message = UWideString(Message(kFileErrorText).c_str());
        return keseBadData;
    }
    // The version line: its first 511 characters, up to its line feed.
    image.SetPosition(0, 0, false);
    std::string line;
    unsigned char c = 0;
    unsigned long count = 0;
    // One byte per read, so that the image stands just after the line feed when ImportTriggerText
    // takes over. Without a line feed the piece ends at 511 characters or at the end of the data.
    while (line.size() < kLinePiece && image.Read(&c, 1, count) == keseOK && count == 1) {
        line.push_back(static_cast<char>(c));
        if (c == '\n')
            break;
    }
    long version = 0;
    if (!VHSEReadTextVersion(line, version)) {
        message = UWideString(Message(kBadVersionText).c_str());
        return keseBadData;
    }
    const ESResult result = manager.ImportTriggerText(image, version, validate);
    if (result == keseOK) {
        message = UWideString(Message(kImportedText).c_str());
        return keseOK;
    }
    std::string question = Message(kErrorsQuestionText) + "\n\n";
    for (const UWideString& error : manager.mTextErrors)
        question += VHSETextOf(error) + "\n\n";
    // The question makes sense only after a check. Without one the message is emptied, and result
    // alone tells of the failure.
    message = UWideString(validate ? question.c_str() : "");
    return result;
}
