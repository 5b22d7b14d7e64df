/*
 * Copies a file's bytes into a string; binary mode keeps line endings as stored.
 */
#include "app/levels/text_file.h"

#include <fstream>
#include <iterator>

namespace levels {

std::string ReadTextFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace levels
