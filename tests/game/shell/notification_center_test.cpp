/*
 * Pins down how a notification center keeps and walks its lists of callbacks, above all while a
 * running callback alters the list. A table of cases drives most of it: a case registers listeners
 * under "X" and arms reactions, then the test posts "X" twice and compares the journal the
 * listeners share. The first post shows what a change does to the walk in progress, the second
 * shows the list it left behind. Separate tests cover the argument, how callbacks are matched when
 * a listener dies or is bound through a base class, and the shared instance.
 */
#include "game/shell/notification_center.h"

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/handle.h"

namespace game {
namespace {

using Callback = NotificationCenter::Callback;

// A component-like listener: writes its name into the shared journal when called, then runs its reaction.
struct Listener : engine::Tracked {
  Listener(std::string n, std::vector<std::string>& j) : name(std::move(n)), journal(&j) {}
  // Journals before reacting, so the names written by a nested post come after the name of the
  // callback that made it.
  void Handle(engine::SceneObject* arg) {
    journal->push_back(name);
    lastArg = arg;
    if (reaction) reaction();
  }
  void Other(engine::SceneObject*) { journal->push_back(name + ".other"); }
  // Ends the tracking while the object itself stays in memory, so a call that should have been
  // skipped would still show up in the journal.
  void Destroy() { Untrack(); }

  std::string name;
  // Held by pointer, so the journal has to outlive the listener.
  std::vector<std::string>* journal;
  std::function<void()> reaction;
  engine::SceneObject* lastArg = nullptr;
};

// Binds anew on each call, so duplicates and removals have to match by object and method, not by
// one kept callback.
Callback H(Listener& l) {
  return Callback::Bind(&l, &Listener::Handle);
}

// The journal stands before the listeners because they take its address. Reactions capture the
// World by reference, so it must not move after setup.
struct World {
  NotificationCenter center;
  std::vector<std::string> journal;
  Listener a{"a", journal}, b{"b", journal}, c{"c", journal};
};

struct DeliveryCase {
  const char* what;
  std::function<void(World&)> setup;  // registers under "X" and arms reactions
  std::vector<std::string> firstPost, secondPost;
};

TEST(NotificationCenter, DeliveryFollowsTheListAsItChanges) {
  const std::vector<DeliveryCase> cases = {
      {"a name nobody registered", [](World&) {}, {}, {}},
      {"a name whose list has become empty",
       [](World& w) {
         w.center.addCallback("X", H(w.a));
         w.center.removeCallback("X", H(w.a));
       },
       {},
       {}},
      {"the same method of the same object registered twice",
       [](World& w) {
         w.center.addCallback("X", H(w.a));
         w.center.addCallback("X", H(w.a));
       },
       {"a"},
       {"a"}},
      {"the same method of two objects, in the order added",
       [](World& w) {
         w.center.addCallback("X", H(w.b));
         w.center.addCallback("X", H(w.a));
       },
       {"b", "a"},
       {"b", "a"}},
      {"two methods of one object are two callbacks",
       [](World& w) {
         w.center.addCallback("X", H(w.a));
         w.center.addCallback("X", Callback::Bind(&w.a, &Listener::Other));
       },
       {"a", "a.other"},
       {"a", "a.other"}},
      {"removing what was never registered, or under a name without a list",
       [](World& w) {
         w.center.addCallback("X", H(w.a));
         w.center.removeCallback("X", H(w.b));
         // Same object, other method: the entry for Handle must survive this.
         w.center.removeCallback("X", Callback::Bind(&w.a, &Listener::Other));
         w.center.removeCallback("Nobody", H(w.a));
       },
       {"a"},
       {"a"}},
      {"names are exact and case-sensitive",
       [](World& w) {
         w.center.addCallback("x", H(w.a));
         w.center.addCallback("X ", H(w.b));
       },
       {},
       {}},
      {"a callback added during the post is called in that post",
       [](World& w) {
         w.center.addCallback("X", H(w.a));
         // The second post runs this again, but the repeated add is refused, so b is still called
         // once.
         w.a.reaction = [&w] { w.center.addCallback("X", H(w.b)); };
       },
       {"a", "b"},
       {"a", "b"}},
      {"a callback removing itself makes the next one miss this post only",
       [](World& w) {
         for (Listener* l : {&w.a, &w.b, &w.c})
           w.center.addCallback("X", H(*l));
         // The list a, b, c becomes b, c while the walk stands at position 0. It goes on to
         // position 1, which is now c, and b is missed. The second post starts afresh and reaches
         // both.
         w.a.reaction = [&w] { w.center.removeCallback("X", H(w.a)); };
       },
       {"a", "c"},
       {"b", "c"}},
      {"removing an earlier entry also shifts the rest",
       [](World& w) {
         for (Listener* l : {&w.a, &w.b, &w.c})
           w.center.addCallback("X", H(*l));
         // b runs at position 1, and removing a leaves b, c. The next position, 2, is past the
         // end, so c is missed. In the second post the removal finds nothing and c is reached.
         w.b.reaction = [&w] { w.center.removeCallback("X", H(w.a)); };
       },
       {"a", "b"},
       {"b", "c"}},
      {"a post from inside a post runs to completion first",
       [](World& w) {
         w.center.addCallback("X", H(w.a));
         w.center.addCallback("X", H(w.b));
         w.center.addCallback("Y", H(w.c));
         w.a.reaction = [&w] { w.center.postNotification("Y", nullptr); };
       },
       {"a", "c", "b"},
       {"a", "c", "b"}},
      {"the same name posted again from inside its own post",
       [](World& w) {
         w.center.addCallback("X", H(w.a));
         w.center.addCallback("X", H(w.b));
         // The flag is cleared before the nested post, or a would post without end. The nested
         // post calls a and b in full, then the outer one goes on to its own b.
         w.a.reaction = [&w, once = true]() mutable {
           if (std::exchange(once, false)) w.center.postNotification("X", nullptr);
         };
       },
       {"a", "a", "b", "b"},
       {"a", "b"}},
      {"a destroyed listener is skipped and keeps its place",
       [](World& w) {
         for (Listener* l : {&w.a, &w.b, &w.c})
           w.center.addCallback("X", H(*l));
         // The entry is skipped, not taken out during the walk; taking it out would shift c into
         // its place and could make the post miss it.
         w.b.Destroy();
       },
       {"a", "c"},
       {"a", "c"}},
      {"a listener destroyed during the post is not called afterwards",
       [](World& w) {
         for (Listener* l : {&w.a, &w.b})
           w.center.addCallback("X", H(*l));
         w.a.reaction = [&w] { w.b.Destroy(); };
       },
       {"a"},
       {"a"}},
      {"clearing the table during a post ends it",
       [](World& w) {
         for (Listener* l : {&w.a, &w.b})
           w.center.addCallback("X", H(*l));
         // b is still ahead when the list vanishes, so the walk has to notice that nothing is
         // left. The second post finds no callbacks at all.
         w.a.reaction = [&w] { w.center.clearCallbacks(); };
       },
       {"a"},
       {}},
      {"additions that make the list grow during a post; duplicates are still refused",
       [](World& w) {
         w.center.addCallback("X", H(w.a));
         w.a.reaction = [&w] {
           w.center.addCallback("X", H(w.b));
           // A hundred adds of one callback leave one entry, so "c.other" is expected once,
           // between b and c.
           for (int i = 0; i < 100; ++i)
             w.center.addCallback("X", Callback::Bind(&w.c, &Listener::Other));
           w.center.addCallback("X", H(w.c));
           w.a.reaction = nullptr;
         };
       },
       {"a", "b", "c.other", "c"},
       {"a", "b", "c.other", "c"}},
  };

  for (const DeliveryCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh World for each case, so no registration or reaction leaks into the next.
    World w;
    c.setup(w);
    w.center.postNotification("X", nullptr);
    EXPECT_EQ(w.journal, c.firstPost);
    w.journal.clear();
    w.center.postNotification("X", nullptr);
    EXPECT_EQ(w.journal, c.secondPost);
  }
}

TEST(NotificationCenter, PassesTheArgumentThrough) {
  World w;
  w.center.addCallback("X", H(w.a));
  int stand_in = 0;  // never dereferenced: only its address travels
  auto* sender = reinterpret_cast<engine::SceneObject*>(&stand_in);
  w.center.postNotification("X", sender);
  EXPECT_EQ(w.a.lastArg, sender);
  w.center.postNotification("X", nullptr);
  EXPECT_EQ(w.a.lastArg, nullptr);
}

// A component built where a destroyed one lived (same address, slot reused) is a new listener: its
// registration must not be refused as a duplicate of the stale entry the old one forgot to remove, and the
// stale entry stays silent.
TEST(NotificationCenter, NewListenerAtADeadListenersAddressIsNotADuplicate) {
  NotificationCenter center;
  std::vector<std::string> journal;
  std::optional<Listener> slot;
  slot.emplace("old", journal);
  const void* address = &*slot;
  center.addCallback("X", H(*slot));
  // emplace destroys the old listener and builds the new one in the same storage. Matching by bare
  // address would refuse the next add and leave the journal empty; calling the stale entry as well
  // would write "new" twice.
  slot.emplace("new", journal);  // the old one is destroyed without removing its callback
  ASSERT_EQ(&*slot, address);
  center.addCallback("X", H(*slot));
  center.postNotification("X", nullptr);
  EXPECT_EQ(journal, std::vector<std::string>{"new"});
}

// Components remove their callbacks while being destroyed, when their handles already read as missing.
TEST(NotificationCenter, RemovalStillMatchesOnceTheListenerIsMarkedDestroyed) {
  World w;
  w.center.addCallback("X", H(w.a));
  w.center.addCallback("X", H(w.b));
  w.b.reaction = [&w] { w.center.removeCallback("X", H(w.b)); };
  w.a.Destroy();
  // This callback is bound after the listener was marked destroyed, yet it has to equal the one
  // bound before.
  w.center.removeCallback("X", H(w.a));
  // With a's entry gone, b is first: its self-removal leaves nothing behind it to skip, and the list is empty
  // after.
  w.center.postNotification("X", nullptr);
  w.center.postNotification("X", nullptr);
  EXPECT_EQ(w.journal, std::vector<std::string>{"b"});
}

struct Base {
  virtual ~Base() = default;
  virtual void OnNotify(engine::SceneObject*) { journal.push_back("base"); }
  std::vector<std::string> journal;
};
struct Other {
  virtual ~Other() = default;
  int padding = 0;
};
// Base is not the first base class, so a Base* to it differs from the object's address.
struct Derived : Other, Base {
  void OnNotify(engine::SceneObject*) override { journal.push_back("derived"); }
};

TEST(NotificationCenter, PlainTargetsBoundThroughABaseAreTheSameTarget) {
  NotificationCenter center;
  Derived d;
  Base* asBase = &d;
  // If the two addresses were equal, the duplicate check below would prove nothing.
  ASSERT_NE(static_cast<void*>(asBase), static_cast<void*>(&d));
  center.addCallback("X", Callback::Bind(&d, &Base::OnNotify));
  center.addCallback("X", Callback::Bind(asBase, &Base::OnNotify));  // duplicate: same object, same method
  center.postNotification("X", nullptr);
  EXPECT_EQ(d.journal, std::vector<std::string>{"derived"});  // virtual methods dispatch as usual

  // Added through the Derived pointer, removed through the Base one: the journal must stay at one
  // entry after the next post.
  center.removeCallback("X", Callback::Bind(asBase, &Base::OnNotify));
  center.postNotification("X", nullptr);
  EXPECT_EQ(d.journal.size(), 1u);
}

// The other tests here build their own center, so nothing they register reaches this shared one.
TEST(NotificationCenter, GetIIsOneInstance) {
  EXPECT_EQ(&NotificationCenter::getI(), &NotificationCenter::getI());
}

}  // namespace
}  // namespace game
