// How fast clip texts are read, against the cost of merely looking at their bytes: a corpus shaped like the
// game's clips (40 clips of 10 sequences of 20 frames of 20 parts, written in the clip text format by code, with
// a fixed seed) is parsed into clip data, once by the parser alone and once through the clip store, and scanned
// once by a plain loop that counts the separators and digits of the same bytes. The ratio of the times is printed
// at the end; bench/README.md has the method and the results.
//
// Before timing anything the program parses the corpus once and checks that every part came back, so the timings
// never measure a parser that gave up early on a malformed text.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "game/clips/animations_storage.h"
#include "game/clips/clip_text.h"

namespace {

constexpr int kClips = 40;
constexpr int kSequences = 10;
constexpr int kFrames = 20;
constexpr int kParts = 20;
constexpr double kKeepShare = 0.1;  // parts that keep their pose in a frame: a part resting while others move

// A number as the exporter writes one: shortest form of a value on a 1/1000 grid ("0.375", "-1.25", "2").
void AppendNumber(std::string& out, float v) {
  char buf[32];
  auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), v);
  out.append(buf, end);
}

struct Corpus {
  std::vector<std::string> texts;
  size_t bytes = 0;
  size_t parts = 0;
};

Corpus MakeCorpus() {
  static const char* kNames[kSequences] = {"first", "parts", "idle", "wink",    "scare",
                                           "death", "laugh", "jump", "action1", "action2"};
  std::mt19937 rng(20240611);
  std::uniform_real_distribution<float> position(-1.5f, 1.5f), scale(0.6f, 1.4f);
  std::uniform_int_distribution<int> rotation(-180, 180);
  std::uniform_real_distribution<double> chance(0.0, 1.0);
  auto grid = [](float v) { return static_cast<float>(static_cast<int>(v * 1000.0f)) / 1000.0f; };
  Corpus corpus;
  for (int c = 0; c < kClips; ++c) {
    std::string text;
    for (int s = 0; s < kSequences; ++s) {
      if (s > 0) text += '@';
      text += kNames[s];
      text += '*' + std::to_string(kFrames);
      for (int f = 0; f < kFrames; ++f) {
        text += '*' + std::to_string(kParts);
        for (int p = 0; p < kParts; ++p) {
          text += '#' + std::to_string(p);
          ++corpus.parts;
          if (f > 0 && chance(rng) < kKeepShare) continue;  // keep form: the number alone
          text += '$';
          AppendNumber(text, grid(position(rng)));
          text += '$';
          AppendNumber(text, grid(position(rng)));
          text += '$' + std::to_string(rotation(rng)) + '$';
          AppendNumber(text, chance(rng) < 0.8 ? 1.0f : grid(static_cast<float>(chance(rng))));
          text += '$';
          AppendNumber(text, grid(scale(rng)));
          text += '$';
          AppendNumber(text, grid(scale(rng)));
        }
      }
    }
    corpus.bytes += text.size();
    corpus.texts.push_back(std::move(text));
  }
  return corpus;
}

const Corpus& TheCorpus() {
  static const Corpus corpus = MakeCorpus();
  return corpus;
}

// The baseline: every byte looked at once, the separators and digits counted.
void BM_PlainScan(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  for (auto _ : state) {
    size_t separators = 0, digits = 0;
    for (const std::string& text : corpus.texts) {
      for (char ch : text) {
        separators += ch == '@' || ch == '*' || ch == '#' || ch == '$';
        digits += ch >= '0' && ch <= '9';
      }
    }
    benchmark::DoNotOptimize(separators);
    benchmark::DoNotOptimize(digits);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(corpus.bytes));
}

// The parser alone: each text into a new MovieClipData, kept until the end of the iteration (freeing them is not
// timed: the store keeps its clips for the whole run).
void BM_ParseClipText(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  std::vector<std::optional<game::MovieClipData>> clips(corpus.texts.size());
  for (auto _ : state) {
    for (size_t i = 0; i < corpus.texts.size(); ++i)
      clips[i] = game::ParseClipText(corpus.texts[i], "bench", nullptr);
    benchmark::DoNotOptimize(clips.data());
    state.PauseTiming();
    for (auto& clip : clips)
      clip.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(corpus.bytes));
}

// Through the store, as a clip object's first initialisation reads a clip (less the file read): the name
// recorded, the text parsed, the clip stored under its name.
void BM_StoreInitAnimationFromString(benchmark::State& state) {
  const Corpus& corpus = TheCorpus();
  std::vector<std::string> names;
  for (size_t i = 0; i < corpus.texts.size(); ++i)
    names.push_back("monster" + std::to_string(i));
  for (auto _ : state) {
    for (size_t i = 0; i < corpus.texts.size(); ++i)
      benchmark::DoNotOptimize(game::AnimationsStorage::InitAnimationFromString(corpus.texts[i], names[i]));
    state.PauseTiming();
    game::AnimationsStorage::ClearAnimations();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(corpus.bytes));
}

BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ParseClipText)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StoreInitAnimationFromString)->Unit(benchmark::kMillisecond)->Repetitions(5);

using bench_support::RatioReporter;

// Every part of the corpus must come back, or the timings measure a parse that stopped early.
bool CorpusParses(const Corpus& corpus) {
  size_t parts = 0;
  std::string error;
  for (const std::string& text : corpus.texts) {
    auto clip = game::ParseClipText(text, "bench", &error);
    if (!clip) {
      std::printf("corpus does not parse: %s\n", error.c_str());
      return false;
    }
    for (const auto& [name, sequence] : clip->_sequences)
      for (const auto& frame : sequence._frames)
        parts += frame._parts.size();
  }
  std::printf("corpus: %d clips, %.2f MB, %zu parts; parsed back: %s\n", kClips,
              static_cast<double>(corpus.bytes) / 1e6, parts, parts == corpus.parts ? "every part" : "NOT ALL");
  return parts == corpus.parts;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  const Corpus& corpus = TheCorpus();
  const bool parses = CorpusParses(corpus);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  double scanFastest = 0, scanMedian = 0;
  if (reporter.Times("BM_PlainScan", scanFastest, scanMedian)) {
    const double mb = static_cast<double>(corpus.bytes) / 1e6;
    for (const char* name : {"BM_ParseClipText", "BM_StoreInitAnimationFromString"}) {
      double fastest = 0, median = 0;
      if (!reporter.Times(name, fastest, median)) continue;
      std::printf(
          "%s: %.0f MB/s (fastest run), plain scan %.0f MB/s; time / scan time: %.2f (fastest runs), "
          "%.2f (medians)\n",
          name, mb / (fastest / 1e3), mb / (scanFastest / 1e3), fastest / scanFastest, median / scanMedian);
    }
  }
  benchmark::Shutdown();
  return parses ? 0 : 2;
}
