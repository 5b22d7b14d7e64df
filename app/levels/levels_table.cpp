/*
 * Formats the measured rows as CSV and as a Markdown table, and places the latter in the document.
 * The small helpers each build one cell and decide how a missing value looks: the CSV leaves most
 * such fields empty, while Markdown shows a dash or a few words. Markdown ends its table with a
 * newline, and SpliceIntoDocument relies on that to put the end marker on a line of its own. Every
 * change to the document goes through WriteFile.
 */
#include "app/levels/levels_table.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "app/levels/text_file.h"

namespace levels {

namespace fs = std::filesystem;

namespace {

// The format must take exactly one double; text beyond 31 characters is cut off.
std::string Decimal(double v, const char* format) {
  char text[32];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// "83%, 2.4 bombs": how many casual players win, and how many bombs a win takes them.
std::string CasualCell(const Share& s) {
  // 20 wins in 24 games with 48 bombs fired in the won ones give "83%, 2.4 bombs". Without a win
  // there is no average, so the percentage stands alone.
  if (s.played == 0) return "-";
  return s.won == 0 ? SharePercent(s) : SharePercent(s) + ", " + Decimal(s.bombsPerWin(), "%.1f") + " bombs";
}

// Empty rather than 0.000 when nothing was played, so that "not measured" and "never won" stay
// apart; 31 wins in 288 shots give 0.108.
std::string Fraction(const Share& s) {
  return s.played == 0 ? "" : Decimal(s.fraction(), "%.3f");
}

std::string Joined(const std::vector<std::string>& items, const char* separator) {
  std::string out;
  for (const std::string& item : items)
    out += (out.empty() ? "" : separator) + item;
  return out;
}

// A recording that lost still shows its bombs, such as "8, no win", so that the number is not
// taken for a solution.
std::string FewestBombs(const LevelRow& r) {
  if (!r.recording) return "no recording";
  const std::string bombs = std::to_string(r.recording->bombsFired);
  return r.recording->won ? bombs : bombs + ", no win";
}

// What the recording earns, as the level selector shows it.
std::string Earned(const LevelRow& r) {
  // A lost recording earns nothing here, whatever state it stored.
  if (!r.recording || !r.recording->won) return "-";
  switch (r.recording->levelState) {
    case 5:
      return "medal";
    case 4:
      return "3 skulls";
    case 3:
      return "2 skulls";
    case 2:
      return "1 skull";
    default:
      return "state " + std::to_string(r.recording->levelState);
  }
}

// The dash also covers tutorials, for which FlatShotWins returns an empty share.
std::string FlatWins(const Share& s) {
  if (s.played == 0) return "-";
  return s.won > 0 ? "yes (" + std::to_string(s.won) + " of " + std::to_string(s.played) + ")" : "no";
}

// The text goes to a neighbour file first, docs/levels.md.new for docs/levels.md, which then takes
// the document's name. If the check throws, the rename is not reached and the old document stays.
// The inner block closes the stream, and so flushes it, before the rename.
void WriteFile(const fs::path& file, const std::string& text) {
  const fs::path pending = file.string() + ".new";
  {
    std::ofstream out(pending, std::ios::binary | std::ios::trunc);
    out << text;
    if (!out) throw std::runtime_error("cannot write " + pending.string());
  }
  fs::rename(pending, file);
}

// Used only when the document does not exist, so edits here do not reach existing ones. It must
// not contain either marker, or the next splice would find that marker twice and throw.
constexpr const char* kNewDocument =
    "# Levels\n"
    "\n"
    "## Running the tools\n"
    "\n"
    "`grumblenook solve --scene R-L` searches shot sequences in the real game, headless, and writes the shortest "
    "win\n"
    "it finds to `content/replays/R-L.json` once a replay of that file from scratch has won. `grumblenook\n"
    "levels-report --out DIR` measures every level of the build (the recording's bombs, the thresholds, the share "
    "of\n"
    "a grid of single shots and of seeded casual players that win, whether a flat ground shot wins), writes\n"
    "`DIR/levels.csv` and `DIR/levels.png` and puts the table below between its markers; see README.md for the\n"
    "options.\n"
    "\n";

}  // namespace

std::string Csv(const std::vector<LevelRow>& rows) {
  std::string out =
      "level,room,number,recording_bombs,recording_wins,recording_state,bombs_medal,bombs_3_skulls,bombs_2_skulls,"
      "grid_win_share,grid_shots,casual_win_share,casual_games,casual_bombs_per_win,flat_shot_wins,flat_shots,"
      "objects\n";
  for (const LevelRow& r : rows) {
    out += r.level + "," + std::to_string(r.room) + "," + std::to_string(r.number) + ",";
    // A missing recording leaves its three fields empty but keeps their commas, so later columns
    // stay under their headings. Any column added to the header needs its field at the same place
    // in this loop.
    out += r.recording ? std::to_string(r.recording->bombsFired) + "," + (r.recording->won ? "1" : "0") + "," +
                             std::to_string(r.recording->levelState) + ","
                       : ",,,";
    out += std::to_string(r.thresholds.medal) + "," + std::to_string(r.thresholds.threeSkulls) + "," +
           std::to_string(r.thresholds.twoSkulls) + ",";
    out += Fraction(r.grid) + "," + std::to_string(r.grid.played) + ",";
    out += Fraction(r.casual) + "," + std::to_string(r.casual.played) + ",";
    // bombsPerWin returns 0 without a win, which would read as a measured figure, so the field is
    // left empty.
    out += (r.casual.won > 0 ? Decimal(r.casual.bombsPerWin(), "%.2f") : std::string()) + ",";
    out += std::to_string(r.flat.won) + "," + std::to_string(r.flat.played) + ",";
    out += Joined(r.kinds, " ") + "\n";  // template names have no commas or quotes
  }
  return out;
}

std::string Markdown(const std::vector<LevelRow>& rows) {
  std::string out =
      "| Level | Fewest bombs | Medal / 3 / 2 skulls at | Recording earns | Grid wins | Casual wins (bombs a win) | "
      "Flat shot wins "
      "| Objects |\n"
      "|---|---|---|---|---|---|---|---|\n";
  for (const LevelRow& r : rows) {
    out += "| " + r.level + " | " + FewestBombs(r) + " | " + std::to_string(r.thresholds.medal) + " / " +
           std::to_string(r.thresholds.threeSkulls) + " / " + std::to_string(r.thresholds.twoSkulls) + " | " +
           Earned(r) + " | " + SharePercent(r.grid) + " | " + CasualCell(r.casual) + " | " + FlatWins(r.flat) +
           " | " + Joined(r.kinds, ", ") + " |\n";
  }
  return out;
}

void SpliceIntoDocument(const fs::path& document, const std::string& table) {
  const std::string begin = kBeginMarker, end = kEndMarker;
  const std::string block = begin + "\n" + table + end;
  if (!fs::exists(document)) {
    // A bare file name has an empty parent path and so no directory to create.
    if (!document.parent_path().empty()) fs::create_directories(document.parent_path());
    WriteFile(document, std::string(kNewDocument) + "## Measured levels\n\n" + block + "\n");
    return;
  }
  std::string text = ReadTextFile(document);
  const size_t b = text.find(begin), e = text.find(end);
  if (b == std::string::npos && e == std::string::npos) {
    // Ends an unfinished last line, so that the newline added below makes a blank line before the
    // heading.
    if (!text.empty() && text.back() != '\n') text += "\n";
    WriteFile(document, text + "\n## Measured levels\n\n" + block + "\n");
    return;
  }
  // The tests for a missing marker come first, so the searches for a second copy start from real
  // positions. Throwing here happens before any write.
  if (b == std::string::npos || e == std::string::npos || e < b || text.find(begin, b + 1) != std::string::npos ||
      text.find(end, e + 1) != std::string::npos) {
    throw std::runtime_error(document.string() + ": the markers " + begin + " and " + end +
                             " must each appear once, in that order; the table was not written");
  }
  // The block brings its own markers, so the old ones are cut out with the table: with b = 100 and
  // e = 400, bytes 0 to 99 and those from 426 on are kept, the end marker being 26 long.
  WriteFile(document, text.substr(0, b) + block + text.substr(e + end.size()));
}

}  // namespace levels
