/*
 * Registers both members of each sound record with its field table under string keys, which do not
 * follow a member rename.
 */
#include "game/shell/audio_types.h"

#include "engine/scene/fields.h"

namespace game {

void MusicAudioClip::Describe(engine::RecordTable<MusicAudioClip>& t) {
  t.Field("name", &MusicAudioClip::name).Field("audioClip", &MusicAudioClip::audioClip);
}

void UIAudioClip::Describe(engine::RecordTable<UIAudioClip>& t) {
  t.Field("name", &UIAudioClip::name).Field("audioClip", &UIAudioClip::audioClip);
}

}  // namespace game
