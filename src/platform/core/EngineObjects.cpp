// Objects made, copied with their components (Refs among the copies
// remapped to the copies), kept across loads; templates outside every scene.
#include "platform/core/Engine.h"

#include <stdexcept>

#include "platform/core/Raise.h"

namespace eng {

namespace detail {
// Duplicate points this at a local vector while it copies, and must set it back to null before
// that vector goes.
constinit thread_local std::vector<RefFixup>* tlsRefFixups = nullptr;
}  // namespace detail

// A child goes live only if its parent is registered, so children of a template stay inert.
// Without a parent the object joins the current creation scene, and creationLive_ decides. It is
// linked before Register, which reads the parent's state.
Node& Engine::CreateObject(std::string name, Node* parent) {
  auto obj = std::make_shared<Node>(std::move(name));
  Node& ref = *obj;
  if (parent) {
    obj->parent_ = parent;
    obj->scene_ = parent->scene_;
    parent->children_.push_back(obj);
    ++Node::treeChanges_;
    Node::NoteChangeBelow(parent);
    if (parent->registered_) Register(ref);
  } else {
    obj->scene_ = creationScene_;
    creationScene_->roots_.push_back(obj);
    if (creationLive_) Register(ref);
  }
  return ref;
}

// With no parent and registered_ unset, components attached to it get no OnCreate. The returned
// pointer is the only owner.
std::shared_ptr<Node> Engine::CreateTemplate(std::string name) { return std::make_shared<Node>(std::move(name)); }

namespace {
// Makes a single node with the source's name, without children, and records which copy stands for
// which original; Copier does the recursion.
std::shared_ptr<Node> CopyTree(const Node& src, CloneMap& map) {
  auto copy = std::make_shared<Node>(src.name());
  map.targets[&src] = copy;
  return copy;
}
}  // namespace

// Works in a fixed order: copy the subtree, remap Refs, set the scene, link, and only then
// Register. No OnCreate runs before Register, so those steps see finished Refs and a complete
// subtree. Without a parent the copy goes to the creation scene, not to the original's scene.
Node& Engine::Duplicate(const Node& original, Node* parent) {
  CloneMap map;
  std::vector<detail::RefFixup> fixups;
  detail::tlsRefFixups = &fixups;

  // Copies the subtree; components are copy-constructed in place, so every Ref
  // among their fields registers itself for the remapping below.
  struct Copier {
    CloneMap& map;
    Engine& engine;
    std::shared_ptr<Node> Copy(const Node& src) {
      auto copy = CopyTree(src, map);
      copy->tag_ = src.tag();
      copy->on_ = src.isOn();
      copy->positionInParent_ = src.positionInParent();
      copy->rotationInParent_ = src.rotationInParent();
      copy->scaleInParent_ = src.scaleInParent();
      for (const auto& c : src.components()) {
        if (c->destroyed()) continue;
        auto cc = c->Clone();
        cc->owner_ = copy.get();
        // Copies take fresh numbers, so at equal priority they run after the components already
        // there. With the next number at 10, originals 3 and 4 give copies 10 and 11.
        cc->sequence_ = engine.nextSequence_++;
        cc->priority_ = ExecutionOrder::Of(cc->Kind());
        map.targets[static_cast<const void*>(c.get())] = std::static_pointer_cast<void>(cc);
        copy->components_.push_back(std::move(cc));
      }
      for (const auto& child : src.children()) {
        if (child->destroyed()) continue;
        auto cc = Copy(*child);
        cc->parent_ = copy.get();
        copy->children_.push_back(std::move(cc));
      }
      return copy;
    }
  };
  std::shared_ptr<Node> root;
#if defined(__cpp_exceptions)
  try {
    root = Copier{map, *this}.Copy(original);
  } catch (...) {
    detail::tlsRefFixups = nullptr;
    throw;
  }
#else
  root = Copier{map, *this}.Copy(original);
#endif
  // Switched off before the remapping, so that a Ref copied there cannot append to the vector
  // being walked. The recorded addresses still hold, since moving the shared pointers did not move
  // the components.
  detail::tlsRefFixups = nullptr;
  for (const auto& f : fixups) f.remap(f.ref, map);

  Node& ref = *root;
  Scene* scene = parent ? parent->scene_ : creationScene_;
  struct SetScene {
    static void Apply(Node& o, Scene* s) {
      o.scene_ = s;
      for (auto& c : o.children_) Apply(*c, s);
    }
  };
  SetScene::Apply(ref, scene);
  const bool live = parent ? parent->registered_ : creationLive_;
  if (parent) {
    root->parent_ = parent;
    parent->children_.push_back(root);
    ++Node::treeChanges_;
    Node::NoteChangeBelow(parent);
  } else {
    scene->roots_.push_back(root);
  }
  if (live) Register(ref);
  return ref;
}

// Only roots are listed in a scene, so a child is cut from its parent first. The object keeps its
// live state and no component step is run by the move itself; a second call finds it in kept_ and
// returns.
void Engine::KeepAlive(Node& object) {
  if (object.parent_) object.SetParent(nullptr, true);
  if (object.scene_ == &kept_) return;
  auto self = object.shared_from_this();
  std::erase(object.scene_->roots_, self);
  struct SetScene {
    static void Apply(Node& o, Scene* s) {
      o.scene_ = s;
      for (auto& c : o.children_) Apply(*c, s);
    }
  };
  SetScene::Apply(object, &kept_);
  kept_.roots_.push_back(self);
}

std::shared_ptr<Node> MakeTemplate(std::string name) { return std::make_shared<Node>(std::move(name)); }

Node& AddTemplateChild(Node& parent, std::string name) {
  // The child is linked without Register, so under a registered parent it would be left out of the
  // live objects.
  if (parent.registered()) Raise(std::logic_error("AddTemplateChild on a live object: use NewObject"));
  auto child = std::make_shared<Node>(std::move(name));
  child->parent_ = &parent;
  child->scene_ = parent.scene_;
  parent.children_.push_back(child);
  ++Node::treeChanges_;
  Node::NoteChangeBelow(&parent);
  return *child;
}

}  // namespace eng
