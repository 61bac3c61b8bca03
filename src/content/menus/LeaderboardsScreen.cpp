// The best totals ("Leaderboards") as the local game-services stand-in holds them: a pack's total time and
// moves.
#include <string>

#include "content/MenuScenes.h"
#include "content/Palette.h"
#include "content/menus/MenuScreen.h"
#include "game/core/SceneNames.h"
#include "game/flow/TimeText.h"
#include "game/services/GPGSIds.h"

namespace quorvel::content {

using namespace ui;
using engine::TextAlign;

void BuildLeaderboards(Scene& scene) {
    Screen s = BeginScreen(scene, "Best totals", SceneNames::MainMenu, false);
    GameObject* area = RowList(s, 150.f);
    struct Row {
        const char* name;
        const char* time;
        const char* moves;
        int pack;
    };
    const Row rows[] = {
        {"Easy", GPGSIds::leaderboard_easy_pack_total_time, GPGSIds::leaderboard_easy_pack_total_moves, 0},
        {"Medium", GPGSIds::leaderboard_medium_pack_total_time, GPGSIds::leaderboard_medium_pack_total_moves,
         1},
        {"Hard", GPGSIds::leaderboard_hard_pack_total_time, GPGSIds::leaderboard_hard_pack_total_moves, 2},
        {"Bonus", GPGSIds::leaderboard_bonus_pack_total_time, GPGSIds::leaderboard_bonus_pack_total_moves,
         3}};
    const auto& view = LocalServicesView();
    for (const Row& r : rows) {
        const auto time = view.bestScore ? view.bestScore(r.time) : std::nullopt;
        const auto moves = view.bestScore ? view.bestScore(r.moves) : std::nullopt;
        GameObject* row = Panel(scene, area, r.name, {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 150.f},
                                Face(PackColor(r.pack), 0.55f), 40.f)
                              ->GetGameObject();
        Picture(scene, row, "Mark", PackMark(r.pack), {0.f, 0.5f}, {30.f, 0.f}, {100.f, 100.f},
                Rgba(PackColor(r.pack)));
        Label(scene, row, "Name", r.name, {0.f, 0.5f}, {160.f, 0.f}, {240.f, 100.f}, 50.f, true, colors::text,
              TextAlign::MiddleLeft);
        // A total counts only once every level of the pack is finished: until then the row says so.
        if (!time && !moves) {
            Label(scene, row, "NotYet", "Finish every level of the pack to set its totals", {1.f, 0.5f},
                  {-30.f, 0.f}, {460.f, 120.f}, 34.f, false, colors::text, TextAlign::MiddleRight);
            continue;
        }
        Label(scene, row, "TimeCaption", "TIME", {1.f, 1.f}, {-290.f, -14.f}, {200.f, 50.f}, 28.f, true,
              colors::caption);
        Label(scene, row, "Time", time ? FormatTime(float(*time) / 1000.f) : "N/A", {1.f, 0.f},
              {-290.f, 18.f}, {220.f, 70.f}, 44.f, true);
        Label(scene, row, "MovesCaption", "MOVES", {1.f, 1.f}, {-40.f, -14.f}, {200.f, 50.f}, 28.f, true,
              colors::caption);
        Label(scene, row, "Moves", moves ? std::to_string(*moves) : "N/A", {1.f, 0.f}, {-40.f, 18.f},
              {200.f, 70.f}, 44.f, true);
    }
}

}  // namespace quorvel::content
