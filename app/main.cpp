// grumblenook: the program. Parses the command line, makes the engine, starts the game on its boot scene and runs
// frames until the game quits (or, headless, until the frames or the input script are done).
//
// With a window the frames run on the real clock, paced to the target frame rate by sleeping; headless, every frame
// is exactly 1/60 s of a virtual clock, so a run is the same every time.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include <unistd.h>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "app/levels/level_commands.h"
#include "engine/core/application.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/io/key_value_store.h"
#include "engine/io/resources.h"
#include "engine/io/user_paths.h"
#include "engine/layers.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_manager.h"
#include "game/content/content_checker.h"
#include "game/game.h"
#include "game/level/level_probe.h"

namespace {

// Separates a misused command line or an unreadable input script from the other failures, which
// exit with 1.
constexpr int kBadArguments = 2;
constexpr uint64_t kFramesAfterScript = 600;  // a scripted run ends 10 s after its last event

const char* const kLanguages[] = {"English",
                                  "Russian",
                                  "German",
                                  "French",
                                  "Spanish",
                                  "Italian",
                                  "Japanese",
                                  "Korean",
                                  "ChineseSimplified",
                                  "ChineseTraditional",
                                  "Dutch",
                                  "Turkish",
                                  "Portuguese"};

// What the command line asked for. An empty optional means the option was not given, so a default
// applies, such as seed 1 or a frame count taken from the input script.
struct Options {
  std::optional<std::filesystem::path> dataDir, contentDir, inputFile, screenshot;
  bool headless = false, debug = false, prisonBuild = false, summary = false, stopWhenWon = false;
  std::optional<uint64_t> frames;
  std::optional<std::string> scene, language, size;
  std::optional<uint32_t> seed;
};

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  // The fourth conversion is there to catch trailing text: 1920x1080 converts three items,
  // 1920x1080p four and 1920x two, and only three passes.
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 16 || h < 16 ||
      w > 16384 || h > 16384)
    return std::nullopt;
  return std::make_pair(w, h);
}

int PrintPrefs(const std::optional<std::filesystem::path>& dataDir) {
  engine::UserPaths paths(dataDir);
  // Without a store file the answer is an empty object and exit code 0, and no store is opened.
  if (!std::filesystem::exists(paths.storeFile())) {
    std::cout << "{}\n";
    return 0;
  }
  engine::KeyValueStore store(paths.storeFile());
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : store.Entries()) {
    // The stored value is a variant; visiting it lets the JSON value take the type held, rather
    // than turning everything into text.
    std::visit([&](const auto& v) { out[key] = v; }, value);
  }
  std::cout << out.dump() << "\n";  // nlohmann's object keeps keys sorted
  return 0;
}

// Checks the whole content folder on an engine of its own, whose data folder is thrown away: a check never touches
// a player's saves. Prints one line per problem; exits 1 when there is any.
int CheckContent(const std::optional<std::filesystem::path>& contentDir, const std::filesystem::path& executable) {
  auto content = engine::Resources::LocateContent(contentDir, executable);
  if (!content) {
    std::cerr << "grumblenook: no content folder found" << (contentDir ? " at " + contentDir->string() : "") << "\n";
    return 1;
  }
  // The process id keeps two checks running at the same time out of each other's folder.
  const std::filesystem::path scratch =
      std::filesystem::temp_directory_path() / ("grumblenook-check-" + std::to_string(::getpid()));
  std::vector<std::string> problems;
  {
    // The engine lives only in this block, so it is destroyed before its data folder is deleted
    // below.
    engine::EngineConfig config;
    config.contentDir = *content;
    config.generatedDir = engine::Resources::LocateGenerated(executable);
    config.dataDir = scratch;
    config.app.headless = true;
    config.logToFile = false;
    engine::Engine eng(std::move(config));
    engine::InstallLayers(eng);
    game::RegisterComponents(eng.registry());
    problems = game::ContentChecker(eng).Run();
  }
  std::error_code ec;
  std::filesystem::remove_all(scratch, ec);
  for (const std::string& p : problems)
    std::cout << p << "\n";
  if (!problems.empty()) {
    std::cerr << "grumblenook: " << problems.size() << " problem" << (problems.size() == 1 ? "" : "s") << " in "
              << content->string() << "\n";
    return 1;
  }
  std::cout << "content is fine: " << content->string() << "\n";
  return 0;
}

// Paces windowed frames to the target rate on the real clock; a long stall is not made up for with a burst.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  // The real seconds the frame about to run took, measured from the previous one (the first gets one period).
  double NextFrameSeconds(int targetFps) {
    // A target of zero or less is treated as 1 frame per second, which keeps the division valid.
    period_ = std::chrono::duration<double>(1.0 / std::max(targetFps, 1));
    const auto now = Clock::now();
    double seconds = started_ ? std::chrono::duration<double>(now - last_).count() : period_.count();
    // The first frame sets the schedule's origin and WaitForNextFrame adds a period to it after
    // each frame, so NextFrameSeconds must be called first.
    if (!started_) deadline_ = now;
    started_ = true;
    last_ = now;
    // After a stall of 3 s the game advances only 0.25 s, so no single step is huge.
    return std::min(seconds, 0.25);
  }
  void WaitForNextFrame() {
    // The deadline moves one period on from the last deadline, not from now, so small oversleeps
    // do not add up. A lag of 250 ms or less is caught up by skipping sleeps; beyond that the
    // schedule restarts from now. At 60 frames a second, a lag of 100 ms takes at least six frames
    // to recover, while one of 2 s is simply dropped.
    deadline_ += std::chrono::duration_cast<Clock::duration>(period_);
    const auto now = Clock::now();
    if (deadline_ > now) {
      std::this_thread::sleep_until(deadline_);
    } else if (now - deadline_ > std::chrono::milliseconds(250)) {
      deadline_ = now;
    }
  }

 private:
  bool started_ = false;
  Clock::time_point last_, deadline_;
  std::chrono::duration<double> period_{1.0 / 60.0};
};

// Plays one run from engine start to exit code. The order follows the dependencies: script and
// content are checked before anything is created, then come engine, layers, components and first
// scene, then the frame loop, and last the screenshot and summary, which still need the engine
// alive.
int Run(const Options& opt, const std::filesystem::path& executable) {
  std::optional<engine::InputScript> script;
  if (opt.inputFile) {
    try {
      script = engine::InputScript::Load(*opt.inputFile);
    } catch (const std::exception& e) {
      std::cerr << "grumblenook: bad input script: " << e.what() << "\n";
      return kBadArguments;
    }
  }
  // Headless has no window to close, so the run needs an end known beforehand.
  if (opt.headless && !opt.frames && !script) {
    std::cerr << "grumblenook: --headless needs --frames N or --input FILE\n";
    return kBadArguments;
  }
  auto content = engine::Resources::LocateContent(opt.contentDir, executable);
  if (!content) {
    std::cerr << "grumblenook: no content folder found" << (opt.contentDir ? " at " + opt.contentDir->string() : "")
              << " (give one with --content DIR)\n";
    return 1;
  }

  engine::EngineConfig config;
  config.contentDir = *content;
  config.generatedDir = engine::Resources::LocateGenerated(executable);
  config.dataDir = opt.dataDir;
  config.app.headless = opt.headless;
  config.app.systemLanguage = opt.language ? *opt.language : engine::SystemLanguageFromEnvironment();
  config.app.systemMemoryMB = engine::ReadSystemMemoryMB();
  if (opt.size) {
    // ParseSize already accepted this text as the option's check during parsing, so the result is
    // dereferenced without a test.
    auto [w, h] = *ParseSize(*opt.size);
    config.app.screenWidth = w;
    config.app.screenHeight = h;
  }
  config.seed = opt.seed.value_or(1);

  // The optional lets the engine be built inside the try block and outlive it.
  std::optional<engine::Engine> eng;
  try {
    eng.emplace(std::move(config));
  } catch (const std::exception& e) {
    std::cerr << "grumblenook: cannot start: " << e.what() << "\n";
    return 1;
  }
  // The engine's layers before the game's components and the first scene: things register as they wake.
  engine::Renderer* renderer = nullptr;
  try {
    engine::LayerOptions layers;
    layers.window = !opt.headless;
    if (opt.size) std::tie(layers.windowWidth, layers.windowHeight) = *ParseSize(*opt.size);
    renderer = &engine::InstallLayers(*eng, layers);
  } catch (const std::exception& e) {
    std::cerr << "grumblenook: " << e.what() << (opt.headless ? "" : " (run with --headless to play without one)")
              << "\n";
    return 1;
  }
  game::RegisterComponents(eng->registry());
  if (!game::StartRun(*eng, {opt.debug, opt.prisonBuild}, opt.scene)) return 1;

  uint64_t frames = std::numeric_limits<uint64_t>::max();  // a window runs until it is closed or the game quits
  // An explicit --frames wins over the script's length. A script whose last event is at frame 242
  // otherwise runs up to frame 842.
  if (opt.frames) {
    frames = *opt.frames;
  } else if (script) {
    frames = script->lastFrame() + kFramesAfterScript;
  }
  FramePacer pacer;
  game::LevelProbe probe;
  for (uint64_t f = 1; f <= frames && !eng->app().quitRequested(); ++f) {
    // Events go in before the step of the same number, so that step can already act on them;
    // frames count from 1.
    if (script) engine::FeedScriptEvents(*eng, *script, f);
    if (opt.headless) {
      // Drawing is requested just before the last planned step; a run that ends sooner misses it
      // and is drawn after the loop.
      if (f == frames && opt.screenshot) renderer->DrawNextFrame();  // the one frame anyone looks at
      eng->Step(1.0 / 60.0);
    } else {
      eng->Step(pacer.NextFrameSeconds(eng->app().targetFrameRate()));
      pacer.WaitForNextFrame();
    }
    probe.Observe(eng->world());
    if (opt.stopWhenWon && game::LevelProbe::LevelWon()) break;
  }

  int status = 0;
  // A headless run cut short by --stop-when-won also comes here without having reached the draw
  // request in the loop.
  if (opt.screenshot && renderer->framesDrawn() == 0) {
    renderer->DrawNextFrame();  // the game quit before its last frame: show the world as it was left
    renderer->Render();
  }
  if (opt.screenshot) {
    std::string error;
    // A failed save sets the exit code but does not return, so a requested summary is still
    // printed.
    if (!renderer->SaveScreenshot(*opt.screenshot, &error)) {
      std::cerr << "grumblenook: cannot save the screenshot: " << error << "\n";
      status = 1;
    }
  }

  if (opt.summary) {
    nlohmann::json summary = game::RunSummary();
    // update overwrites equal keys, so the probe's values win over RunSummary's, and scene and
    // frames set below win over both.
    summary.update(probe.Report(eng->world()));
    summary["scene"] = eng->scenes().activeSceneName();
    summary["frames"] = eng->time().frameCount;
    // dump() without an indent keeps the summary on one line, which ShotRunner relies on: it
    // parses the child's output line by line.
    std::cout << summary.dump() << std::endl;
  }
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  engine::log::Init(nullptr, false);
  CLI::App app{"Grumblenook: a cannon, fused bombs and monsters in the night"};
  app.set_version_flag("--version", GRUMBLENOOK_VERSION);
  Options opt;
  std::string dataDir, contentDir, inputFile, screenshot;
  app.add_option("--data-dir", dataDir, "Folder for saves, logs and screenshots");
  app.add_option("--content", contentDir, "The game's content folder")->check(CLI::ExistingDirectory);
  app.add_flag("--headless", opt.headless, "Run without a display or audio device");
  // The check sees the raw text, so a sign, a fraction or a lone 0 is refused before conversion.
  app.add_option("--frames", opt.frames, "Run this many frames, then quit")->check([](const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s != "0"
               ? std::string()
               : "expected a number of frames, 1 or more";
  });
  app.add_option("--scene", opt.scene, "Start the run in this scene");
  app.add_option("--input", inputFile, "Play this recorded input (JSON)")->check(CLI::ExistingFile);
  app.add_option("--seed", opt.seed, "Seed of the random generator");
  app.add_option("--screenshot", screenshot, "Save the last frame as a PNG at the end of the run");
  app.add_option("--size", opt.size, "Screen size in pixels, WxH")->check([](const std::string& s) {
    return ParseSize(s) ? std::string() : "expected WxH, e.g. 1920x1080";
  });
  app.add_option("--language", opt.language, "Take this language as the system's (not saved)")
      ->check(CLI::IsMember(std::vector<std::string>(std::begin(kLanguages), std::end(kLanguages))));
  app.add_flag("--debug", opt.debug, "Start with the debug mode on");
  app.add_flag("--prison-build", opt.prisonBuild, "Run as the prison build");
  app.add_flag("--summary", opt.summary, "Print a JSON summary of the run at exit");
  app.add_flag("--stop-when-won", opt.stopWhenWon, "End the run in the frame the level is won");

  auto* prefs = app.add_subcommand("prefs", "Print the save store as JSON");
  std::string prefsDataDir;
  prefs->add_option("--data-dir", prefsDataDir, "Folder of the save store");
  auto* checkContent =
      app.add_subcommand("check-content", "Check every file of the content folder; list the problems");
  std::string checkContentDir;
  checkContent->add_option("--content", checkContentDir, "The content folder to check")
      ->check(CLI::ExistingDirectory);
  // Built before parsing because it is given the parser; its Run is asked after parsing whether
  // there is something for it to do.
  const levels::LevelCommands levelTools(app);

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version also arrive as a ParseError; app.exit prints their text and returns 0,
    // while real parse errors all end as code 2.
    int code = app.exit(e);
    return code == 0 ? 0 : kBadArguments;
  }
  if (!dataDir.empty()) opt.dataDir = dataDir;
  if (!contentDir.empty()) opt.contentDir = contentDir;
  if (!inputFile.empty()) opt.inputFile = inputFile;
  if (!screenshot.empty()) opt.screenshot = screenshot;

  try {
    if (*prefs) {
      std::optional<std::filesystem::path> dir;
      // A folder given after the subcommand's name wins over one given before it; with neither,
      // UserPaths receives an empty optional.
      if (!prefsDataDir.empty())
        dir = prefsDataDir;
      else if (opt.dataDir)
        dir = opt.dataDir;
      return PrintPrefs(dir);
    }
    std::error_code ec;
    // The link names the running binary whatever the working directory, and argv[0] is used only
    // when it cannot be read. Content lookup and the level tools are both given this path.
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    const std::filesystem::path executable = ec ? std::filesystem::absolute(argv[0]) : exe;
    if (*checkContent) {
      std::optional<std::filesystem::path> dir;
      if (!checkContentDir.empty())
        dir = checkContentDir;
      else if (opt.contentDir)
        dir = opt.contentDir;
      return CheckContent(dir, executable);
    }
    // A value is the exit code of a level command that was run; an empty one lets the normal game
    // start.
    if (auto code = levelTools.Run(executable, opt.contentDir)) return *code;
    return Run(opt, executable);
  } catch (const std::exception& e) {
    std::cerr << "grumblenook: " << e.what() << "\n";
    return 1;
  }
}
