// The fair peer of the start-up benchmark: vartypes' window written by hand as a plain Qt Widgets
// program, as anyone would write it without our component layer or a description to read. The same
// title, place and size, the same icon (every size shipped), the same tab widget with its three pages, and on them the
// same 16 labels, 6 line edits and 3 buttons with the same captions, places and tab order. It has
// no handlers: a click does nothing, which costs nothing at start.

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

namespace {

struct Place {
  int left, top, width, height;
};

void AddLabel(QWidget* page, const char* caption, Place place) {
  auto* label = new QLabel(QString::fromUtf8(caption), page);
  label->setGeometry(place.left, place.top, place.width, place.height);
}

QLineEdit* AddEdit(QWidget* page, const char* text, Place place) {
  auto* edit = new QLineEdit(QString::fromUtf8(text), page);
  edit->setGeometry(place.left, place.top, place.width, place.height);
  return edit;
}

QPushButton* AddButton(QWidget* page, const char* caption, Place place) {
  auto* button = new QPushButton(QString::fromUtf8(caption), page);
  button->setGeometry(place.left, place.top, place.width, place.height);
  return button;
}

// The page's edit boxes, then its button, in tab order.
void SetTabOrder(QLineEdit* first, QLineEdit* second, QPushButton* button) {
  QWidget::setTabOrder(first, second);
  QWidget::setTabOrder(second, button);
}

QWidget* NumericPage() {
  auto* page = new QWidget;
  AddLabel(page, "Первое число=", {18, 28, 87, 16});
  AddLabel(page, "Второе число=", {188, 28, 85, 16});
  QLineEdit* edit1 = AddEdit(page, "", {120, 23, 53, 23});
  QLineEdit* edit2 = AddEdit(page, "", {300, 23, 53, 23});
  AddLabel(page, "IntC= ", {20, 69, 34, 16});
  AddLabel(page, "sngD= ", {20, 97, 39, 16});
  AddLabel(page, "dblE= ", {18, 136, 35, 16});
  AddLabel(page, "Label6", {69, 67, 35, 16});
  AddLabel(page, "Label7", {70, 95, 35, 16});
  AddLabel(page, "Label8", {68, 136, 35, 16});
  QPushButton* button = AddButton(page, "Выполнить деление с заданной точностью", {58, 169, 283, 39});
  SetTabOrder(edit1, edit2, button);
  return page;
}

QWidget* StringPage() {
  auto* page = new QWidget;
  AddLabel(page, "ChrS=", {17, 15, 34, 16});
  AddLabel(page, "StrS=", {17, 40, 29, 16});
  AddLabel(page, "ChrS + StrS= ", {17, 66, 71, 16});
  QLineEdit* edit3 = AddEdit(page, "", {72, 8, 65, 23});
  QLineEdit* edit4 = AddEdit(page, "", {72, 33, 65, 23});
  AddLabel(page, "Label12", {104, 65, 41, 16});
  QPushButton* button = AddButton(page, "Выполнить слияние строк", {41, 120, 256, 33});
  SetTabOrder(edit3, edit4, button);
  return page;
}

QWidget* LogicalPage() {
  auto* page = new QWidget;
  AddLabel(page, "blnL1=", {17, 15, 38, 16});
  AddLabel(page, "blnL2=", {17, 48, 38, 16});
  AddLabel(page, "blnL1 and blnL3= ", {17, 88, 96, 16});
  QLineEdit* edit5 = AddEdit(page, "5>3", {62, 11, 78, 23});
  QLineEdit* edit6 = AddEdit(page, "2*2=5", {62, 41, 78, 23});
  AddLabel(page, "Label16", {114, 88, 41, 16});
  QPushButton* button = AddButton(page, "Проверка", {103, 137, 142, 32});
  SetTabOrder(edit5, edit6, button);
  return page;
}

}  // namespace

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QIcon icon;
  for (const int size : {VARTYPES_ICON_SIZES})
    icon.addFile(QStringLiteral(":/icons/vartypes-%1.png").arg(size), QSize(size, size));
  QApplication::setWindowIcon(icon);

  QWidget window;
  window.setWindowTitle(QStringLiteral("Form1"));
  window.setGeometry(373, 162, 447, 298);
  auto* pages = new QTabWidget(&window);
  pages->setGeometry(24, 16, 400, 256);
  pages->addTab(NumericPage(), QString::fromUtf8("Числовые"));
  pages->addTab(StringPage(), QString::fromUtf8("Строковые"));
  pages->addTab(LogicalPage(), QString::fromUtf8("Логичесие"));
  pages->setCurrentIndex(0);
  window.show();
  return application.exec();
}
