// Fuzzes the window description reader with the input as the description of a fresh TForm1.
// For every input:
//   - ReadDescription either returns or raises EReadError or EClassNotFound; nothing else leaves it;
//   - when it returns, the window holds one component for each <widget> inside the root, in the
//     order written, each of the class its Designer class maps to and with the name written, as a
//     plain walk over the XML finds them; and a label's or button's "text" is its caption;
//   - the window is destroyed afterwards either way (AddressSanitizer sees a dangling or doubly
//     owned component).
// Any mismatch aborts, which libFuzzer reports as a crash with the input that caused it.

#include <QByteArray>
#include <QXmlStreamReader>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "DescriptionReader.h"
#include "FuzzCheck.h"
#include "FuzzProgram.h"
#include "ReadFailures.h"
#include "TButton.h"
#include "TLabel.h"

namespace {

struct WrittenWidget {
  std::string className;  // ours: TLabel for QLabel, and so on
  std::string name;
  std::optional<std::string> text;
};

std::string OurClass(const QString& designerClass, const std::string& parentClass) {
  if (designerClass == u"QTabWidget") return "TPageControl";
  if (designerClass == u"QLabel") return "TLabel";
  if (designerClass == u"QLineEdit") return "TEdit";
  if (designerClass == u"QPushButton") return "TButton";
  if (designerClass == u"QWidget" && parentClass == "TPageControl") return "TTabSheet";
  return "?";
}

// Every <widget> below the root one, in document order, with the last string of its "text"
// property (the reader keeps the last value written).
std::vector<WrittenWidget> WidgetsWritten(const QByteArray& description) {
  constexpr std::size_t kNone = SIZE_MAX;
  struct Enclosing {
    std::string className;
    std::size_t index;  // kNone for the root
  };
  std::vector<WrittenWidget> widgets;
  std::vector<Enclosing> enclosing;
  std::size_t textOwner = kNone;  // while inside a widget's "text" property
  int depthInText = 0;
  QXmlStreamReader xml(description);
  while (!xml.atEnd()) {
    const QXmlStreamReader::TokenType token = xml.readNext();
    if (token == QXmlStreamReader::StartElement && textOwner != kNone) {
      if (depthInText == 0 && xml.name() == u"string")
        widgets[textOwner].text = xml.readElementText().toStdString();  // to its end tag
      else
        depthInText += 1;
    } else if (token == QXmlStreamReader::EndElement && textOwner != kNone) {
      if (depthInText == 0)
        textOwner = kNone;
      else
        depthInText -= 1;
    } else if (token == QXmlStreamReader::StartElement && xml.name() == u"widget") {
      if (enclosing.empty()) {
        enclosing.push_back({"TForm1", kNone});
        continue;
      }
      const std::string ours =
          OurClass(xml.attributes().value(QLatin1String("class")).toString(), enclosing.back().className);
      widgets.push_back({ours, xml.attributes().value(QLatin1String("name")).toString().toStdString(), std::nullopt});
      enclosing.push_back({ours, widgets.size() - 1});
    } else if (token == QXmlStreamReader::EndElement && xml.name() == u"widget") {
      if (!enclosing.empty()) enclosing.pop_back();
    } else if (token == QXmlStreamReader::StartElement && xml.name() == u"property" && !enclosing.empty() &&
               enclosing.back().index != kNone && xml.attributes().value(QLatin1String("name")) == u"text") {
      textOwner = enclosing.back().index;
      depthInText = 0;
    }
  }
  return widgets;
}

void CheckWindow(const TForm1& form, const QByteArray& description) {
  const std::vector<WrittenWidget> written = WidgetsWritten(description);
  Require(form.ComponentCount() == static_cast<int>(written.size()));
  for (int i = 0; i < form.ComponentCount(); ++i) {
    const TComponent* component = form.Components(i);
    Require(component->ClassName() == written[i].className);
    Require(component->Name() == written[i].name);
    if (!written[i].text) continue;
    if (const auto* label = dynamic_cast<const TLabel*>(component)) Require(label->Caption() == *written[i].text);
    if (const auto* button = dynamic_cast<const TButton*>(component)) Require(button->Caption() == *written[i].text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  StartProgramOnce();
  const QByteArray description(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  auto* form = new TForm1(Application);
  bool read = false;
  try {
    ReadDescription(*form, description);
    read = true;
  } catch (const EReadError&) {
  } catch (const EClassNotFound&) {
  }
  if (read) CheckWindow(*form, description);
  delete form;
  return 0;
}
