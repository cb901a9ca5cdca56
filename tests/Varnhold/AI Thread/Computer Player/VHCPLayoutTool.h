// The layout tool of the computer player's saved block (tests only): it splits a block of the
// current layout (minor 231, the part behind the player's record and the mark) into its named
// pieces and writes them again in the layout of an older minor by the layouts' change table,
// leaving out the fields a layout lacks, moving the one expansion timer and putting in the values
// that older layouts hold and the current one dropped. It knows the fields only by their sizes
// and places, not through the code that reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace VHCPLayoutTool {

struct Piece
{
    // "personnel", "commander", "defense", "combat", "wonders", "threats", "civ1", "update",
    // "civ2", "wall", "civ3", "explore", "f1" to "f195", "gatherers", "clocks"
    std::string mName;
    std::vector<unsigned char> mBytes;
};

// The byte each dropped value of an older layout is filled with.
constexpr unsigned char kDropped = 0xA5;

// The pieces of a current block whose build manager keeps `queues` epoch queues; false when the
// bytes do not hold a whole block.
bool Split(const std::vector<unsigned char>& block, size_t queues, std::vector<Piece>& pieces);
// The block in the layout of the minor version.
std::vector<unsigned char> Rewrite(const std::vector<Piece>& pieces, unsigned long minor);
// Whether the layout of the minor holds the piece (every piece of the current layout does).
bool Holds(const std::string& name, unsigned long minor);
// The current block a player loaded from the minor's layout saves: the pieces that layout holds
// from `saved`, the rest from `made` (a constructed player's), and before minor 141 the resource
// centres inactive.
std::vector<unsigned char> Keep(const std::vector<Piece>& saved, const std::vector<Piece>& made,
                                unsigned long minor);

} // namespace VHCPLayoutTool
