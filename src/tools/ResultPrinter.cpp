// Aligned-table and CSV output of query results (see ResultPrinter.h).
#include "tools/ResultPrinter.h"

#include <algorithm>

namespace velaris::tools {

// Counts bytes that are not UTF-8 continuation bytes (10xxxxxx), i.e. code points: "Žaba" has 5
// bytes and width 4.
std::size_t displayWidth(const std::string& utf8) {
  std::size_t n = 0;
  for (unsigned char c : utf8)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

namespace {

// Quotes a field that contains a comma, quote, CR or LF, or that starts or ends with a blank, and
// doubles each inner quote: a"b becomes "a""b".
std::string csvField(const std::string& v) {
  const bool quote = v.find_first_of(",\"\r\n") != std::string::npos ||
                     (!v.empty() && (v.front() == ' ' || v.back() == ' '));
  if (!quote) return v;
  std::string r = "\"";
  for (char c : v) {
    if (c == '"') r += '"';
    r += c;
  }
  r += '"';
  return r;
}

void printCsvLine(const std::vector<std::string>& fields, std::ostream& out) {
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) out << ',';
    out << csvField(fields[i]);
  }
  // Each record ends with CRLF.
  out << "\r\n";
}

// A cell of the aligned table: line breaks would break the alignment, so they are shown as blanks.
std::string cellText(const std::string& v) {
  std::string r = v;
  std::replace(r.begin(), r.end(), '\n', ' ');
  std::replace(r.begin(), r.end(), '\r', ' ');
  std::replace(r.begin(), r.end(), '\t', ' ');
  return r;
}

}  // namespace

// CSV writes the header and raw rows, so line breaks survive inside quotes. In the table, each
// column is as wide as its widest header or cell after cellText; cells beyond the header count are
// dropped, and short rows get blank cells.
void printResult(const ResultTable& result, OutputFormat format, std::ostream& out) {
  if (format == OutputFormat::Csv) {
    printCsvLine(result.columns, out);
    for (const auto& row : result.rows) printCsvLine(row, out);
    return;
  }
  const std::size_t n = result.columns.size();
  std::vector<std::size_t> width(n, 0);
  for (std::size_t c = 0; c < n; ++c) width[c] = displayWidth(result.columns[c]);
  for (const auto& row : result.rows)
    for (std::size_t c = 0; c < n && c < row.size(); ++c) width[c] = std::max(width[c], displayWidth(cellText(row[c])));
  auto line = [&](const std::vector<std::string>& cells) {
    std::string s;
    for (std::size_t c = 0; c < n; ++c) {
      const std::string v = c < cells.size() ? cellText(cells[c]) : std::string();
      if (c) s += "  ";
      s += v;
      // The last column is not padded. width[c] is at least displayWidth(v), so the padding never
      // underflows: width 3 and "ab" get one blank before the two-blank separator.
      if (c + 1 < n) s.append(width[c] - displayWidth(v), ' ');
    }
    while (!s.empty() && s.back() == ' ') s.pop_back();
    out << s << '\n';
  };
  line(result.columns);
  std::vector<std::string> dashes;
  // The dash row spans each column's full width under its header.
  for (std::size_t c = 0; c < n; ++c) dashes.emplace_back(width[c], '-');
  line(dashes);
  for (const auto& row : result.rows) line(row);
  // The count uses the singular for exactly one row: "(1 row)", "(0 rows)".
  out << '(' << result.rows.size() << (result.rows.size() == 1 ? " row)" : " rows)") << '\n';
}

}  // namespace velaris::tools
