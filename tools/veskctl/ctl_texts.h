#pragma once

// Texts veskctl shows. The status texts are the desktop tool's own (its main, network and
// table windows write them after the modem commands), so that both front ends read alike.
namespace ctl_texts {

// Opening the port.
inline constexpr const wchar_t* PORT_OPENED_PREFIX = L"Порт ";
inline constexpr const wchar_t* PORT_OPENED_SUFFIX = L" открыт";
inline constexpr const wchar_t* PORT_OPEN_FAILED_PREFIX = L"Невозможно открыть порт ";
inline constexpr const wchar_t* PORT_OPEN_FAILED_SUFFIX = L" / ошибка";

// Closing texts of the operations.
inline constexpr const wchar_t* READ_DONE = L"чтение параметров завершено";
inline constexpr const wchar_t* WRITE_DONE = L"запись параметров завершена";
inline constexpr const wchar_t* COMMAND_DONE = L"команда выполнена успешно";
inline constexpr const wchar_t* MONITORING = L"мониторинг";

// Serial numbers of the bridge and of the exclusion.
inline constexpr const wchar_t* BAD_SN1 = L"ошибка: некорректно указан SN1";
inline constexpr const wchar_t* BAD_SN2 = L"ошибка: некорректно указан SN2";
inline constexpr const wchar_t* BAD_SERIAL = L"ошибка: некорректно указан серийный номер";

// Results of BRIDGE.
inline constexpr const wchar_t* BRIDGE_ON = L"команда выполнена успешно, режим моста включен";
inline constexpr const wchar_t* BRIDGE_OFF = L"команда выполнена успешно, режим моста выключен";
inline constexpr const wchar_t* BRIDGE_BUSY = L"команда не может быть выполнена в текущий момент";
inline constexpr const wchar_t* BRIDGE_NO_ROUTER = L"указанный роутер отсутствует в таблице адресов";
inline constexpr const wchar_t* BRIDGE_UNKNOWN = L"неизвестный результат выполнения команды";

// Labels of the readable output: the captions of the desktop tool's fields and columns.
inline constexpr const wchar_t* LABEL_SERIAL_NUMBER = L"Серийный номер";
inline constexpr const wchar_t* LABEL_MAC_ADDRESS = L"MAC-адрес";
inline constexpr const wchar_t* LABEL_DEVICE_MODE = L"Режим работы";
inline constexpr const wchar_t* LABEL_SOFTWARE_VERSION = L"Версия ПО";
inline constexpr const wchar_t* LABEL_HARDWARE_VERSION = L"Версия АП";
inline constexpr const wchar_t* LABEL_TYPE = L"Тип";
inline constexpr const wchar_t* LABEL_PAN_ID = L"PAN ID";
inline constexpr const wchar_t* LABEL_CHANNELS = L"Каналы";
inline constexpr const wchar_t* LABEL_BAUD = L"Скорость";
inline constexpr const wchar_t* LABEL_PARITY = L"Четность";
inline constexpr const wchar_t* LABEL_STOP_BITS = L"Стоповых бит";
inline constexpr const wchar_t* LABEL_DATA_BITS = L"Бит данных";
inline constexpr const wchar_t* LABEL_TIMEOUT = L"Таймаут";
inline constexpr const wchar_t* LABEL_LAST_START = L"Последний старт";
inline constexpr const wchar_t* LABEL_LAST_ERROR = L"Последняя ошибка";
inline constexpr const wchar_t* LABEL_CHANNEL = L"Канал";
inline constexpr const wchar_t* LABEL_NETWORK_STATUS = L"Сетевой статус";
inline constexpr const wchar_t* LABEL_NETWORK_ADDRESS = L"Сетевой адрес";
inline constexpr const wchar_t* LABEL_PARENT_ADDRESS = L"Адрес родителя";
inline constexpr const wchar_t* LABEL_PARENT_MAC = L"MAC родителя";
inline constexpr const wchar_t* LABEL_COORDINATOR_MAC = L"MAC координатора";
inline constexpr const wchar_t* LABEL_NEIGHBOURS = L"Соседей";
inline constexpr const wchar_t* LABEL_BLACK_LIST = L"Черный список";
inline constexpr const wchar_t* COLUMN_ROUTER_SN = L"Роутер [SN]";
inline constexpr const wchar_t* COLUMN_MAC = L"MAC";
inline constexpr const wchar_t* COLUMN_ROUTER_DID = L"Роутер [DID]";
inline constexpr const wchar_t* COLUMN_PARENT_PID = L"Родитель [PID]";
inline constexpr const wchar_t* COLUMN_STATUS = L"Статус";
inline constexpr const wchar_t* NOT_OBTAINED = L"-";

}  // namespace ctl_texts
