// The result window model and the review of a result file.
#include "core/result.h"

#include <memory>

#include "base/CodePage.h"
#include "base/Env.h"
#include "core/Ui.h"

namespace core {

bool readTextLines(base::Env& env, const std::string& path, std::vector<std::string>* lines,
                   std::uint64_t maxBytes, std::string* error) {
  // Each failure returns false through fail, which fills error only when the caller passed one.
  auto fail = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  std::unique_ptr<base::File> file;
  base::Status st = env.openFile(path, base::OpenOptions{}, &file);
  if (!st.ok()) return fail(st.message());
  std::uint64_t size = 0;
  st = file->size(&size);
  if (!st.ok()) return fail(st.message());
  // The size is checked before any allocation, so an oversized file is never read.
  if (size > maxBytes) return fail(path + ": file too large");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  if (size > 0) {
    st = file->pread(0, bytes.data(), bytes.size(), &got);
    if (!st.ok()) return fail(st.message());
    // pread may deliver fewer bytes than asked; shrinking to got keeps the unread zero bytes out
    // of the text.
    bytes.resize(got);
  }
  file->close();
  // lines is cleared only after a successful read, so a failure leaves the caller's lines as they
  // were.
  lines->clear();
  const std::string text = base::textFileToUtf8(bytes);
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines->push_back(text.substr(start, i - start));
    // CR LF is one end; "a\r\rb" gives "a", "" and "b", and "a\n" gives only "a".
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines->push_back(text.substr(start));
  return true;
}

bool TfmResult::naloziDatoteko(const std::string& fileName, base::Env& env) {
  std::vector<std::string> lines;
  if (!readTextLines(env, fileName, &lines, kMaxBytes)) return false;
  meResult.setLines(std::move(lines));
  return true;
}

void pregledRezultata(Ui& ui, base::Env& env, const std::string& fileName, const std::string& path) {
  TfmResult window;
  // Any load failure, a missing or unreadable file too, leads to this message, which names
  // fileName even when path was read.
  if (!window.naloziDatoteko(path.empty() ? fileName : path, env)) {
    ui.showMessage("Prevelik File:" + fileName + " !   Preglej z navadnim editorjem!");
    return;
  }
  ui.showResult(window);
}

}  // namespace core
