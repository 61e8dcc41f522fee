// The in-memory form of one CMS file: the admin block, the revision tree and the delta texts.
// Built by the reader, changed by the operations and written back by the writer.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace vexal::cms {

struct CmsSymbol {
  std::string name;
  std::string number;
};

struct CmsLock {
  std::string login;
  std::string number;
};

struct CmsDelta {
  std::string number;
  std::string date;    // year.month.day.hour.minute.second, no leading zeros
  std::string author;
  std::string state;   // empty when none
  std::vector<std::string> branches;  // first deltas of the branches starting here, ascending
  std::string next;    // trunk: next older; branch: next newer; empty when none
  std::string lockedBy;
  bool deleted = false;  // left out by the writer
};

struct CmsDeltaText {
  std::string number;
  std::string log;
  std::string text;    // full text for the head, an edit script otherwise
  bool logAsRead = false;  // written back exactly (no line end added)
};

struct CmsArchive {
  std::string head;           // empty: no revisions
  std::string defaultBranch;  // empty: none
  std::vector<std::string> access;
  std::vector<CmsSymbol> symbols;
  std::vector<CmsLock> locks;
  std::string comment;
  int version = 0;
  int binary = 0;
  std::vector<CmsDelta> deltas;  // in the order read (or to be written)
  std::string description;
  bool descriptionAsRead = false;  // written back exactly
  std::vector<CmsDeltaText> texts;  // in file order

  CmsDelta* Find(const std::string& number);
  const CmsDelta* Find(const std::string& number) const;
  const CmsDeltaText* FindText(const std::string& number) const;
  CmsDeltaText* FindText(const std::string& number);
  void Reindex();  // after deltas or texts change

 private:
  std::map<std::string, size_t> deltaIndex_, textIndex_;
};

// Limits that the reader enforces and the writer therefore checks first.
inline constexpr int kMaxRevisionNumbers = 239;
inline constexpr int kIdentifierBufferBytes = 11950;
inline constexpr size_t kDescriptionBufferBytes = 32760;
inline constexpr size_t kLogBufferBytes = 4096;
inline constexpr size_t kCommentKept = 19;
// The format version the writer writes; a CMS file of a later version is read, never rewritten.
inline constexpr int kCmsWrittenVersion = 2;
// What an unreadable CmsVersion value reads as: a version no writer knows.
inline constexpr int kCmsUnreadableVersion = 1000000000;

}  // namespace vexal::cms
