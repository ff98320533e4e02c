// Template 131: the monitor window.
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"

namespace {

using K = ControlKind;

// The event list is owner-data, so the window keeps the rows and gives the list a model. Stop
// starts disabled; in tab order it comes before Start, though it sits to its right (x 324 against
// 249).
constexpr ControlTemplate CONTROLS[] = {
    {IDC_EVENT_LIST, K::ListView, L"", 3, 3, 391, 177, STYLE_BORDER | STYLE_FULL_ROW_SELECT | STYLE_OWNER_DATA},
    {IDC_MONITOR_STOP, K::Button, L"Останов", 324, 184, 70, 15, STYLE_DISABLED},
    {IDC_MONITOR_START, K::Button, L"Запуск", 249, 184, 70, 15, STYLE_NONE},
    {IDC_MONITOR_CLEAR, K::Button, L"Очистить", 3, 184, 70, 15, STYLE_NONE},
};

}  // namespace

// 397 by 203 dialog units with its own task-bar button, not centred.
const DialogTemplate TEMPLATE_MONITOR = {
    IDD_MONITOR, L"Мониторинг", L"MS Shell Dlg", 8, 397, 203, DIALOG_APP_WINDOW, CONTROLS,
};
