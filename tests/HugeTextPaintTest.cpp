// An unfocused edit box holding a huge text paints only what shows: the same pixels as a plain
// QLineEdit in the same state, and a click on it then puts the cursor where QLineEdit puts it.

#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <limits>

#include "Fixtures.h"
#include "HugeTextLineEdit.h"

namespace {

using HugeText = MainWindowFixture;

QString Repeated(const QString& piece, qsizetype length) {
  QString text;
  while (text.size() < length) text += piece;
  return text;
}

TEST_F(HugeText, AnUnfocusedBoxShowsQLineEditsPixelsAndTakesAClickAsItDoes) {
  constexpr qsizetype length = 3 * HugeTextLineEdit::HugeTextLength;
  const QString letters = Repeated("b", length);
  // Proportional glyphs, kerning pairs, ligatures, combining marks and a character outside the
  // basic plane.
  const QString mixed = Repeated(QString::fromUtf8("Привет, мир! AVAWAy To fi ffl e\u0301 0123 \U0001D49C "), length);
  struct Row {
    const char* what;
    const QString& text;
    int cursor;  // -1 for the end, where setting or pasting a text leaves it
    bool focusedWhileSet;
  };
  const Row rows[] = {
      {"pasted, scrolled to its end", letters, -1, true},
      {"scrolled back to the cursor", letters, int(length / 2), true},
      {"a mixed text scrolled to its start", mixed, 0, true},
      {"a mixed text scrolled to the cursor", mixed, int(length / 3), true},
      {"set while unfocused", mixed, -1, false},
  };
  SelectPage(1);
  auto* edit = static_cast<HugeTextLineEdit*>(form->Edit4->Widget());
  QLineEdit reference(edit->parentWidget());  // never shown: grabbed only
  reference.setMaxLength(std::numeric_limits<int>::max());
  reference.setGeometry(edit->geometry());
  reference.setFont(edit->font());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.focusedWhileSet)
      edit->setFocus();
    else
      form->Button2->Widget()->setFocus();
    // The same steps, each painted, so that both boxes scroll alike.
    for (QLineEdit* box : {static_cast<QLineEdit*>(edit), &reference}) {
      box->setText(row.text);
      box->grab();
      if (row.cursor >= 0) box->setCursorPosition(row.cursor);
      box->grab();
    }
    form->Button2->Widget()->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(edit->PaintsVisiblePartOnly(), 10000);
    const QImage painted = edit->grab().toImage();
    const QImage expected = reference.grab().toImage();
    EXPECT_TRUE(painted == expected);
    // Moved while unfocused, the cursor scrolls the box as in QLineEdit.
    for (QLineEdit* box : {static_cast<QLineEdit*>(edit), &reference}) box->setCursorPosition(int(length / 4));
    EXPECT_TRUE(edit->grab().toImage() == reference.grab().toImage());

    const QPoint point(edit->width() / 3, edit->height() / 2);
    const int landing = reference.cursorPositionAt(point);
    ASSERT_NE(landing, edit->cursorPosition());
    QTest::mouseClick(edit, Qt::LeftButton, {}, point);
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->cursorPosition(), landing);
  }
}

}  // namespace
