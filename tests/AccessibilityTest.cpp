// What a screen reader is told about the window and the error dialog: each control's role and
// name, and that a long caption drawn in part shows the same pixels as drawn whole. That a new
// caption is announced is seen in the real window (tests/desktop), since Qt sends no
// accessibility events on the offscreen platform.

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <map>
#include <string>

#include "DialogSentences.h"
#include "ErrorDialog.h"
#include "Fixtures.h"

namespace {

QAccessibleInterface* Accessible(QObject* object) { return QAccessible::queryAccessibleInterface(object); }
QString NameOf(QObject* object) { return Accessible(object)->text(QAccessible::Name); }

using Accessibility = MainWindowFixture;

TEST_F(Accessibility, ALabelIsReadAsTheTextItDraws) {
  struct Row {
    const char* caption;
    const char* name;
  };
  const Row rows[] = {
      {"Label12", "Label12"},
      {"IntC= ", "IntC= "},  // the trailing blank is part of the caption
      {"Первое число=", "Первое число="},
      {"a&b", "ab"},  // b is drawn underlined
      {"a&&b", "a&b"},
      {"&&&x", "&x"},
      {"a&", "a"},  // a last lone mark draws nothing
      {"&", ""},
      {"", ""},
  };
  TLabel* label = form->Label12;
  const QFontMetrics metrics(label->Widget()->font());
  for (const Row& row : rows) {
    SCOPED_TRACE(row.caption);
    label->SetCaption(row.caption);
    EXPECT_EQ(Accessible(label->Widget())->role(), QAccessible::StaticText);
    EXPECT_EQ(NameOf(label->Widget()).toStdString(), row.name);
    // What is heard is what is seen: the name is as wide as the drawn caption.
    EXPECT_EQ(label->Width(), metrics.size(0, QString::fromUtf8(row.name)).width());
  }
}

// The caption beside each edit box, which names it for screen readers.
const std::map<std::string, std::string> kEditCaptions = {
    {"Edit1", "Первое число="}, {"Edit2", "Второе число="}, {"Edit3", "ChrS="},
    {"Edit4", "StrS="},         {"Edit5", "blnL1="},        {"Edit6", "blnL2="},
};

TEST_F(Accessibility, EveryControlHasARoleAndAName) {
  // Labels and buttons are named by their captions (none holds a mnemonic mark); an edit box has
  // no text of its own and is named by the caption beside it; a page is named after its tab.
  for (int i = 0; i < form->ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(form->Components(i));
    SCOPED_TRACE(form->Components(i)->Name());
    ASSERT_NE(control, nullptr);
    QAccessibleInterface* accessible = Accessible(control->Widget());
    const std::string name = accessible->text(QAccessible::Name).toStdString();
    if (auto* label = dynamic_cast<TLabel*>(control)) {
      EXPECT_EQ(accessible->role(), QAccessible::StaticText);
      EXPECT_EQ(name, label->Caption());
    } else if (auto* edit = dynamic_cast<TEdit*>(control)) {
      EXPECT_EQ(accessible->role(), QAccessible::EditableText);
      EXPECT_EQ(name, kEditCaptions.at(edit->Name()));
    } else if (auto* button = dynamic_cast<TButton*>(control)) {
      EXPECT_EQ(accessible->role(), QAccessible::Button);
      EXPECT_EQ(name, button->Caption());
    } else if (auto* page = dynamic_cast<TTabSheet*>(control)) {
      EXPECT_EQ(name, page->Caption());
    }
  }
}

TEST_F(Accessibility, EachEditBoxIsLabelledByTheCaptionBesideIt) {
  for (const auto& [editName, caption] : kEditCaptions) {
    SCOPED_TRACE(editName);
    auto* edit = Find<TEdit>(editName);
    TLabel* label = nullptr;
    for (int i = 0; i < form->ComponentCount(); ++i)
      if (auto* candidate = dynamic_cast<TLabel*>(form->Components(i)); candidate && candidate->Caption() == caption)
        label = candidate;
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(edit->Widget()->objectName().toStdString(), editName);  // the name stays the component's
    const auto labelledBy = Accessible(edit->Widget())->relations(QAccessible::Label);
    ASSERT_EQ(labelledBy.size(), 1);
    EXPECT_EQ(labelledBy[0].first->object(), label->Widget());
    const auto labelFor = Accessible(label->Widget())->relations(QAccessible::Labelled);
    ASSERT_EQ(labelFor.size(), 1);
    EXPECT_EQ(labelFor[0].first->object(), edit->Widget());
  }
  // An output label is the caption of nothing.
  EXPECT_TRUE(Accessible(form->Label12->Widget())->relations(QAccessible::Labelled).isEmpty());
}

TEST_F(Accessibility, TheJoinOfTwoMegabytePastesIsReadWhole) {
  Type(form->Edit3, "ab");
  SelectPage(1);
  Click(form->Button2);
  EXPECT_EQ(NameOf(form->Label12->Widget()), "ab");
  form->Label12->SetCaption(std::string(1 << 20, 'a') + std::string(1 << 20, 'b'));
  const QString name = NameOf(form->Label12->Widget());
  EXPECT_EQ(name.size(), 2 << 20);
  EXPECT_TRUE(name.startsWith(u'a') && name.endsWith(u'b'));
}

// The pixels of a label drawn into a window narrower than its caption.
QImage Drawn(QWidget* label, int width) {
  QImage image(width, label->height(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  label->render(&image, QPoint(), QRegion(0, 0, width, label->height()), QWidget::RenderFlags());
  return image;
}

// The same, with the whole caption laid out as the style draws it.
QImage DrawnWhole(QWidget* label, int width, const QString& caption) {
  QImage image(width, label->height(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  painter.setFont(label->font());
  label->style()->drawItemText(&painter, label->rect(), Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic,
                               label->palette(), true, caption, QPalette::WindowText);
  return image;
}

TEST_F(Accessibility, ALongCaptionShowsWhatTheWholeOfItWouldShow) {
  // Only the part of a long caption that reaches the visible edge is laid out; these captions
  // are thousands of pixels wide, so the cut falls inside them.
  const QString rows[] = {
      QString("a&bc&&d ").repeated(3000), QString("Первое число=").repeated(2000),
      QString("e\u0301 fi ").repeated(3000),  // combining accent, a ligature pair
      // Right to left after "abc": the run is drawn reversed, so its end shows at the left.
      QString("abc ") + QString("\u05e9\u05dc\u05d5\u05dd ").repeated(3000) + "\u05d0\u05d1\u05d2",
      QString("&").repeated(6001) + "x",  // the cut between a mark and its letter
  };
  TLabel* label = form->Label12;
  for (const QString& caption : rows) {
    SCOPED_TRACE(caption.left(12).toStdString());
    label->SetCaption(caption.toStdString());
    ASSERT_GT(label->Width(), 2000);
    EXPECT_EQ(Drawn(label->Widget(), 300), DrawnWhole(label->Widget(), 300, caption));
  }
}

TEST(ErrorDialogAccessibility, AnAlertWithANamedIconWhoseMessageIsReadAsItsLabel) {
  ErrorDialog dialog(QString::fromStdString("abc." + kDialogTail), "vartypes", true, true);
  dialog.show();
  EXPECT_EQ(Accessible(&dialog)->role(), QAccessible::AlertMessage);
  EXPECT_EQ(NameOf(dialog.findChild<QLabel*>("icon")), "Error");
  auto* message = dialog.findChild<QPlainTextEdit*>("text");
  EXPECT_EQ(Accessible(message)->role(), QAccessible::StaticText);
  EXPECT_EQ(NameOf(message).toStdString(), "abc." + kShownDialogTail);
  EXPECT_EQ(NameOf(dialog.findChild<QPushButton*>("okButton")), "OK");
  EXPECT_EQ(NameOf(dialog.findChild<QPushButton*>("cancelButton")), "Cancel");
  // Any other read-only text keeps Qt's own interface.
  QPlainTextEdit other;
  EXPECT_EQ(Accessible(&other)->role(), QAccessible::EditableText);
}

}  // namespace
