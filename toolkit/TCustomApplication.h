#pragma once
// What the components need of the one application object: the main window, ending the event
// loop, and reporting a failure that a delivery caught. The shell's TApplication implements it;
// Instance() is the first one made, while it exists (nullptr before it is created and after it is
// destroyed); one made while it exists is reported to directly, never by a delivery.

#include "TComponent.h"

class TForm;

class TCustomApplication : public TComponent {
 public:
  explicit TCustomApplication(TComponent* owner);
  ~TCustomApplication() override;

  static TCustomApplication* Instance();

  std::string_view ClassName() const override { return "TApplication"; }

  // The first window created through the application; set once.
  TForm* MainForm() const { return mainForm_; }

  // Ends the event loop after the messages already waiting.
  virtual void Terminate() = 0;
  // Reports the failure being handled (call only inside a catch). sender: nullptr from a message
  // delivery, the application from the loop's guard, the failure object from the last-resort path.
  virtual void HandleException(const void* sender) = 0;

 protected:
  void SetMainForm(TForm* form) { mainForm_ = form; }

 private:
  TForm* mainForm_ = nullptr;
};
