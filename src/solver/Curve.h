// How the packs rise: what each level brings to the board, Spearman figures per pack, the level pass's
// targets one line each, and the whole verify report as JSON.
#pragma once

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "solver/Verify.h"

namespace quorvel::solver {

// What a player meets on the board, in the order the packs should teach it, comma separated:
// key, touch, nogoal, push, drop, 3colours, 4colours, double, twocolour, teleporter, oneway, manytoone, plain.
std::string TeachingFeatures(const Board& board);

// "mistakes M  silent S  stuck within N  forced F%  dead floor D%  positions P", or why there are none.
std::string MeasuresText(const Measures& m);

// Spearman's rank correlation (ties take their mean rank); empty when either side has no spread.
std::optional<double> Spearman(const std::vector<double>& x, const std::vector<double>& y);

// The upper median; T{} for none.
template <class T>
T MedianOf(std::vector<T> v) {
    if (v.empty()) return T{};
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// How alike two boards' layouts are, 0 to 1: of the cells that are floor in either, the share where both
// agree on wall, touch kind or other floor, at the best shift, turn and mirror.
double SkeletonLikeness(const LevelReport& a, const LevelReport& b);

struct PackCurve {
    std::string pack;
    int levels = 0;    // in the catalogue
    int present = 0;   // among the reports
    int measured = 0;  // ok and with graph figures
    std::optional<double> states, mistakes;  // Spearman with the position, when every level is measured
};
PackCurve CurveOf(const std::vector<LevelReport>& reports, const std::string& pack);

struct Target {
    std::string name;
    bool ok = false;
    std::string detail;  // the figures when ok, what falls short otherwise
    std::string Line() const;  // "target NAME: ok (detail)" or "target NAME: short: detail"
};
// The targets of the level pass, judged when every catalogued level is among the reports; empty otherwise.
std::vector<Target> Targets(const std::vector<LevelReport>& reports);

// Everything verify prints, as one JSON document.
std::string ReportJson(const std::vector<LevelReport>& reports);

}  // namespace quorvel::solver
