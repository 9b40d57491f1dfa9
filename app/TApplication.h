#pragma once
// The one application object, Application: it owns the windows, runs the event loop and
// reports the failures that the loop and the message deliveries catch.
//
//   Application->Initialize();               // widget set ready, icon loaded
//   Application->CreateForm<TForm1>(Form1);  // Form1 built from its description, the main window
//   Application->Run();                      // shown; the loop runs until Terminate()
//
// A failure reported by HandleException opens the error dialog (ShowException): OK goes on with
// the next message, Cancel ends the program with exit code 0. EAbort passes silently; a failure
// while another is being reported ends the program with exit code 0; none is shown before
// Initialize() or once Terminate() has run.

#include <functional>
#include <string>
#include <vector>

#include "Failures.h"
#include "TCustomApplication.h"
#include "TForm.h"

using TExceptionEvent = std::function<void(const void* sender, const Exception& failure)>;

// What the application is given by the program that makes it.
struct TApplicationHost {
  // The running executable's full path, as it was when the program started: the dialog's title
  // comes from it.
  std::string executablePath;
  // Ends the program at once with the exit code, from inside failure handling, and does not
  // return (the program shuts down and ends the process; a test's stand-in throws).
  void (*haltProgram)(int exitCode);
};

class TApplication : public TCustomApplication {
 public:
  TApplication(TComponent* owner, TApplicationHost host);

  void Initialize();
  // Creates a window of class FormClass owned by the application into reference, which holds it
  // from before it is built; the first window so created becomes MainForm. If building fails,
  // reference is set back to nullptr and the failure goes on.
  template <class FormClass, class Reference>
  void CreateForm(Reference*& reference) {
    FormClass* form = new FormClass(this);
    reference = form;
    BuildForm(*form, [&reference] { reference = nullptr; });
  }
  void Run();
  void Terminate() override;
  // One pass of the event loop: what is waiting, then (unless Terminated) the idle step and the
  // wait for the next input.
  void HandleMessage();

  void HandleException(const void* sender) override;
  void ShowException(const Exception& failure);
  // Title, or else the executable's name without folder and extension.
  std::string GetTitle() const;

  std::string Title;
  bool ShowMainForm = true;
  bool CaptureExceptions = true;
  bool StopOnException = false;
  TExceptionEvent OnException;
  // Handlers that, like OnException, replace the dialog; called from the last added to the first.
  void AddOnExceptionHandler(TExceptionEvent handler) { exceptionHandlers_.push_back(std::move(handler)); }

  bool Terminated() const { return terminated_; }
  bool Initialized() const { return initialized_; }
  // True while HandleException reports a failure; a failure that arrives meanwhile ends the
  // program.
  bool AppHandlingException() const { return appHandlingException_; }
  int IdleLockCount() const { return idleLockCount_; }

 private:
  void BuildForm(TForm& form, const std::function<void()>& forgetReference);
  void Idle();
  void ReportToHandlers(const void* sender, const Exception& failure);
  [[noreturn]] void HaltProgram(int exitCode) const;

  TApplicationHost host_;
  bool terminated_ = false;
  bool initialized_ = false;
  bool appHandlingException_ = false;
  int idleLockCount_ = 0;
  TForm* creatingForm_ = nullptr;
  std::vector<TExceptionEvent> exceptionHandlers_;
};

// Created by the forms module at start-up, destroyed at shutdown.
extern TApplication* Application;
