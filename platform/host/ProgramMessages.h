#pragma once
// Where the program's own messages go: --help and --version on stdout, errors
// and notices on stderr.
//
// A terminal or a script that starts the game reads them there. A Windows game
// started from the desktop has no console at all: it writes into the console
// of whoever started it, if any, and otherwise into a log file in the
// player's folder, and shows an error that ends it in a message box too.

#include <string>

namespace platform {

// Gives stdout and stderr somewhere to go, first thing in main.
void ConnectProgramMessages();

// Tells the player of an error that ends the program before or without the
// game window's own message box. The text is already on stderr; where nobody
// reads stderr, it is shown in a message box as well.
void ShowEndingError(const std::string& text);

}  // namespace platform
