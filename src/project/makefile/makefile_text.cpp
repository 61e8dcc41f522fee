// Composing the makefile: CFLAGS, CC, OBJS, the libraries, the target with its link line, then
// one rule per source file in the order of the file list.
#include "project/makefile/makefile_text.h"

#include <cstdio>

#include "project/makefile/make_quoting.h"
#include "project/makefile/source_names.h"

namespace vexal::project {
namespace {

// Builds the whole makefile in memory from a project record, the compiler's folder, the make
// folder and the dependency lists. ComposeMakefile walks the file list twice, first to fill OBJS
// and then to write the rules, and RoleOf decides in both passes what a file contributes. Text
// goes through one Writer, which keeps the first quoting problem while composing continues; the
// text is handed out only when no problem remains. The splitting and option functions turn the
// stored settings into single arguments.
struct CompilerOption {
  std::int32_t bit;
  const char* literal;
};
// The bits are tested independently and in this order, so several can apply together. The literals
// are joined without a separator, so each brings its own leading blank.
constexpr CompilerOption kAlignmentAndRest[] = {
    {kAssemblyListing, " -S "}, {kAllWarnings, " -A "},  {kAlign1, " -Zp1 "},
    {kAlign2, " -Zp2 "},        {kAlign4, " -Zp4 "},     {kAlign8, " -Zp8 "},
    {kAlign16, " -Zp16 "},      {kIntermediateLanguage, " -z "}, {kPentiumPro, " -p6"},
};

struct FortranOption {
  std::int32_t bit;
  char letter;
};
constexpr FortranOption kFortranOptions[] = {{1, 'u'}, {2, 'U'}, {4, 'R'}, {8, 'r'},
                                             {16, 'a'}, {32, 'c'}, {64, 'g'}, {128, 'C'}};

// The first resource file of the list decides: an "rc" is compiled, a "res" is taken as it is.
struct ResourcePlan {
  // Index into the project's file list; empty when no file supplies resources.
  std::optional<std::size_t> first;
  bool precompiled = false;
};

// Files with a processor of their own are passed over, since their own rule builds them. With
// "a.rc" (has a processor), "b.res" and "c.rc", the plan is index 1, precompiled, and "c.rc" is
// ignored.
ResourcePlan PlanResources(const ProjectRecord& p) {
  ResourcePlan plan;
  const auto& files = p.stored.data.files;
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string type = FileType(files[i].name);
    if (ProcessorFor(p, files[i].name)) continue;
    if (type == "rc" || type == "res") {
      plan.first = i;
      plan.precompiled = type == "res";
      break;
    }
  }
  return plan;
}

// Writes text or records the first problem; everything after a problem is dropped.
class Writer {
 public:
  void Put(const std::string& text) { out_ += text; }
  // `t` when usable, else records its problem and returns "".
  std::string Use(const MakeText& t) {
    // Only the first problem is kept, because later ones may just follow from it.
    if (!t.ok() && problem_.empty()) problem_ = entry_.empty() ? t.problem : "In the file " + entry_ + ": " + t.problem;
    // A refused text is empty, so callers can go on joining strings without checking;
    // ComposeMakefile drops the result at the end.
    return t.text;
  }
  std::string& text() { return out_; }
  void About(const std::string& entry) { entry_ = entry; }
  const std::string& problem() const { return problem_; }

 private:
  std::string out_;
  std::string problem_;
  std::string entry_;  // the file being written, named in a problem
};

// A name in OBJS is both a prerequisite and an argument of the link command.
MakeText ObjectListItem(const std::string& path, const std::string& makeDir) {
  // Plain means that neither the rule form nor the argument form changes the name. The empty make
  // folder keeps RulePath from trying a relative path, so the name is judged as it stands.
  auto plain = [](const std::string& s) {
    MakeText r = RulePath(s, "");
    MakeText a = AssignedArgument(s);
    return r.ok() && a.ok() && r.text == s && a.text == s;
  };
  if (plain(path)) return {path, {}};
  // The relative form may drop the folder that caused the trouble: "C:\My Prj\x.res" seen from
  // "C:\My Prj\make" becomes "..\x.res", which is plain.
  if (std::string rel = RelativePath(path, makeDir); !rel.empty() && plain(rel)) return {rel, {}};
  return {{}, "The name '" + path + "' cannot be written into the makefile: make cannot list it among the objects"};
}

// A list of arguments in a variable definition; left as written when nothing needs quoting.
std::string AssignedList(Writer& w, const std::string& text) {
  auto words = SplitArguments(text);
  std::string joined;
  bool same = true;
  for (const auto& word : words) {
    std::string q = w.Use(AssignedArgument(word));
    same = same && q == word;
    joined += (joined.empty() ? "" : " ") + q;
  }
  // Returning the original text keeps the user's spacing. Any quote in it forces the rebuilt list,
  // because SplitArguments removes quotes and AssignedArgument puts them back only where needed.
  return same && text.find('"') == std::string::npos ? text : joined;
}

}  // namespace

// The base name alone is enough for a match, so files of the same name in different folders share
// the first such processor. The pointer refers into the project's list and is invalid once that
// list changes.
const FileProcessorEntry* ProcessorFor(const ProjectRecord& p, const std::string& entry) {
  std::string source = SourcePath(p.stored.state.sourcesDir, entry), base = BaseName(entry);
  for (const auto& fp : p.stored.state.fileProcessors)
    if (EqualNoCase(fp.input, source) || EqualNoCase(fp.input, base) || EqualNoCase(BaseName(fp.input), base)) return &fp;
  return nullptr;
}

SourceRole RoleOf(const ProjectRecord& p, const std::string& entry) {
  // A processor outranks the file type, so even a "c" file is then no longer compiled by the
  // standard rule.
  if (ProcessorFor(p, entry)) return SourceRole::Processed;
  std::string type = FileType(entry);
  if (type == "c") return SourceRole::Compiled;
  if (type == "asm" || type == "f") return SourceRole::AsmOrFortran;
  if (type == "obj") return SourceRole::Object;
  if (type == "rc") return SourceRole::ResourceScript;
  if (type == "res") return SourceRole::CompiledResources;
  if (type == "def" || type == "h") return SourceRole::Ignored;
  return SourceRole::Unknown;
}

bool NeedsDependencies(const ProjectRecord& p, std::size_t index) {
  // An index outside the file list throws std::out_of_range.
  const auto& entry = p.stored.data.files.at(index).name;
  switch (RoleOf(p, entry)) {
    case SourceRole::Compiled: return true;
    case SourceRole::ResourceScript: {
      ResourcePlan plan = PlanResources(p);
      // An empty plan equals no index, so this is false when nothing supplies resources. Only the
      // script that gets a resource rule in ComposeMakefile needs dependencies.
      return plan.first == index && !plan.precompiled;
    }
    default: return false;
  }
}

std::vector<std::string> SplitArguments(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  // `any` records that a word has begun even if it holds no characters, so "" yields an empty
  // argument while repeated blanks yield nothing.
  bool inQuotes = false, any = false;
  for (char c : text) {
    if (c == '"') {
      // Quotes may open in the middle of a word: -L"a b" c gives "-La b" and "c". An unclosed
      // quote runs to the end of the text.
      inQuotes = !inQuotes;
      any = true;
    } else if ((c == ' ' || c == '\t') && !inQuotes) {
      if (any) words.push_back(word);
      word.clear();
      any = false;
    } else {
      word += c;
      any = true;
    }
  }
  if (any) words.push_back(word);
  return words;
}

// Empty parts are dropped, so "a;;b;" gives "a" and "b". Blanks around a part stay unless blank is
// itself a separator.
static std::vector<std::string> SplitAt(const std::string& text, const std::string& separators) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text) {
    if (separators.find(c) != std::string::npos) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

std::vector<std::string> SplitIncludes(const std::string& text) { return SplitAt(text, ";"); }

std::vector<std::string> SplitDefines(const std::string& text) {
  // The strongest separator present is the only one used, which lets a value hold the weaker ones:
  // "A=1,2;B" gives "A=1,2" and "B", and "A=x y,B" gives "A=x y" and "B".
  if (text.find(';') != std::string::npos) return SplitAt(text, ";");
  if (text.find(',') != std::string::npos) return SplitAt(text, ",");
  return SplitAt(text, " \t");
}

std::string CompilerOptions(std::int32_t f) {
  std::string o;
  if (f & kOptimize) o += " -O ";
  if (f & kBrowseInfo) o += " -x ";
  // These three exclude each other and the most detailed wins: with kStackTraceLines and
  // kDebugInfo both set, only -g4 is written.
  if (f & kStackTraceLines) o += " -g4 ";
  else if (f & kStackTrace) o += " -g3 ";
  else if (f & kDebugInfo) o += " -g2 ";
  for (const auto& option : kAlignmentAndRest)
    if (f & option.bit) o += option.literal;
  return o;
}

// Each set bit adds one letter in table order: 5 is 1 + 4 and gives " -u -R".
std::string FortranOptions(std::int32_t f) {
  std::string o;
  for (const auto& option : kFortranOptions)
    if (f & option.bit) o += std::string(" -") + option.letter;
  return o;
}

// `in.dependencies` runs parallel to the file list, so both must keep the same order. Notices do
// not stop the makefile; a problem leaves `text` empty.
ComposedMakefile ComposeMakefile(const ProjectRecord& p, const MakefileInputs& in) {
  const ProjectState& s = p.stored.state;
  const auto& files = p.stored.data.files;
  const std::string& root = in.compilerRoot;
  ComposedMakefile result;
  Writer w;
  auto includes = SplitIncludes(s.includes);
  bool fortran = false;
  for (const auto& f : files) fortran = fortran || FileType(f.name) == "f";

  w.Put("# Vexal Makefile for project " + s.name + "\n");
  std::string cflags;
  // Prefix and folder are quoted together as one argument: "C:\my inc" becomes "-IC:\my inc"
  // inside one pair of quotes.
  for (const auto& folder : includes) cflags += w.Use(AssignedArgument("-I" + folder)) + " ";
  for (const auto& define : SplitDefines(s.defines)) cflags += w.Use(AssignedArgument("-D" + define)) + " ";
  w.Put("CFLAGS=" + cflags + CompilerOptions(s.compilerFlags) + "\n");
  w.Put("CC=" + w.Use(AssignedArgument(root + "\\bin\\ocm.exe")) + "\n");

  ResourcePlan resources = PlanResources(p);
  bool anyResources = resources.first.has_value();
  w.Put("OBJS=\\\n");
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& entry = files[i].name;
    w.About(entry);
    std::string item;
    switch (RoleOf(p, entry)) {
      case SourceRole::Compiled:
      case SourceRole::AsmOrFortran: item = ObjectName(entry); break;
      case SourceRole::Object: item = BaseName(entry); break;
      case SourceRole::ResourceScript:
      case SourceRole::CompiledResources:
        // Only the file chosen by PlanResources is linked. A script contributes the .res its rule
        // builds, a ready .res is taken from the sources folder, and further resource files only
        // cause a notice.
        if (resources.first == i)
          item = resources.precompiled ? SourcePath(s.sourcesDir, entry) : LowerAscii(WithExtension(entry, ".res"));
        else
          result.notices.push_back("You have already defined resources for this project.\n" + entry + " will be ignored");
        break;
      default: break;
    }
    // Headers and .def files leave the item empty and add no line to OBJS.
    if (item.empty()) continue;
    item = w.Use(ObjectListItem(item, in.makeDir));
    // When the files after this one add nothing, the list ends in a continuation. The line break
    // that starts the next section then supplies an empty line, which closes the definition.
    w.Put("\t" + item + (i + 1 < files.size() ? " \\\n" : "\n"));
  }
  // Problems from here to the rules concern the project, so they must not name the last file of
  // the list.
  w.About("");

  if (fortran) w.Put("\nFFLAGS=" + FortranOptions(s.fortranFlags) + "\n");
  w.Put("\nLIBS=" + AssignedList(w, s.libraries) + "\n");

  TargetKind kind = p.kind();
  std::string target = s.exe;
  if (kind == TargetKind::StaticLibrary) target = WithExtension(target, ".lib");
  // The same path is needed in two forms: make's escaping for the rule, where it may become
  // relative, and command line quoting for the link step.
  std::string targetText = w.Use(RulePath(target, in.makeDir));
  std::string targetArgument = w.Use(RecipeArgument(target));
  // Naming the Makefile as a prerequisite relinks the target when options or the file list change.
  w.Put("\n" + targetText + ":\t$(OBJS) Makefile\n");
  if (kind == TargetKind::StaticLibrary) {
    w.Put("\t" + w.Use(RecipeArgument(root + "\\bin\\ocmlib")) + " " + w.Use(RecipeArgument("/OUT:" + target)) +
          " $(OBJS)\n");
  } else {
    std::string options;
    if (s.compilerFlags & kLinkWithoutDebugInfo) options += " -s";
    if (kind == TargetKind::Dll) {
      options += " -dll";
      // An entry name is passed only when it differs from "LibMain"; empty means the same as that
      // name.
      if (!p.entryName.empty() && p.entryName != "LibMain") options += " -entry " + w.Use(RecipeArgument(p.entryName));
    } else if (kind == TargetKind::Console) {
      options += " -subsystem console";
    } else {
      options += " -subsystem windows";
      if (!anyResources) result.notices.push_back("Windows program but no resources defined?");
    }
    auto dot = target.find_last_of('.');
    // The last dot must belong to the file name: "C:\out\app.exe" gives "C:\out\app.map", but in
    // "C:\v1.2\app" a backslash follows the dot and no map option is written.
    if ((s.compilerFlags & kMapFile) && dot != std::string::npos && target.find('\\', dot) == std::string::npos)
      options += " -map " + w.Use(RecipeArgument(target.substr(0, dot) + ".map"));
    if (!s.linkerArgs.empty()) {
      std::string args;
      // The words are split and quoted one by one, so an argument with blanks stays one argument
      // and "$" reaches the linker.
      for (const auto& word : SplitArguments(s.linkerArgs)) args += " " + w.Use(RecipeArgument(word));
      options += args;
    }
    w.Put("\t" + w.Use(RecipeArgument(root + "\\bin\\ocmlnk")) + " " + options + " -o " + targetArgument +
          " $(OBJS) $(LIBS)\n");
  }

  auto dependencyLines = [&](std::size_t i) {
    // A file without a dependency list adds no lines, which leaves its macro empty but still
    // defined.
    if (i < in.dependencies.size() && in.dependencies[i])
      for (const auto& line : *in.dependencies[i]) w.Put("\t" + w.Use(RulePath(line, in.makeDir)) + "\\\n");
  };
  auto compileLine = [&](const std::string& type, const std::string& source) {
    std::string arg = w.Use(RecipeArgument(source));
    w.Put(type == "f" ? "\t$(F2C) $(FFLAGS) " + arg + "\n" : "\t$(CC) -c $(CFLAGS) " + arg + "\n");
  };
  for (std::size_t i = 0; i < files.size(); ++i) {
    const std::string& entry = files[i].name;
    w.About(entry);
    std::string type = FileType(entry), source = SourcePath(s.sourcesDir, entry);
    std::string base = BaseName(entry), macro = DependencyMacroName(entry);
    switch (RoleOf(p, entry)) {
      case SourceRole::Processed: {
        // RoleOf returns Processed only when ProcessorFor finds an entry, so the pointer cannot be
        // null here.
        const FileProcessorEntry& fp = *ProcessorFor(p, entry);
        w.Put(w.Use(RulePath(LowerAscii(fp.output), in.makeDir)) + ":\t" + w.Use(RulePath(LowerAscii(fp.input), in.makeDir)) +
              "\n\t" + w.Use(RecipeCommand(LowerAscii(fp.command))) + "\n");
        break;
      }
      case SourceRole::ResourceScript: {
        if (resources.first != i || resources.precompiled) break;
        std::string res = WithExtension(entry, ".res");
        // The macro opens with a continuation and each dependency line ends in one, so the line
        // break before the rule is what closes it. Without that break the rule would become part
        // of the macro's value.
        w.Put("\n# Build " + res + "\n" + macro + "=\\\n");
        dependencyLines(i);
        w.Put("\n" + w.Use(RulePath(LowerAscii(res), in.makeDir)) + ":\t$(" + macro + ") " +
              w.Use(RulePath(source, in.makeDir)) + "\n");
        std::string line = "\tocmrc " + w.Use(RecipeArgument("-I" + s.sourcesDir)) + " ";
        // The sources folder comes first, then the project's include folders in their stored
        // order, each as a separate argument.
        for (const auto& folder : includes) line += w.Use(RecipeArgument("-I" + folder)) + " ";
        w.Put(line + " " + w.Use(RecipeArgument(source)) + "\n");
        break;
      }
      case SourceRole::AsmOrFortran:
        w.Put("\n" + w.Use(RulePath(ObjectName(entry), in.makeDir)) + ": " + w.Use(RulePath(source, in.makeDir)) + "\n");
        compileLine(type, source);
        break;
      case SourceRole::Unknown:
        // Composing goes on, but the first unknown file is the one reported, and it takes
        // precedence over any quoting problem.
        if (result.problem.empty()) result.problem = "I do not know how to handle " + entry;
        break;
      case SourceRole::Compiled:
        w.Put("\n# Build " + base + "\n" + macro + "=\\\n");
        dependencyLines(i);
        // The source is listed beside the macro, so the object still depends on it when no
        // dependencies were found.
        w.Put("\n" + w.Use(RulePath(ObjectName(entry), in.makeDir)) + ": $(" + macro + ") " +
              w.Use(RulePath(source, in.makeDir)) + "\n");
        compileLine(type, source);
        break;
      default: break;
    }
  }
  w.Put("\n");
  if (result.problem.empty()) result.problem = w.problem();
  // A partly written makefile never leaves this function: with any problem recorded, `text` stays
  // empty.
  if (result.problem.empty()) result.text = std::move(w.text());
  return result;
}

}  // namespace vexal::project
