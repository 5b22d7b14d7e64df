/*
 * Packs rectangles as padded cells, keeping each page as a list of runs that goes left to right
 * over the usable width without gaps. Place tries the pages in order through PlaceOn, which picks
 * the spot and rewrites that page's runs in the same call, and then fills in the page index. Space
 * buried below a run is not offered again.
 */
#include "tools/atlas/skyline_packer.h"

#include <algorithm>
#include <cstddef>

namespace atlas {

SkylinePacker::SkylinePacker(int pageSize, int padding, int maxPages)
    : usable_(pageSize - padding), padding_(padding), maxPages_(maxPages) {}

// With pageSize 64 and padding 2, usable_ is 62, so a 60 x 60 rectangle makes a 62 x 62 cell and
// just fits.
bool SkylinePacker::FitsOnAPage(int w, int h) const {
  return w > 0 && h > 0 && w + padding_ <= usable_ && h + padding_ <= usable_;
}

std::optional<Placement> SkylinePacker::Place(int w, int h) {
  if (!FitsOnAPage(w, h)) return std::nullopt;
  const int cellW = w + padding_, cellH = h + padding_;
  for (std::size_t p = 0; p < pages_.size(); ++p) {
    if (auto at = PlaceOn(pages_[p], cellW, cellH)) {
      at->page = static_cast<int>(p);
      return at;
    }
  }
  if (static_cast<int>(pages_.size()) >= maxPages_) return std::nullopt;
  pages_.push_back({Node{0, 0, usable_}});
  auto at = PlaceOn(pages_.back(), cellW, cellH);
  if (at) at->page = static_cast<int>(pages_.size()) - 1;
  return at;
}

std::optional<Placement> SkylinePacker::PlaceOn(Skyline& skyline, int cellW, int cellH) const {
  int bestY = usable_ + 1, bestX = 0;
  std::size_t bestNode = skyline.size();
  for (std::size_t i = 0; i < skyline.size(); ++i) {
    const int x = skyline[i].x;
    // Runs are sorted by x, so every later start would stick out too.
    if (x + cellW > usable_) break;
    // The cell rests on the highest run it spans.
    int y = 0, covered = 0;
    for (std::size_t j = i; j < skyline.size() && covered < cellW; ++j) {
      y = std::max(y, skyline[j].y);
      covered = skyline[j].x + skyline[j].width - x;
    }
    if (y + cellH > usable_) continue;
    if (y < bestY || (y == bestY && x < bestX)) {
      bestY = y;
      bestX = x;
      bestNode = i;
    }
  }
  if (bestNode == skyline.size()) return std::nullopt;

  // The new run replaces what the cell covers; a run cut in two keeps its right end.
  Skyline next;
  next.reserve(skyline.size() + 2);
  for (std::size_t i = 0; i < bestNode; ++i)
    next.push_back(skyline[i]);
  next.push_back(Node{bestX, bestY + cellH, cellW});
  const int right = bestX + cellW;
  // On a fresh 62-wide page, a cell 30 wide and 20 high turns {0, 0, 62} into {0, 20, 30} and {30,
  // 0, 32}.
  for (std::size_t i = bestNode; i < skyline.size(); ++i) {
    const Node& n = skyline[i];
    const int end = n.x + n.width;
    if (end <= right) continue;
    if (n.x < right) {
      next.push_back(Node{right, n.y, end - right});
    } else {
      next.push_back(n);
    }
  }
  // Neighbouring runs at the same height are one run.
  skyline.clear();
  for (const Node& n : next) {
    if (!skyline.empty() && skyline.back().y == n.y) {
      skyline.back().width += n.width;
    } else {
      skyline.push_back(n);
    }
  }
  // Cells carry padding on their right and bottom; this shift adds it on the page's left and top.
  return Placement{0, padding_ + bestX, padding_ + bestY};
}

}  // namespace atlas
