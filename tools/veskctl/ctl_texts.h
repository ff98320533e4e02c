#pragma once

// Texts of veskctl's own. The status texts of the operations are shared with the desktop
// tool (modem/operation_texts.h, modem/modem_texts.h), so that both front ends read alike.
namespace ctl_texts {

// The command line as CLI11 cannot take it, in this tool's words (CLI11's own sentences are
// never shown): an unknown option with the nearest known one, an argument too many, an option
// without its value, a command without its argument, a value outside the option's choices.
inline constexpr const wchar_t* NO_COMMAND = L"veskctl: не указана команда (veskctl --help: список команд)";
inline constexpr const wchar_t* UNKNOWN_COMMAND_PREFIX = L"veskctl: неизвестная команда \"";
inline constexpr const wchar_t* UNKNOWN_COMMAND_SUFFIX = L"\"";
inline constexpr const wchar_t* SUGGESTED_COMMAND_PREFIX = L"; может быть, \"";
inline constexpr const wchar_t* SUGGESTED_COMMAND_SUFFIX = L"\"?";
inline constexpr const wchar_t* COMMAND_LIST_HELP = L" (veskctl --help: список команд)";
inline constexpr const wchar_t* UNKNOWN_OPTION_PREFIX = L"veskctl: неизвестный параметр ";
inline constexpr const wchar_t* SUGGESTION_PREFIX = L"; может быть, ";
inline constexpr const wchar_t* SUGGESTION_SUFFIX = L"?";
inline constexpr const wchar_t* EXTRA_ARGUMENT_PREFIX = L"veskctl: лишний аргумент \"";
inline constexpr const wchar_t* EXTRA_ARGUMENT_SUFFIX = L"\"";
inline constexpr const wchar_t* MISSING_VALUE_SUFFIX = L": не указано значение";
inline constexpr const wchar_t* MISSING_ARGUMENT_MIDDLE = L": не указан ";
inline constexpr const wchar_t* FORMAT_CHOICES = L"--format: text, json, dot или svg";
inline constexpr const wchar_t* PROGRESS_CHOICES = L"--progress: text или json";
inline constexpr const wchar_t* BAD_COMMAND_LINE = L"veskctl: командная строка не разобрана";
// Where to look next: the options of the command, or every command and global option.
inline constexpr const wchar_t* COMMAND_HELP_PREFIX = L" (veskctl ";
inline constexpr const wchar_t* COMMAND_HELP_SUFFIX = L" --help: параметры команды)";
inline constexpr const wchar_t* GLOBAL_HELP = L" (veskctl --help: команды и общие параметры)";

// Values refused before any port is opened.
inline constexpr const wchar_t* BAD_PORT_NAME_PREFIX = L"veskctl: пустое или неверное имя порта \"";
inline constexpr const wchar_t* EMPTY_VALUE_SUFFIX = L": пустое значение";

// A serial number given for the exclusion, and what follows the refusal of any serial number
// (this one, SN1 or SN2 of the bridge).
inline constexpr const wchar_t* BAD_SERIAL = L"ошибка: некорректно указан серийный номер";
inline constexpr const wchar_t* SERIAL_VALID = L"серийный номер — ровно девять символов (например 100000001)";

// A network port name (rfc2217://, tcp://) that cannot be read: the name, then the reason.
inline constexpr const wchar_t* BAD_REMOTE_PORT_PREFIX = L"неверное имя сетевого порта \"";
inline constexpr const wchar_t* BAD_REMOTE_PORT_MIDDLE = L"\": ";

// Labels of the readable output: the captions of the desktop tool's fields and columns.
inline constexpr const wchar_t* LABEL_SERIAL_NUMBER = L"Серийный номер";
inline constexpr const wchar_t* LABEL_MAC_ADDRESS = L"MAC-адрес";
inline constexpr const wchar_t* LABEL_DEVICE_MODE = L"Режим работы";
inline constexpr const wchar_t* LABEL_SOFTWARE_VERSION = L"Версия ПО";
inline constexpr const wchar_t* LABEL_HARDWARE_VERSION = L"Версия АП";
inline constexpr const wchar_t* LABEL_TYPE = L"Тип";
inline constexpr const wchar_t* LABEL_PAN_ID = L"PAN ID";
// A port of the list whose device is not there.
inline constexpr const wchar_t* LABEL_ABSENT = L"не подключено";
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
inline constexpr const wchar_t* LABEL_USB_SERIAL = L"SN";

// Write, dry run and backup.
inline constexpr const wchar_t* LABEL_INTERFACE = L"Интерфейс модема";
inline constexpr const wchar_t* LABEL_REACH = L"Модем слышит теперь";
inline constexpr const wchar_t* DRY_RUN_NOTHING_SENT = L"пробный запуск: ничего не записано";
inline constexpr const wchar_t* DRY_RUN_NO_CHANGES = L"пробный запуск: изменений нет";
inline constexpr const wchar_t* WRONG_MODEM_PREFIX = L"профиль для модема ";
inline constexpr const wchar_t* WRONG_MODEM_MIDDLE = L", а подключён модем ";
inline constexpr const wchar_t* WRONG_MODEM_SUFFIX = L" (--any-modem записывает всё равно)";
inline constexpr const wchar_t* BACKUP_WRITTEN_PREFIX = L"профиль записан в ";
inline constexpr const wchar_t* BACKUP_FAILED_PREFIX = L"не удаётся записать профиль ";

// The network map of table --format dot|svg.
inline constexpr const wchar_t* MAP_WRITTEN_PREFIX = L"карта сети записана в ";
inline constexpr const wchar_t* MAP_FAILED_PREFIX = L"не удаётся записать карту сети ";
inline constexpr const wchar_t* MAP_FILE_WITHOUT_PICTURE = L"table: FILE только с --format dot или svg";
inline constexpr const wchar_t* MAP_SVG_TWICE = L"table: --svg FILE вместе с --format или FILE не указывается";
inline constexpr const wchar_t* MAP_NOT_JSON = L"table: --json только с --format text или json";
inline constexpr const wchar_t* MAP_ONE_PORT = L"table --format dot|svg: один порт на одну карту";

// Probe.
inline constexpr const wchar_t* PROBE_TRY_PREFIX = L"проба ";
inline constexpr const wchar_t* PROBE_FOUND_PREFIX = L"модем ответил на ";
inline constexpr const wchar_t* PROBE_NOT_FOUND = L"модем не ответил ни на одной скорости";
// A probe within a budget (every port at once, the search): the rates it got to.
inline constexpr const wchar_t* PROBE_NOT_FOUND_AT_PREFIX = L"модем не ответил на скоростях ";
// What to try when nothing answered: after every setting on one port, and after the short
// probe of each port (the other rates on that port alone).
inline constexpr const wchar_t* PROBE_HINT =
    L"проверьте питание модема и кабель; если модем на другом порту, укажите его: veskctl -p ПОРТ probe "
    L"(список портов: veskctl ports)";
inline constexpr const wchar_t* PROBE_HINT_SHORT_PREFIX =
    L"проверьте питание модема и кабель; остальные скорости проверит veskctl -p ";
inline constexpr const wchar_t* PROBE_HINT_SHORT_SUFFIX = L" probe (до 10 с)";
inline constexpr const wchar_t* LABEL_ANSWERED_AT = L"Ответ получен на";
inline constexpr const wchar_t* LABEL_USE_OPTIONS = L"Параметры подключения";

// The search for the modem when no port is named and none is stored: the ports looked at
// (USB adapters first), the one that answered, or what to try when none did.
inline constexpr const wchar_t* SEARCH_START_PREFIX = L"порт не указан, поиск модема: ";
inline constexpr const wchar_t* SEARCH_THEN = L", затем ";
inline constexpr const wchar_t* SEARCH_FOUND_PREFIX = L"модем найден на порту ";
inline constexpr const wchar_t* SEARCH_NOT_FOUND = L"модем не найден ни на одном порту";
inline constexpr const wchar_t* SEARCH_HINT =
    L"проверьте питание модема и кабель; модем может слушать на другой скорости: veskctl -p ПОРТ probe "
    L"проверит все (до 10 с); порт указывается с -p (список портов: veskctl ports)";
inline constexpr const wchar_t* SEARCH_SEVERAL_PREFIX = L"модем ответил на нескольких портах: ";
inline constexpr const wchar_t* SEARCH_SEVERAL_SUFFIX = L"; укажите порт: veskctl -p ПОРТ";

// A command the modem did not answer: what came back on the line, and what to check (the hint
// line after the failure text, and `hint` in JSON). The line settings go between ("115200 8N1").
inline constexpr const wchar_t* HINT_SILENT_LINE_PREFIX = L"ничего не пришло в ответ на ";
inline constexpr const wchar_t* HINT_SILENT_LINE_SUFFIX =
    L": проверьте питание модема, кабель и скорость линии (veskctl probe найдёт скорость)";
inline constexpr const wchar_t* HINT_NO_FRAME_PREFIX = L"пришли байты, но ни одного целого кадра на ";
inline constexpr const wchar_t* HINT_NO_FRAME_SUFFIX =
    L": настройки линии, видимо, не те, что у модема (veskctl probe найдёт их)";

// A port that cannot be opened: after the system's reason, what to do where the user can act.
// The group of the device goes between the access hint's parts.
inline constexpr const wchar_t* HINT_ACCESS_DEFAULT_GROUP = L"dialout";
inline constexpr const wchar_t* HINT_ACCESS_PREFIX = L" (добавьте пользователя в группу ";
inline constexpr const wchar_t* HINT_ACCESS_MIDDLE = L": sudo usermod -aG ";
inline constexpr const wchar_t* HINT_ACCESS_SUFFIX = L" $USER, затем войдите в систему заново)";
inline constexpr const wchar_t* HINT_ROOT_ONLY =
    L" (устройство принадлежит только root: правило udev должно отдать его группе, например dialout)";
inline constexpr const wchar_t* HINT_BUSY = L" (закройте программу, которая его занимает, например veskConfig)";
inline constexpr const wchar_t* HINT_NOT_FOUND = L" (veskctl ports: список известных портов)";
inline constexpr const wchar_t* HINT_NOT_A_TTY = L" (это не последовательное устройство)";
inline constexpr const wchar_t* HINT_SETTINGS = L" (устройство не принимает эти настройки линии)";
inline constexpr const wchar_t* HINT_HOST_UNKNOWN = L" (проверьте имя сервера или укажите его адрес)";
inline constexpr const wchar_t* HINT_UNREACHABLE =
    L" (запущен ли сервер последовательных портов и слушает ли он этот порт? нет ли между ними межсетевого экрана?)";
inline constexpr const wchar_t* HINT_NO_LINE_CONTROL =
    L" (tcp://ХОСТ:ПОРТ открывает его как простой поток с настройками линии самого сервера)";
inline constexpr const wchar_t* SYSTEM_GAVE_NO_REASON = L"система не назвала причину";

// A run that Ctrl-C or a request to terminate ended, where the command has no failure text of
// its own (monitor, probe).
inline constexpr const wchar_t* STOPPED = L"операция прервана";

// Several ports: none to run on, and the summary.
inline constexpr const wchar_t* NO_PORTS = L"нет ни одного последовательного порта (veskctl ports)";
inline constexpr const wchar_t* SUMMARY_OK = L"успешно";
inline constexpr const wchar_t* SUMMARY_FAILED = L"ошибка";

// Output and log files.
inline constexpr const wchar_t* OUTPUT_FAILED = L"ошибка записи результата в стандартный вывод";
inline constexpr const wchar_t* LOG_FAILED_PREFIX = L"--log: не удаётся открыть ";
// Reasons where the system gives none: a stream that takes no more text, a log file not opened.
inline constexpr const wchar_t* OUTPUT_REFUSED = L"поток не принял текст";
inline constexpr const wchar_t* LOG_NOT_OPENED = L"файл не открывается";
// monitor --output FILE: the file cannot be opened (at the start: nothing is opened; at a
// reopening: the events go on in the file open so far), or an event cannot be written.
inline constexpr const wchar_t* MONITOR_OUTPUT_FAILED_PREFIX = L"--output: не удаётся открыть ";
inline constexpr const wchar_t* MONITOR_OUTPUT_WRITE_FAILED_PREFIX = L"--output: ошибка записи в ";
// Reasons of the monitor's file where the system gives none.
inline constexpr const wchar_t* OUTPUT_NOT_APPENDABLE = L"ни обычный файл, ни FIFO";
inline constexpr const wchar_t* OUTPUT_NOT_A_FILE = L"не обычный файл";
inline constexpr const wchar_t* OUTPUT_NOT_OPEN = L"файл не открыт";

// Option values refused before anything is opened: what each option takes.
inline constexpr const wchar_t* BAUD_CHOICES = L": 1200, 2400, 4800, 9600, 14400, 19200, 38400 или 115200";
inline constexpr const wchar_t* PARITY_CHOICES = L"--parity: none, even или odd";
inline constexpr const wchar_t* DATA_BITS_CHOICES = L"--data-bits: 8 или 9";
inline constexpr const wchar_t* STOP_BITS_CHOICES = L"--stop-bits: 1 или 2";
inline constexpr const wchar_t* COUNT_RANGE_PREFIX = L"--count: целое число от 1 до ";
inline constexpr const wchar_t* SECONDS_RANGE_PREFIX = L"--seconds: число секунд больше 0 и не больше ";
inline constexpr const wchar_t* SECONDS_RANGE_SUFFIX = L" (366 дней)";
// Options that do not go together.
inline constexpr const wchar_t* WRITE_NOTHING_GIVEN = L"write: не указано ни одного значения для записи";
inline constexpr const wchar_t* BACKUP_ONE_PORT = L"backup: один порт на один файл";
inline constexpr const wchar_t* ALL_PORTS_WITH_PORTS = L"--all-ports: вместе с -p / --ports не указывается";
inline constexpr const wchar_t* DRY_RUN_ONLY_WRITE = L"--dry-run: только для write";

}  // namespace ctl_texts
