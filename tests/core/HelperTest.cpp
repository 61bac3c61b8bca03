// Tag searches: pre-order over the descendants, the parent never tested, the first tagged one decides.
#include <gtest/gtest.h>

#include "engine/Harness.h"
#include "engine/UI.h"
#include "game/core/Helper.h"

namespace quorvel::test {
namespace {

TEST(HelperTest, TagSearchesTakeTheFirstTaggedDescendantDepthFirst) {
    engine::Harness harness;
    engine::Scene& scene = engine::ActiveScene();
    auto* root = scene.CreateObject("root");
    root->Tag = "Wanted";
    auto* a = scene.CreateObject("a", root);
    auto* deep = scene.CreateObject("deep", a);
    deep->Tag = "Wanted";
    auto* b = scene.CreateObject("b", root);
    b->Tag = "Wanted";
    b->AddComponent<engine::Text>();

    // The deep child of the first branch comes before the later sibling, and it has no Text: nothing.
    EXPECT_EQ(Helper::FindObjectInChildrenByTag(root, "Wanted"), deep);
    EXPECT_EQ(Helper::FindComponentInChildWithTag<engine::Text>(root, "Wanted"), nullptr);
    deep->Tag = "Other";
    EXPECT_EQ(Helper::FindObjectInChildrenByTag(root, "Wanted"), b);
    EXPECT_NE(Helper::FindComponentInChildWithTag<engine::Text>(root, "Wanted"), nullptr);
    EXPECT_EQ(Helper::FindObjectInChildrenByTag(root, "wanted"), nullptr);  // case counts
    EXPECT_EQ(Helper::FindObjectInChildrenByTag(b, "Wanted"), nullptr);    // the parent itself is not tested
    EXPECT_EQ(Helper::FindObjectInChildrenByTag(nullptr, "Wanted"), nullptr);
}

}  // namespace
}  // namespace quorvel::test
