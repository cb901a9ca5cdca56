// A direction or offset in world space, and the engine's shared table of quantised unit vectors.
#pragma once

#include "ESResult.h"

class FSFile;

class GEVector
{
public:
    constexpr GEVector() = default;
    constexpr GEVector(float px, float py, float pz) : x(px), y(py), z(pz) {}

    GEVector operator-() const { return GEVector(-x, -y, -z); }
    GEVector& operator+=(const GEVector& v);
    GEVector& operator-=(const GEVector& v);
    bool operator==(const GEVector& v) const { return x == v.x && y == v.y && z == v.z; }
    bool operator!=(const GEVector& v) const { return !(*this == v); }

    void Add(const GEVector& v, GEVector& out) const;
    void Subtract(const GEVector& v, GEVector& out) const;
    // out = this × v.
    void CrossProduct(const GEVector& v, GEVector& out) const;
    double DotProduct(const GEVector& v) const;
    double GetMagnitude() const;
    double GetMagnitudeSquared() const;
    // Unit length, or the zero vector when the length is at most kGEEpsilon.
    void Normalize();

    // The nearest entry of the shared table; the shared zero vector for the zero vector and for a
    // vector with a non-finite component. Never to be changed through the pointer.
    const GEVector* GetQuantizedVersion() const;
    // The unsigned 16-bit table index of a shared entry; the zero vector has 19594.
    static unsigned short GetQuantizedIndex(const GEVector* quantized);
    // The shared entry of an index; the zero vector for 10086 and above.
    static const GEVector* GetQuantizedVector(unsigned short index);
    // Reads an index and sets out to its entry; out stays when the read fails.
    static ESResult LoadQuantizedIndex(FSFile& file, const GEVector*& out);
    ESResult SaveQuantizedIndex(FSFile& file) const;

    ESResult Load(FSFile& file);
    ESResult Save(FSFile& file) const;

    class QuantizedVectorArray;
    static QuantizedVectorArray sQuantizedVectorArray;
    static const GEVector sZeroVector;

    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

// Entries of the quantised table: 6 cube faces of 41 × 41 grid points.
constexpr unsigned short kGEQuantizedVectorCount = 10086;
// The saved index of the zero vector.
constexpr unsigned short kGEQuantizedZeroIndex = 19594;
