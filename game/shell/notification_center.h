#pragma once
// The game's in-process message bus: named notifications, each delivered at once, on the caller's thread, to
// every callback registered under that name, in registration order, with one scene-object argument (may be
// null).
//
// Delivery addresses the name's list by index and re-reads its length before every call, and that is relied
// on: a callback added to a name while it is being posted is called later in the same post, and a callback
// that removes itself (or an earlier entry) makes the entry after it slide into its place and miss this post.
// Posts may nest. The callback is copied out of the list before it is called, so adding or removing during a
// post never leaves a call running through a moved entry.
//
// Components register before their first frame and remove exactly the same callbacks in OnDestroy (not in a
// C++ destructor: there a base class no longer sees the whole object, so its callback may not match). A
// callback whose target is a Tracked thing that has been destroyed (or marked for destruction) is skipped,
// never called: a forgotten removal costs a warning, not a call into a dead component. Main thread only;
// never post from inside a physics callback.
#include <array>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class NotificationCenter {
 public:
  // A method bound to its target object. Two callbacks are equal when they bind the same method of the same
  // object; a component removes its registration by binding the same method again and passing that.
  class Callback {
   public:
    template <class T, class C>
    requires std::is_base_of_v<C, T>
    static Callback Bind(T* target, void (C::*method)(engine::SceneObject*)) {
      using Method = void (C::*)(engine::SceneObject*);
      static_assert(sizeof(Method) <= kMethodBytes, "member function pointer larger than expected");
      static_assert(std::is_trivially_copyable_v<Method>);
      Callback cb;
      C* receiver = target;
      cb.receiver_ = receiver;
      cb.methodType_ = typeid(Method);
      std::memcpy(cb.method_.data(), &method, sizeof(Method));
      cb.invoke_ = &Invoke<C>;
      cb.sameMethod_ = &SameMethod<C>;
      if constexpr (std::is_base_of_v<engine::Tracked, T>) {
        // A tracked target is named by its slot, not its address: a new component built at the address of a
        // destroyed one is a different target, and must not be refused as a duplicate of the stale entry.
        cb.tracked_ = true;
        cb.slot_ = static_cast<const engine::Tracked*>(target)->slotId();
      } else if constexpr (std::is_polymorphic_v<T>) {
        // The whole object, so binding through a base pointer or a derived one gives equal callbacks.
        cb.identity_ = dynamic_cast<const void*>(target);
      } else {
        cb.identity_ = static_cast<const void*>(target);
      }
      return cb;
    }

    void operator()(engine::SceneObject* arg) const { invoke_(*this, arg); }
    bool operator==(const Callback& other) const;
    // False when the target is a Tracked thing that has been destroyed or marked for destruction.
    bool targetAlive() const { return !tracked_ || engine::SlotTable::Resolve(slot_) != nullptr; }

   private:
    static constexpr size_t kMethodBytes = 2 * sizeof(void*);
    Callback() = default;

    template <class C>
    static void Invoke(const Callback& cb, engine::SceneObject* arg) {
      void (C::*method)(engine::SceneObject*);
      std::memcpy(&method, cb.method_.data(), sizeof(method));
      (static_cast<C*>(cb.receiver_)->*method)(arg);
    }
    // Member function pointers are compared as what they are, not as bytes (a virtual one has no single
    // address).
    template <class C>
    static bool SameMethod(const Callback& a, const Callback& b) {
      void (C::*ma)(engine::SceneObject*);
      void (C::*mb)(engine::SceneObject*);
      std::memcpy(&ma, a.method_.data(), sizeof(ma));
      std::memcpy(&mb, b.method_.data(), sizeof(mb));
      return ma == mb;
    }

    void* receiver_ = nullptr;        // the target as the method's class
    const void* identity_ = nullptr;  // the whole target object, when it is not tracked
    bool tracked_ = false;
    engine::SlotId slot_{};
    std::type_index methodType_ = typeid(void);
    std::array<unsigned char, kMethodBytes> method_{};
    void (*invoke_)(const Callback&, engine::SceneObject*) = nullptr;
    bool (*sameMethod_)(const Callback&, const Callback&) = nullptr;
  };

  // The game's one bus, created on first use and kept for the whole run; scene changes never touch it.
  static NotificationCenter& getI();

  // Tests make their own; the game only ever uses getI().
  NotificationCenter() = default;
  NotificationCenter(const NotificationCenter&) = delete;
  NotificationCenter& operator=(const NotificationCenter&) = delete;

  // Appends the callback to the name's list, unless an equal one is already there.
  void addCallback(std::string_view notificationName, const Callback& method_in);
  // Removes the first equal callback from the name's list; does nothing when there is none.
  void removeCallback(std::string_view notificationName, const Callback& method_in);
  // Calls every callback of the name with arg (see the top of this file for what changes during a post mean).
  void postNotification(std::string_view notificationName, engine::SceneObject* arg = nullptr);
  // Empties every list. Safe during a post: the running post simply finds no further entries.
  void clearCallbacks();

 private:
  // A name's list is created on its first registration and stays for the whole run, possibly empty. Its node
  // never moves, so a post keeps its list while callbacks register other names.
  std::map<std::string, std::vector<Callback>, std::less<>> callback_storage;
};

}  // namespace game
