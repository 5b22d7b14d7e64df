// Clip texts as the store reads them: through the resource folder, under a comma-decimal locale, every case read
// twice (the second time from a file that now says something else), so that each row also shows that a clip is
// read once per run, and that a failed one is not tried again.
#include "game/clips/clip_text.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <locale>
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/clips/animations_storage.h"
#include "tests/game/clips/clip_test_content.h"
#include "tests/game/log_capture.h"

namespace {

using game::AnimationsStorage;
using game::MovieClipData;
using ::testing::HasSubstr;

std::string Number(float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), v);  // shortest round-trip form, locale-free
  return std::string(buf, end);
}

// "name:[part part][...] | name:..."; a part is "N(x,y,rotation,alpha,scaleX,scaleY)" or "N(keep)". A part whose
// order is not its index, or a keep part with a pose, is flagged so that no row can miss it.
std::string Describe(const MovieClipData& clip) {
  std::string out;
  for (const auto& [name, sequence] : clip._sequences) {
    if (!out.empty()) out += " | ";
    out += name + ":";
    for (const auto& frame : sequence._frames) {
      out += "[";
      for (size_t i = 0; i < frame._parts.size(); ++i) {
        const auto& p = frame._parts[i];
        if (i > 0) out += " ";
        out += std::to_string(p._name);
        if (p._s) {
          const bool posed =
              p._x != 0 || p._y != 0 || p._rotation != 0 || p._alpha != 0 || p._scaleX != 0 || p._scaleY != 0;
          out += posed ? "(keep, posed!)" : "(keep)";
        } else {
          out += "(" + Number(p._x) + "," + Number(p._y) + "," + std::to_string(p._rotation) + "," +
                 Number(p._alpha) + "," + Number(p._scaleX) + "," + Number(p._scaleY) + ")";
        }
        if (p._order != static_cast<int16_t>(i)) out += "!order" + std::to_string(p._order);
      }
      out += "]";
    }
  }
  return out;
}

// Sets the first comma-decimal locale the machine has for the whole process (C and C++), and puts the old back.
class CommaDecimalLocale {
 public:
  CommaDecimalLocale() : previousC_(std::setlocale(LC_ALL, nullptr)) {
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
      if (std::setlocale(LC_ALL, name) != nullptr) {
        previousCpp_ = std::locale::global(std::locale(name));
        name_ = name;
        return;
      }
    }
  }
  ~CommaDecimalLocale() {
    if (previousCpp_) std::locale::global(*previousCpp_);
    std::setlocale(LC_ALL, previousC_.c_str());
  }
  const char* name() const { return name_; }

 private:
  std::string previousC_;
  std::optional<std::locale> previousCpp_;
  const char* name_ = nullptr;
};

struct ClipTextCase {
  const char* clip;                 // the clip's name and its file movieClips/<clip>.txt
  std::optional<std::string> text;  // nullopt: no file at all
  std::string loaded;               // Describe() of the clip, when it loads
  std::vector<std::string> error;   // when it fails: what its one error line says
};

TEST(ClipText, EdgeCasesOfTheFormatReadOnceUnderACommaDecimalLocale) {
  const std::vector<ClipTextCase> cases = {
      // The format's own example: two sequences, keep parts, a turned and faded part drawn above another.
      {"example",
       "first*1*2#0$0$0$0$1$1$1#1$0.5$-0.25$15$1$1$1@onlyOneAnimation*2*2#0#1*1#1$0.5$-0.25$30$0.5$1$1",
       "first:[0(0,0,0,1,1,1) 1(0.5,-0.25,15,1,1,1)] | onlyOneAnimation:[0(keep) 1(keep)][1(0.5,-0.25,30,0.5,1,1)]",
       {}},
      {"trailingAt", "a*1*1#0@", "a:[0(keep)]", {}},
      {"emptyPieces", "@a*1*1#0@@b*0@@", "a:[0(keep)] | b:", {}},
      {"emptyFrame", "a*3*0*1#3*0", "a:[][3(keep)][]", {}},
      {"keepOneField", "a*1*2#4#-5", "a:[4(keep) -5(keep)]", {}},
      {"keepTwoFields", "a*1*1#4$anything at all", "a:[4(keep)]", {}},
      {"eightFields", "a*1*1#4$1$2$-90$0.5$1$1$ignored, even 1$2", "a:[4(1,2,-90,0.5,1,1)]", {}},
      // Read the en-US way whatever the locale: "." the point, exponents, "," a skipped thousands separator,
      // white space around a number, a leading sign.
      {"invariantNumbers",
       "a*1*1# +7 $0.5$-1.25e1$ -32768 $1,000.5$2.$.125E+1",
       "a:[7(0.5,-12.5,-32768,1000.5,2,1.25)]",
       {}},
      {"commaIsNoDecimalPoint", "a*1*1#0$0,5$0$0$1$1$1", "a:[0(5,0,0,1,1,1)]", {}},
      {"tinyRoundsToZero", "a*1*1#0$1e-60$0$0$1$1$1", "a:[0(0,0,0,1,1,1)]", {}},
      {"emptyText", "", "", {}},
      // Names are verbatim: a line break before one belongs to it.
      {"namesVerbatim", "a*0@\n b *0", "\n b : | a:", {}},

      {"missing", std::nullopt, "", {"no text resource", "movieClips/missing"}},
      {"threeFields", "a*1*1#4$1$2", "", {"sequence \"a\", frame 0, part 0 \"4$1$2\"", "3 fields"}},
      {"sixFields", "a*1*2#0#4$1$2$3$1$1", "", {"frame 0, part 1 \"4$1$2$3$1$1\"", "6 fields"}},
      // Where the fault is: the second sequence, its frame 2, that frame's part 1, at byte 22 of the text.
      {"located",
       "s0*0@walk*3*0*1#0*2#0#9$1$x$1$1$1$1",
       "",
       {"sequence \"walk\", frame 2, part 1 \"9$1$x$1$1$1$1\" (byte 22)", "y \"x\" is not"}},
      {"notANumber", "a*1*1#0$0.5.5$0$0$1$1$1", "", {"x \"0.5.5\" is not"}},
      {"noInfinity", "a*1*1#0$0$0$0$1$1e39$1", "", {"scale x \"1e39\" is not"}},
      {"noNaN", "a*1*1#0$0$0$0$NaN$1$1", "", {"alpha \"NaN\" is not"}},
      {"rotationIsWhole", "a*1*1#0$0$0$1.5$1$1$1", "", {"rotation \"1.5\" is not a whole number"}},
      {"rotationIs16Bit", "a*1*1#0$0$0$32768$1$1$1", "", {"rotation \"32768\""}},
      {"partNumberIs16Bit", "a*1*1#-32769", "", {"part number \"-32769\""}},
      {"emptyPart", "a*1*2#0#", "", {"part 1 \"\"", "part number \"\""}},
      {"tooFewFrames", "a*3*0*0", "", {"sequence \"a\"", "declares 3 frames but holds 2"}},
      {"tooManyFrames", "a*1*0*0", "", {"declares 1 frames but holds 2"}},
      {"tooFewParts", "a*1*2#0", "", {"frame 0", "declares 2 parts but holds 1"}},
      {"tooManyParts", "a*2*0*1#0#1", "", {"frame 1", "declares 1 parts but holds 2"}},
      // A corrupt count fails before anything is sized from it.
      {"hugeCount", "a*2147483647*0", "", {"declares 2147483647 frames but holds 1"}},
      {"countOverflow", "a*4294967296*0", "", {"frame count \"4294967296\""}},
      {"negativeCount", "a*-1", "", {"frame count \"-1\""}},
      {"noFrameCount", "a*1*0@b", "", {"sequence \"b\"", "no frame count"}},
      {"duplicateSequence", "a*0@b*0@a*1*0", "", {"sequence \"a\" (byte 8)", "a second sequence of this name"}},
  };

  CommaDecimalLocale locale;
  if (locale.name()) {
    ASSERT_NE(std::strtod("0.5", nullptr), 0.5) << locale.name() << " should read numbers with a decimal comma";
  }

  clip_test::ClipContent content;
  content.Start();
  for (const ClipTextCase& c : cases) {
    SCOPED_TRACE(c.clip);
    const std::string file = std::string("movieClips/") + c.clip + ".txt";
    if (c.text) content.WriteContent(file, *c.text);

    test::LogCapture log;
    const bool loaded = AnimationsStorage::InitAnimations(c.clip);
    const MovieClipData* clip = AnimationsStorage::FindMovieClip(c.clip);
    if (c.error.empty()) {
      EXPECT_TRUE(loaded);
      EXPECT_THAT(log.errors(), ::testing::IsEmpty());
      ASSERT_NE(clip, nullptr);
      EXPECT_EQ(Describe(*clip), c.loaded);
    } else {
      EXPECT_FALSE(loaded);
      EXPECT_EQ(clip, nullptr);
      ASSERT_EQ(log.errors().size(), 1u);
      const std::string& error = log.errors()[0];
      EXPECT_THAT(error, HasSubstr(std::string("clip \"") + c.clip + "\""));
      if (c.text) {
        EXPECT_THAT(error, HasSubstr((content.content() / file).string())) << "names the file";
      }
      for (const std::string& part : c.error)
        EXPECT_THAT(error, HasSubstr(part));
    }

    // The file now holds a good, different clip; the store neither reads it nor reports anything again.
    content.WriteContent(file, "other*1*1#0");
    log.clear();
    EXPECT_EQ(AnimationsStorage::InitAnimations(c.clip), loaded);
    EXPECT_THAT(log.errors(), ::testing::IsEmpty());
    EXPECT_EQ(AnimationsStorage::FindMovieClip(c.clip), clip);
    if (clip) {
      EXPECT_EQ(Describe(*clip), c.loaded);
    }
  }
  EXPECT_EQ(AnimationsStorage::loadedAnimations().size(), cases.size()) << "each name recorded once";
  if (!locale.name()) GTEST_SKIP() << "no comma-decimal locale on this machine: numbers were read in the C locale";
}

}  // namespace
