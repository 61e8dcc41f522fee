// Node chunks, small text blocks and adopted file buffers of one document; see line_store.h.
#include "editor/text/line_store.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <algorithm>
#include <thread>
#include <vector>

namespace vexal {

namespace {
// Hands out line nodes and text blocks and takes them back through free lists. NewLine pairs a
// node with a block from AllocText, and Reserve swaps the block for a larger one when a line
// outgrows it. BuildLines instead cuts a whole file buffer into lines, several parts at a time on
// threads, and then chains the parts in order. A node's storage tag and capacity tell FreeText
// where its block belongs, so the two must change together.
constexpr std::uint32_t kNodesPerChunk = 1024;
constexpr std::size_t kTextChunk = 64 * 1024;
constexpr std::uint32_t kSmallLimit = 4096;  // block sizes up to this come from the free lists
}  // namespace

LineStore::~LineStore() {
  // Long texts are single allocations; every other byte goes with the chunks.
  for (char* text : large_) std::free(text);
}

// For n = 20 the block is 32 bytes and the result 31; n = 15 gives 15. Callers add 1 to get the
// block size back.
std::uint32_t LineStore::RoundCapacity(std::uint32_t n) {
  // The block has room for n bytes and a terminating zero, in steps of 16.
  const std::uint64_t block = (static_cast<std::uint64_t>(n) + 1 + 15) & ~std::uint64_t{15};
  return static_cast<std::uint32_t>(block - 1);
}

TextLine* LineStore::NewLines(std::uint32_t count) {
  if (count == 0) return nullptr;
  NodeChunk chunk;
  chunk.nodes.reset(new (std::nothrow) TextLine[count]);
  if (!chunk.nodes) return nullptr;
  chunk.count = count;
  TextLine* nodes = chunk.nodes.get();
  // Moving the chunk moves only its owning pointer, so the nodes stay where they are and `nodes`
  // remains valid.
  nodeChunks_.push_back(std::move(chunk));
  bytesHeld_ += std::uint64_t{count} * sizeof(TextLine);
  return nodes;
}

TextLine* LineStore::NewLine(std::uint32_t capacity) {
  if (!freeNodes_) {
    TextLine* nodes = NewLines(kNodesPerChunk);
    if (!nodes) return nullptr;
    // Pushed from the last to the first, so that nodes are later handed out in address order.
    for (std::uint32_t i = kNodesPerChunk; i-- > 0;) {
      nodes[i].storage = kFreeNode;
      nodes[i].next = freeNodes_;
      freeNodes_ = &nodes[i];
    }
  }
  TextLine* line = freeNodes_;
  const std::uint32_t block = RoundCapacity(capacity) + 1;
  std::uint8_t storage = kNone;
  char* text = AllocText(block, storage);
  if (!text) return nullptr;
  // The node leaves the free list only now, so a failed text allocation loses nothing. The next
  // pointer must be read before the reset below clears it.
  freeNodes_ = line->next;
  *line = TextLine{};
  line->text = text;
  line->capacity = block - 1;
  line->storage = storage;
  return line;
}

// Does not touch the neighbours, so the line has to be unlinked first. The text is released before
// the reset, which would wipe the tag and capacity FreeText needs.
void LineStore::FreeLine(TextLine* line) {
  FreeText(line);
  *line = TextLine{};
  line->storage = kFreeNode;
  line->next = freeNodes_;
  freeNodes_ = line;
}

// A request for 8000 bytes grows to 9000 and is rounded to a capacity of 9007. The old block is
// released only after its first `keep` bytes are copied, and on failure the line still has it.
bool LineStore::Reserve(TextLine* line, std::uint32_t capacity, std::uint32_t keep) {
  if (capacity <= line->capacity) return true;
  if (capacity > 0xFFFFFFF0u) return false;
  // Long lines grow by an eighth, so that typing into one does not copy it every 16 bytes.
  if (capacity > 4096)
    capacity = static_cast<std::uint32_t>(std::min<std::uint64_t>(0xFFFFFFF0u, capacity + capacity / 8ull));
  const std::uint32_t block = RoundCapacity(capacity) + 1;
  std::uint8_t storage = kNone;
  char* text = AllocText(block, storage);
  if (!text) return false;
  if (keep) std::memcpy(text, line->text, keep);
  // For a line that points into a file buffer this releases no memory: the old bytes stay in the
  // buffer until the store goes.
  FreeText(line);
  line->text = text;
  line->capacity = block - 1;
  line->storage = storage;
  return true;
}

// One stretch of a file buffer, split into lines by one thread.
struct LineStore::Part {
  char* from = nullptr;
  char* to = nullptr;
  bool last = false;  // holds the buffer's end (an unterminated last line belongs here)
  // Each part collects its own chunks, so the threads need no lock on the store's list.
  std::vector<NodeChunk> chunks;
  TextLine* first = nullptr;
  TextLine* lastLine = nullptr;
  std::uint64_t count = 0;
  std::uint32_t unusedFrom = 0;  // the last chunk's nodes from here on are spare
  bool ok = true;
};

// Touches nothing but its part and that part's bytes, which lets several run at once. Failure is
// reported through `ok`, and the lines made so far are then unusable.
void LineStore::SplitPart(Part& part) {
  constexpr std::uint32_t kChunk = 65536;
  TextLine* nodes = nullptr;
  // Starting at a full chunk makes the first line allocate one, so an empty part allocates
  // nothing.
  std::uint32_t used = kChunk;
  TextLine* previous = nullptr;
  char* p = part.from;
  char* const end = part.to;
  while (p < end) {
    char* nl = static_cast<char*>(std::memchr(p, '\n', end - p));
    char* stop = nl ? nl : end;
    char* textEnd = stop;
    if (nl) {
      // With a line end found, up to two bytes 13 before it are cut: a, b, 13, 13, 10 gives the
      // text ab. A last line without byte 10 keeps its 13s.
      if (textEnd > p && textEnd[-1] == '\r') --textEnd;
      if (textEnd > p && textEnd[-1] == '\r') --textEnd;
    }
    if (static_cast<std::uint64_t>(textEnd - p) > 0xFFFFFFF0u) {
      part.ok = false;
      return;
    }
    if (used == kChunk) {
      NodeChunk chunk;
      chunk.nodes.reset(new (std::nothrow) TextLine[kChunk]);
      if (!chunk.nodes) {
        part.ok = false;
        return;
      }
      chunk.count = kChunk;
      nodes = chunk.nodes.get();
      part.chunks.push_back(std::move(chunk));
      used = 0;
    }
    TextLine* line = &nodes[used++];
    line->text = p;
    // Capacity equals length, so any growth makes Reserve copy the line to its own block and not
    // write over the next line in the buffer.
    line->length = line->capacity = static_cast<std::uint32_t>(textEnd - p);
    line->storage = kBuffer;
    line->previous = previous;
    if (previous) previous->next = line;
    else part.first = line;
    previous = line;
    ++part.count;
    p = stop + 1;
  }
  part.lastLine = previous;
  part.unusedFrom = used;
}

// An empty buffer succeeds with no lines. On failure the nodes and the buffer stay with the store
// and are released with it.
bool LineStore::BuildLines(FileBuffer buffer, TextLine*& first, TextLine*& last, std::uint32_t& count) {
  first = last = nullptr;
  count = 0;
  const std::size_t size = buffer.size;
  if (size == 0) return true;
  char* base = buffer.data.get();
  buffers_.push_back(std::move(buffer.data));
  bytesHeld_ += size + 1;
  const unsigned n = ParallelParts(size);
  std::vector<Part> parts(n);
  char* from = base;
  for (unsigned i = 0; i < n; ++i) {
    char* to = base + size;
    if (i + 1 < n) {
      // The cut is guessed by size, then moved behind the next byte 10, so no line spans two
      // parts. With 100 bytes and 4 parts the first search starts at offset 25. If one long line
      // already passed the guess, the search starts at `from`, and parts may end up empty.
      char* guess = std::max(from, base + size / n * (i + 1));
      char* nl = static_cast<char*>(std::memchr(guess, '\n', base + size - guess));
      to = nl ? nl + 1 : base + size;
    }
    parts[i].from = from;
    parts[i].to = to;
    from = to;
  }
  std::vector<std::thread> threads;
  unsigned started = 1;
  try {
    for (; started < n; ++started) threads.emplace_back(SplitPart, std::ref(parts[started]));
  } catch (...) {
    // `started` is the index of the part whose thread failed to start, so it and those after it
    // are done here.
    for (unsigned i = started; i < n; ++i) SplitPart(parts[i]);  // no threads to spare
  }
  SplitPart(parts[0]);
  // The results may be read only after every thread has been joined.
  for (std::thread& t : threads) t.join();
  std::uint64_t total = 0;
  bool ok = true;
  TextLine* previous = nullptr;
  for (Part& part : parts) {
    ok = ok && part.ok;
    if (!part.chunks.empty()) {
      NodeChunk& spare = part.chunks.back();
      // Unused nodes of a part's last chunk go to the free list. This comes before the chunks are
      // moved away below.
      for (std::uint32_t i = part.unusedFrom; i < spare.count; ++i) {
        spare.nodes[i].storage = kFreeNode;
        spare.nodes[i].next = freeNodes_;
        freeNodes_ = &spare.nodes[i];
      }
    }
    for (NodeChunk& chunk : part.chunks) {
      bytesHeld_ += std::uint64_t{chunk.count} * sizeof(TextLine);
      nodeChunks_.push_back(std::move(chunk));
    }
    // Empty parts have no first or last line and must not break the chain.
    if (!part.first) continue;
    total += part.count;
    part.first->previous = previous;
    if (previous) previous->next = part.first;
    else first = part.first;
    previous = part.lastLine;
  }
  if (!ok || total >= 0xFFFFFFFFu) {
    first = last = nullptr;
    return false;
  }
  last = previous;
  last->next = nullptr;
  count = static_cast<std::uint32_t>(total);
  return true;
}

// Only ownership moves, not the nodes or texts, so pointers to the other store's lines stay valid.
// The other store ends up empty.
void LineStore::Absorb(LineStore& other) {
  for (NodeChunk& chunk : other.nodeChunks_) nodeChunks_.push_back(std::move(chunk));
  for (auto& chunk : other.textChunks_) textChunks_.push_back(std::move(chunk));
  for (auto& buffer : other.buffers_) buffers_.push_back(std::move(buffer));
  large_.merge(other.large_);
  while (TextLine* node = other.freeNodes_) {
    other.freeNodes_ = node->next;
    node->next = freeNodes_;
    freeNodes_ = node;
  }
  for (int c = 0; c < kSmallClasses; ++c) {
    while (char* text = other.freeTexts_[c]) {
      // A free block holds the pointer to the next free one in its first bytes, so the old link is
      // read before the new one is written over it.
      std::memcpy(&other.freeTexts_[c], text, sizeof(char*));
      std::memcpy(text, &freeTexts_[c], sizeof(char*));
      freeTexts_[c] = text;
    }
  }
  bytesHeld_ += other.bytesHeld_;
  other.nodeChunks_.clear();
  other.textChunks_.clear();
  other.buffers_.clear();
  // The unused rest of the other store's current text chunk is not handed out any more.
  other.chunkCursor_ = nullptr;
  other.chunkLeft_ = 0;
  other.bytesHeld_ = 0;
}

// Expects a multiple of 16, as RoundCapacity plus 1 gives. The bytes are not cleared.
char* LineStore::AllocText(std::uint32_t blockSize, std::uint8_t& storage) {
  if (blockSize > kSmallLimit) {
    storage = kLarge;
    char* text = static_cast<char*>(std::malloc(blockSize));
    if (!text) return nullptr;
    try {
      large_.insert(text);
    } catch (const std::bad_alloc&) {
      std::free(text);
      return nullptr;
    }
    bytesHeld_ += blockSize;
    return text;
  }
  storage = kSmall;
  // Sizes map to lists by steps of 16: 16 gives 0, 32 gives 1 and 4096 gives 255.
  const std::uint32_t c = blockSize / 16 - 1;
  if (char* text = freeTexts_[c]) {
    std::memcpy(&freeTexts_[c], text, sizeof(char*));
    return text;
  }
  // The rest of the old chunk is given up when the block does not fit.
  if (chunkLeft_ < blockSize) {
    std::unique_ptr<char[]> chunk(new (std::nothrow) char[kTextChunk]);
    if (!chunk) return nullptr;
    chunkCursor_ = chunk.get();
    chunkLeft_ = kTextChunk;
    textChunks_.push_back(std::move(chunk));
    bytesHeld_ += kTextChunk;
  }
  char* text = chunkCursor_;
  chunkCursor_ += blockSize;
  chunkLeft_ -= blockSize;
  return text;
}

void LineStore::FreeText(TextLine* line) {
  if (line->storage == kLarge) {
    bytesHeld_ -= line->capacity + 1;
    large_.erase(line->text);
    std::free(line->text);
  } else if (line->storage == kSmall) {
    // Recovers the block size from the capacity: 31 means a 32-byte block in list 1. A changed
    // capacity would put the block in the wrong list.
    const std::uint32_t c = (line->capacity + 1) / 16 - 1;
    std::memcpy(line->text, &freeTexts_[c], sizeof(char*));
    freeTexts_[c] = line->text;
  }
  // Text in an adopted buffer goes with the buffer.
  line->text = nullptr;
  line->capacity = 0;
  line->storage = kNone;
}

}  // namespace vexal
