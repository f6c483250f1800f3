// The result window "Spremembe" as a model (TfmResult): a read-only memo meResult with the text of a result
// file and the button "Izhod". pregledRezultata() is the review a task offers at its end.
//
// Contract: naloziDatoteko() reads a windows-1250 file (CR LF or LF lines) into meResult and reports failure
// (missing, unreadable, larger than kMaxBytes) by returning false; it never throws.
#pragma once

#include <cstdint>
#include <string>

#include "core/Field.h"

namespace base {
class Env;
}

namespace core {

class Ui;

class TfmResult {
 public:
  // Above this size a result file is not loaded into the window (the user is sent to an editor instead).
  static constexpr std::uint64_t kMaxBytes = 32u * 1024u * 1024u;

  std::string caption = "Spremembe";
  MemoField meResult{"meResult"};
  ButtonField btIzhod{"btIzhod", "Izhod"};

  bool naloziDatoteko(const std::string& fileName, base::Env& env);
  void btIzhodClick() { closed_ = true; }
  bool closed() const { return closed_; }

 private:
  bool closed_ = false;
};

// Loads the file into a result window and shows it modally; when loading fails, shows
// "Prevelik File:" + fileName + " !   Preglej z navadnim editorjem!" instead. `path` is where the file is read
// (the name resolved on this system); empty means fileName itself.
void pregledRezultata(Ui& ui, base::Env& env, const std::string& fileName, const std::string& path = {});

// Reads a whole text file as UTF-8 lines (CR LF, LF or a lone CR end a line; a last line without an end counts).
// The file is windows-1250 unless it starts with a byte-order mark (base::textFileToUtf8). Returns false when
// the file cannot be read or is larger than maxBytes.
bool readTextLines(base::Env& env, const std::string& path, std::vector<std::string>* lines,
                   std::uint64_t maxBytes = UINT64_MAX, std::string* error = nullptr);

}  // namespace core
