// The statements of the data sets that need more than one step: the XML document written through a CLOB
// locator that an insert or update returns, the pruning step's FOR UPDATE query with deletion of the
// current row, and the audit triggers that the refreshes switch off. Also what the sample data must hold
// for the sets to have something to carry. Every test rolls back what it changed.
#include <gtest/gtest.h>

#include <string>

#include "SampleDatabases.h"
#include "db/Error.h"
#include "db/Query.h"

namespace velaris::testing {
namespace {

using db::VarType;

// Opens a TARGET session as OMRA for each test and rolls back its changes in TearDown. Sessions
// that a test opens itself (SOURCE, SCRATCH, MULTI) are not touched by TearDown.
class SampleFlowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // GTEST_SKIP in SetUp skips the test body, and sampleDataDir has already recorded the failure.
    if (sampleDataDir().empty()) GTEST_SKIP() << "sample databases not built (see the failure above)";
    target_ = sampleSession("TARGET");
  }
  void TearDown() override {
    if (target_) target_->rollback();
  }
  // Returns the first column of the first row as text, or "<no row>" when the query is empty, so
  // an expected value such as "0" never matches an empty result.
  std::string scalar(db::Session& s, const std::string& sql) {
    db::Query q(s);
    q.setSql(sql);
    q.open();
    return q.eof() ? std::string("<no row>") : q.fieldAsString(q.fieldName(0));
  }
  std::unique_ptr<db::Session> target_;
};

// Opens its own SOURCE session on each call. It returns an empty string when there is no active
// row 3001, and the insert test asserts against that.
std::string sourceDocument() {
  auto source = sampleSession("SOURCE");
  db::Query q(*source);
  q.setSql("select * from omra.i_xml_x03 where sifrax03=:sifrax03 and stat_x03='1' ");
  q.declareVariable("sifrax03", VarType::Integer);
  q.setVariable("sifrax03", 3001);
  q.open();
  return q.eof() ? std::string() : q.fieldAsString("XML__003");
}

TEST_F(SampleFlowsTest, SourceDocumentIsSeveralKilobytesWithSloveneLetters) {
  const std::string doc = sourceDocument();
  // The size is counted in bytes. The closing check takes the last ten bytes, which is the length
  // of "</analiza>".
  EXPECT_GT(doc.size(), 5000u);
  EXPECT_NE(doc.find("čšž ČŠŽ"), std::string::npos);
  EXPECT_EQ(doc.substr(doc.size() - 10), "</analiza>");
}

// The insert stores empty_clob() and returns its locator into the temporary LOB bound to
// :XML__003. The LOB refers to the row's CLOB only after execute, so the text is written through
// it afterwards and read back in the same uncommitted transaction.
TEST_F(SampleFlowsTest, DocumentInsertWritesTheTextThroughTheReturnedLocator) {
  const std::string doc = sourceDocument();
  ASSERT_FALSE(doc.empty());
  db::Query q(*target_);
  q.sqlAdd("insert into omra.i_xml_x03 ( SIFRAX03, TYPE_X03, XML__003, STAT_X03,DATUMIPL, USER_IPL) values "
           "(:SIFRAX03,:TYPE_X03,empty_clob(),'1'    ,:DATUMIPL,:USER_IPL) returning XML__003 into :XML__003");
  q.declareVariable("sifrax03", VarType::Integer);
  q.declareVariable("type_x03", VarType::String);
  q.declareVariable("datumipl", VarType::Date);
  q.declareVariable("user_ipl", VarType::String);
  q.declareVariable("xml__003", VarType::Clob);
  auto lob = target_->createTemporaryLob();
  try {
    q.setVariable("sifrax03", 777001);
    q.setVariable("type_x03", "XML");
    // The date is bound as digits without separators plus a time, and the check below compares it
    // as it reads back in the dotted format.
    q.setVariable("datumipl", "12022024 09:15:00");
    q.setVariable("user_ipl", "ANA");
    q.setComplexVariable("xml__003", lob);
    EXPECT_EQ(q.execute(), 1);
    // ASSERT stops the test before writing through a locator that the statement did not fill.
    ASSERT_TRUE(lob->valid());
    lob->write(doc);
    EXPECT_EQ(scalar(*target_, "select xml__003 from omra.i_xml_x03 where sifrax03=777001"), doc);
    EXPECT_EQ(scalar(*target_, "select to_char(datumipl,'DD.MM.YYYY HH24:MI:SS') d from omra.i_xml_x03 where sifrax03=777001"),
              "12.02.2024 09:15:00");
  } catch (const db::Error& e) {
    ADD_FAILURE() << e.what();
  }
}

// Runs the same locator flow as the insert, but on the existing row 31 and with a date bound
// without a time.
TEST_F(SampleFlowsTest, DocumentUpdateEmptiesTheClobAndWritesThroughTheLocator) {
  db::Query q(*target_);
  q.sqlAdd("update omra.i_xml_x03 set TYPE_X03=:TYPE_X03, XML__003=empty_clob(),DATUMIPL=:DATUMIPL, USER_IPL=:USER_IPL    "
           "where sifrax03=:sifrax03  returning XML__003 INTO :XML__003 ");
  q.declareVariable("sifrax03", VarType::Integer);
  q.declareVariable("type_x03", VarType::String);
  q.declareVariable("datumipl", VarType::Date);
  q.declareVariable("user_ipl", VarType::String);
  q.declareVariable("xml__003", VarType::Clob);
  auto lob = target_->createTemporaryLob();
  try {
    q.setVariable("sifrax03", 31);
    q.setVariable("type_x03", "XML");
    q.setVariable("datumipl", "12022024");
    q.setVariable("user_ipl", "ANA");
    q.setComplexVariable("xml__003", lob);
    EXPECT_EQ(q.execute(), 1);
    ASSERT_TRUE(lob->valid());
    // The text holds non-ASCII letters and a dash, and it must come back byte for byte after the
    // round trip.
    const std::string doc = "<analiza ime=\"POR\">nova različica – čšž</analiza>";
    lob->write(doc);
    EXPECT_EQ(scalar(*target_, "select xml__003 from omra.i_xml_x03 where sifrax03=31"), doc);
  } catch (const db::Error& e) {
    ADD_FAILURE() << e.what();
  }
}

// The pruning step: rows the transfer file does not pair with the group are deleted through the query.
struct PruneCase {
  const char* name;
  std::vector<std::string> lines;
  // codeField names the column compared with removedCode. After the loop, countSql must give
  // keptCount as text.
  const char* codeField;
  const char* removedCode;  // the target-only link
  const char* countSql;
  const char* keptCount;
};

TEST_F(SampleFlowsTest, PruningDeletesTheCurrentRowOfAForUpdateQuery) {
  // The data set commits each deletion it posts, so this runs on the scratch copy.
  auto scratch = sampleSession("SCRATCH");
  // Each case opens a FOR UPDATE query joined to a code table and deletes the rows whose code
  // equals removedCode. The third case expects no row of group 61 to be left.
  const std::vector<PruneCase> cases = {
      {"activity links",
       {"select grp.rowid,grp.idpo_061,akt.code_060 from omra.po061grp grp,omra.ka060ak0 akt ",
        " where sifra061=61 and akt.sifra060=grp.sifra060 for update"},
       "CODE_060", "X9", "select count(*) n from omra.po061grp where sifra061=61", "1"},
      {"department links",
       {"select spg.rowid,spg.*,org.code_031 from omra.po061spg spg,omra.kr031org org ",
        " where sifra061=61 and org.sifra031=spg.sifra031 for update"},
       "CODE_031", "KIR", "select count(*) n from omra.po061spg where sifra061=61", "1"},
      {"test links",
       {"select spg.rowid,spg.idpo_065,org.code_055 from omra.po065hc0 spg,omra.ka055hc0 org ",
        " where sifra061=61 and org.sifra055=spg.sifra055 for update"},
       "CODE_055", "HB", "select count(*) n from omra.po065hc0 where sifra061=61", "0"},
  };
  // SCOPED_TRACE adds the case name to every failure in this iteration, and the try inside the
  // loop lets the remaining cases run after an error.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      db::Query q(*scratch);
      for (const auto& l : c.lines) q.sqlAdd(l);
      q.open();
      int seen = 0;
      // deleteCurrent already moves to the following row, so calling next() after it would skip a
      // row. seen counts deleted and kept rows alike.
      while (!q.eof()) {
        ++seen;
        if (q.fieldAsString(c.codeField) == c.removedCode)
          q.deleteCurrent();  // moves to the following row
        else
          q.next();
      }
      EXPECT_GE(seen, 1);
      EXPECT_EQ(scalar(*scratch, c.countSql), c.keptCount);
    } catch (const db::Error& e) {
      ADD_FAILURE() << e.what();
    }
  }
}

// An audit trigger that is on stamps the time and user of the change over what the statement carried;
// switched off, the carried values stay. ALTER TRIGGER commits, so this runs on the scratch copy.
TEST_F(SampleFlowsTest, AuditTriggersStampChangesUnlessSwitchedOff) {
  auto scratch = sampleSession("SCRATCH");
  // Binds every column as text except the two keys, with SIFRA038 bound NULL. The stamp goes
  // through to_date in the statement, and the lambda returns the rows affected.
  auto update = [&](const std::string& stamp) {
    db::Query q(*scratch);
    q.sqlAdd("update omra.ka061grp set ");
    q.sqlAdd(" DESC_061=:DESC_061, LEVEL231=:LEVEL231, CODE_061=:CODE_061, EMPTY061=:EMPTY061,");
    q.sqlAdd("  DATUMIPL=to_date(:DATUMIPL,'DD.MM.YYYY HH24:MI:SS'), USER_IPL=:USER_IPL,TYPE_061=:TYPE_061, "
             "STAT_061=:STAT_061,SIFRA038=:SIFRA038 ");
    q.sqlAdd(" WHERE SIFRA061=:SIFRA061");
    for (const char* v : {"DESC_061", "LEVEL231", "CODE_061", "EMPTY061", "DATUMIPL", "USER_IPL", "TYPE_061", "STAT_061"})
      q.declareVariable(v, VarType::String);
    q.declareVariable("SIFRA038", VarType::Integer);
    q.declareVariable("SIFRA061", VarType::Integer);
    q.setVariable("DESC_061", "Hematologija");
    q.setVariable("LEVEL231", "1");
    q.setVariable("CODE_061", "G1");
    q.setVariable("EMPTY061", "N");
    q.setVariable("DATUMIPL", stamp);
    q.setVariable("USER_IPL", "IZVOR");
    q.setVariable("TYPE_061", "H");
    q.setVariable("STAT_061", "1");
    q.setVariableNull("SIFRA038");
    q.setVariable("SIFRA061", 61);
    return q.execute();
  };
  // Each call runs one ALTER TRIGGER statement on the SCRATCH session.
  auto alter = [&](const char* action) {
    db::Query q(*scratch);
    q.setSql(std::string("ALTER TRIGGER OMRA.BTKA061GRP ") + action);
    q.execute();
  };
  const char* stampSql = "select to_char(datumipl,'DD.MM.YYYY HH24:MI:SS') d from omra.ka061grp where sifra061=61";
  const char* userSql = "select user_ipl from omra.ka061grp where sifra061=61";
  // With the trigger on, the stored stamp and user must differ from the bound ones. With it off,
  // the bound ones stay. When it is on again, they are overwritten. Ending with the trigger
  // enabled matters because the change commits and later tests share the SCRATCH database.
  try {
    EXPECT_EQ(update("01.01.2001 01:01:01"), 1);
    EXPECT_NE(scalar(*scratch, stampSql), "01.01.2001 01:01:01") << "the enabled trigger did not stamp the change";
    EXPECT_NE(scalar(*scratch, userSql), "IZVOR");
    alter("DISABLE");
    EXPECT_EQ(update("01.01.2001 01:01:01"), 1);
    EXPECT_EQ(scalar(*scratch, stampSql), "01.01.2001 01:01:01");
    EXPECT_EQ(scalar(*scratch, userSql), "IZVOR");
    alter("ENABLE");
    EXPECT_EQ(update("02.02.2002 02:02:02"), 1);
    EXPECT_NE(scalar(*scratch, stampSql), "02.02.2002 02:02:02");
  } catch (const db::Error& e) {
    ADD_FAILURE() << e.what();
    // Re-enables the trigger after a failure so that it is not left off, and ignores a second
    // error raised here.
    try {
      alter("ENABLE");
    } catch (const db::Error&) {
    }
  }
}

// Sample data that the sets' edge cases rely on.
TEST_F(SampleFlowsTest, SamplesHoldWhatTheSetsNeed) {
  auto source = sampleSession("SOURCE");
  // Each check names its session (SOURCE, or the fixture's TARGET) and the exact text that the
  // first column must give.
  struct Check {
    db::Session* s;
    const char* sql;
    const char* expected;
  };
  const std::vector<Check> checks = {
      {source.get(), "select desc_031 from omra.kr031org where code_031='KIR'", "Kirurška klinika"},
      {source.get(), "select count(*) n from omra.ka000hed where type_000<>'S'", "1"},
      {source.get(), "select count(*) n from omra.ka000hed where stat_000<>'1'", "1"},
      {source.get(), "select opis1000 from omra.kg000ss0 where id___000=108", "starost  "},
      {source.get(), "select count(*) n from omra.po055shc where sifra055=5506 and sifna055=5507", "1"},
      {source.get(), "select count(*) n from omra.po055shc where sifra055=5507 and sifna055=5506", "1"},
      {target_.get(), "select stat_031 from omra.kr031org where code_031='RTG'", "0"},
      {target_.get(), "select count(*) n from omra.pr170dk0 where code_170='DDV0'", "0"},
      {target_.get(), "select count(*) n from omra.ka000hed where sifra000='G34' and stat_000='1'", "0"},
  };
  // Each check has its own try, so a failing query is reported with its text and the rest still
  // run.
  for (const auto& c : checks) {
    try {
      EXPECT_EQ(scalar(*c.s, c.sql), c.expected) << c.sql;
    } catch (const db::Error& e) {
      ADD_FAILURE() << c.sql << ": " << e.what();
    }
  }
}

// The second installation of MULTI has its own tables, routines and triggers; the first installation's
// tables do not exist for its user.
TEST_F(SampleFlowsTest, MultiHostsTwoInstallations) {
  try {
    // Logs on to MULTI as the second installation's user with its own password, and then as the
    // first installation's user.
    auto multi = sampleSession("MULTI", "OMRA2", "OMRA2_SAMPLE");
    EXPECT_EQ(scalar(*multi, "select desc_061 from omra2.ka061grp where code_061='G1'"), "Hematologija (star)");
    auto first = sampleSession("MULTI", "OMRA", "OMRA_SAMPLE");
    EXPECT_EQ(scalar(*first, "select desc_061 from omra.ka061grp where code_061='G1'"), "Hematologija");
    // Both a query and an update on OMRA's table must throw db::Error with code 942 for OMRA2.
    // Reaching ADD_FAILURE means the statement ran.
    for (const char* sql : {"select desc_061 from omra.ka061grp", "update omra.ka061grp set desc_061 = 'x'"}) {
      db::Query other(*multi);
      other.setSql(sql);
      try {
        other.execute();
        ADD_FAILURE() << "OMRA2 may use OMRA's table: " << sql;
      } catch (const db::Error& e) {
        EXPECT_EQ(e.code(), 942) << sql << ": " << e.what();
      }
    }
    db::Query q(*multi);
    // The block runs OMRA2's own getSequence. The result is read as int64 from the variable's raw
    // value and must be above 62.
    q.setSql("begin :naslednji:=OMRA2.getSequence('KA061GRP'); end;");
    q.declareVariable("naslednji", VarType::Integer);
    q.execute();
    EXPECT_GT(std::get<std::int64_t>(q.getVariable("naslednji").raw()), 62);
    db::Query t(*multi);
    // The same query object is reused with a new text. Disabling and then enabling leaves the
    // trigger on.
    t.setSql("ALTER TRIGGER OMRA2.BTKA061GRP DISABLE");
    t.execute();
    t.setSql("ALTER TRIGGER OMRA2.BTKA061GRP ENABLE");
    t.execute();
  } catch (const db::Error& e) {
    ADD_FAILURE() << e.what();
  }
}

}  // namespace
}  // namespace velaris::testing
