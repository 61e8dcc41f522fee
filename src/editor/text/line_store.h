// Where a document's line nodes and their texts live.
//
// Nodes come from chunks with a free list. Texts come from three places: the bytes of a file
// read whole (each line points into the buffer, its line-end byte serving as the spare byte, so
// a read copies nothing), small blocks of 16-byte steps with per-size free lists, and single
// allocations for long lines. Everything is released with the store, so a closed document
// returns all its memory.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "editor/text/file_buffer.h"
#include "editor/text/text_line.h"

namespace vexal {

class LineStore {
 public:
  LineStore() = default;
  ~LineStore();
  LineStore(const LineStore&) = delete;
  LineStore& operator=(const LineStore&) = delete;

  // A node with an empty text of at least `capacity` bytes; null when memory is exhausted.
  TextLine* NewLine(std::uint32_t capacity);
  // `count` nodes in one allocation, without text (for reading whole files).
  TextLine* NewLines(std::uint32_t count);
  void FreeLine(TextLine* line);

  // Gives the line room for `capacity` bytes, keeping its first `keep` bytes; false when memory
  // is exhausted (the line is unchanged).
  bool Reserve(TextLine* line, std::uint32_t capacity, std::uint32_t keep);
  // Turns file bytes into a chain of lines that point into the bytes (kept by the store).
  // A line ends at byte 10; a byte 13 right before it (and a second one before that) is
  // dropped; any other 13 is an ordinary character; a last line without line end is kept.
  // Returns the first line (null for no lines) and sets count and last; false when memory ran out.
  // Large buffers are split in parallel parts.
  bool BuildLines(FileBuffer buffer, TextLine*& first, TextLine*& last, std::uint32_t& count);
  // Takes over everything another store holds (its lines then belong to this one).
  void Absorb(LineStore& other);

  // All bytes the store holds: nodes, text blocks (free ones included) and adopted buffers.
  std::uint64_t BytesHeld() const { return bytesHeld_; }

  static std::uint32_t RoundCapacity(std::uint32_t n);  // 16-byte steps, room for a zero

 private:
  enum Storage : std::uint8_t { kNone = 0, kBuffer, kSmall, kLarge, kFreeNode };
  char* AllocText(std::uint32_t blockSize, std::uint8_t& storage);
  void FreeText(TextLine* line);

  struct NodeChunk {
    std::unique_ptr<TextLine[]> nodes;
    std::uint32_t count = 0;
  };
  struct Part;
  static void SplitPart(Part& part);
  std::vector<NodeChunk> nodeChunks_;
  TextLine* freeNodes_ = nullptr;
  std::vector<std::unique_ptr<char[]>> textChunks_;
  char* chunkCursor_ = nullptr;
  std::size_t chunkLeft_ = 0;
  static constexpr int kSmallClasses = 256;  // 16 .. 4096 bytes
  std::vector<char*> freeTexts_ = std::vector<char*>(kSmallClasses, nullptr);
  std::vector<std::unique_ptr<char[]>> buffers_;
  std::unordered_set<char*> large_;  // long texts, each its own allocation
  std::uint64_t bytesHeld_ = 0;
};

}  // namespace vexal
