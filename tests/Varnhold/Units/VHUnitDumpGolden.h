// The out-of-synch dump blocks of the checksum tests, written by hand from the dump's line
// formats: a swordsman of player 1 (unit id 0x01000000) standing idle at (10.5, 9.5), and the same
// unit with one location goal to (13.25, 11.75) facing 1.5.
#pragma once

namespace VHUnitTest {

// Everything from "CurrentPhysicsAction" to the last transformation element.
#define VH_DUMP_UNIT_STATE(physicsAction)                                                          \
    "OUT OF SYNCH DUMP:  CurrentPhysicsAction: " physicsAction "\n"                                \
    "OUT OF SYNCH DUMP:  CurrentPhysicsOrder:   5\n"                                               \
    "OUT OF SYNCH DUMP:  Queued for delete:   0\n"                                                 \
    "OUT OF SYNCH DUMP:  Ammunition:              0\n"                                             \
    "OUT OF SYNCH DUMP:  Animation:               0\n"                                             \
    "OUT OF SYNCH DUMP:  Yaw Velocity:       0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Pitch Velocity:     0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Roll Velocity:      0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Blg Queue Count:         0\n"                                             \
    "OUT OF SYNCH DUMP:  Cit Build Que Size:      0\n"                                             \
    "OUT OF SYNCH DUMP:  Clearance granted:   0\n"                                                 \
    "OUT OF SYNCH DUMP:  Coll Resolut Cnt:   0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Collision State:         0\n"                                             \
    "OUT OF SYNCH DUMP:  Collision Tile (x): -10000\n"                                             \
    "OUT OF SYNCH DUMP:  Collision Tile (y): -10000\n"                                             \
    "OUT OF SYNCH DUMP:  Crew Hit Points:         0\n"                                             \
    "OUT OF SYNCH DUMP:  Current Frame:           0\n"                                             \
    "OUT OF SYNCH DUMP:  Flight Time:             0\n"                                             \
    "OUT OF SYNCH DUMP:  ProjectileStart X:  0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  ProjectileStart Y:  0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  ProjectileStart Z:  0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Rotting Away Time:       0\n"                                             \
    "OUT OF SYNCH DUMP:  Velocity:           0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Affected by Grav:    0\n"                                                 \
    "OUT OF SYNCH DUMP:  Ammunition:              0\n"                                             \
    "OUT OF SYNCH DUMP:  Ammo Type:               0\n"                                             \
    "OUT OF SYNCH DUMP:  Base Accel:         0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Ang Accel:\t\t\t0.000000\n"                                               \
    "OUT OF SYNCH DUMP:  Base Area Effect:   0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Base Attack              0\n"                                             \
    "OUT OF SYNCH DUMP:  Base Build On Elev:  0\n"                                                 \
    "OUT OF SYNCH DUMP:  Base Convert Blg:    0\n"                                                 \
    "OUT OF SYNCH DUMP:  Base Conver Priest:  0\n"                                                 \
    "OUT OF SYNCH DUMP:  Base Carry Ammt:         0\n"                                             \
    "OUT OF SYNCH DUMP:  Base Flight Time:        0\n"                                             \
    "OUT OF SYNCH DUMP:  Base Healing Pts:        0\n"                                             \
    "OUT OF SYNCH DUMP:  Base Hit Points:       100\n"                                             \
    "OUT OF SYNCH DUMP:  LOS:\t\t\t\t0.000000\n"                                                   \
    "OUT OF SYNCH DUMP:  Max Ang Vel:\t\t0.000000\n"                                               \
    "OUT OF SYNCH DUMP:  Base Max Obj Carry:      0\n"                                             \
    "OUT OF SYNCH DUMP:  Max Vel:\t\t\t3.000000\n"                                                 \
    "OUT OF SYNCH DUMP:  Base Range:         0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Base Reload Time:        0\n"                                             \
    "OUT OF SYNCH DUMP:  Base Repair Rate:        0\n"                                             \
    "OUT OF SYNCH DUMP:  Base Turret MaxAV:  0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Base Work Rate:          0\n"                                             \
    "OUT OF SYNCH DUMP:  Fire While Moving:   0\n"                                                 \
    "OUT OF SYNCH DUMP:  Combat Reaction:         0\n"                                             \
    "OUT OF SYNCH DUMP:  Cnvert % per sec:   0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Cruise Altitude:    0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Inner Coll Sphere:  0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Min Range:          0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Missle Delay Time:       0\n"                                             \
    "OUT OF SYNCH DUMP:  Outer Coll Sphere:  0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Shoots High:         0\n"                                                 \
    "OUT OF SYNCH DUMP:  Model Location (x): 10.500000\n"                                          \
    "OUT OF SYNCH DUMP:  Model Location (y): 9.500000\n"                                           \
    "OUT OF SYNCH DUMP:  Model Location (z): 0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Trans (0,0):        1.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Trans (0,1):        0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Trans (0,2):        0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Trans (0,3):        10.500000\n"                                          \
    "OUT OF SYNCH DUMP:  Trans (1,0):        0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Trans (1,1):        1.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Trans (1,2):        0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Trans (1,3):        9.500000\n"                                           \
    "OUT OF SYNCH DUMP:  Trans (2,0):        0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Trans (2,1):        0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Trans (2,2):        1.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Trans (2,3):        0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Trans (3,0):        0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Trans (3,1):        0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Trans (3,2):        0.000000\n"                                           \
    "OUT OF SYNCH DUMP:  Trans (3,3):        1.000000\n"

// The start of a block up to the banner of the goals; the line with the goal queue has to follow
// directly. The first newline stands alone, without the prefix of the other lines. The argument
// must be a string literal, as it is joined to its neighbours by the compiler, and it must already
// be padded to six characters, such as four digits after two spaces. The unit id is printed as
// eight hexadecimal digits without 0x, and the tiles 10 and 9 are the whole parts of the position
// (10.5, 9.5).
#define VH_DUMP_HEADER(action)                                                                     \
    "\n"                                                                                           \
    "OUT OF SYNCH DUMP:  **************  Unit ID: 01000000  *************\n"                       \
    "OUT OF SYNCH DUMP:  Times Updated:      0\n"                                                  \
    "OUT OF SYNCH DUMP:  Owner:               1\n"                                                 \
    "OUT OF SYNCH DUMP:  Object Type:          10\n"                                               \
    "OUT OF SYNCH DUMP:  Tile (x):             10\n"                                               \
    "OUT OF SYNCH DUMP:  Tile (y):              9\n"                                               \
    "OUT OF SYNCH DUMP:  Hit Points:            100\n"                                             \
    "OUT OF SYNCH DUMP:  Action:             " action "\n"                                         \
    "OUT OF SYNCH DUMP:  This unit has no active group\n"                                          \
    "OUT OF SYNCH DUMP:  **************    GOALS        *************\n"

// The end of both dumps. No line for an area effect follows the banner, as the unit has none. The
// two newlines belong to the expected text: the first ends the banner and the second leaves an
// empty line after the block. A comparison of whole strings fails if either is dropped, and also
// if the number of asterisks on either side changes, since they are plain characters here and not
// computed from a width.
#define VH_DUMP_AREA_EFFECTS                                                                       \
    "OUT OF SYNCH DUMP:  **************************** Unit Area Effects ********************\n\n"

// The goal queue is empty, so its header with a count of 0 is followed at once by the unit state:
// there are no goal lines and no line for a current goal. In the same way a waypoint size of 0 has
// no waypoint lines after it. The physics action is passed padded to two characters. The constant
// is a pointer to one joined literal, so a test has to compare the characters and not the
// pointers. Being inline, it may be included by several source files without a duplicate
// definition.
inline const char* const kIdleUnitDump =
    VH_DUMP_HEADER("     0") "OUT OF SYNCH DUMP:  ************** GOAL Queue(     0) Number Of "
                             "Goals(     0) *************\n" VH_DUMP_UNIT_STATE(
                                 " 6") "OUT OF SYNCH DUMP:  Waypoint Size:0\n" VH_DUMP_AREA_EFFECTS;

// The seven lines a location goal writes about itself. They appear twice in the dump with a goal,
// before and after the line about the auto waypoint, so a change here alters both places.
// Coordinates and yaw have six decimals, which makes 13.25 print as 13.250000, while flags and the
// path state are plain integers. Forced move and facing are 1, so the goal given to the unit under
// test must have both set and a yaw of 1.5; with other settings the text no longer matches.
#define VH_DUMP_LOCATION_GOAL                                                                      \
    "OUT OF SYNCH DUMP:  VHUGLocation - Location is (13.250000, 11.750000, 0.000000)\n"            \
    "OUT OF SYNCH DUMP:  VHUGLocation - Yaw is 1.500000\n"                                         \
    "OUT OF SYNCH DUMP:  VHUGLocation - Forced Move Flag is 1\n"                                   \
    "OUT OF SYNCH DUMP:  VHUGLocation - Should Face Flag is 1\n"                                   \
    "OUT OF SYNCH DUMP:  VHUGLocation - Is Auto Waypoint Flag is 0\n"                              \
    "OUT OF SYNCH DUMP:  VHUGLocation - Use Group Movement Flag is 0\n"                            \
    "OUT OF SYNCH DUMP:  VHUGLocation - Group Path State is 0\n"

// The goal's position once more, one coordinate per line, in the dump's general wording instead of
// the goal's own. It is used twice: after the lines of the queued goal and after the line naming
// the current goal. These are the coordinates of the target, not of the unit, which the state
// block still shows at (10.5, 9.5). The same numbers also stand in the goal's own lines and in the
// last waypoint, so moving the target means changing all three.
#define VH_DUMP_GOAL_LOCATION                                                                      \
    "OUT OF SYNCH DUMP:  Goal Location (x): 13.250000\n"                                           \
    "OUT OF SYNCH DUMP:  Goal Location (y): 11.750000\n"                                           \
    "OUT OF SYNCH DUMP:  Goal Location (z): 0.000000\n"

// The queue holds one goal, which is also the current one, so its lines come twice before the unit
// state. The state block is the one of the idle unit except for the physics action: the unit has a
// path but has not moved. Of its two waypoints the first is one tile further on both axes, (11.5,
// 10.5), and the last is the goal itself. The spaces between literals and macro names must stay,
// because a name directly after a closing quote is read as a literal suffix and not expanded.
inline const char* const kLocationGoalUnitDump = VH_DUMP_HEADER(
    "  8000") "OUT OF SYNCH DUMP:  ************** GOAL Queue(     0) Number Of Goals(     1) "
              "*************\n"
              "OUT OF SYNCH DUMP:  Goal Number(     0) Has a type of:\t     "
              "1\n" VH_DUMP_LOCATION_GOAL VH_DUMP_GOAL_LOCATION
              "OUT OF SYNCH DUMP:  Location Goal Is Not An AutoWaypoint\n" VH_DUMP_LOCATION_GOAL
              "OUT OF SYNCH DUMP:  Current Goal:\t     1\n" VH_DUMP_GOAL_LOCATION
                  VH_DUMP_UNIT_STATE(" 4") "OUT OF SYNCH DUMP:  Waypoint Size:2\n"
                                           "OUT OF SYNCH DUMP:  Waypoint[0]: X:11.500000, "
                                           "Y:10.500000, Z:0.000000\n"
                                           "OUT OF SYNCH DUMP:  Waypoint[1]: X:13.250000, "
                                           "Y:11.750000, Z:0.000000\n" VH_DUMP_AREA_EFFECTS;

#undef VH_DUMP_UNIT_STATE
#undef VH_DUMP_HEADER
#undef VH_DUMP_AREA_EFFECTS
#undef VH_DUMP_LOCATION_GOAL
#undef VH_DUMP_GOAL_LOCATION

} // namespace VHUnitTest
