// The type mappings, kreirajDBF and generirajDBF (see DbfStruktura.h).
#include "general/DbfStruktura.h"

#include <algorithm>

#include "base/Path.h"
#include "base/Text.h"
#include "core/KvtState.h"
#include "dbf/XBase1.h"
#include "general/Struktura.h"

namespace general {

// Turns every value into text. NUMBER or INTEGER keeps its width, plus one for the decimal point
// when it has decimals, so NUMBER(10,2) becomes C11. DATE becomes C19, and LONG, CLOB or BLOB
// become M10. Any other type becomes C with its width, so VARCHAR2(40) gives C40.
void prirediTip(std::string& tip, int& dolz, int& dec) {
  if (tip == "NUMBER" || tip == "INTEGER") {
    if (dec != 0) ++dolz;
    tip = "C";
    dec = 0;
  } else if (tip == "DATE") {
    tip = "C";
    dolz = 19;
    dec = 0;
  } else if (!tip.empty() && std::string("LONG,CLOB,BLOB").find(tip) != std::string::npos) {
    tip = "M";
    dolz = 10;
    dec = 0;
  } else {
    tip = "C";
  }
}

// Works like prirediTip except in three cases: dates become real D8 fields, any type containing
// LONG or BLOB becomes M10, and a VARCHAR2 of width 256 or more is treated as LONG first, so
// VARCHAR2(300) gives M10.
void prirediTipMst(std::string& tip, int& dolz, int& dec) {
  if (tip == "VARCHAR2" && dolz >= 256) tip = "LONG";
  if (tip == "NUMBER" || tip == "INTEGER") {
    if (dec != 0) ++dolz;
    tip = "C";
    dec = 0;
  } else if (tip == "DATE") {
    tip = "D";
    dolz = 8;
    dec = 0;
  } else if (tip.find("LONG") != std::string::npos || tip.find("BLOB") != std::string::npos) {
    tip = "M";
    dolz = 10;
    dec = 0;
  } else {
    tip = "C";
  }
}

// Applies DBFCreate's fixed widths for D, L and M and its clamps for N and every other type,
// chosen by the first letter in either case: ("N", 30) gives 18.
int sirinaPolja(const std::string& tip, int dolzina) {
  const char t = tip.empty() ? 'C' : static_cast<char>(std::toupper(static_cast<unsigned char>(tip[0])));
  switch (t) {
    case 'D': return 8;
    case 'L': return 1;
    case 'M': return 10;
    case 'N': return std::clamp(dolzina, 1, 18);
    default: return std::clamp(dolzina, 1, 255);
  }
}

std::string presegaMejeDBF(const std::vector<tipDBFStruktura>& defs, int count) {
  count = std::min<int>(count, static_cast<int>(defs.size()));
  if (count > dbf::TXBase::kMaxFields)
    return std::to_string(count) + " polj, datoteka DBF jih ima lahko največ " +
           std::to_string(dbf::TXBase::kMaxFields);
  // The count starts at 1 for the deletion flag that every record carries: POPRAVI C1 plus three
  // C10 fields gives 32.
  long long len = 1;
  for (int i = 0; i < count; ++i) len += sirinaPolja(defs[i].tip, defs[i].dolzina);
  if (len > dbf::TXBase::kMaxRecordLen)
    return "zapis dolžine " + std::to_string(len) + " bajtov, datoteka DBF ima lahko največ " +
           std::to_string(dbf::TXBase::kMaxRecordLen);
  return {};
}

std::vector<tipDBFStruktura> definicijeIzStrukture(const Struktura& s) {
  // POPRAVI goes in as a finished DBF definition and does not pass through the type mapping.
  std::vector<tipDBFStruktura> defs{{"POPRAVI", "C", 1, 0}};
  for (int i = 0; i < s.steviloKolon(); ++i) {
    const tipKolone& k = s.aKolone[i];
    std::string tip = k.tipPolja;
    int dolz = k.dolzina, dec = k.decMest;
    prirediTip(tip, dolz, dec);
    defs.push_back({k.imePolja, tip, dolz, dec});
  }
  return defs;
}

bool kreirajDBF(core::KvtState& kvt, dbf::TXBase& taDBF, const std::string& path,
                const std::vector<tipDBFStruktura>& defs, int count) {
  count = std::min<int>(count, static_cast<int>(defs.size()));
  const std::string meja = presegaMejeDBF(defs, count);
  if (!meja.empty()) {
    kvt.ui().showMessage("Neuspešno kreiranje tabele:" + path + "\r\n" + meja);
    return false;
  }
  bool ok = false;
  try {
    // Closing first means taDBF no longer holds a previously opened file, so DBFCreate's exclusive
    // lock can be taken even when path names that same file.
    if (taDBF.Active()) taDBF.Close();
    taDBF.setFilename(path);
    std::vector<std::string> lines;
    lines.reserve(count);
    for (int i = 0; i < count; ++i)
      lines.push_back(defs[i].polje + "=" + defs[i].tip + std::to_string(defs[i].dolzina));
    // A file that could not be created is reported here, not left for the first opening to discover.
    ok = taDBF.DBFCreate(path, lines);
  } catch (const std::exception&) {
    ok = false;
  }
  if (!ok) kvt.ui().showMessage("Neuspešno kreiranje tabele:" + path);
  return ok;
}

void generirajDBF(core::KvtState& kvt, dbf::TXBase& taDBF, const std::string& upor, const std::string& tabela,
                  const std::string& pot) {
  db::Query& q = kvt.quCol;
  q.close();
  // The variables are declared once per query object; later calls only set their values.
  if (!q.hasVariable("upor")) {
    q.declareVariable("upor", db::VarType::String);
    q.declareVariable("tabela", db::VarType::String);
  }
  q.setVariable("upor", upor);
  q.setVariable("tabela", tabela);
  q.open();
  std::vector<tipDBFStruktura> defs{{"POPRAVI", "C", 1, 0}};
  for (; !q.eof(); q.next()) {
    // The precision is used when it is present and at least 1, as for numbers; otherwise
    // DATA_LENGTH gives the width. A NUMBER with precision 8 and scale 2 becomes C9.
    const long long precision = q.fieldIsNull("DATA_PRECISION") ? 0 : q.fieldAsInteger("DATA_PRECISION");
    int dolz = static_cast<int>(precision >= 1 ? precision : q.fieldAsInteger("DATA_LENGTH"));
    int dec = q.fieldIsNull("DATA_SCALE") ? 0 : static_cast<int>(q.fieldAsInteger("DATA_SCALE"));
    std::string tip = q.fieldAsString("DATA_TYPE");
    prirediTip(tip, dolz, dec);
    defs.push_back({q.fieldAsString("COLUMN_NAME"), tip, dolz, dec});
  }
  q.close();
  if (tabela == "PR908CXR") defs.push_back({"CODE_055", "C", 10, 0});
  // Without pot, the file goes into currSaveDir under the table's name, and DBFCreate adds ".DBF".
  kreirajDBF(kvt, taDBF, pot.empty() ? base::joinPath(kvt.currSaveDir, tabela) : pot, defs,
             static_cast<int>(defs.size()));
}

}  // namespace general
