// Template 133: the modem table window.
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"

namespace {

using K = ControlKind;

// Without STYLE_OWNER_DATA this list view holds its own rows, unlike the monitor's event list. The
// buttons run in tab order from left to right: Clear at x 3, then Bridge, Exclude and Refresh from
// x 219.
constexpr ControlTemplate CONTROLS[] = {
    {IDC_ROUTER_LIST, K::ListView, L"", 3, 3, 455, 160, STYLE_BORDER | STYLE_FULL_ROW_SELECT},
    {IDC_TABLE_CLEAR, K::Button, L"Очистить", 3, 170, 70, 15, STYLE_NONE},
    {IDC_TABLE_BRIDGE, K::Button, L"Мост", 219, 170, 70, 15, STYLE_NONE},
    {IDC_TABLE_EXCLUDE, K::Button, L"Исключить", 303, 170, 70, 15, STYLE_NONE},
    {IDC_TABLE_REFRESH, K::Button, L"Обновить", 388, 170, 70, 15, STYLE_NONE},
};

}  // namespace

// 461 by 189 dialog units, not centred.
const DialogTemplate TEMPLATE_INFO_TABLE = {
    IDD_INFO_TABLE, L"Таблица модемов", L"MS Shell Dlg", 8, 461, 189, DIALOG_NONE, CONTROLS,
};
