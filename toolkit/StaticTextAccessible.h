#pragma once
// How screen readers see a widget that draws a text of its own: as a static text (AT-SPI role
// "label") whose name is the text as the user sees it drawn, unless an accessible name was set
// on the widget. Widget provides that text as `QString AccessibleText() const`:
//   StaticTextAccessible<MnemonicLabel>::Install();  // once a QApplication exists
//   label caption "a&b" -> accessible name "ab"
// The interface is made only when an assistive technology asks for it, so the widget costs
// nothing extra while no screen reader runs. Whoever changes the text sends the NameChanged
// event (see NotifyNameChanged), so that a reader's cached name follows the widget.
// Widget declares Q_OBJECT: Qt asks the factories by class name, the most derived first, and a
// class name of its own keeps Qt's interface for the base class (QPlainTextEdit's, an edit
// box) from being chosen instead.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

template <class Widget>
class StaticTextAccessible : public QAccessibleWidget {
 public:
  explicit StaticTextAccessible(Widget* widget) : QAccessibleWidget(widget, QAccessible::StaticText) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && widget()->accessibleName().isEmpty())
      return static_cast<const Widget*>(widget())->AccessibleText();
    return QAccessibleWidget::text(kind);
  }

  // Installing twice is harmless.
  static void Install() { QAccessible::installFactory(&Create); }

  // Tells screen readers that the widget's text, and so its name, has changed. Costs nothing
  // while no assistive technology is active.
  static void NotifyNameChanged(Widget* widget) {
    if (!widget->accessibleName().isEmpty()) return;  // the name set on the widget stays
    QAccessibleEvent event(widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
  }

 private:
  static QAccessibleInterface* Create(const QString&, QObject* object) {
    auto* widget = dynamic_cast<Widget*>(object);
    return widget ? new StaticTextAccessible(widget) : nullptr;
  }
};
