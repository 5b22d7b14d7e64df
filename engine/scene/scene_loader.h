#pragma once
// Builds scene objects from scene and template files (JSON).
//
// A scene file is {"settings": {...}, "objects": [...]}, the settings being read by the subsystems (gravity, ...).
// A file object is {"name", "tag", "layer", "active", "position", "rotation" (degrees), "scale", "components":
// [{"type": "Name", "enabled": bool, field: value, ...}], "children": [...]}; every key is optional but the name.
// An object may instead be an instance of a template: {"template": "Name", ...the keys above to override the
// template's root..., "overrides": {"Child/Path": {"ComponentType": {field: value}}}} where "" is the instance root;
// its "components" and "children" are added to the template's own. References in a file name objects of that file
// by path ("Root/Child"); inside a template, paths start at the template's root object.
//
// Building never runs lifecycle calls: the caller wakes the objects once they are complete (World::Wake), so a
// scene's every Awake runs before any Start and a template's Awake sees its fields and its pose. On any error nothing
// built stays behind and ContentError names the file, the object path and the field.
#include <map>
#include <string>
#include <vector>

#include "engine/scene/component_registry.h"
#include "engine/scene/fields.h"

namespace engine {

class World;
class Project;
class Resources;

class SceneLoader {
 public:
  SceneLoader(World& world, const ComponentRegistry& registry, const Project& project, const Resources& resources);

  // The top objects of a scene file (content path such as "scenes/_boot.json"), unwoken.
  std::vector<SceneObject*> BuildScene(const std::string& contentPath);
  // One unwoken instance of a template, under parent when given.
  SceneObject& BuildTemplate(const std::string& name, SceneObject* parent = nullptr);
  bool TemplateExists(const std::string& name) const;
  // The scene file's "settings" object (gravity and the like), empty when it has none.
  const Json& SceneSettings(const std::string& contentPath);
  // Parses and checks a file without keeping anything (content checks).
  void CheckScene(const std::string& contentPath);

 private:
  struct Build;
  const Json& LoadJson(const std::string& contentPath);
  SceneObject& BuildObject(const Json& spec, SceneObject* parent, Build& build, const std::string& path);
  SceneObject& BuildInstance(const Json& spec, SceneObject* parent, Build& build, const std::string& path);
  void ApplyObjectKeys(const Json& spec, SceneObject& o, Build& build, bool isInstance);
  void AddComponents(const Json& list, SceneObject& o, Build& build);
  void ApplyFields(const Json& fields, Component& c, const ComponentType& type, Build& build, bool isSpec);
  void AddChildren(const Json& list, SceneObject& o, Build& build, const std::string& path);

  World& world_;
  const ComponentRegistry& registry_;
  const Project& project_;
  const Resources& resources_;
  std::map<std::string, Json> files_;  // parsed files, kept for the run (templates are instantiated often)
  int templateDepth_ = 0;
};

}  // namespace engine
