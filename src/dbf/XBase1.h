// TXBase: the dBase III table component. It is the only code that reads or writes the system's DBF transfer
// files (and their DBT memo files), one record at a time: the file stays open and one record buffer holds
// the current record. A move reads that record with one positioned read; while records are read in order
// (GotoNext after a read, no write between) they come from a block of whole records read ahead with one
// positioned read (see ReadARecord). The file layout is described in docs/dbf-format.md.
//
// Contract:
// - Every failure goes through ReportError(code, number), which composes the message
//   "ERROR:<code> *\r<text>\r on File <path>". With DebugErr set the message goes to the OnDebugMessage hook
//   and execution continues; otherwise codes from 50 on throw EXBaseException and lower codes are silent.
// - A file that exists but cannot be opened (no rights, locked by another writer) throws EFOpenError; a
//   file-system failure inside DBFZap throws EInOutError.
// - Files beyond the component's limits (128 fields, 4800-byte records) or whose header lengths do not fit
//   the file are refused at opening (codes 61-65), whatever DebugErr says; nothing is ever read or written
//   outside the record buffer or the file's stated layout.
// - An open table holds an exclusive advisory lock (flock) on its file, so a second opener is refused.
// - All file I/O and the date stamped into headers go through the base::Env handed in at construction.
// - Field names and field texts are byte strings in the file's code page (windows-1250); callers convert.
// Not thread-safe: one component serves one file from one thread.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace base {
class Env;
class File;
}  // namespace base

namespace dbf {

// A field name (at most 10 bytes) as two little-endian words, zero-padded (XBase1.cpp).
struct NameKey {
  std::uint64_t lo = 0, hi = 0;
};

// Raised by ReportError for codes from 50 on (unless DebugErr is set).
class EXBaseException : public std::runtime_error {
 public:
  EXBaseException(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
  int code() const { return code_; }

 private:
  int code_;
};

// A file that exists but cannot be opened for reading and writing: no rights, locked, read-only medium.
class EFOpenError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A file-system failure inside DBFZap.
class EInOutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class TFieldType { xbfUnknown, xbfChar, xbfDate, xbfNumber, xbfLogic, xbfMemo };

// The 32-byte file header as last read or written. Bytes 12..31 are kept as read, so a file written by
// another program keeps its reserved bytes when we rewrite the header.
struct THeader {
  std::uint8_t VersionNumber = 3;
  std::array<std::uint8_t, 3> LastUpdated{};  // year % 100, month, day
  std::uint32_t NumRecords = 0;
  std::uint16_t HeaderLen = 0;
  std::uint16_t RecordLen = 0;
  std::array<std::uint8_t, 20> Rest{};  // Reserved, IncTrans, EncFlag, Reserved2, MdxFlag, LangDriver, Fillers
};

// One 32-byte field descriptor. After opening, FieldOffset holds the field's 1-based position in the record
// buffer (2 for the first field; position 1 is the deletion flag).
struct TFieldDescriptor {
  std::array<char, 11> FieldName{};
  char FieldType = 0;
  std::uint32_t FieldOffset = 0;
  std::uint8_t FieldLen = 0;
  std::uint8_t FieldDec = 0;
};

struct TDBTHeader {
  std::uint32_t NextBlock = 0;
  std::uint32_t BlockSize = 0;
};

class TXBase;
using TXBChangeEvent = std::function<void(TXBase& sender, bool& allowed)>;
using TXBDeleteEvent = std::function<void(TXBase& sender, bool& allowed)>;
using TNotifyEvent = std::function<void(TXBase& sender)>;
using TMessageHook = std::function<void(const std::string& message)>;

class TXBase {
 public:
  static constexpr int kMaxFields = 128;
  static constexpr int kMaxRecordLen = 4800;
  static constexpr int kMemoBlock = 512;

  // Error codes this component adds to the classic table (all raised, all refusing the file at opening
  // except 66-68).
  static constexpr int kErrTooManyFields = 61;
  static constexpr int kErrBadRecordLen = 62;
  static constexpr int kErrBadHeaderLen = 63;
  static constexpr int kErrFileTooShort = 64;
  static constexpr int kErrBadFieldSize = 65;
  static constexpr int kErrNoMemoFile = 66;
  static constexpr int kErrHeaderWrite = 67;
  static constexpr int kErrMemoWrite = 68;

  // `env` = nullptr uses base::Env::defaultEnv().
  explicit TXBase(base::Env* env = nullptr);
  // Closes an open table (posting pending changes when AutoUpDate is set); errors are not reported here,
  // so callers that care close explicitly.
  ~TXBase();
  TXBase(const TXBase&) = delete;
  TXBase& operator=(const TXBase&) = delete;

  // Properties.
  const std::string& Filename() const { return FFileName; }
  void setFilename(std::string_view name);
  bool Active() const { return FActive; }
  void setActive(bool active);
  bool AutoUpDate() const { return FAutoUpdate; }
  void setAutoUpDate(bool v) { FAutoUpdate = v; }
  bool DebugErr() const { return FDebugErr; }
  void setDebugErr(bool v) { FDebugErr = v; }
  bool Deleted() const;
  void setDeleted(bool v);
  std::uint32_t Recno() const { return FCurrentRecord; }
  std::uint32_t RecordCount() const { return Header.NumRecords; }
  int FieldCount() const { return NumFields; }
  bool Bof() const { return FCurrentRecord < 2; }
  bool Eof() const { return FCurrentRecord > Header.NumRecords; }
  bool LastRec() const { return FCurrentRecord == Header.NumRecords; }
  bool Modified() const { return FModified; }
  int RecordLength() const { return Header.RecordLen; }
  const std::string& SearchField() const { return FSearchField; }
  void setSearchField(std::string_view name) { FSearchField = std::string(name); }
  const TXBChangeEvent& OnChanging() const { return FOnChanging; }
  void setOnChanging(TXBChangeEvent e) { FOnChanging = std::move(e); }
  const TXBDeleteEvent& OnDeleting() const { return FOnDeleting; }
  void setOnDeleting(TXBDeleteEvent e) { FOnDeleting = std::move(e); }
  const TNotifyEvent& OnAppended() const { return FOnAppended; }
  void setOnAppended(TNotifyEvent e) { FOnAppended = std::move(e); }

  // Where DebugErr messages go (the front end shows them in a message box); empty: nowhere.
  void setOnDebugMessage(TMessageHook hook) { FOnDebugMessage = std::move(hook); }
  // The system's short date format and date separator used by GetFieldDat and UpdFieldDat.
  void setShortDateFormat(std::string_view format) { FShortDateFormat = std::string(format); }
  void setDateSeparator(char sep) { FDateSeparator = sep; }

  const THeader& HeaderInfo() const { return Header; }

  void Open() { setActive(true); }
  void Close() { setActive(false); }

  void GotoBOF() { GotoRecord(1); }
  void GotoEOF() { GotoRecord(Header.NumRecords); }
  void GotoNext() { GotoRecord(FCurrentRecord + 1); }
  void GotoPrev() { GotoRecord(FCurrentRecord - 1); }
  void GotoRecord(std::uint32_t recnum);
  void RefreshRecord();
  long long Seek(std::string_view key, bool fromstart);

  int GetFieldNumberFromName(std::string_view text);
  std::string FieldByName(std::string_view fieldName) { return GetFieldByName(fieldName); }
  std::string GetFieldByName(std::string_view fieldName);
  // The same text into `out`, reusing its storage: the allocation-free form for loops over many records.
  void GetFieldByName(std::string_view fieldName, std::string& out);
  std::string GetFieldStr(std::string_view fieldName) { return GetFieldByName(fieldName); }
  std::string GetFieldByNumber(int fieldNum);
  std::string GetFieldName(int fieldNo);
  TFieldType GetFieldType(int fieldNo);
  char GetFieldTypeChar(int fieldNo);
  int GetFieldSize(int fieldNo);
  int GetFieldDecimals(int fieldNo);
  long long GetFieldInt(std::string_view fieldName);
  long double GetFieldNum(std::string_view fieldName);
  std::string GetFieldDat(std::string_view fieldName);

  void PutFieldByName(std::string_view fieldName, std::string_view data);
  void PutFieldByName(std::string_view fieldName, long long data);
  void PutFieldByNumber(int fieldNo, std::string_view text);
  void UpdFieldStr(std::string_view fieldName, std::string_view data) { PutFieldByName(fieldName, data); }
  void UpdFieldInt(std::string_view fieldName, long long data) { PutFieldByName(fieldName, data); }
  void UpdFieldNum(std::string_view fieldName, long double data);
  void UpdFieldNum2D(std::string_view fieldName, long double data);
  void UpdFieldNum5D(std::string_view fieldName, long double data);
  void UpdFieldDat(std::string_view fieldName, std::string_view data);

  void AppendBlank();
  void Insert() { AppendBlank(); }
  void PostChanges();
  void Post() { PostChanges(); }

  // `block` is the number of the memo's first block (the value held in the memo field). The byte 0x8D (a
  // soft line break) comes back as a carriage return.
  std::string GetMemoData(long long block);
  // The memo's bytes exactly as stored (no 0x8D mapping: in windows-1250 that byte is a letter), for
  // documents carried byte for byte. False (after error 16) when the table has no memo file or the block
  // lies outside it; `out` is then empty.
  bool GetMemoBytes(long long block, std::string& out);
  // Writes `text` byte for byte as a new memo (as many blocks as it needs, the next free block written back
  // to the memo header) and puts its first block into field `fieldNo`.
  void UpdateMemoData(int fieldNo, std::string_view text);

  int DBFReadRecordToBuffer(char* buffer, int cpt) const;
  static std::string PadLeft(std::string_view text, int cpt);
  static std::string PadRight(std::string_view text, int cpt);
  void DBFSetDateAMJ(std::uint8_t* zamj3);

  // File-level operations (XBase1Files.cpp).
  static std::string StandardDBFName(std::string_view text);
  bool DBFCreate(std::string_view dbfName, const std::vector<std::string>& dbfFields);
  bool DBFZap(long long cptrec);
  long long DBFPack(int bidon = 0);
  bool DBFCopyFile(std::string_view dbfName, long long cptrec, bool copyDeleted);
  bool DBFCopyStruct(std::string_view dbfName);
  bool DBFExtractStruct(std::vector<std::string>* dbfFields, bool vfix);
  // Gives the closed table file `dbfName` an empty dBase III memo file: the version byte becomes 0x83 and
  // the .DBT (one header block, next free block 1) is created or emptied. False when either file cannot be
  // written.
  bool DBFCreateMemoFile(std::string_view dbfName);
  // The open table has a memo file.
  bool HasMemoFile() const { return MemoFile != nullptr; }

  void ReportError(int code, long long number);
  // The table text of an error code ("UNKNOWN ERROR ??  # " for codes not in the table).
  static std::string_view ErrorText(int code);
  // The memo file's path for a table path: the file name's first '.' and what follows become ".DBT".
  static std::string MemoFileName(std::string_view tablePath);

 private:
  void openTable();
  void closeTable();
  void releaseStreams();
  // Reads and checks header and descriptors; false (after closing and reporting) when the file is refused.
  bool FillHeaderInfo(std::uint64_t fileSize);
  void buildNameIndex();
  // Field number (1-based) of the name whose zero-padded bytes are `key` and length `len`; 0 when none.
  int lookupKey(const NameKey& key, std::size_t len) const;
  bool openMemo();
  void ReadARecord();
  void WriteARecord();
  bool writeHeader();
  void encodeHeader(std::uint8_t* out) const;
  void blankBuffer();
  std::string_view fieldView(int fieldNo) const;  // 1-based, unchecked
  std::string descriptorName(int fieldNo) const;   // for listing: see DBFExtractStruct
  char dateOrder() const;
  char dateSeparator() const;
  void writeNumber(int fieldNo, std::string_view fieldName, long double data, int decimals, const char* failText);
  std::string resolvePath(const std::string& path) const;

  base::Env* env_;

  // State in the classic component's order.
  std::string FFileName;
  std::uint32_t FCurrentRecord = 0;
  int NumFields = 0;
  bool FActive = false;
  bool FModified = false;
  bool FAutoUpdate = true;
  bool FDebugErr = false;
  THeader Header;
  std::unique_ptr<base::File> DBFile;
  std::array<TFieldDescriptor, kMaxFields> FieldStruct{};
  std::array<char, kMaxRecordLen> RecordBuffer{};
  TXBChangeEvent FOnChanging;
  TXBDeleteEvent FOnDeleting;
  TNotifyEvent FOnAppended;
  std::unique_ptr<base::File> MemoFile;
  TDBTHeader DBTHeader;
  bool FDBFUpdated = false;
  std::string FSearchField;

  // Our additions.
  TMessageHook FOnDebugMessage;
  std::string FShortDateFormat = "dd.MM.yyyy";
  char FDateSeparator = '.';
  // Field names (bytes before the first zero byte; length 11 when there is none), each also as a
  // zero-padded 16-byte key, and an open-addressing index from name to field number, built at opening so
  // that access by name costs one hash probe and two word comparisons.
  std::array<std::uint8_t, kMaxFields> nameLen_{};
  std::array<bool, kMaxFields> nameTerminated_{};
  std::array<std::uint64_t, kMaxFields> nameKeyLo_{};
  std::array<std::uint64_t, kMaxFields> nameKeyHi_{};
  static constexpr int kIndexBits = 9;
  static constexpr int kIndexSize = 1 << kIndexBits;
  std::array<std::uint8_t, kIndexSize> nameIndex_{};  // field number, 0 = empty slot

  // Read-ahead. The open table's exclusive lock keeps other processes from changing its records, so a
  // block read ahead stays true until we write ourselves: every write of ours (Post, AppendBlank, a
  // deletion mark posted, Zap, Pack) drops it, and so do opening and closing. A block is read only for the
  // record that follows the one read last with no write since, so random moves and read-modify-write
  // loops keep one positioned read per record. A block read that fails or comes back short is not
  // reported: the records of that range are read one by one, so the error names the record that cannot be
  // read and the ones before it are still read.
  static constexpr std::size_t kReadAheadBytes = 64 * 1024;
  void dropBlock();
  // Copies record c into the record buffer from the block, reading a new block from c when c follows the
  // last record read; false when c is to be read by itself.
  bool readFromBlock(std::uint32_t c);
  std::unique_ptr<char[]> block_;
  std::uint32_t blockFirst_ = 0;   // record number of the block's first record
  std::uint32_t blockCount_ = 0;   // records in the block; 0: no block
  std::uint32_t lastRead_ = 0;     // the record read last with no write since; 0: none
  std::uint32_t singleUntil_ = 0;  // records below this number are read one by one (a block read failed)
};

}  // namespace dbf
