// Template 102: the main window.
#include "core/line_rates.h"
#include "resources/dialog_template.h"
#include "resources/resource_ids.h"
#include "resources/templates.h"
#include "vesk_version.h"

namespace {

using K = ControlKind;

// Style of the fields that show what was read from the modem: read-only, and scrolling sideways
// for long texts. Edits the user types into, PAN ID and the timeout, leave read-only out. The
// timeout adds STYLE_NUMBER, which only limits typed characters to digits, so the label's 0-255
// range is not checked by the style.
constexpr uint32_t FIELD = STYLE_READ_ONLY | STYLE_AUTO_HSCROLL;
// Combo boxes get only a vertical scroll bar; the cy given each of them (100, 60 or 50) is the
// height of its dropped list, not of the closed box.
constexpr uint32_t LIST = STYLE_VSCROLL;
// For this constexpr pointer, LINE_RATE_LIST_TEXT.data() must be usable in a constant expression.
// Its text is a wide string with one rate per line, as a combo box's items are. The modem speed
// box and the connection speed box share it.
constexpr const wchar_t* SPEEDS = LINE_RATE_LIST_TEXT.data();
// Items in the order none, even, odd; the modem and connection parity boxes both use them.
constexpr const wchar_t* PARITIES = L"нет\nчет\nнечет";
// Stop bits 1 or 2, for both stop-bit boxes.
constexpr const wchar_t* STOP_BITS = L"1\n2";
// Data bits 8 or 9, for both data-bit boxes.
constexpr const wchar_t* DATA_BITS = L"8\n9";

// In tab order; each label stands right before the field it names.
constexpr ControlTemplate CONTROLS[] = {
    {IDC_STATIC, K::GroupBox, L"Модем", 11, 4, 191, 109, STYLE_NONE},
    {IDC_STATIC, K::Label, L"Тип", 17, 16, 62, 8, STYLE_RIGHT},
    {IDC_TYPE_DESIGNATION, K::Edit, L"", 83, 14, 110, 13, FIELD},
    {IDC_STATIC, K::Label, L"Серийный номер", 17, 33, 62, 8, STYLE_RIGHT},
    {IDC_SERIAL_NUMBER, K::Edit, L"", 83, 31, 110, 13, FIELD},
    {IDC_STATIC, K::Label, L"MAC-адрес", 17, 49, 62, 8, STYLE_RIGHT},
    {IDC_MAC_ADDRESS, K::Edit, L"", 83, 47, 110, 13, FIELD},
    {IDC_STATIC, K::Label, L"Режим работы", 17, 65, 62, 8, STYLE_RIGHT},
    {IDC_DEVICE_MODE, K::Edit, L"", 83, 63, 110, 13, FIELD},
    {IDC_STATIC, K::Label, L"Версия ПО", 17, 81, 62, 8, STYLE_RIGHT},
    {IDC_SOFTWARE_VERSION, K::Edit, L"", 83, 79, 110, 13, FIELD},
    {IDC_STATIC, K::Label, L"Версия АП", 17, 97, 62, 8, STYLE_RIGHT},
    {IDC_HARDWARE_VERSION, K::Edit, L"", 83, 95, 110, 13, FIELD},

    {IDC_STATIC, K::GroupBox, L"Сетевые параметры", 216, 4, 189, 109, STYLE_NONE},
    {IDC_STATIC, K::Label, L"PAN ID", 222, 16, 29, 8, STYLE_RIGHT},
    {IDC_PAN_ID, K::Edit, L"", 255, 14, 48, 13, STYLE_AUTO_HSCROLL},
    {IDC_STATIC, K::Label, L"Частотные каналы", 236, 33, 74, 9, STYLE_NONE},
    {ChannelBoxId(1), K::CheckBox, L"1", 245, 49, 24, 10, STYLE_NONE},
    {ChannelBoxId(2), K::CheckBox, L"2", 273, 49, 24, 10, STYLE_NONE},
    {ChannelBoxId(3), K::CheckBox, L"3", 300, 49, 24, 10, STYLE_NONE},
    {ChannelBoxId(4), K::CheckBox, L"4", 327, 49, 24, 10, STYLE_NONE},
    {ChannelBoxId(5), K::CheckBox, L"5", 245, 65, 24, 10, STYLE_NONE},
    {ChannelBoxId(6), K::CheckBox, L"6", 273, 65, 24, 10, STYLE_NONE},
    {ChannelBoxId(7), K::CheckBox, L"7", 300, 65, 24, 10, STYLE_NONE},
    {ChannelBoxId(8), K::CheckBox, L"8", 327, 65, 24, 10, STYLE_NONE},
    {ChannelBoxId(9), K::CheckBox, L"9", 245, 81, 24, 10, STYLE_NONE},
    {ChannelBoxId(10), K::CheckBox, L"10", 273, 81, 24, 10, STYLE_NONE},
    {ChannelBoxId(11), K::CheckBox, L"11", 300, 81, 24, 10, STYLE_NONE},
    {ChannelBoxId(12), K::CheckBox, L"12", 327, 81, 24, 10, STYLE_NONE},
    {ChannelBoxId(13), K::CheckBox, L"13", 245, 97, 24, 10, STYLE_NONE},
    {ChannelBoxId(14), K::CheckBox, L"14", 273, 97, 24, 10, STYLE_NONE},
    {ChannelBoxId(15), K::CheckBox, L"15", 300, 97, 24, 10, STYLE_NONE},
    {ChannelBoxId(16), K::CheckBox, L"16", 327, 97, 24, 10, STYLE_NONE},
    {IDC_ALL_CHANNELS, K::CheckBox, L"Все", 361, 97, 24, 8, STYLE_NONE},

    {IDC_STATIC, K::GroupBox, L"Настройки интерфейса модема", 11, 121, 191, 99, STYLE_NONE},
    {IDC_STATIC, K::Label, L"Скорость", 17, 137, 62, 8, STYLE_RIGHT},
    {IDC_MODEM_BAUD, K::ComboBox, SPEEDS, 83, 135, 53, 100, LIST},
    {IDC_STATIC, K::Label, L"Четность", 17, 153, 62, 8, STYLE_RIGHT},
    {IDC_MODEM_PARITY, K::ComboBox, PARITIES, 83, 151, 53, 60, LIST},
    {IDC_STATIC, K::Label, L"Стоповых бит", 17, 169, 62, 8, STYLE_RIGHT},
    {IDC_MODEM_STOP_BITS, K::ComboBox, STOP_BITS, 83, 167, 53, 50, LIST},
    {IDC_STATIC, K::Label, L"Бит данных", 17, 185, 62, 8, STYLE_RIGHT},
    {IDC_MODEM_DATA_BITS, K::ComboBox, DATA_BITS, 83, 183, 53, 50, LIST},
    {IDC_STATIC, K::Label, L"Таймаут", 17, 201, 62, 8, STYLE_RIGHT},
    {IDC_MODEM_TIMEOUT, K::Edit, L"", 83, 199, 41, 13, STYLE_NUMBER | STYLE_AUTO_HSCROLL},
    {IDC_STATIC, K::Label, L"0-255 мс", 128, 201, 40, 8, STYLE_NONE},

    {IDC_STATIC, K::GroupBox, L"Параметры подключения", 216, 121, 189, 99, STYLE_NONE},
    {IDC_STATIC, K::Label, L"Порт", 222, 137, 64, 8, STYLE_RIGHT},
    {IDC_COM_PORT, K::ComboBox, L"", 290, 135, 52, 100, LIST},
    {IDC_STATIC, K::Label, L"Скорость", 222, 153, 64, 8, STYLE_RIGHT},
    {IDC_COM_BAUD, K::ComboBox, SPEEDS, 290, 151, 52, 100, LIST},
    {IDC_STATIC, K::Label, L"Четность", 222, 169, 64, 8, STYLE_RIGHT},
    {IDC_COM_PARITY, K::ComboBox, PARITIES, 290, 167, 52, 60, LIST},
    {IDC_STATIC, K::Label, L"Стоповых бит", 222, 185, 64, 8, STYLE_RIGHT},
    {IDC_COM_STOP_BITS, K::ComboBox, STOP_BITS, 290, 183, 52, 50, LIST},
    {IDC_STATIC, K::Label, L"Бит данных", 222, 201, 64, 8, STYLE_RIGHT},
    {IDC_COM_DATA_BITS, K::ComboBox, DATA_BITS, 290, 199, 52, 50, LIST},

    {IDC_LAST_START_EVENT, K::Edit, L"", 420, 14, 84, 13, FIELD | STYLE_HIDDEN},
    {IDC_LAST_ERROR_EVENT, K::Edit, L"", 420, 31, 84, 13, FIELD | STYLE_HIDDEN},
    {IDC_MONITOR, K::Button, L"Мониторинг", 420, 49, 84, 16, STYLE_NONE},
    {IDC_NET_START, K::Button, L"Старт сети", 420, 73, 84, 16, STYLE_MULTILINE},
    {IDC_INFO_TABLE, K::Button, L"Таблица модемов", 420, 97, 84, 16, STYLE_MULTILINE},
    {IDC_ADDONS, K::Button, L"Дополнительно", 420, 121, 84, 16, STYLE_MULTILINE},
    {IDC_READ, K::Button, L"Прочитать", 420, 180, 84, 16, STYLE_NONE},
    {IDC_WRITE, K::Button, L"Записать", 420, 204, 84, 16, STYLE_NONE},

    {IDC_STATUS, K::Label, L"...", 3, 224, 512, 8, STYLE_NONE},
};

}  // namespace

// Client area of 516 by 234 dialog units, with a minimize box, centred and with its own task-bar
// button; the status label at y 224, 8 high, ends at 232 inside it. The channel boxes take their
// numbers from ChannelBoxId: channel 2 gives 1009 + 0 = 1009 and channel 16 gives 1009 + 14 =
// 1023, while channel 1 is 1003, outside that run. The two last-event fields start hidden as well
// as read-only. The port combo box starts with no items.
const DialogTemplate TEMPLATE_MAIN = {
    IDD_VESKCONFIG_DIALOG,
    L"veskConfig v" VESK_VERSION_W,
    L"MS Shell Dlg",
    8,
    516,
    234,
    DIALOG_MINIMIZE_BOX | DIALOG_CENTER | DIALOG_APP_WINDOW,
    CONTROLS,
};
