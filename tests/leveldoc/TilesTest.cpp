// Tests of the tile catalogue, colour and direction names and the direction offsets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "leveldoc/Tiles.h"

namespace quorvel {
namespace {

// Holds the tile table and its lookup functions to one another: ids against row positions, flags
// against ids, the kind functions against the words in each kind's name, and the map characters
// against the ids they stand for. The loops run over TileCount, so a new kind is checked as soon
// as it has a row, and one whose flags or name break the pattern fails here. Ids just outside the
// table are tried as well, since the lookups have to answer them with a neutral value.
TEST(TileCatalogue, RowsMatchTheirIndexAndEnumeratorName) {
    const auto& tiles = TileData::Tiles();
    ASSERT_EQ(tiles.size(), static_cast<std::size_t>(TileCount));
    for (int i = 0; i < TileCount; ++i) {
        // The table is indexed directly by id, so a row out of place would hand out another kind's
        // data.
        EXPECT_EQ(tiles[i].Id, i);
        EXPECT_EQ(TileName(i), tiles[i].Name);
    }
    EXPECT_EQ(TileName(static_cast<int>(TileID::touchDoubleBluePurple)), "touchDoubleBluePurple");
    EXPECT_EQ(TileName(static_cast<int>(TileID::keyDoor)), "keyDoor");
    EXPECT_EQ(TileName(static_cast<int>(TileID::doNotDraw)), "doNotDraw");
    EXPECT_EQ(TileName(-1), "");
    EXPECT_EQ(TileName(TileCount), "");
    TileData data;
    // Comparing addresses shows that Item refers to the shared row and does not return a copy.
    EXPECT_EQ(&data.Item(5), &tiles[5]);
}

TEST(TileCatalogue, FlagsOfEveryKind) {
    for (int i = 0; i < TileCount; ++i) {
        const Tile& t = TileData::Tiles()[i];
        // The flags are pinned to plain numbers on purpose: moving a row or inserting one in the
        // middle shifts the ids and fails here, even if the names still match.
        const bool blocked = i == 2 || i == 4 || i == 12 || i == 33;
        EXPECT_EQ(t.Pathable, !blocked) << t.Name;
        EXPECT_EQ(t.LocksMovement, i >= 7 && i <= 10) << t.Name;
        const bool trigger = (i >= 3 && i <= 20) || (i >= 22 && i <= 32);
        EXPECT_EQ(t.IsTrigger, trigger) << t.Name;
    }
}

TEST(TileCatalogue, IsTouchTileCoversColouredSinglesAndAllDoubles) {
    // Runs from one below the first id to one past the last, so both outside values must come out
    // as not touch tiles.
    for (int i = -1; i <= TileCount; ++i) {
        const bool expected = (i >= 13 && i <= 16) || (i >= 22 && i <= 32);
        EXPECT_EQ(TileData::IsTouchTile(i), expected) << i;
    }
    EXPECT_FALSE(TileData::IsTouchTile(11));
    EXPECT_FALSE(TileData::IsTouchTile(12));
}

TEST(Names, ColoursAndDirections) {
    EXPECT_STREQ(ColorName(TouchColor::off), "off");
    EXPECT_STREQ(ColorName(TouchColor::blue), "blue");
    EXPECT_STREQ(ColorName(TouchColor::pink), "pink");
    EXPECT_STREQ(ColorName(TouchColor::green), "green");
    EXPECT_STREQ(ColorName(TouchColor::purple), "purple");
    EXPECT_EQ(static_cast<int>(TouchColor::pink), 2);
    EXPECT_EQ(static_cast<int>(TouchColor::green), 3);
    EXPECT_STREQ(DirectionName(Direction::none), "none");
    EXPECT_STREQ(DirectionName(Direction::up), "up");
    EXPECT_STREQ(DirectionName(Direction::right), "right");
    EXPECT_STREQ(DirectionName(Direction::down), "down");
    EXPECT_STREQ(DirectionName(Direction::left), "left");
}

// Has x and y members where std::pair has first and second, to exercise the other form of
// Dir::Add.
struct FloatPos {
    float x = 0, y = 0;
};

TEST(Dir, OffsetTableAndBothAddForms) {
    struct Row {
        Direction d;
        int x, y;
    };
    // Up adds 1 to y, so y grows upwards. As an example, left takes the pair (3, 4) below to (2,
    // 4).
    const Row rows[] = {{Direction::none, 0, 0},
                        {Direction::up, 0, 1},
                        {Direction::right, 1, 0},
                        {Direction::down, 0, -1},
                        {Direction::left, -1, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(Dir::X(r.d), r.x) << DirectionName(r.d);
        EXPECT_EQ(Dir::Y(r.d), r.y) << DirectionName(r.d);
        std::pair<int, int> p{3, 4};
        Dir::Add(p, r.d);
        EXPECT_EQ(p, std::make_pair(3 + r.x, 4 + r.y));
        FloatPos f{1.5f, 2.5f};
        Dir::Add(f, r.d);
        EXPECT_FLOAT_EQ(f.x, 1.5f + float(r.x));
        EXPECT_FLOAT_EQ(f.y, 2.5f + float(r.y));
    }
}

TEST(IndexedObject, KeepsWhatItWasGiven) {
    IndexedObject<std::string> pair(42, "door");
    EXPECT_EQ(pair.Index(), 42);
    EXPECT_EQ(pair.Object(), "door");
}

}  // namespace
}  // namespace quorvel

namespace quorvel {
namespace {

// The colour words in a kind's name, in order ("touchDoublePinkBlue" -> pink, blue).
std::vector<TouchColor> ColoursNamedIn(const std::string& name) {
    static const std::pair<const char*, TouchColor> words[] = {
        {"Blue", TouchColor::blue}, {"Green", TouchColor::green}, {"Pink", TouchColor::pink}, {"Purple", TouchColor::purple}};
    std::vector<std::pair<size_t, TouchColor>> found;
    // Every occurrence of every word is kept with its position. The search resumes one character
    // further on, so a colour named twice is found twice.
    for (const auto& [word, colour] : words)
        for (size_t at = name.find(word); at != std::string::npos; at = name.find(word, at + 1)) found.emplace_back(at, colour);
    // Sorting by position restores the order in the name. In touchDoublePinkBlue the table's order
    // finds Blue at 15 before Pink at 11, and the sort puts pink first.
    std::sort(found.begin(), found.end());
    std::vector<TouchColor> out;
    for (const auto& f : found) out.push_back(f.second);
    return out;
}

// The catalogue's kind columns agree with what each kind is called, for every kind.
TEST(TileCatalogue, KindColumnsAgreeWithTheKindNames) {
    const std::pair<const char*, Direction> pushes[] = {
        {"pushUp", Direction::up}, {"pushRight", Direction::right}, {"pushDown", Direction::down}, {"pushLeft", Direction::left}};
    for (int id = 0; id < TileCount; ++id) {
        const std::string name = TileName(id);
        SCOPED_TRACE(name);
        Direction push = Direction::none;
        for (const auto& [n, d] : pushes)
            if (name == n) push = d;
        EXPECT_EQ(PushDirectionOf(id), push);
        EXPECT_EQ(IsPushTile(id), push != Direction::none);

        const auto colours = ColoursNamedIn(name);
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        const bool drop = name.rfind("drop", 0) == 0;
        // at() throws if a drop kind has no colour in its name, so such a name fails the test
        // instead of reading past an empty list.
        EXPECT_EQ(DropColorOf(id), drop ? colours.at(0) : TouchColor::off);

        const bool isDouble = name.rfind("touchDouble", 0) == 0;
        // The plain touch kind counts as a single without a colour. Any other name starting with
        // touch needs a colour word, or it is expected to have no halves.
        const bool isSingle = !isDouble && (name == "touch" || (name.rfind("touch", 0) == 0 && !colours.empty()));
        EXPECT_EQ(TouchHalvesOf(id), isDouble ? 2 : isSingle ? 1 : 0);
        // Front and back are the same entry when only one colour is named, so a double with one
        // colour expects it on both halves. A single has no second half, so its half 1 stays off.
        const TouchColor left = colours.empty() ? TouchColor::off : colours.front();
        const TouchColor right = colours.empty() ? TouchColor::off : colours.back();
        EXPECT_EQ(SolutionColorOf(id, 0), isDouble || isSingle ? left : TouchColor::off);
        EXPECT_EQ(SolutionColorOf(id, 1), isDouble ? right : TouchColor::off);
        EXPECT_EQ(IsColouredTouch(id), (isDouble || isSingle) && !colours.empty());
    }
    for (int outside : {-1, TileCount}) {
        EXPECT_EQ(PushDirectionOf(outside), Direction::none);
        EXPECT_EQ(TouchHalvesOf(outside), 0);
        EXPECT_EQ(DropColorOf(outside), TouchColor::off);
    }
}

// Boards drawn as text are read back cell for cell: one printable character per kind, none shared, and
// every digit a teleporter (map sources name teleporters by digits to link them).
TEST(TileCatalogue, AlphabetNamesEveryKindOnce) {
    std::string seen;
    for (int k = 0; k < TileCount; ++k) {
        const char c = TileChar(k);
        // Excludes the space and control characters, which would be lost in a drawn board, and the
        // question mark, which stands for an id outside the table.
        EXPECT_TRUE(c > ' ' && c < 127 && c != '?') << TileName(k);
        EXPECT_EQ(seen.find(c), std::string::npos) << TileName(k) << " shares '" << c << "'";
        seen += c;
        EXPECT_EQ(TileOfChar(c), k) << TileName(k);
    }
    // All ten digits read as a teleporter while TileChar gives just one character for it, so
    // reading a character and writing it back need not return the same one.
    for (char d = '0'; d <= '9'; ++d) EXPECT_EQ(TileOfChar(d), int(TileID::teleporter)) << d;
    EXPECT_EQ(TileChar(-1), '?');
    EXPECT_EQ(TileChar(TileCount), '?');
    EXPECT_EQ(TileOfChar('?'), -1);
    EXPECT_EQ(TileOfChar(' '), -1);
}

}  // namespace
}  // namespace quorvel
