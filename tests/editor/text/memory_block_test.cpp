// Guarded memory blocks: zeroed memory, growth, and the two complaints.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "editor/text/memory_block.h"

namespace vexal {
namespace {

// Collects the complaints of the block functions instead of letting them go to the usual sink, so
// that each test can compare number and text.
class Blocks : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetBlockErrorSink([this](int number, const std::string& text) { messages.push_back({number, text}); });
  }
  // The sink belongs to the whole program and captures this fixture, so it has to be put back
  // before the fixture goes away.
  void TearDown() override { SetBlockErrorSink(previous_); }
  std::vector<std::pair<int, std::string>> messages;

 private:
  BlockErrorSink previous_;
};

TEST_F(Blocks, SmallAndLargeBlocksAreZeroedAndReusable) {
  // A size of 0 still gives a block that is not null and has to be freed like the others.
  for (std::size_t n : {0u, 1u, 20u, 1011u, 1012u, 5000u, 100000u}) {
    auto* p = static_cast<unsigned char*>(AllocBlock(n));
    ASSERT_NE(p, nullptr) << n;
    EXPECT_EQ(BlockSize(p), n);
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(p[i], 0) << n;
    // Fills the block with a value other than zero, so that memory handed out again without
    // clearing shows up in the second loop.
    std::memset(p, 0xAB, n);
    FreeBlock(p);
    auto* q = static_cast<unsigned char*>(AllocBlock(n));  // a reused slot is zeroed again
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(q[i], 0) << n;
    FreeBlock(q);
  }
  EXPECT_TRUE(messages.empty());
}

TEST_F(Blocks, ForeignPointerIsReportedAndLeftAlone) {
  alignas(8) unsigned char fake[64] = {};
  // Points 8 bytes into the array, so the bytes in front, where a block's header is looked for,
  // are readable zeros and match no real block.
  FreeBlock(fake + 8);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], (std::pair<int, std::string>{4072, "Wrong block passed to release"}));
  FreeBlock(nullptr);
  EXPECT_EQ(messages.size(), 1u);
}

TEST_F(Blocks, OverwrittenGuardIsReportedWithTheSizeAndTheBlockFreed) {
  const auto before = GetBlockStatistics().allocatedBytes;
  auto* p = static_cast<char*>(AllocBlock(30));
  p[30] = 'X';  // one past the end: the guard word
  FreeBlock(p);
  ASSERT_EQ(messages.size(), 1u);
  // The size reported is that of the whole block: the 30 bytes asked for plus 12 of bookkeeping.
  // The damage does not stop the release, so the byte count returns to its old value.
  EXPECT_EQ(messages[0], (std::pair<int, std::string>{4073, "overwritten block size 42\n"}));
  EXPECT_EQ(GetBlockStatistics().allocatedBytes, before);
}

TEST_F(Blocks, GrowKeepsContentsAndZeroesTheRest) {
  auto* p = static_cast<char*>(AllocBlock(4));
  std::memcpy(p, "abcd", 4);
  // The second argument is the number of bytes to add, not the new size: 4 + 2000 gives 2004. The
  // old pointer must not be used or freed afterwards.
  auto* q = static_cast<char*>(GrowBlock(p, 2000));
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(BlockSize(q), 2004u);
  EXPECT_EQ(std::string(q, 4), "abcd");
  EXPECT_EQ(q[2003], 0);
  FreeBlock(q);
  BlockPtr<char> copy(CopyText("hello"));
  EXPECT_STREQ(copy.get(), "hello");
  // Copying null gives an empty string in a block of its own, not null.
  BlockPtr<char> empty(CopyText(nullptr));
  EXPECT_STREQ(empty.get(), "");
  EXPECT_TRUE(messages.empty());
}

}  // namespace
}  // namespace vexal
