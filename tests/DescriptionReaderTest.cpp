// A description that names something the reader does not know fails, saying which.

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "DescriptionReader.h"
#include "ReadFailures.h"
#include "Unit1.h"

namespace {

// Builds window descriptions as strings, reads each into a new TForm1 through ReadDescription, and
// checks either the failure's class and exact message or the state of the finished form. Ui wraps
// fragments of widgets and connections into a whole document, with kButton giving the nesting down
// to Button1 and Connection tying a signal of Button1 to a slot of Form1. Fragments go in
// unescaped, so they must be well-formed XML themselves.
std::string Ui(const std::string& widgets, const std::string& connections = "",
               const std::string& formClass = "TForm1") {
  return "<ui version=\"4.0\"><class>" + formClass + "</class><widget class=\"QWidget\" name=\"Form1\">" + widgets +
         "</widget><connections>" + connections + "</connections></ui>";
}

const std::string kButton =
    "<widget class=\"QTabWidget\" name=\"PageControl1\"><widget class=\"QWidget\" name=\"TabSheet1\">"
    "<widget class=\"QPushButton\" name=\"Button1\"/></widget></widget>";

// Sender and receiver are fixed, so the widgets passed along with a connection must contain
// Button1, as kButton does.
std::string Connection(const std::string& signal, const std::string& slot) {
  return "<connection><sender>Button1</sender><signal>" + signal + "</signal><receiver>Form1</receiver><slot>" + slot +
         "</slot></connection>";
}

struct BrokenRow {
  const char* what;
  std::string description;
  // Compared with ClassName(), since the rows are caught through the common base Exception and the
  // catch alone would not tell EClassNotFound from EReadError.
  std::string failureClass;
  std::string message;
};

TEST(DescriptionReader, NamesWhatItDoesNotKnow) {
  const BrokenRow rows[] = {
      {"class", Ui("<widget class=\"QTreeView\" name=\"Tree1\"/>"), "EClassNotFound", "Class \"QTreeView\" not found"},
      {"property",
       Ui("<widget class=\"QTabWidget\" name=\"PageControl1\"><widget class=\"QWidget\" name=\"TabSheet1\">"
          "<widget class=\"QLabel\" name=\"Label1\"><property name=\"toolTip\"><string>x</string></property>"
          "</widget></widget></widget>"),
       "EReadError", "Unknown property \"toolTip\" of Label1"},
      {"handler", Ui(kButton, Connection("clicked()", "Button9Click()")), "EReadError",
       "Unknown handler \"Button9Click\" of TForm1"},
      {"event", Ui(kButton, Connection("pressed()", "Button1Click()")), "EReadError",
       "Unknown event \"pressed()\" of Button1"},
      {"field", Ui("<widget class=\"QTabWidget\" name=\"PageControl9\"/>"), "EReadError",
       "Unknown field \"PageControl9\" of TForm1"},
      {"field of another class", Ui("<widget class=\"QLabel\" name=\"Button1\"/>"), "EReadError",
       "Unknown field \"Button1\" of TForm1"},
      {"buddy",
       Ui("<widget class=\"QTabWidget\" name=\"PageControl1\"><widget class=\"QWidget\" name=\"TabSheet1\">"
          "<widget class=\"QLabel\" name=\"Label1\"><property name=\"buddy\"><cstring>Edit9</cstring></property>"
          "</widget></widget></widget>"),
       "EReadError", "Unknown control \"Edit9\" as the buddy of Label1"},
      {"window class", Ui("", "", "TForm2"), "EReadError", "The description of TForm2 cannot build a TForm1"},
      {"rectangle beyond what a widget can have",
       Ui("<widget class=\"QTabWidget\" name=\"PageControl1\"><property name=\"geometry\"><rect><x>-2147483648</x>"
          "<width>0</width></rect></property></widget>"),
       "EReadError", "Bad window description of TForm1: rectangle part <x> -2147483648 beyond 16777215 (line 1)"},
      {"malformed", "<ui><class>TForm1</class><widget", "EReadError",
       "Bad window description of TForm1: Premature end of document. (line 1)"},
  };
  for (const BrokenRow& row : rows) {
    SCOPED_TRACE(row.what);
    // A new form for each row keeps whatever a failed read left behind out of the next one.
    TForm1 form(nullptr);
    try {
      ReadDescription(form, QByteArray::fromStdString(row.description));
      // Records the failure without leaving the loop, so the remaining rows still run.
      ADD_FAILURE() << "no failure";
    } catch (const Exception& failure) {
      EXPECT_EQ(failure.ClassName(), row.failureClass);
      EXPECT_EQ(failure.Message(), row.message);
    }
  }
}

TEST(DescriptionReader, AWindowWithoutADescriptionCannotBeBuilt) {
  class TUndescribed : public TForm {
   public:
    using TForm::TForm;
    std::string_view ClassName() const override { return "TUndescribed"; }
  };
  // Built outside the try block: construction has to succeed, and only the explicit load below may
  // fail.
  TUndescribed form(nullptr);
  try {
    form.LoadFromDescription();
    ADD_FAILURE() << "no failure";
  } catch (const EResNotFound& failure) {
    // The resource is named after ClassName() in capitals, TUndescribed becoming TUNDESCRIBED.
    EXPECT_EQ(failure.Message(), "Resource \"TUNDESCRIBED\" not found");
  }
}

TEST(DescriptionReader, BindsEventsByNameAndTellsEveryObjectLoaded) {
  TForm1 form(nullptr);
  ReadDescription(form, QByteArray::fromStdString(Ui(kButton, Connection("clicked()", "Button3Click()"))));
  // Fatal, unlike the other checks here, because the lines below dereference Button1.
  ASSERT_NE(form.Button1, nullptr);
  EXPECT_FALSE(form.Loading());
  EXPECT_FALSE(form.Button1->Loading());
  // kButton describes no Label16, so the test supplies the label whose caption it checks after the
  // click.
  form.Label16 = new TLabel(&form);
  // Starts from a known value, so that true afterwards must come from the click.
  blnL1 = false;
  form.Button1->Click();  // bound to Button3Click by the connection, whatever the button's name
  EXPECT_TRUE(blnL1);
  EXPECT_EQ(form.Label16->Caption(), "False");
}

}  // namespace
