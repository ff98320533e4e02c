/*
 * Wide status and format strings for the frame exchange's status line and event log. The formats
 * are printf-style, so the doubled percent in the progress text prints one literal percent sign.
 */
#pragma once

// Status texts of the frame exchange.
namespace protocol_texts {
inline constexpr const wchar_t* WRITE_FAILED = L"ошибка записи в COM порт";
inline constexpr const wchar_t* WAIT_TIMEOUT = L"таймаут ожидания ответа...";
inline constexpr const wchar_t* WAIT_PROGRESS_FORMAT = L"ожидание ответа %u %%";
inline constexpr const wchar_t* EVENT_START = L"Start";
inline constexpr const wchar_t* EVENT_ERROR = L"Error";
inline constexpr const wchar_t* MAC_ADDRESS_FORMAT = L"%02x:%02x:%02x:%02x:%02x:%02x:%02x:%02x";
inline constexpr const wchar_t* NETWORK_ADDRESS_FORMAT = L"%02x%02x";
inline constexpr const wchar_t* EVENT_TIME_FORMAT = L"%02d-%02d-%02d %02d.%02d.%02d.%04d";
}  // namespace protocol_texts
