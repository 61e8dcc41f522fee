// The preferences dialog's boxes and the options they stand for; see preferences_form.h.
#include "cms/versions/preferences_form.h"

#include "cms/ops/cms_names.h"
#include "cms/versions/versions_project.h"

namespace vexal::cms {

namespace {

// Translates between option bit masks and check boxes in both directions. Filling the form tests
// one bit per box; applying it checks the folder first, then sets or clears the same bits on a
// copy and assigns that copy last. An empty stored folder stands for the default, which is shown
// in full and turned back into an empty one if accepted unchanged.
constexpr int kUsersOptionCaseSensitive = 0x01;

bool Has(int options, int bit) { return (options & bit) != 0; }

// With options 0x28 and bit 0x08, off gives 0x20 and on leaves 0x28.
int WithBit(int options, int bit, bool on) { return on ? (options | bit) : (options & ~bit); }

std::string Trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(" \t");
  if (first == std::string::npos) return {};
  // A non-blank character is known to exist here, so the backward search cannot return npos.
  return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// Leaves the project's own cmsDirectory empty, which makes CmsDirectoryOf derive the folder.
std::string DefaultCmsDirectory(const std::string& projectDirectory) {
  VersionsProject p;
  p.directory = projectDirectory;
  return CmsDirectoryOf(p);
}

}  // namespace

PreferencesForm PreferencesFormFor(const CmsPreferences& p, const std::string& projectDirectory) {
  PreferencesForm f;
  f.getLock = Has(p.getOptions, kGetOptionLock);
  f.getQuiet = Has(p.getOptions, kGetOptionQuiet);
  f.getOverwrite = Has(p.getOptions, kGetOptionOverwrite);
  f.putKeep = Has(p.putOptions, kPutOptionKeep);
  f.putQuiet = Has(p.putOptions, kPutOptionQuiet);
  f.putLock = Has(p.putOptions, kPutOptionLock);
  f.readOnly = Has(p.fileOptions, kFileOptionReadOnly);
  f.useLogin = Has(p.lockOptions, kLockOptionUse);
  // The box is the opposite of the bit, so applying the form must negate it again.
  f.caseUnsensitive = !Has(p.usersOptions, kUsersOptionCaseSensitive);
  f.cmsDirectory = p.cmsDirectory.empty() ? DefaultCmsDirectory(projectDirectory) : p.cmsDirectory;
  return f;
}

bool ApplyPreferencesForm(const PreferencesForm& f, const std::string& projectDirectory, CmsPreferences& p,
                          std::string& refusal) {
  const std::string directory = Trimmed(f.cmsDirectory);
  if (directory.empty()) {
    refusal = "Please give the CMS directory";
    return false;
  }
  if (SameDirectory(directory, projectDirectory)) {
    refusal = "Cms directory should be different from current directory";
    return false;
  }
  CmsPreferences out = p;
  out.getOptions = WithBit(out.getOptions, kGetOptionLock, f.getLock);
  out.getOptions = WithBit(out.getOptions, kGetOptionQuiet, f.getQuiet);
  out.getOptions = WithBit(out.getOptions, kGetOptionOverwrite, f.getOverwrite);
  out.putOptions = WithBit(out.putOptions, kPutOptionKeep, f.putKeep);
  out.putOptions = WithBit(out.putOptions, kPutOptionQuiet, f.putQuiet);
  out.putOptions = WithBit(out.putOptions, kPutOptionLock, f.putLock);
  out.fileOptions = WithBit(out.fileOptions, kFileOptionReadOnly, f.readOnly);
  out.lockOptions = WithBit(out.lockOptions, kLockOptionUse, f.useLogin);
  out.usersOptions = WithBit(out.usersOptions, kUsersOptionCaseSensitive, !f.caseUnsensitive);
  // Both conditions are needed: a folder that was stored explicitly stays stored even when it
  // equals the default.
  const bool keepsDefault = p.cmsDirectory.empty() && SameDirectory(directory, DefaultCmsDirectory(projectDirectory));
  out.cmsDirectory = keepsDefault ? std::string() : directory;
  p = out;
  return true;
}

}  // namespace vexal::cms
