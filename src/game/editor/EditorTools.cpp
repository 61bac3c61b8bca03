// Verify copies the level to a worker thread and polls for the report; nothing here blocks a frame.
#include "game/editor/EditorTools.h"

#include <algorithm>
#include <chrono>

#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "game/core/LevelData.h"
#include "game/core/SceneNames.h"
#include "game/flow/LevelManager.h"

namespace quorvel {

namespace {
// In front of the wall tops, like the link marker, so the perspective keeps it on its cell.
constexpr float kMarkerDepth = -0.12f;
}  // namespace

// The session is a function-local static, so it outlives the editor scene. That is how the level,
// the undo history and the selected tile are still there after a test run.
EditorSession& EditorSession::Current() {
    static EditorSession session;
    return session;
}

std::string VerdictText(const solver::LevelReport& r) {
    if (r.status == solver::LevelReport::Status::ok) {
        std::string text = "Solvable in " + std::to_string(r.solution.moves.size()) + " moves";
        if (!r.solution.optimal) text += " (maybe not the fewest)";
        return text;
    }
    // rfind with position 0 matches only at the start of the reason. The short verdict needs a
    // search that covered everything and found nothing; other failures fall through to the bounds
    // message or to the reason itself.
    if (r.solution.exhaustive && !r.solution.solved && r.reason.rfind("No solution", 0) == 0) return "No solution";
    if (r.solution.stopped) return "No answer within the search's bounds; the level may still be solvable";
    return r.reason;
}

std::string SolutionText(const std::string& route) {
    // Four lines of the panel hold about this many moves.
    constexpr std::size_t kShown = 150;
    std::string text = "Solution:";
    const std::size_t shown = std::min(route.size(), kShown);
    // A space goes before moves 0, 5, 10 and so on, so seven moves "abcdefg" come out as
    // "Solution: abcde fg".
    for (std::size_t i = 0; i < shown; ++i) text += (i % 5 == 0 ? " " : "") + std::string(1, route[i]);
    if (shown < route.size()) text += " ... (" + std::to_string(route.size()) + " moves)";
    return text;
}

EditorTools::EditorTools() {
    bounds.timeLimitMs = 20'000;
}

void EditorTools::Start() {
    if (!painter) painter = GetScene().FindObjectOfType<EditorPaintTiles>(true);
}

// The cancel flag goes up before the wait, so the wait is for a search already told to stop.
// Waiting here means that no worker outlives this component.
void EditorTools::OnDestroy() {
    if (cancel_) cancel_->store(true);
    if (pending_.valid()) pending_.wait();
}

// A call during a running search is ignored. The old route is cleared at once, so a Verify that
// ends without a solution leaves ShowSolution nothing to replay.
void EditorTools::Verify() {
    if (Verifying()) return;
    StopShowing();
    verified_ = EditorPaintTiles::CurrentState();
    route_.clear();
    if (verifyText) verifyText->Value = "Verifying...";
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    solver::SolveOptions options = bounds;
    options.cancel = cancel_.get();
    // The worker gets the level as text and its own copy of the options, so painting can go on
    // meanwhile. options.cancel is a raw pointer; the captured shared pointer keeps the flag it
    // points to alive until the task is done.
    pending_ = std::async(std::launch::async, [text = WriteLevel(verified_), options, keep = cancel_] {
        return solver::VerifyText("edited", text, options);
    });
}

void EditorTools::Update() {
    // A zero wait only polls. get() leaves the future invalid, which makes Verifying() false again
    // and lets this block run once per report.
    if (pending_.valid() && pending_.wait_for(std::chrono::seconds(0)) == std::future_status::ready) {
        const solver::LevelReport report = pending_.get();
        if (report.status == solver::LevelReport::Status::ok) route_ = report.solution.moves;
        if (verifyText) verifyText->Value = VerdictText(report);
    }
    if (cells_.empty() || !marker_.Get()) return;
    // A change to the board ends the showing: the route belongs to the board as it was.
    if (EditorPaintTiles::CurrentState() != verified_) {
        StopShowing();
        return;
    }
    clock_ += engine::Time::DeltaTime();
    if (clock_ < secondsPerStep) return;
    // Resetting to zero drops any overshoot, so a slow frame advances the marker by one step and
    // never skips a cell.
    clock_ = 0;
    // The end is tested after the interval has passed, so the last cell stays visible for a full
    // step. With three cells, the fourth tick removes the marker and writes out the whole route.
    if (step_ >= cells_.size()) {
        StopShowing();
        if (verifyText) verifyText->Value = SolutionText(route_);
        return;
    }
    const glm::vec3 at = painter ? painter->CellCentre(cells_[step_], kMarkerDepth) : glm::vec3(0.f);
    marker_.Get()->GetTransform().SetPosition(at);
    if (verifyText)
        verifyText->Value = "Step " + std::to_string(step_ + 1) + " of " + std::to_string(route_.size()) + ": " + route_[step_];
    ++step_;
}

// Replays the route on a fresh model to turn moves into cells. It refuses when the board differs
// from the verified one, since the moves would then lead elsewhere.
void EditorTools::ShowSolution() {
    if (Verifying()) return;
    if (route_.empty() || EditorPaintTiles::CurrentState() != verified_) {
        if (verifyText) verifyText->Value = "Verify the board first: it shows the solution it finds";
        return;
    }
    StopShowing();
    const auto board = solver::CompileBoard(verified_, nullptr);
    if (!board) return;
    const solver::Model model(*board);
    solver::State s = model.Start();
    cells_.clear();
    for (char c : route_) {
        solver::State next;
        model.Step(s, solver::MoveOfChar(c), next);
        // cells_[i] is the cell after move i + 1. The start cell is not in the list, which is why
        // the marker is first placed on the spawn.
        cells_.push_back(model.Cell(next));
        s = next;
    }
    engine::GameObject* marker = GetScene().CreateObject("SolutionMarker");
    auto* sprite = marker->AddComponent<engine::SpriteRenderer>();
    sprite->SpriteImage = engine::Resources::LoadSprite("player/playerPurple");
    sprite->SortingOrder = 20;
    const float t = LevelData::Instance().TileScale();
    marker->GetTransform().LocalScale = glm::vec3(t * 0.3f, t * 0.3f, t);
    marker->GetTransform().SetPosition(painter ? painter->CellCentre(board->spawn, kMarkerDepth) : glm::vec3(0.f));
    marker_ = marker;
    step_ = 0;
    clock_ = 0;
}

// Also fits when nothing is shown, so callers need not check. route_ is kept, and the same
// solution can be shown again.
void EditorTools::StopShowing() {
    if (auto* m = marker_.Get()) GetScene().Destroy(m);
    marker_ = nullptr;
    cells_.clear();
}

void EditorTools::Play() {
    const Level level = EditorPaintTiles::CurrentState();
    std::string error;
    if (!solver::CompileBoard(level, &error)) {
        if (verifyText) verifyText->Value = "Cannot play: " + error;
        return;
    }
    EditorSession& session = EditorSession::Current();
    session.level = level;
    if (painter) session.history = painter->history, session.selectedTile = painter->selectedTile;
    const std::string name = level.name.empty() ? "Editor" : level.name;
    if (!LevelManager::Instance().PlayOutsidePacks(name, WriteLevel(level), &error)) {
        if (verifyText) verifyText->Value = "Cannot play: " + error;
        return;
    }
    session.testPlaying = true;
}

}  // namespace quorvel
