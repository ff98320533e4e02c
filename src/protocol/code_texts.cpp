/*
 * Turns the modem's one-byte status and event codes into Russian display texts, and formats the
 * six type-designation bytes. Each code function scans its own table with Lookup and falls back to
 * a fixed text for a code the table lacks.
 */
#include "protocol/code_texts.h"

#include <fmt/printf.h>
#include <fmt/xchar.h>

#include <utility>

namespace {

struct CodeText {
  uint8_t code;
  const wchar_t* text;
};

// Scans the rows in order and returns the text of the first whose code equals the byte; a linear
// scan serves tables of at most twelve rows. A code absent from the table, such as 5 in any of
// them, yields `fallback`.
template <size_t N>
std::wstring Lookup(const CodeText (&table)[N], uint8_t code, const wchar_t* fallback) {
  for (const auto& row : table)
    if (row.code == code) return row.text;
  return fallback;
}

const CodeText kDeviceStart[] = {
    {0, L"общий сброс (не детализированный)"},
    {1, L"перезапуск при принудительном дистанционном сбросе"},
    {2, L"перезапуск при дистанционном изменении конфигурации"},
    {4, L"перезапуск при локальном изменении конфигурации"},
    {8, L"перезапуск при отсутствии ответа от координатора"},
    {16, L"перезапуск при контроле сетевой активности"},
    {32, L"перезапуск при нажатии кнопки управления"},
    {64, L"перезапуск при принудительном исключении из сети"},
    {128, L"перезапуск при инициализации HW - сбой EEPROM"},
    {129, L"перезапуск при инициализации HW - отсутствует SN"},
    {130, L"перезапуск при инициализации HW - отсутствует идентификатор"},
    {131, L"перезапуск при инициализации HW - нет связи с PIM модулем"},
};

const CodeText kDeviceError[] = {
    {0, L"ошибка в структуре принятой посылки"},
    {1, L"нет синхронной реакции от PIM"},
    {2, L"нет асинхронной реакции от PIM"},
    {4, L"ошибка сетевого статуса узла"},
    {8, L"нет ответа от координатора"},
    {16, L"неправильный серийный номер роутера"},
    {32, L"ошибка при сборе фрагментов"},
    {64, L"неизвестная команда"},
    {128, L"кол-во узлов сети достигло макс. размера"},
};

const CodeText kNetworkStatus[] = {
    {0, L"иниц-ия завершена, сеть требует запуска"},
    {1, L"иниц-ия завершена, сеть запущена, не в сети"},
    {2, L"поиск сети для подключения"},
    {3, L"сеть найдена, подключение к сети"},
    {7, L"роутер, подключен к сети"},
    {8, L"координатор, формирование сети"},
    {9, L"координатор, сеть сформирована"},
    {16, L"нет информации о родителе"},
    {255, L"сетевой статус не определен"},
};

// Holds the codes of kDeviceStart below 128, some with differently worded texts, and none of 128
// or above, so those codes get this table's fallback.
const CodeText kRestartReason[] = {
    {0, L"общий сброс (не детализированная причина)"},
    {1, L"перезапуск при дистанционном принудительном сбросе"},
    {2, L"перезапуск при дистанционном изменении конфигурации"},
    {4, L"перезапуск при локальном изменении конфигурации"},
    {8, L"перезапуск при отсутствии ответа от координатора"},
    {16, L"перезапуск при контроле сетевой активности"},
    {32, L"перезапуск при нажатии кнопки управления"},
    {64, L"перезапуск при принудительном исключении из сети"},
};

}  // namespace

// Each code function passes its own table and fallback to Lookup; the restart-reason fallback
// names no code kind.
std::wstring DeviceStartText(uint8_t code) { return Lookup(kDeviceStart, code, L"неизвестный код DEVICE START"); }

std::wstring DeviceErrorText(uint8_t code) { return Lookup(kDeviceError, code, L"неизвестный код DEVICE ERROR"); }

std::wstring NetworkStatusText(uint8_t code) { return Lookup(kNetworkStatus, code, L"неизвестный код состояния"); }

std::wstring RestartReasonText(uint8_t code) { return Lookup(kRestartReason, code, L"неизвестный код"); }

std::wstring TypeDesignationText(const uint8_t bytes[6]) {
  return fmt::sprintf(L"VESK M-%u.%02u.%u.%u%u%u", unsigned{bytes[0]}, unsigned{bytes[1]}, unsigned{bytes[2]},
                      unsigned{bytes[3]}, unsigned{bytes[4]}, unsigned{bytes[5]});
}
