// Template 100: the About box.
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"
#include "vesk_version.h"

namespace {

using K = ControlKind;

// Icon, version line, then the OK button; the label's caption joins VESK_VERSION_W into one wide
// literal at compile time.
constexpr ControlTemplate CONTROLS[] = {
    {IDC_STATIC, K::Icon, L"", 14, 14, 21, 20, STYLE_NONE},
    {IDC_STATIC, K::Label, L"veskConfig v" VESK_VERSION_W L", программа конфигурирования модемов VESK", 42, 14, 237, 8,
     STYLE_NONE},
    {IDOK, K::Button, L"ОК", 229, 42, 50, 14, STYLE_DEFAULT_BUTTON},
};

}  // namespace

// 286 by 63 dialog units, centred, with no minimize box.
const DialogTemplate TEMPLATE_ABOUT = {
    IDD_ABOUTBOX, L"О программе", L"MS Shell Dlg", 8, 286, 63, DIALOG_CENTER, CONTROLS,
};
