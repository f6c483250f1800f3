// IniFile; see base/Ini.h.
#include "base/Ini.h"

#include "base/CodePage.h"
#include "base/Env.h"
#include "base/Text.h"

namespace base {

IniFile::IniFile(std::string path, Env* env) : path_(std::move(path)), env_(env ? env : Env::defaultEnv()) {}

// A line that is not a well-formed header or key stays Other and is kept only as raw text. ';'
// marks a comment only at the start of the trimmed line. "[a" without ']' and "=v" with an empty
// name are Other. Text after ']' is ignored. A key's value keeps its spaces; only readString trims
// them.
IniFile::Line IniFile::parseLine(std::string_view raw) {
  Line l;
  l.raw = std::string(raw);
  std::string_view t = trimView(raw);
  if (t.empty() || t[0] == ';') return l;
  if (t[0] == '[') {
    std::size_t close = t.find(']');
    if (close != std::string_view::npos) {
      l.kind = Kind::Section;
      l.name = trim(t.substr(1, close - 1));
    }
    return l;
  }
  std::size_t eq = t.find('=');
  if (eq == std::string_view::npos || eq == 0) return l;
  l.kind = Kind::Key;
  l.name = trim(t.substr(0, eq));
  l.value = std::string(t.substr(eq + 1));
  return l;
}

// The text is split on LF, and one CR before each LF is dropped, so CR LF and LF files parse
// alike. A final newline adds no empty line: "a\r\nb\r\n" gives two lines, which matches text(),
// since it ends every line with CR LF.
void IniFile::setText(std::string_view utf8) {
  lines_.clear();
  if (utf8.empty()) return;
  std::size_t start = 0;
  while (start <= utf8.size()) {
    std::size_t nl = utf8.find('\n', start);
    std::string_view line = utf8.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (nl == std::string_view::npos) {
      if (!line.empty()) lines_.push_back(parseLine(line));
      break;
    }
    lines_.push_back(parseLine(line));
    start = nl + 1;
  }
}

std::string IniFile::text() const {
  std::string out;
  for (const Line& l : lines_) {
    out += l.raw;
    out += "\r\n";
  }
  return out;
}

bool IniFile::load() {
  lines_.clear();
  // A missing path counts as an empty file and returns true, but a directory in its place returns
  // false.
  if (!env_->fileExists(path_)) return !env_->dirExists(path_);
  std::unique_ptr<File> f;
  if (!env_->openFile(path_, OpenOptions{}, &f).ok()) return false;
  std::uint64_t size = 0;
  if (!f->size(&size).ok()) return false;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  std::size_t got = 0;
  // One pread of the reported size; if fewer bytes arrive, only those are kept.
  if (!f->pread(0, bytes.data(), bytes.size(), &got).ok()) return false;
  bytes.resize(got);
  // A BOM means the rest is already UTF-8; otherwise every byte is read as windows-1250.
  if (startsWith(bytes, "\xEF\xBB\xBF")) {
    setText(std::string_view(bytes).substr(3));
  } else {
    setText(cp1250ToUtf8(bytes));
  }
  return true;
}

bool IniFile::save() {
  // Always written as windows-1250 without a BOM, even when the loaded file had one.
  const std::string bytes = utf8ToCp1250(text());
  const std::string tmp = path_ + ".tmp";
  std::unique_ptr<File> f;
  OpenOptions o;
  o.write = o.create = o.truncate = true;
  if (!env_->openFile(tmp, o, &f).ok()) return false;
  // close runs even when write or sync failed, so the handle is always released. The rename
  // happens only if all three succeeded; a failed save removes the temporary file and ignores the
  // result of that removal.
  bool ok = f->write(bytes.data(), bytes.size()).ok() && f->sync().ok();
  ok = f->close().ok() && ok;
  if (ok) ok = env_->renameFile(tmp, path_).ok();
  if (!ok) env_->removeFile(tmp);
  return ok;
}

// Returns the first header whose name matches the trimmed query without regard to ASCII case. Keys
// that come before the first header belong to no section and are never found.
long IniFile::findSection(std::string_view section) const {
  std::string_view s = trimView(section);
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    if (lines_[i].kind == Kind::Section && iequalsAscii(lines_[i].name, s)) return static_cast<long>(i);
  }
  return -1;
}

std::size_t IniFile::sectionEnd(std::size_t h) const {
  std::size_t i = h + 1;
  while (i < lines_.size() && lines_[i].kind != Kind::Section) ++i;
  return i;
}

long IniFile::findKey(std::string_view section, std::string_view key) const {
  long h = findSection(section);
  if (h < 0) return -1;
  std::string_view k = trimView(key);
  std::size_t end = sectionEnd(static_cast<std::size_t>(h));
  for (std::size_t i = static_cast<std::size_t>(h) + 1; i < end; ++i) {
    if (lines_[i].kind == Kind::Key && iequalsAscii(lines_[i].name, k)) return static_cast<long>(i);
  }
  return -1;
}

std::string IniFile::readString(std::string_view section, std::string_view key, std::string_view def) const {
  long i = findKey(section, key);
  if (i < 0) return std::string(def);
  std::string v = trim(lines_[static_cast<std::size_t>(i)].value);
  // Only one matching pair is dropped: "'x'" gives x, while "\"x'" stays as it is.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    v = v.substr(1, v.size() - 2);
  }
  return v;
}

bool IniFile::hasKey(std::string_view section, std::string_view key) const { return findKey(section, key) >= 0; }
bool IniFile::hasSection(std::string_view section) const { return findSection(section) >= 0; }

void IniFile::writeString(std::string_view section, std::string_view key, std::string_view value) {
  Line kl;
  kl.kind = Kind::Key;
  kl.name = trim(key);
  kl.value = std::string(value);
  kl.raw = kl.name + "=" + kl.value;
  long i = findKey(section, key);
  if (i >= 0) {
    // The line's raw text is rebuilt as name=value, so the original spacing around '=' on that
    // line is lost.
    Line& l = lines_[static_cast<std::size_t>(i)];
    kl.name = l.name;  // keep the spelling the file already uses
    kl.raw = kl.name + "=" + kl.value;
    l = kl;
    return;
  }
  long h = findSection(section);
  // A missing section is appended as a new header at the end of the file, followed by the key.
  if (h < 0) {
    Line sl;
    sl.kind = Kind::Section;
    sl.name = trim(section);
    sl.raw = "[" + sl.name + "]";
    lines_.push_back(sl);
    lines_.push_back(kl);
    return;
  }
  // After the section's last key (or its header), so trailing blank lines and comments stay behind it.
  std::size_t end = sectionEnd(static_cast<std::size_t>(h));
  std::size_t at = static_cast<std::size_t>(h) + 1;
  // Example: header at 3, key at 4, blank at 5, comment at 6 and the next header at 7 give at = 5,
  // so the new key goes right after the last key.
  for (std::size_t j = at; j < end; ++j) {
    if (lines_[j].kind == Kind::Key) at = j + 1;
  }
  lines_.insert(lines_.begin() + static_cast<long>(at), kl);
}

void IniFile::eraseKey(std::string_view section, std::string_view key) {
  long i = findKey(section, key);
  // Only the first of duplicate keys is removed, so a later duplicate then becomes the one that is
  // read.
  if (i >= 0) lines_.erase(lines_.begin() + i);
}

void IniFile::eraseSection(std::string_view section) {
  long h = findSection(section);
  if (h < 0) return;
  std::size_t end = sectionEnd(static_cast<std::size_t>(h));
  // Only the first block of a duplicated section is removed, so a later header of the same name
  // then takes its place.
  lines_.erase(lines_.begin() + h, lines_.begin() + static_cast<long>(end));
}

std::vector<std::string> IniFile::sections() const {
  std::vector<std::string> out;
  for (const Line& l : lines_) {
    if (l.kind != Kind::Section) continue;
    bool seen = false;
    // Duplicates are compared without regard to ASCII case, and the first spelling is kept.
    for (const std::string& s : out) seen = seen || iequalsAscii(s, l.name);
    if (!seen) out.push_back(l.name);
  }
  return out;
}

std::vector<std::string> IniFile::keys(std::string_view section) const {
  std::vector<std::string> out;
  // Only keys from the first header block of the section are listed.
  long h = findSection(section);
  if (h < 0) return out;
  std::size_t end = sectionEnd(static_cast<std::size_t>(h));
  for (std::size_t i = static_cast<std::size_t>(h) + 1; i < end; ++i) {
    if (lines_[i].kind != Kind::Key) continue;
    bool seen = false;
    for (const std::string& k : out) seen = seen || iequalsAscii(k, lines_[i].name);
    if (!seen) out.push_back(lines_[i].name);
  }
  return out;
}

}  // namespace base
