// The DBF browse window on a file of 1,000,000 records (120-byte records, 9 fields), beside the DBF engine
// alone in the same run:
// - opening: the window's model opened, the window shown and its first screen painted, the file closed again,
//   against the engine opening the file and reading the same first screen of records (the floor);
// - paging: 1,000 jumps to random places, each showing 40 rows of every field through the model, against the
//   engine reading the same records and fields;
// - the whole file shown once, row by row, through the model: its resident memory before and after is reported
//   (counter rss_growth_kb), which stays flat because the model keeps a fixed number of decoded rows.
// Not a test: it reports times and never fails on speed. The file goes to VELARIS_BENCH_DIR (default /tmp) and
// is kept for the next run (remove it by hand, or set VELARIS_BENCH_FRESH to write it anew).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QTableView>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "dbf/XBase1.h"
#include "gui/DbfTableModel.h"
#include "gui/DbfWindow.h"

namespace {

constexpr int kRecords = 1000000;
constexpr int kScreen = 40;
constexpr int kJumps = 1000;
const char* const kFields[] = {"POPRAVI=C1,0", "SIFRA=N10,0",   "NAZIV=C40,0",    "OPIS=C30,0", "DATUM=D8,0",
                               "ZNESEK=N12,2", "KOLICINA=N8,0", "STATUS=C1,0",    "OZNAKA=C9,0"};
constexpr int kFieldCount = sizeof kFields / sizeof kFields[0];

std::string file() {
  const char* d = std::getenv("VELARIS_BENCH_DIR");
  return std::string(d && *d ? d : "/tmp") + "/velaris-bench-browse.dbf";
}

void writeFile() {
  dbf::TXBase t;
  if (!t.DBFCreate(file(), std::vector<std::string>(std::begin(kFields), std::end(kFields)))) std::abort();
  t.setFilename(file());
  t.Open();
  for (int i = 0; i < kRecords; ++i) {
    t.AppendBlank();
    t.PutFieldByName("POPRAVI", "*");
    t.PutFieldByName("SIFRA", std::to_string(i));
    t.PutFieldByName("NAZIV", "Naziv zapisa \x8a" + std::to_string(i));  // "Š" in windows-1250
    t.PutFieldByName("OPIS", "Opis " + std::to_string(i % 977));
    t.PutFieldByName("DATUM", "20260307");
    t.PutFieldByName("ZNESEK", std::to_string(i % 100000) + ".25");
    t.PutFieldByName("KOLICINA", std::to_string(i % 1000));
    t.PutFieldByName("STATUS", "A");
    t.PutFieldByName("OZNAKA", "OZN" + std::to_string(i % 100));
    if (i % 1000 == 7) t.setDeleted(true);
    t.Post();
  }
  t.Close();
}

void ensureFile() {
  static bool checked = false;
  if (checked) return;
  checked = true;
  if (std::getenv("VELARIS_BENCH_FRESH") || ::access(file().c_str(), R_OK) != 0) writeFile();
}

long residentKb() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

std::vector<int> jumps() {
  std::mt19937 random(17);
  std::uniform_int_distribution<int> at(0, kRecords - kScreen);
  std::vector<int> out(kJumps);
  for (int& j : out) j = at(random);
  return out;
}

void BM_EngineOpenFirstScreen(benchmark::State& state) {
  ensureFile();
  std::size_t total = 0;
  for (auto _ : state) {
    dbf::TXBase t;
    t.setFilename(file());
    t.Open();
    for (int r = 1; r <= kScreen; ++r) {
      t.GotoRecord(static_cast<std::uint32_t>(r));
      for (int f = 1; f <= kFieldCount; ++f) total += t.GetFieldByNumber(f).size();
    }
    t.Close();
  }
  benchmark::DoNotOptimize(total);
}

void BM_WindowOpenFirstScreen(benchmark::State& state) {
  ensureFile();
  gui::DbfWindow window;
  for (auto _ : state) {
    if (!window.open(file())) {
      state.SkipWithError("the window cannot open the file");
      break;
    }
    window.show();
    window.grid()->repaint();  // paints the first screen: the cells it shows are read from the file
    QCoreApplication::processEvents();
    if (window.model()->rowCount() != kRecords) state.SkipWithError("wrong record count");
    window.hide();
    window.closeFile();
  }
}

void BM_EnginePaging(benchmark::State& state) {
  ensureFile();
  const std::vector<int> at = jumps();
  std::size_t total = 0;
  dbf::TXBase t;
  t.setFilename(file());
  t.Open();
  for (auto _ : state)
    for (int start : at)
      for (int r = start; r < start + kScreen; ++r) {
        t.GotoRecord(static_cast<std::uint32_t>(r) + 1);
        for (int f = 1; f <= kFieldCount; ++f) total += t.GetFieldByNumber(f).size();
      }
  t.Close();
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * kJumps * kScreen);
}

void BM_ModelPaging(benchmark::State& state) {
  ensureFile();
  const std::vector<int> at = jumps();
  gui::DbfTableModel model;
  if (!model.open(file())) {
    state.SkipWithError("the model cannot open the file");
    return;
  }
  std::size_t total = 0;
  for (auto _ : state)
    for (int start : at)
      for (int r = start; r < start + kScreen; ++r)
        for (int c = 0; c < kFieldCount; ++c) total += model.data(model.index(r, c)).toString().size();
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * kJumps * kScreen);
}

void BM_ModelWholeFileOnce(benchmark::State& state) {
  ensureFile();
  gui::DbfTableModel model;
  if (!model.open(file())) {
    state.SkipWithError("the model cannot open the file");
    return;
  }
  model.data(model.index(0, 0));
  const long before = residentKb();
  std::size_t total = 0;
  for (auto _ : state)
    for (int r = 0; r < kRecords; ++r) total += model.data(model.index(r, 2)).toString().size();
  benchmark::DoNotOptimize(total);
  state.counters["rss_before_kb"] = static_cast<double>(before);
  state.counters["rss_growth_kb"] = static_cast<double>(residentKb() - before);
  state.SetItemsProcessed(state.iterations() * kRecords);
}

BENCHMARK(BM_EngineOpenFirstScreen)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WindowOpenFirstScreen)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnginePaging)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelPaging)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelWholeFileOnce)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
