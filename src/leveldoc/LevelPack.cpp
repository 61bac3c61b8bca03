// The level packs: their names, and the built-in packs' keys and display names.
#include "leveldoc/LevelPack.h"

namespace quorvel {

namespace {

// Key order is also the unlocking order.
constexpr PackRow EasyRows[] = {
    {"Introduction", "Introduction"}, {"Turns", "Turns"},         {"Door", "Door"},
    {"touch0", "A Trail"},            {"helmet", "Helmet"},       {"touch1", "Small Loop"},
    {"pillars", "Pillars"},           {"separated", "Separated"}, {"pointless", "Misstep"},
    {"snail", "Snail"},               {"house", "House"},         {"push1", "Offset"},
    {"chain2C", "Link"},              {"twoSquare", "Two Square"}, {"spiral2CF", "DNA"},
    {"Color0", "Ladder"},             {"Directional", "Directional"},
};

constexpr PackRow MediumRows[] = {
    {"RingsSmall4CF", "Rings"},  {"unnamed1", "Pedal"},         {"snake4CF", "Snake"},
    {"flipflop", "Flip Flop"},   {"tetris1", "Polyominoes 1"},  {"compact4C", "Compact"},
    {"touch2", "Triangle"},      {"Purchase3C", "Purchase"},    {"Wrap4C", "Wrap"},
    {"Division1", "Division 1"}, {"Division2", "Division 2"},   {"Twirl3C", "Twirl"},
    {"grid4C", "Grid"},          {"Pinwheel4CF", "Pinwheel"},   {"traffic4C", "Traffic"},
};

constexpr PackRow HardRows[] = {
    {"Reinvention", "Reinvention"}, {"Plus", "Plus"},        {"plus3", "Plus 2"},
    {"Boot", "Boot"},               {"Hourglass1", "Hourglass 1"}, {"Bluff", "Bluff"},
    {"dragonflyUnf", "Dragonfly"},  {"Twist", "Twist"},      {"Plus2", "Plus 3"},
    {"Slice", "Slice"},             {"Fence", "Fence"},      {"Beams", "Beams"},
    {"tricolor", "Cannon"},         {"Corners", "Corners"},  {"Overlap", "Overlap"},
    {"Duality", "Duality"},         {"Angel", "Angel"},      {"X", "X"},
    {"kitsune", "Fox"},             {"mouse", "Mouse"},      {"unnamed", "Pump"},
    {"arrow", "Arrow"},             {"TwinTowers4CF", "Towers"},
};

constexpr PackRow BonusRows[] = {
    {"color4", "Recursive"},      {"Slime", "Slime"},           {"logo1", "Legacy"},
    {"keyboard", "Keyboard"},     {"Loss", "Is this"},          {"foursquare4C", "Four Square"},
    {"Rings4C", "Rings+"},        {"noname", "Skull"},          {"compact2", "Claustrophobic"},
    {"flower", "Flower 1"},       {"poly2", "Polyminoes 2"},    {"top", "Spinning top"},
    {"checkers", "Checkers"},     {"otagai", "Together"},       {"ame", "Rain"},
    {"yen", "Yen"},               {"Packed", "Packed"},         {"planning", "Planning"},
    {"frog", "Frog"},             {"hana1", "Flower 2"},        {"cha1", "Tea"},
    {"poly3", "Polyminoes 3"},    {"vase", "Vase"},             {"current", "Current"},
    {"fish", "Fish"},             {"building", "Building"},     {"scissors", "Scissors"},
    {"se", "Tumble"},             {"widerings", "Wide Rings"},  {"nogame", "Humanity"},
    {"polyminoes4", "Packed 2"},  {"fence2", "Fence 2"},        {"Hashtag", "Hashtag"},
    {"plus4", "Pond"},            {"recycle", "Recycle"},       {"roundabout", "Border"},
    {"sprite", "Sprite"},         {"compacttwo", "Compact 2"},  {"hourglass2", "Hourglass 2"},
    {"leaf", "Leaf"},             {"tall", "Tall"},             {"staircase", "Staircase"},
    {"stripes", "Stripes"},       {"luna", "Luna"},             {"100", "100"},
};

}  // namespace

std::string LevelPackName(LevelPack pack) {
    switch (pack) {
        case LevelPack::Easy: return "Easy";
        case LevelPack::Medium: return "Medium";
        case LevelPack::Hard: return "Hard";
        case LevelPack::Bonus: return "Bonus";
        case LevelPack::Weekly: return "Weekly";
    }
    return std::to_string(static_cast<int>(pack));
}

std::span<const PackRow> BuiltInPack(LevelPack pack) {
    switch (pack) {
        case LevelPack::Easy: return EasyRows;
        case LevelPack::Medium: return MediumRows;
        case LevelPack::Hard: return HardRows;
        case LevelPack::Bonus: return BonusRows;
        case LevelPack::Weekly: break;
    }
    return {};
}

std::optional<LevelPack> BuiltInPackOf(std::string_view key) {
    for (const LevelPack pack : BuiltInPacks)
        for (const PackRow& row : BuiltInPack(pack))
            if (key == row.key) return pack;
    return std::nullopt;
}

}  // namespace quorvel
