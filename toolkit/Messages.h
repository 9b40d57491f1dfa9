#pragma once
// The messages through which Qt's signals and events reach our components. Each Qt signal or
// event that a component handles is turned into one of these and handed over through
// DeliverMessage (MessageDelivery.h), never called directly.

#include <cstdint>
#include <functional>

class TObject;

enum class TMessageId {
  Click,              // a button was clicked
  Change,             // the user selected another page of a tab control
  CloseRequest,       // the window's close button, its system menu's Close or Alt+F4
  TerminationSignal,  // SIGTERM, SIGINT or SIGHUP arrived
};

struct TMessage {
  TMessageId Msg;
  std::intptr_t Result = 0;
};

// An event property: OnClick, OnChange. The handler receives the object that raised the event.
using TNotifyEvent = std::function<void(TObject* Sender)>;
