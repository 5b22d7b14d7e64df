#pragma once
// The grinding mechanism: a machine that swallows every monster its mouth (a MechanismTrigger) reports, one after
// another. Each swallow restarts the chewing clip, removes the monster at once (it counts as dead) and, 0.05 s later,
// spits a burst of gore at the child "bulkPoint" with a random gore sound, the saw and the bones.
//
// Outside a level it does nothing. The gore is made per swallow from bulkPrefab and removes itself; the mechanism
// never keeps it.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/scene/field_types.h"
#include "game/clips/movie_clip_base.h"

namespace game {

class MonstrController;

class MechanismController : public MovieClipBase {
 public:
  engine::TemplateRef bulkPrefab;
  engine::Ref<engine::AudioSource> bulkAS;
  engine::Ref<engine::AudioSource> sawAS;
  engine::Ref<engine::AudioSource> exitBonesAS;
  std::vector<engine::AssetPath> bulkAudioClips;
  int _needPlayTimes = 0;
  engine::Vec3 _bulkPosition;
  bool _killAnimationIsPlaying = false;

  void MonstrInMeahcnism(MonstrController* monstr);
  // Reached by name as a delayed call.
  void Bulk();

  void Start() override;
};

}  // namespace game
