// The tile catalogue table and the name and offset lookups.
#include "leveldoc/Tiles.h"

namespace quorvel {

Tile::Tile(int id, std::string name, bool pathable, bool isTrigger, bool locksMovement)
    : LocksMovement(locksMovement), Pathable(pathable), Id(id), Name(std::move(name)), IsTrigger(isTrigger) {}

namespace {

std::array<Tile, TileCount> BuildCatalogue() {
    // id, name, pathable, isTrigger, locksMovement
    return {{
        {0, "playerSpawn", true, false, false},
        {1, "normal", true, false, false},
        {2, "wall", false, false, false},
        {3, "key", true, true, false},
        {4, "keyDoor", false, true, false},
        {5, "goal", true, true, false},
        {6, "teleporter", true, true, false},
        {7, "pushDown", true, true, true},
        {8, "pushLeft", true, true, true},
        {9, "pushRight", true, true, true},
        {10, "pushUp", true, true, true},
        {11, "touch", true, true, false},
        {12, "touchDoor", false, true, false},
        {13, "touchBlue", true, true, false},
        {14, "touchGreen", true, true, false},
        {15, "touchPink", true, true, false},
        {16, "touchPurple", true, true, false},
        {17, "dropBlue", true, true, false},
        {18, "dropGreen", true, true, false},
        {19, "dropPink", true, true, false},
        {20, "dropPurple", true, true, false},
        {21, "touchReturn", true, false, false},
        {22, "touchDouble", true, true, false},
        {23, "touchDoublePurple", true, true, false},
        {24, "touchDoublePink", true, true, false},
        {25, "touchDoubleGreen", true, true, false},
        {26, "touchDoubleBlue", true, true, false},
        {27, "touchDoubleBlueGreen", true, true, false},
        {28, "touchDoubleBluePurple", true, true, false},
        {29, "touchDoubleGreenPurple", true, true, false},
        {30, "touchDoublePinkGreen", true, true, false},
        {31, "touchDoublePinkBlue", true, true, false},
        {32, "touchDoublePurplePink", true, true, false},
        {33, "doNotDraw", false, false, false},
    }};
}


void SetTouch(Tile& t, int halves, TouchColor left, TouchColor right) {
    t.TouchHalves = halves;
    t.SolutionColor0 = left;
    t.SolutionColor1 = right;
}

std::array<Tile, TileCount> BuildFullCatalogue() {
    using T = TileID;
    using C = TouchColor;
    auto tiles = BuildCatalogue();
    auto row = [&](T id) -> Tile& { return tiles[static_cast<std::size_t>(id)]; };
    row(T::pushDown).PushDirection = Direction::down;
    row(T::pushLeft).PushDirection = Direction::left;
    row(T::pushRight).PushDirection = Direction::right;
    row(T::pushUp).PushDirection = Direction::up;
    row(T::dropBlue).DropColor = C::blue;
    row(T::dropGreen).DropColor = C::green;
    row(T::dropPink).DropColor = C::pink;
    row(T::dropPurple).DropColor = C::purple;
    SetTouch(row(T::touch), 1, C::off, C::off);
    SetTouch(row(T::touchBlue), 1, C::blue, C::off);
    SetTouch(row(T::touchGreen), 1, C::green, C::off);
    SetTouch(row(T::touchPink), 1, C::pink, C::off);
    SetTouch(row(T::touchPurple), 1, C::purple, C::off);
    SetTouch(row(T::touchDouble), 2, C::off, C::off);
    SetTouch(row(T::touchDoublePurple), 2, C::purple, C::purple);
    SetTouch(row(T::touchDoublePink), 2, C::pink, C::pink);
    SetTouch(row(T::touchDoubleGreen), 2, C::green, C::green);
    SetTouch(row(T::touchDoubleBlue), 2, C::blue, C::blue);
    SetTouch(row(T::touchDoubleBlueGreen), 2, C::blue, C::green);
    SetTouch(row(T::touchDoubleBluePurple), 2, C::blue, C::purple);
    SetTouch(row(T::touchDoubleGreenPurple), 2, C::green, C::purple);
    SetTouch(row(T::touchDoublePinkGreen), 2, C::pink, C::green);
    SetTouch(row(T::touchDoublePinkBlue), 2, C::pink, C::blue);
    SetTouch(row(T::touchDoublePurplePink), 2, C::purple, C::pink);
    // The letters level authors draw maps in. Index = kind: spawn, floor, wall, key, key door, goal,
    // teleporter (any digit; the digit names its link in a map), pushes, touch, touch door, coloured touch,
    // drops, touch return, doubles (uncoloured, purple, pink, green, blue, then the two-colour ones), nothing.
    static constexpr char kAlphabet[TileCount + 1] = "S.#kD*0v<>^oTbgpuBGPUrOWKELacefhix";
    for (int k = 0; k < TileCount; ++k) tiles[static_cast<std::size_t>(k)].Char = kAlphabet[k];
    return tiles;
}

}  // namespace

const std::array<Tile, TileCount>& TileData::Tiles() {
    static const std::array<Tile, TileCount> tiles = BuildFullCatalogue();
    return tiles;
}

const Tile* TileRow(int id) {
    if (id < 0 || id >= TileCount) return nullptr;
    return &TileData::Tiles()[static_cast<std::size_t>(id)];
}

Direction PushDirectionOf(int id) {
    const Tile* t = TileRow(id);
    return t ? t->PushDirection : Direction::none;
}

bool IsPushTile(int id) { return PushDirectionOf(id) != Direction::none; }

TouchColor DropColorOf(int id) {
    const Tile* t = TileRow(id);
    return t ? t->DropColor : TouchColor::off;
}

bool IsDropTile(int id) { return DropColorOf(id) != TouchColor::off; }

int TouchHalvesOf(int id) {
    const Tile* t = TileRow(id);
    return t ? t->TouchHalves : 0;
}

TouchColor SolutionColorOf(int id, int half) {
    const Tile* t = TileRow(id);
    if (!t || half < 0 || half >= t->TouchHalves) return TouchColor::off;
    return half == 0 ? t->SolutionColor0 : t->SolutionColor1;
}

bool IsColouredTouch(int id) { return TouchHalvesOf(id) > 0 && SolutionColorOf(id, 0) != TouchColor::off; }

const Tile& TileData::Item(int index) const { return Tiles()[static_cast<std::size_t>(index)]; }

bool TileData::IsTouchTile(int id) { return IsColouredTouch(id) || TouchHalvesOf(id) == 2; }

char TileChar(int id) {
    const Tile* t = TileRow(id);
    return t ? t->Char : '?';
}

int TileOfChar(char c) {
    if (c >= '0' && c <= '9') return static_cast<int>(TileID::teleporter);
    for (const Tile& t : TileData::Tiles())
        if (t.Char == c) return t.Id;
    return -1;
}

const std::string& TileName(int id) {
    static const std::string none;
    if (id < 0 || id >= TileCount) return none;
    return TileData::Tiles()[static_cast<std::size_t>(id)].Name;
}

const char* ColorName(TouchColor c) {
    switch (c) {
        case TouchColor::off: return "off";
        case TouchColor::blue: return "blue";
        case TouchColor::pink: return "pink";
        case TouchColor::green: return "green";
        case TouchColor::purple: return "purple";
    }
    return "off";
}

const char* DirectionName(Direction d) {
    switch (d) {
        case Direction::none: return "none";
        case Direction::up: return "up";
        case Direction::right: return "right";
        case Direction::down: return "down";
        case Direction::left: return "left";
    }
    return "none";
}

int Dir::X(Direction d) {
    switch (d) {
        case Direction::right: return 1;
        case Direction::left: return -1;
        default: return 0;
    }
}

int Dir::Y(Direction d) {
    switch (d) {
        case Direction::up: return 1;
        case Direction::down: return -1;
        default: return 0;
    }
}

void Dir::Add(std::pair<int, int>& pos, Direction d) {
    pos.first += X(d);
    pos.second += Y(d);
}

}  // namespace quorvel
