// TAFileInfo: the version resource found in a file among other bytes, files without one, the translation
// text, the parts of the version number and the file's modification date.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/TempDir.h"
#include "view/AFileInfo.h"
#include "view/VersionResource.h"

namespace {

namespace fs = std::filesystem;

class AFileInfoTest : public ::testing::Test {
 protected:
  AFileInfoTest() : dir_(tmp_.path()) {}
  std::string write(const std::string& name, const std::string& bytes) {
    const std::string path = (dir_ / name).string();
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  testsupport::TempDir tmp_;
  fs::path dir_;
};

const std::vector<std::pair<std::string, std::string>> kEntries = {
    {"CompanyName", "Velaris"},  {"FileDescription", "Osveževanje tabel"}, {"FileVersion", "2.5.17"},
    {"ProductName", "Velaris"},  {"ProductVersion", "2.5"},
};

TEST_F(AFileInfoTest, ReadsTheEntriesOfTheBlockAmongOtherBytes) {
  // A marker without a block in front (as a reader that names the marker would hold) is skipped.
  const std::string junk = std::string("\x7f" "ELF\0\0\1", 7) + view::versionResourceMarker() + std::string(1, '\0') +
                           "not a block" + std::string(300, 'x');
  const std::string path = write("prog", junk + view::encodeVersionResource(0x0424, 0x04E2, kEntries) + "tail");
  view::TAFileInfo info(path);
  EXPECT_EQ(info.fileName(), path);
  EXPECT_EQ(info.aiCompanyName(), "Velaris");
  EXPECT_EQ(info.aiFileDescription(), "Osveževanje tabel");
  EXPECT_EQ(info.aiFileVersion(), "2.5.17");
  EXPECT_EQ(info.aiProductVersion(), "2.5");
  // Entries the resource does not carry are empty, not "No file info.".
  EXPECT_EQ(info.aiLegalCopyright(), "");
  EXPECT_EQ(info.aiComments(), "");
  EXPECT_EQ(info.aiVersion(), "2.5");
  EXPECT_EQ(info.aiRelease(), 17);
  EXPECT_EQ(info.aiBuild(), 0);
}

TEST_F(AFileInfoTest, EntriesOfAnotherTranslationAreNotFound) {
  // The queries use the block's own translation: a value stored under another one is not an answer.
  std::string block = view::encodeVersionResource(0x0409, 0x04E4, {});
  block.pop_back();  // reopen the list of pairs
  block += std::string("\\StringFileInfo\\042404e2\\FileVersion") + '\0' + "9.9" + '\0' + '\0';
  view::TAFileInfo info(write("other", block));
  EXPECT_EQ(info.aiFileVersion(), "");
}

TEST_F(AFileInfoTest, FilesWithoutAResourceSayNoFileInfo) {
  const std::string cases[] = {
      write("plain", "just some bytes"),
      write("truncated", view::encodeVersionResource(0x0424, 0x04E2, kEntries).substr(0, 40)),
      write("empty", ""),
      (dir_ / "missing").string(),
  };
  for (const std::string& path : cases) {
    view::TAFileInfo info(path);
    for (const std::string* f : {&info.aiCompanyName(), &info.aiFileVersion(), &info.aiProductName(),
                                 &info.aiComments(), &info.aiOriginalFilename()})
      EXPECT_EQ(*f, "No file info.") << path;
    EXPECT_EQ(info.aiVersion(), "0.0") << path;
    EXPECT_EQ(info.aiRelease(), 0) << path;
  }
  EXPECT_EQ(view::TAFileInfo((dir_ / "missing").string()).aiFileDateString(), "");
}

TEST(TranslationText, LanguageTimes65536PlusCodePageInLowerHex) {
  const struct {
    unsigned language, codePage;
    const char* text;
  } cases[] = {
      {0x0424, 0x04E2, "042404e2"},  // Slovenian, windows-1250
      {0x0409, 0x04B0, "040904b0"},
      {0x1004, 0x04E2, "100404e2"},  // eight digits already: nothing in front
      {0x0009, 0x04B0, "000904b0"},  // zeros in front up to eight digits
      {0x0000, 0x04B0, "000004b0"},
      {0x0000, 0x0000, "00000000"},
  };
  for (const auto& c : cases) EXPECT_EQ(view::translationText(c.language, c.codePage), c.text);
}

TEST_F(AFileInfoTest, VersionPartsOfUnusualVersions) {
  const struct {
    const char* version;
    const char* v;
    int r, b;
  } cases[] = {{"1.2.3.4", "1.2", 3, 4}, {"10.20.300.4000", "10.20", 300, 4000}, {"7", "7.0", 0, 0},
               {"x.2", "0.2", 0, 0},     {"1..3.9", "1.0", 3, 9},                {"", "0.0", 0, 0},
               {"1.2.3.4.5", "1.2", 3, 4}};
  for (const auto& c : cases) {
    view::TAFileInfo info(write("v", view::encodeVersionResource(0x0424, 0x04E2, {{"FileVersion", c.version}})));
    EXPECT_EQ(info.aiVersion(), c.v) << c.version;
    EXPECT_EQ(info.aiRelease(), c.r) << c.version;
    EXPECT_EQ(info.aiBuild(), c.b) << c.version;
  }
}

TEST_F(AFileInfoTest, FileDateIsTheModificationTime) {
  const std::string path = write("dated", view::encodeVersionResource(0x0424, 0x04E2, kEntries));
  std::tm tm{};
  tm.tm_year = 2023 - 1900;
  tm.tm_mon = 2;  // March
  tm.tm_mday = 7;
  tm.tm_hour = 14;
  tm.tm_min = 5;
  tm.tm_sec = 9;
  tm.tm_isdst = -1;
  const auto when = std::chrono::system_clock::from_time_t(std::mktime(&tm));
  fs::last_write_time(path, std::chrono::file_clock::from_sys(when));
  view::TAFileInfo info(path);
  EXPECT_EQ(info.aiFileDateString(), "07.03.2023");
  EXPECT_EQ(info.aiFileTimeString(), "14:05:09");
  EXPECT_EQ(info.aiFileDate().year, 2023);
}

}  // namespace
