/*
 * Runs the whole report: it measures the levels one after another, then writes the CSV, the
 * document's table and the plot from the same rows. MeasureLevel uses one ShotRunner for a level's
 * recording and all three win shares, so the run count it logs covers them together. The rows are
 * complete only after KeepDistinctiveKinds, which has to see every level before it can tell which
 * templates they share.
 */
#include "app/levels/levels_report.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <set>

#include "app/levels/difficulty_plot.h"
#include "app/levels/recording_file.h"

namespace levels {

namespace fs = std::filesystem;

namespace {

void WriteText(const fs::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out) throw std::runtime_error("cannot write " + file.string());
}

}  // namespace

LevelRow MeasureLevel(const ReportOptions& options, const LevelScene& level, std::ostream& log) {
  const auto started = std::chrono::steady_clock::now();
  ShotRunner runner({options.executable, options.contentDir, level.name, 1, options.jobs});
  LevelRow row;
  row.level = level.name;
  row.room = level.room;
  row.number = level.number;
  row.kinds = PlacedTemplates(level.file);

  const fs::path recording = options.contentDir / "replays" / (level.name + ".json");
  if (options.solve) {
    // The solver shares the runner with the measurements below. If it finds no win, the row has no
    // recording, even when a file from an earlier solve exists.
    LevelSolver solver(runner, options.solveOptions, log);
    const SolveResult solved = solver.Solve();
    if (solved.win) row.recording = WriteProvenRecording(runner, solved.schedule, *solved.win, recording);
  } else if (fs::exists(recording)) {
    row.recording = runner.Replay(recording);
  }
  // Needed in both branches: the three measurements take their schedule and opening state from
  // here, and a replayed recording supplies neither.
  const LevelStart start = FindLevelStart(runner);
  row.thresholds = start.state.thresholds;
  row.grid = GridWinShare(runner, start, options.grid);
  row.casual = CasualWinShare(runner, start, options.casual);
  row.flat = FlatShotWins(runner, start);

  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f s",
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count());
  log << level.name << ": recording "
      << (row.recording
              ? std::to_string(row.recording->bombsFired) + (row.recording->bombsFired == 1 ? " bomb" : " bombs") +
                    (row.recording->won ? ", won" : ", lost")
              : std::string("missing"))
      << "; grid " << SharePercent(row.grid) << " of " << row.grid.played << ", casual " << SharePercent(row.casual)
      << " of " << row.casual.played << ", flat shots " << row.flat.won << " of " << row.flat.played << " ("
      << runner.runs() << " runs, " << seconds << ")" << std::endl;
  return row;
}

// Intersects the template sets of all rows, then removes the result from each. Rows with {A, B},
// {A, C} and {A, B, D} share {A} and keep {B}, {C} and {B, D}. A lone row would share everything
// with itself and end up empty, hence the early return.
void KeepDistinctiveKinds(std::vector<LevelRow>& rows) {
  if (rows.size() < 2) return;
  std::set<std::string> everywhere(rows.front().kinds.begin(), rows.front().kinds.end());
  for (const LevelRow& r : rows) {
    std::set<std::string> here(r.kinds.begin(), r.kinds.end());
    std::erase_if(everywhere, [&](const std::string& k) { return !here.contains(k); });
  }
  // A separate pass, because trimming a row before the intersection is finished would make its
  // templates look absent there.
  for (LevelRow& r : rows)
    std::erase_if(r.kinds, [&](const std::string& k) { return everywhere.contains(k); });
}

int RunLevelsReport(const ReportOptions& options, std::ostream& log, std::ostream& err) {
  const std::vector<LevelScene> levels = BuildLevels(options.contentDir);
  if (levels.empty()) {
    err << "grumblenook levels-report: the build lists no room level ("
        << (options.contentDir / "project.json").string() << ")\n";
    return 1;
  }
  std::vector<LevelRow> rows;
  for (const LevelScene& level : levels)
    rows.push_back(MeasureLevel(options, level, log));
  // Must come before any output, as the CSV and the Markdown both print kinds.
  KeepDistinctiveKinds(rows);

  fs::create_directories(options.outDir);
  const fs::path csv = options.outDir / "levels.csv", png = options.outDir / "levels.png";
  WriteText(csv, Csv(rows));
  SpliceIntoDocument(options.document, Markdown(rows));
  log << "wrote " << csv.string() << " and the table in " << options.document.string() << std::endl;
  // Drawing comes last, so when it fails the CSV and the table are already written and the exit
  // code is 1. Exceptions from the earlier steps are not caught here and go to the caller.
  try {
    DrawDifficulty(rows, png);
  } catch (const std::exception& e) {
    err << "grumblenook levels-report: " << e.what() << "\n";
    return 1;
  }
  log << "drew " << png.string() << std::endl;
  return 0;
}

}  // namespace levels
