/*
 * Converts text between UTF-8, UTF-16 and wide strings by decoding each input into code points and
 * encoding them again. The lenient conversions put U+FFFD in place of whatever fails to decode,
 * while the strict ones stop at the first failure and leave their output alone. On failure both
 * decoders move the index by one unit or byte, so every loop keeps advancing and resumes at the
 * next possible start.
 */
#include "core/text_convert.h"

#include <type_traits>

namespace {

// Substituted once for each byte or unit that the lenient conversions cannot decode.
constexpr char32_t REPLACEMENT = 0xFFFD;

bool IsSurrogate(char32_t c) { return c >= 0xD800 && c <= 0xDFFF; }

// Decodes the UTF-8 sequence at text[*i]. On success moves *i past it; on a malformed,
// overlong, cut or out-of-range sequence, or an encoded surrogate, returns false and moves *i
// by one byte.
bool DecodeUtf8(std::string_view text, size_t* i, char32_t* out) {
  const auto b = static_cast<unsigned char>(text[*i]);
  char32_t c = 0;
  size_t extra = 0;
  char32_t minimum = 0;
  if (b < 0x80) {
    c = b;
  } else if ((b & 0xE0) == 0xC0) {
    // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80, and fails.
    c = b & 0x1F, extra = 1, minimum = 0x80;
  } else if ((b & 0xF0) == 0xE0) {
    c = b & 0x0F, extra = 2, minimum = 0x800;
  } else if ((b & 0xF8) == 0xF0) {
    c = b & 0x07, extra = 3, minimum = 0x10000;
  } else {
    ++*i;
    return false;
  }
  // A sequence cut by the end fails: for E2 82 at the end, 0 + 2 >= 2.
  if (*i + extra >= text.size() && extra > 0) {
    ++*i;
    return false;
  }
  for (size_t k = 1; k <= extra; ++k) {
    const auto cb = static_cast<unsigned char>(text[*i + k]);
    // Only the lead byte is skipped, so for C3 41 the 41 is read again and gives U+FFFD then 'A'.
    if ((cb & 0xC0) != 0x80) {
      ++*i;
      return false;
    }
    c = (c << 6) | (cb & 0x3F);
  }
  // Lead bytes F5 to F7 pass the mask but decode above 0x10FFFF, so they are refused here.
  if (c < minimum || c > 0x10FFFF || IsSurrogate(c)) {
    ++*i;
    return false;
  }
  *i += extra + 1;
  *out = c;
  return true;
}

// Decodes the UTF-16 unit or surrogate pair at units[*i]; a lone surrogate gives false and
// moves *i by one unit.
template <typename Unit>
bool DecodeUtf16(std::basic_string_view<Unit> units, size_t* i, char32_t* out) {
  // Casting through the unsigned type first keeps a signed wchar_t from sign-extending.
  const auto c = static_cast<char32_t>(static_cast<std::make_unsigned_t<Unit>>(units[*i]));
  ++*i;
  if (!IsSurrogate(c)) {
    *out = c;
    return true;
  }
  // A low surrogate first, or a high one at the end, is lone; *i has already moved by one.
  if (c >= 0xDC00 || *i >= units.size()) return false;
  const auto low = static_cast<char32_t>(static_cast<std::make_unsigned_t<Unit>>(units[*i]));
  // When the next unit is not a low surrogate, *i stays on it, so it is decoded on its own next
  // time.
  if (low < 0xDC00 || low > 0xDFFF) return false;
  ++*i;
  *out = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
  return true;
}

// Wide text as UTF-16 (16-bit wchar_t) or UTF-32 (32-bit wchar_t).
constexpr bool WIDE_IS_UTF16 = sizeof(wchar_t) == 2;

void AppendWide(std::wstring& out, char32_t c) {
  // With 16-bit wchar_t, a code point above U+FFFF becomes two units.
  if constexpr (WIDE_IS_UTF16) {
    std::u16string units;
    AppendUtf16(units, c);
    for (char16_t u : units) out += static_cast<wchar_t>(u);
  } else {
    out += static_cast<wchar_t>(c);
  }
}

}  // namespace

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    // Worked example: U+20AC takes the three-byte branch and gives E2 82 AC.
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

void AppendUtf16(std::u16string& out, char32_t c) {
  if (c >= 0x10000) {
    // Worked example: U+1F600 minus 0x10000 is 0xF600, which gives D83D (0xF600 >> 10 = 0x3D) and
    // DE00 (low ten bits 0x200).
    out += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
    out += static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

std::string ToUtf8(const std::wstring& text) {
  std::string out;
  out.reserve(text.size());
  if constexpr (WIDE_IS_UTF16) {
    const std::wstring_view units(text);
    size_t i = 0;
    while (i < units.size()) {
      char32_t c = REPLACEMENT;
      if (!DecodeUtf16(units, &i, &c)) c = REPLACEMENT;
      AppendUtf8(out, c);
    }
  } else {
    for (wchar_t wc : text) {
      auto c = static_cast<char32_t>(wc);
      // 32-bit wide text is not decoded, so out-of-range values and surrogates are caught here one
      // by one.
      if (c > 0x10FFFF || IsSurrogate(c)) c = REPLACEMENT;
      AppendUtf8(out, c);
    }
  }
  return out;
}

std::wstring FromUtf8(const std::string& text) {
  std::wstring out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char32_t c = REPLACEMENT;
    if (!DecodeUtf8(text, &i, &c)) c = REPLACEMENT;
    AppendWide(out, c);
  }
  return out;
}

bool Utf8ToUtf16(std::string_view text, std::u16string* out) {
  std::u16string units;
  units.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    char32_t c = 0;
    // Returning before the move at the end leaves *out untouched on malformed input.
    if (!DecodeUtf8(text, &i, &c)) return false;
    AppendUtf16(units, c);
  }
  *out = std::move(units);
  return true;
}

bool Utf16ToUtf8(std::u16string_view units, std::string* out) {
  std::string text;
  text.reserve(units.size());
  size_t i = 0;
  while (i < units.size()) {
    char32_t c = 0;
    if (!DecodeUtf16(units, &i, &c)) return false;
    AppendUtf8(text, c);
  }
  *out = std::move(text);
  return true;
}

std::u16string WideToUtf16(const std::wstring& text) {
  std::u16string units;
  units.reserve(text.size());
  for (wchar_t wc : text) {
    const auto c = static_cast<char32_t>(wc);
    // Only 32-bit wide text can hold values from 0x10000 up, so with 16-bit wchar_t every unit is
    // copied as it is.
    if (c >= 0x10000 && c <= 0x10FFFF) {
      AppendUtf16(units, c);
    } else {
      units += static_cast<char16_t>(c);
    }
  }
  return units;
}

std::wstring Utf16ToWide(std::u16string_view units) {
  std::wstring out;
  out.reserve(units.size());
  size_t i = 0;
  while (i < units.size()) {
    // The units, surrogate pairs included, are already in the wide form here.
    if constexpr (WIDE_IS_UTF16) {
      out += static_cast<wchar_t>(units[i++]);
    } else {
      const size_t start = i;
      char32_t c = 0;
      if (DecodeUtf16(units, &i, &c)) {
        out += static_cast<wchar_t>(c);
      } else {
        // DecodeUtf16 has moved i past the lone unit, so the loop goes on with the next one.
        out += static_cast<wchar_t>(units[start]);  // a lone surrogate stays
      }
    }
  }
  return out;
}
