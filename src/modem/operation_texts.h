#pragma once
#include <string>

#include "protocol/wire_payload.h"

// Texts that the front ends (desktop tool and veskctl) write around the modem commands:
// opening the port, the closing text of an operation, and the meaning of a BRIDGE result.
namespace operation_texts {
inline constexpr const wchar_t* PORT_OPENED_PREFIX = L"Порт ";
inline constexpr const wchar_t* PORT_OPENED_SUFFIX = L" открыт";
inline constexpr const wchar_t* PORT_OPEN_FAILED_PREFIX = L"Невозможно открыть порт ";
inline constexpr const wchar_t* PORT_OPEN_FAILED_SUFFIX = L" / ошибка";

inline constexpr const wchar_t* READ_DONE = L"чтение параметров завершено";
inline constexpr const wchar_t* WRITE_DONE = L"запись параметров завершена";
inline constexpr const wchar_t* COMMAND_DONE = L"команда выполнена успешно";
inline constexpr const wchar_t* MONITORING = L"мониторинг";
// The port's device went away during an operation (a USB adapter pulled out).
inline constexpr const wchar_t* DEVICE_GONE = L"устройство отключено от COM порта";

inline constexpr const wchar_t* BRIDGE_ON = L"команда выполнена успешно, режим моста включен";
inline constexpr const wchar_t* BRIDGE_OFF = L"команда выполнена успешно, режим моста выключен";
inline constexpr const wchar_t* BRIDGE_BUSY = L"команда не может быть выполнена в текущий момент";
inline constexpr const wchar_t* BRIDGE_NO_ROUTER = L"указанный роутер отсутствует в таблице адресов";
inline constexpr const wchar_t* BRIDGE_UNKNOWN = L"неизвестный результат выполнения команды";
}  // namespace operation_texts

// The status text of a BRIDGE result code; any code not listed is an unrecognised result.
inline std::wstring BridgeResultText(int code) {
  switch (code) {
    case BRIDGE_RESULT_ON: return operation_texts::BRIDGE_ON;
    case BRIDGE_RESULT_OFF: return operation_texts::BRIDGE_OFF;
    case BRIDGE_RESULT_BUSY: return operation_texts::BRIDGE_BUSY;
    case BRIDGE_RESULT_NO_ROUTER: return operation_texts::BRIDGE_NO_ROUTER;
    default: return operation_texts::BRIDGE_UNKNOWN;
  }
}
