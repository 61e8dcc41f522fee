// Node chunks, small text blocks and adopted file buffers of one document; see line_store.h.
#include "editor/text/line_store.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>

namespace vexal {

namespace {
constexpr std::uint32_t kNodesPerChunk = 1024;
constexpr std::size_t kTextChunk = 64 * 1024;
constexpr std::uint32_t kSmallLimit = 4096;  // block sizes up to this come from the free lists
}  // namespace

LineStore::~LineStore() {
  // Long texts are single allocations; every other byte goes with the chunks.
  for (NodeChunk& chunk : nodeChunks_)
    for (std::uint32_t i = 0; i < chunk.count; ++i)
      if (chunk.nodes[i].storage == kLarge) std::free(chunk.nodes[i].text);
}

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
  nodeChunks_.push_back(std::move(chunk));
  bytesHeld_ += std::uint64_t{count} * sizeof(TextLine);
  return nodes;
}

TextLine* LineStore::NewLine(std::uint32_t capacity) {
  if (!freeNodes_) {
    TextLine* nodes = NewLines(kNodesPerChunk);
    if (!nodes) return nullptr;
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
  freeNodes_ = line->next;
  *line = TextLine{};
  line->text = text;
  line->capacity = block - 1;
  line->storage = storage;
  return line;
}

void LineStore::FreeLine(TextLine* line) {
  FreeText(line);
  *line = TextLine{};
  line->storage = kFreeNode;
  line->next = freeNodes_;
  freeNodes_ = line;
}

bool LineStore::Reserve(TextLine* line, std::uint32_t capacity, std::uint32_t keep) {
  if (capacity <= line->capacity) return true;
  if (capacity > 0xFFFFFFF0u) return false;
  const std::uint32_t block = RoundCapacity(capacity) + 1;
  std::uint8_t storage = kNone;
  char* text = AllocText(block, storage);
  if (!text) return false;
  if (keep) std::memcpy(text, line->text, keep);
  FreeText(line);
  line->text = text;
  line->capacity = block - 1;
  line->storage = storage;
  return true;
}

bool LineStore::BuildLines(std::string bytes, TextLine*& first, TextLine*& last, std::uint32_t& count) {
  first = last = nullptr;
  count = 0;
  const std::size_t size = bytes.size();
  if (size == 0) return true;
  std::uint64_t lines = 0;
  for (const char* p = bytes.data(); (p = static_cast<const char*>(std::memchr(p, '\n', bytes.data() + size - p)));
       ++p)
    ++lines;
  if (bytes.back() != '\n') ++lines;  // the last line has no line end
  if (lines >= 0xFFFFFFFFu) return false;
  try {
    bytes.push_back('\0');  // the spare byte of an unterminated last line
    buffers_.push_back(std::make_unique<std::string>(std::move(bytes)));
  } catch (const std::bad_alloc&) {
    return false;
  }
  const std::string& kept = *buffers_.back();
  bytesHeld_ += kept.capacity() + 1;
  TextLine* nodes = NewLines(static_cast<std::uint32_t>(lines));
  if (!nodes) return false;
  char* base = buffers_.back()->data();
  const char* end = base + size;
  char* p = base;
  for (std::uint64_t i = 0; i < lines; ++i) {
    char* nl = static_cast<char*>(std::memchr(p, '\n', end - p));
    char* stop = nl ? nl : base + size;
    char* textEnd = stop;
    if (nl) {
      if (textEnd > p && textEnd[-1] == '\r') --textEnd;
      if (textEnd > p && textEnd[-1] == '\r') --textEnd;
    }
    const std::uint64_t length = static_cast<std::uint64_t>(textEnd - p);
    if (length > 0xFFFFFFF0u) return false;
    TextLine& line = nodes[i];
    line.text = p;
    line.length = line.capacity = static_cast<std::uint32_t>(length);
    line.storage = kBuffer;
    line.next = i + 1 < lines ? &nodes[i + 1] : nullptr;
    line.previous = i > 0 ? &nodes[i - 1] : nullptr;
    p = stop + 1;
  }
  first = nodes;
  last = &nodes[lines - 1];
  count = static_cast<std::uint32_t>(lines);
  return true;
}

void LineStore::Absorb(LineStore& other) {
  for (NodeChunk& chunk : other.nodeChunks_) nodeChunks_.push_back(std::move(chunk));
  for (auto& chunk : other.textChunks_) textChunks_.push_back(std::move(chunk));
  for (auto& buffer : other.buffers_) buffers_.push_back(std::move(buffer));
  while (TextLine* node = other.freeNodes_) {
    other.freeNodes_ = node->next;
    node->next = freeNodes_;
    freeNodes_ = node;
  }
  for (int c = 0; c < kSmallClasses; ++c) {
    while (char* text = other.freeTexts_[c]) {
      std::memcpy(&other.freeTexts_[c], text, sizeof(char*));
      std::memcpy(text, &freeTexts_[c], sizeof(char*));
      freeTexts_[c] = text;
    }
  }
  bytesHeld_ += other.bytesHeld_;
  other.nodeChunks_.clear();
  other.textChunks_.clear();
  other.buffers_.clear();
  other.chunkCursor_ = nullptr;
  other.chunkLeft_ = 0;
  other.bytesHeld_ = 0;
}

char* LineStore::AllocText(std::uint32_t blockSize, std::uint8_t& storage) {
  if (blockSize > kSmallLimit) {
    storage = kLarge;
    bytesHeld_ += blockSize;
    return static_cast<char*>(std::malloc(blockSize));
  }
  storage = kSmall;
  const std::uint32_t c = blockSize / 16 - 1;
  if (char* text = freeTexts_[c]) {
    std::memcpy(&freeTexts_[c], text, sizeof(char*));
    return text;
  }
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
    std::free(line->text);
  } else if (line->storage == kSmall) {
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
