/*
 * Finds a room's edge cells and keeps the links between rooms, so that being accessible spreads
 * from one room to the rooms linked with it.
 */
#include "game/Generation/Room.h"

#include <algorithm>

#include "game/Generation/CellGrid.h"

namespace game {

Room::Room(std::vector<Cell*> roomTiles, const CellGrid& grid) : tiles(std::move(roomTiles)) {
    roomSize = static_cast<int>(tiles.size());
    static constexpr engine::Vector2Int kSides[4] = {{-1, 0}, {0, -1}, {0, 1}, {1, 0}};
    for (Cell* c : tiles)
        for (auto d : kSides)
            if (grid.TypeAt(c->x + d.x, c->y + d.y) == Cell::Types::Wall) {
                edgeTiles.push_back(c);
                break;
            }
}

void Room::ClearRoom() {
    for (Cell* c : tiles) c->Type = Cell::Types::Null;
}

void Room::SetAccessible() {
    if (isAcessible) return;
    isAcessible = true;
    for (Room* r : connectedRooms) r->SetAccessible();
}

void Room::ConnectRooms(Room& a, Room& b) {
    // Runs before the two are linked, so the spread covers the rooms already joined to the newly
    // reached one. SetAccessible returns at marked rooms, so loops of links end.
    if (a.isAcessible) b.SetAccessible();
    else if (b.isAcessible) a.SetAccessible();
    a.connectedRooms.push_back(&b);
    b.connectedRooms.push_back(&a);
}

bool Room::IsConnected(const Room& other) const {
    return std::find(connectedRooms.begin(), connectedRooms.end(), &other) != connectedRooms.end();
}

}  // namespace game
