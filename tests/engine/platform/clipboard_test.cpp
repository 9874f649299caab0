// The clipboard's entry points: a copy is recorded and reaches the clipboard,
// a read is answered once, one read at a time, and without a window
// clipboard both use the text in memory that the runner sets.
#include "engine/platform/clipboard.h"

#include <gtest/gtest.h>

namespace pel {
namespace {

class ClipboardTest : public ::testing::Test {
 protected:
  void TearDown() override {
    SetClipboardBackend({});
    SetHeadlessClipboard(std::nullopt);
    TakeClipboardText();
  }
};

TEST_F(ClipboardTest, InMemoryACopyIsWhatTheNextReadAnswersOnce) {
  CopyToClipboard("PELabc");
  EXPECT_EQ(LastCopiedText(), "PELabc");
  EXPECT_EQ(HeadlessClipboard(), "PELabc");
  RequestClipboardText();
  EXPECT_FALSE(ClipboardReadPending());
  std::optional<ClipboardAnswer> a = TakeClipboardText();
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->ok);
  EXPECT_EQ(a->text, "PELabc");
  EXPECT_FALSE(TakeClipboardText()) << "an answer is handed over once";

  // Nothing, or an empty text, is no text to paste.
  for (std::optional<std::string> held : {std::optional<std::string>(), std::optional<std::string>("")}) {
    SetHeadlessClipboard(held);
    RequestClipboardText();
    a = TakeClipboardText();
    ASSERT_TRUE(a);
    EXPECT_FALSE(a->ok);
    EXPECT_EQ(a->text, "");
  }
}

TEST_F(ClipboardTest, AWindowClipboardAnswersLaterAndOneReadRunsAtATime) {
  int reads = 0;
  std::string written;
  SetClipboardBackend({[&](const std::string& t) { written = t; }, [&] { ++reads; }});
  SetHeadlessClipboard("in memory");

  CopyToClipboard("PELxyz");
  EXPECT_EQ(written, "PELxyz");
  EXPECT_EQ(LastCopiedText(), "PELxyz");
  EXPECT_EQ(HeadlessClipboard(), "in memory") << "the window's clipboard took the copy";

  RequestClipboardText();
  RequestClipboardText();
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(ClipboardReadPending());
  EXPECT_FALSE(TakeClipboardText());
  AnswerClipboardRead(std::string("PELxyz"));
  EXPECT_FALSE(ClipboardReadPending());
  std::optional<ClipboardAnswer> a = TakeClipboardText();
  ASSERT_TRUE(a);
  EXPECT_TRUE(a->ok);
  EXPECT_EQ(a->text, "PELxyz");

  AnswerClipboardRead(std::string("late"));
  EXPECT_FALSE(TakeClipboardText()) << "an answer nobody asked for is dropped";

  // A read the removed clipboard will never answer ends without text.
  RequestClipboardText();
  EXPECT_EQ(reads, 2);
  SetClipboardBackend({});
  EXPECT_FALSE(ClipboardReadPending());
  a = TakeClipboardText();
  ASSERT_TRUE(a);
  EXPECT_FALSE(a->ok);
}

}  // namespace
}  // namespace pel
