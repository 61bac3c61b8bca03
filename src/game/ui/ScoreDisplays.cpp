// Score and progress labels, written once when their screen opens (the level buttons again on page turns).
#include "game/ui/ScoreDisplays.h"

#include "engine/Log.h"
#include "engine/UI.h"
#include "game/flow/LevelManager.h"
#include "game/core/LevelNameData.h"
#include "game/flow/TimeText.h"
#include "game/save/EncryptedPrefs.h"
#include "game/save/LevelScoreData.h"
#include "game/save/SaveManager.h"
#include "game/ui/UIManager.h"

namespace quorvel {

namespace {
// Best scores, pack totals and progress are read from the save data and written into text
// components. Own picks the label: an assigned Text wins over the one on the same object, and if
// both are missing nothing is written. UpdateScores works from the score map in SaveManager,
// loading it when absent, while CurrentBest reads a level's stored entry directly and does not
// need that map.
engine::Text* Own(engine::Component* c, engine::Text* given) { return given ? given : c->GetComponent<engine::Text>(); }

// The stored best of the level being played, when there is one that reads as a score.
std::optional<LevelScoreData> CurrentBest() {
    const LevelManager& levels = LevelManager::Instance();
    const std::string key = LevelNameData::Instance().GetLevelPack(levels.Pack).KeyAt(levels.CurrentLevelIndex());
    if (key.empty() || levels.outsideLevel) return std::nullopt;
    // The default "0" doubles as the mark for no score, so a missing entry and a stored "0" both
    // return early, without reaching the parser or its warning.
    const std::string stored = EncryptedPrefs::GetString(key, "0");
    if (stored == "0") return std::nullopt;
    auto score = LevelScoreData::FromJson(stored);
    if (!score) engine::Log::Warning("The stored score of " + key + " does not read as a score; shown as none");
    return score;
}
}  // namespace

void DisplayScores::Awake() {
    SaveManager& save = SaveManager::Instance();
    // Loads only when there is no map yet, so scores already in memory are not replaced.
    if (!save.Scores) save.LoadScoresIntoManager();
}

void DisplayScores::UpdateScores() {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    SaveManager& save = SaveManager::Instance();
    if (!save.Scores) save.LoadScoresIntoManager();
    const LevelMap& levels = LevelNameData::Instance().GetLevelPack(LevelManager::Instance().Pack);
    for (size_t i = 0; i < ui->TurnCountText.size(); ++i) {
        int n = 0;
        if (i >= ui->LevelButtonText.size()) return;
        // A locked slot's label is empty: the slots after it (a bought level among locked ones) still fill.
        if (!LabelNumber(ui->LevelButtonText[i], n)) continue;
        const std::string key = n >= 0 && n - 1 < levels.Count() ? levels.KeyAt(n - 1) : std::string();
        engine::Text* time = i < ui->TimerText.size() ? ui->TimerText[i] : nullptr;
        engine::Text* turns = ui->TurnCountText[i];
        const auto it = key.empty() ? save.Scores->end() : save.Scores->find(key);
        if (it != save.Scores->end()) {
            if (time) time->Value = FormatTime(it->second.timeTaken);
            if (turns) turns->Value = std::to_string(it->second.movesTaken);
        } else {
            if (time) time->Value = "N/A";
            // Both say so: an empty moves line beside "N/A" time read as a missing label.
            if (turns) turns->Value = "N/A";
        }
    }
}

void PreviousTime::Start() {
    text = Own(this, text);
    if (!text) return;
    // An empty result covers an outside level, a level without a score and an unreadable entry
    // alike; each shows "N/A".
    const auto best = CurrentBest();
    text->Value = best ? FormatTime(best->timeTaken) : "N/A";
}

void PreviousTurns::Start() {
    text = Own(this, text);
    if (!text) return;
    const auto best = CurrentBest();
    text->Value = best ? std::to_string(best->movesTaken) : "N/A";
}

void UITotalPackTime::Start() {
    timeText = Own(this, timeText);
    if (timeText) timeText->Value = FormatTime(SaveManager::Instance().TotalPackTime(pack));
}

void UITotalPackTurns::Start() {
    timeText = Own(this, timeText);
    if (timeText) timeText->Value = std::to_string(SaveManager::Instance().TotalPackMoves(pack));
}

// Writes completed over total, so 7 finished levels in a pack of 50 read "7/50".
void UINLevelsComplete::Start() {
    levelsCompleteText = Own(this, levelsCompleteText);
    if (levelsCompleteText)
        levelsCompleteText->Value = std::to_string(SaveManager::Instance().NLevelsCompleted(pack)) + "/" +
                                    std::to_string(LevelNameData::Instance().GetLevelPack(pack).Count());
}

// Shows the pack selected when the screen opens; a later change of Pack does not update the label.
void UIPackDisplay::Start() {
    if (auto* text = GetComponent<engine::Text>()) text->Value = LevelPackName(LevelManager::Instance().Pack);
}

}  // namespace quorvel
