// Text helpers on byte strings (UTF-8 or windows-1250 alike): trimming as the original platform trims
// (every byte with a code up to the blank, i.e. blanks and control characters), ASCII case mapping, and
// number conversion that reports failure instead of throwing (callers decide what "does not convert"
// means, usually 0).
//
// Contract: nothing here throws or allocates beyond its result; bytes >= 0x80 are never trimmed and never
// case-mapped.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace base {

std::string trim(std::string_view s);
std::string trimLeft(std::string_view s);
std::string trimRight(std::string_view s);
std::string_view trimView(std::string_view s);
std::string_view trimRightView(std::string_view s);

std::string upperAscii(std::string_view s);
std::string lowerAscii(std::string_view s);
bool iequalsAscii(std::string_view a, std::string_view b);

bool startsWith(std::string_view s, std::string_view prefix);
bool endsWith(std::string_view s, std::string_view suffix);
bool startsWithNoCase(std::string_view s, std::string_view prefix);

// Pieces between separators; an empty text gives one empty piece, "a,,b" gives {"a", "", "b"}.
std::vector<std::string> split(std::string_view s, char sep);
std::string join(const std::vector<std::string>& parts, std::string_view sep);
std::string replaceAll(std::string_view s, std::string_view from, std::string_view to);

// A table name as structure files and scripts give it: "[schema.]table", each part one or more ASCII letters,
// digits, '_', '$' or '#'. Such a name is safe as a part of a file name and of SQL; anything else (blanks,
// separators, "..", quotes) is not a table name.
bool isTableName(std::string_view s);

// Decimal integer with an optional sign; blanks before and after allowed. nullopt for anything else,
// including an empty text and values outside long long.
std::optional<long long> toInt(std::string_view s);
long long toIntDef(std::string_view s, long long def);

// Decimal number with '.' or ',' as the separator (at most one of them), optional sign and exponent;
// blanks before and after allowed. No "inf"/"nan", no thousands separators.
std::optional<double> toFloat(std::string_view s);
double toFloatDef(std::string_view s, double def);

}  // namespace base
