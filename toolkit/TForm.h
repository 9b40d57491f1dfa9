#pragma once
// A top-level window built from its stored description (DescriptionReader.h). The description
// is the resource ":/forms/" + the class name in capitals ("TForm1" -> ":/forms/TFORM1").
//
// Position and size: Left and Top place the window's outer corner (its frame) on the screen;
// ClientWidth and ClientHeight size the area inside frame and title bar, so SetBounds(373, 162,
// 447, 298) gives a 447 x 298 client area with the frame around it.
//
// Closing (close button, system menu, Alt+F4) calls Close(): the main window ends the event
// loop through Application's Terminate and stays on screen until shutdown destroys it; any
// other window is hidden.

#include <string>
#include <string_view>

#include "TControl.h"

class TForm : public TControl {
 public:
  explicit TForm(TComponent* owner);

  std::string Caption() const;
  void SetCaption(std::string_view caption);

  int ClientWidth() const { return Width(); }
  int ClientHeight() const { return Height(); }
  void SetBounds(int left, int top, int clientWidth, int clientHeight) override;

  void Show();
  void Close();
  // Creates the native window now, leaving it hidden.
  void HandleNeeded();

  // Builds the window from the description named after its class, in a font that keeps its
  // design (FontFit.h); throws EResNotFound when there is none and EReadError or
  // EClassNotFound when it names something unknown.
  void LoadFromDescription();

  // The published handlers and fields that a description may name. Unknown names give an
  // empty event and false; a field of another class than the component's gives false too.
  virtual TNotifyEvent FindHandler(std::string_view name);
  virtual bool SetField(std::string_view name, TComponent* component);

  void Dispatch(TMessage& message) override;
};
