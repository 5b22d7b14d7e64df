#pragma once
// Opening an address (a privacy policy, a store page, an e-mail) with the system's handler.
//
// Only http, https and mailto addresses are opened, and the address reaches the handler as one argument of a program
// started without a shell, so nothing in it can become a command. A headless run never starts anything: it logs the
// address it would have opened (tests and benchmarks read that line). The handler is not waited for.
#include <string>
#include <string_view>

namespace engine {

// Whether the address may be opened: an http, https or mailto address with no control characters.
bool IsOpenableAddress(std::string_view address);

// Opens the address, or logs why not. Returns whether a handler was started (false when headless).
bool OpenAddress(std::string_view address, bool headless);

}  // namespace engine
