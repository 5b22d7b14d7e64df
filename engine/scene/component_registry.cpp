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

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) const {
  const ComponentType* t = Find(name);
  return t ? t->Create() : nullptr;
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
