#pragma once
#include <string>
#include <vector>

// A drop-down list without edit field and without sorting, as the connection settings see it:
// items in the order added, and at most one selected item. The GUI wraps a QComboBox in it,
// veskctl and the tests use VectorComboList.
//
// Changes made through this interface are the program's own: an implementation must not raise
// the list's selection-change handler for them (block the widget's signals), so that they are
// never stored as a user's choice.
class ComboList {
 public:
  virtual ~ComboList() = default;
  virtual int ItemCount() const = 0;
  virtual std::wstring ItemText(int index) const = 0;  // empty outside 0..ItemCount()-1
  virtual void AddItem(const std::wstring& text) = 0;  // appended at the end
  virtual void Clear() = 0;                            // no items, no selection
  virtual int Selection() const = 0;                   // -1: no selection
  // Selects item `index`; -1 or an index outside the list leaves the list without selection.
  virtual void SetSelection(int index) = 0;
};

// The text a list shows: its selected item, or nothing.
std::wstring SelectedText(const ComboList& list);

// A ComboList held in memory.
class VectorComboList : public ComboList {
 public:
  VectorComboList() = default;
  explicit VectorComboList(std::vector<std::wstring> items) : m_items(std::move(items)) {}

  int ItemCount() const override { return static_cast<int>(m_items.size()); }
  std::wstring ItemText(int index) const override;
  void AddItem(const std::wstring& text) override { m_items.push_back(text); }
  void Clear() override;
  int Selection() const override { return m_selection; }
  void SetSelection(int index) override;

  const std::vector<std::wstring>& Items() const { return m_items; }

 private:
  std::vector<std::wstring> m_items;
  int m_selection = -1;
};
