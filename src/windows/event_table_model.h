#pragma once
#include <QAbstractTableModel>
#include <QString>
#include <cstdint>
#include <deque>
#include <span>
#include <string>
#include <vector>

#include "protocol/event_record.h"
#include "windows/list_columns.h"

// The monitor window's log as a table model: one compact record per row (the time, the event's
// kind and code, its offset from UTC and the port it came from: 16 bytes), the texts made when
// a row is drawn. A long log of 100,000 rows takes under 2 MB here.
//
// At most `rowLimit` rows are kept: a row added to a full log drops the oldest row.
// The model is read-only; rows are only appended, dropped at the limit, or cleared.
class EventTableModel : public QAbstractTableModel {
 public:
  static constexpr int ROW_LIMIT = 1000000;

  EventTableModel(std::span<const ListColumn> columns, int rowLimit = ROW_LIMIT, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

  // Appends `records`, received on `port` at `utcOffsetMinutes` from UTC; drops the oldest rows
  // beyond the limit and returns how many it dropped.
  int Append(std::span<const EventRecord> records, int utcOffsetMinutes, const std::wstring& port);
  void Clear();

  int RowLimit() const { return m_rowLimit; }
  // What row `row` was made from.
  EventRecord Record(int row) const;
  int UtcOffsetMinutes(int row) const;
  const std::wstring& Port(int row) const;
  // The column headings.
  std::vector<std::wstring> Headings() const;

 private:
  struct Row {
    int16_t year;
    uint8_t month, day, hour, minute, second;
    uint8_t code;
    uint16_t millisecond;
    int16_t utcOffsetMinutes;
    uint16_t port;  // index into m_ports
    uint8_t kind;   // 0 start, 1 error
  };

  const QString& KindText(EventKind kind) const;
  const QString& DescriptionText(EventKind kind, uint8_t code) const;
  uint16_t PortIndex(const std::wstring& port);

  std::vector<ListColumn> m_columns;
  int m_rowLimit;
  std::deque<Row> m_rows;
  std::vector<std::wstring> m_ports;  // every port rows came from, each once
  // The one copy of each kind and description text, made when first drawn.
  mutable QString m_kindTexts[2];
  mutable QString m_descriptionTexts[2][256];
};
