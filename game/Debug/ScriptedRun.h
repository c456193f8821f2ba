#pragma once
// What the --script commands need of the game: waiting for a scene or a
// floor, going to the floor's exit or lever, and raising a channel by name
// in place of a part that is not there yet.
#include <string>

namespace game {

class ScriptedRun {
public:
    // The scene `name` is the active one.
    static bool SceneIs(const std::string& name);
    // The run plays floor `floor` (its fade-in has ended).
    static bool FloorReached(int floor);
    // Starts the player walking to the floor's "exit" or "lever" over the
    // walking mesh's free cells, steered through the movement input as a
    // pad's stick would.
    // Without a player in the cave the tile is used at once. Gives false (and
    // logs why) when the target is missing or no path leads beside it.
    static bool WalkTo(const std::string& target);
    // One frame of the walk; true once it is over: arrived, turned to the
    // tile and used it, or failed (stuck, out of time, tile not in reach).
    static bool WalkStep();
    // The last walk failed; its error line is logged.
    static bool WalkFailed();
    // Raises the channel asset `name`; false (and an error line) when there is none.
    static bool Raise(const std::string& name);
    // Presses and releases the pointer on the middle of the active, visible
    // interface object `name`; false (and an error line) when there is none.
    static bool Click(const std::string& name);
    // "ITEM N": adds N of the item (its id or asset name) to the inventory.
    static bool Give(const std::string& itemAndCount);
    static std::string CheckGive(const std::string& itemAndCount);
    // Refuses a bad walk-to target at load: gives why, or nothing.
    static std::string CheckWalkTarget(const std::string& target);
};

}  // namespace game
