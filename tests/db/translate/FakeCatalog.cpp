// The test catalog: tables shaped like those the data sets use (names and types as in the served schema).
#include "FakeCatalog.h"

#include <gtest/gtest.h>

#include <sstream>

namespace db::embedded::sql::test {

// Registers users first, then SYS objects, then application tables. The data dictionary tables and
// V_GROUPS are marked as views. KA061GRP exists under both OMRA and RAVIDO, and routines are known
// only by their full dotted upper-case path.
FakeCatalog::FakeCatalog() {
  for (const char* u : {"OMRA", "RAVIDO", "ARDO_UTIL", "SYS"}) addUser(u);
  addTable("SYS", "DUAL", "DUMMY VARCHAR2(1)");
  addTable(
      "SYS", "ALL_TAB_COLUMNS",
      "OWNER VARCHAR2(30), TABLE_NAME VARCHAR2(30), COLUMN_NAME VARCHAR2(30), DATA_TYPE VARCHAR2(30), "
      "DATA_LENGTH NUMBER, DATA_PRECISION NUMBER, DATA_SCALE NUMBER, NULLABLE VARCHAR2(1), COLUMN_ID NUMBER",
      true);
  addTable(
      "SYS", "DBA_TRIGGERS",
      "OWNER VARCHAR2(30), TRIGGER_NAME VARCHAR2(30), TABLE_OWNER VARCHAR2(30), TABLE_NAME VARCHAR2(30), "
      "STATUS VARCHAR2(8)",
      true);
  addTable("OMRA", "KA000HED",
           "SIFRA000 VARCHAR2(6) NOT NULL, DOL__000 NUMBER(3), DESC_000 VARCHAR2(40), TYPE_000 CHAR(1), "
           "PROD1000 CHAR(1), PROD2000 CHAR(1), PROD3000 CHAR(1), PROD4000 CHAR(1), STAT_000 CHAR(1), "
           "DATUMIPL DATE, USER_IPL VARCHAR2(30)");
  addTable("OMRA", "KG000SS0",
           "SIFRA000 VARCHAR2(6), KLJUC000 CHAR(10), OPIS_000 VARCHAR2(60), OPIS1000 VARCHAR2(60), "
           "STAT_000 CHAR(1), ID___000 NUMBER(10), DATUMIPL DATE, USER_IPL VARCHAR2(30)");
  addTable("OMRA", "KA061GRP",
           "SIFRA061 NUMBER(7) NOT NULL, DESC_061 VARCHAR2(60), CODE_061 VARCHAR2(10), STAT_061 CHAR(1), "
           "DATUMIPL DATE, USER_IPL VARCHAR2(30)");
  addTable(
      "OMRA", "PO061GRP",
      "IDPO_061 NUMBER(9), SIFRA061 NUMBER(7), SIFRA060 NUMBER(7), DATUMIPL DATE, USER_IPL VARCHAR2(30)");
  addTable("OMRA", "KA060AK0",
           "SIFRA060 NUMBER(7), CODE_060 VARCHAR2(10), SIFRA031 NUMBER(7), STAT_060 CHAR(1), DATUMIPL DATE, "
           "USER_IPL VARCHAR2(30)");
  addTable("OMRA", "KR031ORG", "SIFRA031 NUMBER(7), CODE_031 VARCHAR2(10), STAT_031 CHAR(1)");
  addTable("OMRA", "KA116PAL",
           "SIFRA116 NUMBER(7), CODE_116 VARCHAR2(10), DESC_116 VARCHAR2(60), SIFRA031 NUMBER(7), "
           "STAT_116 CHAR(1), DATUMIPL DATE, USER_IPL VARCHAR2(30)");
  addTable("OMRA", "PO116NHC", "IDPO_116 NUMBER(9), SIFRA116 NUMBER(7), SIFRA011 NUMBER(7)");
  addTable("OMRA", "KA011NHC",
           "SIFRA011 NUMBER(7), CODE_011 VARCHAR2(15), SIFRA010 NUMBER(7), SIFRA170 NUMBER(7), "
           "KOL__011 NUMBER(5), COEF_011 NUMBER(8,2), DATOD011 DATE, STAT_011 CHAR(1)");
  addTable("OMRA", "KA010RES", "SIFRA010 NUMBER(7), CODE_010 VARCHAR2(15)");
  addTable("OMRA", "PR170DK0", "SIFRA170 NUMBER(7), CODE_170 VARCHAR2(15)");
  addTable(
      "OMRA", "KA062NHH",
      "SIFRA062 NUMBER(9), SIFRA055 NUMBER(7), SIFRA011 NUMBER(7), KOL1_062 NUMBER(8,2), STAT_062 CHAR(1), "
      "DATUMIPL DATE, USER_IPL VARCHAR2(30)");
  addTable(
      "OMRA", "KA055HC0",
      "SIFRA055 NUMBER(7), CODE_055 VARCHAR2(15), STAT_055 CHAR(1), DATUMIPL DATE, USER_IPL VARCHAR2(30)");
  addTable("OMRA", "PO065HC0", "IDPO_065 NUMBER(9), SIFRA061 NUMBER(7), SIFRA055 NUMBER(7)");
  addTable("OMRA", "PO055SHC", "SIFRA055 NUMBER(7), SIFNA055 NUMBER(7)");
  addTable("OMRA", "KA900REP", "SIFRA900 NUMBER(7), DESC_900 VARCHAR2(60), STAT_900 CHAR(1)");
  addTable("OMRA", "I_XML_X03",
           "SIFRAX03 NUMBER(9), TYPE_X03 VARCHAR2(10), XML__003 CLOB, STAT_X03 CHAR(1), DATUMIPL DATE, "
           "USER_IPL VARCHAR2(30)");
  addTable("OMRA", "KA055LAB", "SIFRA055 NUMBER(7), INSTR NUMBER(10,3), RED NUMBER, SIFRA069 NUMBER(7)");
  addTable("OMRA", "V_GROUPS", "SIFRA061 NUMBER(7), CODE_061 VARCHAR2(10)", true);
  addTable("RAVIDO", "KA061GRP", "SIFRA061 NUMBER(7), NOTE_061 VARCHAR2(10)");
  addTable(
      "ARDO_UTIL", "ARDO_KVT",
      "DATUMKVT DATE, USER_KVT VARCHAR2(30), VRSTAKVT VARCHAR2(20), NAPAKEKVT CHAR(1), IZVAJAKVT INTEGER");
  addSequence("OMRA", "SEQ_KA061");
  addSequence("RAVIDO", "SEQ_R");
  addRoutine("OMRA.GETSEQUENCE");
  addRoutine("OMRA.PCKLOGPARAM.GETUSER");
  addRoutine("OMRA.PCKLOGPARAM.INITPARAM");
  addRoutine("ARDO_UTIL.ACTIVATELARGERB");
}

// Parses a comma-separated column list. Each entry is a name, a type with optional arguments, and
// optional NOT NULL. The table replaces any earlier one with the same OWNER.NAME key.
void FakeCatalog::addTable(const std::string& owner, const std::string& name, const std::string& columns,
                           bool isView) {
  TableInfo t;
  t.owner = owner;
  t.name = name;
  t.isView = isView;
  std::stringstream in(columns);
  std::string def;
  while (std::getline(in, def, ',')) {
    // "NAME TYPE(p" may have been cut at the comma of "(p,s)": glue the scale back on.
    if (def.find('(') != std::string::npos && def.find(')') == std::string::npos) {
      std::string rest;
      std::getline(in, rest, ',');
      def += "," + rest;
    }
    std::stringstream words(def);
    ColumnInfo c;
    std::string type;
    words >> c.name >> type;
    std::string args;
    if (auto p = type.find('('); p != std::string::npos) {
      // For "NUMBER(8,2)", p is 6, so args is the 3 characters after the parenthesis, "8,2", and
      // type becomes "NUMBER".
      args = type.substr(p + 1, type.size() - p - 2);
      type = type.substr(0, p);
    }
    c.type = type;
    if (type == "VARCHAR2" || type == "CHAR") {
      // VARCHAR2 and CHAR need an explicit length here, since the length is read with std::stoi.
      c.length = std::stoi(args);
    } else if (type == "NUMBER") {
      // NUMBER always gets length 22. Without arguments, precision and scale keep ColumnInfo's
      // defaults, which the DML tests see as -1 and -1. NUMBER(7) has no comma, so its scale is 0.
      c.length = 22;
      if (!args.empty()) {
        auto comma = args.find(',');
        c.precision = std::stoi(args.substr(0, comma));
        c.scale = comma == std::string::npos ? 0 : std::stoi(args.substr(comma + 1));
      }
    } else if (type == "INTEGER") {
      // INTEGER sets only the scale to 0, so its precision stays at the default, as the ARDO_KVT
      // test expects.
      c.length = 22;
      c.scale = 0;
    } else if (type == "DATE") {
      c.length = 7;
    } else if (type == "CLOB") {
      c.length = 4000;
    }
    // The column is nullable unless NOT NULL appears anywhere in its entry.
    c.nullable = def.find("NOT NULL") == std::string::npos;
    t.columns.push_back(c);
  }
  tables_[owner + "." + name] = std::move(t);
}

const TableInfo* FakeCatalog::findTable(const std::string& owner, const std::string& name) const {
  // The key is built the same way as in addTable. The result points into tables_ and is null for
  // an unknown table.
  auto it = tables_.find(owner + "." + name);
  return it == tables_.end() ? nullptr : &it->second;
}

// Shared helper for query and DML tests: returns the translated SQLite text. Any other kind of
// translation records a failure and returns an empty string.
std::string sqliteText(const std::string& oracleSql, const Catalog& catalog) {
  Translation t = translate(oracleSql, catalog);
  if (auto* q = std::get_if<Query>(&t.body)) return q->statement.text;
  if (auto* d = std::get_if<Dml>(&t.body)) return d->statement.text;
  ADD_FAILURE() << "not a query or DML: " << oracleSql;
  return {};
}

}  // namespace db::embedded::sql::test
