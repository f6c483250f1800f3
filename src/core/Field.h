// Fields: the state of the controls a task reads and writes, without any widget.
//
// A task works on fields named after the controls of its page (edFilterSKS, cbSKSsamoPreverjanje, meDyn,
// btOsveziSKS ...). A field keeps its value and its enabled state and tells its observers after every change,
// so a front end can bind a widget to it both ways (the widget's objectName is the field's name) and tests can
// drive the core through the same fields. Setting a value equal to the current one notifies nobody.
//
// Contract: fields never throw on their own; an observer that throws propagates to the caller of the setter.
// Observers are called in the order they were added; a handle returned by observe() removes one again.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace core {

class FieldBase {
 public:
  using Observer = std::function<void(const FieldBase&)>;

  explicit FieldBase(std::string name) : name_(std::move(name)) {}
  virtual ~FieldBase() = default;
  FieldBase(const FieldBase&) = delete;
  FieldBase& operator=(const FieldBase&) = delete;

  const std::string& name() const { return name_; }
  bool enabled() const { return enabled_; }
  void setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    notify();
  }
  bool visible() const { return visible_; }
  void setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    notify();
  }

  int observe(Observer observer) {
    observers_.emplace(++lastHandle_, std::move(observer));
    return lastHandle_;
  }
  void unobserve(int handle) { observers_.erase(handle); }

 protected:
  void notify() {
    // A copy, so an observer may remove itself while it is being called.
    auto observers = observers_;
    for (auto& [handle, observer] : observers) observer(*this);
  }

 private:
  std::string name_;
  bool enabled_ = true;
  bool visible_ = true;
  std::map<int, Observer> observers_;
  int lastHandle_ = 0;
};

// An edit or label: one line of text (ed..., l...).
class TextField : public FieldBase {
 public:
  explicit TextField(std::string name, std::string text = {}) : FieldBase(std::move(name)), text_(std::move(text)) {}
  const std::string& text() const { return text_; }
  void setText(std::string text) {
    if (text_ == text) return;
    text_ = std::move(text);
    notify();
  }

 private:
  std::string text_;
};

// A check box (cb...).
class CheckField : public FieldBase {
 public:
  explicit CheckField(std::string name, bool checked = false) : FieldBase(std::move(name)), checked_(checked) {}
  bool checked() const { return checked_; }
  void setChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    notify();
  }

 private:
  bool checked_;
};

// A multi-line text control (me...): a list of lines.
class MemoField : public FieldBase {
 public:
  explicit MemoField(std::string name) : FieldBase(std::move(name)) {}
  const std::vector<std::string>& lines() const { return lines_; }
  void clear() {
    if (lines_.empty()) return;
    lines_.clear();
    notify();
  }
  void add(std::string line) {
    lines_.push_back(std::move(line));
    notify();
  }
  void setLines(std::vector<std::string> lines) {
    if (lines_ == lines) return;
    lines_ = std::move(lines);
    notify();
  }

 private:
  std::vector<std::string> lines_;
};

// A button (bt...): its caption and enabled state; pressing it is the page's method of the same name.
class ButtonField : public FieldBase {
 public:
  explicit ButtonField(std::string name, std::string caption = {})
      : FieldBase(std::move(name)), caption_(std::move(caption)) {}
  const std::string& caption() const { return caption_; }

 private:
  std::string caption_;
};

// A menu item (mm...): enabled state and check mark.
class MenuField : public FieldBase {
 public:
  explicit MenuField(std::string name, std::string caption = {})
      : FieldBase(std::move(name)), caption_(std::move(caption)) {}
  const std::string& caption() const { return caption_; }
  bool checked() const { return checked_; }
  void setChecked(bool checked) {
    if (checked_ == checked) return;
    checked_ = checked;
    notify();
  }

 private:
  std::string caption_;
  bool checked_ = false;
};

// A drop-down list (cb... of choices): its items and the text of the chosen one ("" when none is chosen).
class ListField : public FieldBase {
 public:
  explicit ListField(std::string name) : FieldBase(std::move(name)) {}
  const std::vector<std::string>& items() const { return items_; }
  void setItems(std::vector<std::string> items) {
    items_ = std::move(items);
    index_ = -1;
    text_.clear();
    notify();
  }
  int itemIndex() const { return index_; }
  // Chooses an item; an index outside the list chooses none.
  void setItemIndex(int index) {
    if (index < 0 || index >= static_cast<int>(items_.size())) index = -1;
    index_ = index;
    text_ = index < 0 ? std::string() : items_[index];
    notify();
  }
  // The text of the alias field; a program may set it directly (as the script runner does).
  const std::string& text() const { return text_; }
  void setText(std::string text) {
    text_ = std::move(text);
    index_ = -1;
    for (std::size_t i = 0; i < items_.size(); ++i)
      if (items_[i] == text_) index_ = static_cast<int>(i);
    notify();
  }

 private:
  std::vector<std::string> items_;
  int index_ = -1;
  std::string text_;
};

}  // namespace core
