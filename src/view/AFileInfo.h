// TAFileInfo: the version information of a program file, read once at construction.
//
// On our platform the version resource is a block the build compiles into the program (view/VersionResource.h);
// the reader finds it by reading the file, takes its translation, and queries each entry under
// "\StringFileInfo\<translation>\<entry>". The file date is the file system's last modification time of the
// file (not the build time of the resource).
//
// Contract: the constructor never throws. A file that cannot be read or carries no version resource gives
// "No file info." in every text field; an entry the resource lacks is empty. aiFileDate is all zero when the
// file's time cannot be read (aiFileDateString and aiFileTimeString are then empty).
#pragma once

#include <string>

#include "base/DateTime.h"

namespace view {

class TAFileInfo {
 public:
  static constexpr const char* kNoFileInfo = "No file info.";

  explicit TAFileInfo(std::string AFileName);

  const std::string& fileName() const { return FsFileName; }
  const std::string& aiCompanyName() const { return FsCompanyName; }
  const std::string& aiFileDescription() const { return FsFileDescription; }
  const std::string& aiFileVersion() const { return FsFileVersion; }
  const std::string& aiInternalName() const { return FsInternalName; }
  const std::string& aiLegalCopyright() const { return FsLegalCopyright; }
  const std::string& aiLegalTrademarks() const { return FsLegalTrademarks; }
  const std::string& aiOriginalFilename() const { return FsOriginalFilename; }
  const std::string& aiProductName() const { return FsProductName; }
  const std::string& aiProductVersion() const { return FsProductVersion; }
  const std::string& aiComments() const { return FsComments; }

  // The file's last modification time (local time).
  const base::DateTime& aiFileDate() const { return fileDate_; }
  std::string aiFileDateString() const;  // "DD.MM.YYYY"
  std::string aiFileTimeString() const;  // "HH:MM:SS"
  // The file version a.b.c.d split: aiVersion "a.b", aiRelease c, aiBuild d. A part that is missing or not a
  // number counts as 0 ("7" gives "7.0", 0, 0; a file without version information "0.0", 0, 0).
  std::string aiVersion() const { return std::to_string(versionPart(0)) + "." + std::to_string(versionPart(1)); }
  int aiRelease() const { return versionPart(2); }
  int aiBuild() const { return versionPart(3); }

 private:
  int versionPart(int index) const;

  std::string FsFileName;
  std::string FsCompanyName;
  std::string FsFileDescription;
  std::string FsFileVersion;
  std::string FsInternalName;
  std::string FsLegalCopyright;
  std::string FsLegalTrademarks;
  std::string FsOriginalFilename;
  std::string FsProductName;
  std::string FsProductVersion;
  std::string FsComments;
  base::DateTime fileDate_;
  bool hasDate_ = false;
};

}  // namespace view
