// The result of a platform operation of base/Env.h: success, or a failure with the system error number
// and a message naming the operation and the file. Cheap to copy; never thrown.
#pragma once

#include <string>
#include <utility>

namespace base {

class Status {
 public:
  Status() = default;
  static Status OK() { return Status(); }
  // A failure with errno-style code `errnum` (never 0); the message reads "<context>: <system text>".
  static Status ioError(const std::string& context, int errnum);
  // Opening something that is not a regular file (a FIFO, a device, a socket): "<context>: not a regular file".
  static Status notRegularFile(const std::string& context);

  bool ok() const { return errnum_ == 0; }
  int errnum() const { return errnum_; }
  bool isNotFound() const;
  bool isLocked() const;
  bool isNoSpace() const;
  bool isNotRegularFile() const { return notRegular_; }
  const std::string& message() const { return message_; }

 private:
  Status(int errnum, std::string message) : errnum_(errnum), message_(std::move(message)) {}
  int errnum_ = 0;
  std::string message_;
  bool notRegular_ = false;
};

}  // namespace base
