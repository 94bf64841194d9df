// Makes the screens from the layout (content/Layout.h). The structure of each
// control type lives here (a button's face, icon and caption; a text entry's
// text and placeholder); what it looks like and where it sits is data.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "content/Layout.h"
#include "platform/core/Node.h"
#include "platform/core/Ref.h"

namespace content {

// The controls as built, found by name for the wiring.
class Screens {
 public:
  // The one control of this name; throws ContentError when the layout has
  // none or several, naming `why` (what the scene needs it for).
  eng::Node& Get(const std::string& name, const std::string& why) const;
  // Its component T; throws when the control is not of that kind.
  template <class T>
  T& Get(const std::string& name, const std::string& why) const {
    eng::Node& o = Get(name, why);
    if (T* t = o.GetComponent<T>()) return *t;
    Refuse(name, why, "is not of the kind the scene needs");
  }
  // The control named `child` below the control `name` (names that repeat,
  // like a row's "Label", are found this way).
  eng::Node& Below(const std::string& name, const std::string& child, const std::string& why) const;
  template <class T>
  T& Below(const std::string& name, const std::string& child, const std::string& why) const {
    eng::Node& o = Below(name, child, why);
    if (T* t = o.GetComponent<T>()) return *t;
    Refuse(name + "/" + child, why, "is not of the kind the scene needs");
  }

  void Add(const std::string& name, eng::Node& node) { byName_.emplace(name, eng::Ref<eng::Node>(&node)); }

  // A refusal naming the control, what the scene needs it for, and the rule.
  [[noreturn]] static void Refuse(const std::string& name, const std::string& why, const std::string& what);

 private:
  std::multimap<std::string, eng::Ref<eng::Node>> byName_;
};

// Makes every control of `layout`: canvases at the scene's root, the rest
// under their parents. `wire` runs with every control still shown; the
// controls the layout hides are hidden after it.
Screens BuildScreens(const Layout& layout, const std::function<void(const Screens&)>& wire = {});

// One control under `parent` (a canvas at the scene's root), without its
// children: for screens that repeat a control from data, such as a row per item.
eng::Node& MakeControl(const ControlLayout& control, eng::Node* parent);

}  // namespace content
