// Database housekeeping: switching a table's triggers in replication mode and the large rollback segment.
#include <stdexcept>

#include "core/KvtState.h"

namespace core {

void KvtState::preklopiTrigerje(const std::string& owner, const std::string& table, const std::string& action) {
  if (!p_replikacija && !currReplikacija) return;
  if (action != "DISABLE" && action != "ENABLE")
    throw std::invalid_argument("preklopiTrigerje: action must be DISABLE or ENABLE, not '" + action + "'");
  quTmp.reset();
  // Owner and table are bound, never pasted into the text.
  quTmp.sqlAdd("select trigger_name from dba_triggers where table_owner=:owner and table_name=:tabela");
  quTmp.declareVariable("owner", db::VarType::String);
  quTmp.declareVariable("tabela", db::VarType::String);
  quTmp.setVariable("owner", owner);
  quTmp.setVariable("tabela", table);
  std::vector<std::string> triggers;
  try {
    quTmp.open();
    for (; !quTmp.eof(); quTmp.next()) triggers.push_back(quTmp.fieldAsString("TRIGGER_NAME"));
  } catch (const db::Error&) {
    const std::string text = quTmp.sqlText();
    quTmp.close();
    ui_.showMessage(text);
    return;
  }
  quTmp.close();
  for (const std::string& trigger : triggers) {
    quTemporary.reset();
    quTemporary.sqlAdd("alter trigger " + trigger + " " + action);
    quTemporary.execute();
  }
}

void KvtState::mmActivateLargeRBClick() {
  const std::string stanje = mmActivateLargeRB.checked() ? "OFFLINE" : "ONLINE";
  try {
    quTemporary.reset();
    // The segment's name comes from the settings file: it is bound, not pasted into the block.
    quTemporary.sqlAdd("begin");
    quTemporary.sqlAdd("ardo_util.activateLARGERB(:ime,:stanje);");
    quTemporary.sqlAdd("end;");
    quTemporary.declareVariable("ime", db::VarType::String);
    quTemporary.declareVariable("stanje", db::VarType::String);
    quTemporary.setVariable("ime", currLargeRBName);
    quTemporary.setVariable("stanje", stanje);
    quTemporary.execute();
  } catch (const std::exception& e) {
    ui_.progress(e.what());
    porociNapako("ERROR ON PUTING LARGE RB " + stanje);
    return;
  }
  mmActivateLargeRB.setChecked(!mmActivateLargeRB.checked());
  if (!declRunParam) ui_.showMessage("LARGE RB is " + stanje);
}

}  // namespace core
