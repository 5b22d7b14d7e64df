#pragma once
// The value types that components declare as editor-set fields, and the names of the reading machinery, without
// the JSON library: a component's header includes this one, and only the files that read fields (registrations,
// the loader, a type's own reader) include engine/scene/fields.h. The trap: the JSON header costs about a second of
// compile time in every unit that sees it, and nearly every unit sees a component's header.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/handle.h"

namespace engine {

class SceneObject;

using Json = nlohmann::json;

struct TemplateRef {
  std::string name;
  bool empty() const { return name.empty(); }
  bool operator==(const TemplateRef&) const = default;
};

struct AssetPath {
  std::string path;
  bool empty() const { return path.empty(); }
  bool operator==(const AssetPath&) const = default;
};

// An authored call: run the named method on every component of the target object that has it.
struct MethodCall {
  Ref<SceneObject> target;
  std::string method;
  void Invoke() const;
};

// Specialise for every enum a file may name: static constexpr std::array<std::pair<std::string_view, E>, N> values.
template <class E>
struct EnumNames;

// What a field reader knows about where it is (engine/scene/fields.h).
class ReadContext;

// The reader of one field type: static void Read(const Json&, T&, ReadContext&). A type of a component's own
// header declares its specialisation there and defines Read in its .cpp (see engine/scene/fields.h).
template <class T, class = void>
struct FieldCodec;

// A record's fields, filled by the record's static Describe(RecordTable<S>&), defined in the record's .cpp.
template <class S>
class RecordTable;

}  // namespace engine
