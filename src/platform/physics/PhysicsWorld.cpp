// How a step runs:
//   1. Refresh every collider that does not promise a stretch: whether it
//      takes part, the bounds of its box from the object's localToWorld().
//      The object of its body, and which colliders promise, are sorted out
//      again only when a parent, the set of bodies or a promise changed.
//   2. Refresh the promised colliders whose stretch meets a body's z range.
//   3. Re-sort the colliders by the low z of their boxes. Last step's order is
//      nearly right, so an insertion sort does it in about one pass.
//   4. Sweep along z. Only pairs with a body on at least one side can give an
//      event, so a collider without a body is only ever tested against the
//      bodies whose z range it meets: the boxes of the track never meet one
//      another in this loop.
//   5. Merge the sorted pairs with last step's contacts into the step's events.
//   6. Deliver. Every collider and object an event names is pinned until the
//      deliveries are over, so a callback that destroys things at once cannot
//      pull them out from under the events still to come.
//
// A collider that leaves the world (switched off, its object deactivated or
// released) while it touches something is pinned too, with its chain of
// parents, until the next step has told the other side that the contact ended.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <limits>

#include "platform/physics/HitBox.h"
#include "platform/physics/PhysicsBody.h"
#include "platform/physics/WorldBox.h"

namespace eng {

namespace {

using Pin = std::shared_ptr<const void>;

enum class EventKind : uint8_t { TriggerEnter, Enter, Stay, Exit };

// One side of an event: the collider and the object of its body (or null).
struct Side {
  HitBox* collider = nullptr;
  Node* body = nullptr;
};

struct Event {
  EventKind kind;
  Side a, b;
};

// Keeps a collider, its object and every parent of it alive.
void PinChain(const HitBox& c, std::vector<Pin>& pins) {
  pins.push_back(c.shared_from_this());
  for (const Node* o = c.owner(); o; o = o->parent()) pins.push_back(o->shared_from_this());
}

}  // namespace

struct PhysicsWorld::Impl {
  // Kept small: the step walks every entry twice.
  struct Entry {
    HitBox* collider = nullptr;  // null: a free slot
    Node* owner = nullptr;       // the collider's object
    Node* body = nullptr;        // this step
    WorldBounds bounds;
    // What the bounds were made of: most colliders (the track's) never move,
    // and theirs are not made again until their object or box changes.
    Vec3 center{0.0f}, size{0.0f};
    uint32_t placement = 0;
    // The body found for the object is a matter of its chain of parents and
    // of the set of body objects alone: it is sought again only when either
    // changed, as told by the count of parent changes of every object.
    uint32_t bodyGeneration = 0;
    uint64_t parentChanges = 0;
    bool bodyFound = false;
    bool boundsMade = false;
    bool live = false;  // takes part this step
    bool trigger = false;
    uint32_t metStep = 0;     // a promised box: the last step its stretch met a body
    uint32_t placedStep = 0;  // the last step its bounds were made
    float minZ() const { return bounds.center.z - bounds.extent.z; }
    float maxZ() const { return bounds.center.z + bounds.extent.z; }
  };
  struct SortKey {
    float z;
    uint32_t slot;
  };
  struct Pair {
    uint64_t lo, hi;  // collider sequences, lo < hi
    uint32_t slotLo, slotHi;
    bool trigger;
  };
  struct Contact {
    uint64_t lo = 0, hi = 0;
    bool trigger = false;
    HitBox* a = nullptr;
    HitBox* b = nullptr;
    // The bodies as of the last step they touched: the end goes to whoever
    // heard the contact, if still there.
    Node* bodyA = nullptr;
    Node* bodyB = nullptr;
    std::weak_ptr<Node> bodyRefA, bodyRefB;
  };
  struct Leaver {
    uint64_t sequence;
    std::vector<Pin> pins;
  };

  std::vector<Entry> entries;
  std::vector<uint32_t> freeSlots;
  // The boxes that do not promise a stretch (the track's, the bodies'), by
  // low z; the promised ones are in `reaches`, by the low end of their
  // stretch, and only those whose stretch meets a body take part in a step.
  std::vector<SortKey> order;
  struct Reach {
    float low, high;
    uint32_t slot;
  };
  std::vector<Reach> reaches;
  float widestReach = 0.0f;
  // What `reaches` and `order` were sorted out from.
  bool indexDirty = true;
  uint64_t indexPromises = 0, indexParentChanges = 0;
  uint32_t indexBodyGeneration = 0;
  uint32_t step = 0;
  size_t colliderCount = 0;

  std::vector<PhysicsBody*> bodies;
  std::vector<Node*> bodyOwners;  // sorted, this step
  std::vector<Node*> lastBodyOwners;
  uint32_t bodyGeneration = 1;  // grows when bodyOwners differs from last step's
  uint64_t bodyFilter = 0;      // one bit per body owner, hashed

  std::vector<Contact> contacts;  // sorted by (lo, hi)
  std::vector<Leaver> leavers;    // removed while touching, until the next step

  // The z ranges the bodies' boxes cover this step, merged and in order.
  struct BodySpan {
    float low, high;
  };
  std::vector<BodySpan> bodySpans;

  // Buffers reused from step to step.
  std::vector<uint32_t> activeBodies, activeStatics;
  std::vector<SortKey> nearOrder;  // the promised boxes taking part, by low z
  std::vector<char> seen;
  size_t farCount = 0;
  std::vector<Pair> pairs;
  std::vector<Contact> nextContacts;
  std::vector<Event> exits, events;
  std::vector<Pin> pins;

  void Add(HitBox& c) {
    if (c.worldSlot_ >= 0) return;
    uint32_t slot;
    if (!freeSlots.empty()) {
      slot = freeSlots.back();
      freeSlots.pop_back();
    } else {
      slot = static_cast<uint32_t>(entries.size());
      entries.emplace_back();
    }
    indexDirty = true;
    Entry& e = entries[slot];
    e = Entry{};
    e.collider = &c;
    e.owner = c.owner();
    c.worldSlot_ = static_cast<int>(slot);
    ++colliderCount;
  }

  void Remove(HitBox& c) {
    if (c.worldSlot_ < 0) return;
    const auto slot = static_cast<uint32_t>(c.worldSlot_);
    entries[slot].collider = nullptr;
    entries[slot].live = false;
    freeSlots.push_back(slot);
    indexDirty = true;
    c.worldSlot_ = -1;
    --colliderCount;
    const uint64_t seq = c.sequence();
    const bool touching = std::any_of(contacts.begin(), contacts.end(),
                                      [seq](const Contact& k) { return k.lo == seq || k.hi == seq; });
    if (touching) {
      Leaver leaver{seq, {}};
      PinChain(c, leaver.pins);
      leavers.push_back(std::move(leaver));
    }
  }

  // Free slots pile up when a whole road segment goes; squeeze them out.
  void Compact() {
    if (freeSlots.size() < 64 || freeSlots.size() * 2 < entries.size()) return;
    std::vector<Entry> kept;
    std::vector<uint32_t> moved(entries.size(), 0);
    kept.reserve(colliderCount);
    for (size_t i = 0; i < entries.size(); ++i) {
      Entry& e = entries[i];
      if (!e.collider) continue;
      moved[i] = static_cast<uint32_t>(kept.size());
      e.collider->worldSlot_ = static_cast<int>(kept.size());
      kept.push_back(e);
    }
    std::vector<SortKey> keptOrder;
    keptOrder.reserve(order.size());
    for (const SortKey& k : order)
      if (k.slot < entries.size() && entries[k.slot].collider) keptOrder.push_back({k.z, moved[k.slot]});
    entries = std::move(kept);
    order = std::move(keptOrder);
    freeSlots.clear();
    indexDirty = true;
  }

  // Sorts the boxes into those that promise a stretch and have no body (by
  // their stretch) and the others (kept in last step's order, newcomers at
  // the end until their bounds are made).
  void RebuildIndex(uint64_t parentChanges) {
    seen.assign(entries.size(), 0);
    std::vector<SortKey> kept;
    kept.reserve(entries.size());
    reaches.clear();
    widestReach = 0.0f;
    for (size_t i = 0; i < entries.size(); ++i) {
      Entry& e = entries[i];
      if (!e.collider) continue;
      if (!e.bodyFound || e.parentChanges != parentChanges || e.bodyGeneration != bodyGeneration) {
        e.body = BodyOf(e.owner);
        e.bodyFound = true;
        e.bodyGeneration = bodyGeneration;
        e.parentChanges = parentChanges;
      }
      const HitBox& c = *e.collider;
      if (c.hasReach() && !e.body) {
        reaches.push_back({c.reachLow(), c.reachHigh(), static_cast<uint32_t>(i)});
        widestReach = std::max(widestReach, c.reachHigh() - c.reachLow());
        seen[i] = 1;  // not in `order`
      }
    }
    for (const SortKey& k : order)
      if (k.slot < entries.size() && entries[k.slot].collider && !seen[k.slot]) {
        seen[k.slot] = 1;
        kept.push_back(k);
      }
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].collider && !seen[i])
        kept.push_back({std::numeric_limits<float>::max(), static_cast<uint32_t>(i)});
    order = std::move(kept);
    std::sort(reaches.begin(), reaches.end(), [](const Reach& a, const Reach& b) { return a.low < b.low; });
    indexDirty = false;
    indexPromises = HitBox::PromiseChanges();
    indexParentChanges = parentChanges;
    indexBodyGeneration = bodyGeneration;
  }

  void CollectBodyOwners() {
    lastBodyOwners.swap(bodyOwners);
    bodyOwners.clear();
    for (PhysicsBody* b : bodies)
      if (!b->destroyed()) bodyOwners.push_back(b->owner());
    std::sort(bodyOwners.begin(), bodyOwners.end());
    bodyOwners.erase(std::unique(bodyOwners.begin(), bodyOwners.end()), bodyOwners.end());
    if (bodyOwners != lastBodyOwners) ++bodyGeneration;
    bodyFilter = 0;
    for (Node* o : bodyOwners) bodyFilter |= FilterBit(o);
  }

  static uint64_t FilterBit(const Node* o) {
    return uint64_t{1} << ((reinterpret_cast<uintptr_t>(o) * 0x9E3779B97F4A7C15ull) >> 58);
  }

  // Most colliders have no body above them: the filter turns most of their
  // parents away without a search.
  Node* BodyOf(Node* o) const {
    for (; o; o = o->parent())
      if ((bodyFilter & FilterBit(o)) && std::binary_search(bodyOwners.begin(), bodyOwners.end(), o)) return o;
    return nullptr;
  }

  void Place(Entry& e, bool moved) {
    const HitBox& c = *e.collider;
    if (moved || e.center != c.center || e.size != c.size) {
      Node* o = e.owner;
      e.bounds = WorldBounds::FromLocal(o->localToWorld(), c.center, c.size);
      e.placement = o->placementVersion();
      e.center = c.center;
      e.size = c.size;
      e.boundsMade = true;
      e.placedStep = step;
    }
  }

  void MergeBodySpans() {
    std::sort(bodySpans.begin(), bodySpans.end(), [](const BodySpan& a, const BodySpan& b) { return a.low < b.low; });
    size_t kept = 0;
    for (const BodySpan& span : bodySpans) {
      if (kept > 0 && span.low <= bodySpans[kept - 1].high)
        bodySpans[kept - 1].high = std::max(bodySpans[kept - 1].high, span.high);
      else
        bodySpans[kept++] = span;
    }
    bodySpans.resize(kept);
  }

  // A promised box whose stretch meets a body's this step: placed, if live.
  void TakePart(Entry& e, uint32_t slot) {
    const HitBox& c = *e.collider;
    e.live = c.enabled() && !c.destroyed() && e.owner->isLive();
    if (!e.live) return;
    e.trigger = c.isSensor;
    Place(e, !e.boundsMade || e.placement != e.owner->placementVersion());
    nearOrder.push_back({e.minZ(), slot});
  }

  void RefreshEntries() {
    const uint64_t parentChanges = Node::ParentChanges();
    if (indexDirty || indexPromises != HitBox::PromiseChanges() || indexParentChanges != parentChanges ||
        indexBodyGeneration != bodyGeneration)
      RebuildIndex(parentChanges);
    ++step;
    // The step's time goes into fetching colliders and objects from memory;
    // asking for them a few entries ahead lets those fetches overlap.
    constexpr size_t kAhead = 8;
    const size_t n = order.size();
    bodySpans.clear();
    for (size_t i = 0; i < n; ++i) {
      if (i + kAhead < n) {
        const Entry& ahead = entries[order[i + kAhead].slot];
        __builtin_prefetch(ahead.collider);
        __builtin_prefetch(ahead.owner);
      }
      Entry& e = entries[order[i].slot];
      const HitBox& c = *e.collider;
      Node* o = e.owner;
      e.live = c.enabled() && !c.destroyed() && o->isLive();
      if (!e.live) continue;
      e.trigger = c.isSensor;
      // A version is kept only as read after localToWorld(), while the object
      // is clean: any move or new parent from then on makes it grow.
      Place(e, !e.boundsMade || e.placement != o->placementVersion());
      if (e.body) bodySpans.push_back({e.minZ(), e.maxZ()});
    }
    MergeBodySpans();
    // A promised box whose stretch meets no body's cannot touch one: it is
    // left as it was, unread.
    nearOrder.clear();
    size_t met = 0;
    for (const BodySpan& span : bodySpans) {
      auto it = std::lower_bound(reaches.begin(), reaches.end(), span.low - widestReach,
                                 [](const Reach& r, float z) { return r.low < z; });
      for (; it != reaches.end() && it->low <= span.high; ++it) {
        Entry& e = entries[it->slot];
        if (it->high < span.low || e.metStep == step) continue;
        e.metStep = step;
        ++met;
        TakePart(e, it->slot);
      }
    }
    farCount = reaches.size() - met;
    for (SortKey& k : order)
      if (entries[k.slot].live) k.z = entries[k.slot].minZ();
    for (size_t i = 1; i < order.size(); ++i) {
      const SortKey key = order[i];
      size_t j = i;
      for (; j > 0 && order[j - 1].z > key.z; --j) order[j] = order[j - 1];
      order[j] = key;
    }
    std::sort(nearOrder.begin(), nearOrder.end(), [](const SortKey& a, const SortKey& b) { return a.z < b.z; });
  }

  // Whether the pair was among last step's contacts (kept until Merge).
  bool TouchedLastStep(uint64_t lo, uint64_t hi) const {
    const auto it = std::lower_bound(contacts.begin(), contacts.end(), std::make_pair(lo, hi),
                                     [](const Contact& k, const std::pair<uint64_t, uint64_t>& p) {
                                       return k.lo != p.first ? k.lo < p.first : k.hi < p.second;
                                     });
    return it != contacts.end() && it->lo == lo && it->hi == hi;
  }

  void Test(uint32_t s, uint32_t t) {
    const Entry& a = entries[s];
    const Entry& b = entries[t];
    if (a.trigger && b.trigger) return;
    if (a.body && a.body == b.body) return;  // two colliders of one body
    if (!a.bounds.Overlaps(b.bounds)) return;
    const uint64_t sa = a.collider->sequence(), sb = b.collider->sequence();
    // Two boxes that touched last step and have not moved since still touch:
    // a runner standing on something is not tested face by face every step.
    const bool still = a.placedStep != step && b.placedStep != step;
    if (!(still && TouchedLastStep(std::min(sa, sb), std::max(sa, sb))) &&
        !WorldBox::Of(*a.collider).Overlaps(WorldBox::Of(*b.collider)))
      return;
    if (sa < sb)
      pairs.push_back({sa, sb, s, t, a.trigger || b.trigger});
    else
      pairs.push_back({sb, sa, t, s, a.trigger || b.trigger});
  }

  // Tests `slot` against the colliders of `active` still in its z range and
  // drops those left behind.
  void SweepAgainst(uint32_t slot, std::vector<uint32_t>& active) {
    const float minZ = entries[slot].minZ();
    for (size_t i = 0; i < active.size();) {
      if (entries[active[i]].maxZ() < minZ) {
        active[i] = active.back();
        active.pop_back();
        continue;
      }
      Test(slot, active[i]);
      ++i;
    }
  }

  void Sweep(uint32_t slot) {
    SweepAgainst(slot, activeBodies);
    if (entries[slot].body) {
      SweepAgainst(slot, activeStatics);
      activeBodies.push_back(slot);
    } else {
      activeStatics.push_back(slot);
    }
  }

  void FindPairs() {
    pairs.clear();
    if (bodyOwners.empty()) return;  // nothing can touch
    activeBodies.clear();
    activeStatics.clear();
    // The two orders merged: every box taking part, by low z.
    size_t j = 0;
    for (const SortKey& k : order) {
      const Entry& e = entries[k.slot];
      if (!e.live) continue;
      for (; j < nearOrder.size() && nearOrder[j].z < k.z; ++j) Sweep(nearOrder[j].slot);
      Sweep(k.slot);
    }
    for (; j < nearOrder.size(); ++j) Sweep(nearOrder[j].slot);
    std::sort(pairs.begin(), pairs.end(),
              [](const Pair& x, const Pair& y) { return x.lo != y.lo ? x.lo < y.lo : x.hi < y.hi; });
  }

  Side Current(uint32_t slot) const { return {entries[slot].collider, entries[slot].body}; }

  static void SetBody(Node*& raw, std::weak_ptr<Node>& ref, Node* body) {
    if (raw == body) return;
    raw = body;
    ref = body ? body->weak_from_this() : std::weak_ptr<Node>();
  }

  Side Recorded(HitBox* c, const std::weak_ptr<Node>& ref) {
    auto body = ref.lock();
    if (body) pins.push_back(body);
    return {c, body.get()};
  }

  void BeginContact(const Pair& p) {
    Contact k;
    k.lo = p.lo;
    k.hi = p.hi;
    k.trigger = p.trigger;
    k.a = entries[p.slotLo].collider;
    k.b = entries[p.slotHi].collider;
    SetBody(k.bodyA, k.bodyRefA, entries[p.slotLo].body);
    SetBody(k.bodyB, k.bodyRefB, entries[p.slotHi].body);
    nextContacts.push_back(std::move(k));
    events.push_back({p.trigger ? EventKind::TriggerEnter : EventKind::Enter, Current(p.slotLo), Current(p.slotHi)});
  }

  void End(Contact& k) {
    if (k.trigger) return;  // leaving a trigger volume tells nobody
    exits.push_back({EventKind::Exit, Recorded(k.a, k.bodyRefA), Recorded(k.b, k.bodyRefB)});
  }

  void Merge() {
    nextContacts.clear();
    exits.clear();
    events.clear();
    size_t i = 0, j = 0;
    while (i < contacts.size() || j < pairs.size()) {
      Contact* old = i < contacts.size() ? &contacts[i] : nullptr;
      const Pair* now = j < pairs.size() ? &pairs[j] : nullptr;
      // -1: only last step had this pair, 1: only this step, 0: both.
      const int side = !now                 ? -1
                       : !old               ? 1
                       : old->lo != now->lo ? (old->lo < now->lo ? -1 : 1)
                       : old->hi != now->hi ? (old->hi < now->hi ? -1 : 1)
                                            : 0;
      if (side < 0) {
        End(*old);
        ++i;
      } else if (side > 0) {
        BeginContact(*now);
        ++j;
      } else if (old->trigger != now->trigger) {
        // A collider turned into a trigger (or back) while touching.
        End(*old);
        BeginContact(*now);
        ++i, ++j;
      } else {
        SetBody(old->bodyA, old->bodyRefA, entries[now->slotLo].body);
        SetBody(old->bodyB, old->bodyRefB, entries[now->slotHi].body);
        if (!old->trigger) events.push_back({EventKind::Stay, Current(now->slotLo), Current(now->slotHi)});
        nextContacts.push_back(std::move(*old));
        ++i, ++j;
      }
    }
    contacts.swap(nextContacts);
  }

  void PinSide(const Side& s) {
    // A collider still in the world has its parents in the scene; one that left
    // was pinned with its parents as it left.
    if (s.collider->worldSlot_ >= 0) PinChain(*s.collider, pins);
    if (s.body) pins.push_back(s.body->shared_from_this());
  }

  static void Notify(Node& o, EventKind kind, HitBox& other) {
    const auto& components = o.components();
    // Components added by a callback hear of contacts from the next step on.
    const size_t count = components.size();
    for (size_t i = 0; i < count; ++i) {
      Component* c = components[i].get();
      if (!c->isRunning()) continue;
      switch (kind) {
        case EventKind::TriggerEnter: c->OnVolumeEntered(other); break;
        case EventKind::Enter: c->OnContactBegin(other); break;
        case EventKind::Stay: c->OnContactStep(other); break;
        case EventKind::Exit: c->OnContactEnd(other); break;
      }
    }
  }

  static void Tell(const Side& side, EventKind kind, HitBox& other) {
    Node& own = side.collider->node();
    Notify(own, kind, other);
    if (side.body && side.body != &own) Notify(*side.body, kind, other);
  }

  void Deliver() {
    for (const Event& e : exits) PinSide(e.a), PinSide(e.b);
    for (const Event& e : events) PinSide(e.a), PinSide(e.b);
    const auto tell = [](const Event& e) {
      Tell(e.a, e.kind, *e.b.collider);
      Tell(e.b, e.kind, *e.a.collider);
    };
    for (const Event& e : exits) tell(e);
    for (const Event& e : events) tell(e);
  }

  void Step() {
    // Leavers of the last step stay pinned through this step's deliveries.
    std::vector<Leaver> leaving;
    leaving.swap(leavers);
    Compact();
    CollectBodyOwners();
    if (!bodyOwners.empty()) RefreshEntries();
    FindPairs();
    Merge();
    Deliver();
    pins.clear();
  }

  void DropSceneContacts(const Scene* kept) {
    std::erase_if(contacts,
                  [kept](const Contact& k) { return k.a->node().scene() != kept || k.b->node().scene() != kept; });
    std::erase_if(leavers, [this](const Leaver& l) {
      return std::none_of(contacts.begin(), contacts.end(),
                          [&l](const Contact& k) { return k.lo == l.sequence || k.hi == l.sequence; });
    });
  }
};

void PhysicsWorld::ImplDeleter::operator()(Impl* impl) const { delete impl; }

PhysicsWorld::Impl& PhysicsWorld::impl() {
  if (!impl_) impl_.reset(new Impl());
  return *impl_;
}

void PhysicsWorld::FixedStep() {
  if (beforeStep) beforeStep();
  impl().Step();
}

void PhysicsWorld::BeforeSceneSwap() { impl().DropSceneContacts(&Engine::Get().keptObjects()); }

void PhysicsWorld::Add(HitBox& c) { impl().Add(c); }
void PhysicsWorld::Remove(HitBox& c) { impl().Remove(c); }

void PhysicsWorld::AddBody(PhysicsBody& body) {
  auto& bodies = impl().bodies;
  if (std::find(bodies.begin(), bodies.end(), &body) == bodies.end()) bodies.push_back(&body);
}

void PhysicsWorld::RemoveBody(PhysicsBody& body) { std::erase(impl().bodies, &body); }

size_t PhysicsWorld::colliderCount() const { return impl_ ? impl_->colliderCount : 0; }
size_t PhysicsWorld::contactCount() const { return impl_ ? impl_->contacts.size() : 0; }
size_t PhysicsWorld::farCount() const { return impl_ ? impl_->farCount : 0; }

bool PhysicsWorld::Overlap(const HitBox& a, const HitBox& b) { return WorldBox::Of(a).Overlaps(WorldBox::Of(b)); }

}  // namespace eng
