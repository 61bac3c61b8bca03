// The level choice screen in its real scene: pages, locks, new marks, score labels and purchases.
#include "game/save/Settings.h"
#include "game/ui/MenuWidgets.h"
#include "game/ui/ScoreDisplays.h"
#include "ui/MenuFixture.h"

namespace quorvel::test {
namespace {

// Drives the level choice as a player would: a test prepares progress or coins in the store, opens
// a pack with OpenLevelChoice, presses controls by name and then reads the UIManager, the scene or
// the store. Progress has to be written before the screen is opened in these tests, because the
// locks and labels follow it. Slots run from 0 to 11 on a page, while stored levels are numbered
// from 0 through the whole pack, so the first slot of the second page is level index 12.
class LevelChoice : public MenuScene {
protected:
    // Asked for again at each use rather than kept, since some tests open the choice more than
    // once.
    UIManager& Ui() {
        UIManager* ui = UIManager::Instance();
        EXPECT_NE(ui, nullptr);
        return *ui;
    }
    // Looks at the parents as well: an object that is on inside a hidden panel does not count as
    // shown.
    bool Shown(engine::GameObject* o) { return o && o->ActiveInHierarchy(); }
    std::string PageText() { return Ui().pageText ? Ui().pageText->Value : "<none>"; }
    int ShownButtons() {
        int n = 0;
        for (engine::Text* t : Ui().LevelButtonText) n += t->GetGameObject()->ActiveInHierarchy() ? 1 : 0;
        return n;
    }
    // The fallback text tells a key that was never written from one stored with an empty value.
    std::string Stored(const std::string& key) { return EncryptedPrefs::GetString(key, "<absent>"); }
    std::string Key(LevelPack pack, int index) { return LevelNameData::Instance().GetLevelPack(pack).KeyAt(index); }
};

TEST(PageArithmetic, PagesOfTwelve) {
    // Rounds up to full pages of twelve: 12 levels fit on one page and 13 need two. An empty pack
    // still has one page.
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {12, 1}, {13, 2}, {17, 2}, {24, 2}, {25, 3}, {30, 3}};
    for (const auto& [levels, pages] : cases) EXPECT_EQ(UIManager::PagesFor(levels), pages) << levels << " levels";
}

TEST_F(LevelChoice, TheControllerGathersTwelveButtonsInNumberOrderWithTheirParts) {
    OpenLevelChoice(LevelPack::Easy);
    // Stops the test on any other size, since the loop reads twelve slots by index.
    ASSERT_EQ(Ui().LevelButtonText.size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        EXPECT_EQ(Ui().LevelButtonText[i]->GetGameObject()->Name, "Level" + std::to_string(i + 1));
        EXPECT_NE(Ui().TurnCountText[i], nullptr);
        EXPECT_NE(Ui().TimerText[i], nullptr);
        EXPECT_NE(Ui().ScoreObjects[i], nullptr);
        EXPECT_NE(Ui().LockImages[i], nullptr);
        EXPECT_NE(Ui().NewIconImages[i], nullptr);
        ASSERT_NE(Ui().UITryPurchaseLevels[i], nullptr);
        // The index counts from 0 and the object names from 1: "Level1" carries index 0.
        EXPECT_EQ(Ui().UITryPurchaseLevels[i]->levelIndex, int(i));
    }
}

TEST_F(LevelChoice, EasyHasTwoPagesAndTheArrowsStopAtBothEnds) {
    const int easy = LevelNameData::Instance().GetLevelPack(LevelPack::Easy).Count();
    // The page sums below rest on this number: 17 levels are 12 on the first page and 5 on the
    // second.
    ASSERT_EQ(easy, 17);
    for (int i = 0; i < 12; ++i) Complete(LevelPack::Easy, i);  // the twelfth opens the next page
    OpenLevelChoice(LevelPack::Easy);
    EXPECT_EQ(PageText(), "1/2");
    EXPECT_TRUE(Press("Previous page"));  // nowhere to go
    EXPECT_EQ(PageText(), "1/2");
    EXPECT_EQ(Ui().LevelButtonText[0]->Value, "1");

    EXPECT_TRUE(Press("Next page"));
    EXPECT_EQ(PageText(), "2/2");
    // The same buttons serve both pages, so the first one must now stand for index 0 + 12.
    EXPECT_EQ(Ui().UITryPurchaseLevels[0]->levelIndex, 12);
    EXPECT_EQ(ShownButtons(), 5);  // 13 to 17; the last seven buttons hide
    EXPECT_EQ(Ui().LevelButtonText[0]->Value, "13");
    EXPECT_TRUE(Press("Next page"));  // 17 <= 24: no third page
    EXPECT_EQ(PageText(), "2/2");

    EXPECT_TRUE(Press("Previous page"));
    EXPECT_EQ(PageText(), "1/2");
    EXPECT_EQ(ShownButtons(), 12);
}

TEST_F(LevelChoice, ALockedLastLevelBarsTheNextPageExceptInTheBonusPack) {
    CompleteAll(LevelPack::Easy);  // Medium 1 opens; Medium 12 stays locked
    OpenLevelChoice(LevelPack::Medium);
    EXPECT_TRUE(Press("Next page"));
    // Compares the page number alone, so the test does not depend on how many pages the pack has.
    EXPECT_EQ(PageText().substr(0, 2), "1/");

    OpenLevelChoice(LevelPack::Bonus);
    EXPECT_TRUE(Press("Next page"));
    EXPECT_EQ(PageText().substr(0, 2), "2/");
    // The list holds indices within the pack and not slots on the page, so the second page starts
    // at 12.
    EXPECT_EQ(Ui().LockedIndices.front(), 12);
}

TEST_F(LevelChoice, LocksNewMarksAndScoreLabelsFollowTheStore) {
    Complete(LevelPack::Easy, 0, 11, 75.456f);
    OpenLevelChoice(LevelPack::Easy);
    // Level 1: played, no new mark, its best shown.
    EXPECT_FALSE(Shown(Ui().LockImages[0]));
    EXPECT_TRUE(Shown(Ui().ScoreObjects[0]));
    EXPECT_FALSE(Shown(Ui().NewIconImages[0]));
    EXPECT_EQ(Ui().TimerText[0]->Value, "1:15.45");
    EXPECT_EQ(Ui().TurnCountText[0]->Value, "11");
    // Level 2: open, never played: the new mark, "N/A" for its moves and time.
    EXPECT_FALSE(Shown(Ui().LockImages[1]));
    EXPECT_TRUE(Shown(Ui().NewIconImages[1]));
    EXPECT_EQ(Ui().TimerText[1]->Value, "N/A");
    EXPECT_EQ(Ui().TurnCountText[1]->Value, "N/A");
    // Level 3 on: locked, no number, the lock shown; the score pass stops at the first locked slot.
    for (size_t i = 2; i < 12; ++i) {
        EXPECT_TRUE(Shown(Ui().LockImages[i])) << i;
        EXPECT_FALSE(Shown(Ui().ScoreObjects[i])) << i;
        EXPECT_EQ(Ui().LevelButtonText[i]->Value, "") << i;
        EXPECT_EQ(Ui().TimerText[i]->Value, "") << i;
    }
    EXPECT_EQ(Ui().LevelsLockedOnCurrentPage, 10);
    // Locked levels have no name and cannot be pressed; each has a buy mark, in every pack.
    EXPECT_EQ(Find("3"), nullptr);
    EXPECT_NE(Find("Buy"), nullptr);
}

// A bought level among locked ones shows "N/A" as every open level without a score does, from the first
// frame and right after it is bought.
TEST_F(LevelChoice, ABoughtLevelAmongLockedOnesShowsItsScores) {
    Buy(LevelPack::Medium, 5);
    Complete(LevelPack::Medium, 0);  // so that the pack is not the point: level 2 stays locked
    OpenLevelChoice(LevelPack::Medium);
    EXPECT_TRUE(Shown(Ui().LockImages[2]));
    EXPECT_EQ(Ui().TimerText[5]->Value, "N/A");
    EXPECT_EQ(Ui().TurnCountText[5]->Value, "N/A");
    SetCoins(5);
    Ui().LevelBeingPurchasedIndex = 8;
    Ui().PurchaseLevel();
    EXPECT_EQ(Ui().TimerText[8]->Value, "N/A");
    EXPECT_EQ(Ui().TurnCountText[8]->Value, "N/A");
}

// Lock rule 4 holds in every pack: a locked Medium level is bought for 5 coins (with exactly 5) and opens;
// with 4 the panel says so before the press, and a press anyway names the refusal.
TEST_F(LevelChoice, ALockedMediumLevelIsBoughtForFiveCoins) {
    for (int i = 0; i < LevelNameData::Instance().GetLevelPack(LevelPack::Easy).Count(); ++i) Complete(LevelPack::Easy, i);
    SetCoins(4);
    OpenLevelChoice(LevelPack::Medium);
    ASSERT_TRUE(Press("Buy"));
    EXPECT_EQ(Ui().LevelBeingPurchasedIndex, 1);
    harness.Frame();
    EXPECT_EQ(Named("PurchasePanelCard")->FindChild("Body")->GetComponent<engine::Text>()->Value,
              "Not enough coins: a level costs 5, you have 4.");
    ASSERT_TRUE(Press("Confirm"));
    harness.Frame();
    EXPECT_EQ(Stored(Key(LevelPack::Medium, 1) + "p"), "<absent>");
    engine::GameObject* notice = Named("NoticeText");
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(notice->GetComponent<engine::Text>()->Value, "Not enough coins: this costs 5, you have 4");

    SetCoins(5);
    ASSERT_TRUE(Press("Buy"));
    harness.Frame();
    EXPECT_EQ(Named("PurchasePanelCard")->FindChild("Body")->GetComponent<engine::Text>()->Value,
              "Unlock this level for 5 coins?");
    ASSERT_TRUE(Press("Confirm"));
    EXPECT_EQ(save.Coins(), 0);
    EXPECT_EQ(Stored(Key(LevelPack::Medium, 1) + "p"), "1");
    EXPECT_EQ(Ui().LevelButtonText[1]->Value, "2");
    ASSERT_TRUE(Press("2"));
    EXPECT_EQ(LevelManager::Instance().CurrentLevelKey(), Key(LevelPack::Medium, 1));
}

// A Bonus level bought on the second page is labelled on its own button there and plays.
TEST_F(LevelChoice, ABonusLevelBoughtOnThePageTwoPlays) {
    ASSERT_GT(LevelNameData::Instance().GetLevelPack(LevelPack::Bonus).Count(), 12);
    SetCoins(5);
    OpenLevelChoice(LevelPack::Bonus);
    ASSERT_TRUE(Press("Next page"));
    EXPECT_EQ(PageText(), "2/" + std::to_string(UIManager::PagesFor(UIManager::PackCount())));
    ASSERT_TRUE(Press("Buy"));
    EXPECT_EQ(Ui().LevelBeingPurchasedIndex, 12);
    ASSERT_TRUE(Press("Confirm"));
    EXPECT_EQ(Stored(Key(LevelPack::Bonus, 12) + "p"), "1");
    EXPECT_EQ(Ui().LevelButtonText[0]->Value, "13");
    ASSERT_TRUE(Press("13"));
    EXPECT_EQ(Scene(), SceneNames::GameMobile);
    EXPECT_EQ(LevelManager::Instance().CurrentLevelKey(), Key(LevelPack::Bonus, 12));
}

// A pack of exactly twelve levels is one page: the next arrow goes nowhere; a thirteenth makes a second.
TEST_F(LevelChoice, APackOfExactlyTwelveLevelsIsOnePage) {
    for (const int count : {12, 13}) {
        std::string entries;
        for (int i = 0; i < count; ++i)
            entries += std::string(i ? "," : "") + R"({"filename":"w)" + std::to_string(i) +
                       R"(","levelname":"W","link":"https://host/w"})";
        WriteFeed(R"({"timeBetweenAds":3.5,"adCoinReward":5,"data":[)" + entries + "]}");
        OpenLevelChoice(LevelPack::Weekly);
        EXPECT_EQ(PageText(), count == 12 ? "1/1" : "1/2") << count;
        EXPECT_EQ(ShownButtons(), 12) << count;
        Press("Next page");
        EXPECT_EQ(PageText(), count == 12 ? "1/1" : "2/2") << count;
        EXPECT_EQ(ShownButtons(), count == 12 ? 12 : 1) << count;
    }
}

// An arrow with nowhere to go is dimmed; one that turns the page is not.
TEST_F(LevelChoice, ARefusedArrowLooksDisabled) {
    OpenLevelChoice(LevelPack::Easy);
    harness.Frame();
    auto alpha = [&](const char* name) { return Named(name)->FindChild("Icon")->GetComponent<engine::Image>()->Color.a; };
    EXPECT_LT(alpha("PreviousPage"), 0.5f);
    EXPECT_LT(alpha("NextPage"), 0.5f);  // the 12th Easy level is locked
    for (int i = 0; i < 12; ++i) Complete(LevelPack::Easy, i);
    harness.Frame();
    EXPECT_GT(alpha("NextPage"), 0.9f);
}

TEST_F(LevelChoice, PressingAnOpenLevelStartsItAndALockedOneDoesNothing) {
    OpenLevelChoice(LevelPack::Easy);
    // Found through its slot, because a locked level has no name to press it by.
    engine::Button* third = Ui().LevelButtonText[2]->GetGameObject()->FindChild("Press")->GetComponent<engine::Button>();
    glm::vec4 r;
    third->ScreenRect(r);
    // The rectangle is x, y, width and height, so this is the centre of the button: a real click
    // on the locked level, which must leave the scene as it is.
    harness.Click({r.x + r.z * 0.5f, r.y + r.w * 0.5f});
    harness.Frame();
    EXPECT_EQ(Scene(), SceneNames::MobileLevelSelect);
    ASSERT_TRUE(Press("1"));
    EXPECT_EQ(Scene(), SceneNames::GameMobile);
    EXPECT_EQ(LevelManager::Instance().CurrentLevelKey(), "Introduction");
}

TEST_F(LevelChoice, BuyingABonusLevelNeedsFiveCoins) {
    // One coin short. The panel opens all the same; the price is checked on Confirm.
    SetCoins(4);
    OpenLevelChoice(LevelPack::Bonus);
    ASSERT_TRUE(Press("Buy"));
    EXPECT_TRUE(Named("PurchasePanel"));
    EXPECT_EQ(Ui().LevelBeingPurchasedIndex, 0);
    // While the panel is open, nothing behind it takes a press.
    EXPECT_EQ(Find("Buy"), nullptr);
    EXPECT_EQ(Find("Next page"), nullptr);
    // Cleared so that the message found below can come from this press alone.
    engine::Log::Clear();
    ASSERT_TRUE(Press("Confirm"));
    EXPECT_TRUE(engine::Log::Contains("Not enough money"));
    EXPECT_EQ(save.Coins(), 4);
    // A purchase is stored under the level's key with "p" added. A refused one must not write the
    // entry at all.
    EXPECT_EQ(Stored(Key(LevelPack::Bonus, 0) + "p"), "<absent>");
    EXPECT_TRUE(Shown(Ui().LockImages[0]));
    EXPECT_FALSE(Named("PurchasePanel"));

    SetCoins(5);
    ASSERT_TRUE(Press("Buy"));
    ASSERT_TRUE(Press("Confirm"));
    // 5 - 5 = 0; the coin label further down pads this to four digits.
    EXPECT_EQ(save.Coins(), 0);
    EXPECT_EQ(Stored(Key(LevelPack::Bonus, 0) + "p"), "1");
    EXPECT_EQ(Ui().LevelButtonText[0]->Value, "1");
    EXPECT_FALSE(Shown(Ui().LockImages[0]));
    EXPECT_TRUE(Shown(Ui().NewIconImages[0]));
    EXPECT_EQ(Named("CoinText")->GetComponent<engine::Text>()->Value, "0000");
    // Cancel closes the panel and buys nothing.
    SetCoins(20);
    // The first level is bought by now, so the offer is for index 1, whose entry must still be
    // absent after Cancel.
    ASSERT_TRUE(Press("Buy"));
    ASSERT_TRUE(Press("Cancel"));
    EXPECT_EQ(save.Coins(), 20);
    EXPECT_EQ(Stored(Key(LevelPack::Bonus, 1) + "p"), "<absent>");
}

TEST_F(LevelChoice, TheBonusPagePriceIsFiveCoinsPerLockedLevelAndBuysThemAll) {
    for (int i = 0; i < 9; ++i) Buy(LevelPack::Bonus, i);
    SetCoins(15);
    OpenLevelChoice(LevelPack::Bonus);
    auto* price = Named("BuyPage")->FindChild("Cost")->GetComponent<engine::Text>();
    EXPECT_EQ(Ui().LockedIndices, (std::vector<int>{9, 10, 11}));
    EXPECT_EQ(price->Value, "15");
    ASSERT_TRUE(Press("Buy page"));
    ASSERT_TRUE(Press("Confirm"));
    EXPECT_EQ(save.Coins(), 0);
    for (int i = 9; i < 12; ++i) EXPECT_EQ(Stored(Key(LevelPack::Bonus, i) + "p"), "1") << i;
    EXPECT_EQ(Ui().LevelButtonText[11]->Value, "12");
    EXPECT_EQ(Ui().LevelsLockedOnCurrentPage, 0);
    EXPECT_EQ(price->Value, "0");
    // Nothing left to buy on the page: no offer of "Buy page 0".
    harness.Frame();
    EXPECT_EQ(Find("Buy page"), nullptr);

    // The next page: twelve locked, sixty coins, and too few coins buy nothing.
    ASSERT_TRUE(Press("Next page"));
    harness.Frame();
    EXPECT_EQ(price->Value, "60");
    SetCoins(59);
    ASSERT_TRUE(Press("Buy page"));
    ASSERT_TRUE(Press("Confirm"));
    EXPECT_EQ(save.Coins(), 59);
    EXPECT_EQ(Ui().LevelsLockedOnCurrentPage, 12);
    ASSERT_NE(Named("NoticeText"), nullptr);
    EXPECT_EQ(Named("NoticeText")->GetComponent<engine::Text>()->Value, "Not enough coins: this costs 60, you have 59");
}

TEST_F(LevelChoice, ThePageOfferShowsInTheBonusPackOnly) {
    OpenLevelChoice(LevelPack::Easy);
    EXPECT_EQ(Find("Buy page"), nullptr);
    OpenLevelChoice(LevelPack::Bonus);
    // The same lookup finds the offer here, so the null above is not due to a wrong name.
    EXPECT_NE(Find("Buy page"), nullptr);
}

TEST_F(LevelChoice, HoveringNamesTheLevelAndLeavingNamesThePack) {
    // Opens the second level, so that slot 1 has a name to show while slot 2 stays locked.
    Complete(LevelPack::Easy, 0);
    OpenLevelChoice(LevelPack::Easy);
    auto* name = engine::ActiveScene().FindWithTag("LevelName")->GetComponent<engine::Text>();
    EXPECT_EQ(name->Value, "Easy");
    // Gives the middle of a slot's button in screen pixels, from its x, y, width and height.
    auto centre = [&](size_t slot) {
        glm::vec4 r = Ui().LevelButtonText[slot]->GetGameObject()->GetComponent<engine::RectTransform>()->ScreenRect();
        return glm::vec2(r.x + r.z * 0.5f, r.y + r.w * 0.5f);
    };
    harness.PointerMove(centre(1));
    harness.Frame();
    EXPECT_EQ(name->Value, "Turns");
    harness.PointerMove(centre(2));  // locked
    harness.Frame();
    // A locked level gives an empty name, neither its own nor the pack's.
    EXPECT_EQ(name->Value, "");
    // A point near the corner, away from the buttons, so the label returns to the pack's name.
    harness.PointerMove({2.f, 2.f});
    harness.Frame();
    EXPECT_EQ(name->Value, "Easy");
}

}  // namespace
}  // namespace quorvel::test
