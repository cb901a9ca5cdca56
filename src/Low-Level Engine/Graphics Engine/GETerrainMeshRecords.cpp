/*
 * Both row types own their array: Initialize frees the old one before allocating, so a row can be
 * filled again, and a freed row is left empty.
 */
#include "GETerrainMeshRecords.h"

void GETMPointRow::Initialize(unsigned long first, unsigned long last, const GEVector* normal)
{
    DeallocateInternalData();
    mFirst = first;
    // Unsigned columns: 3 to 5 gives 3 entries, while last below first gives none.
    mCount = last >= first ? last - first + 1 : 0;
    mPoints = new GETMPoint[mCount]();
    for (unsigned long i = 0; i < mCount; ++i)
        mPoints[i].mNormal = normal;
}

void GETMPointRow::DeallocateInternalData()
{
    delete[] mPoints;
    mPoints = nullptr;
    mFirst = 0;
    mCount = 0;
}

void GETMTileRow::Initialize(unsigned long first, unsigned long last)
{
    DeallocateInternalData();
    mFirst = first;
    mCount = last >= first ? last - first + 1 : 0;
    mTiles = new GETMTile[mCount]();
}

void GETMTileRow::DeallocateInternalData()
{
    delete[] mTiles;
    mTiles = nullptr;
    mFirst = 0;
    mCount = 0;
}
