#pragma once
// The one door through which Qt reaches our components. Every Qt signal or event that a
// component handles is delivered here, so no C++ exception ever unwinds through a Qt frame (Qt
// treats that as undefined behaviour): a failure raised by the component or by an event handler
// it calls is caught here and passed to the application's HandleException with no sender. The
// delivery of that one message then ends, and Qt carries on as if it had been handled.
//
//   button clicked -> DeliverMessage(button, {TMessageId::Click}) -> TButton::Dispatch
//                  -> OnClick(button) throws EConvertError -> Application->HandleException(nullptr)

#include <cstdint>

#include "Messages.h"

class TComponent;

std::intptr_t DeliverMessage(TComponent* target, TMessage& message) noexcept;
