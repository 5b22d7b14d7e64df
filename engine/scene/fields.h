#pragma once
// How an editor-set field of a component is read from a scene or template file.
//
// A field's C++ type decides the JSON it accepts: bool, int (a whole number), float, string, Vec2/Vec3 ([x, y] or
// [x, y, z]), Color ("#rrggbb", "#rrggbbaa" or [r, g, b, a]), an enum (by member name, see EnumNames), a reference
// to an object of the same file (its path, "Root/Child/Leaf", or null), a reference to a component (the path of its
// object; the object must carry a component of that kind), a template (TemplateRef: the template's name), an asset
// (AssetPath: a resource path that must exist), a method call list entry (MethodCall), a record (a struct with a
// static Describe(RecordTable<S>&)), and lists of any of these. Anything else is a compile error, not a run-time one.
// Every mistake in a file throws ContentError naming the file, the object path, the component and the field.
#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/content_error.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/core/scene_object.h"
#include "engine/scene/field_types.h"

namespace engine {

// What a field reader knows about where it is, and the loader services it may need.
class ReadContext {
 public:
  struct Services {
    std::function<SceneObject*(const std::string& path)> resolveObject;
    std::function<bool(const std::string& name)> templateExists;
    std::function<bool(const std::string& path)> assetExists;
  };

  ReadContext(std::string file, const Services& services) : file_(std::move(file)), services_(services) {}

  [[noreturn]] void Fail(const std::string& what) const;
  std::string Where() const;  // "file: object 'A/B', component 'T', field 'f'"
  const std::string& file() const { return file_; }

  void SetObject(std::string path) { object_ = std::move(path); }
  void SetComponent(std::string name) { component_ = std::move(name); }
  void SetField(std::string name) { field_ = std::move(name); }
  const std::string& field() const { return field_; }

  // Runs after every object of the file exists (references need their targets).
  void Defer(std::function<void(ReadContext&)> fixup);
  void RunFixups();

  SceneObject* ResolveObject(const std::string& path) const { return services_.resolveObject(path); }
  bool TemplateExists(const std::string& name) const { return services_.templateExists(name); }
  bool AssetExists(const std::string& path) const { return services_.assetExists(path); }

 private:
  struct Fixup {
    std::string object, component, field;
    std::function<void(ReadContext&)> run;
  };
  std::string file_, object_, component_, field_;
  const Services& services_;
  std::vector<Fixup> fixups_;
};

template <class S>
class RecordTable {
 public:
  template <class V>
  RecordTable& Field(std::string name, V S::*member) {
    fields_.push_back({std::move(name),
                       [member](const Json& j, S& s, ReadContext& ctx) { FieldCodec<V>::Read(j, s.*member, ctx); }});
    return *this;
  }
  void Read(const Json& j, S& s, ReadContext& ctx) const {
    if (!j.is_object()) ctx.Fail("expected an object with the record's fields");
    const std::string base = ctx.field();
    for (auto it = j.begin(); it != j.end(); ++it) {
      auto f = std::find_if(fields_.begin(), fields_.end(), [&](const auto& x) { return x.name == it.key(); });
      ctx.SetField(base + "." + it.key());
      if (f == fields_.end()) ctx.Fail("unknown field");
      f->read(it.value(), s, ctx);
    }
    ctx.SetField(base);
  }

 private:
  struct Entry {
    std::string name;
    std::function<void(const Json&, S&, ReadContext&)> read;
  };
  std::vector<Entry> fields_;
};

template <>
struct FieldCodec<bool> {
  static void Read(const Json& j, bool& v, ReadContext& ctx) {
    if (!j.is_boolean()) ctx.Fail("expected true or false");
    v = j.get<bool>();
  }
};
template <>
struct FieldCodec<int> {
  static void Read(const Json& j, int& v, ReadContext& ctx) {
    if (!j.is_number_integer()) ctx.Fail("expected a whole number");
    v = j.get<int>();
  }
};
template <>
struct FieldCodec<float> {
  static void Read(const Json& j, float& v, ReadContext& ctx) {
    if (!j.is_number()) ctx.Fail("expected a number");
    v = j.get<float>();
  }
};
template <>
struct FieldCodec<std::string> {
  static void Read(const Json& j, std::string& v, ReadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected a string");
    v = j.get<std::string>();
  }
};
template <>
struct FieldCodec<Vec2> {
  static void Read(const Json& j, Vec2& v, ReadContext& ctx);
};
template <>
struct FieldCodec<Vec3> {
  static void Read(const Json& j, Vec3& v, ReadContext& ctx);
};
template <>
struct FieldCodec<Color> {
  static void Read(const Json& j, Color& v, ReadContext& ctx);
};
template <>
struct FieldCodec<TemplateRef> {
  static void Read(const Json& j, TemplateRef& v, ReadContext& ctx);
};
template <>
struct FieldCodec<AssetPath> {
  static void Read(const Json& j, AssetPath& v, ReadContext& ctx);
};
template <>
struct FieldCodec<MethodCall> {
  static void Read(const Json& j, MethodCall& v, ReadContext& ctx);
};

template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const Json& j, E& v, ReadContext& ctx) {
    if (!j.is_string()) ctx.Fail("expected the name of a value");
    const auto name = j.get<std::string>();
    for (const auto& [n, value] : EnumNames<E>::values) {
      if (n == name) {
        v = value;
        return;
      }
    }
    std::string known;
    for (const auto& entry : EnumNames<E>::values)
      known += (known.empty() ? "" : ", ") + std::string(entry.first);
    ctx.Fail("unknown value \"" + name + "\" (known: " + known + ")");
  }
};

template <>
struct FieldCodec<Ref<SceneObject>> {
  static void Read(const Json& j, Ref<SceneObject>& v, ReadContext& ctx);
};

template <class T>
struct FieldCodec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
  static void Read(const Json& j, Ref<T>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v = nullptr;
      return;
    }
    if (!j.is_string()) ctx.Fail("expected the path of an object, or null");
    std::string path = j.get<std::string>();
    Ref<T>* target = &v;
    ctx.Defer([target, path](ReadContext& c) {
      SceneObject* o = c.ResolveObject(path);
      if (!o) c.Fail("no object at \"" + path + "\"");
      T* comp = o->GetComponent<T>();
      if (!comp) c.Fail("the object at \"" + path + "\" has no component of the field's kind");
      *target = comp;
    });
  }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const Json& j, std::vector<T>& v, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list");
    // Sized before any element is read: deferred references point into the elements, which must not move.
    v.clear();
    v.resize(j.size());
    const std::string base = ctx.field();
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.SetField(base + "[" + std::to_string(i) + "]");
      FieldCodec<T>::Read(j[i], v[i], ctx);
    }
    ctx.SetField(base);
  }
};

// std::vector<bool> packs its elements into bits, so the list reader above cannot hand an element to the bool reader
// by reference: it gets a reader of its own.
template <>
struct FieldCodec<std::vector<bool>> {
  static void Read(const Json& j, std::vector<bool>& v, ReadContext& ctx) {
    if (!j.is_array()) ctx.Fail("expected a list");
    v.assign(j.size(), false);
    const std::string base = ctx.field();
    for (size_t i = 0; i < j.size(); ++i) {
      ctx.SetField(base + "[" + std::to_string(i) + "]");
      bool value = false;
      FieldCodec<bool>::Read(j[i], value, ctx);
      v[i] = value;
    }
    ctx.SetField(base);
  }
};

template <class S>
struct FieldCodec<S, std::void_t<decltype(S::Describe(std::declval<RecordTable<S>&>()))>> {
  static void Read(const Json& j, S& v, ReadContext& ctx) {
    static const RecordTable<S> table = [] {
      RecordTable<S> t;
      S::Describe(t);
      return t;
    }();
    table.Read(j, v, ctx);
  }
};

}  // namespace engine
