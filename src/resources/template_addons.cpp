// Template 132: the network window (bridge mode and network state).
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"

namespace {

using K = ControlKind;

// Style of the fields filled from the modem: the user cannot type into them, and long values
// scroll sideways. The two bridge serial-number edits leave STYLE_READ_ONLY out so they can be
// typed into. The black list is a list box whose rows cannot be selected.
constexpr uint32_t FIELD = STYLE_READ_ONLY | STYLE_AUTO_HSCROLL;

// In tab order; each label stands right before the field it names.
constexpr ControlTemplate CONTROLS[] = {
    {IDC_STATIC, K::GroupBox, L"Режим моста", 11, 4, 503, 41, STYLE_NONE},
    {IDC_STATIC, K::Label, L"координатор", 17, 24, 52, 8, STYLE_RIGHT},
    {IDC_BRIDGE_SN1, K::Edit, L"", 73, 22, 80, 12, STYLE_AUTO_HSCROLL},
    {IDC_STATIC, K::Label, L"роутер", 158, 24, 40, 8, STYLE_RIGHT},
    {IDC_BRIDGE_SN2, K::Edit, L"", 202, 22, 82, 12, STYLE_AUTO_HSCROLL},
    {IDC_BRIDGE_SET, K::Button, L"Установить", 323, 20, 84, 16, STYLE_NONE},
    {IDC_BRIDGE_END, K::Button, L"Завершить", 421, 20, 84, 16, STYLE_NONE},

    {IDC_STATIC, K::GroupBox, L"Сетевое состояние", 11, 54, 503, 102, STYLE_NONE},
    {IDC_STATIC, K::Label, L"Канал", 17, 71, 52, 8, STYLE_RIGHT},
    {IDC_NET_CHANNEL, K::Edit, L"", 73, 69, 32, 13, FIELD},
    {IDC_STATIC, K::Label, L"Соседей", 110, 71, 54, 8, STYLE_RIGHT},
    {IDC_NET_NEIGHBOURS, K::Edit, L"", 168, 69, 32, 13, FIELD},
    {IDC_STATIC, K::Label, L"MAC координатора", 204, 71, 64, 8, STYLE_RIGHT},
    {IDC_NET_COORDINATOR_MAC, K::Edit, L"", 272, 69, 111, 13, FIELD},
    {IDC_STATIC, K::Label, L"Черный список", 441, 60, 64, 8, STYLE_NONE},
    {IDC_NET_BLACK_LIST, K::ListBox, L"", 441, 69, 64, 53, STYLE_VSCROLL | STYLE_BORDER | STYLE_NO_SELECTION},
    {IDC_STATIC, K::Label, L"Сетевой адрес", 17, 90, 52, 8, STYLE_RIGHT},
    {IDC_NET_ADDRESS, K::Edit, L"", 73, 88, 32, 13, FIELD},
    {IDC_STATIC, K::Label, L"Адрес родителя", 110, 90, 54, 8, STYLE_RIGHT},
    {IDC_NET_PARENT_ADDRESS, K::Edit, L"", 168, 88, 32, 13, FIELD},
    {IDC_STATIC, K::Label, L"MAC родителя", 204, 90, 64, 8, STYLE_RIGHT},
    {IDC_NET_PARENT_MAC, K::Edit, L"", 272, 88, 111, 13, FIELD},
    {IDC_STATIC, K::Label, L"Сетевой статус", 17, 108, 52, 8, STYLE_RIGHT},
    {IDC_NET_STATUS, K::Edit, L"", 73, 106, 310, 13, FIELD},
    {IDC_NET_READ, K::Button, L"Прочитать", 421, 131, 84, 16, STYLE_NONE},
};

}  // namespace

// 520 by 162 dialog units with DIALOG_NONE, so it is not centred and has no minimize box and no
// task-bar button of its own. The black-list label sits above its list (y 60 against 69) and is
// left-aligned, while every other label stands right-aligned to the left of its field.
const DialogTemplate TEMPLATE_ADDONS = {
    IDD_ADDONS, L"Дополнительно", L"MS Shell Dlg", 8, 520, 162, DIALOG_NONE, CONTROLS,
};
