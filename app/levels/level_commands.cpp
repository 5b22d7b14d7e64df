/*
 * Declares the two subcommands with CLI11 and runs the one the command line chose. The constructor
 * ties options to members, parsing fills them, and only then may Run be called. The members for
 * output, jobs, seconds and content serve both tools and take their meaning from the chosen one.
 * Solve and Report each find the content folder first, then turn the members into options for the
 * solver or the report, and their results become the exit code.
 */
#include "app/levels/level_commands.h"

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <thread>

#include <CLI/CLI.hpp>

#include "app/levels/build_levels.h"
#include "app/levels/level_solver.h"
#include "app/levels/levels_report.h"
#include "app/levels/recording_file.h"
#include "engine/io/resources.h"

namespace levels {

namespace fs = std::filesystem;

namespace {

constexpr int kBadArguments = 2;

// All cores but one, so the machine stays usable while a search runs.
int DefaultJobs() {
  // hardware_concurrency may return 0 when the count is unknown; that gives -1 here, and a single
  // core gives 0, so max raises both to 1.
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()) - 1);
}

std::string Describe(const Thresholds& t) {
  return "medal at " + std::to_string(t.medal) + ", 3 skulls at " + std::to_string(t.threeSkulls) + ", 2 skulls at " +
         std::to_string(t.twoSkulls);
}

}  // namespace

// CLI11 keeps references to these members and writes through them while parsing, so this object
// must stay at the same address until then. The subcommands belong to app; solve_ and report_ only
// point at them.
LevelCommands::LevelCommands(CLI::App& app) {
  solve_ = app.add_subcommand("solve", "Search for the fewest bombs that win a level; write the recording");
  solve_->add_option("--scene", scene_, "The level, R-L")->required();
  // The range starts at 1, so a jobs_ of 0 can later mean that the option was not given.
  solve_->add_option("--jobs", jobs_, "Games played at once (default: cores minus one)")->check(CLI::Range(1, 256));
  solve_->add_option("--seconds", seconds_, "Start no deeper round after this many seconds")
      ->check(CLI::PositiveNumber);
  solve_->add_option("--max-shots", maxShots_, "Search at most this many shots deep")->check(CLI::Range(1, 20));
  solve_->add_option("--content", content_, "The game's content folder")->check(CLI::ExistingDirectory);
  solve_->add_option("--out", out_, "Write the recording here (default: content/replays/R-L.json)");

  report_ = app.add_subcommand("levels-report", "Measure every level of the build: CSV, PNG and docs/levels.md");
  report_->add_option("--out", out_, "Folder for levels.csv and levels.png (default: levels-report)");
  report_->add_option("--jobs", jobs_, "Games played at once (default: cores minus one)")->check(CLI::Range(1, 256));
  report_->add_flag("--solve", solveInReport_,
                    "Solve each level afresh (writing its recording) instead of replaying it");
  report_->add_option("--seconds", seconds_, "With --solve: seconds each search may start rounds in")
      ->check(CLI::PositiveNumber);
  // The fourth field catches leftovers: "24x12" fills three fields and passes, "24x12a" fills four
  // and is refused, "24x" fills two. CLI11 takes an empty string as valid and other text as the
  // error to show.
  report_->add_option("--grid", grid_, "Single shots of the grid, COLSxROWS")->check([](const std::string& s) {
    int c = 0, r = 0;
    char x = 0, extra = 0;
    return std::sscanf(s.c_str(), "%d%c%d%c", &c, &x, &r, &extra) == 3 && x == 'x' && c > 0 && r > 0 && c <= 200 &&
                   r <= 200
               ? std::string()
               : "expected COLSxROWS, e.g. 24x12";
  });
  report_->add_option("--casual-games", casualGames_, "Seeded casual players per level")->check(CLI::Range(0, 1000));
  report_->add_option("--content", content_, "The game's content folder")->check(CLI::ExistingDirectory);
  report_->add_option("--doc", doc_, "The Markdown file for the table (default: docs/levels.md beside the content)");
}

std::optional<int> LevelCommands::Run(const fs::path& executable, const std::optional<fs::path>& content) const {
  // Stored before either tool runs, because Content falls back on it; it is mutable since Run is
  // const.
  programContent_ = content;
  // A subcommand converts to true once it has been parsed.
  if (*solve_) return Solve(executable);
  if (*report_) return Report(executable);
  return std::nullopt;
}

// The tool's own --content goes before the program's; with neither, LocateContent has only the
// executable's path to go on. The error is printed here, so callers just return their exit code.
std::optional<fs::path> LevelCommands::Content(const fs::path& executable, const char* command) const {
  const std::optional<fs::path> given = content_.empty() ? programContent_ : std::optional<fs::path>(content_);
  auto content = engine::Resources::LocateContent(given, executable);
  if (!content) std::cerr << "grumblenook " << command << ": no content folder found (give one with --content DIR)\n";
  return content;
}

int LevelCommands::Solve(const fs::path& executable) const {
  const auto content = Content(executable, "solve");
  if (!content) return kBadArguments;
  const std::vector<LevelScene> levels = BuildLevels(*content);
  // Checked before a runner is made, so a mistyped level costs no games and the message can list
  // the valid names.
  if (!FindLevel(levels, scene_)) {
    std::cerr << "grumblenook solve: \"" << scene_ << "\" is not a level of the build ("
              << (*content / "project.json").string() << " lists " << LevelNames(levels) << ")\n";
    return kBadArguments;
  }
  ShotRunner runner({executable, *content, scene_, 1, jobs_ > 0 ? jobs_ : DefaultJobs()});
  SolveOptions options;
  options.maxShots = maxShots_;
  options.seconds = seconds_;
  std::cout << "solving " << scene_ << " with " << runner.config().jobs << " jobs" << std::endl;
  const SolveResult result = LevelSolver(runner, options, std::cout).Solve();
  char seconds[32];
  std::snprintf(seconds, sizeof seconds, "%.1f s", result.seconds);
  // Leaves before a destination is chosen or WriteProvenRecording is called, so a failed search
  // reports its best shots and exits with 1.
  if (!result.win) {
    std::cout << "no win found for " << scene_ << " within " << result.depth << " shots (" << result.runs << " runs, "
              << seconds << "); the best reached: " << result.best.monstersLeft << " monsters left after "
              << ToText(result.bestShots) << "\n";
    return 1;
  }
  std::cout << "solved " << scene_ << " with " << result.win->size() << (result.win->size() == 1 ? " bomb" : " bombs")
            << " (" << Describe(result.start.thresholds) << "): depth " << result.depth << ", " << result.runs
            << " runs, " << seconds << "\nshots: " << ToText(*result.win) << std::endl;
  const fs::path destination = out_.empty() ? *content / "replays" / (scene_ + ".json") : fs::path(out_);
  // The bombs and level state printed next come from the snapshot returned here, not from the
  // search's result.
  const LevelSnapshot replayed = WriteProvenRecording(runner, result.schedule, *result.win, destination);
  std::cout << "wrote " << destination.string() << "; replayed from scratch it wins with " << replayed.bombsFired
            << (replayed.bombsFired == 1 ? " bomb" : " bombs") << " and stores level state " << replayed.levelState
            << (replayed.levelState == 5 ? " (the medal)" : "") << std::endl;
  return 0;
}

int LevelCommands::Report(const fs::path& executable) const {
  const auto content = Content(executable, "levels-report");
  if (!content) return kBadArguments;
  ReportOptions options;
  options.executable = executable;
  options.contentDir = *content;
  // The default is relative, so the folder lands in the current working directory.
  options.outDir = out_.empty() ? fs::path("levels-report") : fs::path(out_);
  // The content folder is often a link in the build tree: the document lives beside the real one.
  options.document = doc_.empty() ? fs::canonical(*content).parent_path() / "docs" / "levels.md" : fs::path(doc_);
  options.jobs = jobs_ > 0 ? jobs_ : DefaultJobs();
  options.solve = solveInReport_;
  // Only the time limit is passed on: --max-shots belongs to solve, so the depth keeps the default
  // of the options struct.
  options.solveOptions.seconds = seconds_;
  // The count of fields read needs no check: the parser has already refused other shapes, and the
  // default "24x12" fits.
  std::sscanf(grid_.c_str(), "%dx%d", &options.grid.cols, &options.grid.rows);
  options.casual.games = casualGames_;
  return RunLevelsReport(options, std::cout, std::cerr);
}

}  // namespace levels
