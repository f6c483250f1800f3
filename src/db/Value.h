// db::Value and variable kinds: what a statement's bind variables hold and what a task reads back.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace db {

// The kinds a task declares its variables with (integer, floating point, string, date, CLOB).
enum class VarType { Integer, Float, String, Date, Clob };

// A variable's or field's value. Null is its own state; an empty string given to a variable is Null too
// (Oracle stores a zero-length text as NULL).
class Value {
 public:
  Value() = default;
  Value(std::int64_t v) : v_(v) {}
  Value(int v) : v_(static_cast<std::int64_t>(v)) {}
  Value(double v) : v_(v) {}
  Value(std::string v) : v_(std::move(v)) {}
  Value(const char* v) : v_(std::string(v)) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(v_); }
  bool isInteger() const { return std::holds_alternative<std::int64_t>(v_); }
  bool isFloat() const { return std::holds_alternative<double>(v_); }
  bool isString() const { return std::holds_alternative<std::string>(v_); }
  const std::variant<std::monostate, std::int64_t, double, std::string>& raw() const { return v_; }

 private:
  std::variant<std::monostate, std::int64_t, double, std::string> v_;
};

}  // namespace db
