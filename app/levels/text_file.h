#pragma once

#include <filesystem>
#include <string>

namespace levels {

// The whole of a file as bytes; empty when it cannot be read (the callers treat a missing file as an empty one).
std::string ReadTextFile(const std::filesystem::path& file);

}  // namespace levels
