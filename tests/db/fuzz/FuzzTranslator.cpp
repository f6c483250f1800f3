// libFuzzer target for the SQL translator of the embedded engine: the input is a script, split by
// sql::splitScript as velaris-db splits one, and each statement (the first few) is translated by
// sql::translate (tokenizer, parser, writer) against the catalog of a small database and, when the
// translator accepts it, prepared by the engine, which hands the SQLite text to SQLite. A refusal by the
// translator (db::Error) is an accepted outcome; a crash, a sanitizer report, or SQLite refusing the text as
// a syntax error after the translator accepted it is a finding: the translator must either refuse a
// statement with Oracle's error or its own message, or write SQLite text that parses.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "db/Error.h"
#include "db/Query.h"
#include "db/Session.h"
#include "db/embedded/Database.h"
#include "db/embedded/EmbeddedBackend.h"
#include "db/embedded/sql/Translator.h"
#include "support/FuzzScratch.h"

namespace {

namespace sql = db::embedded::sql;

// A database shaped like an installation: tables with every column type, constraints, a sequence, the
// routines and a trigger; the statements are translated as OMRA sees them.
struct Site {
  testsupport::FuzzScratch scratch;
  std::unique_ptr<db::Session> session;
  db::embedded::EmbeddedBackend* backend = nullptr;

  static std::unique_ptr<db::Session> connect(const std::string& dir, const char* user, const char* password) {
    db::EmbeddedOptions o;
    o.dataDir = dir;
    o.syncEveryCommit = false;
    auto s = std::make_unique<db::Session>(o);
    s->logonUsername = user;
    s->logonPassword = password;
    s->logonDatabase = "FUZZ";
    s->setConnected(true);
    return s;
  }

  Site() {
    db::embedded::createDatabase(scratch.dir(), "FUZZ", "SYSTEM", "MANAGER");
    {
      auto admin = connect(scratch.dir(), "SYSTEM", "MANAGER");
      for (const char* text : {
               "CREATE USER omra IDENTIFIED BY omra",
               "CREATE USER ravido IDENTIFIED BY ravido",
               "CREATE TABLE omra.ka000hed (sifra000 VARCHAR2(10) NOT NULL, dol__000 NUMBER(5), desc_000 "
               "VARCHAR2(60), type_000 CHAR(1), stat_000 CHAR(1), datumipl DATE, user_ipl VARCHAR2(30), "
               "CONSTRAINT ka000hed_pk PRIMARY KEY (sifra000))",
               "CREATE TABLE omra.kg000ss0 (sifra000 VARCHAR2(10) NOT NULL, kljuc000 CHAR(10) NOT NULL, "
               "opis_000 VARCHAR2(60), vred_000 NUMBER(14,4), stevilo INTEGER, CONSTRAINT kg000ss0_uk UNIQUE "
               "(sifra000, kljuc000))",
               "CREATE TABLE omra.i_xml_x03 (id___000 NUMBER(10) PRIMARY KEY, xml__003 CLOB, datum DATE DEFAULT "
               "SYSDATE)",
               "CREATE TABLE ravido.rv100 (id NUMBER, naziv VARCHAR2(20), kratko CHAR(3))",
               "GRANT SELECT ON ravido.rv100 TO omra",
               "CREATE INDEX omra.kg000ss0_i ON omra.kg000ss0 (opis_000)",
               "CREATE SEQUENCE omra.seq_x03 START WITH 10",
               "CREATE OR REPLACE FUNCTION omra.getSequence(p_table IN VARCHAR2) RETURN NUMBER LANGUAGE "
               "BUILTIN 'KEY_GENERATOR'",
               "CREATE OR REPLACE PROCEDURE omra.pckLogParam.initParam(p_tag IN VARCHAR2) LANGUAGE BUILTIN "
               "'LOG_PARAM_INIT'",
               "CREATE OR REPLACE FUNCTION omra.pckLogParam.getUser RETURN VARCHAR2 LANGUAGE BUILTIN "
               "'LOG_PARAM_USER'",
               "CREATE OR REPLACE TRIGGER omra.ka000hed_bt BEFORE INSERT OR UPDATE ON omra.ka000hed FOR EACH "
               "ROW BEGIN :new.datumipl := SYSDATE; :new.user_ipl := omra.pckLogParam.getUser; END;",
           }) {
        db::Query q(*admin);
        q.sqlAdd(text);
        q.execute();
      }
    }
    session = connect(scratch.dir(), "OMRA", "OMRA");
    backend = dynamic_cast<db::embedded::EmbeddedBackend*>(&session->backend());
    if (!backend) std::abort();
  }
};

bool sqliteSyntaxError(const std::string& message) {
  for (const char* mark : {"syntax error", "unrecognized token", "incomplete input"})
    if (message.find(mark) != std::string::npos) return true;
  return false;
}

void statement(Site& site, const std::string& text) {
  try {
    (void)sql::transactionControl(text);
    (void)sql::translate(text, site.backend->catalog());
  } catch (const db::Error&) {
    return;  // refused by the translator
  }
  try {
    (void)site.backend->prepare(text);
  } catch (const db::Error& e) {
    if (sqliteSyntaxError(e.what())) {
      std::fprintf(stderr, "translated, then refused by SQLite:\n%s\n%s\n", text.c_str(), e.what());
      std::abort();
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Site site;
  if (size > 4096) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::vector<sql::ScriptStatement> statements;
  try {
    statements = sql::splitScript(input);
  } catch (const db::Error&) {
    return 0;
  }
  int n = 0;
  for (const sql::ScriptStatement& s : statements) {
    if (++n > 8) break;
    statement(site, s.text);
  }
  // The whole input as one statement, as a task hands its texts over.
  statement(site, std::string(input));
  return 0;
}
