// Objects and components going live and dead (their steps joining and
// leaving the frame's lists), destroys and the release of what they held.
#include "platform/core/Engine.h"

#include <algorithm>

#include "platform/core/StableOrder.h"

namespace eng {

// Order keys are given even on an object that is not live, because Activate sorts by them later.
// In that case OnCreate waits for Activate; on a live object it runs here, before the caller gets
// control back.
void Engine::OnComponentAttached(Component& c) {
  c.sequence_ = nextSequence_++;
  c.priority_ = ExecutionOrder::Of(c.Kind());
  Node& o = *c.owner_;
  if (!o.registered_ || !o.live_) return;
  c.created_ = true;
  c.OnCreate();
  if (c.enabled_ && !c.destroyed_ && o.live_) GoLive(c);
}

// The whole subtree is marked before SetObjectActive runs any OnCreate, so an object that such a
// step creates below it finds a registered parent and is registered at once.
void Engine::Register(Node& root) {
  struct Mark {
    static void Apply(Node& o) {
      o.registered_ = true;
      for (auto& c : o.children_) Apply(*c);
    }
  };
  Mark::Apply(root);
  SetObjectActive(root, root.on_);
}

// The flag argument is ignored: the result comes from on_, destroyed_ and the parent, so on_ must
// be set before the call. Flips are collected first and acted on after the walk. With a parent
// switched off and its child on, the child still ends up not live.
void Engine::SetObjectActive(Node& root, bool) {
  // Recompute "active with all parents" below root and collect the changes.
  std::vector<Node*> on, off;
  struct Walk {
    std::vector<Node*>& on;
    std::vector<Node*>& off;
    void Visit(Node& o, bool parentActive) {
      const bool now = parentActive && o.on_ && !o.destroyed_;
      if (now != o.live_) {
        o.live_ = now;
        (now ? on : off).push_back(&o);
      }
      for (auto& c : o.children_) Visit(*c, now);
    }
  };
  // For an object without a parent, registered_ stands in for the parent's state, which keeps
  // templates from going live.
  const bool parentActive = root.parent_ ? root.parent_->live_ : root.registered_;
  Walk{on, off}.Visit(root, parentActive);

  for (Node* o : off) {
    TagRemove(*o);
    for (auto& c : o->components_) {
      if (c->live_) GoDead(*c);
      StopAllRoutines(*c);  // deactivating an object ends its routines
    }
  }
  if (!on.empty()) Activate(on);
}

// Orders the components of all changed objects together, not object by object: priority -10 with
// sequence 7 comes before priority 0 with sequence 3. The first pass runs OnCreate and the second
// goes live, so OnSwitchOn finds the batch's other components already created.
void Engine::Activate(std::vector<Node*>& changed) {
  std::vector<Component*> batch;
  for (Node* o : changed) {
    TagAdd(*o);
    for (auto& c : o->components_) batch.push_back(c.get());
  }
  eng::StableSort(batch.begin(), batch.end(), [](const Component* a, const Component* b) {
    return a->priority_ != b->priority_ ? a->priority_ < b->priority_ : a->sequence_ < b->sequence_;
  });
  // Keep the components alive while their own steps run: OnCreate may destroy.
  std::vector<std::shared_ptr<Component>> hold;
  hold.reserve(batch.size());
  for (Component* c : batch) hold.push_back(c->shared_from_this());
  for (Component* c : batch) {
    // created_ outlasts deactivation, so OnCreate is not repeated. If an earlier OnCreate in the
    // batch switched this object off, the component is left for a later activation.
    if (c->created_ || c->destroyed_ || !c->owner_->live_) continue;
    c->created_ = true;
    c->OnCreate();
  }
  for (Component* c : batch) {
    if (!c->created_ || c->live_ || c->destroyed_ || !c->enabled_) continue;
    if (!c->owner_->live_) continue;
    GoLive(*c);
  }
}

// enabled_ is only read here, so the caller must have set it. On an object that is not live
// nothing happens; Activate looks at enabled_ when the object comes on.
void Engine::SetComponentEnabled(Component& c, bool enabled) {
  if (!c.owner_->live_) return;
  if (enabled) {
    if (!c.created_) {
      c.created_ = true;
      c.OnCreate();
    }
    if (!c.live_ && c.enabled_ && !c.destroyed_) GoLive(c);
  } else if (c.live_) {
    GoDead(c);
  }
}

void Engine::GoLive(Component& c) {
  c.live_ = true;
  c.OnSwitchOn();
  if (!c.live_ || c.destroyed_) return;  // OnSwitchOn may switch it off again
  if (c.steps_ != 0) updateAdds_.push_back({c.priority_, c.steps_, c.sequence_, &c});
  // started_ stays set once the start step has run, so switching off and on again does not queue
  // it a second time.
  if (!c.started_) pendingStart_.push_back(&c);
}

void Engine::GoDead(Component& c) {
  c.live_ = false;
  RemoveFromUpdate(c);
  std::erase(pendingStart_, &c);
  c.OnSwitchOff();
}

// Entries are blanked, not erased, since RunUpdatePhase may be walking the list by index. A blank
// keeps its priority and sequence, so the list stays sorted for the binary search; those two must
// not change while the component is listed.
void Engine::RemoveFromUpdate(Component& c) {
  const Entry key{c.priority_, c.steps_, c.sequence_, &c};
  bool listed = false;
  for (auto& list : updateLists_) {
    auto it = std::lower_bound(list.begin(), list.end(), key);
    // The component is compared too: after going off and on within one frame, the list holds a
    // blank with the same keys while the real entry waits in updateAdds_.
    if (it != list.end() && it->sequence == c.sequence_ && it->component == &c) {
      it->component = nullptr;
      updateDirty_ = true;
      listed = true;
    }
  }
  if (listed) return;
  for (auto& e : updateAdds_)
    if (e.component == &c) e.component = nullptr;
}

// Marks the subtree and ends its routines and calls at once, but leaves it in the tree:
// OnSwitchOff and OnTeardown come from ReleaseSubtree. A zero or negative delay takes effect now;
// a positive one only queues a Ref, and nothing is marked until it is due.
void Engine::Destroy(Node& object, double delaySeconds) {
  if (object.destroyed_) return;
  if (delaySeconds > 0) {
    timedDestroys_.push_back({Ref<Node>(&object), clock.time() + delaySeconds});
    return;
  }
  struct Mark {
    Engine& engine;
    void Apply(Node& o) {
      o.destroyed_ = true;
      engine.TagRemove(o);
      for (auto& c : o.components_) {
        engine.StopAllRoutines(*c);
        engine.CancelCallsLater(*c);
        c->destroyed_ = true;
      }
      for (auto& child : o.children_) Apply(*child);
    }
  };
  Mark{*this}.Apply(object);
  // The queue keeps the object itself: its Refs already read as empty.
  pendingDestroyObjects_.push_back(object.shared_from_this());
}

void Engine::DestroyNow(Node& object) {
  // Detach drops the tree's owning pointer, so this one keeps the object valid until the end.
  auto hold = object.shared_from_this();
  if (!object.destroyed_) {
    Destroy(object);
    std::erase(pendingDestroyObjects_, hold);
  }
  ReleaseSubtree(object);
  Detach(object);
}

// Children are released before the object's own components. released_ is set before any step runs,
// so a nested or repeated call returns at once. OnTeardown goes only to components that had their
// OnCreate.
void Engine::ReleaseSubtree(Node& o) {
  if (o.released_) return;
  o.released_ = true;
  for (auto& child : o.children_) ReleaseSubtree(*child);
  o.live_ = false;
  TagRemove(o);
  for (auto& c : o.components_) {
    StopAllRoutines(*c);
    CancelCallsLater(*c);
    c->destroyed_ = true;
    if (c->live_) GoDead(*c);
    if (c->created_) c->OnTeardown();
  }
  o.registered_ = false;
}

void Engine::Detach(Node& o) {
  auto self = o.shared_from_this();
  auto& from = o.parent_ ? o.parent_->children_ : o.scene_->roots_;
  std::erase(from, self);
  o.parent_ = nullptr;
}

}  // namespace eng
