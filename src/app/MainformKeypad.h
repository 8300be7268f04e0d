#pragma once
// What the remote keypad (link/Klawiatura.h) reaches of the main window: the
// welder's serial port, the exchange lock, the status timer and the service
// panel.

#include <memory>

class KeypadHost;
class TMForm;

std::unique_ptr<KeypadHost> MainWindowKeypadHost(TMForm &form);
