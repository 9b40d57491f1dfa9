#pragma once
// The texts of the error dialog, byte for byte (CR is "\r").
//   ExceptionDialogText("abc")  -> "abc.\r\rPress OK to ignore and risk data corruption.\rPress Cancel to kill the program."
//   ExceptionDialogText("abc.") -> "abc.\r\r..."   (no second full stop)
//   ExceptionDialogText("")     -> "\r\rPress OK ..." (no full stop for an empty message)
//   ExceptionDialogText("%s")   -> "%s.\r\r..."    (nothing in the message is interpreted)

#include <string>
#include <string_view>

// The lenient UTF-8 test: a byte below 0x80, from 0x80 to 0xBF or from 0xF8 to 0xFF is one
// character; a lead byte 0xC0-0xDF, 0xE0-0xEF or 0xF0-0xF7 needs one, two or three continuation
// bytes (10xxxxxx) inside the text. Overlong forms and surrogates pass.
//   IsLenientUtf8("Привет") -> true   IsLenientUtf8("caf\xE9") -> false   IsLenientUtf8("\x80") -> true
bool IsLenientUtf8(std::string_view text);

// Windows-1252, the legacy 8-bit code page that stands for the system's, to UTF-8. The five
// bytes that code page leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+0081 and so on.
//   Windows1252ToUtf8("caf\xE9") -> "café"   Windows1252ToUtf8("\x80") -> "€"
std::string Windows1252ToUtf8(std::string_view text);

// The message as the dialog shows it: re-encoded from Windows-1252 if it fails the UTF-8 test,
// then with a full stop appended unless it is empty or already ends in one.
std::string DialogMessage(std::string_view message);

// The whole text of the dialog: DialogMessage, CR CR, the two sentences separated by one CR.
std::string ExceptionDialogText(std::string_view message);

// The program's title from the executable's full path: the part after the last "/", without
// the extension that begins at its last "."; re-encoded like a message if not UTF-8.
//   "/usr/bin/vartypes" -> "vartypes"   "/opt/a.b/my.app.bin" -> "my.app"   "/opt/.hidden" -> ""
std::string TitleFromExecutablePath(std::string_view path);
