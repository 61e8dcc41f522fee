// The CMS file writer; see cms_writer.h.
#include "cms/archive/cms_writer.h"

#include <functional>
#include <set>

#include "cms/archive/cms_reader.h"
#include "cms/archive/diagnostics.h"
#include "cms/archive/line_ends.h"
#include "cms/archive/revision_number.h"

namespace vexal::cms {

namespace {

void AppendEscaped(std::string& out, std::string_view text) {
  size_t pos = 0;
  while (pos < text.size()) {
    size_t at = text.find('@', pos);
    if (at == std::string_view::npos) {
      out.append(text.substr(pos));
      break;
    }
    out.append(text.substr(pos, at + 1 - pos));
    out += '@';
    pos = at + 1;
  }
}

// A text as it will read back: with a line end added unless kept as read.
size_t StoredLength(const std::string& text, bool asRead) {
  return text.size() + (!asRead && !text.empty() && text.back() != '\n' ? 1 : 0);
}

void Walk(const CmsArchive& a, const std::string& number, const std::function<void(const CmsDelta&)>& visit) {
  // Iterative, in the order delta, next subtree, branch subtrees.
  std::vector<std::string> stack{number};
  std::set<std::string> done;
  while (!stack.empty()) {
    std::string n = stack.back();
    stack.pop_back();
    const CmsDelta* d = a.Find(n);
    if (!d || !done.insert(n).second) continue;
    visit(*d);
    for (auto it = d->branches.rbegin(); it != d->branches.rend(); ++it) stack.push_back(*it);
    if (!d->next.empty()) stack.push_back(d->next);
  }
}

}  // namespace

std::string CheckWritable(const CmsArchive& a) {
  std::set<std::string> numbers;
  size_t identifierBytes = 0;
  std::string problem;
  auto number = [&](const std::string& n) {
    if (n.empty()) return;
    if (!IsWellFormedNumber(n) && problem.empty()) problem = "Incorrect revision number: " + n;
    if (numbers.insert(n).second) identifierBytes += n.size() + 1;
  };
  auto ident = [&](const std::string& text, const char* what) {
    if (!IsCmsIdentifier(text) && problem.empty())
      problem = std::string(what) + " \"" + text +
                "\" cannot be stored: it must start with a letter and hold only letters, digits and "
                "the characters !\"#%&'()*+-/<=>?[\\]^_{}~|`";
    identifierBytes += text.size() + 1;
  };
  number(a.head);
  number(a.defaultBranch);
  for (const auto& login : a.access) ident(login, "Login");
  for (const auto& s : a.symbols) {
    ident(s.name, "Symbolic name");
    number(s.number);
  }
  for (const auto& l : a.locks) {
    ident(l.login, "Login");
    number(l.number);
  }
  int written = 0;
  Walk(a, a.head, [&](const CmsDelta& d) {
    if (d.deleted) return;
    ++written;
    number(d.number);
    ident(d.author, "Author");
    if (!d.state.empty()) ident(d.state, "State");
    for (const auto& b : d.branches) number(b);
    number(d.next);
    if (CountFields(d.date) != 6 && problem.empty()) problem = "Incorrect date " + d.date;
  });
  if (!problem.empty()) return problem;
  if (a.version > kCmsWrittenVersion)
    return "This CMS file has the format version " + std::to_string(a.version) + ", newer than this program writes (" +
           std::to_string(kCmsWrittenVersion) + "); it is not rewritten";
  if (a.binary < 0) return "Incorrect binary flag " + std::to_string(a.binary);
  if (numbers.size() > static_cast<size_t>(kMaxRevisionNumbers))
    return "A CMS file holds at most 239 revision numbers; this change would need " +
           std::to_string(numbers.size());
  if (identifierBytes > static_cast<size_t>(kIdentifierBufferBytes))
    return "The names and numbers of this CMS file would take " + std::to_string(identifierBytes) +
           " bytes; a CMS file holds at most 11950";
  if (StoredLength(a.description, a.descriptionAsRead) > kDescriptionBufferBytes - 1)
    return "The description is too long: at most " + std::to_string(kDescriptionBufferBytes - 2) + " characters";
  for (const auto& t : a.texts)
    if (StoredLength(t.log, t.logAsRead) > kLogBufferBytes - 1)
      return "The log of revision " + t.number + " is too long: at most " + std::to_string(kLogBufferBytes - 2) +
             " characters";
  (void)written;
  return {};
}

std::string FormatCmsArchive(const CmsArchive& a) {
  std::string o;
  o += "This is a CMS file. Do NOT edit!\n";
  o += "Head     " + a.head;
  o += ";\nBranch   " + a.defaultBranch;
  o += ";\nAccess  ";
  if (a.access.empty()) o += " ";
  for (const auto& login : a.access) o += " " + login;
  o += ";\nRevNames ";
  if (a.symbols.empty()) o += " ";
  for (const auto& s : a.symbols) o += " " + s.name + ":" + s.number;
  o += ";\nLocks   ";
  if (a.locks.empty()) o += " ";
  for (const auto& l : a.locks) o += " " + l.login + ":" + l.number;
  o += ";\nCmsVersion 2;\n";
  o += "Binary " + std::to_string(a.binary) + ";\n\n";
  Walk(a, a.head, [&](const CmsDelta& d) {
    if (d.deleted) return;
    o += "\n" + d.number + "\n";
    o += "Date     " + d.date + ";\n  Author " + d.author + ";\n  State " + d.state;
    o += ";\nBranches     \n";
    if (d.branches.empty()) o += " ";
    for (const auto& b : d.branches) o += " " + b;
    o += ";\nNext     " + d.next + ";\n";
  });
  o += "\n\nDescription\n@";
  AppendEscaped(o, a.description);
  if (!a.descriptionAsRead && !a.description.empty() && a.description.back() != '\n') o += "\n";
  o += "@\n\n";
  for (const auto& t : a.texts) {
    o += "\n\n" + t.number + "\nLog\n@";
    AppendEscaped(o, t.log);
    if (!t.logAsRead && !t.log.empty() && t.log.back() != '\n') o += "\n";
    o += "@\nText\n@";
    AppendEscaped(o, t.text);
    o += "@\n";
  }
  return LogicalToDisk(o);
}

bool RenderCmsArchive(const CmsArchive& archive, std::string& bytes, std::string& error) {
  error = CheckWritable(archive);
  if (!error.empty()) return false;
  bytes = FormatCmsArchive(archive);
  CmsArchive back;
  CmsDiagnostics diag;
  // Whatever the reader would say about the new file (a notice included) refuses it, and what
  // it reads must write again to the same bytes.
  if (!ReadCmsArchive(bytes, "the new CMS file", back, diag) || !diag.messages.empty() ||
      FormatCmsArchive(back) != bytes) {
    std::string why = diag.FirstError();
    for (const auto& m : diag.messages)
      if (why.empty()) why = m.text;
    if (why.empty()) why = "it reads back differently";
    error = "The new CMS file would not read back (" + why + "); nothing was written";
    return false;
  }
  return true;
}

void OrderTextsByTree(CmsArchive& a) {
  std::vector<CmsDeltaText> ordered;
  std::set<std::string> placed;
  Walk(a, a.head, [&](const CmsDelta& d) {
    if (d.deleted) return;
    if (CmsDeltaText* t = a.FindText(d.number))
      if (placed.insert(d.number).second) ordered.push_back(*t);
  });
  a.texts = std::move(ordered);
  a.Reindex();
}

}  // namespace vexal::cms
