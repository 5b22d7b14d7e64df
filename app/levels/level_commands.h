#pragma once
// The level tools as subcommands of the program:
//   grumblenook solve --scene R-L [--jobs N] [--seconds S] [--max-shots N] [--content DIR] [--out FILE]
//   grumblenook levels-report [--out DIR] [--jobs N] [--solve] [--seconds S] [--grid CxR] [--casual-games N]
//                             [--content DIR] [--doc FILE]
// Both play the real game in child processes of this same binary. Bad arguments (a scene that is not a level of
// the build, say) exit with 2, a level that could not be solved or measured with 1.
#include <filesystem>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace levels {

class LevelCommands {
 public:
  explicit LevelCommands(CLI::App& app);
  // After the command line is parsed: runs the chosen tool and returns the exit code, or nothing when neither tool
  // was chosen. The program's own --content is the fallback for the tool's.
  std::optional<int> Run(const std::filesystem::path& executable,
                         const std::optional<std::filesystem::path>& content) const;

 private:
  std::optional<std::filesystem::path> Content(const std::filesystem::path& executable, const char* command) const;
  int Solve(const std::filesystem::path& executable) const;
  int Report(const std::filesystem::path& executable) const;

  CLI::App* solve_ = nullptr;
  CLI::App* report_ = nullptr;
  std::string scene_, content_, out_, doc_, grid_ = "24x12";
  int jobs_ = 0, maxShots_ = 8, casualGames_ = 24;
  double seconds_ = 300;
  bool solveInReport_ = false;
  mutable std::optional<std::filesystem::path> programContent_;
};

}  // namespace levels
