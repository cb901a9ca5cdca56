// The calamity rows of the synthetic data root and the graphic effects they name.
#pragma once

#include <string>

namespace VHDbDataRoot {

// The dbcalamity rows (CSV, with its header line): one row per kind, the row being the class
// index and mID, every row of unit set kEveryUnitSet. 0 earthquake (crack effect 1, source 2,
// 3 cracks, 10 damage per 250 ms, shake 4 per 0.5 s); 1 hurricane (start effect 3, storm 4, hit 5,
// 7 damage per 250 ms in 1.5 tiles, storm class 230, life 3000 ms); 2 plague; 3 leprosy; 4 fire;
// 5 morale (cast effect 18, protective); 6 time warp (effects 14 to 17, life 4000 ms); 7 teleport
// (depart 12, arrive 13, factor 0.5, range 3, life 1500 ms); 8 area effect (source 9, infect 10,
// hit 11, radius 3, 5 damage per 100 ms, life 2000 ms); 9 volcano (eruption 6, effects 7 and 8,
// volcano class 231, impacts 2 to 4 tiles); 10 extra damage (source 9, landing 10, radius 2,
// life 1000 ms); 11 a row with a negative mID; 12 a row of an unknown kind (99). Rows 0 and 1 cost
// 20 power; the earthquake is blocked by immunity.
constexpr long kCalamityRows = 13;
std::string CalamityRows();
// The dbgfxeffects rows that the calamity rows name (row = mID): 1 crack (2000 ms, height 4),
// 2 quake source (500 ms), 3 storm start (300 ms), 4 storm (height 2), 5 storm hit (kind 8),
// 6 eruption (starts 400 ms, lasts 1000 ms, height 1), 7 and 8 volcano, 9 area source (600 ms),
// 10 landing (400 ms), 11 area hit, 12 depart (500 ms), 13 arrive, 14 warp caster (200 ms),
// 15 leave (1000 ms), 16 return, 17 warp, 18 morale cast (300 ms); row 0 is empty.
std::string CalamityEffectRows();

} // namespace VHDbDataRoot
