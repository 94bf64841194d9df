// Name entry: focus by pressing, typed text with its limits, Backspace and
// Enter, and the end of editing when the player presses elsewhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/TextInput.h"
#include "platform/ui/UISystem.h"
#include "support/Harness.h"
#include "UiScene.h"

namespace {

// Drives a text field with simulated input and checks the text it keeps, its labels and when an
// edit ends. The fixture builds a field with a label for typed text and one for the hint, plus an
// Ok button whose click copies the field's current text into confirmed. Tests send typing, keys
// and clicks, then run a frame before they look at the result; the text of an ended edit is
// appended to ended. h must stay declared before canvas, because members are initialised in
// declaration order and MakeCanvas is handed no engine.
class TextInputTest : public ::testing::Test {
 protected:
  TextInputTest() {
    auto& o = uitest::MakeRect("NameField", canvas, {540, 1200}, {600, 100});
    o.AddComponent<eng::Image>();
    input = &o.AddComponent<eng::TextInput>();
    auto& label = eng::NewObject("NameText", &o);
    input->textLabel = &label.AddComponent<eng::Text>();
    auto& hint = eng::NewObject("NameHint", &o);
    input->placeholderLabel = &hint.AddComponent<eng::Text>();
    input->whenSubmitted.push_back([this](const std::string& t) { ended.push_back(t); });
    uitest::MakeButton("Ok", canvas, {540, 600}, {300, 120}, nullptr).whenClicked.push_back([this] {
      confirmed = input->text();
    });
    h.Frames(1);
  }
  void Focus() {
    h.Click("NameField");
    h.Frames(1);
    ASSERT_TRUE(input->focused());
  }
  test::Harness h;
  eng::Node& canvas = uitest::MakeCanvas("Canvas");
  eng::TextInput* input = nullptr;
  std::vector<std::string> ended;
  // Differs from an empty string, so a click that never arrived cannot pass for a confirmed empty
  // name.
  std::string confirmed = "(not pressed)";
};

TEST_F(TextInputTest, TypedTextReachesOnlyAFocusedFieldAndShowsInItsLabel) {
  h.Type("lost");
  h.Frames(1);
  EXPECT_EQ(input->text(), "");
  EXPECT_TRUE(input->placeholderLabel->enabled());

  Focus();
  h.Type("Bob");
  h.Frames(1);
  EXPECT_EQ(input->text(), "Bob");
  EXPECT_EQ(input->textLabel->text, "Bob");
  EXPECT_FALSE(input->placeholderLabel->enabled());
}

TEST_F(TextInputTest, LimitsCountCharactersAndOnlyWhatTheFontDrawsIsKept) {
  struct Case {
    const char* what;
    std::string typed, expected;
  };
  const std::string e = "\xC3\xA9";  // é, two bytes
  std::string sixteenE;
  for (int i = 0; i < 16; ++i) sixteenE += e;
  // The limit counts characters, not bytes: eighteen é are typed as 36 bytes, and sixteen of them,
  // 32 bytes, stay. The split literals keep the letters d and e out of the hex escapes before
  // them, which would otherwise take them as further digits.
  const Case cases[] = {
      {"twenty letters keep sixteen", "abcdefghijklmnopqrst", "abcdefghijklmnop"},
      {"sixteen two-byte letters all fit", sixteenE + e + e, sixteenE},
      {"control characters and DEL go",
       "a\tb\nc\x7f"
       "d\x01\x1f"
       "e\r",
       "abcde"},
      {"a broken sequence goes, the text around stays", "x\xC3y\x80z", "xyz"},
      {"what the font cannot draw is refused, not kept to show as '?'",
       "Zo\xC3\xAB\xE2\x82\xAC\xF0\x9F\x8F\x81\xE6\xBC\xA2\xC2\x85!", "Zo\xC3\xAB!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one field, so text left from the previous case would use up part of the
    // sixteen.
    input->SetText("");
    Focus();
    h.Type(c.typed);
    h.Frames(1);
    EXPECT_EQ(input->text(), c.expected);
  }
}

TEST_F(TextInputTest, BackspaceRemovesOneWholeCharacterAndEnterEndsTheEdit) {
  Focus();
  h.Type("Zo\xC3\xAB");  // Zoë
  h.Frames(1);
  // The ë takes two bytes, so this one press must shorten the text from four bytes to two.
  h.engine().input.QueueKeyDown(eng::Key::Backspace);
  h.Frames(1);
  EXPECT_EQ(input->text(), "Zo");
  h.engine().input.QueueKeyDown(eng::Key::Backspace);
  h.Frames(1);
  EXPECT_EQ(input->text(), "Z");

  // Letters and Enter arrive in the same frame, and the letters must land before the edit ends: Z
  // plus ed gives Zed.
  h.Type("ed");
  h.engine().input.QueueKeyDown(eng::Key::Enter);
  h.Frames(1);
  EXPECT_FALSE(input->focused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Zed"}));
  h.Type("more");
  h.Frames(1);
  EXPECT_EQ(input->text(), "Zed");
}

TEST_F(TextInputTest, PressingElsewhereEndsTheEditAndTextTypedWithTheConfirmPressCounts) {
  Focus();
  // The player types and hits the confirm button within one frame.
  h.Type("Ann");
  h.Click("Ok");
  h.Frames(1);
  EXPECT_EQ(confirmed, "Ann");
  EXPECT_FALSE(input->focused());
  EXPECT_EQ(ended, (std::vector<std::string>{"Ann"}));

  // A second field takes the focus from the first.
  auto& other = uitest::MakeRect("Other", canvas, {540, 300}, {600, 100}).AddComponent<eng::TextInput>();
  h.Frames(1);
  Focus();
  h.Click("Other");
  h.Frames(1);
  EXPECT_TRUE(other.focused());
  EXPECT_FALSE(input->focused());
  EXPECT_EQ(h.engine().GetSystem<eng::UISystem>().focused(), &other);
  // The second entry comes from the second edit, which ended without any new typing.
  EXPECT_EQ(ended.size(), 2u);

  // Hiding the focused field drops its focus; typing then goes nowhere.
  other.node().SetOn(false);
  h.Type("x");
  h.Frames(1);
  EXPECT_FALSE(other.focused());
  EXPECT_EQ(other.text(), "");
}

}  // namespace
