#pragma once
// The levels report: every room level of the build measured in the real game (level_metrics.h), its recording
// replayed (or solved afresh), written as DIR/levels.csv, DIR/levels.png and the table of docs/levels.md.
#include <filesystem>
#include <iosfwd>
#include <vector>

#include "app/levels/build_levels.h"
#include "app/levels/level_metrics.h"
#include "app/levels/level_solver.h"
#include "app/levels/levels_table.h"

namespace levels {

struct ReportOptions {
  std::filesystem::path executable, contentDir, outDir, document;
  int jobs = 1;
  bool solve = false;  // run the solver on each level (writing its recording) instead of replaying the shipped one
  SolveOptions solveOptions;
  GridSettings grid;
  CasualSettings casual;
};

// Measures one level.
LevelRow MeasureLevel(const ReportOptions& options, const LevelScene& level, std::ostream& log);
// The object templates each level uses beyond those every level of the build uses (all of them for a lone level).
void KeepDistinctiveKinds(std::vector<LevelRow>& rows);
// The whole report; returns the program's exit code (0, or 1 when something could not be measured or written).
int RunLevelsReport(const ReportOptions& options, std::ostream& log, std::ostream& err);

}  // namespace levels
