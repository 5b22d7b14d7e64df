/*
 * Searches for winning shots round by round, keeping a small set of promising nodes, each a shot
 * sequence with the state it led to. Solve extends every kept node by one candidate shot, and Play
 * runs the new sequences, each trial carrying all its shots and not just the last. When no
 * sequence wins, the last shots of the best nodes are shifted and played too, and BestDistinct
 * picks the next round's nodes from both batches. Play reports a win through its optional
 * argument, which ends the loop.
 */
#include "app/levels/level_solver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "app/levels/aim_candidates.h"

namespace levels {

namespace {

// World-unit steps, tried from coarse to fine for one good shot before the next shot has its turn;
// this order also decides which win is met first.
constexpr double kRefineSteps[] = {0.3, 0.15, 0.08, 0.04};

// States that differ only by a few centimetres or by which shot reached them are the same to the search; keeping
// one of each leaves room in the beam for real alternatives.
std::string Fingerprint(const LevelSnapshot& s) {
  // Positions are rounded to quarter units: x = 2.05 and x = 2.10 both give 8, while x = 2.15
  // gives 9. Targets count only by kind and number, so a shot that merely pushes a box makes no
  // new state.
  std::vector<std::pair<long, long>> monsters;
  for (const Point& m : s.monsters)
    monsters.emplace_back(std::lround(m.x * 4), std::lround(m.y * 4));
  // Sorted so that the same monsters listed in another order give the same key.
  std::sort(monsters.begin(), monsters.end());
  std::map<std::string, int> kinds;
  for (const Target& t : s.targets)
    ++kinds[t.kind];
  std::string key =
      std::to_string(s.monstersLeft) + "|" + std::to_string(s.actorsBroken) + "|" + std::to_string(s.cracks) + "|";
  for (const auto& [x, y] : monsters)
    key += std::to_string(x) + "," + std::to_string(y) + ";";
  for (const auto& [kind, n] : kinds)
    key += kind + std::to_string(n) + ";";
  return key;
}

std::string Describe(const LevelSnapshot& s) {
  if (s.won) return "won";
  char damage[32];
  std::snprintf(damage, sizeof damage, "%.2f", s.Damage());
  return std::to_string(s.monstersLeft) + (s.monstersLeft == 1 ? " monster" : " monsters") + " left, damage " +
         damage;
}

std::string Seconds(double s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f s", s);
  return text;
}

}  // namespace

// Kills outrank damage: 2 monsters left with no damage beats 3 left with damage 10. At equal
// kills, 2 broken actors and 3 cracks (2.75) beat 2 broken and 50 lives lost (2.5). Equal states
// return false both ways, which the sort in BestDistinct requires.
bool Better(const LevelSnapshot& a, const LevelSnapshot& b) {
  if (a.won != b.won) return a.won;
  if (a.monstersLeft != b.monstersLeft) return a.monstersLeft < b.monstersLeft;
  return a.Damage() > b.Damage();
}

LevelSolver::LevelSolver(ShotRunner& runner, SolveOptions options, std::ostream& log)
    : runner_(runner), options_(options), log_(log) {}

double LevelSolver::Elapsed() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

std::vector<LevelSolver::Node> LevelSolver::Play(const std::vector<std::vector<AimPoint>>& sequences,
                                                 const ShotSchedule& schedule, std::optional<Node>& win) {
  std::vector<Trial> trials;
  trials.reserve(sequences.size());
  for (const auto& shots : sequences)
    trials.push_back(Trial::After(shots, schedule, options_.settleFrames));
  const int depth = sequences.empty() ? 0 : static_cast<int>(sequences.front().size());
  // A win counts only if every shot of the sequence was fired; one that came with fewer bombs
  // belongs to a shorter sequence.
  auto wins = [depth](const LevelSnapshot& s) { return s.won && s.bombsFired == depth; };
  const std::vector<LevelSnapshot> results = runner_.RunUntil(trials, wins);
  std::vector<Node> nodes;
  for (size_t i = 0; i < results.size(); ++i) {
    if (results[i].bombsFired != depth) continue;  // a shot did not fire: not the sequence it claims to be
    nodes.push_back({sequences[i], results[i]});
  }
  // The win is looked for in the last result only, as RunUntil is given the same test to stop at.
  // That result passed the bomb count above, so nodes.back() is its node.
  if (!results.empty() && wins(results.back())) win = nodes.back();
  return nodes;
}

std::vector<LevelSolver::Node> LevelSolver::BestDistinct(std::vector<Node> nodes, size_t count) {
  // The stable sort keeps equal states in candidate order, so the first of each fingerprint is the
  // best one and the choice is repeatable.
  std::stable_sort(nodes.begin(), nodes.end(), [](const Node& a, const Node& b) { return Better(a.state, b.state); });
  std::vector<Node> kept;
  std::set<std::string> seen;
  for (Node& n : nodes) {
    if (kept.size() >= count) break;
    if (seen.insert(Fingerprint(n.state)).second) kept.push_back(std::move(n));
  }
  return kept;
}

SolveResult LevelSolver::Solve() {
  started_ = std::chrono::steady_clock::now();
  SolveResult result;
  const LevelStart start = FindLevelStart(runner_);
  result.schedule = start.schedule;
  result.start = start.state;
  result.best = start.state;
  log_ << runner_.config().scene << ": first shot at frame " << start.schedule.firstFrame << ", a shot every "
       << start.schedule.spacing << " frames; " << start.state.monstersLeft << " monsters, "
       << start.state.targets.size() << " other targets" << std::endl;

  std::vector<Node> beam = {{{}, start.state}};
  std::optional<Node> win;
  for (int depth = 1; depth <= options_.maxShots && !win; ++depth) {
    // The first round runs even when finding the level's start has used up the time, so the search
    // has tried some shots.
    if (depth > 1 && Elapsed() >= options_.seconds) {
      log_ << "time is up after " << Seconds(Elapsed()) << std::endl;
      break;
    }
    const size_t runsBefore = runner_.runs();
    std::vector<std::vector<AimPoint>> sequences;
    for (const Node& parent : beam) {
      for (const AimPoint& p : CandidateShots(parent.state)) {
        sequences.push_back(parent.shots);
        sequences.back().push_back(p);
      }
    }
    std::vector<Node> children = Play(sequences, result.schedule, win);
    if (!win) {
      // The best shots of the round, each moved by smaller and smaller steps: where a level's outcome changes
      // within a few centimetres, the candidate points step over the narrow wins. Only the round's own candidates
      // are moved, so that equally good but different shots each get their turn.
      sequences.clear();
      // Passed as a copy, since children is still needed below to choose the beam.
      for (const Node& good : BestDistinct(children, static_cast<size_t>(options_.refined))) {
        for (double step : kRefineSteps) {
          for (const AimPoint& p : NearbyShots(good.state, good.shots.back(), step)) {
            sequences.push_back(good.shots);
            sequences.back().back() = p;
          }
        }
      }
      std::vector<Node> moved = Play(sequences, result.schedule, win);
      // Appended after the unmoved shots, which therefore win ties against their moved versions.
      children.insert(children.end(), moved.begin(), moved.end());
    }
    result.depth = depth;
    if (win) {
      result.best = win->state;
      result.bestShots = win->shots;
      result.win = win->shots;
    } else {
      beam = BestDistinct(std::move(children), static_cast<size_t>(options_.beamWidth));
      if (beam.empty()) {
        log_ << "depth " << depth << ": no candidate shot fired" << std::endl;
        break;
      }
      // The start state has no shots, so the first round's leader is taken even if it is no better
      // than the start; later rounds must improve on the best.
      if (Better(beam.front().state, result.best) || result.bestShots.empty()) {
        result.best = beam.front().state;
        result.bestShots = beam.front().shots;
      }
    }
    log_ << "depth " << depth << ": " << (runner_.runs() - runsBefore) << " runs, best "
         << Describe(win ? win->state : beam.front().state) << " (" << Seconds(Elapsed()) << ")" << std::endl;
  }
  result.runs = runner_.runs();
  result.seconds = Elapsed();
  return result;
}

}  // namespace levels
