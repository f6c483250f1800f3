// The structure-file parser, the dictionary check and the reading of structure files.
#include "general/Struktura.h"

#include <memory>

#include "base/CodePage.h"
#include "base/Env.h"
#include "base/Path.h"
#include "base/Text.h"
#include "core/KvtState.h"

namespace general {

namespace {

const char* const kPreveriSql =
    "select count(*) obstaja from dba_tab_columns where owner=:lastnik  and table_name=:tabela and "
    "column_name=:kolona";

// At most n bytes of s (the original cuts texts by characters of its 8-bit code page; our texts are UTF-8, so
// a cut never splits a character).
std::string cut(const std::string& s, std::size_t n) {
  if (s.size() <= n) return s;
  std::size_t end = n;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return s.substr(0, end);
}

void splitOwner(const std::string& value, const std::string& defaultOwner, std::string& owner,
                std::string& table) {
  const auto dot = value.find('.');
  if (dot == std::string::npos) {
    owner = defaultOwner;
    table = value;
  } else {
    owner = base::trim(value.substr(0, dot));
    table = cut(base::trim(value.substr(dot + 1)), 30);
  }
}

[[noreturn]] void refuse(const std::string& file, std::size_t line, const std::string& why) {
  throw NapakaStrukture("Strukturna datoteka " + (file.empty() ? std::string("(brez imena)") : file) +
                        ", vrstica " + std::to_string(line) + ": " + why);
}

std::string utf16ToUtf8(const std::string& bytes, std::size_t start, bool bigEndian) {
  std::string out;
  auto unit = [&](std::size_t i) -> unsigned {
    const auto a = static_cast<unsigned char>(bytes[i]), b = static_cast<unsigned char>(bytes[i + 1]);
    return bigEndian ? (a << 8 | b) : (b << 8 | a);
  };
  for (std::size_t i = start; i + 1 < bytes.size(); i += 2) {
    unsigned cp = unit(i);
    if (cp >= 0xD800 && cp < 0xDC00 && i + 3 < bytes.size()) {
      const unsigned lo = unit(i + 2);
      if (lo >= 0xDC00 && lo < 0xE000) {
        cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
        i += 2;
      } else {
        cp = 0xFFFD;
      }
    } else if (cp >= 0xD800 && cp < 0xE000) {
      cp = 0xFFFD;  // a lone surrogate
    }
    base::appendUtf8(out, cp);
  }
  return out;
}

}  // namespace

int Struktura::steviloKljucev() const {
  int n = 0;
  while (n < kMaxKljucev && !aKljuc[n].imePolja.empty()) ++n;
  return n;
}

int Struktura::steviloKolon() const {
  int n = 0;
  while (n < kMaxKolon && !aKolone[n].imePolja.empty()) ++n;
  return n;
}

bool vsebovanV(const std::string& type, const std::string& list) {
  return !type.empty() && list.find(type) != std::string::npos;
}

bool preveriPolje(core::KvtState& kvt, const std::string& owner, const std::string& table,
                  const std::string& column, bool report) {
  std::string lastnik = owner, tabela = table;
  if (const auto dot = table.find('.'); dot != std::string::npos) {
    lastnik = table.substr(0, dot);
    tabela = cut(table.substr(dot + 1), 30);
  }
  db::Query& q = kvt.quDyn;
  // The names are bound, never pasted into the text: a structure file cannot change the statement.
  q.close();
  if (q.sqlText() != kPreveriSql || !q.hasVariable("kolona")) {
    q.sqlClear();
    q.deleteVariables();
    q.sqlAdd(kPreveriSql);
    q.declareVariable("lastnik", db::VarType::String);
    q.declareVariable("tabela", db::VarType::String);
    q.declareVariable("kolona", db::VarType::String);
  }
  q.setVariable("lastnik", lastnik);
  q.setVariable("tabela", tabela);
  if (column == "#####") return false;
  q.setVariable("kolona", column);
  q.open();
  const bool obstaja = q.fieldAsInteger("OBSTAJA") == 1;
  q.close();
  if (!obstaja && report) kvt.ui().showMessage(lastnik + "." + tabela + "  polje: " + column + "  NE OBSTAJA!");
  return obstaja;
}

int razcleniStrukturo(core::KvtState& kvt, const std::vector<std::string>& lines, Struktura& out,
                      const std::string& imeDatoteke) {
  // A fresh state: a file without AUTO= has no automatic numbering and a file without KLJUC= has no keys,
  // whatever the previously loaded file had; a refused file leaves the caller's state as it was.
  auto s = std::make_unique<Struktura>();
  bool vsePreverjeno = true;
  std::string owner, table;
  auto check = [&](const std::string& column) {
    if (!preveriPolje(kvt, owner, table, column, true)) vsePreverjeno = false;
  };

  std::size_t i = 0;
  for (; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.find("STRUKTURA") != std::string::npos) break;
    const auto eq = line.find('=');
    const std::string key = eq == std::string::npos ? std::string() : base::trim(line.substr(0, eq));
    if (key != "TABELA" && key != "KLJUC" && key != "AUTO") {
      // Any other head line ends an AUTO rule written above it.
      s->poljeAuto.clear();
      s->sekAuto.clear();
      continue;
    }
    // A key list is read whole: cut like the other head lines, a seventh key would be dropped unseen instead
    // of refused.
    const std::string value =
        base::trim(kvt.zamenjave(" " + (key == "KLJUC" ? line.substr(eq + 1) : cut(line.substr(eq + 1), 100)), "SQL"));
    if (key == "TABELA") {
      // The name becomes part of file names (the result file, the transfer file) and of SQL: nothing but
      // an identifier may pass.
      if (!base::isTableName(value))
        refuse(imeDatoteke, i + 1, "\"" + value + "\" ni ime tabele ([shema.]tabela iz črk, števk, _, $ in #)");
      s->tabela = value;
      splitOwner(value, kvt.currUser, owner, table);
      preveriPolje(kvt, owner, table, "#####", false);
    } else if (key == "KLJUC") {
      std::string rest = value;
      if (rest.empty() || rest.back() != ',') rest += ',';
      int j = 0;
      for (std::size_t p; (p = rest.find(',')) != std::string::npos; rest = rest.substr(p + 1)) {
        const std::string item = base::trim(rest.substr(0, p));
        if (item.empty()) continue;
        if (j >= Struktura::kMaxKljucev)
          refuse(imeDatoteke, i + 1, "več kot " + std::to_string(Struktura::kMaxKljucev) + " ključnih polj");
        const auto blank = item.find(' ');
        s->aKljuc[j].imePolja = base::trim(item.substr(0, blank));
        s->aKljuc[j].tipPolja =
            blank == std::string::npos ? std::string() : base::upperAscii(cut(base::trim(item.substr(blank + 1)), 100));
        check(s->aKljuc[j].imePolja);
        ++j;
      }
    } else {  // AUTO
      const auto blank = value.find(' ');
      s->poljeAuto = base::trim(value.substr(0, blank));
      s->sekAuto =
          blank == std::string::npos ? std::string() : base::upperAscii(cut(base::trim(value.substr(blank + 1)), 100));
      check(s->poljeAuto);
    }
  }

  int stevilo = 0;
  for (++i; i < lines.size(); ++i) {
    std::string rest = lines[i];
    std::string tok[8];
    for (auto& t : tok) {
      const auto p = rest.find(',');
      t = base::trim(rest.substr(0, p));
      rest = p == std::string::npos ? std::string() : cut(rest.substr(p + 1), 100);
    }
    if (tok[0].empty()) break;
    if (stevilo >= Struktura::kMaxKolon)
      refuse(imeDatoteke, i + 1, "več kot " + std::to_string(Struktura::kMaxKolon) + " kolon");
    tipKolone& k = s->aKolone[stevilo];
    k.imePolja = tok[0];
    k.update = tok[1] == "U";
    k.tipPolja = base::upperAscii(tok[2]);
    const auto width = base::toInt(tok[3]);
    if (!width || *width < 0 || *width > 100000)
      refuse(imeDatoteke, i + 1, "širina \"" + tok[3] + "\" kolone " + tok[0] + " ni celo število");
    // A column without width would travel as nothing: its values would be written as NULL.
    if (*width < 1) refuse(imeDatoteke, i + 1, "širina kolone " + tok[0] + " mora biti vsaj 1");
    k.dolzina = static_cast<int>(*width);
    if (tok[4].empty()) {
      k.decMest = 0;
    } else {
      const auto dec = base::toInt(tok[4]);
      if (!dec || *dec < 0 || *dec > 100000)
        refuse(imeDatoteke, i + 1, "decimalna mesta \"" + tok[4] + "\" kolone " + tok[0] + " niso celo število");
      k.decMest = static_cast<int>(*dec);
    }
    k.pozOd = stevilo == 0 ? 1 : s->aKolone[stevilo - 1].pozOd + s->aKolone[stevilo - 1].dolzina;
    k.mKolona = tok[6];
    k.mTabela = tok[7];
    // The master table names the transfer file its codes are looked up in.
    if (!k.mTabela.empty() && !base::isTableName(k.mTabela))
      refuse(imeDatoteke, i + 1, "\"" + k.mTabela + "\" ni ime tabele ([shema.]tabela iz črk, števk, _, $ in #)");
    check(k.imePolja);
    ++stevilo;
  }

  out = std::move(*s);
  return vsePreverjeno ? stevilo : -1;
}

std::vector<std::string> dekodirajBesedilo(const std::string& bytes) {
  std::string text;
  auto starts = [&](const char* bom, std::size_t n) { return bytes.size() >= n && bytes.compare(0, n, bom, n) == 0; };
  if (starts("\xEF\xBB\xBF", 3))
    text = bytes.substr(3);
  else if (starts("\xFF\xFE", 2))
    text = utf16ToUtf8(bytes, 2, false);
  else if (starts("\xFE\xFF", 2))
    text = utf16ToUtf8(bytes, 2, true);
  else
    text = base::cp1250ToUtf8(bytes);
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::vector<std::string> beriStrukturnoDatoteko(base::Env& env, const std::string& path) {
  const std::string real = base::resolveNoCase(path, &env);
  std::unique_ptr<base::File> file;
  base::Status st = env.openFile(real, base::OpenOptions{}, &file);
  std::string bytes;
  std::uint64_t size = 0;
  if (st.ok()) st = file->size(&size);
  if (st.ok() && size > 16u * 1024u * 1024u) throw NapakaStrukture("Strukturna datoteka " + path + " je prevelika");
  if (st.ok()) {
    bytes.resize(static_cast<std::size_t>(size));
    std::size_t got = 0;
    if (size > 0) st = file->pread(0, bytes.data(), bytes.size(), &got);
    bytes.resize(got);
  }
  if (!st.ok()) throw NapakaStrukture("Strukturne datoteke ni mogoče prebrati: " + path + " (" + st.message() + ")");
  return dekodirajBesedilo(bytes);
}

}  // namespace general
