// The window's font under platform fonts of several sizes: one font of the default's family, no
// larger than the default, at the largest size at which every caption fits the room of the
// window's design.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFontInfo>
#include <QFontMetrics>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <memory>

#include "TApplication.h"
#include "Unit1.h"

namespace {

// Each starting caption and the left edge of the next control on its line (0: the page's edge).
struct Room {
  const char* label;
  int left;
  int right;
};

const Room kRooms[] = {
    {"Label1", 18, 120}, {"Label2", 188, 300}, {"Label3", 20, 69},   {"Label4", 20, 70},
    {"Label5", 18, 68},  {"Label6", 69, 0},    {"Label7", 70, 0},    {"Label8", 68, 0},
    {"Label9", 17, 72},  {"Label10", 17, 72},  {"Label11", 17, 104}, {"Label12", 104, 0},
    {"Label13", 17, 62}, {"Label14", 17, 62},  {"Label15", 17, 114}, {"Label16", 114, 0},
};

struct ButtonRoom {
  const char* caption;
  int width, height;
};

const ButtonRoom kButtons[] = {
    {"Выполнить деление с заданной точностью", 283, 39}, {"Выполнить слияние строк", 256, 33}, {"Проверка", 142, 32}};

const char* const kTabs[] = {"Числовые", "Строковые", "Логичесие"};
constexpr int kTabControlWidth = 400;

TLabel* LabelNamed(const TForm1& form, const char* name) {
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (form.Components(i)->Name() == name) return dynamic_cast<TLabel*>(form.Components(i));
  return nullptr;
}

// Whether every caption fits its room in that font, measured afresh on widgets of our own.
bool EveryCaptionFits(const TForm1& form, const QFont& font, int pageWidth) {
  const QFontMetrics metrics(font);
  for (const Room& room : kRooms) {
    const int right = room.right ? room.right : pageWidth;
    const QString caption = QString::fromStdString(LabelNamed(form, room.label)->Caption());
    if (metrics.size(Qt::TextShowMnemonic, caption).width() > right - room.left) return false;
  }
  for (const ButtonRoom& room : kButtons) {
    QPushButton button(QString::fromUtf8(room.caption));
    button.setFont(font);
    if (button.sizeHint().width() > room.width || button.sizeHint().height() > room.height) return false;
  }
  QTabBar tabs;
  tabs.setFont(font);
  for (const char* tab : kTabs) tabs.addTab(QString::fromUtf8(tab));
  return tabs.sizeHint().width() <= kTabControlWidth;
}

class FontFit : public ::testing::Test {
 protected:
  void TearDown() override { QApplication::setFont(platformFont_); }

  // The window built and shown as the program builds it, under that platform font.
  std::unique_ptr<TForm1> Build(const QFont& platformFont) {
    QApplication::setFont(platformFont);
    auto form = std::make_unique<TForm1>(Application);
    form->LoadFromDescription();
    form->Show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(form->Widget()));
    return form;
  }

  const QFont platformFont_ = QApplication::font();
};

TEST_F(FontFit, TheLargestSizeNotAboveTheDefaultAtWhichEveryCaptionFits) {
  for (const int defaultPixels : {8, 12, 13, 15, 20, 28}) {
    SCOPED_TRACE(defaultPixels);
    QFont platformFont = platformFont_;
    platformFont.setPixelSize(defaultPixels);
    const std::unique_ptr<TForm1> form = Build(platformFont);
    const QFont font = form->Widget()->font();
    const int pageWidth = form->TabSheet1->Widget()->width();
    EXPECT_EQ(QFontInfo(font).family(), QFontInfo(platformFont).family());
    EXPECT_LE(font.pixelSize(), defaultPixels);
    EXPECT_TRUE(EveryCaptionFits(*form, font, pageWidth));
    if (font.pixelSize() < defaultPixels) {
      QFont larger = font;
      larger.setPixelSize(font.pixelSize() + 1);
      EXPECT_FALSE(EveryCaptionFits(*form, larger, pageWidth));
    }
    // One font for the whole window, and every label sized to its caption in it.
    for (const Room& room : kRooms) {
      const TLabel* label = LabelNamed(*form, room.label);
      EXPECT_EQ(label->Widget()->font(), font) << room.label;
      EXPECT_EQ(label->Widget()->size(),
                QFontMetrics(font).size(Qt::TextShowMnemonic, QString::fromStdString(label->Caption())))
          << room.label;
      EXPECT_EQ(label->Left(), room.left) << room.label;
    }
    EXPECT_EQ(form->PageControl1->Widget()->geometry(), QRect(24, 16, 400, 256));
    EXPECT_EQ(form->Button1->Widget()->geometry(), QRect(58, 169, 283, 39));
  }
}

TEST_F(FontFit, AWindowWhoseCaptionsFitKeepsThePlatformsFont) {
  QFont small = platformFont_;
  small.setPixelSize(8);
  const std::unique_ptr<TForm1> form = Build(small);
  EXPECT_FALSE(form->Widget()->testAttribute(Qt::WA_SetFont));
  EXPECT_EQ(form->Widget()->font(), small);
}

TEST_F(FontFit, ThePageSizeIsKnownBeforeThePagesAreShown) {
  for (const int pixels : {9, 14, 24}) {
    SCOPED_TRACE(pixels);
    QFont font = platformFont_;
    font.setPixelSize(pixels);
    QApplication::setFont(font);
    TForm1 form(Application);
    form.LoadFromDescription();
    const QSize before = form.PageControl1->PageSize();
    form.Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.Widget()));
    EXPECT_EQ(before, form.TabSheet1->Widget()->size());
  }
}

}  // namespace
