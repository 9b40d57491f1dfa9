#pragma once
// How screen readers see a widget that draws a text of its own: as a static text (AT-SPI role
// "label") whose name is the text as the user sees it drawn, unless an accessible name was set
// on the widget. Widget provides that text as `QString AccessibleText() const`:
//   StaticTextAccessible<MnemonicLabel>::Install();  // once a QApplication exists
//   label caption "a&b" -> accessible name "ab"
// The interface is made only when an assistive technology asks for it, so the widget costs
// nothing extra while no screen reader runs. Whoever changes the text sends the NameChanged
// event (QLabel::setText does), so that a reader's cached name follows the widget. A widget that
// is a QLabel with a buddy is the label for that buddy (the label-for relation; Qt gives the
// buddy its labelled-by side).
// Widget declares Q_OBJECT: Qt asks the factories by class name, the most derived first, and a
// class name of its own keeps Qt's interface for the base class (QPlainTextEdit's, an edit
// box) from being chosen instead.

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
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

  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match = QAccessible::AllRelations) const override {
    auto related = QAccessibleWidget::relations(match);
    if (auto* label = qobject_cast<const QLabel*>(widget()); label && label->buddy() && (match & QAccessible::Labelled))
      if (QAccessibleInterface* buddy = QAccessible::queryAccessibleInterface(label->buddy()))
        related.append({buddy, QAccessible::Labelled});
    return related;
  }

  // Installing twice is harmless.
  static void Install() { QAccessible::installFactory(&Create); }

 private:
  static QAccessibleInterface* Create(const QString&, QObject* object) {
    auto* widget = dynamic_cast<Widget*>(object);
    return widget ? new StaticTextAccessible(widget) : nullptr;
  }
};
