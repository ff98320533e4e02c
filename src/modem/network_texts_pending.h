/*
 * Wide-string status texts for the modem's network work. One group covers the reads of channel,
 * status, addresses, MACs, neighbour count and black list. The other covers the router table
 * commands, LEAVE NET, BRIDGE and NET START. Most operations come as a pair: a text for when the
 * request goes out, and a text for when no answer arrives, each beginning with the same read-error
 * wording. The constants are inline constexpr pointers, so several source files can include the
 * header without duplicate definitions.
 */
#pragma once

// Status texts of the network commands; moved into modem_texts.h once it exists.
namespace modem_texts {

// Network state reads
inline constexpr const wchar_t* NO_VALUE = L"---";
// The READ_ texts describe the step under way. The NO_ANSWER_ texts below repeat the same wording
// after a read-error prefix, so they stay matched pair by pair.
inline constexpr const wchar_t* READ_CURRENT_CHANNEL = L"чтение текущего канала";
inline constexpr const wchar_t* READ_NETWORK_STATUS = L"чтение текущего статуса";
inline constexpr const wchar_t* READ_NETWORK_ADDRESS = L"чтение текущего адреса";
inline constexpr const wchar_t* READ_PARENT_ADDRESS = L"чтение адреса родителя";
inline constexpr const wchar_t* READ_PARENT_MAC = L"чтение MAC-адреса родителя";
inline constexpr const wchar_t* READ_COORDINATOR_MAC = L"чтение MAC-адреса координатора";
inline constexpr const wchar_t* READ_NEIGHBOUR_COUNT = L"чтение количества соседей";
inline constexpr const wchar_t* READ_BLACK_LIST = L"чтение black листа";
inline constexpr const wchar_t* NO_ANSWER_CURRENT_CHANNEL = L"ошибка чтения: нет ответа на команду чтения текущего канала";
inline constexpr const wchar_t* NO_ANSWER_NETWORK_STATUS = L"ошибка чтения: нет ответа на команду чтения текущего статуса";
inline constexpr const wchar_t* NO_ANSWER_NETWORK_ADDRESS = L"ошибка чтения: нет ответа на команду чтения текущего адреса";
inline constexpr const wchar_t* NO_ANSWER_PARENT_ADDRESS = L"ошибка чтения: нет ответа на команду чтения адреса родителя";
inline constexpr const wchar_t* NO_ANSWER_PARENT_MAC = L"ошибка чтения: нет ответа на команду чтения MAC-адреса родителя";
inline constexpr const wchar_t* NO_ANSWER_COORDINATOR_MAC =
    L"ошибка чтения: нет ответа на команду чтения MAC-адреса координатора";
inline constexpr const wchar_t* NO_ANSWER_NEIGHBOUR_COUNT = L"ошибка чтения: нет ответа на команду чтения количества соседей";
inline constexpr const wchar_t* NO_ANSWER_BLACK_LIST = L"ошибка чтения: нет ответа на команду чтения black листа";

// Router table and network commands
inline constexpr const wchar_t* INFO_TABLE = L"выдача команды INFO TABLE";
// The two ends of an INFO TABLE read: the table was empty, or its reading finished.
inline constexpr const wchar_t* INFO_TABLE_EMPTY = L"INFO TABLE пустая";
inline constexpr const wchar_t* INFO_TABLE_DONE = L"чтение INFO TABLE завершено";
inline constexpr const wchar_t* NO_ANSWER_INFO_TABLE = L"ошибка чтения: нет ответа на команду INFO TABLE";
inline constexpr const wchar_t* INFO_TABLE_CLEAR = L"выдача команды INFO TABLE CLEAR";
inline constexpr const wchar_t* INFO_TABLE_CLEARED = L"таблица очищена";
inline constexpr const wchar_t* NO_ANSWER_INFO_TABLE_CLEAR = L"ошибка чтения: нет ответа на команду INFO TABLE CLEAR";
inline constexpr const wchar_t* LEAVE_NET = L"выдача команды LEAVE NET";
// LEAVE NET has two no-answer texts, marked (1) and (2), one for each of the two replies the
// command waits for.
inline constexpr const wchar_t* NO_ANSWER_LEAVE_NET_1 = L"ошибка чтения: нет ответа(1) на команду LEAVE NET";
inline constexpr const wchar_t* NO_ANSWER_LEAVE_NET_2 = L"ошибка чтения: нет ответа(2) на команду LEAVE NET";
// Outcomes of the exclusion request: four refusals that name their cause (already running, router
// not in the table, s-false, a-false), one acceptance, and one completion with the modem excluded.
inline constexpr const wchar_t* LEAVE_NET_ALREADY_RUNNING =
    L"указание исключить модем не принято, процедура исключения уже запущена";
inline constexpr const wchar_t* LEAVE_NET_ROUTER_NOT_FOUND = L"указание исключить модем не принято, роутер не найден в таблице";
inline constexpr const wchar_t* LEAVE_NET_S_FALSE = L"указание исключить модем не принято, результат s-false";
inline constexpr const wchar_t* LEAVE_NET_ACCEPTED = L"указание исключить модем принято";
inline constexpr const wchar_t* LEAVE_NET_A_FALSE = L"указание исключить модем не принято, результат a-false";
inline constexpr const wchar_t* LEAVE_NET_DONE = L"указание исключить модем обработано, модем исключен";
inline constexpr const wchar_t* BRIDGE = L"выдача команды BRIDGE";
inline constexpr const wchar_t* NO_ANSWER_BRIDGE = L"ошибка чтения: нет ответа на команду BRIDGE";
inline constexpr const wchar_t* NET_START = L"выдача команды NET START";
inline constexpr const wchar_t* NO_ANSWER_NET_START = L"ошибка чтения: нет ответа на команду NET START";
// Shown when the coordinator answered NET START but did not carry it out.
inline constexpr const wchar_t* NET_START_REFUSED = L"ошибка выполнения, координатор не выполнил команду NET START";
// A serial number that is not nine single-byte characters (the network window's texts).
inline constexpr const wchar_t* BAD_SN1 = L"ошибка: некорректно указан SN1";
inline constexpr const wchar_t* BAD_SN2 = L"ошибка: некорректно указан SN2";

}  // namespace modem_texts
