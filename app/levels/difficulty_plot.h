#pragma once
// Draws the report's picture of difficulty: for each room, the win shares of casual players (solid) and of the
// single-shot grid (dashed) across its levels, and below them the bombs a win takes: the recording's, the medal's
// threshold and the casual players' average. Drawn by gnuplot (Debian's gnuplot-nox), run as a child process on a
// script and data written to a scratch folder.
#include <filesystem>
#include <vector>

#include "app/levels/levels_table.h"

namespace levels {

// Throws std::runtime_error when gnuplot is missing or fails (the message says which).
void DrawDifficulty(const std::vector<LevelRow>& rows, const std::filesystem::path& png);

}  // namespace levels
