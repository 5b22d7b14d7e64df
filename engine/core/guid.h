#pragma once
#include <string>

namespace engine {
// A new random GUID in its 36-character, hyphenated, lower-case form.
std::string NewGuid();
}  // namespace engine
