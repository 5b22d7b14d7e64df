#pragma once
// The table of component types that files may name: for each, its name, how to make one, the fields a file may set
// and the methods that may be called by name (authored call lists, messages, animation events).
//
// Register every type once at start-up:
//   registry.Register<GDPR>("GDPR")
//       .Field("_languageButton", &GDPR::languageButton)
//       .Method("OkPressedHandler", &GDPR::OkPressedHandler);
// A derived kind repeats its base's table with Inherit<Base>() (the base must be registered first).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/scene/fields.h"

namespace engine {

class ComponentType {
 public:
  struct Field {
    std::string name;
    std::function<void(const Json&, Component&, ReadContext&)> read;
    std::function<void(const Component& from, Component& to)> copy;
  };

  const std::string& name() const { return name_; }
  std::unique_ptr<Component> Create() const;
  const Field* FindField(std::string_view name) const;
  const std::vector<Field>& fields() const { return fields_; }
  bool HasMethod(std::string_view method) const { return methods_.contains(std::string(method)); }
  // Calls the method when this type has it; returns whether it did.
  bool Invoke(Component& c, std::string_view method) const;
  // Copies every registered field from one component of this type to another.
  void CopyFields(const Component& from, Component& to) const;

 private:
  template <class T>
  friend class TypeBuilder;
  friend class ComponentRegistry;
  std::string name_;
  std::function<std::unique_ptr<Component>()> factory_;
  std::vector<Field> fields_;
  std::map<std::string, std::function<void(Component&)>, std::less<>> methods_;
};

template <class T>
class TypeBuilder {
 public:
  explicit TypeBuilder(ComponentType& type) : type_(type) {}

  template <class V, class Owner>
  TypeBuilder& Field(std::string name, V Owner::*member) {
    static_assert(std::is_base_of_v<Owner, T>);
    type_.fields_.push_back({std::move(name),
                             [member](const Json& j, Component& c, ReadContext& ctx) {
                               FieldCodec<V>::Read(j, static_cast<Owner&>(static_cast<T&>(c)).*member, ctx);
                             },
                             [member](const Component& from, Component& to) {
                               static_cast<Owner&>(static_cast<T&>(to)).*member =
                                   static_cast<const Owner&>(static_cast<const T&>(from)).*member;
                             }});
    return *this;
  }
  template <class Owner>
  TypeBuilder& Method(std::string name, void (Owner::*method)()) {
    static_assert(std::is_base_of_v<Owner, T>);
    type_.methods_[std::move(name)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
    return *this;
  }
  // The type being described (to hand to a derived kind's Inherit).
  const ComponentType& type() const { return type_; }
  // Takes over the fields and methods of an already registered base kind.
  TypeBuilder& Inherit(const ComponentType& base) {
    for (const auto& f : base.fields_)
      type_.fields_.push_back(f);
    for (const auto& [n, m] : base.methods_)
      type_.methods_.emplace(n, m);
    return *this;
  }

 private:
  ComponentType& type_;
};

class ComponentRegistry {
 public:
  template <class T>
  TypeBuilder<T> Register(std::string name) {
    auto type = std::make_unique<ComponentType>();
    type->name_ = name;
    ComponentType* raw = type.get();
    type->factory_ = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    byType_[std::type_index(typeid(T))] = raw;
    types_[std::move(name)] = std::move(type);
    return TypeBuilder<T>(*raw);
  }
  const ComponentType* Find(std::string_view name) const;
  template <class T>
  const ComponentType* FindFor() const {
    auto it = byType_.find(std::type_index(typeid(T)));
    return it == byType_.end() ? nullptr : it->second;
  }
  // The registered type of the component's own kind (not of the static type it is seen through); nullptr when its
  // kind is not registered.
  const ComponentType* TypeOf(const Component& component) const;
  // Makes a component of the named type; nullptr when no such type is registered.
  std::unique_ptr<Component> Create(std::string_view name) const;
  // Adds to the destination a new component of the original's kind with every registered field of the original,
  // set before its Awake (as a file's fields are). nullptr, with nothing added, when the kind is not registered.
  Component* AddCopy(const Component& original, SceneObject& destination) const;
  std::vector<std::string> names() const;

 private:
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> types_;
  std::map<std::type_index, ComponentType*> byType_;
};

// Calls the method on every component of the object whose type has it, in order; no receiver is fine.
// Returns how many components received it.
int SendMessage(SceneObject& object, std::string_view method);

}  // namespace engine
