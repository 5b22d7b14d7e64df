#pragma once
// The report's table of levels, as CSV for tools and as Markdown for docs/levels.md, and the splice that puts the
// Markdown between the document's two markers without touching a byte outside them.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/levels/level_metrics.h"
#include "app/levels/level_snapshot.h"

namespace levels {

struct LevelRow {
  std::string level;
  int room = 0, number = 0;
  // The shipped (or freshly solved) recording, replayed: the bombs it fired, whether it won, the state it stored.
  std::optional<LevelSnapshot> recording;
  Thresholds thresholds;
  Share grid, casual, flat;
  std::vector<std::string> kinds;  // object templates this level uses beyond those every level has
};

inline constexpr const char* kBeginMarker = "<!-- levels-report:begin -->";
inline constexpr const char* kEndMarker = "<!-- levels-report:end -->";

std::string Csv(const std::vector<LevelRow>& rows);
std::string Markdown(const std::vector<LevelRow>& rows);

// Replaces what lies between the markers of the document with the table (creating the document, with a short
// section on running the tools, when it does not exist; adding the markers at its end when it has none). Throws
// std::runtime_error when the markers are there but broken (one alone, or in the wrong order, or repeated).
void SpliceIntoDocument(const std::filesystem::path& document, const std::string& table);

}  // namespace levels
