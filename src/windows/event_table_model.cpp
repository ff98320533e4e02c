/*
 * A bounded, append-only table model of event records for a view. Append packs each record into a
 * compact Row, trimming the oldest rows past the limit. When a row is drawn, data unpacks it
 * through Record and formats its time, kind and description texts. Kind and description texts are
 * made once per kind and code and cached in mutable arrays. Port names are stored once in m_ports,
 * and each row keeps only its index.
 */
#include "windows/event_table_model.h"

#include <algorithm>
#include <limits>

namespace {

// Any kind other than DEVICE_ERROR maps to slot 0; Record maps 0 back to DEVICE_START.
int KindIndex(EventKind kind) { return kind == EventKind::DEVICE_ERROR ? 1 : 0; }

}  // namespace

// A limit below 1 is raised to 1, so that the trimming in Append always keeps a row.
EventTableModel::EventTableModel(std::span<const ListColumn> columns, int rowLimit, QObject* parent)
    : QAbstractTableModel(parent), m_columns(columns.begin(), columns.end()), m_rowLimit(std::max(rowLimit, 1)) {}

int EventTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_rows.size());
}

int EventTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant EventTableModel::data(const QModelIndex& index, int role) const {
  // Only display texts are given; an out-of-range row yields an empty value rather than reading
  // past m_rows.
  if (role != Qt::DisplayRole || !index.isValid() || index.row() >= rowCount()) return {};
  const EventRecord record = Record(index.row());
  switch (index.column()) {
    case 0: return QString::fromStdWString(FormatEventTime(record.time));
    case 1: return KindText(record.kind);
    case 2: return DescriptionText(record.kind, record.code);
    default: return {};
  }
}

QVariant EventTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) return {};
  if (role == Qt::DisplayRole) return QString::fromWCharArray(m_columns[static_cast<size_t>(section)].heading);
  if (role == Qt::TextAlignmentRole) return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
  return {};
}

// Example with a limit of 1000 and 990 rows: a batch of 30 inserts rows 990 to 1019. The excess is
// then 20, so rows 0 to 19 are removed and 20 is returned. A batch of 1500 is first cut to its
// last 1000.
int EventTableModel::Append(std::span<const EventRecord> records, int utcOffsetMinutes, const std::wstring& port) {
  if (records.empty()) return 0;
  // Only the newest rows that the log can hold are kept of a batch larger than the log.
  if (records.size() > static_cast<size_t>(m_rowLimit)) records = records.last(static_cast<size_t>(m_rowLimit));
  const uint16_t portIndex = PortIndex(port);
  // Offsets are clamped to ±1440 minutes, which fits the int16_t field.
  const auto offset = static_cast<int16_t>(std::clamp(utcOffsetMinutes, -24 * 60, 24 * 60));
  const int first = rowCount();
  // The rows are inserted first and the oldest are removed after, each in its own begin/end pair,
  // so views see two consistent changes.
  beginInsertRows({}, first, first + static_cast<int>(records.size()) - 1);
  for (const EventRecord& r : records) {
    const LocalTime& t = r.time;
    m_rows.push_back(Row{static_cast<int16_t>(t.year), static_cast<uint8_t>(t.month), static_cast<uint8_t>(t.day),
                         static_cast<uint8_t>(t.hour), static_cast<uint8_t>(t.minute), static_cast<uint8_t>(t.second),
                         r.code, static_cast<uint16_t>(t.millisecond), offset, portIndex,
                         static_cast<uint8_t>(KindIndex(r.kind))});
  }
  endInsertRows();
  const int excess = rowCount() - m_rowLimit;
  if (excess <= 0) return 0;
  beginRemoveRows({}, 0, excess - 1);
  m_rows.erase(m_rows.begin(), m_rows.begin() + excess);
  endRemoveRows();
  return excess;
}

// shrink_to_fit also returns the deque's freed blocks.
void EventTableModel::Clear() {
  beginResetModel();
  m_rows.clear();
  m_rows.shrink_to_fit();
  endResetModel();
}

// Rebuilds the record from the packed row; the UTC offset and the port are read separately through
// UtcOffsetMinutes and Port.
EventRecord EventTableModel::Record(int row) const {
  const Row& r = m_rows[static_cast<size_t>(row)];
  return {LocalTime{r.year, r.month, r.day, r.hour, r.minute, r.second, r.millisecond},
          r.kind == 1 ? EventKind::DEVICE_ERROR : EventKind::DEVICE_START, r.code};
}

int EventTableModel::UtcOffsetMinutes(int row) const { return m_rows[static_cast<size_t>(row)].utcOffsetMinutes; }

const std::wstring& EventTableModel::Port(int row) const { return m_ports[m_rows[static_cast<size_t>(row)].port]; }

std::vector<std::wstring> EventTableModel::Headings() const {
  std::vector<std::wstring> headings;
  for (const ListColumn& column : m_columns) headings.emplace_back(column.heading);
  return headings;
}

// An empty string marks a text not yet made; a kind whose text is empty is therefore remade on
// every call.
const QString& EventTableModel::KindText(EventKind kind) const {
  QString& text = m_kindTexts[KindIndex(kind)];
  if (text.isEmpty()) text = QString::fromStdWString(EventRowTextsOf({{}, kind, 0}).kind);
  return text;
}

const QString& EventTableModel::DescriptionText(EventKind kind, uint8_t code) const {
  // The uint8_t code indexes all 256 slots per kind.
  QString& text = m_descriptionTexts[KindIndex(kind)][code];
  if (text.isEmpty()) text = QString::fromStdWString(EventRowTextsOf({{}, kind, code}).description);
  return text;
}

// A linear search, which keeps each port once in m_ports.
uint16_t EventTableModel::PortIndex(const std::wstring& port) {
  const auto found = std::find(m_ports.begin(), m_ports.end(), port);
  if (found != m_ports.end()) return static_cast<uint16_t>(found - m_ports.begin());
  // More ports than an index holds in one run of the program: the last one stands for the rest.
  if (m_ports.size() > std::numeric_limits<uint16_t>::max()) return std::numeric_limits<uint16_t>::max();
  m_ports.push_back(port);
  return static_cast<uint16_t>(m_ports.size() - 1);
}
