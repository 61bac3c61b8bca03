// The author's tools beyond painting: Verify (the solver on the board, on a worker thread), Play (a test
// run in the play scene and back), and Show solution (the found route stepped on the board).
#pragma once

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/UI.h"
#include "leveldoc/Level.h"
#include "game/editor/EditorPaintTiles.h"
#include "solver/Verify.h"

namespace quorvel {

// What survives a test run: the board being edited and its undo history, put back when the editor reopens.
struct EditorSession {
    bool testPlaying = false;
    Level level;
    EditHistory history;
    int selectedTile = 2;
    // The board as last saved, loaded or opened: leaving asks first when the board differs from it.
    std::optional<Level> saved;
    static EditorSession& Current();
};

// The verifier's word on a level: "Solvable in N moves", "No solution", or what makes it unsound.
std::string VerdictText(const solver::LevelReport& report);

// A found route as the panel shows it: "Solution: " and the moves in groups of five, which the label wraps
// between; a route longer than the panel holds ends with how many moves it has in all.
std::string SolutionText(const std::string& route);

class EditorTools : public engine::Component {
public:
    engine::Text* verifyText = nullptr;
    EditorPaintTiles* painter = nullptr;
    solver::SolveOptions bounds;  // states and time a Verify may take
    float secondsPerStep = 0.25f;

    EditorTools();
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Verify();
    void Play();
    void ShowSolution();
    bool Verifying() const { return pending_.valid(); }
    // The route of the last Verify, for the board as it was then.
    const std::string& Route() const { return route_; }

private:
    void StopShowing();
    std::future<solver::LevelReport> pending_;
    std::shared_ptr<std::atomic<bool>> cancel_;
    Level verified_;
    std::string route_;
    std::vector<int> cells_;  // token cell after each step of the route being shown
    std::size_t step_ = 0;
    float clock_ = 0;
    engine::Ref<engine::GameObject> marker_;
};

}  // namespace quorvel
