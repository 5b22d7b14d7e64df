/*
 * Screens an address by scheme and characters, then hands it to xdg-open as a separate process
 * whose outcome is not read back.
 */
#include "engine/core/address_opener.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"

// Passed on to the child, which thereby inherits this process's environment.
extern char** environ;

namespace engine {

bool IsOpenableAddress(std::string_view address) {
  auto startsWithNoCase = [&](std::string_view prefix) {
    return address.size() > prefix.size() &&
           std::equal(prefix.begin(), prefix.end(), address.begin(),
                      [](char want, char got) { return std::tolower(static_cast<unsigned char>(got)) == want; });
  };
  if (!startsWithNoCase("http://") && !startsWithNoCase("https://") && !startsWithNoCase("mailto:")) return false;
  return std::none_of(address.begin(), address.end(),
                      [](char c) { return std::iscntrl(static_cast<unsigned char>(c)) || c == ' '; });
}

bool OpenAddress(std::string_view address, bool headless) {
  if (!IsOpenableAddress(address)) {
    log::Warn("not opening \"{}\": only http, https and mailto addresses are opened", address);
    return false;
  }
  if (headless) {
    log::Info("open address: {}", address);
    return false;
  }
  // Children are not waited for; let the system reap them so none stays a zombie for the rest of the run.
  static const bool reaped = [] {
    struct sigaction sa {};
    sa.sa_handler = SIG_DFL;
    // This applies to the whole process: a wait for any child finds no exit status to collect.
    sa.sa_flags = SA_NOCLDWAIT;
    sigemptyset(&sa.sa_mask);
    return sigaction(SIGCHLD, &sa, nullptr) == 0;
  }();
  (void)reaped;
  // Copied because a string_view need not end in a null and argv takes mutable characters.
  std::string arg(address);
  char program[] = "xdg-open";
  char* argv[] = {program, arg.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
  // posix_spawnp returns the error number itself rather than setting errno.
  if (rc != 0) {
    log::Error("cannot open \"{}\": xdg-open could not be started (error {})", address, rc);
    return false;
  }
  log::Info("open address: {}", address);
  return true;
}

}  // namespace engine
