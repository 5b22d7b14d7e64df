// Clips: what each kind of file decodes to, that every bad file gives an empty clip with an error naming it,
// and how the audio system finds, caches and refuses sound paths.
#include "engine/audio/audio_clip.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/audio_test_support.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using testing_support::AudioRig;
using testing_support::TempDir;
using testing_support::WriteSound;

// Writes sound files into temporary directories, then checks the clips that come back, first from
// AudioClip::Decode on a full file path and then from an AudioRig's audio system on a resource
// path. A failure is part of the result: the caller still gets a clip, but it is empty and carries
// an error text. The tests share nothing, and each directory is declared before the rig or clips
// that read from it, so it outlives them.
TEST(AudioClipTest, DecodesWavAndOggOfKnownLength) {
  struct Case {
    std::string file;
    int format, channels, rate, frames;
    double seconds;
    bool exactSamples;  // lossless: the samples come back as written
  };
  // The seconds follow from frames divided by rate: 66150 / 44100 = 1.5 and 11025 / 44100 = 0.25.
  const std::vector<Case> cases = {
      {"mono16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 4000, 0.5, true},
      {"stereoFloat.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 2, 44100, 66150, 1.5, true},
      {"mono24.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, 1, 22050, 22050, 1.0, true},
      {"stereo.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 2, 44100, 11025, 0.25, false},
  };
  TempDir dir;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    // Left a 440 Hz tone, right a quarter-level constant: channels must not swap or mix.
    auto value = [&](int f, int ch) { return ch == 0 ? testing_support::Tone(f, c.rate, 440) : 0.25f; };
    ASSERT_TRUE(WriteSound(dir.path() / c.file, c.format, c.channels, c.rate, c.frames, value));
    auto clip = engine::AudioClip::Decode(dir.path() / c.file, "sounds/x");
    ASSERT_TRUE(clip->error().empty()) << clip->error();
    EXPECT_EQ(clip->name(), "sounds/x");
    EXPECT_EQ(clip->channels(), c.channels);
    EXPECT_EQ(clip->sampleRate(), c.rate);
    EXPECT_EQ(clip->frames(), c.frames);
    EXPECT_DOUBLE_EQ(clip->length(), c.seconds);
    // Samples are counted over both channels, so 1.5 s of stereo at 44100 Hz is 66150 * 2 = 132300
    // values.
    ASSERT_EQ(clip->samples().size(), static_cast<size_t>(c.frames * c.channels));
    if (!c.exactSamples) continue;
    // First, early, middle and last frame: 0, 7, 1333 and 3999 for the 4000-frame file. The last
    // one catches a decode that stops short.
    for (int f : {0, 7, c.frames / 3, c.frames - 1}) {
      for (int ch = 0; ch < c.channels; ++ch) {
        // Decoded samples are on a 16-bit scale whatever the file held. The constant 0.25 becomes
        // 8191.75, and the tolerance of 1.5 leaves room for rounding and for scaling by 32768.
        const float expected = value(f, ch) * 32767.0f;
        EXPECT_NEAR(clip->samples()[static_cast<size_t>(f * c.channels + ch)], expected, 1.5)
            << "frame " << f << " channel " << ch;
      }
    }
  }
}

TEST(AudioClipTest, ABadFileGivesAnEmptyClipThatSaysWhy) {
  TempDir dir;
  testing_support::WriteBytes(dir.path() / "garbage.wav", "RIFF1234WAVEfmt not really a wave file");
  testing_support::WriteBytes(dir.path() / "empty.ogg", "");
  // This file is well formed; only its channel count gets it refused.
  ASSERT_TRUE(WriteSound(dir.path() / "surround.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 3, 8000, 10,
                         [](int, int) { return 0.0f; }));
  // A folder with a sound's name exists on disk, so a bare existence check would let it through to
  // the decoder.
  fs::create_directories(dir.path() / "folder.wav");
  struct Case {
    std::string file, reason;
  };
  const std::vector<Case> cases = {
      {"missing.wav", "no such sound file"}, {"folder.wav", "no such sound file"}, {"garbage.wav", "cannot decode"},
      {"empty.ogg", "cannot decode"},        {"surround.wav", "3 channels"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    auto clip = engine::AudioClip::Decode(dir.path() / c.file, "sounds/bad");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->empty());
    EXPECT_EQ(clip->length(), 0.0);
    // The error must give the file's full path, not the resource name handed to Decode.
    EXPECT_NE(clip->error().find((dir.path() / c.file).string()), std::string::npos) << clip->error();
    EXPECT_NE(clip->error().find(c.reason), std::string::npos) << clip->error();
  }
}

TEST(AudioClipTest, TheSystemFindsSoundsByResourcePathInEveryRootAndCachesThem) {
  TempDir generated;
  auto silent = [](int, int) { return 0.0f; };
  ASSERT_TRUE(
      WriteSound(generated.path() / "sounds/test/beep.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1, 8000, 80, silent));
  ASSERT_TRUE(WriteSound(generated.path() / "sounds/test/theme.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 1, 8000, 8000,
                         silent));
  engine::AudioSettings settings;
  settings.soundRoots = {generated.path()};
  AudioRig rig(settings);

  // Resource paths carry no extension. The lookup supplies it, finding a .wav here and an .ogg for
  // the theme.
  auto beep = rig.audio.LoadClip("sounds/test/beep");
  EXPECT_TRUE(beep->error().empty()) << beep->error();
  EXPECT_DOUBLE_EQ(beep->length(), 0.01);
  // This compares the pointers, so an equal clip decoded again would fail.
  EXPECT_EQ(rig.audio.LoadClip("sounds/test/beep"), beep) << "a second load must reuse the decoded clip";
  EXPECT_DOUBLE_EQ(rig.audio.LoadClip("sounds/test/theme")->length(), 1.0);
  EXPECT_EQ(rig.audio.FindSound("sounds/test/theme"), generated.path() / "sounds/test/theme.ogg");

  for (std::string path : {"sounds/test/none", "../sounds/test/beep", "/etc/passwd", ""}) {
    SCOPED_TRACE("\"" + path + "\"");
    auto clip = rig.audio.LoadClip(path);
    EXPECT_TRUE(clip->empty());
    EXPECT_NE(clip->error().find("\"" + path + "\""), std::string::npos) << clip->error();
    EXPECT_EQ(rig.audio.LoadClip(path), clip) << "a failure is cached too, so it is reported once";
  }
  EXPECT_NE(rig.audio.LoadClip("sounds/test/none")->error().find(generated.path().string()), std::string::npos)
      << "the error says where it looked";
}

}  // namespace
