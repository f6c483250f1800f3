// The DBF layout of a transfer file, derived from a table's columns: a first field POPRAVI (C1, "*" marks a
// record that may be written), then one field per column named as the column. Every value travels as text:
// numbers and dates become character fields wide enough for their text, long texts memo-type fields.
//
// Contract:
// - prirediTip / prirediTipMst map a dictionary type, width and scale in place (the ordinary and the
//   master/detail mapping); they never fail.
// - kreirajDBF refuses a definition list beyond what a DBF file holds (128 fields, 4800-byte records) and a
//   file it cannot write, with "Neuspešno kreiranje tabele:" + path shown through the Ui and false; it never
//   leaves a half-written file behind a true result.
// - generirajDBF reads the dictionary through quCol; database errors reach the caller.
#pragma once

#include <string>
#include <vector>

namespace dbf {
class TXBase;
}
namespace core {
class KvtState;
}

namespace general {

struct Struktura;

struct tipDBFStruktura {
  std::string polje;  // field name
  std::string tip;    // DBF type letter after mapping
  int dolzina = 0;    // width
  int decimalk = 0;   // decimal places (not written: every field of these files has 0 decimals)
};

// The ordinary mapping (structure editor of .str files, generirajDBF).
void prirediTip(std::string& tip, int& dolz, int& dec);
// The master/detail mapping (structure editor of .mst files).
void prirediTipMst(std::string& tip, int& dolz, int& dec);

// The width a DBF field of this type and requested width really gets (the limits of DBFCreate).
int sirinaPolja(const std::string& tip, int dolzina);

// Why a definition list cannot become a DBF file ("" when it can).
std::string presegaMejeDBF(const std::vector<tipDBFStruktura>& defs, int count);

// The definition list of a structure's transfer file: POPRAVI, then each column mapped with prirediTip from
// its structure type, width and decimals (what the structure editor's "Pripravi" composes).
std::vector<tipDBFStruktura> definicijeIzStrukture(const Struktura& s);

// Creates the DBF file `path` (".DBF" appended when the name has no extension) from the first `count`
// definitions, through `taDBF` (the table object the following task opens it with).
bool kreirajDBF(core::KvtState& kvt, dbf::TXBase& taDBF, const std::string& path,
                const std::vector<tipDBFStruktura>& defs, int count);

// Creates (or replaces) the empty transfer file currSaveDir + tabela + ".DBF" for the table `tabela` of the
// owner `upor`, from the dictionary; with `pot`, the file `pot` (".DBF" appended when it has no extension)
// instead. PR908CXR gets one more field CODE_055 (C10).
void generirajDBF(core::KvtState& kvt, dbf::TXBase& taDBF, const std::string& upor, const std::string& tabela,
                  const std::string& pot = {});

}  // namespace general
