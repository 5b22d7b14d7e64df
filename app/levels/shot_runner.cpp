/*
 * Turns trials into command lines for the game, runs each as a child process and reads the
 * resulting level state from the JSON it prints. Run and RunAll go through RunUntil, whose worker
 * threads take trials from a shared counter and store each outcome under its index. Replay skips
 * the workers and plays an existing file with an empty trial. FindLevelStart gives RunUntil
 * shotless trials of growing length to find when the cannon first accepts a shot.
 */
#include "app/levels/shot_runner.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/levels/text_file.h"

namespace levels {

namespace fs = std::filesystem;

namespace {

// The game prints its summary as the last JSON object line of its standard output.
nlohmann::json LastSummaryLine(const std::string& out) {
  std::istringstream lines(out);
  nlohmann::json found;
  for (std::string line; std::getline(lines, line);) {
    if (line.empty() || line.front() != '{') continue;
    // With exceptions off, a line that only looks like JSON yields a discarded value and is
    // skipped; no match at all returns null, which Play treats as a failure.
    auto j = nlohmann::json::parse(line, nullptr, false);
    if (!j.is_discarded() && j.is_object()) found = std::move(j);
  }
  return found;
}

std::string LastLine(const std::string& text) {
  std::string last, line;
  std::istringstream lines(text);
  while (std::getline(lines, line))
    if (!line.empty()) last = line;
  return last;
}

}  // namespace

Trial Trial::After(const std::vector<AimPoint>& shots, const ShotSchedule& schedule, int settleFrames) {
  // Three shots on the default schedule with settleFrames 100 end at 40 + 2 * 200 + 100 = 540;
  // without shots the count starts at firstFrame.
  const int last = shots.empty() ? schedule.firstFrame : schedule.FrameOf(shots.size() - 1);
  return {shots, schedule, last + settleFrames};
}

ShotRunner::ShotRunner(Config config) : config_(std::move(config)), scratch_("grumblenook-shots") {
  // Zero jobs would start no workers, and RunUntil would then read results that were never filled.
  config_.jobs = std::max(config_.jobs, 1);
}

LevelSnapshot ShotRunner::Play(const std::optional<fs::path>& recording, const Trial& trial, const fs::path& dir,
                               const std::string& what) const {
  std::vector<std::string> argv = {config_.executable.string(),
                                   "--headless",
                                   "--debug",
                                   "--data-dir",
                                   (dir / "data").string(),
                                   "--content",
                                   config_.contentDir.string(),
                                   "--scene",
                                   config_.scene,
                                   "--seed",
                                   std::to_string(config_.seed),
                                   "--summary"};
  if (recording) argv.insert(argv.end(), {"--input", recording->string()});
  // A trial with frames 0, as Replay passes, gets neither flag, so the game decides when to end.
  if (trial.frames > 0) argv.insert(argv.end(), {"--frames", std::to_string(trial.frames), "--stop-when-won"});
  const fs::path out = dir / "out.txt", err = dir / "err.txt";
  const int code = RunChild(argv, out, err);
  const nlohmann::json summary = LastSummaryLine(ReadTextFile(out));
  if (code != 0 || summary.is_null()) {
    throw std::runtime_error("the game failed on " + config_.scene + " with " + what + " (exit code " +
                             std::to_string(code) + "): " + LastLine(ReadTextFile(err)));
  }
  try {
    return LevelSnapshot::FromSummary(summary);
  } catch (const std::exception& e) {
    throw std::runtime_error(config_.scene + " with " + what + ": " + e.what());
  }
}

LevelSnapshot ShotRunner::PlayTrial(const Trial& trial, size_t slot) const {
  // Slots differ within a batch, so games running side by side never share a folder.
  const fs::path dir = scratch_.path() / ("run-" + std::to_string(slot));
  fs::create_directories(dir);
  std::optional<fs::path> recording;
  if (!trial.shots.empty()) {
    recording = dir / "input.json";
    std::ofstream(*recording) << trial.schedule.Recording(trial.shots).dump() << "\n";
  }
  const std::string what = trial.shots.empty() ? "no shots" : "the shots " + ToText(trial.shots);
  LevelSnapshot result = Play(recording, trial, dir, what);
  std::error_code ec;
  fs::remove_all(dir, ec);
  return result;
}

LevelSnapshot ShotRunner::Run(const Trial& trial) {
  return RunUntil({trial}, [](const LevelSnapshot&) { return true; }).front();
}

std::vector<LevelSnapshot> ShotRunner::RunAll(const std::vector<Trial>& trials) {
  return RunUntil(trials, [](const LevelSnapshot&) { return false; });
}

// The workers call done themselves, possibly several at once, so it must tolerate concurrent
// calls.
std::vector<LevelSnapshot> ShotRunner::RunUntil(const std::vector<Trial>& trials,
                                                const std::function<bool(const LevelSnapshot&)>& done) {
  std::vector<std::optional<LevelSnapshot>> results(trials.size());
  std::vector<std::exception_ptr> errors(trials.size());
  std::atomic<size_t> next{0};
  std::atomic<size_t> firstDone{trials.size()};  // only ever lowered
  std::mutex lowering;
  const size_t base = runs_;
  auto work = [&] {
    for (;;) {
      const size_t i = next.fetch_add(1);
      // Indices are handed out in order and firstDone only falls, so each trial up to its final
      // value is played. If trial 3 of 0 to 5 succeeds first and trial 2 later, firstDone goes to
      // 3, then 2, and trials 0 to 2 are returned.
      if (i >= trials.size() || i > firstDone.load()) return;
      try {
        LevelSnapshot s = PlayTrial(trials[i], base + i);
        const bool isDone = done(s);
        results[i] = std::move(s);
        if (isDone) {
          std::lock_guard<std::mutex> lock(lowering);
          // Compare and store must happen together under the lock, or a slower worker could raise
          // the value again.
          if (i < firstDone.load()) firstDone.store(i);
        }
      } catch (...) {
        errors[i] = std::current_exception();
        std::lock_guard<std::mutex> lock(lowering);
        if (i < firstDone.load()) firstDone.store(i);  // nothing after a failure counts either
      }
    }
  };
  {
    // Leaving this block joins the threads, so the code below reads results and errors without a
    // lock.
    std::vector<std::jthread> workers;
    const size_t count = std::min<size_t>(static_cast<size_t>(config_.jobs), trials.size());
    for (size_t j = 0; j < count; ++j)
      workers.emplace_back(work);
  }
  // When no trial stopped the batch, firstDone is still trials.size() and the min drops the extra
  // one.
  const size_t end = std::min(firstDone.load() + 1, trials.size());
  std::vector<LevelSnapshot> out;
  out.reserve(end);
  for (size_t i = 0; i < end; ++i) {
    // Only the last of these entries can hold an error, since a failure lowers firstDone to its
    // own index.
    if (errors[i]) std::rethrow_exception(errors[i]);
    out.push_back(std::move(*results[i]));
  }
  runs_ += std::count_if(results.begin(), results.end(), [](const auto& r) { return r.has_value(); });
  return out;
}

LevelSnapshot ShotRunner::Replay(const fs::path& recording) {
  const fs::path dir = scratch_.path() / ("replay-" + std::to_string(runs_));
  fs::create_directories(dir);
  LevelSnapshot result = Play(recording, Trial{}, dir, "the recording " + recording.string());
  ++runs_;
  std::error_code ec;
  fs::remove_all(dir, ec);
  return result;
}

LevelStart FindLevelStart(ShotRunner& runner) {
  constexpr int kProbeEvery = 20, kGiveUpAfter = 600;
  // A shot pressed in frame f is taken if the cannon could fire at the end of frame f - 2: one frame for the press
  // to arrive and one to spare.
  constexpr int kLead = 2;
  std::vector<Trial> probes;
  // Probes end at frames 38, 58 and so on up to 598; if the one at 58 is the first to see
  // canShoot, seen has two entries and firstFrame becomes 60.
  for (int frame = ShotSchedule{}.firstFrame - kLead; frame <= kGiveUpAfter; frame += kProbeEvery)
    probes.push_back({{}, {}, frame});
  const std::vector<LevelSnapshot> seen = runner.RunUntil(probes, [](const LevelSnapshot& s) { return s.canShoot; });
  if (!seen.back().canShoot) {
    throw std::runtime_error(runner.config().scene + ": the cannon never takes a shot in the first " +
                             std::to_string(kGiveUpAfter / 60) + " s");
  }
  ShotSchedule schedule;
  schedule.firstFrame = probes[seen.size() - 1].frames + kLead;
  return {schedule, seen.back()};
}

}  // namespace levels
