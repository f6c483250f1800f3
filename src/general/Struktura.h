// The structure of a general table: what a structure file (.str, .mst) says about the table in work, the
// parser that turns the file's lines into that state, and the column check against the data dictionary.
//
// A structure file has a head (lines before the first line containing STRUKTURA: TABELA=, KLJUC=, AUTO=) and a
// body (one transferred column per line, comma-separated tokens). docs/structure-files.md describes the format
// for people who write these files by hand.
//
// Contract:
// - razcleniStrukturo parses into a fresh state and replaces the caller's state only when the whole file was
//   read: a file the parser refuses (more than 6 keys or 101 columns, a width or decimals that is not an
//   integer) throws NapakaStrukture naming the file and line, and the previous state stays as it was.
// - A missing table or column is reported by preveriPolje ("  NE OBSTAJA!") through the Ui; parsing goes on
//   and the result is -1.
// - beriStrukturnoDatoteko reads a file as windows-1250, or as UTF-8 / UTF-16 when a byte-order mark says so;
//   it throws NapakaStrukture when the file cannot be read.
// Database errors of the dictionary query (db::Error) reach the caller.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

namespace db {
class Query;
}
namespace dbf {
class TXBase;
}
namespace base {
class Env;
}
namespace core {
class KvtState;
}

namespace general {

// A refused structure file (or one that cannot be read). The message names the file and the line.
class NapakaStrukture : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct tipKljuc {
  std::string imePolja;  // column name
  std::string tipPolja;  // its data type, upper case
};

struct tipKolone {
  std::string imePolja;  // column name, also the DBF field name
  bool update = false;   // compared and updated on refresh
  std::string tipPolja;  // data type, upper case
  int dolzina = 0;       // width in the DBF file
  int decMest = 0;       // decimal places
  int pozOd = 0;         // 1-based start inside the record data
  std::string mKolona;   // identifying column of the referenced table
  std::string mTabela;   // the referenced table, also the name of its transfer file
  // Working objects of a refresh for a column with a reference (a reference slot); the parser leaves them.
  dbf::TXBase* taDBF = nullptr;
  db::Query* quOra = nullptr;
};

// The structure state of the general table in work (held by the main window, overwritten by each parse).
struct Struktura {
  static constexpr int kMaxKljucev = 6;
  static constexpr int kMaxKolon = 101;

  std::string tabela;  // as written after TABELA= (after schema substitution), usually OWNER.TABLE
  std::array<tipKljuc, kMaxKljucev> aKljuc{};
  std::string poljeAuto;  // the column filled by automatic numbering, "" if none
  std::string sekAuto;    // the statement yielding the next number, upper case
  std::array<tipKolone, kMaxKolon> aKolone{};

  void izprazniKljuce() { aKljuc.fill(tipKljuc{}); }
  void izprazniKolone() { aKolone.fill(tipKolone{}); }
  // Entries up to the first empty name.
  int steviloKljucev() const;
  int steviloKolon() const;
};

// The dictionary check of one column of a table (quDyn of the state):
// - with the column "#####" it only prepares the query for the owner and table (table "OWNER.TABLE" carries
//   its own owner) and returns false;
// - otherwise it returns whether the column exists; when it does not and `report` is set it shows
//   owner + "." + table + "  polje: " + column + "  NE OBSTAJA!".
bool preveriPolje(core::KvtState& kvt, const std::string& owner, const std::string& table,
                  const std::string& column, bool report);

// Parses the lines (the memo meDyn as loaded from a file) into `s`. Returns the number of columns, or -1 when a
// dictionary check failed (the state is filled all the same). `imeDatoteke` only names the file in messages.
int razcleniStrukturo(core::KvtState& kvt, const std::vector<std::string>& lines, Struktura& s,
                      const std::string& imeDatoteke = {});

// Reads a structure file as UTF-8 lines (see Contract). The path is resolved without regard to case.
std::vector<std::string> beriStrukturnoDatoteko(base::Env& env, const std::string& path);

// Bytes of a text file as UTF-8 lines: a byte-order mark selects UTF-8, UTF-16 LE or UTF-16 BE, otherwise the
// bytes are windows-1250. Lines end at CR LF, LF or a lone CR.
std::vector<std::string> dekodirajBesedilo(const std::string& bytes);

// `type` occurs in `list` (the original's "is contained in the text" test); an empty type never does.
bool vsebovanV(const std::string& type, const std::string& list);

}  // namespace general
