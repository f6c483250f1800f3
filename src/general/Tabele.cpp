// The quiet close (see Tabele.h).
#include "general/Tabele.h"

namespace general {

void zapriTiho(dbf::TXBase& table) {
  if (!table.Active()) return;
  try {
    table.Close();
  } catch (const std::exception&) {
  }
}

}  // namespace general
