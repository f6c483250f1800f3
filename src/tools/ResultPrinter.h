// Printing of query results for the database console: an aligned text table or CSV.
//
// The table has a header line with the column names, a line of dashes and one line per row, columns
// separated by two blanks and padded to the widest value (counted in characters of UTF-8 text, so
// Slovene letters count once); NULL prints as an empty cell. A line of "(n rows)" follows. CSV follows
// RFC 4180: a header line, fields quoted when they hold a comma, a quote, CR, LF or leading/trailing
// blanks, quotes doubled, lines ended by CR LF.
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace velaris::tools {

struct ResultTable {
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

enum class OutputFormat { Table, Csv };

void printResult(const ResultTable& result, OutputFormat format, std::ostream& out);

// Number of characters of a UTF-8 text.
std::size_t displayWidth(const std::string& utf8);

}  // namespace velaris::tools
