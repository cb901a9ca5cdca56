/*
 * Builds and sends the end-of-game datagrams from a statistics history. VHSendPGSReportsOfHistory
 * runs the whole path: it checks that the history qualifies, reads the host and port from the
 * target file, makes the player reports, derives the game report from them and the history, and
 * sends both kinds. The game number, taken from the history's start time, is the same in the
 * game's and the players' reports and links them. A step that fails before the sending ends the
 * path with false.
 */
#include "VHPGSReports.h"

#include <cstdio>
#include <cstring>

#include "FSFileSpec.h"
#include "NEProtocol.h"
#include "NESynchronousCommunications.h"
#include "UEEncrypt.h"
#include "VHStatisticsHistory.h"

namespace {

constexpr uint8_t kHostSlot = 254;
constexpr unsigned long kUnitsKilled = 3;
constexpr unsigned long kUnitsLost = 4;

// Shifting out the low byte first fixes the wire order whatever the machine's own: 1000 goes out
// as the bytes E8 03 00 00.
void PutU32(std::vector<unsigned char>& bytes, uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<unsigned char>(value >> shift));
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The words of the text, each at most `limit` bytes; false once a word is longer or there are
// more than two.
bool Words(const char* text, size_t length, std::string words[2], size_t& count)
{
    count = 0;
    size_t i = 0;
    while (i < length) {
        while (i < length && IsBlank(text[i]))
            ++i;
        if (i == length)
            break;
        const size_t start = i;
        while (i < length && !IsBlank(text[i]))
            ++i;
        // Tested before the word is stored, so a third word cannot reach past the two entries of
        // the array.
        if (count == 2 || i - start > kVHPGSReportHostMax)
            return false;
        words[count++].assign(text + start, i - start);
    }
    return true;
}

// Keeps the low 32 bits and drops the rest, so -1 goes out as 4294967295.
uint32_t Low32(int64_t value)
{
    return static_cast<uint32_t>(static_cast<uint64_t>(value));
}

} // namespace

// "GameReportTarget.txt".
const char* const kVHPGSReportFileScrambled =
    "5C3A31E75C3A31E75751BBDC77B9EB74FE999A7467113274FFF930945C7A09E7";

unsigned long VHPGSPlayerReport::ExportSize() const
{
    // Five 32-bit fields take 20 bytes, the human flag 1 and the closing 0 byte 1; a name of 4
    // bytes makes 26.
    return 22 + static_cast<unsigned long>(mName.GetByteLength());
}

std::vector<unsigned char> VHPGSPlayerReport::ExportMessage() const
{
    std::vector<unsigned char> bytes;
    bytes.reserve(ExportSize());
    PutU32(bytes, kVHPGSPlayerReportKind);
    PutU32(bytes, mGameNumber);
    PutU32(bytes, mUnitsLost);
    PutU32(bytes, mUnitsKilled);
    PutU32(bytes, mResult);
    bytes.push_back(mHuman != 0 ? 1 : 0);
    const char* const name = mName.GetText() != nullptr ? mName.GetText() : "";
    bytes.insert(bytes.end(), name, name + mName.GetByteLength());
    bytes.push_back(0);
    return bytes;
}

std::vector<unsigned char> VHPGSGameReport::ExportMessage() const
{
    std::vector<unsigned char> bytes;
    bytes.reserve(ExportSize());
    PutU32(bytes, kVHPGSGameReportKind);
    PutU32(bytes, mGameNumber);
    PutU32(bytes, mElapsedTime);
    PutU32(bytes, mPlayers);
    PutU32(bytes, mHumans);
    return bytes;
}

bool VHParsePGSReportTarget(const char* text, size_t length, VHPGSReportTarget& target)
{
    std::string words[2];
    size_t count = 0;
    // Words accepts a text with fewer than two words, even an empty one, so the count is tested
    // here as well.
    if (text == nullptr || !Words(text, length, words, count) || count != 2)
        return false;
    const std::string& port = words[1];
    // Five digits at most keep the value below 100000, so it cannot overflow; 65536 passes here
    // and fails the range test, while 00080 is read as 80.
    if (port.empty() || port.size() > 5)
        return false;
    unsigned long value = 0;
    for (const char c : port) {
        if (c < '0' || c > '9')
            return false;
        value = value * 10 + static_cast<unsigned long>(c - '0');
    }
    if (value < 1 || value > 65535)
        return false;
    // The target is written after the last test, so a refused text leaves it as it was.
    target.mHost = words[0];
    target.mPort = static_cast<uint16_t>(value);
    return true;
}

std::string VHPGSReportFileName()
{
    UString name;
    // An empty name stands for a failed deciphering, and VHReadPGSReportTarget then opens no file.
    if (!UEDecryptUString(UString(kVHPGSReportFileScrambled), name))
        return std::string();
    return name.GetText() != nullptr ? name.GetText() : "";
}

bool VHReadPGSReportTarget(VHPGSReportTarget& target)
{
    const std::string name = VHPGSReportFileName();
    if (name.empty())
        return false;
    FSFileSpec file(gStartupVolume + gStartupDirectory + UString(name.c_str()));
    if (file.Open(kfsaRead) != keseOK)
        return false;
    // One byte more than the limit tells a file of 4096 bytes, which is accepted, from a longer
    // one, which brings the count to 4097.
    std::vector<char> text(kVHPGSReportFileMax + 1);
    unsigned long count = 0;
    const ESResult read = file.Read(text.data(), static_cast<unsigned long>(text.size()), count);
    file.Close();
    // A file longer than the limit is no target file.
    if (read != keseOK || count > kVHPGSReportFileMax)
        return false;
    return VHParsePGSReportTarget(text.data(), count, target);
}

std::vector<VHPGSPlayerReport> VHMakePGSPlayerReports(const VHStatisticsHistory& history)
{
    std::vector<VHPGSPlayerReport> reports;
    long computers = 0;
    // Record 0 is left out here and in VHShouldSendPGSReports; the two must agree on where the
    // players start.
    for (size_t p = 1; p < history.mRecords.size(); ++p) {
        const VHStatisticsRecord& record = history.mRecords[p];
        VHPGSPlayerReport report;
        report.mName = record.mName;
        report.mGameNumber = Low32(static_cast<int64_t>(history.mStartTime));
        report.mUnitsLost = Low32(record.mStatistics.GetValue(kUnitsLost));
        report.mUnitsKilled = Low32(record.mStatistics.GetValue(kUnitsKilled));
        report.mResult = Low32(record.mGameResult);
        report.mHuman = record.mIsHuman ? 1 : 0;
        if (!record.mIsHuman) {
            char number[24];
            // Computer players count from 1 and get at least two digits: a first one named Zeus
            // becomes Zeus01, and the hundredth ends in 100. The history's own name stays as it
            // was.
            std::snprintf(number, sizeof number, "%.2ld", ++computers);
            report.mName += number;
        }
        reports.push_back(report);
    }
    return reports;
}

VHPGSGameReport VHMakePGSGameReport(const VHStatisticsHistory& history,
                                    const std::vector<VHPGSPlayerReport>& players)
{
    VHPGSGameReport game;
    game.mGameNumber = Low32(static_cast<int64_t>(history.mStartTime));
    game.mElapsedTime = Low32(static_cast<int64_t>(history.mEndTime));
    game.mPlayers = static_cast<uint32_t>(players.size());
    // mHuman is 0 or 1 in the reports made above, so the sum is the number of human players.
    for (const VHPGSPlayerReport& player : players)
        game.mHumans += player.mHuman;
    return game;
}

bool VHShouldSendPGSReports(const VHStatisticsHistory& history)
{
    long humans = 0;
    for (size_t p = 1; p < history.mRecords.size(); ++p) {
        if (history.mRecords[p].mIsHuman)
            ++humans;
        // One unknown result, a computer player's included, holds back all the reports.
        if (history.mRecords[p].mGameResult == 0)
            return false;
    }
    if (humans < 2 || history.mViewerIndex >= history.mRecords.size())
        return false;
    return history.mRecords[history.mViewerIndex].mSlot == kHostSlot;
}

bool VHSendPGSReports(const VHPGSReportTarget& target, const VHPGSGameReport& game,
                      const std::vector<VHPGSPlayerReport>& players)
{
    NEProtocol* protocol = nullptr;
    if (NEProtocol::GetProtocol(0, protocol) != keseOK || protocol == nullptr)
        return false;
    const UString host(target.mHost.c_str());
    const std::vector<unsigned char> gameBytes = game.ExportMessage();
    // The results of the sends are not looked at, so true means handed to the protocol, not
    // delivered.
    protocol->SendSingle(host, target.mPort, gameBytes.data(),
                         static_cast<unsigned long>(gameBytes.size()));
    for (const VHPGSPlayerReport& player : players) {
        const std::vector<unsigned char> bytes = player.ExportMessage();
        protocol->SendSingle(host, target.mPort, bytes.data(),
                             static_cast<unsigned long>(bytes.size()));
    }
    return true;
}

bool VHSendPGSReportsOfHistory(const VHStatisticsHistory& history)
{
    // These tests come before the file is read, so a game that does not qualify leaves the target
    // file unopened.
    if (gCommunications == nullptr || !VHShouldSendPGSReports(history))
        return false;
    VHPGSReportTarget target;
    if (!VHReadPGSReportTarget(target))
        return false;
    const std::vector<VHPGSPlayerReport> players = VHMakePGSPlayerReports(history);
    return VHSendPGSReports(target, VHMakePGSGameReport(history, players), players);
}
