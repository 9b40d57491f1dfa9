#pragma once
// The failures of reading a window description.
//   EReadError       the description names an unknown property, handler or field, or is malformed
//   EClassNotFound   it names a class that the reader does not know
//   EResNotFound     the window has no description at all

#include "Failures.h"

using EFilerError = FailureClass<Exception, "EFilerError">;
using EReadError = FailureClass<EFilerError, "EReadError">;
using EClassNotFound = FailureClass<EFilerError, "EClassNotFound">;
using EResNotFound = FailureClass<Exception, "EResNotFound">;
