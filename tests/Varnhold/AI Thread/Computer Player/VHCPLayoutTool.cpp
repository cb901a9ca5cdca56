#include "VHCPLayoutTool.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "VHCPAGTask.h"

namespace VHCPLayoutTool {

namespace {

// The stored size of own fields 1 to 195 by the field table: 4 for u32, s32 and float, 1 for
// bool; C the resource centres, H the favourite-type history.
const char kFieldSizes[] = "444111141C144444444444444444444444444444444444444444444444444444"
                           "4444444444444444444444444444444444444444444444444444444411111111"
                           "14444444444444444444444444444444H4144444444444444444444444444444"
                           "444";
static_assert(sizeof kFieldSizes == 196);

class Cursor
{
public:
    explicit Cursor(const std::vector<unsigned char>& bytes) : mBytes(bytes) {}
    bool Take(size_t n, std::vector<unsigned char>& to)
    {
        if (mAt + n > mBytes.size())
            return false;
        to.insert(to.end(), mBytes.begin() + static_cast<long>(mAt),
                  mBytes.begin() + static_cast<long>(mAt + n));
        mAt += n;
        return true;
    }
    bool Count(std::vector<unsigned char>& to, uint32_t& count)
    {
        if (!Take(4, to))
            return false;
        std::memcpy(&count, to.data() + to.size() - 4, 4);
        return true;
    }
    bool AtEnd() const { return mAt == mBytes.size(); }

private:
    const std::vector<unsigned char>& mBytes;
    size_t mAt = 0;
};

// The fields of the own block in the layout's order, with "drop-float" and "drop-s32" for the
// values it holds and the current one dropped.
std::vector<std::string> OwnOrder(unsigned long minor)
{
    std::vector<std::string> order;
    auto field = [&](int k) {
        if (Holds("f" + std::to_string(k), minor))
            order.push_back("f" + std::to_string(k));
    };
    for (int k = 1; k <= 34; ++k)
        field(k);
    if (minor < 202)
        order.push_back("drop-float");
    for (int k = 35; k <= 37; ++k)
        field(k);
    for (int k = 0; k < (minor < 198 ? 3 : minor < 206 ? 1 : 0); ++k)
        order.push_back("drop-s32");
    for (int k = 38; k <= 82; ++k)
        field(k);
    if (minor < 206)
        order.push_back("drop-s32");
    for (int k = 83; k <= 144; ++k)
        field(k);
    if (minor >= 141 && minor < 229)
        order.push_back("f193");
    for (int k = 145; k <= 192; ++k)
        field(k);
    if (minor >= 229) {
        for (int k = 193; k <= 195; ++k)
            field(k);
    }
    return order;
}

// The centres' field without the active flag of each centre.
std::vector<unsigned char> CentresWithoutFlags(const std::vector<unsigned char>& field, bool clear)
{
    std::vector<unsigned char> out;
    Cursor in(field);
    uint32_t centres = 0;
    in.Count(out, centres);
    for (uint32_t c = 0; c < centres; ++c) {
        uint32_t members = 0;
        in.Count(out, members);
        in.Take((members + 1) * 4, out);
        std::vector<unsigned char> flag;
        in.Take(1, flag);
        if (clear)
            out.push_back(0);
    }
    return out;
}

// What the personnel office's record does with the requests' expiry times: keeps them, leaves
// them out (layouts up to minor 221 hold none) or holds them unset (all bits, as such a layout
// loads until its requests are restored).
enum class Expiry
{
    kKeep,
    kDrop,
    kUnset
};

// The personnel office's record (pool, requests, next id, deferred drafts) from the current
// layout; false when the bytes run short.
bool TakePersonnel(Cursor& in, std::vector<unsigned char>& out, Expiry expiry = Expiry::kKeep)
{
    constexpr size_t kSlotBytes = 13;
    // The fill, the id, the continent, the town, the position and the created time.
    constexpr size_t kFields = 4 + 4 + 2 + 4 + 8 + 4;
    uint32_t count = 0;
    if (!in.Count(out, count) || !in.Take(static_cast<size_t>(count) * 8, out))
        return false;
    uint32_t requests = 0;
    if (!in.Count(out, requests))
        return false;
    for (uint32_t r = 0; r < requests; ++r) {
        std::vector<unsigned char> expiryBytes;
        if (!in.Take(4, out) || !in.Count(out, count) ||
            !in.Take(static_cast<size_t>(count) * kSlotBytes + kFields, out) ||
            !in.Take(4, expiry == Expiry::kKeep ? out : expiryBytes))
            return false;
        if (expiry == Expiry::kUnset)
            out.insert(out.end(), 4, 0xFF);
    }
    return in.Take(4, out) && in.Count(out, count) && in.Take(static_cast<size_t>(count) * 4, out);
}

std::vector<unsigned char> PersonnelAs(const std::vector<unsigned char>& piece, Expiry expiry)
{
    std::vector<unsigned char> out;
    Cursor in(piece);
    TakePersonnel(in, out, expiry);
    return out;
}

// The place of the gate tile in the wall manager's record: behind its mark and two lists.
size_t GateAt(const std::vector<unsigned char>& wall)
{
    uint32_t plans = 0;
    uint32_t foundations = 0;
    std::memcpy(&plans, wall.data() + 4, 4);
    std::memcpy(&foundations, wall.data() + 8 + static_cast<size_t>(plans) * 8, 4);
    return 12 + static_cast<size_t>(plans) * 8 + static_cast<size_t>(foundations) * 4;
}

// The older record of the wall manager: the gate tile's x and y.
std::vector<unsigned char> GateTileOf(const std::vector<unsigned char>& wall)
{
    const size_t at = GateAt(wall);
    return std::vector<unsigned char>(wall.begin() + static_cast<long>(at),
                                      wall.begin() + static_cast<long>(at + 8));
}

} // namespace

bool Holds(const std::string& name, unsigned long minor)
{
    if (name == "update")
        return minor >= 220;
    if (name == "wonders")
        return minor >= 222;
    if (name == "threats")
        return minor >= 228;
    if (name == "explore")
        return minor >= 32;
    // Layouts before the current one hold only the gate tile of the wall manager's record.
    if (name == "wall")
        return minor >= 231;
    if (name.size() < 2 || name[0] != 'f')
        return true;
    const int k = std::stoi(name.substr(1));
    const struct
    {
        int first;
        int last;
        unsigned long since;
    } added[] = {{145, 145, 141}, {193, 193, 141}, {146, 153, 176}, {163, 163, 196},
                 {164, 175, 198}, {176, 180, 202}, {181, 187, 206}, {188, 191, 209},
                 {192, 192, 214}, {194, 195, 229}};
    for (const auto& a : added) {
        if (k >= a.first && k <= a.last)
            return minor >= a.since;
    }
    return true;
}

bool Split(const std::vector<unsigned char>& block, size_t queues, std::vector<Piece>& pieces)
{
    pieces.clear();
    Cursor in(block);
    auto piece = [&](const std::string& name) -> std::vector<unsigned char>& {
        pieces.push_back(Piece{name, {}});
        return pieces.back().mBytes;
    };
    uint32_t count = 0;
    // The combat manager's personnel office, its attack commander (the tool knows only one
    // without groups: the count 0 and the reserved value), the defence commander's record (the
    // tool knows only one without packages and freed subgroups; its naval time from minor 208
    // on), the legacy values, two switches and the two task lists; then the wonder race with its times
    // and the threat cells.
    if (!TakePersonnel(in, piece("personnel")))
        return false;
    std::vector<unsigned char>& commander = piece("commander");
    if (!in.Count(commander, count) || count != 0 || !in.Take(4, commander))
        return false;
    std::vector<unsigned char>& defense = piece("defense");
    if (!in.Take(4 + 1, defense) || !in.Count(defense, count) || count != 0 ||
        !in.Take(4, defense) || !in.Count(defense, count) || count != 0 || !in.Take(4, defense))
        return false;
    std::vector<unsigned char>& combat = piece("combat");
    if (!in.Take(2 * 4 + 2, combat))
        return false;
    for (int list = 0; list < 2; ++list) {
        if (!in.Count(combat, count) ||
            !in.Take(static_cast<size_t>(count) * VHCPAGTask::kSavedBytes, combat))
            return false;
    }
    std::vector<unsigned char>& wonders = piece("wonders");
    if (!in.Take(1, wonders) || !in.Count(wonders, count) ||
        !in.Take(static_cast<size_t>(count) * 4, wonders))
        return false;
    std::vector<unsigned char>& threats = piece("threats");
    if (!in.Count(threats, count) || !in.Take(static_cast<size_t>(count) * 12, threats))
        return false;
    // The resource manager (its drop-site classes per kind, needs, wanted counts, flags,
    // switches and clocks), the build queues and the home tile.
    std::vector<unsigned char>& civ1 = piece("civ1");
    for (int kind = 0; kind < 7; ++kind) {
        if (!in.Count(civ1, count) || !in.Take(static_cast<size_t>(count) * 4, civ1))
            return false;
    }
    if (!in.Take(7 * (4 + 4 + 1) + 2 + 4 * 4, civ1))
        return false;
    for (size_t q = 0; q < queues; ++q) {
        if (!in.Count(civ1, count) || !in.Take(static_cast<size_t>(count) * 12, civ1))
            return false;
    }
    if (!in.Take(8, civ1) || !in.Take(4, piece("update")))
        return false;
    // The research manager's candidates, its lists per epoch, its clock, epoch and switch; the
    // unit manager's orders per epoch (class, count, continent, town), its ordered counts by
    // class, its total and its switch; the manager's own fields and the wall manager.
    std::vector<unsigned char>& civ2 = piece("civ2");
    for (size_t list = 0; list < 1 + queues; ++list) {
        if (!in.Count(civ2, count) || !in.Take(static_cast<size_t>(count) * 4, civ2))
            return false;
    }
    if (!in.Take(4 + 4 + 1, civ2))
        return false;
    for (size_t q = 0; q < queues; ++q) {
        if (!in.Count(civ2, count) || !in.Take(static_cast<size_t>(count) * 14, civ2))
            return false;
    }
    // Then its units in production and its registry: per class the class and its units' ids.
    uint32_t classes = 0;
    if (!in.Count(civ2, count) || !in.Take(static_cast<size_t>(count) * 8 + 4 + 1 + 4, civ2) ||
        !in.Count(civ2, classes))
        return false;
    for (uint32_t c = 0; c < classes; ++c) {
        if (!in.Take(4, civ2) || !in.Count(civ2, count) ||
            !in.Take(static_cast<size_t>(count) * 4, civ2))
            return false;
    }
    if (!in.Take(4 + 4 + 1 + 4 + 1 + 1 + 1 + 4 + 4 + 4, civ2))
        return false;
    // The wall manager's record: its mark, the plans, the foundations, the tiles, the kept
    // values, the flag, the wait and the attempt, and the runs near gates; then the fortress, its
    // time and the morale switch.
    std::vector<unsigned char>& wall = piece("wall");
    if (!in.Take(4, wall) || !in.Count(wall, count) ||
        !in.Take(static_cast<size_t>(count) * 8, wall) || !in.Count(wall, count) ||
        !in.Take(static_cast<size_t>(count) * 4, wall) || !in.Take(45, wall) ||
        !in.Count(wall, count) || !in.Take(static_cast<size_t>(count) * 16, wall) ||
        !in.Take(4 + 4 + 1, piece("civ3")))
        return false;
    // The exploration manager: its explorers, its two switches and its requests' ids.
    std::vector<unsigned char>& explore = piece("explore");
    uint32_t requests = 0;
    if (!in.Count(explore, count) || !in.Take(static_cast<size_t>(count) * 4 + 2, explore) ||
        !in.Count(explore, requests) || !in.Take(static_cast<size_t>(requests) * 4, explore))
        return false;
    for (int k = 1; k <= 195; ++k) {
        std::vector<unsigned char>& field = piece("f" + std::to_string(k));
        const char size = kFieldSizes[k - 1];
        if (size == 'C') {
            uint32_t centres = 0;
            if (!in.Count(field, centres))
                return false;
            for (uint32_t c = 0; c < centres; ++c) {
                if (!in.Count(field, count) ||
                    !in.Take((static_cast<size_t>(count) + 1) * 4 + 1, field))
                    return false;
            }
        } else if (size == 'H') {
            if (!in.Count(field, count) || !in.Take(static_cast<size_t>(count) * 8, field))
                return false;
        } else if (!in.Take(static_cast<size_t>(size - '0'), field)) {
            return false;
        }
    }
    // The resource manager's gatherer lists (per kind the count and the units' ids) and its
    // fishing-boat clock; then the defence commander's raid clock and build-up count.
    std::vector<unsigned char>& gatherers = piece("gatherers");
    for (int kind = 0; kind < 7; ++kind) {
        if (!in.Count(gatherers, count) || !in.Take(static_cast<size_t>(count) * 4, gatherers))
            return false;
    }
    if (!in.Take(4, gatherers))
        return false;
    return in.Take(4 + 4, piece("clocks")) && in.AtEnd();
}

std::vector<unsigned char> Rewrite(const std::vector<Piece>& pieces, unsigned long minor)
{
    std::map<std::string, const std::vector<unsigned char>*> named;
    for (const Piece& p : pieces)
        named[p.mName] = &p.mBytes;
    std::vector<unsigned char> out;
    auto put = [&](const std::string& name) {
        const std::vector<unsigned char>& bytes = *named.at(name);
        out.insert(out.end(), bytes.begin(), bytes.end());
    };
    const std::vector<unsigned char> personnel =
        PersonnelAs(*named.at("personnel"), minor <= 221 ? Expiry::kDrop : Expiry::kKeep);
    out.insert(out.end(), personnel.begin(), personnel.end());
    put("commander");
    const std::vector<unsigned char>& defense = *named.at("defense");
    out.insert(out.end(), defense.begin(), defense.end() - (minor < 208 ? 4 : 0));
    put("combat");
    if (Holds("wonders", minor))
        put("wonders");
    if (Holds("threats", minor))
        put("threats");
    put("civ1");
    if (Holds("update", minor))
        put("update");
    put("civ2");
    if (Holds("wall", minor)) {
        put("wall");
    } else {
        const std::vector<unsigned char> gate = GateTileOf(*named.at("wall"));
        out.insert(out.end(), gate.begin(), gate.end());
    }
    put("civ3");
    if (Holds("explore", minor)) {
        // Blocks up to minor 32 hold one more u32 behind the exploration manager's explorers.
        const std::vector<unsigned char>& explore = *named.at("explore");
        uint32_t explorers = 0;
        std::memcpy(&explorers, explore.data(), 4);
        const long listEnd = 4 + 4 * static_cast<long>(explorers);
        out.insert(out.end(), explore.begin(), explore.begin() + listEnd);
        if (minor <= 32)
            out.insert(out.end(), 4, kDropped);
        out.insert(out.end(), explore.begin() + listEnd, explore.end());
    }
    for (const std::string& name : OwnOrder(minor)) {
        if (name == "drop-float" || name == "drop-s32") {
            out.insert(out.end(), 4, kDropped);
        } else if (name == "f10" && minor < 141) {
            const std::vector<unsigned char> centres = CentresWithoutFlags(*named.at(name), false);
            out.insert(out.end(), centres.begin(), centres.end());
        } else {
            put(name);
        }
    }
    put("gatherers");
    put("clocks");
    return out;
}

std::vector<unsigned char> Keep(const std::vector<Piece>& saved, const std::vector<Piece>& made,
                                unsigned long minor)
{
    std::vector<unsigned char> out;
    for (size_t k = 0; k < saved.size() && k < made.size(); ++k) {
        const Piece& piece = Holds(saved[k].mName, minor) ? saved[k] : made[k];
        if (piece.mName == "personnel" && minor <= 221) {
            const std::vector<unsigned char> personnel = PersonnelAs(piece.mBytes, Expiry::kUnset);
            out.insert(out.end(), personnel.begin(), personnel.end());
        } else if (piece.mName == "wall" && !Holds("wall", minor)) {
            // The older record held the gate tile alone: the rest as constructed.
            std::vector<unsigned char> wall = made[k].mBytes;
            const std::vector<unsigned char> gate = GateTileOf(saved[k].mBytes);
            std::copy(gate.begin(), gate.end(), wall.begin() + static_cast<long>(GateAt(wall)));
            out.insert(out.end(), wall.begin(), wall.end());
        } else if (piece.mName == "f10" && minor < 141) {
            const std::vector<unsigned char> centres = CentresWithoutFlags(piece.mBytes, true);
            out.insert(out.end(), centres.begin(), centres.end());
        } else {
            out.insert(out.end(), piece.mBytes.begin(), piece.mBytes.end());
        }
    }
    return out;
}

} // namespace VHCPLayoutTool
