// An area effect bound to a unit: healing, morale, immunities, economy or cloaking within a radius
// around it. Counted: the last release deletes it.
#pragma once

#include <cstdint>
#include <cstdio>

#include "UReferenceCounter.h"

class VHComplexUnit;

class VHAreaEffect : public UReferenceCounter
{
public:
    virtual float GetRadius() const { return 0.0f; }
    // The effect stops acting on a unit.
    virtual void RemovedFrom(VHComplexUnit* unit) { (void)unit; }
    // The effect's share of the out-of-synch checksum and its lines of the dump.
    virtual int64_t GetChecksum() const { return 0; }
    virtual void DumpOutOfSynch(std::FILE* file) const { (void)file; }
};
