/*
 * Reads one new key from a numbering statement, either a block's out variable or the current row
 * of an opened query, and turns it into a long long. Null, no row or an empty column reads as 0; a
 * text that base::toInt cannot read throws db::Error.
 */
#include "core/Stevilcenje.h"

#include <optional>
#include <variant>

#include "base/Text.h"
#include "db/Error.h"

namespace core {

namespace {

long long izVrednosti(const db::Value& v) {
  if (v.isNull()) return 0;
  if (v.isInteger()) return std::get<std::int64_t>(v.raw());
  if (v.isFloat()) return static_cast<long long>(std::get<double>(v.raw()));
  const std::string& text = std::get<std::string>(v.raw());
  const std::optional<long long> n = base::toInt(base::trim(text));
  if (!n) throw db::Error(0, "the numbering statement gave no number: '" + text + "'");
  return *n;
}

}  // namespace

long long naslednjaStevilka(db::Query& q, VrstaStevilcenja vrsta) {
  if (vrsta == VrstaStevilcenja::Blok) {
    q.execute();
    return izVrednosti(q.getVariable("naslednji"));
  }
  q.open();
  const std::string text = q.eof() ? std::string() : q.fieldAsString("NASLEDNJI");
  q.close();
  return izVrednosti(text.empty() ? db::Value() : db::Value(text));
}

}  // namespace core
