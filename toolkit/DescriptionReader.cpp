/*
 * Builds the window's components in one forward pass over an XML stream and leaves until the end
 * the work that needs them all. Read hands each child of the root element to a method, and
 * ReadBody and ReadChild call each other, so the nesting of widgets becomes the nesting of calls.
 * A method that returns has consumed its element up to the end tag, and the enclosing loops rely
 * on that to stop at the right level. The list of created components links the stages: it serves
 * the lookups by name and the closing Loaded() calls. Bad input leaves as an exception.
 */
#include "DescriptionReader.h"

#include <QRect>
#include <QWidget>
#include <QXmlStreamReader>
#include <variant>
#include <vector>

#include "ReadFailures.h"
#include "TButton.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
#include "TPageControl.h"
#include "TTabSheet.h"

namespace {

using PropertyValue = std::variant<QRect, QString, int>;

std::string Quoted(const QString& text) { return "\"" + text.toStdString() + "\""; }

class Reader {
 public:
  Reader(TForm& form, const QByteArray& description) : form_(form), xml_(description) {}

  void Read() {
    // The window enters the list first, so it can be found by name like its controls and is the
    // first to be told Loaded().
    form_.BeginLoading();
    created_.push_back(&form_);
    if (!xml_.readNextStartElement() || xml_.name() != u"ui") Fail("the root element is not <ui>");
    while (xml_.readNextStartElement()) {
      if (xml_.name() == u"class")
        ReadClass();
      else if (xml_.name() == u"widget")
        ReadRoot();
      else if (xml_.name() == u"connections")
        ReadConnections();
      else if (xml_.name() == u"resources")
        xml_.skipCurrentElement();
      else
        UnknownElement();
    }
    // Malformed XML makes readNextStartElement return false just as an end tag does, so the loops
    // above can end quietly on it. This check turns that into a failure before buddies are
    // resolved and anything is told Loaded().
    CheckXml();
    // Buddies are set before the loop below, so a label already has its focus control when its
    // Loaded() runs.
    SetFocusControls();
    for (TComponent* component : created_) component->Loaded();
  }

 private:
  // The line reported is where the stream stands now. For a value of the wrong kind that is the
  // property's end, because the value has been read by then.
  [[noreturn]] void Fail(const std::string& what) {
    throw EReadError("Bad window description of " + std::string(form_.ClassName()) + ": " + what + " (line " +
                     std::to_string(xml_.lineNumber()) + ")");
  }
  [[noreturn]] void UnknownElement() { Fail("unknown element <" + xml_.name().toString().toStdString() + ">"); }
  // Works only while the stream stands on a start tag, so callers fetch attributes before reading
  // any content. A missing attribute gives an empty string.
  QString Attribute(const char* name) const { return xml_.attributes().value(QLatin1String(name)).toString(); }
  void CheckXml() {
    if (xml_.hasError()) Fail(xml_.errorString().toStdString());
  }

  void ReadClass() {
    const QString className = xml_.readElementText();
    if (className.toStdString() != form_.ClassName())
      throw EReadError("The description of " + className.toStdString() + " cannot build a " +
                       std::string(form_.ClassName()));
  }

  // Creates nothing, since the window already exists. The name set here is the one ReadConnection
  // compares receivers with, so the root widget has to come before the connections.
  void ReadRoot() {
    const QString designerClass = Attribute("class");
    if (designerClass != u"QWidget") throw EClassNotFound("Class " + Quoted(designerClass) + " not found");
    form_.SetName(Attribute("name").toStdString());
    ReadBody(&form_);
  }

  // The properties, attributes and child widgets of one object, up to its end tag.
  void ReadBody(TControl* object) {
    while (xml_.readNextStartElement()) {
      if (xml_.name() == u"property")
        ReadProperty(object);
      else if (xml_.name() == u"attribute")
        ReadAttribute(object);
      else if (xml_.name() == u"widget")
        ReadChild(object);
      else
        UnknownElement();
    }
  }

  // The window is passed as owner at every depth; the parent only decides whether a QWidget is a
  // page. A QWidget directly inside the window therefore ends in the exception below.
  TControl* Create(const QString& designerClass, TControl* parent) {
    if (designerClass == u"QTabWidget") return new TPageControl(&form_);
    if (designerClass == u"QLabel") return new TLabel(&form_);
    if (designerClass == u"QLineEdit") return new TEdit(&form_);
    if (designerClass == u"QPushButton") return new TButton(&form_);
    if (designerClass == u"QWidget" && dynamic_cast<TPageControl*>(parent)) return new TTabSheet(&form_);
    throw EClassNotFound("Class " + Quoted(designerClass) + " not found");
  }

  // The order matters: the name must be set before SetField, which looks the field up by it, and
  // the parent before ReadBody, so that properties and nested widgets meet an object already in
  // place.
  void ReadChild(TControl* parent) {
    const QString designerClass = Attribute("class");
    const QString name = Attribute("name");
    TControl* child = Create(designerClass, parent);
    // Pairs with the Loaded() that Read sends to everything in the list.
    child->BeginLoading();
    created_.push_back(child);
    child->SetName(name.toStdString());
    if (!form_.SetField(child->Name(), child))
      throw EReadError("Unknown field " + Quoted(name) + " of " + std::string(form_.ClassName()));
    child->SetParent(parent);
    ReadBody(child);
  }

  PropertyValue ReadValue() {
    PropertyValue value;
    // A fresh variant holds its first alternative, an empty QRect. Without this flag a property
    // with no value would pass as a geometry of zero size.
    bool found = false;
    while (xml_.readNextStartElement()) {
      found = true;
      if (xml_.name() == u"string" || xml_.name() == u"cstring")
        value = xml_.readElementText();
      else if (xml_.name() == u"number")
        value = ReadNumber(xml_.readElementText());
      else if (xml_.name() == u"rect")
        value = ReadRect();
      else
        UnknownElement();
    }
    if (!found) Fail("a property without a value");
    return value;
  }

  // Surrounding blanks are accepted, so " 25 " gives 25. Empty text, "12px" and 2147483648, which
  // is beyond int, all fail.
  int ReadNumber(const QString& text) {
    bool ok = false;
    const int number = text.trimmed().toInt(&ok);
    if (!ok) Fail("bad number " + Quoted(text));
    return number;
  }

  // The parts may come in any order, and one left out stays 0.
  QRect ReadRect() {
    int x = 0, y = 0, width = 0, height = 0;
    while (xml_.readNextStartElement()) {
      // Copied before readElementText moves the stream on, since name() is only a view into the
      // reader's data.
      const QString part = xml_.name().toString();
      const int number = ReadNumber(xml_.readElementText());
      // Qt's own limit of a widget's size, for the places too: the edges of a rectangle within it
      // never overflow, where the edge of -2147483648 with width 0 would.
      if (number < -QWIDGETSIZE_MAX || number > QWIDGETSIZE_MAX)
        Fail("rectangle part <" + part.toStdString() + "> " + std::to_string(number) + " beyond " +
             std::to_string(QWIDGETSIZE_MAX));
      if (part == u"x")
        x = number;
      else if (part == u"y")
        y = number;
      else if (part == u"width")
        width = number;
      else if (part == u"height")
        height = number;
      else
        Fail("unknown part <" + part.toStdString() + "> of a rectangle");
    }
    return QRect(x, y, width, height);
  }

  // Kinds are not converted into each other: a currentIndex written as <string>3</string> fails
  // here although its text is a number.
  template <class T>
  T Expect(const PropertyValue& value, TControl* object, const QString& property) {
    if (const T* typed = std::get_if<T>(&value)) return *typed;
    Fail("property " + Quoted(property) + " of " + object->Name() + " has a value of the wrong kind");
  }

  // The value is read before the name is judged. Each branch then tests name and type of object
  // together, so a known name on the wrong object, such as "text" on a tab control, ends as an
  // unknown property.
  void ReadProperty(TControl* object) {
    const QString property = Attribute("name");
    const PropertyValue value = ReadValue();
    auto* label = dynamic_cast<TLabel*>(object);
    auto* edit = dynamic_cast<TEdit*>(object);
    auto* button = dynamic_cast<TButton*>(object);
    auto* pageControl = dynamic_cast<TPageControl*>(object);
    auto* form = object == &form_ ? &form_ : nullptr;
    // A page is excluded, so a geometry written on one is reported as unknown.
    if (property == u"geometry" && !dynamic_cast<TTabSheet*>(object)) {
      const QRect r = Expect<QRect>(value, object, property);
      object->SetBounds(r.x(), r.y(), r.width(), r.height());
    } else if (property == u"windowTitle" && form) {
      form->SetCaption(Expect<QString>(value, object, property).toStdString());
    } else if (property == u"text" && (label || button || edit)) {
      const std::string text = Expect<QString>(value, object, property).toStdString();
      if (label) label->SetCaption(text);
      if (button) button->SetCaption(text);
      if (edit) edit->SetText(text);
    } else if (property == u"currentIndex" && pageControl) {
      // Applied at once: when the property stands before the page widgets, none of the pages has
      // been created yet.
      pageControl->SetTabIndex(Expect<int>(value, object, property));
    } else if (property == u"buddy" && label) {
      // The control may come later in the description: it is looked up once all are read.
      focusControls_.emplace_back(label, Expect<QString>(value, object, property));
    } else if (property == u"TabOrder" && (edit || button || pageControl)) {
      object->SetTabOrder(Expect<int>(value, object, property));
    } else {
      throw EReadError("Unknown property " + Quoted(property) + " of " + object->Name());
    }
  }

  void ReadAttribute(TControl* object) {
    const QString attribute = Attribute("name");
    const PropertyValue value = ReadValue();
    auto* sheet = dynamic_cast<TTabSheet*>(object);
    if (attribute != u"title" || !sheet)
      throw EReadError("Unknown property " + Quoted(attribute) + " of " + object->Name());
    sheet->SetCaption(Expect<QString>(value, object, attribute).toStdString());
  }

  // Connections are bound as they are read, unlike buddies, so the widgets they name must already
  // have been created.
  void ReadConnections() {
    while (xml_.readNextStartElement()) {
      if (xml_.name() != u"connection") UnknownElement();
      ReadConnection();
    }
  }

  void ReadConnection() {
    QString sender, signal, receiver, slot;
    while (xml_.readNextStartElement()) {
      if (xml_.name() == u"sender")
        sender = xml_.readElementText();
      else if (xml_.name() == u"signal")
        signal = xml_.readElementText();
      else if (xml_.name() == u"receiver")
        receiver = xml_.readElementText();
      else if (xml_.name() == u"slot")
        slot = xml_.readElementText();
      else if (xml_.name() == u"hints")
        xml_.skipCurrentElement();
      else
        UnknownElement();
    }
    TComponent* source = FindCreated(sender);
    if (!source) throw EReadError("Unknown component " + Quoted(sender) + " in a connection");
    if (receiver.toStdString() != form_.Name())
      throw EReadError("Unknown receiver " + Quoted(receiver) + " in a connection: only " + form_.Name() +
                       " has handlers");
    // "Button1Click()" has its parenthesis at index 12, which leaves "Button1Click". Without a
    // parenthesis indexOf gives -1, and left(-1) keeps the whole text.
    const QString handlerName = slot.left(slot.indexOf(u'('));
    TNotifyEvent handler = form_.FindHandler(handlerName.toStdString());
    if (!handler) throw EReadError("Unknown handler " + Quoted(handlerName) + " of " + std::string(form_.ClassName()));
    // The signal must match to the letter, so "clicked(bool)" is an unknown event. A later
    // connection of the same sender and signal replaces the earlier handler.
    if (auto* button = dynamic_cast<TButton*>(source); button && signal == u"clicked()")
      button->OnClick = std::move(handler);
    else if (auto* tabs = dynamic_cast<TPageControl*>(source); tabs && signal == u"currentChanged(int)")
      tabs->OnChange = std::move(handler);
    else
      throw EReadError("Unknown event " + Quoted(signal) + " of " + sender.toStdString());
  }

  void SetFocusControls() {
    for (const auto& [label, name] : focusControls_) {
      auto* control = dynamic_cast<TControl*>(FindCreated(name));
      // The window is in the list too and would be found by its own name, so it is ruled out
      // explicitly.
      if (!control || control == &form_)
        throw EReadError("Unknown control " + Quoted(name) + " as the buddy of " + label->Name());
      label->SetFocusControl(control);
    }
  }

  // Returns the first match in creation order, or null when no component has the name.
  TComponent* FindCreated(const QString& name) const {
    for (TComponent* component : created_)
      if (component->Name() == name.toStdString()) return component;
    return nullptr;
  }

  TForm& form_;
  QXmlStreamReader xml_;
  // In creation order, the window first. The reader deletes none of them.
  std::vector<TComponent*> created_;
  std::vector<std::pair<TLabel*, QString>> focusControls_;
};

}  // namespace

void ReadDescription(TForm& form, const QByteArray& description) { Reader(form, description).Read(); }
