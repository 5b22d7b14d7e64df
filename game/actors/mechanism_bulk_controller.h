#pragma once
// One burst of gore from a grinding mechanism: plays its clip once where it was made and then removes itself.
// The mechanism calls Init right after making it; nothing else should, or the clip plays twice as fast.
#include "game/clips/movie_clip_base.h"

namespace game {

class MechanismBulkController : public MovieClipBase {
 public:
  void Init();
};

}  // namespace game
