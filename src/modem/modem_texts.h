/*
 * Gathers every status and failure text of the modem commands as wide-string constants in one
 * namespace, with the printf-style formats and the placeholder used when readings are turned into
 * text. Most commands have a pair: a text naming the step and a no-answer text for a reply that
 * never came, which fits the two texts a ModemRequest carries. The set commands add a third text
 * for an answer that reports failure.
 */
#pragma once

// Status and failure texts of the modem commands, one place for all of them.
// Each command group has its own section; add new sections at the end.
namespace modem_texts {

// Reading what the modem is and how it is set
inline constexpr const wchar_t* READ_SERIAL_NUMBER = L"чтение серийного номера";
// Each no-answer text starts with "ошибка чтения:" (read error) and then names the same item as
// the status text above it.
inline constexpr const wchar_t* READ_SERIAL_NUMBER_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения серийного номера";
inline constexpr const wchar_t* READ_MAC_ADDRESS = L"чтение MAC-адреса";
inline constexpr const wchar_t* READ_MAC_ADDRESS_NO_ANSWER = L"ошибка чтения: нет ответа на команду чтения MAC-адреса";
inline constexpr const wchar_t* READ_SOFTWARE_VERSION = L"чтение версии ПО";
inline constexpr const wchar_t* READ_SOFTWARE_VERSION_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения версии ПО";
inline constexpr const wchar_t* READ_HARDWARE_VERSION = L"чтение версии АП";
inline constexpr const wchar_t* READ_HARDWARE_VERSION_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения версии АП";
inline constexpr const wchar_t* READ_PAN_ID = L"чтение PAN ID";
inline constexpr const wchar_t* READ_PAN_ID_NO_ANSWER = L"ошибка чтения: нет ответа на команду чтения PAN ID";
inline constexpr const wchar_t* READ_CHANNEL_LIST = L"чтение списка каналов";
inline constexpr const wchar_t* READ_CHANNEL_LIST_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения списка каналов";
inline constexpr const wchar_t* READ_DEVICE_TYPE = L"чтение типа устройства";
inline constexpr const wchar_t* READ_DEVICE_TYPE_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения типа устройства";
inline constexpr const wchar_t* READ_PORT_SETTINGS = L"чтение параметров порта";
inline constexpr const wchar_t* READ_PORT_SETTINGS_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения параметров порта";
inline constexpr const wchar_t* SOFTWARE_VERSION_FORMAT = L"%u.%u.%u.%u";
// One value as at least two lowercase hex digits: 10 prints as "0a" and 171 as "ab".
inline constexpr const wchar_t* HARDWARE_VERSION_FORMAT = L"%02x";
// DeviceModeText returns these two for COORDINATOR and ROUTER; for UNKNOWN it returns an empty
// string.
inline constexpr const wchar_t* MODE_COORDINATOR = L"координатор";
inline constexpr const wchar_t* MODE_ROUTER = L"роутер";

// Checking, sending and storing edited settings
inline constexpr const wchar_t* INVALID_CHANNEL_LIST = L"ошибка в списке частотных диапазонов";
// One INVALID_* text for each checked value: the channel list, the PAN ID and each of the five
// port fields.
inline constexpr const wchar_t* INVALID_PAN_ID = L"значение panId некорректно";
inline constexpr const wchar_t* INVALID_PORT_BAUD = L"ошибка в значении скорости порта";
inline constexpr const wchar_t* INVALID_PORT_PARITY = L"ошибка в значении четности порта";
inline constexpr const wchar_t* INVALID_PORT_STOP_BITS = L"ошибка в значении кол-ва стоповых бит порта";
inline constexpr const wchar_t* INVALID_PORT_DATA_BITS = L"ошибка в значении кол-ва бит данных порта";
inline constexpr const wchar_t* INVALID_PORT_TIMEOUT = L"ошибка в значении таймаута порта";
// PLAN_CHANNEL_LIST and SET_CHANNEL_LIST hold the same words ("writing the channel list"). For the
// PAN ID and the port settings, the PLAN and SET texts differ ("запись" against "установка").
inline constexpr const wchar_t* PLAN_CHANNEL_LIST = L"запись списка каналов";
inline constexpr const wchar_t* PLAN_PAN_ID = L"запись PAN ID";
inline constexpr const wchar_t* PLAN_PORT_SETTINGS = L"запись настроек порта";
// Says that there are no changes to write.
inline constexpr const wchar_t* PLAN_NOTHING_CHANGED = L"нет изменений для записи";
inline constexpr const wchar_t* PLAN_SAVE = L"сохранение в EEPROM";
inline constexpr const wchar_t* SET_CHANNEL_LIST = L"запись списка каналов";
inline constexpr const wchar_t* SET_CHANNEL_LIST_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду установки списка каналов";
// The third text of a set command, worded "error setting ...", is kept apart from its no-answer
// text.
inline constexpr const wchar_t* SET_CHANNEL_LIST_FAILED = L"ошибка установки списка каналов";
inline constexpr const wchar_t* SET_PAN_ID = L"установка PAN ID";
inline constexpr const wchar_t* SET_PAN_ID_NO_ANSWER = L"ошибка чтения: нет ответа на команду установки PAN ID";
inline constexpr const wchar_t* SET_PAN_ID_FAILED = L"ошибка установки PAN ID";
inline constexpr const wchar_t* SET_PORT_SETTINGS = L"установка параметров порта";
inline constexpr const wchar_t* SET_PORT_SETTINGS_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду установки параметров порта";
inline constexpr const wchar_t* SET_PORT_SETTINGS_FAILED = L"ошибка установки параметров порта";
// PLAN_SAVE names saving to EEPROM, while SAVE_SETTINGS and its two failure texts speak of saving
// the settings.
inline constexpr const wchar_t* SAVE_SETTINGS = L"сохранение настроек";
inline constexpr const wchar_t* SAVE_SETTINGS_NO_ANSWER = L"ошибка чтения: нет ответа на команду сохранения настроек";
inline constexpr const wchar_t* SAVE_SETTINGS_FAILED = L"ошибка при сохранении настроек";

// Reading where the modem stands in the network
inline constexpr const wchar_t* NO_VALUE = L"---";
// Pads a decimal number to two digits, so 7 prints as "07" while 123 stays "123". NO_VALUE above
// is the three-dash placeholder.
inline constexpr const wchar_t* COUNT_FORMAT = L"%02d";
// The status texts of the network reads come first, and their no-answer texts follow below in the
// same order of items.
inline constexpr const wchar_t* READ_CURRENT_CHANNEL = L"чтение текущего канала";
inline constexpr const wchar_t* READ_NETWORK_STATUS = L"чтение текущего статуса";
inline constexpr const wchar_t* READ_NETWORK_ADDRESS = L"чтение текущего адреса";
inline constexpr const wchar_t* READ_PARENT_ADDRESS = L"чтение адреса родителя";
inline constexpr const wchar_t* READ_PARENT_MAC = L"чтение MAC-адреса родителя";
inline constexpr const wchar_t* READ_COORDINATOR_MAC = L"чтение MAC-адреса координатора";
inline constexpr const wchar_t* READ_NEIGHBOUR_COUNT = L"чтение количества соседей";
inline constexpr const wchar_t* READ_BLACK_LIST = L"чтение black листа";
inline constexpr const wchar_t* READ_CURRENT_CHANNEL_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения текущего канала";
inline constexpr const wchar_t* READ_NETWORK_STATUS_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения текущего статуса";
inline constexpr const wchar_t* READ_NETWORK_ADDRESS_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения текущего адреса";
inline constexpr const wchar_t* READ_PARENT_ADDRESS_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения адреса родителя";
inline constexpr const wchar_t* READ_PARENT_MAC_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения MAC-адреса родителя";
inline constexpr const wchar_t* READ_COORDINATOR_MAC_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения MAC-адреса координатора";
inline constexpr const wchar_t* READ_NEIGHBOUR_COUNT_NO_ANSWER =
    L"ошибка чтения: нет ответа на команду чтения количества соседей";
// Like READ_BLACK_LIST, it spells "black" in Latin letters inside the Russian text.
inline constexpr const wchar_t* READ_BLACK_LIST_NO_ANSWER = L"ошибка чтения: нет ответа на команду чтения black листа";

// The coordinator's router table, the bridge and the network start
inline constexpr const wchar_t* INFO_TABLE = L"выдача команды INFO TABLE";
// Two status texts: one for a table that came back empty, one for a read that has finished.
inline constexpr const wchar_t* INFO_TABLE_EMPTY = L"INFO TABLE пустая";
inline constexpr const wchar_t* INFO_TABLE_DONE = L"чтение INFO TABLE завершено";
inline constexpr const wchar_t* INFO_TABLE_NO_ANSWER = L"ошибка чтения: нет ответа на команду INFO TABLE";
inline constexpr const wchar_t* INFO_TABLE_CLEAR = L"выдача команды INFO TABLE CLEAR";
// Says that the table was cleared.
inline constexpr const wchar_t* INFO_TABLE_CLEARED = L"таблица очищена";
inline constexpr const wchar_t* INFO_TABLE_CLEAR_NO_ANSWER = L"ошибка чтения: нет ответа на команду INFO TABLE CLEAR";
// Has two no-answer texts, marked (1) and (2): one for the first reply and one for the second
// reply that follows it.
inline constexpr const wchar_t* LEAVE_NET = L"выдача команды LEAVE NET";
inline constexpr const wchar_t* LEAVE_NET_NO_ANSWER_1 = L"ошибка чтения: нет ответа(1) на команду LEAVE NET";
inline constexpr const wchar_t* LEAVE_NET_NO_ANSWER_2 = L"ошибка чтения: нет ответа(2) на команду LEAVE NET";
// Every refusal starts "указание исключить модем не принято" (instruction to exclude the modem not
// accepted), and then gives the reason: exclusion already running, router not in the table, result
// s-false or result a-false.
inline constexpr const wchar_t* LEAVE_NET_ALREADY_RUNNING =
    L"указание исключить модем не принято, процедура исключения уже запущена";
inline constexpr const wchar_t* LEAVE_NET_ROUTER_NOT_FOUND =
    L"указание исключить модем не принято, роутер не найден в таблице";
inline constexpr const wchar_t* LEAVE_NET_S_FALSE = L"указание исключить модем не принято, результат s-false";
// Two stages of success: the instruction was accepted, then the instruction was processed and the
// modem excluded.
inline constexpr const wchar_t* LEAVE_NET_ACCEPTED = L"указание исключить модем принято";
inline constexpr const wchar_t* LEAVE_NET_A_FALSE = L"указание исключить модем не принято, результат a-false";
inline constexpr const wchar_t* LEAVE_NET_DONE = L"указание исключить модем обработано, модем исключен";
inline constexpr const wchar_t* BRIDGE = L"выдача команды BRIDGE";
// BRIDGE has only a status text and a no-answer text; it has no text of its own for a refusal.
inline constexpr const wchar_t* BRIDGE_NO_ANSWER = L"ошибка чтения: нет ответа на команду BRIDGE";
inline constexpr const wchar_t* NET_START = L"выдача команды NET START";
inline constexpr const wchar_t* NET_START_NO_ANSWER = L"ошибка чтения: нет ответа на команду NET START";
// Says that the coordinator did not carry out NET START, which is separate from getting no answer
// at all.
inline constexpr const wchar_t* NET_START_REFUSED = L"ошибка выполнения, координатор не выполнил команду NET START";
// A serial number that is not nine single-byte characters (the network window's texts).
inline constexpr const wchar_t* BAD_SN1 = L"ошибка: некорректно указан SN1";
// Same wording as BAD_SN1, but for SN2, the second serial number.
inline constexpr const wchar_t* BAD_SN2 = L"ошибка: некорректно указан SN2";

}  // namespace modem_texts
