// Definitions of analyses of medical data (ANALIZEHC): prepare and refresh of PR908CXR and I_XML_X03.
#include "sets/AnalizeHC.h"

#include <cctype>
#include <memory>
#include <unordered_map>

#include "base/CodePage.h"
#include "base/Path.h"
#include "base/Text.h"
#include "core/KvtState.h"
#include "db/Session.h"
#include "dbf/XBase1.h"

namespace sets {

namespace {

using core::KvtState;
using db::VarType;

// The title line that ustvariRezultat writes at the top of ANALIZEHC.rez.
const char* const kNaslov = "ANALIZE MED.PODATKOV (PR908CXR,I_XML_X03)";

// The database's text of a date with every "." removed, as the transfer files carry dates.
std::string brezPik(std::string s) {
  // Only the dots go, so "01.02.2023 12:30:00" becomes "01022023 12:30:00". The colons of a time
  // stay, and datumIzPrenosa accepts that form again later.
  std::erase(s, '.');
  return s;
}

// True only when s holds at least od + n characters and the n characters from od are all ASCII
// digits. The size check comes first, so datumIzPrenosa can test fixed positions without reading
// past the end.
bool samoStevke(const std::string& s, std::size_t od, std::size_t n) {
  if (s.size() < od + n) return false;
  for (std::size_t i = od; i < od + n; ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

// A document as windows-1250 bytes, or why it cannot travel byte for byte.
struct Dokument {
  // bajti holds the document's windows-1250 bytes. tip, datum and uporabnik are UTF-8 text; datum
  // has no dots in a prepare and is read as it stands from the DBF in a refresh.
  std::string tip, bajti, datum, uporabnik;
};

// Fills bajti and returns an empty string when the document may travel, otherwise the reason in
// words. A character windows-1250 lacks shows up as a difference once the bytes are turned back
// into UTF-8, so the round trip is the test. 0x1A is refused because the memo would end there.
std::string zavrniDokument(const std::string& besedilo, std::string& bajti) {
  bajti = base::utf8ToCp1250(besedilo);
  if (base::cp1250ToUtf8(bajti) != besedilo) return "ima znake, ki jih windows-1250 nima";
  if (bajti.find('\x1A') != std::string::npos) return "ima znak 0x1A (konec memo besedila)";
  return {};
}

// ---------------------------------------------------------------------------------------------- refresh

// The statements of a refresh, once per run.
void pripraviStavke(KvtState& kvt) {
  // Finds the target's definition by its code among active rows only (stat_908 '1'). osveziAHC
  // takes SIFRA908 and SIFRAX03 from the first row found.
  pripraviStavek(kvt, kvt.quDyn, {"select sifra908,sifrax03 from omra.pr908cxr where code_908=:code_908 and stat_908='1' "},
                 {{"code_908", VarType::String}});
  // quSeq and quSeq1 hand out the new keys of PR908CXR and I_XML_X03 through naslednjiKljuc.
  pripraviStavek(kvt, kvt.quSeq, {"begin :naslednji:=omra.getSequence('PR908CXR'); end;"},
                 {{"naslednji", VarType::Integer}});
  pripraviStavek(kvt, kvt.quSeq1, {"begin :naslednji:=omra.getSequence('I_XML_X03'); end;"},
                 {{"naslednji", VarType::Integer}});
  // Turns the analysis code carried in CODE_055 into the target's SIFRA055. No row means the
  // target lacks the analysis, and osveziAHC skips the definition.
  pripraviStavek(kvt, kvt.quDyn2, {"select sifra055 from omra.ka055hc0 where code_055=:code_055"},
                 {{"code_055", VarType::String}});
  // These seven variables are bound through veziDefinicijo by both the update and the insert; the
  // insert adds its three keys below.
  const std::vector<SpremenljivkaStavka> definicija = {
      {"sifra908", VarType::Integer}, {"desc_908", VarType::String}, {"type_908", VarType::String},
      {"filtr908", VarType::String},  {"date_908", VarType::Date},   {"datumipl", VarType::Date},
      {"user_ipl", VarType::String}};
  std::vector<SpremenljivkaStavka> vstaviDef = definicija;
  vstaviDef.push_back({"sifra055", VarType::Integer});
  vstaviDef.push_back({"sifrax03", VarType::Integer});
  vstaviDef.push_back({"code_908", VarType::String});
  pripraviStavek(kvt, kvt.quInsert,
                 {"insert into omra.pr908cxr (SIFRA908,SIFRA055,SIFRAX03,DESC_908,TYPE_908,FILTR908,DATE_908,STAT_908,"
                  "DATUMIPL,USER_IPL,CODE_908)  values(:SIFRA908,:SIFRA055,:SIFRAX03,:DESC_908,:TYPE_908,:FILTR908,"
                  ":DATE_908,'1',:DATUMIPL,:USER_IPL,:CODE_908) "},
                 vstaviDef);
  pripraviStavek(kvt, kvt.quUpdate,
                 {"update omra.pr908cxr set DESC_908=:DESC_908,TYPE_908=:TYPE_908,FILTR908=:FILTR908,DATE_908=:DATE_908,"
                  "DATUMIPL=:DATUMIPL,USER_IPL=:USER_IPL     where sifra908=:sifra908"},
                 definicija);
  const std::vector<SpremenljivkaStavka> dokument = {{"sifrax03", VarType::Integer},
                                                     {"type_x03", VarType::String},
                                                     {"datumipl", VarType::Date},
                                                     {"user_ipl", VarType::String},
                                                     {"xml__003", VarType::Clob}};
  // Both document statements set the CLOB to empty_clob() and return its locator into XML__003, so
  // zapisiDokument writes the text after the row exists. They declare the same five variables, so
  // one function binds either statement.
  pripraviStavek(kvt, kvt.quInsert1,
                 {"insert into omra.i_xml_x03 ( SIFRAX03, TYPE_X03, XML__003, STAT_X03,DATUMIPL, USER_IPL) values "
                  "(:SIFRAX03,:TYPE_X03,empty_clob(),'1'    ,:DATUMIPL,:USER_IPL) returning XML__003 into :XML__003"},
                 dokument);
  pripraviStavek(kvt, kvt.quUpdate1,
                 {"update omra.i_xml_x03 set TYPE_X03=:TYPE_X03, XML__003=empty_clob(),DATUMIPL=:DATUMIPL, "
                  "USER_IPL=:USER_IPL    where sifrax03=:sifrax03  returning XML__003 INTO :XML__003 "},
                 dokument);
}

// The record numbers of I_XML_X03.DBF by their SIFRAX03 text, read once; the first record of a key wins.
std::unordered_map<std::string, std::uint32_t> kazaloDokumentov(dbf::TXBase& ta) {
  std::unordered_map<std::string, std::uint32_t> kazalo;
  std::string kljuc;
  for (ta.GotoBOF(); !ta.Eof(); ta.GotoNext()) {
    ta.GetFieldByName("SIFRAX03", kljuc);
    // emplace leaves an existing key as it is, so of two records with the same SIFRAX03 the
    // earlier one keeps its number.
    kazalo.emplace(base::trim(kljuc), ta.Recno());
  }
  // Rewinds to the first record so the caller's walk of the table is not disturbed by the index
  // pass.
  ta.GotoBOF();
  return kazalo;
}

// The document record `recno` of I_XML_X03.DBF with its memo, read whole. Raises db::Error when the memo
// cannot be read (no memo file, a block outside it): the document's text is not there to write.
Dokument preberiDokument(dbf::TXBase& ta, std::uint32_t recno) {
  // Moves the cursor of ta. Callers pass a number from kazaloDokumentov, so no search is needed.
  ta.GotoRecord(recno);
  Dokument d;
  d.tip = besediloPolja(ta, "TYPE_X03");
  d.datum = besediloPolja(ta, "DATUMIPL");
  d.uporabnik = besediloPolja(ta, "USER_IPL");
  // XML__003 holds the number of the memo's first block as text. A value that is not a whole
  // number, a table without a memo file and a failed read all raise the same db::Error.
  const std::string blokBesedilo = base::trim(ta.GetFieldByName("XML__003"));
  const std::optional<long long> blok = base::toInt(blokBesedilo);
  if (!blok || !ta.HasMemoFile() || !ta.GetMemoBytes(*blok, d.bajti))
    throw db::Error(0, "Dokument " + base::trim(ta.GetFieldByName("SIFRAX03")) +
                           " ni berljiv iz memo datoteke I_XML_X03.DBT (blok '" + blokBesedilo + "')");
  return d;
}

// Executes a document statement (bound but for its locator) and writes the document into the locator its
// RETURNING clause filled. A statement that found no row gave no locator: the text would go nowhere.
void zapisiDokument(KvtState& kvt, db::Query& q, const Dokument& d, long long sifrax03) {
  // The locator that the RETURNING clause fills. valid() stays false when the statement inserted
  // or updated no row.
  std::shared_ptr<db::Lob> lob = kvt.osOracle.createTemporaryLob();
  q.setComplexVariable("XML__003", lob);
  q.setVariable("sifrax03", static_cast<std::int64_t>(sifrax03));
  q.setVariable("type_x03", d.tip);
  q.setVariable("datumipl", datumIzPrenosa(d.datum));
  q.setVariable("user_ipl", d.uporabnik);
  q.execute();
  if (q.rowsProcessed() == 0 || !lob->valid())
    throw db::Error(0, "Dokument " + std::to_string(sifrax03) + " ne obstaja v OMRA.I_XML_X03: besedilo ni zapisano");
  // The bytes kept from the transfer file go back to UTF-8 for the CLOB, the reverse of
  // zavrniDokument in a prepare.
  lob->write(base::cp1250ToUtf8(d.bajti));
}

void rollbackTiho(KvtState& kvt) {
  try {
    kvt.osOracle.rollback();
  } catch (const db::Error&) {
    // Nothing was committed by the failed statement; a session that cannot roll back fails the next one.
  }
}

// The fields of a definition record the statements bind.
struct Definicija {
  // sifrax03 is trimmed but not converted, matching the keys of kazaloDokumentov. popravi is "*"
  // for a record the prepare marked for update.
  std::string sifrax03, opis, tip, filter, datum, datumIpl, uporabnik, koda, koda055, popravi;
};

Definicija preberiDefinicijo(dbf::TXBase& ta) {
  Definicija d;
  d.sifrax03 = base::trim(ta.GetFieldByName("SIFRAX03"));
  d.opis = besediloPolja(ta, "DESC_908");
  d.tip = besediloPolja(ta, "TYPE_908");
  d.filter = besediloPolja(ta, "FILTR908");
  d.datum = besediloPolja(ta, "DATE_908");
  d.datumIpl = besediloPolja(ta, "DATUMIPL");
  d.uporabnik = besediloPolja(ta, "USER_IPL");
  d.koda = besediloPolja(ta, "CODE_908");
  d.koda055 = besediloPolja(ta, "CODE_055");
  d.popravi = besediloPolja(ta, "POPRAVI");
  return d;
}

// Binds the seven variables shared by quUpdate and quInsert. datumIzPrenosa raises db::Error on a
// malformed date, and the callers' try blocks treat that as a refused statement.
void veziDefinicijo(db::Query& q, const Definicija& d, long long sifra908) {
  q.setVariable("sifra908", static_cast<std::int64_t>(sifra908));
  q.setVariable("desc_908", d.opis);
  q.setVariable("type_908", d.tip);
  q.setVariable("filtr908", d.filter);
  q.setVariable("date_908", datumIzPrenosa(d.datum));
  q.setVariable("datumipl", datumIzPrenosa(d.datumIpl));
  q.setVariable("user_ipl", d.uporabnik);
}

// An existing definition: counted as changed; when its record is marked, the definition is updated and
// committed, then its document rewritten and committed.
void posodobi(KvtState& kvt, Osvezitev& run, Stevci& def, Stevci& xml, const Definicija& d, long long sifra908,
              const std::string& sifrax03Cilja, std::uint32_t dokument) {
  // A definition already in the target counts as a change for both tables, even in a check-only
  // run or for an unmarked record, so the closing question still offers the result.
  run.spremembe = true;
  def.dodajPopravek();
  xml.dodajPopravek();
  // Check-only runs and unmarked records stop here after counting; nothing is bound or executed.
  if (run.samoPreverjanje || d.popravi != "*") return;
  try {
    veziDefinicijo(kvt.quUpdate, d, sifra908);
    kvt.quUpdate.execute();
    kvt.osOracle.commit();
    run.rezultat().line("POPR : " + d.koda);
  } catch (const db::Error& e) {
    rollbackTiho(kvt);
    run.napakaStavka(def, e.what(), "POPR : " + d.koda + " ", true);
  }
  // The document follows whatever became of the definition.
  try {
    // sifrax03Cilja is the target's SIFRAX03 as read by quDyn, not the transfer file's, so the
    // rewritten document is the one the target definition already owns. An empty or non-numeric
    // value fails only the document.
    const std::optional<long long> kljuc = base::toInt(sifrax03Cilja);
    if (!kljuc) throw db::Error(0, "Definicija " + d.koda + " nima dokumenta v OMRA.PR908CXR: besedilo ni zapisano");
    zapisiDokument(kvt, kvt.quUpdate1, preberiDokument(kvt.taDBF2, dokument), *kljuc);
    kvt.osOracle.commit();
  } catch (const db::Error& e) {
    rollbackTiho(kvt);
    run.napakaStavka(xml, e.what(), "", true);
  }
}

// A new definition: new keys, the document inserted first, then the definition; both committed together,
// so a refused definition leaves no document without an owner, and a refused document no definition.
void vstavi(KvtState& kvt, Osvezitev& run, Stevci& def, Stevci& xml, const Definicija& d, long long sifra055,
            std::uint32_t dokument) {
  run.spremembe = true;
  xml.dodajNovo();
  if (run.samoPreverjanje) return;
  // Both keys are drawn before anything is written. A key below 1 raises db::Error from
  // naslednjiKljuc outside the try blocks, so that error leaves osveziAHC and reaches the click
  // handler.
  const long long sifra908 = run.naslednjiKljuc(kvt.quSeq);
  const long long sifrax03 = run.naslednjiKljuc(kvt.quSeq1);
  try {
    // Not committed here: the insert stays open until the definition's commit below, so the
    // rollback of a refused definition removes the document as well.
    zapisiDokument(kvt, kvt.quInsert1, preberiDokument(kvt.taDBF2, dokument), sifrax03);
  } catch (const db::Error& e) {
    rollbackTiho(kvt);
    run.napakaStavka(xml, e.what(), "", true);
    return;
  }
  // The definition counts as new only after its document was written. A refused document counts
  // one error for I_XML_X03 and nothing for PR908CXR.
  def.dodajNovo();
  try {
    db::Query& q = kvt.quInsert;
    veziDefinicijo(q, d, sifra908);
    q.setVariable("sifra055", static_cast<std::int64_t>(sifra055));
    q.setVariable("sifrax03", static_cast<std::int64_t>(sifrax03));
    q.setVariable("code_908", d.koda);
    q.execute();
    kvt.osOracle.commit();
    // The result line names the analysis code, while the update's line names the definition's own
    // code.
    run.rezultat().line("NOVO : " + d.koda055);
  } catch (const db::Error& e) {
    rollbackTiho(kvt);
    run.napakaStavka(def, e.what(), "NOVO : " + d.koda055 + " ", true);
  }
}

}  // namespace

// ---------------------------------------------------------------------------------------------- pieces

std::vector<std::string> kodeFiltraAHC(const std::string& filter) {
  // Walks the filter once. Spaces and tabs before an item are skipped, a quoted item runs to its
  // closing quote, and an unquoted one runs to the next comma and is trimmed. For "'PO''R', AND
  // ,," the result is {"PO'R", "AND"}.
  std::vector<std::string> kode;
  std::size_t i = 0;
  const std::size_t n = filter.size();
  while (i < n) {
    while (i < n && (filter[i] == ' ' || filter[i] == '\t')) ++i;
    std::string koda;
    if (i < n && filter[i] == '\'') {
      for (++i; i < n; ++i) {
        if (filter[i] != '\'') {
          koda += filter[i];
        } else if (i + 1 < n && filter[i + 1] == '\'') {
          // A doubled quote adds one quote and skips its second half, so it does not close the
          // item.
          koda += '\'';
          ++i;
        } else {
          ++i;
          break;
        }
      }
      while (i < n && filter[i] != ',') ++i;  // anything after the closing quote up to the comma
    } else {
      const std::size_t vejica = filter.find(',', i);
      koda = base::trim(filter.substr(i, vejica == std::string::npos ? std::string::npos : vejica - i));
      // Without a comma the item runs to the end and i jumps to n, which ends the loop.
      i = vejica == std::string::npos ? n : vejica;
    }
    if (i < n) ++i;  // the comma
    if (!koda.empty()) kode.push_back(koda);
  }
  return kode;
}

// "01022023" gives "01.02.2023", and "01.02.2023 12:30:00" comes back unchanged. "1.2.2023" or a
// time without seconds raises db::Error 1858, which a refresh treats like a database error.
std::string datumIzPrenosa(const std::string& besedilo) {
  const std::string t = base::trim(besedilo);
  if (t.empty()) return t;
  std::string datum;
  // konec is where the date part ended (8 or 10); whatever follows must be exactly " HH:MI:SS".
  std::size_t konec = 0;
  if (samoStevke(t, 0, 8)) {
    datum = t.substr(0, 2) + "." + t.substr(2, 2) + "." + t.substr(4, 4);
    konec = 8;
  } else if (samoStevke(t, 0, 2) && t.size() >= 10 && t[2] == '.' && samoStevke(t, 3, 2) && t[5] == '.' &&
             samoStevke(t, 6, 4)) {
    datum = t.substr(0, 10);
    konec = 10;
  } else {
    throw db::Error(1858, "ORA-01858: datum '" + t + "' ni v obliki DDMMYYYY [HH24:MI:SS]");
  }
  if (t.size() == konec) return datum;
  const std::string ura = t.substr(konec);
  if (ura.size() == 9 && ura[0] == ' ' && samoStevke(ura, 1, 2) && ura[3] == ':' && samoStevke(ura, 4, 2) &&
      ura[6] == ':' && samoStevke(ura, 7, 2))
    return datum + ura;
  throw db::Error(1858, "ORA-01858: datum '" + t + "' ni v obliki DDMMYYYY [HH24:MI:SS]");
}

// ---------------------------------------------------------------------------------------------- prepare

void AnalizemedpodatkovPripClick(KvtState& kvt, AnalizeHC&) { kvt.showPage(kTabPrAnaMedHC); }

// An escaping error first leaves pripraviAHC, whose PripravaDatotek destructor removes the working
// files. This handler then closes both tables and enables the button again before passing the
// error on.
void btAHCPripravaClick(KvtState& kvt, AnalizeHC& a) {
  try {
    pripraviAHC(kvt, a);
  } catch (...) {
    core::zapriTiho(kvt.taDBF);
    core::zapriTiho(kvt.taDBF2);
    a.tabPrAnaMedHC.btAHCPriprava.setEnabled(true);
    throw;
  }
}

bool pripraviAHC(KvtState& kvt, AnalizeHC& a) {
  StranPripravaAHC& p = a.tabPrAnaMedHC;
  p.edAHC908.setText("");
  p.edAHCXML.setText("");
  // PR908CXR.DBF without a memo, I_XML_X03.DBF with its memo file. Both are written under working
  // names until potrdi renames them.
  PripravaDatotek datoteke(kvt, {{&kvt.taDBF, "PR908CXR"}, {&kvt.taDBF2, "I_XML_X03", true}});
  // On false the reason was already reported, and any working files already created are removed by
  // the destructor when datoteke goes out of scope.
  if (!datoteke.pripravi()) return false;
  p.btAHCPriprava.setEnabled(false);
  // Lets the window show the cleared counters and the disabled button before the query runs.
  kvt.processEvents();

  // The codes are bound values: a quote or a bracket in the filter is part of a code, never SQL.
  const std::string filter = base::trim(p.edAHCFilter.text());
  std::vector<std::string> kode;
  std::string pogoj;
  // For "'POR','AND'" pogoj becomes "code_908 in (:koda1,:koda2) and", and the loop below declares
  // and binds koda1 and koda2.
  if (!filter.empty() && filter != "%") {
    kode = kodeFiltraAHC(filter);
    if (kode.empty()) kode.push_back("");  // nothing but quotes and commas: selects nothing
    pogoj = "code_908 in (";
    for (std::size_t i = 0; i < kode.size(); ++i) pogoj += (i ? ",:koda" : ":koda") + std::to_string(i + 1);
    pogoj += ") and";
  }
  db::Query& q = kvt.quDyn;
  q.reset();
  q.setSql(kvt.zamenjave("select cxr.*,hc.code_055 from omra.pr908cxr cxr, omra.ka055hc0 hc where " + pogoj +
                             " stat_908='1' and code_908 IS NOT NULL  and hc.sifra055=cxr.sifra055 order by sifra908",
                         "SQL"));
  for (std::size_t i = 0; i < kode.size(); ++i) {
    const std::string ime = "koda" + std::to_string(i + 1);
    q.declareVariable(ime, VarType::String);
    q.setVariable(ime, kode[i]);
  }
  // quDyn1 reads the active documents of one definition. It is prepared once and reopened with
  // each definition's SIFRAX03.
  db::Query& dok = kvt.quDyn1;
  pripraviStavek(kvt, dok, {"select * from omra.i_xml_x03 where sifrax03=:sifrax03 and stat_x03='1' "},
                 {{"sifrax03", VarType::Integer}});

  dbf::TXBase& taDef = kvt.taDBF;
  dbf::TXBase& taDok = kvt.taDBF2;
  // The memo field's number, looked up once for UpdateMemoData.
  const int poljeXml = taDok.GetFieldNumberFromName("XML__003");
  // Every record gets the same POPRAVI mark: "*" when "tudi update" is checked. Only marked
  // definitions are updated by a refresh.
  const std::string popravi = p.cbAHCUpdate.checked() ? "*" : "";
  OdrezaneVrednosti odrezane;
  long long stDef = 0, stDok = 0;

  q.open();
  for (; !q.eof(); q.next()) {
    const std::string koda = q.fieldAsString("CODE_908");
    // The documents first: a definition goes only with documents that travel unchanged.
    std::vector<Dokument> dokumenti;
    std::string zavrnitev;
    dok.close();
    dok.setVariable("sifrax03", q.fieldAsString("SIFRAX03"));
    dok.open();
    // Stops after the first refused document. That document is still pushed, but the whole
    // definition is then skipped.
    for (; !dok.eof() && zavrnitev.empty(); dok.next()) {
      Dokument d;
      zavrnitev = zavrniDokument(dok.fieldAsString("XML__003"), d.bajti);
      d.tip = dok.fieldAsString("TYPE_X03");
      d.datum = brezPik(dok.fieldAsString("DATUMIPL"));
      d.uporabnik = dok.fieldAsString("USER_IPL");
      dokumenti.push_back(std::move(d));
    }
    dok.close();
    if (!zavrnitev.empty()) {
      kvt.porociNapako("Dokument definicije " + koda + " " + zavrnitev + ": definicija ni pripravljena");
      continue;
    }

    // The definition record is written only after all its documents passed, so a refused document
    // leaves neither record in the files.
    taDef.AppendBlank();
    taDef.PutFieldByName("POPRAVI", popravi);
    for (const char* polje : {"SIFRA908", "SIFRD908", "SIFRA055", "SIFRAX03", "DESC_908", "TYPE_908", "FILTR908",
                              "USER_IPL", "CODE_908", "CODE_055"})
      odrezane.vpisi(taDef, "PR908CXR", koda, polje, q.fieldAsString(polje));
    odrezane.vpisi(taDef, "PR908CXR", koda, "DATE_908", brezPik(q.fieldAsString("DATE_908")));
    odrezane.vpisi(taDef, "PR908CXR", koda, "DATUMIPL", brezPik(q.fieldAsString("DATUMIPL")));
    taDef.PutFieldByName("STAT_908", "1");
    taDef.Post();
    p.edAHC908.setText(std::to_string(++stDef));

    for (const Dokument& d : dokumenti) {
      taDok.AppendBlank();
      taDok.PutFieldByName("POPRAVI", popravi);
      // Each document carries the definition's SIFRAX03 from the database row; this is the key
      // kazaloDokumentov indexes in a refresh.
      odrezane.vpisi(taDok, "I_XML_X03", koda, "SIFRAX03", q.fieldAsString("SIFRAX03"));
      odrezane.vpisi(taDok, "I_XML_X03", koda, "TYPE_X03", d.tip);
      taDok.PutFieldByName("STAT_X03", "1");
      odrezane.vpisi(taDok, "I_XML_X03", koda, "DATUMIPL", d.datum);
      odrezane.vpisi(taDok, "I_XML_X03", koda, "USER_IPL", d.uporabnik);
      // The windows-1250 bytes go into the memo as they are, with no second conversion.
      taDok.UpdateMemoData(poljeXml, d.bajti);
      taDok.Post();
      p.edAHCXML.setText(std::to_string(++stDok));
    }
    kvt.processEvents();
  }
  q.close();
  // potrdi closes both tables and renames the working files. It returns false when the run was
  // stopped or a rename failed, and the destructor then removes what is left.
  const bool potrjeno = datoteke.potrdi();

  p.btAHCPriprava.setEnabled(true);
  core::zapriTiho(taDef);
  core::zapriTiho(taDok);
  odrezane.porocaj(kvt);
  return potrjeno;
}

// ---------------------------------------------------------------------------------------------- refresh

void mmAnalizemedpodatkovOsvClick(KvtState& kvt, AnalizeHC&) { kvt.showPage(kTabOsveziAnaMedHC); }

// The tables are closed before the refresh so odpriDatoteke opens them fresh. They are closed
// again afterwards on both the normal and the error path, and the button is enabled on both.
void btAHCOsveziClick(KvtState& kvt, AnalizeHC& a) {
  kvt.initLogParam();
  core::zapriTiho(kvt.taDBF);
  core::zapriTiho(kvt.taDBF2);
  try {
    osveziAHC(kvt, a);
  } catch (...) {
    core::zapriTiho(kvt.taDBF);
    core::zapriTiho(kvt.taDBF2);
    a.tabOsveziAnaMedHC.btAHCOsvezi.setEnabled(true);
    throw;
  }
  core::zapriTiho(kvt.taDBF);
  core::zapriTiho(kvt.taDBF2);
  a.tabOsveziAnaMedHC.btAHCOsvezi.setEnabled(true);
}

void btAHCPrekiniClick(KvtState& kvt) { kvt.prekini(); }

void osveziAHC(KvtState& kvt, AnalizeHC& a) {
  StranOsveziAHC& s = a.tabOsveziAnaMedHC;
  kvt.uraStart();
  Osvezitev run(kvt);
  // I_XML_X03 is opened with SIFRAX03 as its search field. A table that will not open ends a
  // script, and the refresh does nothing more.
  if (!run.odpriDatoteke({{&kvt.taDBF, "PR908CXR", ""}, {&kvt.taDBF2, "I_XML_X03", "SIFRAX03"}})) return;

  Stevci def(s.ed908Vseh, s.ed908Novih, s.ed908Popr, s.ed908Nap);
  Stevci xml(s.edXMLVseh, s.edXMLNovih, s.edXMLPopr, s.edXMLNap);
  run.zacni(s.btAHCOsvezi, s.cbAHCTest, {&def, &xml});
  // zacni has just set the prefix, so this line must come after it.
  run.predpona.clear();  // the question shows the database's message alone

  // The result file lies in the directory named by edPotSKS, while Osvezitev creates the
  // "rezultati" directory under currSaveDir.
  if (!run.ustvariRezultat(vPotu(kvt.edPotSKS.text(), "rezultati\\ANALIZEHC.rez"), kNaslov)) return;
  // Prepared only once the files are open and the result file exists, so an early return leaves
  // the queries untouched.
  pripraviStavke(kvt);

  dbf::TXBase& ta = kvt.taDBF;
  // Built once before the loop, so each definition finds its document record by its trimmed
  // SIFRAX03 without a search.
  const std::unordered_map<std::string, std::uint32_t> dokumenti = kazaloDokumentov(kvt.taDBF2);
  db::Query& najdiDef = kvt.quDyn;
  db::Query& najdiAnalizo = kvt.quDyn2;

  // tece turns false when the run was stopped, or when the user declined to go on after an error.
  while (!ta.Eof() && run.tece()) {
    kvt.processEvents();
    def.stejVse();
    def.pokaziVse();
    xml.stejVse();
    xml.pokaziVse();
    const Definicija d = preberiDefinicijo(ta);

    najdiDef.close();
    najdiDef.setVariable("code_908", d.koda);
    najdiDef.open();
    const bool obstaja = !najdiDef.eof();
    // A sifra908 of 0 and an empty sifrax03Cilja are never used, because posodobi runs only when
    // obstaja.
    const long long sifra908 = obstaja ? najdiDef.fieldAsInteger("SIFRA908") : 0;
    const std::string sifrax03Cilja = obstaja ? najdiDef.fieldAsString("SIFRAX03") : std::string();
    najdiDef.close();

    najdiAnalizo.close();
    najdiAnalizo.setVariable("code_055", d.koda055);
    najdiAnalizo.open();
    const bool analiza = !najdiAnalizo.eof();
    const long long sifra055 = analiza ? najdiAnalizo.fieldAsInteger("SIFRA055") : 0;
    najdiAnalizo.close();

    const auto dokument = dokumenti.find(d.sifrax03);
    // An analysis the target lacks, or a definition without its document record: skipped silently.
    if (analiza && dokument != dokumenti.end()) {
      if (obstaja)
        posodobi(kvt, run, def, xml, d, sifra908, sifrax03Cilja, dokument->second);
      else
        vstavi(kvt, run, def, xml, d, sifra055, dokument->second);
    }
    // The cursor advances for a skipped definition too; posodobi and vstavi move only taDBF2.
    ta.GotoNext();
  }

  KonecOsvezitve konec;
  // Both rows are false, so the summary shows INS and ERR for each table but no UPD.
  konec.tabele = {{&def, "  OMRA.PR908CXR  INS:", false}, {&xml, "  OMRA.I_XML_X03  INS:", false}};
  konec.sporociloNapake = "NAPAKA pri osveževanju ANALIZ MEDICINSKIH ANALIZ!";
  konec.napakaPrekoInfo = false;
  konec.vrsta = "MEDANALIZE";
  konec.konecPreverjanja = "Konec preverjanja DEFINICIJ ANALIZ MED.PODATKOV ";
  konec.konecOsvezevanja = "Konec osveževanja DEFINICIJ ANALIZ MED.PODATKOV ";
  konec.sporociloKonca = "Konec osveževanja !";
  konec.cbSamoPreverjanje = &s.cbAHCTest;
  // The name of the general table, if one was loaded, ends the closing question.
  konec.tabela = a.tabela ? *a.tabela : std::string();
  run.zakljuci(konec);
}

}  // namespace sets
