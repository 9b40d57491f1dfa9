#pragma once
// Builds a window from its description: Qt Designer's .ui XML, so the window can be opened and
// edited in the designer, read by this reader into our own components (not by uic or
// QUiLoader). Objects are created in the order written, owned by the window and placed inside
// the object that encloses them; each object's window field of the same name is set as soon as
// it is created; properties are applied in the order written; the connections at the end bind
// events to the window's handlers by name; last, every created object is told Loaded().
//
// The mapping from Designer's terms to ours: the root <widget class="QWidget"> is the window
// itself and <class> names its class (it must be the window's ClassName()); QTabWidget is
// TPageControl, a QWidget directly inside it is a TTabSheet, QLabel is TLabel, QLineEdit is
// TEdit, QPushButton is TButton. Property "geometry" gives Left, Top, Width, Height (for the
// window: Left, Top, ClientWidth, ClientHeight); "windowTitle" is the window's Caption; "text" is
// a label's or button's Caption and an edit box's Text; "currentIndex" is TabIndex; the
// dynamic property "TabOrder" (stdset="0") is TabOrder; a label's "buddy" (a <cstring> naming
// a control anywhere in the description) is its FocusControl; a page's attribute "title" is its
// Caption. A connection from clicked() of a button or currentChanged(int) of a tab control to a
// slot of the window binds OnClick or OnChange to the handler the slot names. <resources> and a
// connection's <hints> are ignored.
//
// Anything else fails, saying which name was not known:
//   <widget class="QTreeView" name="Tree1">         -> EClassNotFound 'Class "QTreeView" not found'
//   <property name="toolTip"> on Label1             -> EReadError 'Unknown property "toolTip" of Label1'
//   <slot>Button9Click()</slot>                     -> EReadError 'Unknown handler "Button9Click" of TForm1'
//   <widget class="QLabel" name="Label99">          -> EReadError 'Unknown field "Label99" of TForm1'
//   buddy <cstring>Edit9</cstring> on Label1         -> EReadError 'Unknown control "Edit9" as the buddy of Label1'

#include <QByteArray>

class TForm;

void ReadDescription(TForm& form, const QByteArray& description);
