// grumblenook: the program. Parses the command line, makes the engine, starts the game on its boot scene and runs
// frames until the game quits (or, headless, until the frames or the input script are done).
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/application.h"
#include "engine/core/content_error.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input_script.h"
#include "engine/io/key_value_store.h"
#include "engine/io/resources.h"
#include "engine/io/user_paths.h"
#include "engine/scene/scene_manager.h"
#include "game/game.h"

namespace {

constexpr int kBadArguments = 2;
constexpr uint64_t kFramesAfterScript = 600;  // a scripted run ends 10 s after its last event

const char* const kLanguages[] = {"English", "Russian",  "German",  "French",           "Spanish",
                                  "Italian", "Japanese", "Korean",  "ChineseSimplified", "ChineseTraditional",
                                  "Dutch",   "Turkish",  "Portuguese"};

struct Options {
  std::optional<std::filesystem::path> dataDir, contentDir, inputFile;
  bool headless = false, debug = false, prisonBuild = false, summary = false;
  std::optional<uint64_t> frames;
  std::optional<std::string> scene, language, size;
  std::optional<uint32_t> seed;
};

std::optional<std::pair<int, int>> ParseSize(const std::string& text) {
  int w = 0, h = 0;
  char x = 0, extra = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &extra) != 3 || (x != 'x' && x != 'X') || w < 16 ||
      h < 16 || w > 16384 || h > 16384)
    return std::nullopt;
  return std::make_pair(w, h);
}

int PrintPrefs(const std::optional<std::filesystem::path>& dataDir) {
  engine::UserPaths paths(dataDir);
  if (!std::filesystem::exists(paths.storeFile())) {
    std::cout << "{}\n";
    return 0;
  }
  engine::KeyValueStore store(paths.storeFile());
  nlohmann::json out = nlohmann::json::object();
  for (const auto& [key, value] : store.Entries()) {
    std::visit([&](const auto& v) { out[key] = v; }, value);
  }
  std::cout << out.dump() << "\n";  // nlohmann's object keeps keys sorted
  return 0;
}

int Run(const Options& opt, const std::filesystem::path& executable) {
  if (!opt.headless) {
    std::cerr << "grumblenook: this build has no window yet; run it with --headless (see README.md)\n";
    return 1;
  }
  std::optional<engine::InputScript> script;
  if (opt.inputFile) {
    try {
      script = engine::InputScript::Load(*opt.inputFile);
    } catch (const std::exception& e) {
      std::cerr << "grumblenook: bad input script: " << e.what() << "\n";
      return kBadArguments;
    }
  }
  if (!opt.frames && !script) {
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
  config.app.headless = true;
  config.app.systemLanguage = opt.language ? *opt.language : engine::SystemLanguageFromEnvironment();
  config.app.systemMemoryMB = engine::ReadSystemMemoryMB();
  if (opt.size) {
    auto [w, h] = *ParseSize(*opt.size);
    config.app.screenWidth = w;
    config.app.screenHeight = h;
  }
  config.seed = opt.seed.value_or(1);

  std::optional<engine::Engine> eng;
  try {
    eng.emplace(std::move(config));
  } catch (const std::exception& e) {
    std::cerr << "grumblenook: cannot start: " << e.what() << "\n";
    return 1;
  }
  game::RegisterComponents(eng->registry());
  if (!game::StartRun(*eng, {opt.debug, opt.prisonBuild}, opt.scene)) return 1;

  const uint64_t frames = opt.frames ? *opt.frames : script->lastFrame() + kFramesAfterScript;
  for (uint64_t f = 1; f <= frames && !eng->app().quitRequested(); ++f) {
    if (script) {
      for (const auto& ev : script->Take(f)) {
        using T = engine::InputEvent::Type;
        auto& in = eng->input();
        switch (ev.type) {
          case T::Down: in.PointerDown(ev.screen, ev.world); break;
          case T::Up: in.PointerUp(ev.screen, ev.world); break;
          case T::Move: in.PointerMove(ev.screen, ev.world); break;
          case T::Key: in.KeyDown(ev.key); break;
          case T::Click:
            if (!ev.ui.empty()) {
              engine::log::Warn("input script: frame {}: no interface in this build to click \"{}\" on", f, ev.ui);
              break;
            }
            in.PointerDown(ev.screen, ev.world);
            in.PointerUp(ev.screen, ev.world);
            break;
          case T::Pause: eng->SetApplicationPaused(true); break;
          case T::Resume: eng->SetApplicationPaused(false); break;
        }
      }
    }
    eng->Step(1.0 / 60.0);
  }

  if (opt.summary) {
    nlohmann::json summary = game::RunSummary();
    summary["scene"] = eng->scenes().activeSceneName();
    summary["frames"] = eng->time().frameCount;
    std::cout << summary.dump() << std::endl;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  engine::log::Init(nullptr, false);
  CLI::App app{"Grumblenook: a cannon, fused bombs and monsters in the night"};
  app.set_version_flag("--version", GRUMBLENOOK_VERSION);
  Options opt;
  std::string dataDir, contentDir, inputFile;
  app.add_option("--data-dir", dataDir, "Folder for saves, logs and screenshots");
  app.add_option("--content", contentDir, "The game's content folder")->check(CLI::ExistingDirectory);
  app.add_flag("--headless", opt.headless, "Run without a display or audio device");
  app.add_option("--frames", opt.frames, "Run this many frames, then quit")->check([](const std::string& s) {
    return !s.empty() && s.find_first_not_of("0123456789") == std::string::npos && s != "0"
               ? std::string()
               : "expected a number of frames, 1 or more";
  });
  app.add_option("--scene", opt.scene, "Start the run in this scene");
  app.add_option("--input", inputFile, "Play this recorded input (JSON)")->check(CLI::ExistingFile);
  app.add_option("--seed", opt.seed, "Seed of the random generator");
  app.add_option("--size", opt.size, "Screen size in pixels, WxH")->check([](const std::string& s) {
    return ParseSize(s) ? std::string() : "expected WxH, e.g. 1920x1080";
  });
  app.add_option("--language", opt.language, "Take this language as the system's (not saved)")
      ->check(CLI::IsMember(std::vector<std::string>(std::begin(kLanguages), std::end(kLanguages))));
  app.add_flag("--debug", opt.debug, "Start with the debug mode on");
  app.add_flag("--prison-build", opt.prisonBuild, "Run as the prison build");
  app.add_flag("--summary", opt.summary, "Print a JSON summary of the run at exit");

  auto* prefs = app.add_subcommand("prefs", "Print the save store as JSON");
  std::string prefsDataDir;
  prefs->add_option("--data-dir", prefsDataDir, "Folder of the save store");

  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    int code = app.exit(e);
    return code == 0 ? 0 : kBadArguments;
  }
  if (!dataDir.empty()) opt.dataDir = dataDir;
  if (!contentDir.empty()) opt.contentDir = contentDir;
  if (!inputFile.empty()) opt.inputFile = inputFile;

  try {
    if (*prefs) {
      std::optional<std::filesystem::path> dir;
      if (!prefsDataDir.empty()) dir = prefsDataDir;
      else if (opt.dataDir) dir = opt.dataDir;
      return PrintPrefs(dir);
    }
    std::error_code ec;
    auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return Run(opt, ec ? std::filesystem::absolute(argv[0]) : exe);
  } catch (const std::exception& e) {
    std::cerr << "grumblenook: " << e.what() << "\n";
    return 1;
  }
}
