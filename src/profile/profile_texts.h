#pragma once

// Texts of the modem values and of the profile file, one place for veskctl's options and the
// desktop tool's profile loading, so that both say the same of the same value.
namespace profile_texts {

// What each value may be, said after the modem's own refusal of it ("значение panId
// некорректно; PAN ID — ...").
inline constexpr const wchar_t* VALID_FORM_SEPARATOR = L"; ";
inline constexpr const wchar_t* PAN_ID_VALID =
    L"PAN ID — четыре шестнадцатеричные цифры, от 0000 до ffff (например 1a2b)";
inline constexpr const wchar_t* CHANNELS_VALID =
    L"каналы от 1 до 16 через запятую, подряд идущие — через дефис (например 1,5,11 или 1-4,9), или all";
inline constexpr const wchar_t* BAUD_VALID = L"скорость — 1200, 2400, 4800, 9600, 14400, 19200, 38400 или 115200";
inline constexpr const wchar_t* PARITY_VALID = L"четность — none, even или odd";
inline constexpr const wchar_t* STOP_BITS_VALID = L"стоповых бит — 1 или 2";
inline constexpr const wchar_t* DATA_BITS_VALID = L"бит данных — 8 или 9";
inline constexpr const wchar_t* TIMEOUT_VALID = L"таймаут — целое число миллисекунд от 0 до 255";

// Every refusal of a profile's text starts with this in veskctl (the option it reads a profile
// with); the desktop tool names the file instead.
inline constexpr const wchar_t* MESSAGE_PREFIX = L"--profile: ";
// A text that is no JSON: where the parser stopped, then the refusal ("строка 3, столбец 7: это
// не JSON").
inline constexpr const wchar_t* NOT_JSON_LINE = L"строка ";
inline constexpr const wchar_t* NOT_JSON_COLUMN = L", столбец ";
inline constexpr const wchar_t* NOT_JSON = L"это не JSON";
inline constexpr const wchar_t* NUL_BYTE_AT = L"нулевой байт в позиции ";
inline constexpr const wchar_t* NOT_AN_OBJECT = L"ожидается объект JSON, как его печатает read --json";
inline constexpr const wchar_t* NO_VALUES = L"нет ни PAN ID, ни каналов, ни настроек интерфейса";
// A value of a key ("\"uart\": ожидается объект").
inline constexpr const wchar_t* NUMBER_OUT_OF_RANGE = L"число вне допустимого диапазона";
inline constexpr const wchar_t* OBJECT_EXPECTED = L"ожидается объект";
inline constexpr const wchar_t* STRING_EXPECTED = L"ожидается строка";
// A PAN ID given as a JSON number.
inline constexpr const wchar_t* PAN_ID_FORM = L"ожидается строка из четырёх шестнадцатеричных цифр, например \"1a2b\"";
// A profile file above MAX_PROFILE_BYTES.
inline constexpr const wchar_t* FILE_TOO_LARGE = L"больше 1 МиБ";

}  // namespace profile_texts
