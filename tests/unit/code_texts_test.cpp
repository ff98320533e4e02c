/*
 * Checks the functions that turn modem code bytes into display text. ExpectTable runs all 256 byte
 * values through one function and expects the text of the matching table row, or the fallback for
 * values with no row. This pins both the listed codes and every unlisted one. The last test checks
 * the type-designation text built from six bytes.
 */
#include <gtest/gtest.h>

#include "protocol/code_texts.h"

namespace {

// One row of an expected table: a code and the exact text it must give.
struct TextCase {
  uint8_t code;
  const wchar_t* text;
};

// Every byte value: the listed rows give their text, all others the fallback.
template <size_t N>
void ExpectTable(std::wstring (*fn)(uint8_t), const TextCase (&rows)[N], const wchar_t* fallback) {
  // The counter is an int because a uint8_t counter would wrap at 255 and the loop would never
  // end.
  for (int code = 0; code < 256; ++code) {
    std::wstring expected = fallback;
    for (const auto& row : rows)
      if (row.code == code) expected = row.text;
    // The code is streamed into the failure message to show which value differed.
    EXPECT_EQ(fn(static_cast<uint8_t>(code)), expected) << "code " << code;
  }
}

}  // namespace

// The listed start codes are 0, the single bits up to 128, and 129 to 131. Any other value, such
// as 3 or 132, must give the fallback.
TEST(CodeTextsTest, DeviceStart) {
  const TextCase rows[] = {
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
  ExpectTable(DeviceStartText, rows, L"неизвестный код DEVICE START");
}

// The error codes are 0 and the single bits 1 to 128; combined bits such as 3 fall back.
TEST(CodeTextsTest, DeviceError) {
  const TextCase rows[] = {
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
  ExpectTable(DeviceErrorText, rows, L"неизвестный код DEVICE ERROR");
}

// Status codes are plain values, not bits: 7 is listed, but 5 and 6 must give the fallback.
TEST(CodeTextsTest, NetworkStatus) {
  const TextCase rows[] = {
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
  ExpectTable(NetworkStatusText, rows, L"неизвестный код состояния");
}

TEST(CodeTextsTest, RestartReason) {
  const TextCase rows[] = {
      {0, L"общий сброс (не детализированная причина)"},
      {1, L"перезапуск при дистанционном принудительном сбросе"},
      {2, L"перезапуск при дистанционном изменении конфигурации"},
      {4, L"перезапуск при локальном изменении конфигурации"},
      {8, L"перезапуск при отсутствии ответа от координатора"},
      {16, L"перезапуск при контроле сетевой активности"},
      {32, L"перезапуск при нажатии кнопки управления"},
      {64, L"перезапуск при принудительном исключении из сети"},
  };
  ExpectTable(RestartReasonText, rows, L"неизвестный код");
}

// From the cases: the fixed prefix comes first, then the first and third bytes in decimal and the
// second as two digits. The last three bytes are written one after another, so 12, 0, 7 gives
// "1207" and 0, 0, 1 gives "001".
TEST(CodeTextsTest, TypeDesignation) {
  struct Case {
    uint8_t bytes[6];
    const wchar_t* text;
  };
  const Case cases[] = {
      {{2, 4, 1, 0, 0, 1}, L"VESK M-2.04.1.001"},
      {{1, 10, 3, 12, 0, 7}, L"VESK M-1.10.3.1207"},
      {{255, 255, 255, 255, 255, 255}, L"VESK M-255.255.255.255255255"},
  };
  for (const auto& c : cases) EXPECT_EQ(TypeDesignationText(c.bytes), c.text);
}
