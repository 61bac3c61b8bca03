// The achievements ("Achievements") as the local game-services stand-in holds them: one row each, unlocked or
// not.
#include "content/MenuScenes.h"
#include "content/Palette.h"
#include "content/menus/MenuScreen.h"
#include "game/core/SceneNames.h"
#include "game/services/GPGSIds.h"

namespace quorvel::content {

using namespace ui;
using engine::TextAlign;

void BuildAchievements(Scene& scene) {
    Screen s = BeginScreen(scene, "Achievements", SceneNames::MainMenu, false);
    GameObject* area = RowList(s, 150.f);
    struct Row {
        const char* id;
        const char* name;
        int pack;
    };
    const Row rows[] = {{GPGSIds::achievement_easy_pack_complete, "Easy pack complete", 0},
                        {GPGSIds::achievement_medium_pack_complete, "Medium pack complete", 1},
                        {GPGSIds::achievement_hard_pack_complete, "Hard pack complete", 2},
                        {GPGSIds::achievement_bonus_pack_complete, "Bonus pack complete", 3},
                        {GPGSIds::achievement_all_levels_complete, "Every level complete", 4}};
    const auto& view = LocalServicesView();
    for (const Row& r : rows) {
        const bool unlocked = view.isUnlocked && view.isUnlocked(r.id);
        GameObject* row = Panel(scene, area, r.name, {0.5f, 0.5f}, {0.f, 0.f}, {900.f, 150.f},
                                unlocked ? Face(PackColor(r.pack), 0.55f) : colors::muted, 40.f)
                              ->GetGameObject();
        Picture(scene, row, "Mark", unlocked ? "trophy" : "lock", {0.f, 0.5f}, {30.f, 0.f}, {110.f, 110.f});
        Label(scene, row, "Name", r.name, {0.f, 0.5f}, {160.f, 0.f}, {560.f, 100.f}, 44.f, true, colors::text,
              TextAlign::MiddleLeft);
        Label(scene, row, "State", unlocked ? "Unlocked" : "Locked", {1.f, 0.5f}, {-30.f, 0.f},
              {190.f, 100.f}, 36.f, false, unlocked ? Rgba(art::palette::gold) : colors::caption,
              TextAlign::MiddleRight);
    }
}

}  // namespace quorvel::content
