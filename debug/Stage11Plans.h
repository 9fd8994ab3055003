#pragma once
#include "debug/ScriptedPlayer.h"

// Scripted plays of Stage1.1 (places by their index in the stage's tower place manager), measured
// with ScriptedPlayer; content/README.md has what each one gets.
namespace stage11 {

// What a newcomer would build: a tower at every place, near the roads first (the north-west road's
// bend, between the two western roads, the north road above the ring, the exit below the ring),
// the dual-colour towers among them, then upgrades for whatever money is left. Wins, not perfect.
inline ScriptedPlayer::Plan SensiblePlan() {
    return {{{1, "Tower Red"},
             {2, "Tower Blue"},
             {5, "Tower Red"},
             {6, "Tower RedBlue"},
             {0, "Tower Blue"},
             {4, "Tower Red"},
             {3, "Tower Blue"},
             {7, "Tower RedBlue"}}};
}

// Keeps all ten gems: seven towers and only one of them dual-colour, so the upgrades start sooner;
// red over the north and north-west roads and below the ring (places 4, 1, 3), blue on the
// south-west road, between the western roads and east of the ring (7, 2, 5), the dual-colour tower
// at the exit (6), nothing on the far west place (0).
inline ScriptedPlayer::Plan PerfectPlan() {
    return {{{4, "Tower Red"},
             {7, "Tower Blue"},
             {2, "Tower Blue"},
             {6, "Tower RedBlue"},
             {1, "Tower Red"},
             {5, "Tower Blue"},
             {3, "Tower Red"}}};
}

} // namespace stage11
