/*
 * Draws the demo's button icons by arithmetic and packs them into one uncompressed TGA image, a
 * grid with one cell per button record. DemoButtonAtlas first asks DemoButtonIcon which icon each
 * record shows, then colours every pixel through CellPixel, which draws the rim and leaves the
 * inside to IconPixel. The icon of a panel button depends on its place in the list from
 * DemoPanelButtons, so a change of order there changes the pictures.
 */
#include "VHDemoButtonIcons.h"

#include <cstdint>
#include <cstdlib>

#include "VHDemoRoot.h"

namespace VHDemoRoot {

namespace {

struct Colour
{
    uint8_t mRed;
    uint8_t mGreen;
    uint8_t mBlue;
};

// The icons' paints.
constexpr Colour kPlate{36, 44, 62}, kRim{170, 180, 200}, kWhite{240, 240, 240}, kRed{210, 36, 36},
    kYellow{240, 210, 40}, kSkin{226, 184, 140}, kCloth{60, 110, 220}, kSteel{200, 204, 214},
    kGreen{60, 200, 80}, kWall{200, 170, 120}, kRoof{170, 60, 40}, kSoil{120, 80, 40},
    kCrop{200, 210, 60};
constexpr int kRimWidth = 2;
// The demo's watchtower, the one tower among its buildings.
constexpr long kWatchtowerType = 47;

// The icon's colour at (x, y) of a cell of kDemoButtonCell pixels whose middle is (c, c); false
// where the plate shows. The shapes are bold, as the buttons show them at 20 to 40 pixels.
bool IconPixel(DemoIcon icon, int x, int y, Colour& colour)
{
    // The shapes are measured in pixels from the middle and do not scale with the cell. The person
    // reaches from c - 15 to c + 15, so in a cell of less than 36 pixels the rim would cover part
    // of it.
    const int c = static_cast<int>(kDemoButtonCell) / 2;
    const int dx = x - c;
    const int dy = y - c;
    const auto inside = [&](int left, int top, int right, int bottom) {
        return x >= left && x <= right && y >= top && y <= bottom;
    };
    const auto disc = [&](int mx, int my, int r) {
        return (x - mx) * (x - mx) + (y - my) * (y - my) <= r * r;
    };
    // A person: head, body and legs.
    const auto person = [&](int mx) {
        if (disc(mx, c - 10, 5)) {
            colour = kSkin;
            return true;
        }
        if (inside(mx - 6, c - 4, mx + 6, c + 8)) {
            colour = kCloth;
            return true;
        }
        if (inside(mx - 6, c + 9, mx - 2, c + 15) || inside(mx + 2, c + 9, mx + 6, c + 15)) {
            colour = kSkin;
            return true;
        }
        return false;
    };
    switch (icon) {
    case DemoIcon::kStop:
        if (inside(c - 9, c - 3, c + 9, c + 3)) {
            colour = kWhite;
            return true;
        }
        // The colour is set even where the disc test fails; CellPixel ignores it when the result
        // is false.
        colour = kRed;
        return disc(c, c, 14);
    case DemoIcon::kRally:
        if (inside(c - 10, c - 14, c - 7, c + 14)) {
            colour = kWhite;
            return true;
        }
        // The flag: a triangle from the pole's top to its tip 17 pixels out.
        colour = kYellow;
        // The slanted edges are compared by cross-multiplying, which avoids integer division. In
        // the middle row, y = c - 8, the limit is 6 * 17 = 102, so the tip is at x = c + 10; six
        // rows above or below, the limit is 0 and nothing is drawn.
        return x > c - 7 && 6 * (x - (c - 7)) <= 17 * (6 - std::abs(y - (c - 8)));
    case DemoIcon::kTrainCitizen: return person(c);
    case DemoIcon::kTrainSwordsman:
        // A person with a blade held up beside it.
        if (dx >= 8 && dx <= 11 && dy >= -14 && dy <= 6) {
            colour = kSteel;
            return true;
        }
        if (dx >= 5 && dx <= 14 && dy >= 6 && dy <= 8) {
            colour = kYellow;
            return true;
        }
        return person(c - 4);
    case DemoIcon::kNextAge:
        // An arrow upwards.
        colour = kGreen;
        // The head widens by a pixel on each side per row, from one pixel at dy = -14 to 29 at dy
        // = 0; the shaft below is 9 wide.
        return (dy <= 0 && dy >= -14 && std::abs(dx) <= 14 + dy) ||
               (dy > 0 && dy <= 14 && std::abs(dx) <= 4);
    case DemoIcon::kBuilding:
        if (inside(c - 12, c, c + 12, c + 13)) {
            colour = inside(c - 3, c + 5, c + 3, c + 13) ? kSoil : kWall;
            return true;
        }
        colour = kRoof;
        return dy < 0 && dy >= -14 && std::abs(dx) <= 14 + dy;
    case DemoIcon::kTower:
        if (inside(c - 9, c - 14, c + 9, c - 7)) {
            colour = kRoof;
            return true;
        }
        colour = kWall;
        return inside(c - 5, c - 7, c + 5, c + 14);
    case DemoIcon::kFarm:
        if (!inside(c - 14, c - 12, c + 14, c + 12))
            return false;
        // Stripes repeat every 7 columns, 3 of crop and then 4 of soil. The bounds test above
        // keeps the left operand from going negative, where the remainder would be negative too
        // and count as crop.
        colour = (x - (c - 14)) % 7 < 3 ? kCrop : kSoil;
        return true;
    case DemoIcon::kGranary:
        if (inside(c - 12, c, c + 12, c + 13)) {
            colour = kWall;
            return true;
        }
        colour = kCrop;
        return dy < 0 && disc(c, c, 12);
    case DemoIcon::kCommand:
        // An arrow to the right.
        colour = kWhite;
        return (dx >= 0 && dx <= 12 && std::abs(dy) <= 12 - dx) ||
               (dx < 0 && dx >= -12 && std::abs(dy) <= 4);
    }
    return false;
}

Colour CellPixel(DemoIcon icon, int x, int y)
{
    // The rim is decided first, so no shape can paint over it.
    const int last = static_cast<int>(kDemoButtonCell) - 1;
    if (x < kRimWidth || y < kRimWidth || x > last - kRimWidth || y > last - kRimWidth)
        return kRim;
    Colour colour = kPlate;
    return IconPixel(icon, x, y, colour) ? colour : kPlate;
}

} // namespace

DemoIcon DemoButtonIcon(const long record)
{
    if (record == kDemoStopCommand)
        return DemoIcon::kStop;
    if (record == kDemoRallyCommand)
        return DemoIcon::kRally;
    if (record < kDemoCommandRecords)
        return DemoIcon::kCommand;
    // The town centre trains citizens and swordsmen and studies the next age; the citizens
    // raise the buildings (the watchtower among them), then the farm, then the granary.
    const DemoIcon centre[] = {DemoIcon::kTrainCitizen, DemoIcon::kTrainSwordsman,
                               DemoIcon::kNextAge};
    const DemoIcon fields[] = {DemoIcon::kFarm, DemoIcon::kGranary};
    // Both counters must advance for the buttons before the wanted one, so the icon is chosen
    // before the record is compared. The second button whose producer is not the citizen gets
    // centre[1], the swordsman; from the fourth on they get the plain command arrow. Citizen
    // buttons with a building type leave fieldButtons alone.
    long centreButtons = 0;
    long fieldButtons = 0;
    for (const DemoPanelButton& button : DemoPanelButtons()) {
        const long type = DemoBuildingType(button.mTechnology);
        DemoIcon icon = DemoIcon::kCommand;
        if (button.mProducer != kDemoCitizen)
            icon = centreButtons < 3 ? centre[centreButtons++] : DemoIcon::kCommand;
        else if (type >= 0)
            icon = type == kWatchtowerType ? DemoIcon::kTower : DemoIcon::kBuilding;
        else
            icon = fieldButtons < 2 ? fields[fieldButtons++] : DemoIcon::kBuilding;
        if (button.mRecord == record)
            return icon;
    }
    return DemoIcon::kCommand;
}

std::string DemoButtonAtlas()
{
    const uint32_t width = kDemoButtonColumns * kDemoButtonCell;
    const uint32_t height = kDemoButtonRows * kDemoButtonCell;
    // The TGA header is 18 bytes: these 12, zero except for image type 2 (uncompressed true
    // colour), then width and height as 16-bit little-endian values, the pixel depth and the
    // descriptor. Neither side may exceed 65535.
    std::string bytes(12, '\0');
    bytes[2] = 2;
    for (const uint32_t value : {width, height}) {
        bytes += static_cast<char>(value & 0xFF);
        bytes += static_cast<char>((value >> 8) & 0xFF);
    }
    bytes += static_cast<char>(24);
    bytes += static_cast<char>(0x20); // top row first
    // Icons are looked up once per cell, because a lookup may walk the whole panel list and would
    // otherwise run for every pixel.
    DemoIcon icons[kDemoButtonColumns * kDemoButtonRows];
    for (uint32_t record = 0; record < kDemoButtonColumns * kDemoButtonRows; ++record)
        icons[record] = DemoButtonIcon(static_cast<long>(record));
    for (uint32_t y = 0; y < height; ++y)
        for (uint32_t x = 0; x < width; ++x) {
            // Records fill the grid row by row: the second cell of the second row is record
            // kDemoButtonColumns + 1.
            const uint32_t record =
                (y / kDemoButtonCell) * kDemoButtonColumns + x / kDemoButtonCell;
            const Colour colour = CellPixel(icons[record], static_cast<int>(x % kDemoButtonCell),
                                            static_cast<int>(y % kDemoButtonCell));
            // TGA stores blue first, the reverse of the member order in Colour.
            bytes += static_cast<char>(colour.mBlue);
            bytes += static_cast<char>(colour.mGreen);
            bytes += static_cast<char>(colour.mRed);
        }
    return bytes;
}

} // namespace VHDemoRoot
