// The machine-readable run report (see RunReport.h).
#include "app/RunReport.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/main.h"
#include "base/Env.h"

namespace app {

namespace {

using nlohmann::ordered_json;

// The machine's UTC offset at that local time (the zone's rules, daylight saving included).
long utcOffsetSeconds(const base::DateTime& t) {
  std::tm tm{};
  tm.tm_year = t.year - 1900;
  tm.tm_mon = t.month - 1;
  tm.tm_mday = t.day;
  tm.tm_hour = t.hour;
  tm.tm_min = t.minute;
  tm.tm_sec = t.second;
  // Leaving tm_isdst at -1 lets mktime decide from the zone's rules whether daylight saving was in
  // force at that local time; a fixed 0 or 1 could shift the result by an hour.
  tm.tm_isdst = -1;
  const std::time_t when = std::mktime(&tm);
  std::tm local{};
  // When mktime cannot represent the time or localtime_r fails, the offset is 0, so the text ends
  // in "+00:00" rather than the call failing; tm_gmtoff is the platform's offset field east of
  // UTC.
  if (when == static_cast<std::time_t>(-1) || !localtime_r(&when, &local)) return 0;
  return local.tm_gmtoff;
}

// An empty text becomes JSON null, so a reader tests for null instead of comparing with "".
ordered_json textOrNull(const std::string& s) { return s.empty() ? ordered_json(nullptr) : ordered_json(s); }

// Any exit code not listed here, as well as kExitFailures, is reported as "failures".
const char* outcomeName(int exitCode) {
  switch (exitCode) {
    case kExitClean: return "clean";
    case kExitFailures: return "failures";
    case kExitNothingRan: return "nothing ran";
    case kExitInterrupted: return "interrupted";
    default: return "failures";
  }
}

ordered_json task(const core::NalogaPorocila& n) {
  ordered_json t;
  t["command"] = n.ukaz;
  // The kind: the set as a script names it, or TABLE for a general table (named in "table").
  t["kind"] = n.ukaz == "SQL" ? "SQL" : n.splosna ? "TABLE" : n.element;
  // "table" is null for every entry that is not a general table.
  t["table"] = n.splosna ? ordered_json(n.element) : ordered_json(nullptr);
  // For an SQL entry the element is the statement text, so it is repeated here under its own key.
  if (n.ukaz == "SQL") t["statement"] = n.element;
  t["installation"] = {{"database", n.instalacija}, {"user", n.uporabnik}, {"schema", n.shema}};
  t["start"] = rfc3339(n.zacetek);
  t["end"] = rfc3339(n.konec);
  t["checkOnly"] = n.samoPreverjanje;
  t["status"] = n.izid;
  t["reason"] = textOrNull(n.razlog);
  // The task's counters are the sums over its tables, e.g. tables with 10 and 5 records give
  // records 15; long long keeps large totals from overflowing.
  long long prebrano = 0, novo = 0, spremenjeno = 0, napake = 0;
  ordered_json tables = ordered_json::array();
  for (const core::TabelaPorocila& tab : n.tabele) {
    tables.push_back({{"table", tab.tabela},
                      {"records", tab.prebrano},
                      {"new", tab.novo},
                      {"changed", tab.spremenjeno},
                      {"errors", tab.napake}});
    prebrano += tab.prebrano;
    novo += tab.novo;
    spremenjeno += tab.spremenjeno;
    napake += tab.napake;
  }
  t["counters"] = {{"records", prebrano}, {"new", novo}, {"changed", spremenjeno}, {"errors", napake}};
  t["tables"] = std::move(tables);
  t["errorMessages"] = n.napake;
  t["resultFile"] = textOrNull(n.rezultat);
  // runLog is null when no run-log kind was kept; with a kind but no mark, the mark is "".
  t["runLog"] = n.vrstaKvt ? ordered_json{{"kind", *n.vrstaKvt}, {"mark", n.oznakaKvt.value_or("")}}
                           : ordered_json(nullptr);
  return t;
}

}  // namespace

std::string rfc3339(const base::DateTime& t) {
  const long off = utcOffsetSeconds(t);
  // The sign is taken apart and the absolute value is split, e.g. -16200 s gives 4 hours and 30
  // minutes, written "-04:30".
  const long a = off < 0 ? -off : off;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld", t.year, t.month, t.day, t.hour,
                t.minute, t.second, off < 0 ? '-' : '+', a / 3600, (a % 3600) / 60);
  return buf;
}

// ordered_json keeps keys in insertion order; with a null kvt the installation is null and tasks
// and failures are empty arrays.
std::string runReportJson(const RunReportInfo& info, const TfmKVT* kvt, const RunOutcome& outcome) {
  ordered_json r;
  r["program"] = info.program;
  r["version"] = info.version;
  r["start"] = rfc3339(info.start);
  r["end"] = rfc3339(info.end);
  r["checkOnly"] = info.checkOnly;
  if (kvt) {
    r["installation"] = {{"database", kvt->currServer},
                         {"user", kvt->currUser},
                         {"severalInstallations", kvt->currMoreInstall}};
  } else {
    r["installation"] = nullptr;
  }
  ordered_json tasks = ordered_json::array();
  if (kvt)
    for (const core::NalogaPorocila& n : kvt->porocilo().naloge()) tasks.push_back(task(n));
  r["tasks"] = std::move(tasks);
  r["failures"] = kvt ? ordered_json(kvt->opisiNapak()) : ordered_json::array();
  r["summary"] = outcome.summary;
  r["outcome"] = outcomeName(outcome.exitCode);
  r["exitCode"] = outcome.exitCode;
  // Texts of the system are UTF-8 inside; anything that is not (a byte from a windows-1250 file that was
  // never converted) is replaced rather than making the whole report fail.
  return r.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool writeRunReport(const std::string& path, const std::string& text, base::Env& env, std::string* error) {
  const std::string temporary = path + ".tmp";
  base::OpenOptions o;
  o.write = true;
  o.create = true;
  o.truncate = true;
  std::unique_ptr<base::File> file;
  base::Status s = env.openFile(temporary, o, &file);
  if (s.ok()) s = file->write(text.data(), text.size());
  // If the file was opened it is closed even after a failed write, but the first error is the one
  // kept.
  if (file) {
    const base::Status c = file->close();
    if (s.ok()) s = c;
  }
  // The rename happens only after a good write and close, so the target never holds a partial
  // report.
  if (s.ok()) s = env.renameFile(temporary, path);
  if (s.ok()) return true;
  // On any failure the temporary file is removed, and the reason is stored only when a pointer was
  // given.
  env.removeFile(temporary);
  if (error) *error = s.message();
  return false;
}

}  // namespace app
