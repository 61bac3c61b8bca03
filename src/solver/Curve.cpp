// The difficulty curve of the packs and the targets of the level pass, from verify's per-level reports.
#include "solver/Curve.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include <nlohmann/json.hpp>

namespace quorvel::solver {

namespace {

const char* const kPackOrder[] = {"Easy", "Medium", "Hard", "Bonus"};
const char* const kFeatures[] = {"key",  "touch",   "nogoal",     "push",   "drop",      "3colours", "4colours",
                                 "double", "twocolour", "teleporter", "oneway", "manytoone", "plain"};

std::string Fixed(double v, const char* format) {
    char buf[32];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}
std::string Percent(double share) { return Fixed(100.0 * share, "%.0f%%"); }
std::string Rho(const std::optional<double>& r) { return r ? Fixed(*r, "%+.2f") : std::string("-"); }

std::vector<std::string> Split(const std::string& list) {
    std::vector<std::string> out;
    std::size_t from = 0;
    while (from < list.size()) {
        const std::size_t comma = list.find(',', from);
        const std::size_t end = comma == std::string::npos ? list.size() : comma;
        if (end > from) out.push_back(list.substr(from, end - from));
        from = end + 1;
    }
    return out;
}

std::vector<double> Ranks(const std::vector<double>& v) {
    std::vector<std::size_t> order(v.size());
    for (std::size_t i = 0; i < v.size(); ++i) order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
    std::vector<double> rank(v.size());
    for (std::size_t i = 0; i < order.size();) {
        std::size_t j = i;
        while (j + 1 < order.size() && v[order[j + 1]] == v[order[i]]) ++j;
        for (std::size_t k = i; k <= j; ++k) rank[order[k]] = (double(i) + double(j)) / 2.0 + 1.0;
        i = j + 1;
    }
    return rank;
}

const LevelReport* Find(const std::vector<LevelReport>& reports, const std::string& key) {
    for (const auto& r : reports)
        if (r.key == key) return &r;
    return nullptr;
}

bool Measured(const LevelReport* r) {
    return r && r->status == LevelReport::Status::ok && r->measured &&
           r->measures.outcome == Measures::Outcome::measured;
}

// "Hard 11 Beams": how a player finds a level.
std::string Where(const std::string& pack, std::size_t position, const std::string& key) {
    return pack + " " + std::to_string(position) + " " + key;
}

// Cell categories for the likeness of layouts: 0 wall or nothing, each touch kind its own (its colours
// are the layout's bands), 1 any other floor.
int Category(int kind) {
    if (kind == static_cast<int>(TileID::wall) || kind == static_cast<int>(TileID::doNotDraw) || kind < 0) return 0;
    return TouchHalvesOf(kind) > 0 ? 100 + kind : 1;
}

}  // namespace

std::string TeachingFeatures(const Board& b) {
    std::set<std::string> on;
    std::set<TouchColor> colours{TouchColor::purple};
    std::map<int, int> arrivals;  // teleport target -> how many teleporters send there
    for (std::size_t i = 0; i < b.cells.size(); ++i) {
        const int k = b.cells[i];
        if (k == static_cast<int>(TileID::key) || k == static_cast<int>(TileID::keyDoor)) on.insert("key");
        if (IsPushTile(k)) on.insert("push");
        if (IsDropTile(k)) on.insert("drop"), colours.insert(DropColorOf(k));
        const int halves = TouchHalvesOf(k);
        if (halves > 0 && SolutionColorOf(k, 0) == TouchColor::off) on.insert("plain");
        for (int h = 0; h < halves; ++h)
            if (SolutionColorOf(k, h) != TouchColor::off) colours.insert(SolutionColorOf(k, h));
        if (halves == 1 && SolutionColorOf(k, 0) != TouchColor::off) on.insert("touch");
        if (halves == 2) on.insert("double");
        if (halves == 2 && SolutionColorOf(k, 0) != SolutionColorOf(k, 1)) on.insert("twocolour");
        if (k == static_cast<int>(TileID::teleporter)) {
            on.insert("teleporter");
            const int to = b.destination[i];
            if (to != 0) {
                ++arrivals[to];
                if (b.destination[static_cast<std::size_t>(to)] != static_cast<int>(i)) on.insert("oneway");
            }
        }
    }
    if (!b.hasGoal) on.insert("nogoal");
    if (colours.size() >= 3) on.insert("3colours");
    if (colours.size() >= 4) on.insert("4colours");
    for (const auto& [to, count] : arrivals)
        if (count > 1) on.insert("manytoone");
    std::string out;
    for (const char* f : kFeatures)
        if (on.count(f)) out += (out.empty() ? "" : ",") + std::string(f);
    return out;
}

std::string MeasuresText(const Measures& m) {
    switch (m.outcome) {
        case Measures::Outcome::measured:
            return "mistakes " + std::to_string(m.mistakes) + "  silent " + std::to_string(m.silent) +
                   "  stuck within " + std::to_string(m.stuckAfter) + "  forced " +
                   Percent(m.Forced()) + "  dead floor " + Percent(m.DeadFloor()) + "  positions " +
                   std::to_string(m.positions);
        case Measures::Outcome::tooBig:
            return "graph too big for the bound (" + std::to_string(m.positions) + " positions or more)";
        case Measures::Outcome::noWin: return "graph: the start cannot be won";
        case Measures::Outcome::badLine: return "graph: the solution is no shortest line of the graph";
        case Measures::Outcome::cancelled: break;
    }
    return "graph: not measured";
}

std::optional<double> Spearman(const std::vector<double>& x, const std::vector<double>& y) {
    if (x.size() != y.size() || x.size() < 2) return std::nullopt;
    const std::vector<double> rx = Ranks(x), ry = Ranks(y);
    const double n = double(x.size());
    double mx = 0, my = 0;
    for (std::size_t i = 0; i < x.size(); ++i) mx += rx[i], my += ry[i];
    mx /= n, my /= n;
    double sxy = 0, sxx = 0, syy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        sxy += (rx[i] - mx) * (ry[i] - my);
        sxx += (rx[i] - mx) * (rx[i] - mx);
        syy += (ry[i] - my) * (ry[i] - my);
    }
    if (sxx <= 0 || syy <= 0) return std::nullopt;
    return sxy / std::sqrt(sxx * syy);
}

double SkeletonLikeness(const LevelReport& a, const LevelReport& b) {
    const int aw = a.width, ah = a.height;
    if (a.cells.size() != std::size_t(aw) * ah || b.cells.size() != std::size_t(b.width) * b.height) return 0;
    auto floorOf = [](const LevelReport& r) {
        return static_cast<int>(std::count_if(r.cells.begin(), r.cells.end(), [](int k) { return Category(k) != 0; }));
    };
    const int floorA = floorOf(a), floorB = floorOf(b);
    double best = 0;
    for (int turn = 0; turn < 8; ++turn) {
        const bool swap = turn & 1, flipX = turn & 2, flipY = turn & 4;
        const int bw = swap ? b.height : b.width, bh = swap ? b.width : b.height;  // b as turned
        auto at = [&](int x, int y) {
            int bx = flipX ? bw - 1 - x : x, by = flipY ? bh - 1 - y : y;
            if (swap) std::swap(bx, by);
            return Category(b.cells[std::size_t(bx + by * b.width)]);
        };
        // b laid over a at every shift that keeps most of both in view.
        for (int dy = std::min(0, ah - bh) - 1; dy <= std::max(0, ah - bh) + 1; ++dy) {
            for (int dx = std::min(0, aw - bw) - 1; dx <= std::max(0, aw - bw) + 1; ++dx) {
                int same = 0, bothFloor = 0;
                for (int y = std::max(0, dy); y < std::min(ah, bh + dy); ++y)
                    for (int x = std::max(0, dx); x < std::min(aw, bw + dx); ++x) {
                        const int ca = Category(a.cells[std::size_t(x + y * aw)]), cb = at(x - dx, y - dy);
                        bothFloor += ca != 0 && cb != 0;
                        same += ca != 0 && ca == cb;
                    }
                // Of the floor of either board, the share that the other repeats kind for kind.
                const int either = floorA + floorB - bothFloor;
                if (either > 0) best = std::max(best, double(same) / either);
            }
        }
    }
    return best;
}

PackCurve CurveOf(const std::vector<LevelReport>& reports, const std::string& pack) {
    PackCurve c;
    c.pack = pack;
    const auto& keys = PackKeys(pack);
    c.levels = static_cast<int>(keys.size());
    std::vector<double> position, states, mistakes;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const LevelReport* r = Find(reports, keys[i]);
        c.present += r != nullptr;
        if (!Measured(r)) continue;
        ++c.measured;
        position.push_back(double(i));
        states.push_back(double(r->solution.states));
        mistakes.push_back(double(r->measures.mistakes));
    }
    if (c.measured == c.levels) {
        c.states = Spearman(position, states);
        c.mistakes = Spearman(position, mistakes);
    }
    return c;
}

std::string Target::Line() const { return "target " + name + ": " + (ok ? "ok (" + detail + ")" : "short: " + detail); }

std::vector<Target> Targets(const std::vector<LevelReport>& reports) {
    std::vector<Target> out;
    for (const char* pack : kPackOrder)
        for (const std::string& key : PackKeys(pack))
            if (!Find(reports, key)) return out;  // only the whole catalogue can be judged

    auto add = [&](std::string name, const std::vector<std::string>& shortfalls, std::string figures) {
        std::string detail;
        for (const auto& s : shortfalls) detail += (detail.empty() ? "" : "; ") + s;
        out.push_back({std::move(name), shortfalls.empty(), shortfalls.empty() ? std::move(figures) : detail});
    };
    // Every level of the catalogue, in unlock order, with its pack and position.
    struct Entry {
        std::string pack;
        std::size_t position;
        const LevelReport* report;
    };
    std::vector<Entry> all;
    for (const char* pack : kPackOrder) {
        const auto& keys = PackKeys(pack);
        for (std::size_t i = 0; i < keys.size(); ++i) all.push_back({pack, i, Find(reports, keys[i])});
    }
    auto unmeasured = [&](const Entry& e) {
        const LevelReport& r = *e.report;
        return Where(e.pack, e.position, r.key) + " " +
               (r.status != LevelReport::Status::ok ? "does not verify" : MeasuresText(r.measures));
    };

    // 1. Each pack rises.
    for (const char* pack : kPackOrder) {
        const PackCurve c = CurveOf(reports, pack);
        const double need = std::string(pack) == "Bonus" ? 0.5 : 0.7;
        std::vector<std::string> shortfalls;
        if (c.measured < c.levels) shortfalls.push_back(std::to_string(c.levels - c.measured) + " levels not measured");
        if (!c.states || *c.states < need) shortfalls.push_back("states " + Rho(c.states) + " < " + Fixed(need, "%+.2f"));
        if (!c.mistakes || *c.mistakes < need)
            shortfalls.push_back("mistakes " + Rho(c.mistakes) + " < " + Fixed(need, "%+.2f"));
        add(std::string(pack) + " rises", shortfalls,
            "states " + Rho(c.states) + ", mistakes " + Rho(c.mistakes) + ", need " + Fixed(need, "%+.2f"));
    }

    // 2. Each pack opens at or above the median of the one before.
    auto median = [&](const char* pack) {
        std::vector<std::size_t> states;
        for (const auto& key : PackKeys(pack))
            if (const LevelReport* r = Find(reports, key); r->status == LevelReport::Status::ok)
                states.push_back(r->solution.states);
        return MedianOf(states);
    };
    const std::pair<const char*, const char*> openings[] = {{"Medium", "Easy"}, {"Hard", "Medium"}, {"Bonus", "Medium"}};
    for (const auto& [pack, before] : openings) {
        const LevelReport* first = Find(reports, PackKeys(pack).front());
        const std::size_t floor = median(before);
        const std::size_t states = first->status == LevelReport::Status::ok ? first->solution.states : 0;
        const std::string figures = first->key + " states " + std::to_string(states) + ", " + before + " median " +
                                    std::to_string(floor);
        add(std::string(pack) + " opens above " + before, states >= floor ? std::vector<std::string>{}
                                                                          : std::vector<std::string>{figures},
            figures);
    }

    // 3. Each mechanic arrives alone, in unlock order, on a gentle level.
    {
        std::vector<std::string> shortfalls, taught;
        std::set<std::string> seen;
        for (const Entry& e : all) {
            const LevelReport& r = *e.report;
            if (r.status != LevelReport::Status::ok) continue;
            std::vector<std::string> fresh;
            for (const auto& f : Split(r.features))
                if (!seen.count(f)) fresh.push_back(f);
            if (fresh.empty()) continue;
            std::string list;
            for (const auto& f : fresh) list += (list.empty() ? "" : "+") + f, seen.insert(f);
            const std::string where = Where(e.pack, e.position, r.key);
            taught.push_back(list + " " + e.pack + " " + std::to_string(e.position));
            if (fresh.size() > 1) shortfalls.push_back(where + " brings " + list + " at once");
            if (!Measured(&r)) shortfalls.push_back(unmeasured(e));
            else if (r.measures.mistakes > 3)
                shortfalls.push_back(where + " brings " + list + " with " + std::to_string(r.measures.mistakes) +
                                     " mistakes (at most 3)");
            if (std::find(fresh.begin(), fresh.end(), "key") != fresh.end()) {
                const auto doors = std::count(r.cells.begin(), r.cells.end(), static_cast<int>(TileID::keyDoor));
                if (doors < 2) shortfalls.push_back(where + " brings keys with one door: spending a key never matters");
            }
        }
        std::string figures;
        for (const auto& t : taught) figures += (figures.empty() ? "" : ", ") + t;
        add("each mechanic alone", shortfalls, figures);
    }

    // 4. Early Easy levels say when they are lost: never a loss the token can walk away from, and soon stuck.
    {
        std::vector<std::string> silent, late;
        int most = 0;
        for (const Entry& e : all) {
            if (e.pack != "Easy" || e.position < 3) continue;
            if (!Measured(e.report)) {
                silent.push_back(unmeasured(e));
                continue;
            }
            const Measures& m = e.report->measures;
            const std::string where = Where(e.pack, e.position, e.report->key);
            if (m.silent > 0) silent.push_back(where + " silent " + std::to_string(m.silent));
            if (m.stuckAfter > 3) late.push_back(where + " " + std::to_string(m.stuckAfter));
            most = std::max(most, m.stuckAfter);
        }
        add("Easy 3-16 never silent", silent, "silent 0");
        add("Easy 3-16 stuck within 3 moves of a loss", late, "at most " + std::to_string(most));
    }

    // 5. Few forced steps and little unused floor.
    {
        std::vector<std::string> forced, dead;
        double mostForced = 0, mostDead = 0;
        for (const Entry& e : all) {
            if (!Measured(e.report)) {
                forced.push_back(unmeasured(e));
                continue;
            }
            const Measures& m = e.report->measures;
            const std::string where = Where(e.pack, e.position, e.report->key);
            if (!(e.pack == "Easy" && e.position < 3)) {
                mostForced = std::max(mostForced, m.Forced());
                if (m.Forced() > 0.6) forced.push_back(where + " " + Percent(m.Forced()));
            }
            mostDead = std::max(mostDead, m.DeadFloor());
            if (m.DeadFloor() > 0.15) dead.push_back(where + " " + Percent(m.DeadFloor()));
        }
        add("forced at most 60%", forced, "most " + Percent(mostForced));
        add("dead floor at most 15%", dead, "most " + Percent(mostDead));
    }

    // 6. Hard levels each have their own layout; Fence 2 echoes Fence.
    {
        std::vector<std::string> shortfalls;
        const auto& hard = PackKeys("Hard");
        double most = 0;
        for (std::size_t i = 0; i < hard.size(); ++i)
            for (std::size_t j = i + 1; j < hard.size(); ++j) {
                const double like = SkeletonLikeness(*Find(reports, hard[i]), *Find(reports, hard[j]));
                most = std::max(most, like);
                if (like >= 0.45) shortfalls.push_back(hard[i] + " and " + hard[j] + " " + Percent(like) + " alike");
            }
        add("Hard layouts their own", shortfalls, "most alike " + Percent(most) + ", under 45%");
        const LevelReport* fence = Find(reports, "Fence");
        const LevelReport* fence2 = Find(reports, "fence2");
        const double like = SkeletonLikeness(*fence2, *fence);
        std::vector<std::string> echo;
        std::set<std::string> twoHas;
        for (const auto& f : Split(fence2->features)) twoHas.insert(f);
        for (const auto& f : Split(fence->features))
            if (!twoHas.count(f)) echo.push_back("fence2 lacks Fence's " + f);
        if (like < 0.3) echo.push_back("fence2 is " + Percent(like) + " like Fence (at least 30%)");
        add("Fence 2 echoes Fence", echo, Percent(like) + " alike, Fence's mechanics kept");
    }

    // 7. No touch-return marker, which looks like a mechanic and does nothing.
    {
        std::vector<std::string> shortfalls;
        for (const Entry& e : all)
            if (std::count(e.report->cells.begin(), e.report->cells.end(), static_cast<int>(TileID::touchReturn)))
                shortfalls.push_back(Where(e.pack, e.position, e.report->key));
        add("no touchReturn marker", shortfalls, "none");
    }

    // 8. Still sound: every catalogued level verifies with an optimal par.
    {
        std::vector<std::string> shortfalls;
        int good = 0;
        for (const Entry& e : all) {
            const LevelReport& r = *e.report;
            if (r.status == LevelReport::Status::ok && r.solution.optimal) ++good;
            else shortfalls.push_back(Where(e.pack, e.position, r.key) + (r.status == LevelReport::Status::ok ? " par not proven" : " fails"));
        }
        add("all verified, par optimal", shortfalls, std::to_string(good) + "/" + std::to_string(all.size()));
    }
    return out;
}

std::string ReportJson(const std::vector<LevelReport>& reports) {
    using nlohmann::ordered_json;
    ordered_json doc;
    ordered_json levels = ordered_json::array();
    for (const auto& r : reports) {
        ordered_json l;
        l["key"] = r.key;
        const std::string pack = PackOfKey(r.key);
        l["pack"] = pack;
        if (!pack.empty()) {
            const auto& keys = PackKeys(pack);
            l["position"] = std::find(keys.begin(), keys.end(), r.key) - keys.begin();
        }
        l["status"] = r.status == LevelReport::Status::ok ? "ok" : r.status == LevelReport::Status::skip ? "skip" : "fail";
        if (r.status != LevelReport::Status::ok) l["reason"] = r.reason;
        l["width"] = r.width;
        l["height"] = r.height;
        l["mechanics"] = r.mechanics;
        if (r.status == LevelReport::Status::ok) {
            l["par"] = r.solution.moves.size();
            l["optimal"] = r.solution.optimal;
            l["states"] = r.solution.states;
            l["solution"] = r.solution.moves;
            l["features"] = r.features;
        }
        if (r.measured) {
            const Measures& m = r.measures;
            ordered_json g;
            static const char* const outcomes[] = {"measured", "too big for the bound", "no win", "bad line", "cancelled"};
            g["outcome"] = outcomes[static_cast<int>(m.outcome)];
            g["positions"] = m.positions;
            if (m.outcome == Measures::Outcome::measured) {
                g["winnable"] = m.winnable;
                g["mistakes"] = m.mistakes;
                g["silent"] = m.silent;
                g["stuckAfter"] = m.stuckAfter;
                g["forcedSteps"] = m.forcedSteps;
                g["forced"] = m.Forced();
                g["floorCells"] = m.floorCells;
                g["deadFloorCells"] = m.deadFloorCells;
                g["deadFloor"] = m.DeadFloor();
                g["bytes"] = m.bytes;
            }
            l["graph"] = g;
        }
        levels.push_back(l);
    }
    doc["levels"] = levels;
    ordered_json packs = ordered_json::array();
    for (const char* pack : kPackOrder) {
        const PackCurve c = CurveOf(reports, pack);
        if (c.present == 0) continue;
        ordered_json p;
        p["pack"] = c.pack;
        p["levels"] = c.levels;
        p["present"] = c.present;
        p["measured"] = c.measured;
        p["spearmanStates"] = c.states ? ordered_json(*c.states) : ordered_json(nullptr);
        p["spearmanMistakes"] = c.mistakes ? ordered_json(*c.mistakes) : ordered_json(nullptr);
        packs.push_back(p);
    }
    doc["packs"] = packs;
    ordered_json targets = ordered_json::array();
    for (const Target& t : Targets(reports)) targets.push_back({{"target", t.name}, {"ok", t.ok}, {"detail", t.detail}});
    doc["targets"] = targets;
    return doc.dump(1) + "\n";
}

}  // namespace quorvel::solver
