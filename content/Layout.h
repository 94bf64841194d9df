// The screens' layout, read from content/data/layout/*.json (the format is in
// content/data/README.md): every panel, label, button, slider, text entry and
// paged view of the race scene, typed, named, parented by name, placed with
// anchors, offset and extent, with its colours, texts and font. The loader
// checks every file and refuses a broken one with a message that names the
// file, the control (counted from 1) and the rule. The scene builder makes
// the objects from it and then wires behaviour to controls by name only.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRect.h"

namespace content {

enum class ControlType { Canvas, Panel, Image, Label, Button, Slider, TextEntry, PagedView };

// A rounded rectangle with an optional icon on it.
struct Look {
  eng::Color color{0, 0, 0, 0};
  float radius = 0.0f;
  std::string icon;
  eng::Color iconColor{1, 1, 1, 1};
  eng::Color edge{0, 0, 0, 0};
  float edgeWidth = 0.0f;
};

struct ControlLayout {
  std::string file;  // "layout/menu.json"
  size_t entry = 0;  // counted from 1
  std::string name;
  ControlType type = ControlType::Panel;
  size_t parent = 0;  // index into Layout::controls; unused for a canvas
  int layer = 0;      // siblings draw in layer order, then in load order
  bool shown = true;
  int sortOrder = 0;  // canvas

  // Placement in the parent.
  bool fill = false;
  float margin = 0.0f;
  eng::Vec2 anchorFrom{0.5f}, anchorTo{0.5f}, pivot{0.5f}, offset{0.0f}, extent{0.0f};
  // The placement on a canvas wider than tall, when the layout gives one.
  bool hasWide = false;
  eng::Placement wide;

  // The face: painted when `painted`.
  bool painted = false;
  Look look;
  bool catchesPointer = true;

  // Text: a label's text, a button's caption, a text entry's typed text style.
  std::string text;
  float fontSize = 64.0f;
  eng::Color textColor{1, 1, 1, 1};
  eng::TextAlign align = eng::TextAlign::Center;
  bool bold = true;
  eng::Color outline{0, 0, 0, 0};  // a label's outline (none while transparent)
  float outlineWidth = 0.0f;

  // A panel that is a template: its copies stand in rows of `columns`,
  // `gap` apart.
  int columns = 1;
  eng::Vec2 gap{0.0f};

  float value = 1.0f;  // slider

  // Text entry.
  std::string placeholder;
  eng::Color placeholderColor{1, 1, 1, 1};
  float placeholderFontSize = 56.0f;
  int maxLength = 16;

  // Paged view: the names of its pages' holder and its indicator points'
  // holder (both below the view), and the points' two looks.
  std::string content, indicators;
  Look selected, unselected;
  float pageWidth = 1080.0f;
  float widePageWidth = 0.0f;  // on a screen wider than tall; 0: pageWidth
  float snapSeconds = 0.2f;
};

// One rounded shape of a shop card's icon, placed from the icon's centre.
struct IconPart {
  std::string name;
  eng::Vec2 offset{0.0f}, extent{0.0f};
  Look look;  // its colour unless it takes the item's
  // From 1: painted in the item's swatch of that number (the last one when
  // the item has fewer; white when it has none). 0: in `look.color`.
  int swatch = 0;
  // Drawn only when the item has a swatch of that number.
  bool optional = false;
  // Instead: painted by the item's number (w1, w2, …), round these colours.
  std::vector<eng::Color> colorsByItem;
};

// How the cards of one shop list draw their icons: their shapes, or the head
// with what the item puts on it, fitted into `head` (zero: no head).
struct ItemIconLayout {
  std::vector<IconPart> parts;
  eng::Vec2 head{0.0f};
};

struct Layout {
  // In load order: files by name, entries in file order.
  std::vector<ControlLayout> controls;
  // The shop cards' icons by the list of shop.json they draw ("clothes", …);
  // "plate" is drawn behind every one.
  std::map<std::string, ItemIconLayout> itemIcons;

  // Reads and checks every layout/*.json under `dataDir`; throws ContentError.
  static Layout Load(const std::string& dataDir);
  // The shipped layout (content::DataDir()), loaded on first use.
  static const Layout& Shared();
};

}  // namespace content
