/*
 * Builds the three text lines of the statistics panel and puts them into the form's labels. Select
 * writes the two wonder lines and ends with Refresh, which writes the conversions line, so later
 * refreshes leave the wonder lines as they are. A missing label, player or resource table skips a
 * line or leaves its caption blank.
 */
#include "VHUIFMGGStatistics.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "UResourceFile.h"
#include "UITextLabel.h"
#include "VHALocalInput.h"
#include "VHEpochNumber.h"
#include "VHPlayer.h"
#include "VHSmallTables.h"
#include "VHTechTree.h"
#include "VHUIFMGMainGroup.h"
#include "VHUIFMainGame.h"
#include "VHWorld.h"

namespace {

constexpr long kConversionsText = 30410;
constexpr long kWondersAvailableText = 30408;
constexpr long kWondersToWinText = 30409;
constexpr unsigned long kConversionStatistic = 5;
constexpr unsigned long kConversionLimitRow = 21;

UWideString Text(const long id)
{
    UWideString text;
    if (gResource != nullptr)
        gResource->GetString(id, text);
    return text;
}

UITextLabel* Label(VHUIFMainGame* form, const unsigned long slot)
{
    return form != nullptr ? dynamic_cast<UITextLabel*>(form->GetControl(slot)) : nullptr;
}

} // namespace

UWideString VHFitColumn(const UWideString& text, const unsigned long width)
{
    const char* const bytes = text.GetText() != nullptr ? text.GetText() : "";
    std::string out;
    unsigned long characters = 0;
    for (const char* p = bytes; *p != '\0'; ++p) {
        const bool starts = (static_cast<unsigned char>(*p) & 0xC0) != 0x80;
        // The cut is made only where a new character starts, so the continuation bytes of the last
        // kept character are still copied and no character is split.
        if (starts && characters == width)
            break;
        if (starts)
            ++characters;
        out += *p;
    }
    // The count stops at the width, so the subtraction can't wrap. A two-byte letter in a width of
    // 3 gets two blanks, four bytes in all.
    out.append(width - characters, ' ');
    return UWideString(out.c_str());
}

void VHUIFMGGStatistics::Select()
{
    char number[32];
    if (UITextLabel* const label = Label(mForm, kWondersToWinControl)) {
        const unsigned long wonders =
            gWorld != nullptr ? static_cast<unsigned long>(gWorld->mNumberOfWondersToWin) : 0;
        // Four digits with leading zeros keep the column even: 6 becomes "0006" after two blanks.
        std::snprintf(number, sizeof number, "  %4.4lu", wonders);
        label->SetText(VHFitColumn(Text(kWondersToWinText), 18) + number, true);
    }
    const VHPlayer* const local = VHLocalPlayer();
    if (UITextLabel* const label = Label(mForm, kWondersEpochControl);
        label != nullptr && local != nullptr && local->GetTechTree() != nullptr) {
        const VHTechTree& tree = *local->GetTechTree();
        // Two epochs after the start, held to the end epoch, then raised to the value for epoch 3.
        // The raise comes last, so it wins even over an earlier end epoch.
        const long epoch =
            std::max(std::min(tree.GetStartEpoch() + 2, tree.GetEndEpoch()), VHEpochFrom(3));
        UWideString name;
        VHTechTree::GetEpochName(epoch, name);
        label->SetText(VHFitColumn(Text(kWondersAvailableText), 18) + " " + VHFitColumn(name, 18),
                       true);
    }
    Refresh();
}

void VHUIFMGGStatistics::Refresh()
{
    VHPlayer* const local = VHLocalPlayer();
    UITextLabel* const label = Label(mForm, kConversionsControl);
    if (local == nullptr || label == nullptr)
        return;
    const VHDTRecords::VHWorldTableEntry* const limit = gWorldTable.GetEntry(kConversionLimitRow);
    char numbers[48];
    // With 7 conversions and a limit of 50 this gives "0007/0050"; a missing limit row shows as
    // 0000.
    std::snprintf(numbers, sizeof numbers, "  %4.4ld/%-4.4ld",
                  static_cast<long>(local->mStatistics.GetLastValue(kConversionStatistic)),
                  static_cast<long>(limit != nullptr ? limit->mLongValue : 0));
    const UWideString text = VHFitColumn(Text(kConversionsText), 18) + numbers;
    if (!(label->GetText() == text))
        label->SetText(text, true);
}
