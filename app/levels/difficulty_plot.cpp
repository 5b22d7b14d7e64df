#include "app/levels/difficulty_plot.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>

#include "app/levels/child_process.h"

namespace levels {

namespace fs = std::filesystem;

namespace {

constexpr const char* kRoomColours[] = {"#1f77b4", "#d62728", "#2ca02c", "#9467bd", "#ff7f0e", "#8c564b", "#17becf"};

// A gnuplot string literal: single quotes, a quote inside doubled.
std::string Quoted(const std::string& text) {
  std::string out = "'";
  for (char c : text)
    out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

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
  std::map<int, std::vector<const LevelRow*>> rooms;
  int mostLevels = 1, mostBombs = 1;
  for (const LevelRow& r : rows) {
    rooms[r.room].push_back(&r);
    mostLevels = std::max(mostLevels, r.number);
    mostBombs = std::max({mostBombs, r.thresholds.medal, r.recording ? r.recording->bombsFired : 0});
  }

  ScratchDir scratch("grumblenook-plot");
  const fs::path data = scratch.path() / "levels.dat", script = scratch.path() / "levels.gp";
  {
    // One block per room, blocks two blank lines apart: gnuplot's "index".
    std::ofstream out(data);
    out << "# level casual% grid% fewest_bombs medal_at\n";
    for (const auto& [room, levels] : rooms) {
      out << "# room " << room << "\n";
      for (const LevelRow* r : levels) {
        out << r->number << " " << 100 * r->casual.fraction() << " " << 100 * r->grid.fraction() << " ";
        out << (r->recording && r->recording->won ? std::to_string(r->recording->bombsFired) : "NaN") << " "
            << r->thresholds.medal << "\n";
      }
      out << "\n\n";
    }
  }
  std::string shares, bombs;
  int index = 0;
  for (const auto& [room, levels] : rooms) {
    const std::string colour = Quoted(kRoomColours[index % std::size(kRoomColours)]);
    const std::string source = Quoted(data.string()) + " index " + std::to_string(index);
    const std::string name = "room " + std::to_string(room);
    shares += std::string(shares.empty() ? "" : ", ") + source +
              " using 1:2 with linespoints lw 3 pt 7 ps 1.2 lc rgb " + colour + " title " +
              Quoted(name + ": casual players") + ", " + source +
              " using 1:3 with linespoints lw 2 dt 2 pt 6 ps 1.2 lc rgb " + colour + " title " +
              Quoted(name + ": single shots");
    bombs += std::string(bombs.empty() ? "" : ", ") + source +
             " using 1:4 with linespoints lw 2 pt 9 ps 1.4 lc rgb " + colour + " title " +
             Quoted(name + ": fewest bombs found") + ", " + source + " using 1:5 with steps lw 1 dt 3 lc rgb " +
             colour + " title " + Quoted(name + ": medal at");
    ++index;
  }
  {
    std::ofstream out(script);
    out << "set terminal pngcairo size 1400,900 font 'DejaVu Sans,13'\n"
        << "set output " << Quoted(png.string()) << "\n"
        << "set multiplot title 'Difficulty across each room (higher shares are easier)' font ',16'\n"
        << "set xrange [0.5:" << mostLevels + 0.5 << "]\nset xtics 1\nset grid\n"
        << "set key outside right top\n"
        << "set size 1,0.64\nset origin 0,0.33\n"
        << "set title 'Share of games won'\nset ylabel 'won (%)'\nset yrange [0:100]\nset xlabel ''\n"
        << "plot " << shares << "\n"
        << "set size 1,0.33\nset origin 0,0\n"
        << "set title 'Bombs: the fewest the solver found and the medal threshold'\nset ylabel 'bombs'\n"
        << "set yrange [0:" << mostBombs + 1 << "]\nset ytics 1\nset xlabel 'level in the room'\n"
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
