// DBF engine benchmark: 1,000,000 records of a 120-byte record (9 fields), read through GotoNext and
// GetFieldByName on every field, and written through AppendBlank / PutFieldByName / Post, beside two
// baselines in the same run: one pread per record with no field access (the floor of an engine that
// reads one record per step), and shapelib reading all fields and writing the same layout.
// Not a test: it reports records per second (items_per_second) and never fails on speed. The test files
// go to VELARIS_BENCH_DIR (default /tmp) and are removed at the end unless VELARIS_BENCH_KEEP is set.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <shapefil.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "dbf/XBase1.h"

namespace {

constexpr int kRecords = 1000000;

struct Field {
  const char* name;
  char type;
  int width, decimals;
};
// 1 + 1 + 10 + 40 + 30 + 8 + 12 + 8 + 1 + 9 = 120 bytes.
const Field kLayout[] = {{"POPRAVI", 'C', 1, 0}, {"SIFRA", 'N', 10, 0}, {"NAZIV", 'C', 40, 0},
                         {"OPIS", 'C', 30, 0},   {"DATUM", 'D', 8, 0},  {"ZNESEK", 'N', 12, 2},
                         {"KOLICINA", 'N', 8, 0}, {"STATUS", 'C', 1, 0}, {"OZNAKA", 'C', 9, 0}};
constexpr int kFields = sizeof kLayout / sizeof kLayout[0];

std::string dir() {
  const char* d = std::getenv("VELARIS_BENCH_DIR");
  return d && *d ? d : "/tmp";
}
std::string ourFile() { return dir() + "/velaris-bench-our.dbf"; }
std::string shpFile() { return dir() + "/velaris-bench-shp.dbf"; }

// The texts of record i, field by field.
void values(int i, std::vector<std::string>& v) {
  v[0] = "*";
  v[1] = std::to_string(i);
  v[2] = "Naziv zapisa " + std::to_string(i);
  v[3] = "Opis " + std::to_string(i % 977);
  v[4] = "20260307";
  v[5] = std::to_string(i % 100000) + ".25";
  v[6] = std::to_string(i % 1000);
  v[7] = "A";
  v[8] = "OZN" + std::to_string(i % 100);
}

std::vector<std::string> fieldLines() {
  std::vector<std::string> lines;
  for (const Field& f : kLayout) {
    lines.push_back(std::string(f.name) + "=" + f.type + std::to_string(f.width) + "," + std::to_string(f.decimals));
  }
  return lines;
}

void writeOurFile() {
  std::vector<std::string> v(kFields);
  dbf::TXBase t;
  if (!t.DBFCreate(ourFile(), fieldLines())) std::abort();
  t.setFilename(ourFile());
  t.Open();
  for (int i = 0; i < kRecords; ++i) {
    values(i, v);
    t.AppendBlank();
    for (int f = 0; f < kFields; ++f) t.PutFieldByName(kLayout[f].name, v[static_cast<std::size_t>(f)]);
    t.Post();
  }
  t.Close();
}

// The readers' file, written once when a reader runs without the writer before it.
void ensureOurFile() {
  if (::access(ourFile().c_str(), R_OK) != 0) writeOurFile();
}

void BM_TXBaseWrite(benchmark::State& state) {
  for (auto _ : state) writeOurFile();
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ShapelibWrite(benchmark::State& state) {
  std::vector<std::string> v(kFields);
  for (auto _ : state) {
    DBFHandle h = DBFCreateEx(shpFile().c_str(), "LDID/87");
    for (const Field& f : kLayout) {
      DBFAddNativeFieldType(h, f.name, f.type, f.width, f.decimals);
    }
    for (int i = 0; i < kRecords; ++i) {
      values(i, v);
      for (int f = 0; f < kFields; ++f) {
        if (kLayout[f].type == 'N') {
          DBFWriteDoubleAttribute(h, i, f, std::atof(v[static_cast<std::size_t>(f)].c_str()));
        } else {
          DBFWriteStringAttribute(h, i, f, v[static_cast<std::size_t>(f)].c_str());
        }
      }
    }
    DBFClose(h);
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_PreadPerRecord(benchmark::State& state) {
  ensureOurFile();
  char buf[120];
  long long sum = 0;
  for (auto _ : state) {
    int fd = ::open(ourFile().c_str(), O_RDONLY);
    const long headerLen = 32 + 32 * kFields + 1;
    for (int i = 0; i < kRecords; ++i) {
      if (::pread(fd, buf, sizeof buf, headerLen + static_cast<long>(i) * 120) != 120) {
        state.SkipWithError("short read");
        break;
      }
      sum += buf[1];
    }
    ::close(fd);
  }
  benchmark::DoNotOptimize(sum);
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_TXBaseRead(benchmark::State& state) {
  ensureOurFile();
  std::size_t total = 0;
  for (auto _ : state) {
    dbf::TXBase t;
    t.setFilename(ourFile());
    t.Open();
    if (t.RecordCount() != static_cast<std::uint32_t>(kRecords)) state.SkipWithError("wrong record count");
    for (t.GotoBOF(); !t.Eof(); t.GotoNext()) {
      for (const Field& f : kLayout) total += t.GetFieldByName(f.name).size();
    }
    t.Close();
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// The same walk with the text of each field taken into one reused string (no allocation per field).
void BM_TXBaseReadInto(benchmark::State& state) {
  ensureOurFile();
  std::size_t total = 0;
  std::string text;
  for (auto _ : state) {
    dbf::TXBase t;
    t.setFilename(ourFile());
    t.Open();
    for (t.GotoBOF(); !t.Eof(); t.GotoNext()) {
      for (const Field& f : kLayout) {
        t.GetFieldByName(f.name, text);
        total += text.size();
      }
    }
    t.Close();
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * kRecords);
}

void BM_ShapelibRead(benchmark::State& state) {
  ensureOurFile();
  std::size_t total = 0;
  for (auto _ : state) {
    DBFHandle h = DBFOpen(ourFile().c_str(), "rb");
    if (h == nullptr || DBFGetRecordCount(h) != kRecords) {
      state.SkipWithError("shapelib cannot open the file");
      break;
    }
    for (int i = 0; i < kRecords; ++i) {
      for (int f = 0; f < kFields; ++f) {
        const char* s = DBFReadStringAttribute(h, i, f);
        total += s ? std::char_traits<char>::length(s) : 0;
      }
    }
    DBFClose(h);
  }
  benchmark::DoNotOptimize(total);
  state.SetItemsProcessed(state.iterations() * kRecords);
}

// Writes first (they also produce the file the readers read), then the readers.
BENCHMARK(BM_TXBaseWrite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapelibWrite)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PreadPerRecord)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TXBaseRead)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TXBaseReadInto)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShapelibRead)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // VELARIS_BENCH_KEEP=1 keeps the readers' file for the next run (profiling the readers alone).
  const char* keep = std::getenv("VELARIS_BENCH_KEEP");
  if (keep != nullptr && *keep != '\0') return 0;
  std::remove(ourFile().c_str());
  std::remove(shpFile().c_str());
  return 0;
}
