/*
 * Turns text numbers typed into an edit box into the texts themselves: the parser gathers digits,
 * looks up each finished number and joins the results, and the event puts a result that is not
 * empty back into the box.
 */
#include "VHSEEFindText.h"

#include "UIEditBox.h"
#include "VHSEServices.h"

namespace {

constexpr const char* kFetchMark = "///";
// Longer numbers are no text's: the reading stops rather than overflow.
constexpr size_t kLongestNumber = 9;

void Append(std::string& result, const std::string& number)
{
    const UWideString text = VHSEGame().GetText(std::stol(number));
    if (text.GetText() != nullptr)
        result += text.GetText();
}

} // namespace

UWideString VHSEFetchTexts(const std::vector<std::string>& lines)
{
    if (lines.empty() || lines[0].compare(0, 3, kFetchMark) != 0)
        return UWideString();
    std::string result;
    std::string number;
    bool reading = true;
    for (size_t line = 0; line < lines.size() && reading; ++line) {
        const std::string& text = lines[line];
        for (size_t i = line == 0 ? 3 : 0; i < text.size(); ++i) {
            const char c = text[i];
            // A tenth digit fails this test and ends the reading, so std::stol gets at most
            // 999999999, which fits a 32-bit long.
            if (c >= '0' && c <= '9' && number.size() < kLongestNumber) {
                number += c;
            } else if (c == ',') {
                // Empty pieces, as in "///5,,7", are passed over because std::stol throws on an
                // empty string.
                if (!number.empty())
                    Append(result, number);
                number.clear();
            } else {
                reading = false;
                break;
            }
        }
    }
    // With "///12,34" the comma has already looked up 12, while 34 is still open here.
    if (!number.empty())
        Append(result, number);
    return UWideString(result.c_str());
}

ESResult VHSEEFindText::ProcessEvent(UIForm*, UIEntity* entity)
{
    auto* const box = dynamic_cast<UIEditBox*>(entity);
    if (box == nullptr)
        return keseOK;
    const UWideString fetched = VHSEFetchTexts(box->GetLines());
    if (!fetched.IsEmpty())
        box->SetText(fetched);
    return keseOK;
}
