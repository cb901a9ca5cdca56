// The tech tree sub-page's two lists (enabled and disabled technologies of the chosen player):
// each line is one tech-tree node id, sorted by name, optionally grouped by epoch. Every frame a
// list marks in blue the shown lines related to its selected line: the enabled list those that
// depend on it (they would be disabled with it), the disabled list those it depends on (they would
// be enabled with it). The move arrows (VHSEBSelect) post a VHSEATechTree action; the action
// switches the nodes in the player's tree, which carries the cascade, and both lists are filled
// again.
#pragma once

#include <memory>
#include <vector>

#include "GERhombus.h"
#include "UILBString.h"

class VHSEPlayerScreen;
class VHTechTree;

// The sort orders of the lists: by epoch, then name, or by name alone; names are the unit class's
// name text or the node's own name text.
struct VHSETechSortKey
{
    long mEpoch = 0;
    UWideString mName;
};
// The name a line shows for a node id (the technology's or its unit's), and its epoch in the
// master tree.
UWideString VHSETechName(long id, bool technologies);
bool VHSETechLess(const VHSETechSortKey& a, const VHSETechSortKey& b, bool byEpoch);

class VHSEUITechListBox : public UILBString
{
public:
    VHSEUITechListBox(VHSEPlayerScreen& page, unsigned long id, const GERectangle& rectangle,
                      UIForm* form, unsigned long slot);

    void AddTech(long id) { mIDs.push_back(id); }
    void Clear();
    // Sorts the ids by the chosen order and makes the lines.
    void Rebuild(bool byEpoch, bool technologies);
    // The lines first to last moved to the other list.
    void Fill(unsigned long first, unsigned long last);

    void CopyData() override;
    void DrawPolygons() override;

    const std::vector<long>& GetIDs() const { return mIDs; }
    const std::vector<unsigned long>& GetMarkedRows() const { return mMarkedRows; }
    // The marks of the shown lines related to the selected one, from the player's tree. The walks
    // of the prerequisite chains are long on deep trees, so the marks are kept until the
    // selection, the shown lines, the list or the tree change.
    void MarkRelated(const VHTechTree* tree);
    // The line of an id (false when it is not listed).
    bool FindID(long id, unsigned long& line) const;

private:
    VHSEPlayerScreen& mPage;
    std::vector<long> mIDs;
    std::vector<unsigned long> mMarkedRows;
    // What the kept marks were made for; the list's version grows whenever its ids change.
    struct MarkKey
    {
        const VHTechTree* mTree = nullptr;
        long mSelected = -1;
        uint64_t mFirst = 0;
        uint64_t mShown = 0;
        unsigned long mVersion = 0;
        bool operator==(const MarkKey&) const = default;
    };
    MarkKey mMarkedFor;
    bool mMarksKept = false;
    unsigned long mVersion = 0;
    std::vector<std::unique_ptr<GERhombus>> mMarks;
};
