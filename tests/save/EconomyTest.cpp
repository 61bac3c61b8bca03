// Daily present, completion present, face shop, coin text and the stored switches.
#include <cstdlib>
#include <ctime>
#include <limits>

#include "SaveFixture.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "game/core/SceneNames.h"
#include "game/save/DailyLogin.h"
#include "game/save/DisplayCoins.h"
#include "game/save/FaceCustomization.h"
#include "game/save/PlayDate.h"
#include "game/save/Present.h"
#include "game/save/Settings.h"

namespace quorvel::test {
namespace {

using namespace std::chrono_literals;
using engine::Log;

// Runs the daily present, the completion present, the face shop and the stored switches against a
// settable clock and a small hand-built scene. Tests move time by changing now, then call
// DailyLogin or Present directly and check both the objects shown and the values stored. FaceShop
// adds the shop's widgets to the same setup. Clock and music callbacks outlive a single test
// unless cleared, so whoever sets one must also unset it.
class Economy : public SaveFixture {
protected:
    void SetUp() override {
        setenv("TZ", "UTC", 1);  // day arithmetic in a zone without summer time
        // Makes the C library take up the new TZ value before any date is formatted or parsed.
        tzset();
        SaveFixture::SetUp();
        // The lambda reads now at each call, so a test that changes now moves the clock at once.
        PlayDate::SetClock([this] { return now; });
        login = scene.CreateObject("login")->AddComponent<DailyLogin>();
        login->present = scene.CreateObject("present");
        login->bonusPanel = scene.CreateObject("bonusPanel");
        // Both start hidden, so a later Offered() that is true can only come from the code under
        // test.
        login->present->SetActive(false);
        login->bonusPanel->SetActive(false);
    }
    void TearDown() override {
        // The clock lambda holds this fixture's pointer, so it must go before the fixture is
        // destroyed.
        PlayDate::SetClock(nullptr);
        SaveFixture::TearDown();
    }
    bool Offered() const { return login->present->ActiveSelf() && login->bonusPanel->ActiveSelf(); }

    PlayDate::TimePoint now = std::chrono::system_clock::from_time_t(1772366400);  // 2026-03-01 12:00:00
    engine::Scene scene{SceneNames::MainMenu};
    DailyLogin* login = nullptr;
};

TEST_F(Economy, PlayDateTextRoundTrips) {
    EXPECT_EQ(PlayDate::Format(now), "03/01/2026 12:00:00");
    EXPECT_EQ(PlayDate::Parse("03/01/2026 12:00:00"), now);
    EXPECT_EQ(PlayDate::Parse("3/1/2026 12:00:00 PM"), now);  // the earlier releases' form
    // 12 AM is midnight, twelve hours before the noon in now; adding 12 only for PM would get both
    // forms wrong.
    EXPECT_EQ(PlayDate::Parse("3/1/2026 12:00:00 AM"), now - 12h);
    // Each text breaks one thing: nothing there, no date at all, month 13, 30 February, an unknown
    // half-day mark, hour 25, and extra text after a valid date.
    for (const char* bad : {"", "yesterday", "13/01/2026 10:00:00", "02/30/2026 10:00:00", "03/01/2026 10:00:00 XM",
                            "03/01/2026 25:00:00", "03/01/2026 10:00:00 trailing"})
        EXPECT_FALSE(PlayDate::Parse(bad).has_value()) << bad;
}

TEST_F(Economy, DailyPresentWaitsTwentyFourHours) {
    struct Case {
        std::chrono::hours ago;
        bool offered;
    };
    // The limit is inclusive: 24 hours is enough, 23 is not. A stored date five hours ahead of the
    // clock, as after setting the clock back, offers nothing.
    for (const Case c : {Case{23h, false}, Case{24h, true}, Case{-5h, false}, Case{24h * 40, true}}) {
        const std::string stored = PlayDate::Format(now - c.ago);
        EncryptedPrefs::SetString("PlayDate", stored);
        // Offered() needs both objects, so hiding the present alone clears the result of the
        // previous case.
        login->present->SetActive(false);
        EXPECT_EQ(login->DayCheck(), c.offered) << c.ago.count();
        EXPECT_EQ(Offered(), c.offered) << c.ago.count();
        // Offering the present moves the date to now; otherwise it stays.
        EXPECT_EQ(EncryptedPrefs::GetString("PlayDate"), c.offered ? PlayDate::Format(now) : stored);
    }
}

TEST_F(Economy, FirstRunOffersThePresentAndTakingItPays) {
    EXPECT_TRUE(login->DayCheck());
    EXPECT_EQ(EncryptedPrefs::GetString("PlayDate"), "");  // nothing to advance yet
    auto* present = login->present->AddComponent<Present>();
    present->coins = scene.CreateObject("coins");
    present->coins->SetActive(false);
    // Taking the present is what pays the 10 coins and starts the waiting time; DayCheck alone
    // stored no date on this first run.
    present->OnPointerDown();
    EXPECT_EQ(save.Coins(), 10);
    EXPECT_EQ(EncryptedPrefs::GetString("PlayDate"), PlayDate::Format(now));
    EXPECT_TRUE(present->coins->ActiveSelf());
    EXPECT_FALSE(login->present->ActiveSelf());

    login->present->SetActive(false);
    now += 1h;
    EXPECT_FALSE(login->DayCheck());
    // Now 25 hours after the first present. The path without animation must pay the same 10, which
    // brings the balance to 20.
    now += 24h;
    present->TakePresentNoAnimation();
    EXPECT_EQ(save.Coins(), 20);
}

TEST_F(Economy, UnreadablePlayDateCountsAsNone) {
    // An unreadable date is handled like a missing one, with a log line, so a damaged value cannot
    // lock the player out of presents.
    EncryptedPrefs::SetString("PlayDate", "someday");
    EXPECT_TRUE(login->DayCheck());
    EXPECT_TRUE(Log::Contains("is not a date"));
}

TEST_F(Economy, OldPlainPlayDateTriggersConversion) {
    // Written straight to the store, past EncryptedPrefs, to imitate values saved in plain form.
    // The date is years before now, so the present is due as well.
    store->Set("PlayDate", "8/11/2019 3:45:12 PM");
    store->Set("Coins", "33");
    store->Set("Doorp", "1");
    EXPECT_TRUE(login->DayCheck());
    EXPECT_FALSE(store->Get("PlayDate").has_value());
    EXPECT_FALSE(store->Get("Coins").has_value());
    // Still 33: the conversion carries the balance over, and offering the present does not pay
    // until it is taken.
    EXPECT_EQ(save.Coins(), 33);
    EXPECT_EQ(EncryptedPrefs::GetInt("Doorp"), 1);
    EXPECT_EQ(EncryptedPrefs::GetString("PlayDate"), PlayDate::Format(now));
}

TEST_F(Economy, RecentPlainPlayDateIsDroppedWithoutConversion) {
    // Only two hours old, so no present is due and the other plain values must stay as they are;
    // only the plain date goes.
    store->Set("PlayDate", PlayDate::Format(now - 2h));
    store->Set("Coins", "33");
    EXPECT_FALSE(login->DayCheck());
    EXPECT_FALSE(store->Get("PlayDate").has_value());
    EXPECT_EQ(EncryptedPrefs::GetString("PlayDate"), "");  // not copied: the next check offers the present
    EXPECT_EQ(store->Get("Coins"), std::optional<std::string>("33"));
    EXPECT_TRUE(login->DayCheck());
}

TEST_F(Economy, CompletionPresentShowsCoinsWithoutPaying) {
    engine::SceneManager::Register(SceneNames::GameMobile, [](engine::Scene&) {});
    engine::SceneManager::LoadSceneNow(SceneNames::GameMobile);
    EncryptedPrefs::SetInt("Coins", 42);
    auto* present = login->present->AddComponent<Present>();
    auto* label = scene.CreateObject("coinsText")->AddComponent<engine::Text>();
    int shown = 0;
    present->showCoins = [&] { ++shown; };
    present->coinsText = label;
    present->OnPointerDown();
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(label->Value, "0042");
    EXPECT_EQ(save.Coins(), 42);
    EXPECT_EQ(EncryptedPrefs::GetString("PlayDate"), "");
}

TEST_F(Economy, CoinText) {
    // Four digits is a minimum width, not a limit: 7 gains zeros, while 12345 keeps its five
    // digits.
    const std::pair<int, const char*> cases[] = {{0, "0000"}, {7, "0007"}, {999, "0999"}, {9999, "9999"},
                                                 {10000, "10000"}, {12345, "12345"}};
    for (const auto& [balance, text] : cases) EXPECT_EQ(DisplayCoins::CoinText(balance), text);
}

// Adds a face shop with its texts and panels wired by hand. The purchase panel starts hidden, so
// seeing it active means that ButtonPress opened it.
class FaceShop : public Economy {
protected:
    void SetUp() override {
        Economy::SetUp();
        shop = scene.CreateObject("shop")->AddComponent<FaceCustomization>();
        shop->priceParent = scene.CreateObject("priceParent");
        shop->priceText = scene.CreateObject("priceText")->AddComponent<engine::Text>();
        shop->bottomText = scene.CreateObject("bottomText")->AddComponent<engine::Text>();
        shop->purchasePanel = scene.CreateObject("purchasePanel");
        shop->purchasePanelText = scene.CreateObject("purchasePanelText")->AddComponent<engine::Text>();
        shop->purchasePanel->SetActive(false);
    }
    // Arrives by a real shift, so the shop refreshes its price, text and button state, which
    // setting currentFace alone would not do. For face 11 it starts from 12 and steps back to 11.
    void GoTo(int face) {
        shop->currentFace = face + 1;
        shop->ShiftLeft();
    }
    FaceCustomization* shop = nullptr;
};

TEST_F(FaceShop, ShiftsWrapAroundTwelveFaces) {
    // The built-in % gives -1 for -1 % 12, which is no face index; mod must wrap it to 11.
    EXPECT_EQ(FaceCustomization::mod(-1, 12), 11);
    EXPECT_EQ(FaceCustomization::mod(25, 12), 1);
    shop->Start();
    shop->ShiftLeft();
    EXPECT_EQ(shop->currentFace, 11);
    shop->ShiftRight();
    EXPECT_EQ(shop->currentFace, 0);
    EXPECT_EQ(shop->bottomText->Value, "In use");
    EXPECT_EQ(shop->buttonState, ButtonState::InUse);
    EXPECT_FALSE(shop->priceParent->ActiveSelf());
}

// A tampered face number at the end of the integer range steps to a real face, without overflow.
TEST_F(FaceShop, AFaceNumberAtTheEndOfTheRangeStepsToARealFace) {
    for (const int stored : {std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        EncryptedPrefs::SetInt("Face", stored);
        shop->Start();
        shop->ShiftRight();
        EXPECT_GE(shop->currentFace, 0) << stored;
        EXPECT_LT(shop->currentFace, 12) << stored;
        shop->ShiftLeft();
        EXPECT_GE(shop->currentFace, 0) << stored;
        EXPECT_LT(shop->currentFace, 12) << stored;
    }
}

TEST_F(FaceShop, PricesAndTheStrictBalanceTest) {
    const int expected[12] = {-1, 10, 10, 70, 70, 30, 50, 30, 50, 30, 30, 50};
    for (int face = 1; face < 12; ++face) {
        GoTo(face);
        EXPECT_EQ(shop->buttonState, ButtonState::Purchase);
        EXPECT_EQ(shop->priceText->Value, std::to_string(expected[face])) << face;
    }

    EncryptedPrefs::SetInt("Coins", 30);
    GoTo(5);
    EXPECT_EQ(shop->purchasePanelText->Value, "30 coins - 30 = 0 left");
    shop->ButtonPress();
    EXPECT_FALSE(shop->purchasePanel->ActiveSelf());  // equal to the price is not enough
    shop->PurchaseFace();
    EXPECT_EQ(save.Coins(), 30);
    EXPECT_NE(EncryptedPrefs::GetInt("face5"), 1);

    EncryptedPrefs::SetInt("Coins", 31);
    shop->ButtonPress();
    EXPECT_TRUE(shop->purchasePanel->ActiveSelf());
    shop->PurchaseFace();
    EXPECT_EQ(save.Coins(), 1);
    EXPECT_EQ(EncryptedPrefs::GetInt("face5"), 1);
    EXPECT_EQ(EncryptedPrefs::GetInt("Face"), 5);  // bought means equipped
    EXPECT_EQ(shop->currentFace, 5);
    EXPECT_EQ(shop->bottomText->Value, "In use");
    shop->PurchaseFace();  // a second confirmation cannot charge again
    EXPECT_EQ(save.Coins(), 1);
}

TEST_F(FaceShop, EquipAnOwnedFace) {
    EncryptedPrefs::SetInt("face5", 1);
    // Face 5 is worn at first, so face 0 shows "Equip" and not "In use".
    EncryptedPrefs::SetInt("Face", 5);
    GoTo(0);
    EXPECT_EQ(shop->bottomText->Value, "Equip");  // face 0 is always owned, never priced
    EXPECT_EQ(shop->buttonState, ButtonState::Equip);
    shop->ButtonPress();
    EXPECT_EQ(EncryptedPrefs::GetInt("Face"), 0);
    EXPECT_EQ(shop->bottomText->Value, "In use");
    // Start reads the worn face back from the store, so this confirms that the change was saved.
    shop->Start();
    EXPECT_EQ(shop->currentFace, 0);
}

TEST_F(Economy, StoredSwitches) {
    Settings::SetSoundMuted(true);
    Settings::SetAdsDisabled(true);
    Settings::SetBackgroundShapesDisabled(false);
    Settings::SetPlayServicesDisabled(true);
    EXPECT_TRUE(Settings::SoundMuted());
    EXPECT_EQ(EncryptedPrefs::GetInt("SoundMuted"), 1);
    EXPECT_TRUE(Settings::AdsDisabled());
    // Switching off writes "0" and does not remove the key.
    EXPECT_EQ(EncryptedPrefs::GetString("BackgroundShapesDisabled"), "0");
    EXPECT_TRUE(Settings::PlayServicesDisabled());
    EncryptedPrefs::SetInt("SoundMuted", 2);  // only 1 means true
    EXPECT_FALSE(Settings::SoundMuted());

    Settings::SetMusicMuted(true);  // no music player: nothing happens
    EXPECT_FALSE(EncryptedPrefs::HasKey("MusicMuted"));
    std::vector<bool> calls;
    Settings::SetMusicPlayer([&](bool muted) { calls.push_back(muted); });
    Settings::SetMusicMuted(true);
    EXPECT_TRUE(Settings::MusicMuted());
    Settings::SetMusicMuted(false);
    // The player is told of each change, in order; the earlier call made without a player is not
    // replayed.
    EXPECT_EQ(calls, (std::vector<bool>{true, false}));
    // The default of 5 tells a stored 0 from a missing key.
    EXPECT_EQ(EncryptedPrefs::GetInt("MusicMuted", 5), 0);
    // The callback refers to the local vector calls, so it must be dropped before the test
    // returns.
    Settings::SetMusicPlayer(nullptr);
}

}  // namespace
}  // namespace quorvel::test
