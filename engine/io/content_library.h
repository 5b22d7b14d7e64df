#pragma once
// A run's cache of content files parsed into immutable values: animation controllers, cut-scenes. Each resource path
// is read and parsed once (T::Parse(text, file)); a file that is missing or broken throws ContentError and is not
// remembered, so a fixed one is read again. A subsystem so that it lives exactly as long as the engine and is found
// through Engine::Get; it takes no part in the frame.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/subsystem.h"
#include "engine/io/resources.h"

namespace engine {

// T provides `static T Parse(std::string_view text, std::string file)` and `static constexpr const char* kFileKind`
// (how messages name its files: "animation file").
template <class T>
class ContentLibrary final : public Subsystem {
 public:
  explicit ContentLibrary(const Resources& resources) : resources_(resources) {}

  // The engine's library, added to it on first use.
  static ContentLibrary& Of(Engine& engine) {
    if (auto* lib = engine.Get<ContentLibrary>()) return *lib;
    return engine.AddSubsystem<ContentLibrary>(engine.resources());
  }

  std::shared_ptr<const T> Load(const std::string& resourcePath) {
    for (const auto& [path, value] : loaded_) {
      if (path == resourcePath) return value;
    }
    const Resources::ContentText content = resources_.LoadContentText(resourcePath, T::kFileKind);
    auto value = std::make_shared<const T>(T::Parse(content.text, content.file));
    loaded_.emplace_back(resourcePath, value);
    return value;
  }

 private:
  const Resources& resources_;
  std::vector<std::pair<std::string, std::shared_ptr<const T>>> loaded_;  // a few dozen at most: searched in order
};

}  // namespace engine
