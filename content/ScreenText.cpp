/*
 * Swaps English label texts for the words of the chosen language, in place on the live node tree.
 * After a frame, OnAfterFrame settles the language, gets its table from Shared, which calls Load
 * the first time a code is asked for, and sends Walk down the roots that carry a Canvas. Walk
 * remembers per label the English it was given and the text it put there, so its own output is not
 * mistaken for new English. The pass counter ties the two together: it must rise before the walk,
 * and entries the walk did not stamp are dropped after it.
 */
#include "content/ScreenText.h"

#include <cctype>
#include <optional>
#include <set>

#include "content/Languages.h"
#include "content/Settings.h"
#include "content/TrackLibrary.h"
#include "content/track/JsonFields.h"
#include "platform/core/Engine.h"
#include "platform/core/FileBytes.h"
#include "platform/core/Node.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextInput.h"
#include "profile/GameData.h"
#include "platform/core/Raise.h"

namespace content {

namespace {

// Whether UTF-8 `s` is whole and every character is one the fonts hold
// (they are cut to ASCII and Latin-1): the first bad one's offset, or -1.
long FirstUndrawable(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    if (c == '\n') {
      ++i;
      continue;
    }
    if (c >= 0x20 && c < 0x7F) {
      ++i;
      continue;
    }
    // Two bytes 0xC2 or 0xC3 and a continuation: U+0080 … U+00FF.
    if ((c == 0xC2 || c == 0xC3) && i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) {
      // Joins the low bits of both bytes: 0xC3 0xA9 gives 3 << 6 | 0x29 = 0xE9. U+0080 to U+009F
      // are control codes, so they fall through and are reported as undrawable.
      const unsigned cp = ((c & 0x1Fu) << 6) | (static_cast<unsigned char>(s[i + 1]) & 0x3Fu);
      if (cp >= 0xA0) {
        i += 2;
        continue;
      }
    }
    return static_cast<long>(i);
  }
  return -1;
}

// "LEVEL {n}" against "LEVEL 12": the part before and after {n} must match
// and a whole number stand between.
bool MatchesPattern(const std::string& key, const std::string& text, std::string& number) {
  const size_t at = key.find("{n}");
  if (at == std::string::npos) return false;
  const std::string before = key.substr(0, at), after = key.substr(at + 3);
  // At least one character must be left for the number. This also keeps the subtraction two lines
  // down from wrapping when the text is shorter than the ending.
  if (text.size() <= before.size() + after.size()) return false;
  if (text.compare(0, before.size(), before) != 0) return false;
  if (text.compare(text.size() - after.size(), after.size(), after) != 0) return false;
  // Written before the digits are checked, so the caller may read it only after a true result.
  number = text.substr(before.size(), text.size() - before.size() - after.size());
  for (char c : number)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

std::string ScreenStrings::Translate(const std::string& english) const {
  // An exact key wins over a pattern, so one number can have words of its own.
  if (const auto it = text.find(english); it != text.end()) return it->second;
  std::string number;
  // Patterns are tried in the map's key order and the first match is taken. With "LEVEL {n}"
  // mapped to "NIVEAU {n}", "LEVEL 12" leaves number at "12" and gives "NIVEAU 12".
  for (const auto& [key, words] : text)
    if (MatchesPattern(key, english, number)) {
      std::string out = words;
      const size_t at = out.find("{n}");
      if (at != std::string::npos) out.replace(at, 3, number);
      return out;
    }
  return english;
}

ScreenStrings ScreenStrings::Load(const std::string& dataDir, const std::string& code) {
  auto read = [&](const std::string& language) {
    const std::string rel = "strings/" + language + ".json";
    const std::optional<std::string> text = eng::ReadFileBytes(dataDir + "/" + rel);
    if (!text) eng::Raise(ContentError(rel + ": cannot be opened (every language has its strings file)"));
    const track::Json j = track::ParseJson(*text, rel);
    if (!j.isObject() || !j.has("strings") || !j["strings"].isObject() || j.size() != 1)
      eng::Raise(ContentError(rel + ": must hold one object, \"strings\", of English texts and their words"));
    ScreenStrings s;
    for (const auto& [key, value] : j["strings"].members()) {
      if (!value.isText() || value.text().empty())
        eng::Raise(ContentError(rel + ": \"" + key + "\" must be a text, not empty"));
      const std::string words = value.text();
      if (const long bad = FirstUndrawable(words); bad >= 0)
        eng::Raise(ContentError(rel + ": \"" + key + "\" has a character at byte " + std::to_string(bad) +
                                " the fonts cannot draw (they hold ASCII and Latin-1)"));
      // The two tests differ when just one side has {n}: the number would then be lost, or the
      // braces would show on screen.
      if ((key.find("{n}") == std::string::npos) != (words.find("{n}") == std::string::npos))
        eng::Raise(ContentError(rel + ": \"" + key + "\" and its words must both have {n} or neither"));
      s.text[key] = words;
    }
    return s;
  };
  ScreenStrings strings = read(code);
  // The first language is the yardstick, so it is not compared with itself. For the others the two
  // loops check both directions, which together make the key sets equal.
  if (code != kLanguages[0].code) {
    const ScreenStrings english = read(kLanguages[0].code);
    for (const auto& [key, words] : english.text)
      if (!strings.text.count(key))
        eng::Raise(ContentError("strings/" + code + ".json: \"" + key +
                                "\" is missing (every language has the keys of en.json)"));
    for (const auto& [key, words] : strings.text)
      if (!english.text.count(key))
        eng::Raise(ContentError("strings/" + code + ".json: \"" + key + "\" is not a key of en.json"));
  }
  return strings;
}

const ScreenStrings& ScreenStrings::Shared(const std::string& code) {
  // Keyed by code alone, so a table stays as first loaded. References into a std::map survive
  // later insertions, so callers may keep what they get. When Load throws, nothing is stored and
  // the next call tries again.
  static std::map<std::string, ScreenStrings> loaded;
  auto it = loaded.find(code);
  if (it == loaded.end()) it = loaded.emplace(code, Load(DataDir(), code)).first;
  return it->second;
}

void ScreenText::Walk(eng::Node& o, const ScreenStrings& strings, bool relabel) {
  // Skips the whole subtree. Its labels miss this pass's stamp and are forgotten, so they are read
  // afresh when shown again.
  if (!o.isLive()) return;
  // What the player types is theirs; its placeholder is ours.
  const eng::Text* typed = nullptr;
  if (const auto* field = o.GetComponent<eng::TextInput>()) typed = field->textLabel.get();
  if (eng::Text* label = o.GetComponent<eng::Text>()) {
    // A new entry has pass 0, which on the first look equals pass_ - 1; hence the test of added as
    // well.
    auto [it, added] = seen_.try_emplace(label);
    Seen& entry = it->second;
    // A label not shown on the last look is taken as given now.
    if (!added && entry.pass == pass_ - 1 && entry.shown == label->text) {
      // Translates from the stored English, since the label itself holds words of the previous
      // language.
      if (relabel) entry.shown = label->text = strings.Translate(entry.english);
    } else {
      entry.english = label->text;
      entry.shown = label->text = strings.Translate(entry.english);
    }
    entry.pass = pass_;
  }
  for (const auto& child : o.children()) {
    if (typed && child->GetComponent<eng::Text>() == typed) continue;
    Walk(*child, strings, relabel);
  }
}

void ScreenText::OnAfterFrame() {
  const GameData* data = GameData::Instance.get();
  // Leaves before the pass counter moves, so the frames without a profile do not make known labels
  // look new.
  if (!data) return;
  const std::string language = ChosenLanguage(*data, eng::Engine::Get().app);
  const ScreenStrings& strings = ScreenStrings::Shared(language);
  const bool relabel = language != language_;
  if (relabel) language_ = language;
  ++pass_;
  for (const auto& root : eng::Engine::Get().activeScene().roots())
    if (root->GetComponent<eng::Canvas>()) Walk(*root, strings, relabel);
  // Labels not shown now are forgotten, as gone ones must be: a new label
  // may come to live at a gone one's address.
  std::erase_if(seen_, [this](const auto& entry) { return entry.second.pass != pass_; });
}

}  // namespace content
