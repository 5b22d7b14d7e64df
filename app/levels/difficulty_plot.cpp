/*
 * Groups the report's rows by room, writes them as a gnuplot data file and script in a scratch
 * folder, and runs gnuplot to draw the PNG. The data blocks and the plot clauses come from walking
 * the same room map in the same order, so a block's position is the index the script asks for.
 * Both files must be closed before gnuplot starts, and the scratch folder must last until its
 * error text has been read.
 */
#include "app/levels/difficulty_plot.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "app/levels/child_process.h"

namespace levels {

namespace fs = std::filesystem;

namespace {

// Taken in room order and reused from the start: with seven colours, the eighth room looks like
// the first.
constexpr const char* kRoomColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b", "#17becf"};

// A gnuplot string literal: single quotes, a quote inside doubled.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text)
    out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// Picks the last non-empty line of gnuplot's error output for the exception's message; a missing
// or blank file gives an empty string.
std::string LastLine(const fs::path& file) {
  std::ifstream in(file);
  std::string line, last;
  while (std::getline(in, line))
    if (!line.empty()) last = line;
  return last;
}

}  // namespace

void DrawDifficulty(const std::vector<LevelRow>& rows, const fs::path& png) {
  const fs::path gnuplot = FindProgram("gnuplot");
  if (gnuplot.empty())
    throw std::runtime_error("gnuplot is not installed (Debian package gnuplot-nox): " + png.string() +
                             " was not drawn");
  // Holds pointers into rows, not copies. The map puts rooms in ascending order, while the levels
  // of a room keep the order of rows, which is also the order their points are joined in.
  std::map<int, std::vector<const LevelRow*>> rooms;
  // Starting at 1 keeps both axes from collapsing when there are no rows.
  int mostLevels = 1, mostBombs = 1;
  for (const LevelRow& r : rows) {
    rooms[r.room].push_back(&r);
    mostLevels = std::max(mostLevels, r.number);
    // Rounded up so the axis has room for it: an average of 3.2 counts as 4.
    mostBombs = std::max({mostBombs, r.thresholds.medal, r.recording ? r.recording->bombsFired : 0,
                          static_cast<int>(std::ceil(r.casual.bombsPerWin()))});
  }

  ScratchDir scratch("grumblenook-plot");
  const fs::path data = scratch.path() / "levels.dat", script = scratch.path() / "levels.gp";
  {
    // One block per room, blocks two blank lines apart: gnuplot's "index".
    std::ofstream out(data);
    // gnuplot skips lines starting with #. The columns count from 1 in this order, and the series
    // below refer to them by number, so a change here must be made there too.
    out << "# level casual% grid% recording_bombs medal_at casual_bombs_per_win\n";
    for (const auto& [room, levels] : rooms) {
      out << "# room " << room << "\n";
      for (const LevelRow* r : levels) {
        out << r->number << " " << 100 * r->casual.fraction() << " " << 100 * r->grid.fraction() << " ";
        // NaN makes gnuplot leave the point out, where a zero would look like a measured value: it
        // stands for a level without a winning recording, or one that no casual player won.
        out << (r->recording && r->recording->won ? std::to_string(r->recording->bombsFired) : "NaN") << " "
            << r->thresholds.medal << " " << (r->casual.won > 0 ? std::to_string(r->casual.bombsPerWin()) : "NaN")
            << "\n";
      }
      out << "\n\n";
    }
  }
  // A series' style says what it is, its colour which room: the key names each room once and each style once
  // (in black), so it stays short however many rooms there are.
  struct Series {
    int column;
    const char* style;
    const char* meaning;
  };
  const Series shareSeries[] = {{2, "lw 3 pt 7 ps 1.2", "casual players"},
                                {3, "lw 2 dt 2 pt 6 ps 1.2", "single shots"}};
  const Series bombSeries[] = {{4, "lw 3 pt 9 ps 1.4", "the recording"},
                               {5, "lw 1 dt 3 pt 4 ps 2.2", "the medal's threshold"},
                               {6, "lw 2 dt 2 pt 6 ps 1", "casual players' average"}};
  // Builds what follows the word "plot": one clause for each room and series, then one for each
  // style. The style clauses plot NaN, so they draw no points and only add a black entry to the
  // key. Only the upper panel names the rooms, or the key would list them twice.
  auto plot = [&](const auto& series, bool nameRooms) {
    std::string out;
    int index = 0;
    for (const auto& [room, levels] : rooms) {
      const std::string colour = Quoted(kRoomColours[index % std::size(kRoomColours)]);
      const std::string source = Quoted(data.string()) + " index " + std::to_string(index);
      for (size_t i = 0; i < std::size(series); ++i) {
        const bool named = nameRooms && i == 0;
        out += std::string(out.empty() ? "" : ", ") + source + " using 1:" + std::to_string(series[i].column) +
               " with linespoints " + series[i].style + " lc rgb " + colour +
               (named ? " title " + Quoted("room " + std::to_string(room)) : std::string(" notitle"));
      }
      // Advances once a room, in step with the blocks in the data file.
      ++index;
    }
    for (const Series& s : series)
      out += ", NaN with linespoints " + std::string(s.style) + " lc rgb 'black' title " + Quoted(s.meaning);
    return out;
  };
  const std::string shares = plot(shareSeries, true), bombs = plot(bombSeries, false);
  {
    // The scope closes the stream, so the whole script is on disk before gnuplot opens it.
    std::ofstream out(script);
    // Settings stay in force from the first panel to the second unless set again: the grid and the
    // x range are given once, while the margins, title, y range and labels are replaced.
    out << "set terminal pngcairo size 1400,1000 font 'DejaVu Sans,13'\n"
        << "set output " << Quoted(png.string()) << "\n"
        << "set multiplot title 'Difficulty across each room' font ',16'\n"
        // Both panels share their margins, so the levels line up one above the other.
        << "set lmargin at screen 0.07\nset rmargin at screen 0.74\n"
        << "set xrange [0.5:" << mostLevels + 0.5 << "]\nset xtics 1\nset grid\n"
        << "set key outside right top\n"
        << "set tmargin at screen 0.90\nset bmargin at screen 0.42\n"
        << "set title 'Share of games won (higher is easier)'\nset ylabel 'won (%)'\nset yrange [0:105]\n"
        << "set xlabel ''\n"
        << "plot " << shares << "\n"
        << "set tmargin at screen 0.33\nset bmargin at screen 0.07\n"
        << "set title 'Bombs a win takes: the recording, the medal threshold, casual players on average'\n"
        << "set ylabel 'bombs'\nset yrange [0:" << mostBombs + 1 << "]\nset ytics 1\n"
        << "set xlabel 'level in the room'\n"
        << "plot " << bombs << "\n"
        << "unset multiplot\n";
  }
  const int code =
      RunChild({gnuplot.string(), script.string()}, scratch.path() / "out.txt", scratch.path() / "err.txt");
  if (code != 0)
    throw std::runtime_error("gnuplot failed (exit code " + std::to_string(code) + ") drawing " + png.string() +
                             ": " + LastLine(scratch.path() / "err.txt"));
}

}  // namespace levels
