// The application's error box: the one place where a message a user must read is shown.
//
// Every event handler of the window and every entry of an item menu runs inside Guarded; an
// exception that leaves it is shown in a QMessageBox::critical titled "Mirsek" and the program
// goes on. The services of this layer throw EShellRequest for what went wrong with a request.
#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <string>

#include "platform/SysUtils.h"

class QWidget;

namespace mirsek {

// A shell request that could not be carried out; the message says what and why.
class EShellRequest : public Exception {
 public:
  using Exception::Exception;
};

// Replaces the box, for tests: the hook receives the message instead. An empty hook brings
// the box back.
using TErrorBoxHook = std::function<void(const std::string& Message)>;
void SetErrorBoxHook(TErrorBoxHook Hook);
// QMessageBox::critical titled "Mirsek", owned by Parent (none when null), showing Message in
// the user's language (the hook receives it as raised).
void ShowErrorBox(QWidget* Parent, const std::string& Message);

// The engine, the platform and the shell raise English messages made of a fixed text and
// their arguments (paths, the system's reasons). Each known text is a pattern whose %1, %2 ...
// stand for the arguments: a message that matches one whole is shown as the pattern's
// translation with the same arguments; one of several lines is translated line by line; what
// matches nothing is shown as it is.
QString TranslatedMessage(const std::string& Message);

// Runs one event handler; an exception that leaves it is shown in the error box.
template <class F>
void Guarded(QWidget* Parent, F&& Handler) noexcept {
  try {
    Handler();
  } catch (const std::exception& E) {
    ShowErrorBox(Parent, E.what());
  } catch (...) {
    ShowErrorBox(Parent, "Unknown error");
  }
}

}  // namespace mirsek
