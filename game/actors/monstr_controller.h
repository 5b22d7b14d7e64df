#pragma once
// A monster: the target of every level. It idles, gets scared by bombs and blades that come near, turns upright
// when it comes to rest tilted, and dies with blood and flying pieces; every death posts "MONSTER_DEAD_NOTIFY".
#include "game/clips/movie_clip_base.h"

namespace game {

class MonstrController : public MovieClipBase {
 public:
  static int order;  // running base of the monsters' clip orders; -30000 when a level starts, +100 per monster

  float delayBeforeSharpKill = 0.07f;

  void Init();
  void MakeLive();
  void Scare();
  void KillWithSharp();
  void MonstrInMechanism();
  bool IsDying() const { return _isDying; }
};

}  // namespace game
