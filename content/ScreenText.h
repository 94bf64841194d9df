// The screens' words in the player's language. Every text the screens show is
// written in English, in the layout files and by the code that fills labels;
// content/data/strings/<language>.json maps each of those English texts to
// the words of its language (English to itself). A key with "{n}" stands for
// texts with a number there ("LEVEL {n}" is "LEVEL 12").
//
// ScreenText puts the words on screen: after each frame's work, every shown
// label whose text changed since it last looked gets the words of the
// language chosen now; a change of language puts every label into the new
// one. What a player typed (a name) and what has no key (names, numbers,
// prices) stays as it is.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "platform/core/Component.h"

namespace eng {
class Node;
class Text;
}  // namespace eng

namespace content {

struct ScreenStrings {
  std::map<std::string, std::string> text;  // English → this language

  // The words of `text` in this language, or `text` itself when it has no key.
  std::string Translate(const std::string& english) const;

  // Reads and checks strings/<code>.json of `dataDir`: an object "strings" of
  // texts, none empty, each one the fonts can draw (Latin-1), holding exactly
  // the keys of English (en.json). Throws ContentError naming file and key.
  static ScreenStrings Load(const std::string& dataDir, const std::string& code);
  // The shipped strings (content::DataDir()) of a language of ours, loaded on first use.
  static const ScreenStrings& Shared(const std::string& code);
};

class ScreenText : public eng::ComponentT<ScreenText> {
 public:
  void OnAfterFrame() override;

 private:
  struct Seen {
    std::string english;  // what the label was given
    std::string shown;    // what it shows now
    uint64_t pass = 0;    // the last look that found the label shown
  };
  void Walk(eng::Node& o, const ScreenStrings& strings, bool relabel);
  // Kept from look to look, entries updated in place: a frame whose labels
  // did not change allocates nothing.
  std::unordered_map<const eng::Text*, Seen> seen_;
  uint64_t pass_ = 0;
  std::string language_;
};

}  // namespace content
