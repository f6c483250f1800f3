// db::Session: logon data and the connected state over the backend (the embedded engine).
#include "db/Session.h"

#include "db/Backend.h"
#include "db/embedded/EmbeddedBackend.h"

namespace db {

Session::Session(EmbeddedOptions options)
    : options_(std::move(options)), backend_(std::make_unique<embedded::EmbeddedBackend>(options_)) {}

Session::~Session() {
  try {
    backend_->disconnect();
  } catch (...) {
    // Disconnecting rolls back; a failure there cannot be reported from a destructor.
  }
}

void Session::setConnected(bool connected) {
  if (backend_->connected()) backend_->disconnect();
  if (connected) backend_->connect(logonUsername, logonPassword, logonDatabase);
}

bool Session::connected() const { return backend_->connected(); }
void Session::commit() { backend_->commit(); }
void Session::rollback() { backend_->rollback(); }
bool Session::inTransaction() const { return backend_->inTransaction(); }
void Session::cancel() { backend_->interrupt(); }
std::vector<std::string> Session::aliases() const { return backend_->aliases(); }
std::shared_ptr<Lob> Session::createTemporaryLob() { return backend_->createTemporaryLob(); }
Backend& Session::backend() { return *backend_; }

}  // namespace db
