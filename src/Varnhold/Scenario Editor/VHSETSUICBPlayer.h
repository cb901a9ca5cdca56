// The player box of the condition, effect and object editors: a combo box of the player groups
// its style offers ("World", "Any Human", ...) and, with bit 7, one line per player; it converts
// between its lines and the player codes of scenario records (0 world, 1 any human, 2 any
// computer, 3 all human, 4 all computer, 5 any player, 6 any player but the world, 7 + n - 1
// player n).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "UIComboBox.h"

// Bit k (0 to 6) of a style offers the group of code k; bit 7 the individual players.
constexpr uint64_t kVHSEPlayerBoxPlayersBit = 7;
constexpr long kVHSEFirstPlayerCode = 7;
constexpr long kVHSEPlayerGroupTextID = 29050;
constexpr long kVHSEPlayerTextID = 29057;

// The code of each line of a box of the style and player count, in line order.
std::vector<long> VHSEPlayerBoxCodes(uint64_t style, long playerCount);
// The code of a selected line (-1: none gives 0).
long VHSEPlayerBoxCode(uint64_t style, long playerCount, int64_t line);
// The line of a code, or -1 when the code has no line in the box (a stored record of a scenario
// with more players than the box lists).
int64_t VHSEPlayerBoxLine(uint64_t style, long playerCount, long code);

class VHSETSUICBPlayer : public UIComboBox
{
public:
    // The box is `width` wide and 20 high at the point.
    VHSETSUICBPlayer(unsigned long id, uint64_t comboStyle, const std::vector<UWideString>& lines,
                     GEFont* font, const GE2DPoint& point, float width, unsigned long listBoxHeight,
                     UIForm* form, unsigned long formIndex);

    // The lines of the style and the player count (set both first).
    void FillList();
    long GetSelectedPlayer() const;
    void SetSelectedPlayer(long code);
    // The box's own change, then the owner's refresh (the trigger screen's sub-editor).
    void ChangeSelection() override;

    uint64_t mPlayerStyle = 0;
    long mPlayerCount = 0;
    std::function<void()> mRefresh;
};
