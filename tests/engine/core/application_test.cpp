/*
 * Tests how the engine learns the system's language and memory size. One table feeds locale names
 * straight to SystemLanguageName; a second sets the locale variables and reads them back through
 * SystemLanguageFromEnvironment. The memory test compares ReadSystemMemoryMB with a figure worked
 * out from sysconf.
 */
#include "engine/core/application.h"

#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "tests/support/test_files.h"

namespace engine {
namespace {

using testing_support::ScopedEnv;

TEST(SystemLanguageTest, LocaleNamesMapToLanguageNames) {
  struct Case {
    const char* locale;
    const char* language;
  };
  // Region or script changes the result only in the Chinese rows, and plain "zh" stays "Chinese".
  // "eng" must give "Unknown", so matching just the first two letters would fail here.
  const std::vector<Case> cases = {
      {"", "English"},
      {"C", "English"},
      {"C.UTF-8", "English"},
      {"POSIX", "English"},
      {"en_US.UTF-8", "English"},
      {"en_GB", "English"},
      {"ru_RU.UTF-8", "Russian"},
      {"de_DE.UTF-8@euro", "German"},
      {"de_AT", "German"},
      {"fr_CA", "French"},
      {"es_MX.UTF-8", "Spanish"},
      {"it_IT", "Italian"},
      {"ja_JP.eucJP", "Japanese"},
      {"ko_KR.UTF-8", "Korean"},
      {"nl_BE", "Dutch"},
      {"tr_TR.UTF-8", "Turkish"},
      {"pt_BR.UTF-8", "Portuguese"},
      {"pt", "Portuguese"},
      {"zh_CN.UTF-8", "ChineseSimplified"},
      {"zh_SG", "ChineseSimplified"},
      {"zh_Hans", "ChineseSimplified"},
      {"zh-Hans-HK", "ChineseSimplified"},
      {"zh_TW.Big5", "ChineseTraditional"},
      {"zh_HK.UTF-8", "ChineseTraditional"},
      {"zh_MO", "ChineseTraditional"},
      {"zh-Hant", "ChineseTraditional"},
      {"zh", "Chinese"},
      {"zh.UTF-8", "Chinese"},
      {"EN_us", "English"},
      {"sv_SE.UTF-8", "Unknown"},
      {"eng", "Unknown"},
      {"e", "Unknown"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SystemLanguageName(c.locale), c.language) << "locale \"" << c.locale << "\"";
  }
}

TEST(SystemLanguageTest, EnvironmentIsReadInPrecedenceOrderSkippingEmptyValues) {
  struct Case {
    std::optional<std::string> lcAll, lcMessages, lang;
    const char* language;
  };
  const std::vector<Case> cases = {
      {"ja_JP.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "Japanese"}, {"", "de_DE.UTF-8", "fr_FR.UTF-8", "German"},
      {std::nullopt, std::nullopt, "fr_FR.UTF-8", "French"},     {"", "", "", "English"},
      {std::nullopt, std::nullopt, std::nullopt, "English"},
  };
  for (const auto& c : cases) {
    // All three variables are handled on every pass, so the locale of the machine running the test
    // cannot decide a row.
    const ScopedEnv lcAll("LC_ALL", c.lcAll);
    const ScopedEnv lcMessages("LC_MESSAGES", c.lcMessages);
    const ScopedEnv lang("LANG", c.lang);
    EXPECT_EQ(SystemLanguageFromEnvironment(), c.language)
        << "LC_ALL=" << c.lcAll.value_or("(unset)") << " LC_MESSAGES=" << c.lcMessages.value_or("(unset)")
        << " LANG=" << c.lang.value_or("(unset)");
  }
}

TEST(SystemMemoryTest, MatchesTheKernelsCountOfPhysicalPages) {
  // sysconf and /proc/meminfo both report the kernel's total RAM; a unit slip (kB, bytes) is off by 1000x.
  const long long pages = sysconf(_SC_PHYS_PAGES);
  const long long pageSize = sysconf(_SC_PAGESIZE);
  ASSERT_GT(pages, 0);
  // Bytes to MB, rounded down: 2097152 pages of 4096 bytes give 8192.
  const long long expectedMB = pages * pageSize / (1024 * 1024);
  // The tolerance is one percent plus 1 MB, so 8192 allows 82 either way; the extra 1 keeps it
  // above zero when the integer division gives 0.
  EXPECT_NEAR(ReadSystemMemoryMB(), expectedMB, 1 + expectedMB / 100);
}

}  // namespace
}  // namespace engine
