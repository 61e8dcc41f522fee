// Guarded memory blocks with a pool of size classes for small blocks; see memory_block.h.
#include "editor/text/memory_block.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "editor/text/text_messages.h"

namespace vexal {

namespace {

// Wraps each allocation in a header and a guard word, and serves small ones from slots of these
// sizes. AllocBlock takes a slot from the matching free list, refilling it when empty, and
// FreeBlock checks the words and puts the slot back. One mutex protects the lists, the statistics
// and the sink, so errors are reported while it is not held. The sizes must stay in ascending
// order, because ClassOf takes the first that fits.
constexpr std::array<std::uint32_t, 71> kClasses = {
    32,   36,   40,   44,   48,   52,   56,   60,   64,   72,   80,   88,   96,   104,  112,
    120,  128,  140,  152,  164,  176,  188,  200,  216,  232,  248,  264,  284,  304,  324,
    348,  372,  396,  424,  452,  484,  516,  552,  588,  628,  668,  712,  760,  808,  860,
    916,  976,  1040, 1108, 1180, 1256, 1336, 1420, 1512, 1608, 1712, 1820, 1936, 2060, 2192,
    2332, 2480, 2636, 2804, 2980, 3168, 3368, 3580, 3804, 4044, 4300};
constexpr std::size_t kPoolLimit = 1024;  // totals below this come from the pool
// Bytes taken per refill: slots of 104 bytes come 39 at a time.
constexpr std::size_t kRefill = 4096;

struct Pool {
  std::mutex mutex;
  std::array<void*, kClasses.size()> freeLists{};
  std::vector<void*> chunks;  // kept for the whole run, so they never count as leaked
  BlockStatistics stats;
  BlockErrorSink sink;
};

Pool& ThePool() {
  static Pool* pool = new Pool;  // outlives every static that frees blocks at exit
  return *pool;
}

// Copies the sink under the lock but calls it outside, so a sink may itself use blocks without a
// deadlock. Callers must not hold the mutex either.
void Report(int number, const std::string& text) {
  BlockErrorSink sink;
  {
    std::lock_guard<std::mutex> lock(ThePool().mutex);
    sink = ThePool().sink;
  }
  if (sink) {
    sink(number, text);
  } else {
    std::fprintf(stderr, "%s\n", text.c_str());
  }
}

// Totals above the largest class give -1. Callers ask only for totals below kPoolLimit, which
// always have a class.
int ClassOf(std::size_t total) {
  for (std::size_t i = 0; i < kClasses.size(); ++i)
    if (kClasses[i] >= total) return static_cast<int>(i);
  return -1;
}

// Copies through memcpy because the guard word follows n bytes and may lie at any alignment.
std::uint32_t ReadWord(const unsigned char* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}
void WriteWord(unsigned char* p, std::uint32_t w) { std::memcpy(p, &w, 4); }

unsigned char* Base(const void* block) {
  return const_cast<unsigned char*>(static_cast<const unsigned char*>(block)) - 8;
}

}  // namespace

BlockErrorSink SetBlockErrorSink(BlockErrorSink sink) {
  std::lock_guard<std::mutex> lock(ThePool().mutex);
  // After the swap the parameter holds the previous sink, which is then returned.
  std::swap(ThePool().sink, sink);
  return sink;
}

// For n = 93 the total is 105 and the slot 112, so 7 bytes count as rounding. The size sits at
// offset 4, the caller's bytes start at 8 and the guard is at 101.
void* AllocBlock(std::size_t n) {
  // Keeps the total within the 32-bit size field.
  if (n > 0xFFFFFFFFu - kBlockOverhead) return nullptr;
  const std::size_t total = n + kBlockOverhead;
  unsigned char* base = nullptr;
  if (total < kPoolLimit) {
    Pool& pool = ThePool();
    std::lock_guard<std::mutex> lock(pool.mutex);
    const int c = ClassOf(total);
    const std::size_t slot = kClasses[c];
    if (!pool.freeLists[c]) {
      const std::size_t count = slot >= 1024 ? 1 : kRefill / slot;
      auto* chunk = static_cast<unsigned char*>(std::calloc(count, slot));
      if (!chunk) return nullptr;
      pool.chunks.push_back(chunk);
      pool.stats.poolSystemBytes += count * slot;
      for (std::size_t i = count; i-- > 0;) {
        unsigned char* s = chunk + i * slot;
        void* head = pool.freeLists[c];
        std::memcpy(s, &head, sizeof head);
        pool.freeLists[c] = s;
      }
    }
    base = static_cast<unsigned char*>(pool.freeLists[c]);
    void* next;
    std::memcpy(&next, base, sizeof next);
    pool.freeLists[c] = next;
    // A reused slot still holds its list link and old contents, so it is cleared to keep the
    // promise of zeroed bytes.
    std::memset(base, 0, total);
    pool.stats.poolRoundingBytes += slot - total;
    pool.stats.allocatedBytes += total;
  } else {
    base = static_cast<unsigned char*>(std::calloc(1, total));
    if (!base) return nullptr;
    std::lock_guard<std::mutex> lock(ThePool().mutex);
    ThePool().stats.allocatedBytes += total;
  }
  WriteWord(base, kBlockMagic);
  WriteWord(base + 4, static_cast<std::uint32_t>(total));
  WriteWord(base + 8 + n, kBlockGuard);
  return base + 8;
}

void FreeBlock(void* block) {
  if (!block) return;
  unsigned char* base = Base(block);
  if (ReadWord(base) != kBlockMagic) {
    Report(msg::kWrongBlock, GetMessageText(msg::kWrongBlock));
    return;
  }
  const std::uint32_t total = ReadWord(base + 4);
  // The size test comes first, since a total below 12 would put the guard position outside the
  // block.
  if (total < kBlockOverhead || ReadWord(base + total - 4) != kBlockGuard) {
    Report(msg::kOverwrittenBlock,
           FormatMessageText(msg::kOverwrittenBlock, static_cast<long long>(total)));
  }
  WriteWord(base, 0);
  if (total >= kBlockOverhead) WriteWord(base + total - 4, 0);
  // Locked only now, because Report takes the same mutex.
  Pool& pool = ThePool();
  std::lock_guard<std::mutex> lock(pool.mutex);
  pool.stats.allocatedBytes -= total;
  if (total < kPoolLimit) {
    // The recorded total gives the same class as at allocation, so the slot returns to the list it
    // came from.
    const int c = ClassOf(total);
    pool.stats.poolRoundingBytes -= kClasses[c] - total;
    void* head = pool.freeLists[c];
    std::memcpy(base, &head, sizeof head);
    pool.freeLists[c] = base;
  } else {
    std::free(base);
  }
}

std::size_t BlockSize(const void* block) {
  if (!block) return 0;
  return ReadWord(Base(block) + 4) - kBlockOverhead;
}

// Always moves to a new block, even when extra is 0, so on success the old pointer must no longer
// be used. Allocating first keeps the old block intact on failure.
void* GrowBlock(void* block, std::size_t extra) {
  const std::size_t old = BlockSize(block);
  void* grown = AllocBlock(old + extra);
  if (!grown) return nullptr;
  if (old) std::memcpy(grown, block, old);
  FreeBlock(block);
  return grown;
}

char* CopyText(const char* text) {
  const std::size_t n = text ? std::strlen(text) : 0;
  // The extra byte is the terminating zero, already there because the block is zeroed. Null text
  // gives a block with just that zero.
  auto* copy = static_cast<char*>(AllocBlock(n + 1));
  if (copy && n) std::memcpy(copy, text, n);
  return copy;
}

BlockStatistics GetBlockStatistics() {
  // Copying under the lock gives figures that belong to the same moment.
  std::lock_guard<std::mutex> lock(ThePool().mutex);
  return ThePool().stats;
}

}  // namespace vexal
