#pragma once
#include <cstdint>
#include <string>

// The parameter form's conversions between what the controls show and the record's values.

// Record code of the selected item of a modem interface list, index -> code. The speed list
// gives 128 for every index outside 0..6; the others give NO_CODE outside their items.
inline constexpr int32_t NO_CODE = -1;
int32_t BaudCodeOfIndex(int index);
int32_t ParityCodeOfIndex(int index);
int32_t StopBitsCodeOfIndex(int index);
int32_t DataBitsCodeOfIndex(int index);

// The item index showing a record code, or -1 when the code is not in the list.
int IndexOfBaudCode(int32_t code);
int IndexOfParityCode(int32_t code);
int IndexOfStopBitsCode(int32_t code);
int IndexOfDataBitsCode(int32_t code);

// The decimal number, with optional leading blanks and sign, at the start of a text; 0 when
// there is none. Values beyond the int range are clamped to it.
int32_t LeadingDecimal(const std::wstring& text);
// The hexadecimal number at the start of a text (optional blanks, sign and 0x), cut to its
// low 16 bits; 0 when there is none.
int32_t LeadingHex16(const std::wstring& text);

// "%04x" and "%u" of the form.
std::wstring FormatPanId(int32_t panId);
std::wstring FormatTimeout(int32_t timeout);
