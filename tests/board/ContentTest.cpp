// The scene content the board relies on: every picture name it asks for and one template per tile kind.
#include "board/BoardFixture.h"
#include "content/TileAtlas.h"
#include "engine/Resources.h"

using namespace quorvel;
using namespace quorvel::test;

using ContentTest = BoardScene;

TEST_F(ContentTest, EveryPictureTheBoardAsksForIsDrawn) {
    EXPECT_EQ(content::MissingTilePictures(), std::vector<std::string>{});
    // The sum is 61 lookups. The count matters because an empty list of missing pictures would
    // also come from a lookup list that had lost entries.
    EXPECT_EQ(content::TileAtlasLookups().size(), 4u + 4u * 5u + 1u + 4u * 3u + 6u * 4u);
}

TEST_F(ContentTest, EachTileKindHasATemplateShowingItsPicture) {
    engine::SceneManager::Register("Empty", [](engine::Scene&) {});
    harness.LoadScene("Empty");
    for (int id = 0; id < TileCount; ++id) {
        const std::string path = "Prefabs/tiles/" + TileName(id);
        engine::GameObject* o = engine::Resources::Instantiate(path);
        // A missing template ends the test here, since the lines below use the object; the name
        // and picture checks let the loop go on.
        ASSERT_TRUE(o) << path;
        EXPECT_EQ(o->Name, TileName(id));
        auto* renderer = o->GetComponent<engine::SpriteRenderer>();
        ASSERT_TRUE(renderer) << path;
        EXPECT_EQ(renderer->SpriteImage, engine::Resources::LoadSprite(path)) << path;
        // Needed beside the comparison above, which would also hold if both sides were null.
        EXPECT_TRUE(renderer->SpriteImage) << path;
    }
}
