// Qt's own texts in the interface's language once the program's setup has loaded Qt's Russian
// catalogue: the file dialog and an edit field's context menu.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QTranslator>
#include <memory>

#include "gui_test_support.h"
#include "ui/qt_translations.h"

namespace {

// The catalogue installed for one test and removed afterwards, so that the other tests see
// Qt as they always do.
class QtTranslationsTest : public ::testing::Test {
 protected:
  void SetUp() override { m_translator = InstallQtTranslations(*QCoreApplication::instance()); }
  void TearDown() override {
    if (m_translator) QCoreApplication::removeTranslator(m_translator);
    delete m_translator;
  }
  QTranslator* m_translator = nullptr;
};

QStringList ActionTexts(QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions())
    if (!action->isSeparator()) texts << action->text();
  return texts;
}

TEST_F(QtTranslationsTest, AnEditFieldsContextMenuAndTheFileDialogSpeakRussian) {
  // Debian's qt6-translations-l10n (scripts/setup.sh, the package's dependencies).
  ASSERT_NE(m_translator, nullptr) << "qtbase_ru.qm not found";
  QLineEdit edit(QStringLiteral("text"));
  const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  EXPECT_EQ(ActionTexts(*menu),
            QStringList({"&Отменить действие\tCtrl+Z", "&Повторить действие\tCtrl+Y", "&Вырезать\tCtrl+X",
                         "&Копировать\tCtrl+C", "В&ставить\tCtrl+V", "Удалить", "Выделить всё\tCtrl+A"}));

  QFileDialog dialog;
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), "Перейти к:");
  EXPECT_EQ(dialog.labelText(QFileDialog::Accept), "&Сохранить");
  EXPECT_EQ(dialog.labelText(QFileDialog::Reject), "Отмена");
}

TEST(QtTranslationsOffTest, WithoutTheCatalogueQtSpeaksEnglish) {
  QLineEdit edit;
  const std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  ASSERT_FALSE(menu->actions().isEmpty());
  EXPECT_TRUE(menu->actions().first()->text().startsWith("&Undo")) << menu->actions().first()->text().toStdString();
}

}  // namespace
