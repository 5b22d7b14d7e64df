#include "engine/core/application.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

namespace engine {

namespace {

std::string Lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) {
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  }
  return result;
}

struct LanguageName {
  std::string_view code;
  std::string_view name;
};

constexpr LanguageName kLanguages[] = {
    {"en", "English"}, {"ru", "Russian"}, {"de", "German"},     {"fr", "French"},
    {"es", "Spanish"}, {"it", "Italian"}, {"ja", "Japanese"},   {"ko", "Korean"},
    {"nl", "Dutch"},   {"tr", "Turkish"}, {"pt", "Portuguese"},
};

}  // namespace

std::string SystemLanguageName(std::string_view locale) {
  // "zh_TW.UTF-8@modifier": the codeset and modifier say nothing about the language.
  const std::string_view name = locale.substr(0, locale.find_first_of(".@"));
  // No locale, or the C locale, is what a bare system or a build machine runs: the game's own language.
  if (name.empty() || name == "C" || name == "POSIX") {
    return "English";
  }
  // Subtags: language, then script and/or region, joined by '_' (POSIX) or '-' (BCP 47, seen in
  // LANGUAGE-style values).
  std::vector<std::string> tags;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = name.find_first_of("_-", start);
    tags.push_back(Lower(name.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start)));
    if (end == std::string_view::npos) {
      break;
    }
    start = end + 1;
  }
  const std::string& language = tags.front();
  if (language == "zh") {
    // The script decides when given ("zh_Hant_CN" is rare but means traditional characters); else the region.
    for (std::size_t i = 1; i < tags.size(); ++i) {
      if (tags[i] == "hans") {
        return "ChineseSimplified";
      }
      if (tags[i] == "hant") {
        return "ChineseTraditional";
      }
    }
    for (std::size_t i = 1; i < tags.size(); ++i) {
      if (tags[i] == "cn" || tags[i] == "sg") {
        return "ChineseSimplified";
      }
      if (tags[i] == "tw" || tags[i] == "hk" || tags[i] == "mo") {
        return "ChineseTraditional";
      }
    }
    return "Chinese";
  }
  for (const auto& entry : kLanguages) {
    if (language == entry.code) {
      return std::string(entry.name);
    }
  }
  return "Unknown";
}

std::string SystemLanguageFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && *value != '\0') {
      return SystemLanguageName(value);
    }
  }
  return SystemLanguageName("");
}

int ReadSystemMemoryMB() {
  std::ifstream meminfo("/proc/meminfo");
  std::string line;
  while (std::getline(meminfo, line)) {
    if (line.rfind("MemTotal:", 0) != 0) {
      continue;
    }
    std::istringstream fields(line.substr(9));
    long long kilobytes = 0;
    std::string unit;
    if (!(fields >> kilobytes >> unit) || unit != "kB" || kilobytes <= 0) {
      return 0;
    }
    const long long megabytes = kilobytes / 1024;
    return megabytes > INT_MAX ? INT_MAX : static_cast<int>(megabytes);
  }
  return 0;
}

}  // namespace engine
