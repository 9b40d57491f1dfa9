// The floor of the start-up benchmark: the smallest Qt Widgets program that shows a window.
// It pays what every Qt program pays (linking Qt, the platform plugin, fonts, the first paint)
// and nothing else, so vartypes' figures divided by its figures show what vartypes adds.

#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
  QApplication application(argc, argv);
  QWidget window;
  window.show();
  return application.exec();
}
