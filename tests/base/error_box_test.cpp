// The error box: what reaches the sink for plain texts, numbered messages and internal errors.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/error_box.h"

namespace vexal {
namespace {

// Stands in for the real error box and keeps what would have been shown, so the tests can read
// captions and texts back. A ScopedErrorSink directs the Show functions to it until the scope
// ends. The sink is declared before the scope so that it outlives it, and the texts are copied
// because the views passed in need not last beyond the call.
struct RecordingSink : ErrorSink {
  struct Box {
    std::string caption, text;
  };
  std::vector<Box> boxes;
  void ShowErrorBox(std::string_view caption, std::string_view text) override {
    boxes.push_back({std::string(caption), std::string(text)});
  }
};

TEST(ErrorBox, ShowsTextWithErrorCaption) {
  RecordingSink sink;
  ScopedErrorSink scope(sink);
  ShowError("Line too long!");
  ASSERT_EQ(sink.boxes.size(), 1u);
  EXPECT_EQ(sink.boxes[0].caption, "Error");
  EXPECT_EQ(sink.boxes[0].text, "Line too long!");
}

TEST(ErrorBox, CutsLongTextsTo254Characters) {
  RecordingSink sink;
  ScopedErrorSink scope(sink);
  // The lengths lie on both sides of the limit: 253 and 254 pass whole, 255 loses one character.
  for (std::size_t length : {253u, 254u, 255u, 5000u}) {
    ShowError(std::string(length, 'x'));
    EXPECT_EQ(sink.boxes.back().text.size(), std::min<std::size_t>(length, 254)) << length;
  }
}

TEST(ErrorBox, MessageNumberShowsItsText) {
  RecordingSink sink;
  ScopedErrorSink scope(sink);
  ShowMessageNumber(137);
  ShowMessageNumber(29512);  // not a message: an empty box, no crash
  // Asserted, not just expected, since the lines below would otherwise read past the end of the
  // list.
  ASSERT_EQ(sink.boxes.size(), 2u);
  EXPECT_EQ(sink.boxes[0].text, "No more memory left");
  EXPECT_EQ(sink.boxes[1].text, "");
}

TEST(ErrorBox, InternalErrorFormatsTheNumber) {
  RecordingSink sink;
  ScopedErrorSink scope(sink);
  ShowInternalError(29512);
  ShowInternalError(-3);
  ASSERT_EQ(sink.boxes.size(), 2u);
  // The number is formatted, not looked up, so 29512 is shown here although it has no message
  // text, and a negative number keeps its sign.
  EXPECT_EQ(sink.boxes[0].text, "InternalError 29512");
  EXPECT_EQ(sink.boxes[1].text, "InternalError -3");
  EXPECT_EQ(sink.boxes[1].caption, "Error");
}

TEST(ErrorBox, ScopedSinkRestoresThePreviousOne) {
  RecordingSink outer, inner;
  ScopedErrorSink outerScope(outer);
  {
    ScopedErrorSink innerScope(inner);
    ShowError("a");
  }
  // The inner scope has ended, so this goes to the outer sink again. One box in each sink also
  // shows that the first text was not sent to both.
  ShowError("b");
  ASSERT_EQ(inner.boxes.size(), 1u);
  ASSERT_EQ(outer.boxes.size(), 1u);
  EXPECT_EQ(outer.boxes[0].text, "b");
}

}  // namespace
}  // namespace vexal
