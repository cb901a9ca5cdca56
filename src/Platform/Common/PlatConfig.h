// The user's configuration store, "config.ini": string and integer values by section and key
// (letter case not significant), read once on first use and saved in full after every change.
// Any thread may call any of these; results are 1 / 0 (or a length).
#pragma once

#include <cstddef>
#include <cstdint>

// 1 when found and the value with its NUL fits in bufferSize (copied); 0 otherwise (buffer unchanged).
int32_t PlatConfigGetString(const char* section, const char* key, char* buffer, size_t bufferSize);

// 1 with the value; 0 when missing or not a valid integer (value unchanged).
int32_t PlatConfigGetInt(const char* section, const char* key, int32_t* value);

// 1 when stored and saved (or already equal); 0 when refused or the save failed. A null value is empty.
int32_t PlatConfigSetString(const char* section, const char* key, const char* value);
int32_t PlatConfigSetInt(const char* section, const char* key, int32_t value);

// Removes a key, or the whole section when key is null: the save's result, or 0 when nothing matched.
int32_t PlatConfigDelete(const char* section, const char* key);

// Copies the native path of the store with its NUL: its length, or 0 when the buffer is null or too small.
size_t PlatConfigGetPath(char* buffer, size_t bufferSize);
