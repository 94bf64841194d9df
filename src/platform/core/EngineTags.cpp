// The active objects of each tag, kept in lists that change in place.
#include "platform/core/Engine.h"

namespace eng {

// tagSlot_ is -1 while the object is in no list, so a second call adds nothing.
void Engine::TagAdd(Node& o) {
  if (o.tag_.empty() || o.tagSlot_ >= 0 || !o.live_ || o.destroyed_) return;
  TagList& tagged = tags_[o.tag_];
  o.tagSlot_ = static_cast<int>(tagged.nodes.size());
  tagged.nodes.push_back(&o);
  ++tagged.changes;
}

void Engine::TagRemove(Node& o) {
  if (o.tagSlot_ < 0) return;
  TagList& tagged = tags_[o.tag_];
  auto& list = tagged.nodes;
  const size_t slot = static_cast<size_t>(o.tagSlot_);
  Node* last = list.back();
  // The last entry fills the gap, so removal needs no search but changes the order: [A, B, C]
  // without A becomes [C, B]. If the object is itself the last, its slot is rewritten here, which
  // is why -1 is set at the end.
  list[slot] = last;
  last->tagSlot_ = static_cast<int>(slot);
  list.pop_back();
  ++tagged.changes;
  o.tagSlot_ = -1;
}

void Engine::OnTagChanged(Node& o, const std::string& oldTag) {
  if (o.tagSlot_ >= 0) {
    // TagRemove() finds the list through tag_, which already holds the new tag, so the old one is
    // put back for the call.
    std::string current = std::move(o.tag_);
    o.tag_ = oldTag;
    TagRemove(o);
    o.tag_ = std::move(current);
  }
  TagAdd(o);
}

const std::vector<Node*>& Engine::AllTagged(const std::string& tag) const {
  // Gives unknown tags something lasting to refer to, without adding an entry to tags_.
  static const std::vector<Node*> empty;
  auto it = tags_.find(tag);
  return it == tags_.end() ? empty : it->second.nodes;
}

uint64_t Engine::TagChanges(const std::string& tag) const {
  auto it = tags_.find(tag);
  return it == tags_.end() ? 0 : it->second.changes;
}

Node* Engine::FirstTagged(const std::string& tag) const {
  const auto& all = AllTagged(tag);
  return all.empty() ? nullptr : all.front();
}

Node* Engine::Find(const std::string& name) const {
  if (Node* o = scene_->Find(name)) return o;
  return kept_.Find(name);
}

}  // namespace eng
