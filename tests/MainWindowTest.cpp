// The main window as the description builds it: every control's place and text, the tabs, the
// Tab key's order, page changes and resizing.

#include <QApplication>
#include <QFontMetrics>
#include <QFontMetricsF>
#include <QTabWidget>
#include <QTest>
#include <QtMath>
#include <algorithm>
#include <map>

#include "Fixtures.h"

namespace {

// Pairs each of the form's 29 control fields with the name its component should have, so that a
// test can compare the field with what a search by name finds. A control added to the form needs
// an entry here.
std::map<std::string, TControl*> Fields(const TForm1& f) {
  return {{"Button1", f.Button1},     {"Button2", f.Button2},
          {"Button3", f.Button3},     {"Edit1", f.Edit1},
          {"Edit2", f.Edit2},         {"Edit3", f.Edit3},
          {"Edit4", f.Edit4},         {"Edit5", f.Edit5},
          {"Edit6", f.Edit6},         {"Label1", f.Label1},
          {"Label10", f.Label10},     {"Label11", f.Label11},
          {"Label12", f.Label12},     {"Label13", f.Label13},
          {"Label14", f.Label14},     {"Label15", f.Label15},
          {"Label16", f.Label16},     {"Label2", f.Label2},
          {"Label3", f.Label3},       {"Label4", f.Label4},
          {"Label5", f.Label5},       {"Label6", f.Label6},
          {"Label7", f.Label7},       {"Label8", f.Label8},
          {"Label9", f.Label9},       {"PageControl1", f.PageControl1},
          {"TabSheet1", f.TabSheet1}, {"TabSheet2", f.TabSheet2},
          {"TabSheet3", f.TabSheet3}};
}

// What the description should give one control that stands on a page. The page control and the
// three pages have no row.
struct ControlRow {
  const char* name;
  // The name of the tab sheet that must be the control's parent.
  const char* page;
  int left, top, width, height;  // a label's size is that of its caption
  const char* text;
  // Counted from 0 on each page; -1 for labels, which take no part in the order.
  int tabOrder;
};

const ControlRow kControls[] = {
    {"Label1", "TabSheet1", 18, 28, 87, 16, "Первое число=", -1},
    {"Label2", "TabSheet1", 188, 28, 85, 16, "Второе число=", -1},
    {"Edit1", "TabSheet1", 120, 23, 53, 23, "", 0},
    {"Edit2", "TabSheet1", 300, 23, 53, 23, "", 1},
    {"Label3", "TabSheet1", 20, 69, 34, 16, "IntC= ", -1},
    {"Label4", "TabSheet1", 20, 97, 39, 16, "sngD= ", -1},
    {"Label5", "TabSheet1", 18, 136, 35, 16, "dblE= ", -1},
    {"Label6", "TabSheet1", 69, 67, 35, 16, "Label6", -1},
    {"Label7", "TabSheet1", 70, 95, 35, 16, "Label7", -1},
    {"Label8", "TabSheet1", 68, 136, 35, 16, "Label8", -1},
    {"Button1", "TabSheet1", 58, 169, 283, 39, "Выполнить деление с заданной точностью", 2},
    {"Label9", "TabSheet2", 17, 15, 34, 16, "ChrS=", -1},
    {"Label10", "TabSheet2", 17, 40, 29, 16, "StrS=", -1},
    {"Label11", "TabSheet2", 17, 66, 71, 16, "ChrS + StrS= ", -1},
    {"Edit3", "TabSheet2", 72, 8, 65, 23, "", 0},
    {"Edit4", "TabSheet2", 72, 33, 65, 23, "", 1},
    {"Label12", "TabSheet2", 104, 65, 41, 16, "Label12", -1},
    {"Button2", "TabSheet2", 41, 120, 256, 33, "Выполнить слияние строк", 2},
    {"Label13", "TabSheet3", 17, 15, 38, 16, "blnL1=", -1},
    {"Label14", "TabSheet3", 17, 48, 38, 16, "blnL2=", -1},
    {"Label15", "TabSheet3", 17, 88, 96, 16, "blnL1 and blnL3= ", -1},
    {"Edit5", "TabSheet3", 62, 11, 78, 23, "5>3", 0},
    {"Edit6", "TabSheet3", 62, 41, 78, 23, "2*2=5", 1},
    {"Label16", "TabSheet3", 114, 88, 41, 16, "Label16", -1},
    {"Button3", "TabSheet3", 103, 137, 142, 32, "Проверка", 2},
};

// Labels, edits and buttons each keep their text under a different method. What is neither label
// nor edit is taken for a button, so a page or the page control must not be passed: the cast would
// give null.
std::string TextOf(TControl* control) {
  if (auto* label = dynamic_cast<TLabel*>(control)) return label->Caption();
  if (auto* edit = dynamic_cast<TEdit*>(control)) return edit->Text();
  return dynamic_cast<TButton*>(control)->Caption();
}

using MainWindow = MainWindowFixture;

TEST_F(MainWindow, EveryControlStandsWhereTheDescriptionPutsItWithItsText) {
  const auto fields = Fields(*form);
  // The 25 rows of kControls, the page control and its three pages. The count also backs up the
  // next check, where a null field would equal the null that Find returns for a missing control.
  EXPECT_EQ(form->ComponentCount(), 29);
  for (const auto& [name, field] : fields) EXPECT_EQ(field, Find<TControl>(name)) << name;
  for (const ControlRow& row : kControls) {
    SCOPED_TRACE(row.name);
    TControl* control = Find<TControl>(row.name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->Parent(), Find<TTabSheet>(row.page));
    EXPECT_EQ(control->Left(), row.left);
    EXPECT_EQ(control->Top(), row.top);
    EXPECT_EQ(TextOf(control), row.text);
    EXPECT_EQ(control->TabOrder(), row.tabOrder);
    // A label's size follows the font in use, so it is measured here and the row's width and
    // height are left unread. The other controls keep the fixed size of their row.
    if (dynamic_cast<TLabel*>(control)) {
      const QSize text =
          QFontMetrics(control->Widget()->font()).size(Qt::TextShowMnemonic, QString::fromUtf8(row.text));
      EXPECT_EQ(control->Widget()->size(), text);
      // The results take the focus when clicked, so that a selection can be copied; no label is
      // ever reached by Tab.
      const bool result = control == form->Label6 || control == form->Label7 || control == form->Label8;
      EXPECT_EQ(control->Widget()->focusPolicy(), result ? Qt::ClickFocus : Qt::NoFocus);
    } else {
      EXPECT_EQ(control->Width(), row.width);
      EXPECT_EQ(control->Height(), row.height);
    }
  }
}

TEST_F(MainWindow, WindowOpensAsForm1AtItsPlaceWithTheNumericPageInFront) {
  EXPECT_EQ(form->Caption(), "Form1");
  EXPECT_EQ(form->Left(), 373);
  EXPECT_EQ(form->Top(), 162);
  EXPECT_EQ(form->ClientWidth(), 447);
  EXPECT_EQ(form->ClientHeight(), 298);
  const TPageControl* pages = form->PageControl1;
  EXPECT_EQ(pages->Left(), 24);
  EXPECT_EQ(pages->Top(), 16);
  EXPECT_EQ(pages->Width(), 400);
  EXPECT_EQ(pages->Height(), 256);
  EXPECT_EQ(pages->TabIndex(), 0);
  EXPECT_EQ(pages->ActivePage(), form->TabSheet1);
  // Fatal, because the loop below asks for pages 0 to 2 by index.
  ASSERT_EQ(pages->PageCount(), 3);
  const char* captions[] = {"Числовые", "Строковые", "Логичесие"};
  // Captions are checked twice, in the component and in the tab that Qt shows, as one could be set
  // without the other.
  auto* tabs = static_cast<QTabWidget*>(pages->Widget());
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(pages->Pages(i)->Caption(), captions[i]);
    EXPECT_EQ(tabs->tabText(i).toStdString(), captions[i]);
  }
  // The window's icon has the small sizes only; the large ones come from the installed theme.
  QList<QSize> iconSizes = form->Widget()->windowIcon().availableSizes();
  // The comparison below depends on order, so the icon's sizes are sorted by width first. The
  // expected list is taken as it stands, so VARTYPES_WINDOW_ICON_SIZES must name its sizes from
  // small to large.
  std::sort(iconSizes.begin(), iconSizes.end(), [](QSize a, QSize b) { return a.width() < b.width(); });
  QList<QSize> expectedSizes;
  for (const int size : {VARTYPES_WINDOW_ICON_SIZES}) expectedSizes.append(QSize(size, size));
  EXPECT_EQ(iconSizes, expectedSizes);
}

TEST_F(MainWindow, TabKeyGoesFromTheFirstEditToTheSecondThenToTheButtonOnEveryPage) {
  struct Round {
    int page;
    TControl* first;
    TControl* second;
    TControl* button;
  };
  const Round rounds[] = {{0, form->Edit1, form->Edit2, form->Button1},
                          {1, form->Edit3, form->Edit4, form->Button2},
                          {2, form->Edit5, form->Edit6, form->Button3}};
  for (const Round& round : rounds) {
    SCOPED_TRACE(round.page);
    // The page must be in front before its edit box is given the focus, since a widget on a hidden
    // page cannot hold it.
    form->PageControl1->SetTabIndex(round.page);
    round.first->Widget()->setFocus();
    // Fatal, because the key presses below go to whatever widget has the focus and need one to
    // exist.
    ASSERT_EQ(QApplication::focusWidget(), round.first->Widget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), round.second->Widget());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), round.button->Widget());
  }
}

// Edit4 stays empty, so Button2 joins "ab" with nothing and Label12 shows "ab".
TEST_F(MainWindow, PageChangesKeepWhatWasTypedAndWritten) {
  Type(form->Edit1, "123");
  SelectPage(1);
  EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet2);
  Type(form->Edit3, "ab");
  Click(form->Button2);
  SelectPage(2);
  SelectPage(0);
  EXPECT_EQ(form->PageControl1->ActivePage(), form->TabSheet1);
  EXPECT_EQ(form->Edit1->Text(), "123");
  EXPECT_EQ(form->Edit3->Text(), "ab");
  EXPECT_EQ(form->Label12->Caption(), "ab");
  // Button1 and Button3 were not clicked, so their output labels still show their starting
  // captions, which are their own names.
  for (TLabel* output : {form->Label6, form->Label7, form->Label8, form->Label16})
    EXPECT_EQ(output->Caption(), output->Name());
}

TEST_F(MainWindow, ResizingLeavesTheTabControlWhereItIs) {
  // The sizes are one larger than the design, one too small for the tab control, whose right and
  // bottom edges lie at 424 and 272, and the design size itself.
  for (const QSize size : {QSize(900, 700), QSize(200, 120), QSize(447, 298)}) {
    form->Widget()->resize(size);
    QCoreApplication::processEvents();
    EXPECT_EQ(form->PageControl1->Widget()->geometry(), QRect(24, 16, 400, 256)) << size.width();
  }
}

TEST_F(MainWindow, LabelsGrowToTheRightFromTheirLeftEdgeAndDrawAmpersandsAsMnemonics) {
  TLabel* label = form->Label12;
  const QFontMetrics metrics(label->Widget()->font());
  // The width of a text drawn as it stands, with no mnemonic marks.
  const auto drawnWidth = [&metrics](const char* text) { return metrics.size(0, text).width(); };
  label->SetCaption("a much longer caption than before");
  EXPECT_EQ(label->Left(), 104);
  EXPECT_EQ(label->Width(), drawnWidth("a much longer caption than before"));
  label->SetCaption("");
  EXPECT_EQ(label->Left(), 104);
  EXPECT_EQ(label->Width(), 0);

  // A doubled ampersand is drawn as one, so "a&&b" takes the width of "a&b", while Caption still
  // returns the text as it was set.
  label->SetCaption("a&&b");
  EXPECT_EQ(label->Caption(), "a&&b");
  EXPECT_EQ(label->Width(), drawnWidth("a&b"));
  label->SetCaption("ab");
  const QImage plain = label->Widget()->grab().toImage();
  label->SetCaption("a&b");
  EXPECT_EQ(label->Caption(), "a&b");
  EXPECT_EQ(label->Width(), drawnWidth("ab"));
  EXPECT_NE(label->Widget()->grab().toImage(), plain);  // the same letters, the b underlined
}

// Each row puts a different hazard at the cuts: mnemonics and doubled ampersands, plain Cyrillic,
// a combining accent and "fi", surrogate pairs. In the row of 20001 ampersands, 10000 pairs draw
// 10000 ampersands and the odd one marks the x, so a cut after an odd number of them would change
// the width.
TEST_F(MainWindow, ALongCaptionGrowsToItsFullWidthWhileTheWindowGoesOn) {
  // Long captions are measured a piece at a time between events; the pieces' widths must add up
  // to the whole's, with no piece cutting a mnemonic from its letter or a letter from its marks.
  const QString rows[] = {
      QString("a&bc&&d ").repeated(5000),    QString("Первое число=").repeated(3000),
      QString("e\u0301 fi ").repeated(5000), QString("&").repeated(20001) + "x",
      QString("\U0001F600").repeated(10000),
  };
  TLabel* label = form->Label12;
  SelectPage(1);
  for (const QString& caption : rows) {
    SCOPED_TRACE(caption.left(12).toStdString());
    // Measured in fractions and rounded up only at the end. Rounding each piece by itself would
    // add up to more than the whole.
    const QSizeF whole = QFontMetricsF(label->Widget()->font()).size(Qt::TextShowMnemonic, caption);
    label->SetCaption(caption.toStdString());
    // Read before any event is processed: the label must already have some width when SetCaption
    // returns.
    int width = label->Width();
    EXPECT_GT(width, 0);
    // The limit of 1000 passes makes a measurement that stalls fail the checks below instead of
    // hanging the test.
    for (int pass = 0; pass < 1000 && label->Width() < qCeil(whole.width()); ++pass) {
      QCoreApplication::processEvents();
      EXPECT_GE(label->Width(), width);  // it only grows
      width = label->Width();
    }
    EXPECT_EQ(label->Width(), qCeil(whole.width()));
    EXPECT_EQ(label->Height(), qCeil(whole.height()));
    EXPECT_EQ(label->Left(), 104);
  }
  // A new caption stops the measuring of the last one.
  label->SetCaption(rows[0].toStdString());
  // Set before any event is processed, while the long caption may still have pieces to measure. A
  // step left over from it would run in processEvents below and widen the label past "short".
  label->SetCaption("short");
  QCoreApplication::processEvents();
  EXPECT_EQ(label->Widget()->size(), QFontMetrics(label->Widget()->font()).size(Qt::TextShowMnemonic, "short"));
}

TEST_F(MainWindow, ALongCaptionWithATabOrALineBreakIsMeasuredAtOnce) {
  // A tab's width depends on where it stands, and a line break starts a new line.
  TLabel* label = form->Label12;
  for (const QString& caption : {QString("ab\tc").repeated(4000), QString("ab\ncd ").repeated(4000)}) {
    // No events are processed before the check, so the full size must be there as soon as
    // SetCaption returns. The second caption has 4000 breaks and so 4001 lines, which the height
    // must cover.
    label->SetCaption(caption.toStdString());
    EXPECT_EQ(label->Widget()->size(), QFontMetrics(label->Widget()->font()).size(Qt::TextShowMnemonic, caption));
  }
}

}  // namespace
