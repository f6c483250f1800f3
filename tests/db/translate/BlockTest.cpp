// Anonymous PL/SQL blocks: assignments to bind variables, routine calls, DML steps.
#include <gtest/gtest.h>

#include "FakeCatalog.h"
#include "db/Error.h"

namespace db::embedded::sql::test {
namespace {

class BlockTranslation : public ::testing::Test {
 protected:
  // Translates the text and takes out the Block body. For any other kind of translation it records
  // a non-fatal failure and returns an empty Block, so the caller's step-count assertion stops
  // that test instead of reading a missing block.
  Block block(const std::string& sql) {
    Translation t = translate(sql, catalog_);
    auto* b = std::get_if<Block>(&t.body);
    if (!b) {
      ADD_FAILURE() << "not a block: " << sql;
      return {};
    }
    return *b;
  }
  FakeCatalog catalog_;
};

TEST_F(BlockTranslation, SequenceAssignment) {
  // The three spellings differ only in letter case, line breaks around := and a trailing "/" line.
  // Each must give the same single step, so names are upper-cased and the slash terminator is
  // dropped.
  for (const char* sql : {"begin :naslednji:=omra.getSequence('KG000SS0'); end;",
                          "begin\n:naslednji:=\n   omra.getSequence('KG000SS0');\nend;",
                          "BEGIN :NASLEDNJI := OMRA.GETSEQUENCE('KG000SS0'); END;\n/"}) {
    Block b = block(sql);
    ASSERT_EQ(b.steps.size(), 1u) << sql;
    EXPECT_EQ(b.steps[0].kind, BlockStep::Kind::Assign);
    EXPECT_EQ(b.steps[0].target, "NASLEDNJI");
    // The assigned expression becomes a SELECT that calls the routine through ora_call, using its
    // upper-case dotted path followed by the literal arguments.
    EXPECT_EQ(b.steps[0].statement.text, "SELECT ora_call('OMRA.GETSEQUENCE', 'KG000SS0')");
    // The block's bind list holds the assignment target, upper-cased like every other name.
    EXPECT_EQ(b.binds, std::vector<std::string>{"NASLEDNJI"});
  }
}

TEST_F(BlockTranslation, ProcedureCalls) {
  Block b = block("begin \n omra.pckLogParam.initParam('ARD'); \nend; ");
  ASSERT_EQ(b.steps.size(), 1u);
  // A bare call statement becomes an Execute step. Its text is the same ora_call SELECT an
  // assignment would run, and its result is not stored.
  EXPECT_EQ(b.steps[0].kind, BlockStep::Kind::Execute);
  EXPECT_EQ(b.steps[0].statement.text, "SELECT ora_call('OMRA.PCKLOGPARAM.INITPARAM', 'ARD')");

  b = block("begin\nardo_util.activateLARGERB('LARGERB','ONLINE');\nend;");
  ASSERT_EQ(b.steps.size(), 1u);
  EXPECT_EQ(b.steps[0].statement.text, "SELECT ora_call('ARDO_UTIL.ACTIVATELARGERB', 'LARGERB', 'ONLINE')");

  // Without parentheses, and a package routine of the current schema named without the schema.
  b = block("begin pckLogParam.initParam; null; end;");
  // The trailing null; adds no step, so the count stays 1. The unqualified package resolves under
  // OMRA because the fake catalog's current schema is OMRA.
  ASSERT_EQ(b.steps.size(), 1u);
  EXPECT_EQ(b.steps[0].statement.text, "SELECT ora_call('OMRA.PCKLOGPARAM.INITPARAM')");
}

TEST_F(BlockTranslation, SeveralStatementsWithDml) {
  Block b = block(
      "begin insert into omra.ka061grp (sifra061) values (:a); :n := :a + 1;\n"
      "update omra.i_xml_x03 set xml__003 = empty_clob() where sifrax03 = :a returning xml__003 into :doc;\n"
      "omra.pckLogParam.initParam(:tag); end;");
  // Steps follow statement order: insert, assignment, update with RETURNING, then call.
  ASSERT_EQ(b.steps.size(), 4u);
  // The INSERT value is wrapped with the store function of KA061GRP.SIFRA061, which the fake
  // catalog defines as NUMBER(7), hence precision 7 and scale 0.
  EXPECT_EQ(b.steps[0].statement.text,
            "INSERT INTO \"OMRA.KA061GRP\" (SIFRA061) VALUES (ora_store_number(:A, 7, 0, 'OMRA', 'KA061GRP', "
            "'SIFRA061'))");
  EXPECT_EQ(b.steps[1].kind, BlockStep::Kind::Assign);
  EXPECT_EQ(b.steps[1].statement.text, "SELECT :A + 1");
  EXPECT_EQ(b.steps[2].statement.text,
            "UPDATE \"OMRA.I_XML_X03\" SET XML__003 = ora_empty_clob() WHERE SIFRAX03 = :A");
  ASSERT_TRUE(b.steps[2].returning);
  EXPECT_EQ(b.steps[2].returning->intoBinds, std::vector<std::string>{"DOC"});
  EXPECT_EQ(b.steps[3].statement.binds, std::vector<std::string>{"TAG"});
  // Block binds are listed once each, in order of first appearance. A comes from the insert, N is
  // the target, DOC comes from RETURNING INTO and TAG from the call; the later uses of A add
  // nothing.
  EXPECT_EQ(b.binds, (std::vector<std::string>{"A", "N", "DOC", "TAG"}));
}

TEST_F(BlockTranslation, Refused) {
  // Cases expecting 0 are forms the translator refuses without a numbered Oracle error:
  // declarations, IF, SELECT INTO, COMMIT and exception handlers. The others expect the number
  // that the malformed or unknown input produces.
  const std::pair<const char*, int> cases[] = {
      {"begin omra.nosuch(1); end;", 6550},
      {"begin :x := 1 end;", 6550},
      {"begin :x := 1;", 6550},
      {"begin :x := 1; end; extra", 6550},
      // An unknown name in PL/SQL is PLS-00201, as Oracle's PL/SQL compiler reports it.
      {"begin :x := nosuch; end;", 6550},
      {"begin :x := omra.nosuch('X'); end;", 6550},
      {"begin :x := omra.pkg.nosuch; end;", 6550},
      {"begin insert into omra.nosuch values (1); end;", 942},
      {"declare n number; begin n := 1; end;", 0},
      {"begin if 1 = 1 then null; end if; end;", 0},
      {"begin select 1 into :x from dual; end;", 0},
      {"begin commit; end;", 0},
      {"begin null; exception when others then null; end;", 0},
  };
  // Each case must throw db::Error. A statement that translates is a failure of its own, so the
  // loop goes on to check the remaining cases.
  for (const auto& [sql, code] : cases) {
    try {
      translate(sql, catalog_);
      ADD_FAILURE() << "accepted: " << sql;
    } catch (const Error& e) {
      EXPECT_EQ(e.code(), code) << sql << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace db::embedded::sql::test
