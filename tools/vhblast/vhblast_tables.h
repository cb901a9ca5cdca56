/* Constant tables of the PKWARE DCL implode format, shared by the explode tool
 * library and the engine's DCL codec. Plain C so both C and C++ can include it. */
#ifndef VHBLAST_TABLES_H
#define VHBLAST_TABLES_H

/* In C++ the tables are constant expressions, so the engine can work out its code tables from
 * them when the program is built. */
#ifdef __cplusplus
#define VHBLAST_TABLE constexpr
#else
#define VHBLAST_TABLE static const
#endif

/* Literal code lengths, run-length coded: each byte is (count - 1) << 4 | length. */
VHBLAST_TABLE unsigned char kLitLen[98] = {
    11, 124, 8,   7,   28,  7,   188, 13, 76, 4,  10, 8,  12, 10, 12, 10, 8,  23, 8,  9,
    7,  6,   7,   8,   7,   6,   55,  8,  23, 24, 12, 11, 7,  9,  11, 12, 6,  7,  22, 5,
    7,  24,  6,   11,  9,   6,   7,   22, 7,  11, 38, 7,  9,  8,  25, 11, 8,  11, 9,  12,
    8,  12,  5,   38,  5,   38,  5,   11, 7,  5,  6,  21, 6,  10, 53, 8,  7,  24, 10, 27,
    44, 253, 253, 253, 252, 252, 252, 13, 12, 45, 12, 45, 12, 61, 12, 45, 44, 173};

/* Length code lengths, run-length coded as above (16 symbols). */
VHBLAST_TABLE unsigned char kLenLen[6] = {2, 35, 36, 53, 38, 23};

/* Distance code lengths, run-length coded as above (64 symbols). */
VHBLAST_TABLE unsigned char kDistLen[7] = {2, 20, 53, 230, 247, 151, 248};

/* Base copy length and extra bits of each length symbol. */
VHBLAST_TABLE short kBase[16] = {3, 2, 4, 5, 6, 7, 8, 9, 10, 12, 16, 24, 40, 72, 136, 264};
VHBLAST_TABLE unsigned char kExtra[16] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8};

#endif /* VHBLAST_TABLES_H */
