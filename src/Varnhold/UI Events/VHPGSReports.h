// The game reports of the post-game summary: one datagram for the game and one for each player,
// sent to the host and port named in the report target file when a hosted game with at least two
// human players ends. The target file lies in the start-up folder; its name is kept enciphered in
// the program. It holds two words, a host name and a port number; anything else sends nothing.
//
// Datagrams, little-endian and packed:
//   game:   u32 1000, u32 game number, u32 elapsed time, u32 players, u32 human players
//   player: u32 1001, u32 game number, u32 units lost, u32 units killed, u32 result, u8 human,
//           the name's bytes, a 0 byte
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "UWideString.h"

struct VHStatisticsHistory;

constexpr uint32_t kVHPGSGameReportKind = 1000;
constexpr uint32_t kVHPGSPlayerReportKind = 1001;
// The longest host word of the target file.
constexpr size_t kVHPGSReportHostMax = 255;
// The most of the target file that is read.
constexpr size_t kVHPGSReportFileMax = 4096;
// The target file's name, enciphered with the program's text scrambler.
extern const char* const kVHPGSReportFileScrambled;

struct VHPGSPlayerReport
{
    UWideString mName;
    uint32_t mGameNumber = 0;
    uint32_t mUnitsLost = 0;
    uint32_t mUnitsKilled = 0;
    uint32_t mResult = 0;
    uint8_t mHuman = 0;

    // 22 + the name's byte count.
    unsigned long ExportSize() const;
    std::vector<unsigned char> ExportMessage() const;
};

struct VHPGSGameReport
{
    uint32_t mGameNumber = 0;
    uint32_t mElapsedTime = 0;
    uint32_t mPlayers = 0;
    uint32_t mHumans = 0;

    unsigned long ExportSize() const { return 20; }
    std::vector<unsigned char> ExportMessage() const;
};

struct VHPGSReportTarget
{
    std::string mHost;
    uint16_t mPort = 0;
};

// Reads the two words of a target file's text: a host word of 1 to 255 bytes and a port of
// decimal digits from 1 to 65535, separated and surrounded by blanks, tabs or line ends; false for
// anything else (a missing or extra word, a longer word, a port that is no number or out of
// range).
bool VHParsePGSReportTarget(const char* text, size_t length, VHPGSReportTarget& target);
// The target file's deciphered name.
std::string VHPGSReportFileName();
// Reads and parses the target file in the start-up folder; false when it is missing or bad.
bool VHReadPGSReportTarget(VHPGSReportTarget& target);

// The reports of a history: one per record from 1 on, with the units lost and killed (statistics
// 4 and 3), computer players' names numbered "%.2ld" in the order met; and the game's.
std::vector<VHPGSPlayerReport> VHMakePGSPlayerReports(const VHStatisticsHistory& history);
VHPGSGameReport VHMakePGSGameReport(const VHStatisticsHistory& history,
                                    const std::vector<VHPGSPlayerReport>& players);
// Whether the reports go out: at least two humans, the local record the host's (slot 254) and
// every player's result known (not 0).
bool VHShouldSendPGSReports(const VHStatisticsHistory& history);
// Sends the game report, then the players' in record order, each as one datagram through network
// protocol 0. False when nothing was sent (no protocol); the sends' own failures are not retried.
bool VHSendPGSReports(const VHPGSReportTarget& target, const VHPGSGameReport& game,
                      const std::vector<VHPGSPlayerReport>& players);
// The summary's whole road: when a communications object exists, the history allows it and the
// target file reads, the reports are sent. True when they were.
bool VHSendPGSReportsOfHistory(const VHStatisticsHistory& history);
