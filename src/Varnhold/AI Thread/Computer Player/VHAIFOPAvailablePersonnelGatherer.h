// The personnel office's tally of the units it can hand out: per unit class id (ascending), how
// many units are available and their class; and the units a selection drew from defence groups,
// each holding a reference while it is pooled.
#pragma once

#include <map>
#include <utility>
#include <vector>

class VHComplexUnit;
class VHUnit;
class VHUnitClass;

class VHAIFOPAvailablePersonnelGatherer
{
public:
    // One more unit of the pair's class id.
    void AddUnit(const std::pair<long, VHUnit*>& unit);
    // Takes one unit of the class id, or of the first class id (ascending) whose class has the
    // category or the AI kind; the id taken, or 0 when none is left. A count that falls to 0
    // removes its entry.
    long TakeUnitClass(long id);
    long TakeByCategory(long category);
    long TakeByKind(long kind);

    std::map<long, std::pair<long, VHUnitClass*>> mUnits;
    std::vector<VHComplexUnit*> mPooled;
};
