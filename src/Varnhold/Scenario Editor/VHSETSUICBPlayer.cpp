/*
 * Turns a style's bit mask and a player count into the lines of a combo box, and converts between
 * a line and a record's player code. The offered groups come first, in bit order, and the players
 * follow as one run; the three free functions all rely on that order, so a change to it must be
 * made in each. The box keeps no list of codes but works them out from mPlayerStyle and
 * mPlayerCount on each call, so changing either without a new FillList makes lines and codes
 * disagree.
 */
#include "VHSETSUICBPlayer.h"

#include <string>

#include "GERectangle.h"
#include "VHSEServices.h"

namespace {

bool Offers(const uint64_t style, const uint64_t bit)
{
    // The shift binds tighter than the &, so this tests (style >> bit) & 1; bit must be below 64.
    return (style >> bit & 1u) != 0;
}

// The lines of the groups 0 to 6 the style offers below a bit.
int64_t GroupLinesBelow(const uint64_t style, const uint64_t bit)
{
    int64_t lines = 0;
    for (uint64_t k = 0; k < bit && k < kVHSEPlayerBoxPlayersBit; ++k)
        lines += Offers(style, k) ? 1 : 0;
    return lines;
}

// Any bit from 7 up offers the players.
bool OffersPlayers(const uint64_t style)
{
    return (style >> kVHSEPlayerBoxPlayersBit) != 0;
}

} // namespace

std::vector<long> VHSEPlayerBoxCodes(const uint64_t style, const long playerCount)
{
    // Style 0x85 (bits 0, 2 and 7) with 3 players gives 0, 2, 7, 8, 9.
    std::vector<long> codes;
    for (uint64_t k = 0; k < kVHSEPlayerBoxPlayersBit; ++k) {
        if (Offers(style, k))
            codes.push_back(static_cast<long>(k));
    }
    if (OffersPlayers(style)) {
        for (long n = 1; n <= playerCount; ++n)
            codes.push_back(kVHSEFirstPlayerCode + n - 1);
    }
    return codes;
}

long VHSEPlayerBoxCode(const uint64_t style, const long playerCount, const int64_t line)
{
    if (line < 0)
        return 0;
    int64_t j = 0;
    for (uint64_t k = 0; k <= kVHSEPlayerBoxPlayersBit; ++k) {
        const bool players = k == kVHSEPlayerBoxPlayersBit;
        if (players ? !OffersPlayers(style) : !Offers(style, k))
            continue;
        if (players) {
            if (line < j + playerCount)
                return kVHSEFirstPlayerCode + static_cast<long>(line - j);
        } else if (line == j) {
            return static_cast<long>(k);
        }
        ++j;
    }
    return 8;
}

int64_t VHSEPlayerBoxLine(const uint64_t style, const long playerCount, const long code)
{
    int64_t line = -1;
    if (code == 0)
        line = 0;
    else if (code > 0 && code < kVHSEFirstPlayerCode)
        line = GroupLinesBelow(style, static_cast<uint64_t>(code));
    else if (code >= kVHSEFirstPlayerCode && code - kVHSEFirstPlayerCode < playerCount)
        line = GroupLinesBelow(style, kVHSEPlayerBoxPlayersBit) + (code - kVHSEFirstPlayerCode);
    // A line past the box's lines (more players stored than listed now) selects nothing.
    const int64_t lines = static_cast<int64_t>(VHSEPlayerBoxCodes(style, playerCount).size());
    return line >= 0 && line < lines ? line : -1;
}

VHSETSUICBPlayer::VHSETSUICBPlayer(const unsigned long id, const uint64_t comboStyle,
                                   const std::vector<UWideString>& lines, GEFont* font,
                                   const GE2DPoint& point, const float width,
                                   const unsigned long listBoxHeight, UIForm* form,
                                   const unsigned long formIndex)
    : UIComboBox(id, comboStyle, lines, font,
                 GERectangle::FromEdges(point.x, point.y, point.x + width, point.y + 20.0f),
                 listBoxHeight, form, formIndex, 0, 0)
{}

void VHSETSUICBPlayer::FillList()
{
    DeleteAllEntries();
    VHSEServices& game = VHSEGame();
    for (const long code : VHSEPlayerBoxCodes(mPlayerStyle, mPlayerCount)) {
        if (code < kVHSEFirstPlayerCode) {
            AppendLine(game.GetText(kVHSEPlayerGroupTextID + code));
            continue;
        }
        const UWideString format = game.GetText(kVHSEPlayerTextID);
        std::string text = format.GetText() != nullptr ? format.GetText() : "";
        const std::string number = std::to_string(code - kVHSEFirstPlayerCode + 1);
        // The number goes in by plain replacement, so other percent signs in the text stay as they
        // are. Code 8 puts "2" in place of the first "%d", or " 2" at the end of a text without
        // one.
        const size_t at = text.find("%d");
        if (at != std::string::npos)
            text.replace(at, 2, number);
        else
            text += " " + number;
        AppendLine(UWideString(text.c_str()));
    }
}

long VHSETSUICBPlayer::GetSelectedPlayer() const
{
    return VHSEPlayerBoxCode(mPlayerStyle, mPlayerCount, GetCurrentSelection());
}

void VHSETSUICBPlayer::SetSelectedPlayer(const long code)
{
    const int64_t line = VHSEPlayerBoxLine(mPlayerStyle, mPlayerCount, code);
    if (line >= 0) {
        SetCurrentSelection(line);
        return;
    }
    // A code the box has no line for selects nothing (and so reads back as 0).
    mCurrentSelection = -1;
    ShowText(UWideString(""));
}

void VHSETSUICBPlayer::ChangeSelection()
{
    // The base goes first so that mRefresh finds the new selection. Calling an empty std::function
    // throws, hence the test.
    UIComboBox::ChangeSelection();
    if (mRefresh)
        mRefresh();
}
