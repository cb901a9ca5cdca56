// The result codes of GX operations: the documented COM and DirectDraw values.
#pragma once

typedef unsigned long GXResult;

constexpr GXResult kGXOK = 0;
constexpr GXResult kGXNotImplemented = 0x80004001;
constexpr GXResult kGXFailed = 0x80004005;
constexpr GXResult kGXInvalidArgument = 0x80070057;
constexpr GXResult kGXOutOfMemory = 0x8007000E;
constexpr GXResult kGXNotFound = 0x887600FF;
constexpr GXResult kGXNotLocked = 0x88760248;
