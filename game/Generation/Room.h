#pragma once
// A flood-filled open area of the cave with its edge cells (floor cells with a
// wall on one side).
#include <vector>

#include "game/Generation/Cell.h"

namespace game {

class CellGrid;

class Room {
public:
    Room() = default;
    Room(std::vector<Cell*> roomTiles, const CellGrid& grid);
    virtual ~Room() = default;

    std::vector<Cell*> tiles;
    std::vector<Cell*> edgeTiles;
    std::vector<Room*> connectedRooms;
    int roomSize = 0;
    bool isAcessible = false;
    bool isMain = false;

    // Turns every cell of the room into solid rock.
    void ClearRoom();
    void SetAccessible();
    static void ConnectRooms(Room& a, Room& b);
    bool IsConnected(const Room& other) const;
    // Negative when this room is larger: sorting puts the largest first.
    virtual int CompareTo(const Room& other) const { return other.roomSize - roomSize; }
};

}  // namespace game
