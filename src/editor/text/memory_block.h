// Guarded memory blocks: every block carries a magic word and its size in front of the caller's
// bytes and a guard word behind them, so that releasing a foreign pointer or a block whose end
// was overwritten is noticed and reported instead of corrupting the heap silently.
//
// Layout: [magic 12345678][total size = n + 12][n zeroed bytes][guard 65535]
// Blocks whose total is below 1024 bytes come from per-size free lists (the classes below);
// larger ones from the C library. Freed small blocks return to their list; pool memory is kept
// for the whole run. All functions may be called from any thread.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vexal {

inline constexpr std::uint32_t kBlockMagic = 12345678;
inline constexpr std::uint32_t kBlockGuard = 65535;
inline constexpr std::uint32_t kBlockOverhead = 12;

// Receives the allocator's complaints: message number and the finished text.
using BlockErrorSink = std::function<void(int number, const std::string& text)>;
// Installs the sink (the application shows the texts with ShowError); returns the previous one.
// Without a sink the texts go to standard error.
BlockErrorSink SetBlockErrorSink(BlockErrorSink sink);

// A zeroed block of n bytes, or null when memory is exhausted (the caller reports
// "No more memory left" and fails).
void* AllocBlock(std::size_t n);
// Releases a block from AllocBlock; null is ignored. A wrong magic word is reported and the
// block is left alone; a wrong guard word is reported with the recorded size and the block is
// released anyway.
void FreeBlock(void* block);
// A new block of the old size plus extra holding the old contents (the rest zeroed); the old
// block is released. Null when memory is exhausted (the old block is then kept). A null block
// grows from nothing.
void* GrowBlock(void* block, std::size_t extra);
// A guarded copy of a zero-terminated text (an empty text for null).
char* CopyText(const char* text);
// The caller's size of a block from AllocBlock.
std::size_t BlockSize(const void* block);

struct BlockStatistics {
  std::uint64_t allocatedBytes = 0;    // running total of the blocks in use (totals, guards included)
  std::uint64_t poolSystemBytes = 0;   // bytes the pool obtained from the system
  std::uint64_t poolRoundingBytes = 0; // bytes lost to rounding requests up to their class
};
BlockStatistics GetBlockStatistics();

// Owns a block from AllocBlock.
struct BlockDeleter {
  void operator()(void* block) const { FreeBlock(block); }
};
template <typename T>
using BlockPtr = std::unique_ptr<T, BlockDeleter>;

}  // namespace vexal
