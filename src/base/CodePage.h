// Conversion between windows-1250, the code page of every file the system shares with the outside world
// (DBF contents, INI, logs, scripts), and UTF-8, the form of every string inside the program.
//
// Contract: both directions accept any input and never throw. All 256 byte values decode; the five bytes
// windows-1250 leaves undefined (0x81, 0x83, 0x88, 0x90, 0x98) decode to the C1 control of the same number
// and encode back to the same byte, so any byte string survives a round trip. A character windows-1250
// cannot hold, and every byte of malformed UTF-8, encodes as '?'.
#pragma once

#include <string>
#include <string_view>

namespace base {

std::string cp1250ToUtf8(std::string_view bytes);
std::string utf8ToCp1250(std::string_view utf8);

// The bytes of a text file as UTF-8: after a UTF-8 byte-order mark the rest as it stands, after a UTF-16
// byte-order mark (FF FE little-endian, FE FF big-endian) the rest converted (a lone surrogate becomes
// U+FFFD, an odd last byte is dropped), otherwise windows-1250. The mark itself is never part of the text.
std::string textFileToUtf8(std::string_view bytes);

// Appends the UTF-8 form of one Unicode code point (any plane) to `out`.
void appendUtf8(std::string& out, char32_t cp);

}  // namespace base
