/*
 * Turns the JSON of editor-set fields into C++ values and reports a bad value together with the
 * place it was found. Each Read checks the shape of its JSON first and calls ReadContext::Fail,
 * which throws, so the lines after a check can rely on it. Plain values are stored at once. Object
 * references and the targets of method calls are queued with Defer, because those objects may not
 * be built yet, and are filled in by RunFixups.
 */
#include "engine/scene/fields.h"

#include <charconv>

#include "engine/scene/component_registry.h"

namespace engine {

std::string ReadContext::Where() const {
  std::string w = file_;
  if (!object_.empty()) w += ": object '" + object_ + "'";
  if (!component_.empty()) w += ", component '" + component_ + "'";
  if (!field_.empty()) w += ", field '" + field_ + "'";
  return w;
}

void ReadContext::Fail(const std::string& what) const {
  throw ContentError(Where() + ": " + what);
}

void ReadContext::Defer(std::function<void(ReadContext&)> fixup) {
  // The place is saved with the fixup because the context has moved on to other fields by the time
  // it runs; RunFixups puts it back so that Fail still names the field that held the reference.
  fixups_.push_back({object_, component_, field_, std::move(fixup)});
}

void ReadContext::RunFixups() {
  // A fixup may add others (a record inside a list inside a record); take them in rounds.
  while (!fixups_.empty()) {
    // Swapping the queue into a local keeps f valid: a Defer made by a running fixup grows
    // fixups_, not the list being walked.
    std::vector<Fixup> round;
    round.swap(fixups_);
    for (auto& f : round) {
      object_ = f.object;
      component_ = f.component;
      field_ = f.field;
      f.run(*this);
    }
  }
  object_.clear();
  component_.clear();
  field_.clear();
}

namespace {
float Number(const Json& j, ReadContext& ctx) {
  if (!j.is_number()) ctx.Fail("expected a number");
  return j.get<float>();
}
}  // namespace

void FieldCodec<Vec2>::Read(const Json& j, Vec2& v, ReadContext& ctx) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) ctx.Fail("expected [x, y]");
  v = {Number(j[0], ctx), Number(j[1], ctx)};
}

void FieldCodec<Vec3>::Read(const Json& j, Vec3& v, ReadContext& ctx) {
  if (!j.is_array() || j.size() < 2 || j.size() > 3) ctx.Fail("expected [x, y] or [x, y, z]");
  v = {Number(j[0], ctx), Number(j[1], ctx), j.size() == 3 ? Number(j[2], ctx) : 0.0f};
}

void FieldCodec<Color>::Read(const Json& j, Color& v, ReadContext& ctx) {
  if (j.is_array()) {
    if (j.size() < 3 || j.size() > 4) ctx.Fail("expected [r, g, b] or [r, g, b, a] in 0..1");
    v = {Number(j[0], ctx), Number(j[1], ctx), Number(j[2], ctx), j.size() == 4 ? Number(j[3], ctx) : 1.0f};
    return;
  }
  if (!j.is_string()) ctx.Fail("expected a colour: \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a]");
  const std::string s = j.get<std::string>();
  if ((s.size() != 7 && s.size() != 9) || s[0] != '#') ctx.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\"");
  int channels[4] = {0, 0, 0, 255};
  // Each pass parses two hex digits: "#ff8000" has 7 characters, so i runs from 0 to 2 and gives
  // 255, 128 and 0, while alpha keeps its preset 255. The end check rejects a pair like "1g",
  // where from_chars stops after one digit without an error.
  for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
    const char* first = s.data() + 1 + i * 2;
    auto [end, ec] = std::from_chars(first, first + 2, channels[i], 16);
    if (ec != std::errc() || end != first + 2) ctx.Fail("\"" + s + "\" is not a colour");
  }
  v = Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
}

void FieldCodec<TemplateRef>::Read(const Json& j, TemplateRef& v, ReadContext& ctx) {
  if (j.is_null()) {
    v = {};
    return;
  }
  if (!j.is_string()) ctx.Fail("expected a template name, or null");
  v.name = j.get<std::string>();
  if (!ctx.TemplateExists(v.name)) ctx.Fail("no template named \"" + v.name + "\"");
}

void FieldCodec<AssetPath>::Read(const Json& j, AssetPath& v, ReadContext& ctx) {
  if (j.is_null()) {
    v = {};
    return;
  }
  if (!j.is_string()) ctx.Fail("expected a resource path, or null");
  v.path = j.get<std::string>();
  if (!ctx.AssetExists(v.path)) ctx.Fail("no resource \"" + v.path + "\"");
}

void FieldCodec<Ref<SceneObject>>::Read(const Json& j, Ref<SceneObject>& v, ReadContext& ctx) {
  if (j.is_null()) {
    v = nullptr;
    return;
  }
  if (!j.is_string()) ctx.Fail("expected the path of an object, or null");
  std::string path = j.get<std::string>();
  // The fixup writes through this address later, so the field must not move or die before
  // RunFixups has finished.
  Ref<SceneObject>* target = &v;
  ctx.Defer([target, path](ReadContext& c) {
    SceneObject* o = c.ResolveObject(path);
    if (!o) c.Fail("no object at \"" + path + "\"");
    *target = o;
  });
}

void FieldCodec<MethodCall>::Read(const Json& j, MethodCall& v, ReadContext& ctx) {
  if (!j.is_object() || !j.contains("object") || !j.contains("method") || !j["object"].is_string() ||
      !j["method"].is_string() || j.size() != 2)
    ctx.Fail(R"(expected {"object": path, "method": name})");
  std::string path = j["object"].get<std::string>();
  v.method = j["method"].get<std::string>();
  MethodCall* target = &v;
  ctx.Defer([target, path](ReadContext& c) {
    SceneObject* o = c.ResolveObject(path);
    if (!o) c.Fail("no object at \"" + path + "\"");
    // The method name can only be checked now that the object's components exist; the target stays
    // unset when none of them has it.
    bool any = false;
    for (const auto& comp : o->components())
      any = any || (comp->type() && comp->type()->HasMethod(target->method));
    if (!any) c.Fail("no component of \"" + path + "\" has a method \"" + target->method + "\"");
    target->target = o;
  });
}

// Does nothing when the target reference yields no object.
void MethodCall::Invoke() const {
  if (SceneObject* o = target.get()) SendMessage(*o, method);
}

}  // namespace engine
