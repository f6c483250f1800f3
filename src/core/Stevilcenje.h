// Reading a new key from a numbering statement: a block that assigns the integer out variable "naslednji"
// (begin :naslednji := omra.getSequence('T'); end;) or a query whose column NASLEDNJI gives it.
//
// One rule for every task: a Null value (or a query without a row) reads as 0, which the caller treats as
// "no number"; a value that is not a number raises db::Error naming it, so a broken statement ends the task
// instead of numbering rows with a guess.
#pragma once

#include "db/Query.h"

namespace core {

enum class VrstaStevilcenja { Blok, Poizvedba };

long long naslednjaStevilka(db::Query& q, VrstaStevilcenja vrsta);

}  // namespace core
