#pragma once
// The error of a content file that cannot be used: its text names the file and, where there is one, the object
// path and the field, so a designer can find the fault without a debugger.
#include <stdexcept>
#include <string>

namespace engine {

class ContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace engine
