#pragma once
// Standard input, output and error that are closed when the program starts are opened on
// /dev/null, so that the first files the program and its libraries open (the X connection, the
// diagnostic log) do not take descriptors 0 to 2 and receive what is meant for standard error.
// Call before anything opens a file.
//   vartypes 2>&-   ->  descriptor 2 is /dev/null, written to and discarded; the X connection
//                       gets a descriptor of its own
// Descriptors that are open are left as they are; if /dev/null cannot be opened, nothing changes.

void OpenClosedStandardDescriptors();
