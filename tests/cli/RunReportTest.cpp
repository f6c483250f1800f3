// velaris-cli --report and --check-only on the sample installations: a refresh of the code lists and a
// general table on TARGET writes a report that validates against docs/run-report.schema.json and says what
// the run did; the result files and log lines are the same bytes with and without a report; a dry run
// writes nothing to the target, skips what cannot only check, and says so in its report.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/Cli.h"
#include "support/SampleDatabases.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

struct Outcome {
  int code;
  std::string err;
};

// One site: the sample installations and a transfer directory filled by a prepare of SKS and KR031ORG on
// SOURCE.
class Site {
 public:
  Site() {
    data_ = testsupport::sampleDatabases(dir_.path());
    fs::create_directories(dir_.file("kvt"));
    for (const char* ext : {".str", ".DBF"})
      fs::copy_file(testsupport::schemaDir() + "/strukture/KR031ORG" + ext, dir_.file("kvt") + "/KR031ORG" + ext);
    testsupport::writeCp1250(dir_.file("VELARIS.INI"), "[KVT]\r\nCURR_SAVE_DIR=" + dir_.path() +
                                                            "/kvt/\r\nCURR_DIR_LOG=" + dir_.path() + "/log/\r\n");
  }
  Outcome run(const std::vector<std::string>& options, const std::string& scriptText) {
    const std::string name = dir_.file("s" + std::to_string(++scripts_) + ".txt");
    testsupport::writeCp1250(name, scriptText);
    std::vector<std::string> args = {"--ini", dir_.file("VELARIS.INI"), "--secrets", dir_.file("none.ini"),
                                     "--data-dir", data_};
    args.insert(args.end(), options.begin(), options.end());
    args.push_back("@" + name);
    std::ostringstream out, err;
    cli::CliEnvironment env;
    env.programFile = dir_.file("velaris-cli");
    return {cli::run(args, out, err, env), err.str()};
  }
  void prepare() {
    const Outcome o = run({}, "CONNECT OMRA OMRA_SAMPLE SOURCE\r\nPREPARE SKS,KR031ORG\r\n");
    ASSERT_EQ(o.code, cli::kExitClean) << o.err;
  }
  std::string target(const std::string& statement) { return testsupport::sql(data_, "TARGET", statement); }
  std::string file(const std::string& name) const { return dir_.file(name); }

 private:
  testsupport::TempDir dir_;
  std::string data_;
  int scripts_ = 0;
};

// Validates with the Debian package python3-jsonschema (Draft 2020-12); "" when valid, else its message.
std::string validate(const std::string& report) {
  const std::string schema = std::string(VELARIS_SOURCE_DIR) + "/docs/run-report.schema.json";
  const std::string cmd =
      "python3 -c 'import json, sys, jsonschema\n"
      "schema = json.load(open(sys.argv[1]))\n"
      "jsonschema.Draft202012Validator.check_schema(schema)\n"
      "errors = [e.message for e in jsonschema.Draft202012Validator(schema).iter_errors(json.load(open(sys.argv[2])))]\n"
      "print(\"\\n\".join(errors)); sys.exit(1 if errors else 0)' '" +
      schema + "' '" + report + "' 2>&1";
  std::string output;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "cannot start python3";
  char buf[512];
  while (fgets(buf, sizeof buf, p)) output += buf;
  const int status = pclose(p);
  return status == 0 ? "" : "invalid report: " + output;
}

json load(const std::string& path) { return json::parse(testsupport::readAll(path)); }

const json* task(const json& report, const std::string& kind) {
  for (const json& t : report["tasks"])
    if (t["kind"] == kind || t["table"] == kind) return &t;
  return nullptr;
}

TEST(RunReport, RefreshReportValidatesAndSaysWhatTheRunDid) {
  Site site;
  site.prepare();
  const long before = std::stol(site.target("select count(*) from omra.kr031org"));
  const Outcome o = site.run({"--report", site.file("report.json")},
                             "CONNECT OMRA OMRA_SAMPLE TARGET\r\nREFRESH SKS,KR031ORG,GRUPE023\r\n");
  // Failures: a header of the code lists the target refuses (ORA-00001), and GRUPE023, whose transfer files
  // are not there.
  ASSERT_EQ(o.code, cli::kExitErrors) << o.err;
  EXPECT_EQ(validate(site.file("report.json")), "");
  const json r = load(site.file("report.json"));
  EXPECT_EQ(r["program"], "velaris-cli");
  EXPECT_EQ(r["exitCode"], cli::kExitErrors);
  EXPECT_EQ(r["outcome"], "failures");
  EXPECT_EQ(r["installation"]["database"], "TARGET");
  EXPECT_EQ(r["installation"]["user"], "OMRA");
  ASSERT_EQ(r["tasks"].size(), 3u);

  const json* sks = task(r, "SKS");
  ASSERT_NE(sks, nullptr);
  EXPECT_EQ((*sks)["status"], "failed");
  EXPECT_EQ((*sks)["runLog"]["kind"], "SKS");
  EXPECT_EQ((*sks)["runLog"]["mark"], "D");
  EXPECT_EQ((*sks)["tables"].size(), 2u);  // the headers and the values of the code lists
  ASSERT_EQ((*sks)["errorMessages"].size(), (*sks)["counters"]["errors"].get<std::size_t>());
  ASSERT_FALSE((*sks)["errorMessages"].empty());
  EXPECT_NE((*sks)["errorMessages"][0].get<std::string>().find("ORA-00001"), std::string::npos);
  EXPECT_TRUE(fs::exists((*sks)["resultFile"].get<std::string>()));

  // The general table's counters are the rows the refresh added: the target's count grew by "new".
  const json* gen = task(r, "KR031ORG");
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ((*gen)["kind"], "TABLE");
  EXPECT_EQ((*gen)["runLog"]["mark"], "N");
  const long after = std::stol(site.target("select count(*) from omra.kr031org"));
  EXPECT_GT((*gen)["counters"]["records"].get<long>(), 0);
  EXPECT_EQ((*gen)["counters"]["new"].get<long>(), after - before);
  EXPECT_EQ((*gen)["counters"]["errors"], 0);
  EXPECT_TRUE(fs::exists((*gen)["resultFile"].get<std::string>()));

  const json* missing = task(r, "GRUPE023");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ((*missing)["status"], "failed");
  EXPECT_EQ((*missing)["runLog"], nullptr);  // the set writes no run-log row
  const std::string noFile = "Datoteka " + (fs::path(site.file("kvt")) / "xgk23grp.dbf").string() + " ne obstaja";
  EXPECT_EQ(r["failures"], json({"Osveževanje SKS z napakami", noFile}));
}

TEST(RunReport, ARecordErrorIsCountedWithTheDatabaseMessage) {
  Site site;
  site.prepare();
  // On the target the description holds one character: every new row of the general table is refused.
  site.target("drop table omra.kr031org");
  site.target("create table omra.kr031org (sifra031 number(10) not null, code_031 varchar2(10), "
              "desc_031 varchar2(1), stat_031 char(1), datumipl date, user_ipl varchar2(30))");
  const Outcome o = site.run({"--report", site.file("report.json")},
                             "CONNECT OMRA OMRA_SAMPLE TARGET\r\nREFRESH KR031ORG\r\n");
  EXPECT_EQ(o.code, cli::kExitErrors) << o.err;
  EXPECT_EQ(validate(site.file("report.json")), "");
  const json r = load(site.file("report.json"));
  const json* gen = task(r, "KR031ORG");
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ((*gen)["status"], "failed");
  EXPECT_EQ((*gen)["runLog"]["mark"], "D");
  const long errors = (*gen)["counters"]["errors"].get<long>();
  EXPECT_GT(errors, 0);
  ASSERT_EQ((*gen)["errorMessages"].size(), static_cast<std::size_t>(errors));
  EXPECT_NE((*gen)["errorMessages"][0].get<std::string>().find("ORA-"), std::string::npos)
      << (*gen)["errorMessages"][0];
}

TEST(RunReport, ResultFilesAndLogLinesAreTheSameBytesWithAReport) {
  Site plain, reported;
  plain.prepare();
  reported.prepare();
  const std::string script = "CONNECT OMRA OMRA_SAMPLE TARGET\r\nREFRESH SKS,KR031ORG\r\n";
  // The code lists end with a record error on the sample target (exit code 1); its lines are compared too.
  ASSERT_EQ(plain.run({}, script).code, cli::kExitErrors);
  ASSERT_EQ(reported.run({"--report", reported.file("report.json")}, script).code, cli::kExitErrors);
  for (const char* f : {"kvt/rezultati/SKS.rez", "kvt/rezultati/KR031ORG.rez", "log/ARDO_SYS.LOG"}) {
    std::string a = testsupport::readAll(plain.file(f)), b = testsupport::readAll(reported.file(f));
    // The result files name the transfer directory, which differs between the two sites.
    for (std::string* s : {&a, &b}) {
      const std::string dir = s == &a ? plain.file("") : reported.file("");
      for (auto at = s->find(dir); at != std::string::npos; at = s->find(dir)) s->replace(at, dir.size(), "<site>/");
    }
    EXPECT_FALSE(a.empty()) << f;
    EXPECT_EQ(a, b) << f;
  }
}

TEST(RunReport, DryRunWritesNothingToTheTargetAndReportsWhatItSkipped) {
  Site site;
  site.prepare();
  const std::string count =
      "select (select count(*) from omra.kr031org) || '/' || (select count(*) from omra.kg000ss0) || '/' || "
      "(select count(*) from omra.ka061grp) from dual";
  const std::string before = site.target(count);
  const Outcome o = site.run({"--check-only", "--report", site.file("report.json")},
                             "CONNECT OMRA OMRA_SAMPLE TARGET\r\nREFRESH SKS,KR031ORG,GRUPE,PALETE\r\n"
                             "SQL \"delete from omra.kr031org\"\r\n");
  EXPECT_EQ(o.code, cli::kExitClean) << o.err;
  EXPECT_EQ(site.target(count), before);
  EXPECT_NE(o.err.find("REFRESH GRUPE: skipped"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("SQL skipped (--check-only): delete from omra.kr031org"), std::string::npos) << o.err;

  EXPECT_EQ(validate(site.file("report.json")), "");
  const json r = load(site.file("report.json"));
  EXPECT_EQ(r["checkOnly"], true);
  const json* gen = task(r, "KR031ORG");
  ASSERT_NE(gen, nullptr);
  EXPECT_EQ((*gen)["checkOnly"], true);
  EXPECT_EQ((*gen)["status"], "done");
  EXPECT_GT((*gen)["counters"]["new"].get<long>(), 0);  // what a real run would insert
  for (const char* skipped : {"GRUPE", "PALETE", "SQL"}) {
    const json* t = task(r, skipped);
    ASSERT_NE(t, nullptr) << skipped;
    EXPECT_EQ((*t)["status"], "skipped") << skipped;
  }
}

TEST(RunReport, AReportThatCannotBeWrittenFailsACleanRun) {
  Site site;
  const Outcome o = site.run({"--report", site.file("no/such/dir/report.json")}, "CONNECT OMRA OMRA_SAMPLE TARGET\r\n");
  EXPECT_EQ(o.code, cli::kExitErrors);
  EXPECT_NE(o.err.find("the run report could not be written to"), std::string::npos) << o.err;
  EXPECT_FALSE(fs::exists(site.file("no/such/dir/report.json.tmp")));
}

}  // namespace
