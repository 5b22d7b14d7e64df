/*
 * Builds scene objects in the world from JSON scene and template files. BuildScene and
 * BuildTemplate each open a Build for their file, and BuildObject recurses through components and
 * children, handing an entry with a "template" key to BuildInstance, which calls BuildTemplate and
 * then lays the entry's own keys over the result. References are resolved last, by RunFixups, once
 * the file's whole tree exists. When an exception passes through, the build functions destroy the
 * objects they made and rethrow it. Parsed files are kept in files_, and nested template builds
 * share templateDepth_.
 */
#include "engine/scene/scene_loader.h"

#include <set>
#include <sstream>

#include "engine/core/project.h"
#include "engine/core/world.h"
#include "engine/io/json_reader.h"
#include "engine/io/resources.h"

namespace engine {

namespace {
// Limits how many templates may be open inside one another: with 16 open, the next BuildTemplate
// throws, so a template that contains itself ends in an error and not in endless recursion.
constexpr int kMaxTemplateDepth = 16;

const std::set<std::string, std::less<>> kObjectKeys = {"name",     "tag",      "layer",    "active",
                                                        "position", "rotation", "scale",    "components",
                                                        "children", "template", "overrides"};

// "Root/Child" gives "Root" and "Child". An empty path gives no parts, and a doubled slash gives
// an empty part that is looked up like any other name.
std::vector<std::string> SplitPath(const std::string& path) {
  std::vector<std::string> parts;
  std::stringstream ss(path);
  std::string part;
  while (std::getline(ss, part, '/'))
    parts.push_back(part);
  return parts;
}

// The first argument skips parts already matched: Resolve passes 1 because the top object took
// parts[0], while override paths start below the instance root and pass 0. The walk stops with
// nullptr at the first child that is not found.
SceneObject* Descend(SceneObject* from, const std::vector<std::string>& parts, size_t first) {
  for (size_t i = first; from && i < parts.size(); ++i)
    from = from->FindChild(parts[i]);
  return from;
}
}  // namespace

// One file being built: its context and the top objects paths are resolved from.
struct SceneLoader::Build {
  // ctx keeps a reference to services, and the first service captures this, so a Build must stay
  // where it was constructed and must not be copied or moved.
  Build(std::string file, SceneLoader& loader)
      : services{[this](const std::string& path) { return Resolve(path); },
                 [&loader](const std::string& name) { return loader.TemplateExists(name); },
                 [&loader](const std::string& path) { return loader.resources_.Find(path).has_value(); }},
        ctx(std::move(file), services) {}
  SceneObject* Resolve(const std::string& path) const {
    auto parts = SplitPath(path);
    if (parts.empty()) return nullptr;
    // Top objects may share a name, so a failed descent moves on to the next one; the first top
    // that holds the whole path wins. An object enters tops only after it is fully built, which is
    // why paths are resolved in fixups and not while reading.
    for (SceneObject* top : tops) {
      if (top->name() == parts[0]) {
        if (SceneObject* found = Descend(top, parts, 1)) return found;
      }
    }
    return nullptr;
  }
  ReadContext::Services services;
  ReadContext ctx;
  std::vector<SceneObject*> tops;
};

SceneLoader::SceneLoader(World& world, const ComponentRegistry& registry, const Project& project,
                         const Resources& resources)
    : world_(world), registry_(registry), project_(project), resources_(resources) {}

const Json& SceneLoader::LoadJson(const std::string& contentPath) {
  // Each path is parsed once and then served from files_. Callers hold the returned reference
  // while nested templates load more files, so adding an entry must not move the existing ones. If
  // reading throws, nothing is stored.
  auto it = files_.find(contentPath);
  if (it != files_.end()) return it->second;
  auto file = resources_.Find(contentPath);
  if (!file) throw ContentError(contentPath + ": no such file in the content folder");
  return files_.emplace(contentPath, ReadJsonFile(*file, contentPath)).first->second;
}

bool SceneLoader::TemplateExists(const std::string& name) const {
  // Refusing ".." keeps the name from climbing out of the templates folder. A slash is allowed:
  // "ui/Button" looks for "templates/ui/Button.json".
  if (name.empty() || name.find("..") != std::string::npos) return false;
  return resources_.Find("templates/" + name + ".json").has_value();
}

std::vector<SceneObject*> SceneLoader::BuildScene(const std::string& contentPath) {
  const Json& doc = LoadJson(contentPath);
  Build build(contentPath, *this);
  try {
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
      build.ctx.Fail(R"(expected {"objects": [...]})");
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (it.key() != "objects" && it.key() != "settings") build.ctx.Fail("unknown key \"" + it.key() + "\"");
    }
    if (doc.contains("settings") && !doc["settings"].is_object()) {
      build.ctx.Fail(R"("settings" must be an object, e.g. {"gravity": [0, -9.81]})");
    }
    for (const auto& spec : doc["objects"]) {
      build.tops.push_back(&BuildObject(spec, nullptr, build, ""));
    }
    build.ctx.RunFixups();
  } catch (...) {
    // Reached with finished objects when a later one fails or a reference does not resolve. The
    // object that failed while being built is not in tops; BuildObject or BuildInstance has
    // already dealt with it.
    for (SceneObject* o : build.tops)
      world_.Destroy(*o);
    throw;
  }
  return build.tops;
}

const Json& SceneLoader::SceneSettings(const std::string& contentPath) {
  // Static so that a reference to it can be returned when the file has no settings.
  static const Json kNone = Json::object();
  const Json& doc = LoadJson(contentPath);
  return doc.is_object() && doc.contains("settings") ? doc["settings"] : kNone;
}

// Checks a file by really building it, so references and method names are tested too; a mistake
// surfaces as the exception from BuildScene.
void SceneLoader::CheckScene(const std::string& contentPath) {
  auto tops = BuildScene(contentPath);
  for (SceneObject* o : tops)
    world_.Destroy(*o);
  world_.FlushDestroyed();
}

SceneObject& SceneLoader::BuildTemplate(const std::string& name, SceneObject* parent) {
  if (!TemplateExists(name)) throw ContentError("templates/" + name + ".json: no such template");
  // Tested before the count is raised, so this throw needs no undo. Past the increment, both ways
  // out lower the count again, which keeps the loader usable after a failed build.
  if (templateDepth_ >= kMaxTemplateDepth)
    throw ContentError("templates/" + name + ".json: templates nest too deep (a template that contains itself?)");
  const std::string file = "templates/" + name + ".json";
  const Json& spec = LoadJson(file);
  Build build(file, *this);
  ++templateDepth_;
  SceneObject* root = nullptr;
  try {
    root = &BuildObject(spec, parent, build, "");
    // The root is the only top, so a template's references reach only objects inside that
    // template. They resolve before BuildInstance renames the root, so their paths begin with the
    // name written in the template file.
    build.tops.push_back(root);
    build.ctx.RunFixups();
  } catch (...) {
    --templateDepth_;
    // root is still null when BuildObject threw, since it destroyed its own object; it is set when
    // a fixup failed.
    if (root && root->alive()) world_.Destroy(*root);
    throw;
  }
  --templateDepth_;
  return *root;
}

SceneObject& SceneLoader::BuildObject(const Json& spec, SceneObject* parent, Build& build,
                                      const std::string& parentPath) {
  ReadContext& ctx = build.ctx;
  if (!spec.is_object()) {
    ctx.SetObject(parentPath);
    ctx.Fail("expected an object description");
  }
  // Must come before the name check, because an instance may leave out its name and keep the
  // template's.
  if (spec.contains("template")) return BuildInstance(spec, parent, build, parentPath);
  if (!spec.contains("name") || !spec["name"].is_string()) {
    ctx.SetObject(parentPath.empty() ? "(top)" : parentPath + "/?");
    ctx.Fail("an object needs a \"name\"");
  }
  if (spec.contains("overrides")) {
    ctx.SetObject(parentPath);
    ctx.Fail("\"overrides\" needs a \"template\"");
  }
  const std::string name = spec["name"].get<std::string>();
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  // Created before its contents are read, since components and children need an object to attach
  // to; from here on a failure has to destroy it.
  SceneObject& o = world_.CreateObject(name, parent);
  try {
    ctx.SetObject(path);
    ApplyObjectKeys(spec, o, build, false);
    if (spec.contains("components")) AddComponents(spec["components"], o, build);
    if (spec.contains("children")) AddChildren(spec["children"], o, build, path);
    ctx.SetObject(path);
    // ApplyObjectKeys has already checked that this is a boolean, so get cannot fail on the type
    // here.
    if (spec.contains("active")) o.SetActive(spec["active"].get<bool>());
  } catch (...) {
    // Children go with it; a top object of a failed file must not stay behind either.
    world_.Destroy(o);  // freed by the frame's flush; unwoken components get no OnDestroy
    throw;
  }
  return o;
}

SceneObject& SceneLoader::BuildInstance(const Json& spec, SceneObject* parent, Build& build,
                                        const std::string& parentPath) {
  ReadContext& ctx = build.ctx;
  ctx.SetObject(parentPath.empty() ? "(top)" : parentPath);
  if (!spec["template"].is_string()) ctx.Fail("\"template\" must be a template name");
  const std::string templateName = spec["template"].get<std::string>();
  if (!TemplateExists(templateName)) ctx.Fail("no template named \"" + templateName + "\"");
  // The template is built with its own context, so mistakes inside it name the template's file.
  // Its fixups are finished on return, so a reference set by an override below is not overwritten
  // by the template's own.
  SceneObject& o = BuildTemplate(templateName, parent);
  try {
    // A "name" that is not a string falls back here only to give errors a path; ApplyObjectKeys
    // then rejects it.
    const std::string name =
        spec.contains("name") && spec["name"].is_string() ? spec["name"].get<std::string>() : o.name();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    ctx.SetObject(path);
    ApplyObjectKeys(spec, o, build, true);
    if (spec.contains("overrides")) {
      const Json& overrides = spec["overrides"];
      if (!overrides.is_object()) ctx.Fail(R"("overrides" must map object paths to {"Type": {fields}})");
      for (auto it = overrides.begin(); it != overrides.end(); ++it) {
        const std::string rel = it.key();
        ctx.SetObject(rel.empty() ? path : path + "/" + rel);
        // An empty key means the instance root itself; "Panel/Title" means the child Title of its
        // child Panel.
        SceneObject* target = rel.empty() ? &o : Descend(&o, SplitPath(rel), 0);
        if (!target) ctx.Fail("the template has no object at \"" + rel + "\"");
        if (!it.value().is_object()) ctx.Fail(R"(expected {"ComponentType": {fields}})");
        for (auto ct = it.value().begin(); ct != it.value().end(); ++ct) {
          ctx.SetComponent(ct.key());
          Component* comp = nullptr;
          // The registered name must match exactly, so a base kind's name does not find a derived
          // component. With two components of one type, the first is taken.
          for (const auto& c : target->components()) {
            if (c->type() && c->type()->name() == ct.key()) {
              comp = c.get();
              break;
            }
          }
          if (!comp) ctx.Fail("the object has no component of this type to override");
          // Only the listed fields change; the others keep the template's values. References read
          // here go to the outer file's context and resolve from its top objects, not from the
          // template's.
          ApplyFields(ct.value(), *comp, *comp->type(), build, false);
          ctx.SetComponent("");
        }
      }
      ctx.SetObject(path);
    }
    if (spec.contains("components")) AddComponents(spec["components"], o, build);
    if (spec.contains("children")) AddChildren(spec["children"], o, build, path);
    ctx.SetObject(path);
    if (spec.contains("active")) o.SetActive(spec["active"].get<bool>());
  } catch (...) {
    world_.Destroy(o);  // freed by the frame's flush; unwoken components get no OnDestroy
    throw;
  }
  return o;
}

void SceneLoader::ApplyObjectKeys(const Json& spec, SceneObject& o, Build& build, bool isInstance) {
  ReadContext& ctx = build.ctx;
  for (auto it = spec.begin(); it != spec.end(); ++it) {
    if (!kObjectKeys.contains(it.key())) ctx.Fail("unknown key \"" + it.key() + "\"");
  }
  // Only an instance is renamed here; a plain object got its name when it was created.
  if (isInstance && spec.contains("name")) {
    if (!spec["name"].is_string()) ctx.Fail("\"name\" must be a string");
    o.SetName(spec["name"].get<std::string>());
  }
  if (spec.contains("tag")) {
    if (!spec["tag"].is_string()) ctx.Fail("\"tag\" must be a string");
    auto tag = spec["tag"].get<std::string>();
    if (!project_.HasTag(tag)) ctx.Fail("unknown tag \"" + tag + "\" (tags are listed in project.json)");
    o.SetTag(tag);
  }
  if (spec.contains("layer")) {
    if (!spec["layer"].is_string()) ctx.Fail("\"layer\" must be a layer name");
    int layer = project_.LayerIndex(spec["layer"].get<std::string>());
    if (layer < 0) ctx.Fail("unknown layer \"" + spec["layer"].get<std::string>() + "\"");
    o.SetLayer(layer);
  }
  // Only checked here; the callers apply it after components and children have been added.
  if (spec.contains("active") && !spec["active"].is_boolean()) ctx.Fail("\"active\" must be true or false");
  Transform& t = o.transform();
  if (spec.contains("position")) {
    ctx.SetField("position");
    Vec3 p;
    FieldCodec<Vec3>::Read(spec["position"], p, ctx);
    t.SetLocalPosition(p);
  }
  if (spec.contains("rotation")) {
    ctx.SetField("rotation");
    float r = 0;
    FieldCodec<float>::Read(spec["rotation"], r, ctx);
    t.SetLocalRotation(r);
  }
  if (spec.contains("scale")) {
    ctx.SetField("scale");
    Vec3 s;
    FieldCodec<Vec3>::Read(spec["scale"], s, ctx);
    // The Vec3 reader fills a missing z with 0, which would flatten the object: [2, 3] is read as
    // (2, 3, 0) and becomes (2, 3, 1).
    if (spec["scale"].size() == 2) s.z = 1;
    t.SetLocalScale(s);
  }
  ctx.SetField("");
}

void SceneLoader::AddComponents(const Json& list, SceneObject& o, Build& build) {
  ReadContext& ctx = build.ctx;
  if (!list.is_array()) ctx.Fail("\"components\" must be a list");
  for (const auto& spec : list) {
    if (!spec.is_object() || !spec.contains("type") || !spec["type"].is_string())
      ctx.Fail(R"(a component needs a "type")");
    const std::string typeName = spec["type"].get<std::string>();
    ctx.SetComponent(typeName);
    const ComponentType* type = registry_.Find(typeName);
    if (!type) ctx.Fail("unknown component type");
    // Attached with false, unlike AddCopy, because the fields are read only afterwards and must be
    // set before Awake. Deferred references keep addresses inside the component, so it must stay
    // in place until the fixups have run.
    Component& c = o.AttachComponent(type->Create(), false);
    ApplyFields(spec, c, *type, build, true);
    ctx.SetComponent("");
  }
}

void SceneLoader::ApplyFields(const Json& fields, Component& c, const ComponentType& type, Build& build,
                              bool isSpec) {
  ReadContext& ctx = build.ctx;
  if (!fields.is_object()) ctx.Fail("expected an object of fields");
  for (auto it = fields.begin(); it != fields.end(); ++it) {
    const std::string& key = it.key();
    // In a component entry "type" chose the type and is not a field; in an override it gets no
    // such pass and is looked up like any other key.
    if (isSpec && key == "type") continue;
    ctx.SetField(key);
    // Handled ahead of the field table because it belongs to every component; a registered field
    // of the same name would never be reached from a file.
    if (key == "enabled") {
      bool enabled = true;
      FieldCodec<bool>::Read(it.value(), enabled, ctx);
      c.SetEnabled(enabled);
      continue;
    }
    const ComponentType::Field* f = type.FindField(key);
    if (!f) ctx.Fail("unknown field");
    f->read(it.value(), c, ctx);
  }
  ctx.SetField("");
}

void SceneLoader::AddChildren(const Json& list, SceneObject& o, Build& build, const std::string& path) {
  if (!list.is_array()) build.ctx.Fail("\"children\" must be a list");
  for (const auto& spec : list)
    BuildObject(spec, &o, build, path);
}

}  // namespace engine
