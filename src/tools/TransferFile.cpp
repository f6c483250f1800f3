// velaris-db transfer-file (see TransferFile.h).
#include "tools/TransferFile.h"

#include <exception>

#include "base/Path.h"
#include "base/Text.h"
#include "core/ADialogs.h"
#include "core/KvtState.h"
#include "core/Ui.h"
#include "core/Zamenjave.h"
#include "dbf/XBase1.h"
#include "general/DbfStruktura.h"
#include "general/Struktura.h"

namespace velaris::tools {

namespace {

// The general layer speaks to a person through the Ui port: here every message goes to the error stream and
// nothing is asked (there is nobody to answer).
class ConsoleUi : public core::Ui {
 public:
  explicit ConsoleUi(std::ostream& err) : err_(err) {}
  void processEvents() override {}
  int messageDlg(const core::MessageDialog& dialog) override {
    say(dialog.text);
    // Every question is printed and answered with core::mrNo, so no dialog waits for an answer.
    return core::mrNo;
  }
  void showMessage(const std::string& text) override { say(text); }
  void showResult(core::TfmResult&) override {}
  void showPage(const std::string&) override {}
  void showLogin(core::LoginDialog&) override {}
  // Both file dialogs return nullopt, as if cancelled.
  std::optional<std::string> openFileDialog(const core::FileDialogRequest&) override { return std::nullopt; }
  std::optional<std::string> saveFileDialog(const core::FileDialogRequest&) override { return std::nullopt; }
  // Counts the messages written through say.
  int said = 0;

 private:
  void say(std::string text) {
    // CR becomes LF and trailing line ends are dropped, so each message gets the "velaris-db: "
    // prefix and ends in exactly one newline.
    for (char& c : text)
      if (c == '\r') c = '\n';
    while (!text.empty() && text.back() == '\n') text.pop_back();
    err_ << "velaris-db: " << text << "\n";
    ++said;
  }
  std::ostream& err_;
};

// Only text is upper-cased, so `end` must be passed in upper case. With ".MST", "a.mst" matches.
bool endsWithNoCase(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && base::upperAscii(text.substr(text.size() - end.size())) == end;
}

}  // namespace

// Exit codes: 2 when the logon fails; 1 when the structure cannot be read or used, or the file
// cannot be created; 0 after the file is written.
int writeTransferFile(const TransferFileRequest& request, std::ostream& out, std::ostream& err) {
  ConsoleUi ui(err);
  core::KvtOptions options;
  options.database.dataDir = request.dataDir;
  core::KvtState kvt(ui, options);
  kvt.osOracle.logonUsername = request.user;
  kvt.osOracle.logonPassword = request.password;
  kvt.osOracle.logonDatabase = request.alias;
  try {
    kvt.osOracle.setConnected(true);
  } catch (const std::exception& e) {
    err << "velaris-db: cannot log on to " << request.alias << " as " << base::upperAscii(request.user) << ": "
        << e.what() << "\n";
    return 2;
  }
  // The password is cleared as soon as the logon has gone through.
  kvt.osOracle.logonPassword.clear();

  general::Struktura s;
  int columns = 0;
  try {
    // Exceptions from reading or parsing the structure file end the run with 1. The parse returns
    // the column count, and a negative count is reported as columns missing from the dictionary.
    const std::vector<std::string> lines = general::beriStrukturnoDatoteko(kvt.env(), request.structureFile);
    columns = general::razcleniStrukturo(kvt, lines, s, request.structureFile);
  } catch (const std::exception& e) {
    err << "velaris-db: " << e.what() << "\n";
    return 1;
  }
  if (columns < 0) {
    err << "velaris-db: " << request.structureFile << ": columns missing from the dictionary of " << request.alias
        << "; no transfer file written\n";
    return 1;
  }
  if (columns == 0) {
    err << "velaris-db: " << request.structureFile << ": the structure names no column\n";
    return 1;
  }

  // A structure file ending in .MST, in any case, gets its field definitions column by column
  // through prirediTipMst. Other files take them from definicijeIzStrukture.
  const bool masterDetail = endsWithNoCase(request.structureFile, ".MST");
  std::vector<general::tipDBFStruktura> defs;
  if (masterDetail) {
    for (int i = 0; i < s.steviloKolon(); ++i) {
      const general::tipKolone& k = s.aKolone[i];
      std::string tip = k.tipPolja;
      // Local copies are handed to prirediTipMst, so s.aKolone itself is not touched by this step.
      int dolz = k.dolzina, dec = k.decMest;
      general::prirediTipMst(tip, dolz, dec);
      defs.push_back({k.imePolja, tip, dolz, dec});
    }
  } else {
    defs = general::definicijeIzStrukture(s);
  }

  // The file is named after the table (without its owner), in the output directory.
  const auto dot = s.tabela.find('.');
  // "OMRA.KA000HED" gives "KA000HED", and a name without '.' is used whole.
  const std::string table = dot == std::string::npos ? s.tabela : s.tabela.substr(dot + 1);
  std::string dir = request.outputDir;
  if (dir.empty()) {
    std::string name;
    // Without an output directory the structure file's folder is used, and "." when that is empty
    // too.
    core::FileDirName(request.structureFile, name, dir);
  }
  if (dir.empty()) dir = ".";
  const std::string path = base::joinPath(dir, table);
  // kreirajDBF gets the path as joined here. When it fails, the run ends with 1 and writes no
  // "created" line.
  if (!general::kreirajDBF(kvt, kvt.taDBF, path, defs, static_cast<int>(defs.size()))) return 1;
  out << "created " << path << ".DBF (" << defs.size() << " fields" << (masterDetail ? ", master/detail" : "")
      << ")\n";
  return 0;
}

}  // namespace velaris::tools
