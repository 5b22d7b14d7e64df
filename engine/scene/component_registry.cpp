#include "engine/scene/component_registry.h"

namespace engine {

std::unique_ptr<Component> ComponentType::Create() const {
  auto c = factory_();
  c->type_ = this;
  return c;
}

const ComponentType::Field* ComponentType::FindField(std::string_view name) const {
  for (const auto& f : fields_) {
    if (f.name == name) return &f;
  }
  return nullptr;
}

bool ComponentType::Invoke(Component& c, std::string_view method) const {
  auto it = methods_.find(method);
  if (it == methods_.end()) return false;
  it->second(c);
  return true;
}

void ComponentType::CopyFields(const Component& from, Component& to) const {
  for (const auto& f : fields_)
    f.copy(from, to);
}

const ComponentType* ComponentRegistry::Find(std::string_view name) const {
  auto it = types_.find(name);
  return it == types_.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::TypeOf(const Component& component) const {
  if (component.type()) return component.type();  // made by a file
  auto it = byType_.find(std::type_index(typeid(component)));
  return it == byType_.end() ? nullptr : it->second;
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  const ComponentType* t = Find(name);
  return t ? t->Create() : nullptr;
}

Component* ComponentRegistry::AddCopy(const Component& original, SceneObject& destination) const {
  const ComponentType* type = TypeOf(original);
  if (!type) return nullptr;
  std::unique_ptr<Component> copy = type->Create();
  // Copied while the copy is not attached yet: its Awake and OnEnable (a collider joining the world) see the
  // copied fields, not the defaults.
  type->CopyFields(original, *copy);
  return &destination.AttachComponent(std::move(copy), true);
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (const auto& [n, t] : types_)
    out.push_back(n);
  return out;
}

int SendMessage(SceneObject& object, std::string_view method) {
  // Collect first: a receiver may add or destroy components of the same object.
  std::vector<Ref<Component>> receivers;
  for (const auto& c : object.components()) {
    if (c->alive() && c->type() && c->type()->HasMethod(method)) receivers.emplace_back(c.get());
  }
  int count = 0;
  for (auto& r : receivers) {
    if (Component* c = r.get()) {
      c->type()->Invoke(*c, method);
      ++count;
    }
  }
  return count;
}

}  // namespace engine
