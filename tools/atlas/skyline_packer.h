#pragma once
// Places rectangles on square pages by the skyline rule: each rectangle goes where its top edge would be lowest
// (then leftmost) above what is already placed. The packer only does geometry; what the rectangles hold, the order
// they come in and the padding between them are the caller's. The same rectangles in the same order always land in
// the same places, which is what makes atlas pages reproducible byte for byte.
#include <optional>
#include <vector>

namespace atlas {

struct Placement {
  int page = 0;
  int x = 0, y = 0;  // top-left corner in pixels from the page's top-left
};

class SkylinePacker {
 public:
  // pageSize: the side of a page; padding: empty pixels kept between rectangles and along the page's edges.
  SkylinePacker(int pageSize, int padding, int maxPages);

  // A place for a w x h rectangle on the first page that has room, opening a page when none has; nullopt when it
  // is larger than a page or every one of maxPages pages is full.
  std::optional<Placement> Place(int w, int h);

  int pageCount() const { return static_cast<int>(pages_.size()); }
  // Whether a w x h rectangle can be placed on a page at all.
  bool FitsOnAPage(int w, int h) const;

 private:
  struct Node {
    int x, y, width;  // a run of the skyline: x..x+width is filled up to y (y grows down)
  };
  using Skyline = std::vector<Node>;

  std::optional<Placement> PlaceOn(Skyline& skyline, int cellW, int cellH) const;

  int usable_;  // the page side less one padding: every cell is a rectangle plus one padding on its right and bottom
  int padding_;
  int maxPages_;
  std::vector<Skyline> pages_;
};

}  // namespace atlas
