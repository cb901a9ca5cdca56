// The computer-player behaviour rows of the synthetic data root.
#pragma once

#include <string>

namespace VHDbDataRoot {

// The dbcpbehavior rows (CSV, with its header line): all 129 rows, chosen so that a computer
// player attacks, expands and trains within a short game. Row (I1, I2, F):
//   0 (9, 0, 9) is no behaviour and is not loaded;
//   1 first attack delay 0 to 0 minutes, 2 delay modifier 80 % easy and 120 % hard,
//   3 citizens 50 % (I1 7), 4 assist (1, 2, 3), 5 ships (1, 2, 3), 6 later attacks 1 to 2 minutes,
//   7 frequency modifier 150 % easy and 50 % hard, 8 to 10 explorers 1, 0, 0,
//   11 attack group (50, 100, 150), 12 (25, 75), 13 (1, 2), 14 drop-off 100 (10 tiles),
//   15 research frequency 2, 16 and 17 0, 18 first delay per epoch 0, 19 bounds 0 to 2 minutes,
//   20 defensive cap 0.25, 21 (7) and 24 (7) are not copied, 22 frequency per epoch 0,
//   23 (150, 50), 25 to 27 chances 50, 25, 75, 28 epochs every 1 to 2 minutes, 29 (150, 50),
//   30 to 42 buildings (5 + k units each, at most 1 + k % 3 of them, k = row - 30),
//   43 military 30 %, 44 (1, 2, 3), 45 0.2, 46 2, 47 3, 48 response range 30 (squared when
//   loaded), 49 to 52 usage (2, 50, 0.1), 53 0.5, 54 0.3, 55 to 63 job thresholds 0,
//   64 epoch window 10 s, 65 attack window 5 s, 66 four jobs at once (3), 67 medium cost 100,
//   68 enabling every 2 s, 69 1, 70 to 85 guard shares 0.1 + 0.01 k (k = row - 70), 86 1,
//   87 (50, 150), 88 (1, 2, 3), 89 (1, 2), 90 0.2, 91 0.5, 92 and 93 population weights 1 and 1,
//   94 (1), 95 towers (3, 2, 0.5), 96 costs 100 % easy and hard, 97 expansions every 5, 4, 3 s,
//   98 population adjustment 100 % each, 99 60, 100 120, 101 bonus gold and iron 200,
//   102 catch-up 1 to 2 minutes, 103 (1, 2), 104 (3, 4), 105 (50, 1), 106 (2, 3),
//   107 (50, 150, 75), 108 (5, 1), 109 (5, 1), 110 0.6, 111 1.5, 112 2, 113 2, 114 to 116
//   (1, 2, 3), 117 (1, 2), 118 30, 119 25, 120 2, 121 island expansions (1, 2, 3) minutes,
//   122 (90, 100, 110), 123 (80, 100, 120), 124 to 128 0.
// Every row but 9 and 10 is offered to the scenario editor; its ranges (I1, I2, F steps /
// divisor) are empty but for 2 (50 to 150, 50 to 150, none), 3 (0 to 10, none, 0 to 10 / 10),
// 11 (10 to 100, 50 to 200, 100 to 200 / 0, that is whole steps) and 20 (none, none, 0 to
// 100 / 100).
constexpr long kCPBehaviorRows = 129;
std::string CPBehaviorRows();

} // namespace VHDbDataRoot
