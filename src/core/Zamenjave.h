// Schema-name substitution of SQL texts and the split of a path into directory and file name.
//
// zamenjajNiz replaces a schema prefix ("OMRA.") by another one wherever it stands as a whole prefix: it is
// found without regard to ASCII case, and replaced only when the character before it is one of "*. (=,<>".
// A prefix at the very start of the text, right after a previous occurrence, or after any other character
// (XOMRA., x_omra.) is kept; the rest of the text keeps its case. Pure functions; they never fail.
#pragma once

#include <string>
#include <string_view>

namespace core {

std::string zamenjajNiz(std::string_view text, std::string_view pattern, std::string_view replacement);

// "OMRA." -> omraUser + ".", then "RAVIDO." -> ravidoUser + "." (the kind "SQL", the only one in use).
std::string zamenjaveSQL(std::string_view text, std::string_view omraUser, std::string_view ravidoUser);

// Splits `niz` at its last backslash (or slash): the directory keeps the separator, the file name is at most
// 100 characters (bytes); without a separator the whole text is the file name and the directory is empty.
void FileDirName(std::string_view niz, std::string& fileName, std::string& fileDir);

}  // namespace core
