// TAFileInfo: reading a program file's version resource and modification time.
#include "view/AFileInfo.h"

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/DateText.h"
#include "view/VersionResource.h"

namespace view {

namespace {

// Reads the whole file in binary mode into `out`. It returns false when the file cannot be opened
// or a read error sets badbit; an empty file gives true with an empty string.
bool readWholeFile(const std::string& path, std::string* out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out->assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

// Converts the file_clock time to system_clock and then to local broken-down time. The year and
// month are shifted because std::tm counts years from 1900 and months from 0. On any failure `out`
// is left as it was.
bool modificationTime(const std::string& path, base::DateTime* out) {
  std::error_code ec;
  const auto time = std::filesystem::last_write_time(path, ec);
  if (ec) return false;
  const std::time_t t =
      std::chrono::system_clock::to_time_t(std::chrono::file_clock::to_sys(time));
  std::tm tm{};
  if (!localtime_r(&t, &tm)) return false;
  *out = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
  return true;
}

}  // namespace

// Reads the date first and then the bytes; each step fails on its own, so a file can have a date
// but no resource.
TAFileInfo::TAFileInfo(std::string AFileName) : FsFileName(std::move(AFileName)) {
  hasDate_ = modificationTime(FsFileName, &fileDate_);
  std::string bytes;
  std::optional<VersionResource> resource;
  if (readWholeFile(FsFileName, &bytes)) resource = findVersionResource(bytes);
  struct Entry {
    const char* name;
    std::string* field;
  };
  const Entry entries[] = {
      {"CompanyName", &FsCompanyName},         {"FileDescription", &FsFileDescription},
      {"FileVersion", &FsFileVersion},         {"InternalName", &FsInternalName},
      {"LegalCopyright", &FsLegalCopyright},   {"LegalTrademarks", &FsLegalTrademarks},
      {"OriginalFilename", &FsOriginalFilename}, {"ProductName", &FsProductName},
      {"ProductVersion", &FsProductVersion},   {"Comments", &FsComments},
  };
  if (!resource) {
    for (const Entry& e : entries) *e.field = kNoFileInfo;
    return;
  }
  // For example, language 0x0424 and code page 0x04E2 give translationText "042404e2", so
  // CompanyName is queried as "\StringFileInfo\042404e2\CompanyName".
  const std::string prefix =
      "\\StringFileInfo\\" + translationText(resource->language, resource->codePage) + "\\";
  for (const Entry& e : entries) *e.field = resource->query(prefix + e.name).value_or("");
}

std::string TAFileInfo::aiFileDateString() const { return hasDate_ ? base::formatDate(fileDate_) : std::string(); }

std::string TAFileInfo::aiFileTimeString() const {
  if (!hasDate_) return {};
  const std::string full = base::formatDateTime(fileDate_);  // "DD.MM.YYYY HH:MM:SS"
  // formatDateTime's last eight characters are the time part "HH:MM:SS".
  return full.substr(full.size() - 8);
}

// Skips `index` dots, then reads digits up to the next dot or the end. Any of these give 0: too
// few dots, a non-digit, an empty part, or an overlong number. For example, "7.2.15" with index 2
// gives 15, and with index 3 the dot search fails and gives 0.
int TAFileInfo::versionPart(int index) const {
  std::size_t start = 0;
  for (int i = 0; i < index; ++i) {
    start = FsFileVersion.find('.', start);
    if (start == std::string::npos) return 0;
    ++start;
  }
  int value = 0;
  bool any = false;
  for (std::size_t i = start; i < FsFileVersion.size() && FsFileVersion[i] != '.'; ++i) {
    // Stopping once value exceeds 100000000 keeps value*10+9 under INT_MAX, so the accumulation
    // cannot overflow an int.
    if (FsFileVersion[i] < '0' || FsFileVersion[i] > '9' || value > 100000000) return 0;
    value = value * 10 + (FsFileVersion[i] - '0');
    any = true;
  }
  return any ? value : 0;
}

}  // namespace view
