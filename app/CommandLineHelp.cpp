/*
 * Builds the version line, the usage synopsis, the --help text and the roff manual page from four
 * constant tables of entries: options, controls, files and exit codes. Usage and ManPage both walk
 * the synopsis through ForEachSynopsisLine, each passing its own writer and line-break callback,
 * so the plain and the roff synopsis list the same parts in the same order. Help appends the
 * usage, a wrapped summary and each table in two columns; ManPage writes each table as a section
 * of .TP paragraphs. An entry whose under field names another option is indented in the tables,
 * nested in the manual, and placed on that option's own synopsis line.
 */
#include "app/CommandLineHelp.h"

#include <functional>
#include <string_view>

#ifndef MORROWGATE_VERSION
// Used when the build defines no version, so Version and ManPage still have something to print.
#define MORROWGATE_VERSION "0"
#endif
#ifndef MORROWGATE_RELEASE_DATE
// Without a release date the .TH line gets an empty quoted date field.
#define MORROWGATE_RELEASE_DATE ""
#endif

namespace {

// One row of a table: the name goes in the left column of --help or on a .TP line of the manual,
// and the text goes beside or below it.
struct Entry {
  std::string_view name;  // an option with its value, a key, a file
  // Wrapped by AppendWrapped in --help and escaped by Roff in the manual.
  std::string_view text;
  // The option this one only works after ("--check"): shown beneath it.
  std::string_view under = {};
};

// Every option the program takes, in the order --help lists them.
constexpr Entry kOptions[] = {
    {"--record FILE", "play and record the game into FILE"},
    {"--replay FILE", "play the recorded game in FILE back in the window"},
    {"--headless", "with --replay: play it back without a window, as fast as possible"},
    {"--dump N", "print the game's state every N frames and at the end"},
    {"--fullscreen", "borderless full screen on the desktop (the default)"},
    {"--window [WxH]",
     "in a resizable window, by default three quarters of the display each way; the game "
     "screen is the window's size (at least 640x480, at most 8192x8192)"},
    {"--display N", "open on display N (counted from 0) and take that display's size"},
    {"--scale N",
     "a game screen 1/N of the display or window each way, every game pixel shown as N x N "
     "(1 to 8, leaving at least 640x480); "
     "chosen by itself on displays wider than 2560 pixels"},
    {"--no-pause", "keep playing while the window is minimised or without the focus"},
    {"--mute", "start with the sound off (M turns it on)"},
    {"--check PICTURE...",
     "check monster pictures (files or folders) without playing: what the game makes of "
     "each, and whether it can be beaten; exit code 1 when one cannot"},
    {"--quiet", "print only the verdicts", "--check"},
    {"--preview OUT.png",
     "write the monster as the game sees it, in false colours (a folder for several pictures)",
     "--check"},
    {"--verbose",
     "print where each folder and file was found, where History.ini will be written, "
     "every monster picture of the roster, and how the picture reaches the display"},
    {"--version", "print the version and end"},
    {"-h, --help", "print this help and end"},
};

// No entry here sets under, so every control is shown at the top indent.
constexpr Entry kControls[] = {
    {"Left, Right", "run"},
    {"Space or C", "jump"},
    {"X", "hold on to the monster"},
    {"Up, Down", "climb while holding on"},
    {"Z",
     "hold about a second to charge the sword, then release to strike (a shorter press "
     "does nothing)"},
    {"F", "take 400 hit points from the monster; once they are gone, its next wound fells it"},
    {"Escape", "end the game (on a gamepad: Back, twice within 3 seconds)"},
    {"arrow keys", "after the swordsman dies: fly the view around"},
    {"Enter", "after the swordsman dies: play again (on a gamepad: Start)"},
    {"Alt+Enter, F11", "switch between full screen and a window"},
    {"M", "sound off and on again"},
    {"gamepad",
     "left stick or direction pad: run and climb; A: jump; X: hold on; B or right "
     "trigger: charge and strike; Start: pause"},
    {"F12", "save a screenshot in your pictures folder"},
};

// ManPage passes these to AppendManSection with bold false, so paths are printed in the normal
// font.
constexpr Entry kFiles[] = {
    {"PREFIX/share/morrowgate/",
     "the game files: images/, fonts/, sounds/ and the default Monsters/ (beside the program "
     "instead when it runs from its build folder)"},
    {"$XDG_DATA_HOME/morrowgate/History.ini",
     "how often each monster picture was defeated; read at the start, written at the end "
     "($XDG_DATA_HOME is ~/.local/share when unset)"},
    {"$XDG_DATA_HOME/morrowgate/Monsters/",
     "your own monster pictures (GIF, PNG, BMP, JPEG, WebP), met after the default ones"},
    {"$XDG_CONFIG_HOME/morrowgate/", "settings ($XDG_CONFIG_HOME is ~/.config when unset)"},
    {"$XDG_CONFIG_HOME/morrowgate/settings.ini",
     "what the game remembers from one run to the next: `mute = yes` when M turned the "
     "sound off"},
    {"$XDG_CONFIG_HOME/morrowgate/keys.ini",
     "moves actions to other keys, one action per line: `charge = J`; the actions are left, "
     "right, up, down, jump, hold, charge, wound and end"},
    {"$XDG_CONFIG_HOME/morrowgate/gamecontrollerdb.txt",
     "mappings for game controllers that SDL does not know"},
    {"History.ini beside the program",
     "used instead when the game files are beside the program and it may write there (a build "
     "folder), and whenever one is already there"},
};

// These rows only describe the codes; Run in main.cpp returns 2 for a failed parse and 1 when no
// host can be had.
constexpr Entry kExitCodes[] = {
    {"0", "the game ended normally"},
    {"1", "an error ended the game (its message was shown)"},
    {"2", "a mistake on the command line"},
};

// Shared by the first paragraph of --help and the NAME line of the manual.
constexpr std::string_view kSummary = "a tiny swordsman against giant monsters";

// Descriptions in --help start at this column; a name too long to leave a space before it goes on
// a line of its own.
constexpr std::size_t kNameColumn = 24;
// AppendWrapped breaks lines before this width, except for a single word that cannot fit even at
// the indent.
constexpr std::size_t kLineWidth = 80;

// The name as the synopsis shows it: the long form of an option.
std::string_view SynopsisName(std::string_view name) {
  // Only "-h, --help" has a short form, so the synopsis shows "[--help]" instead of "[-h,
  // --help]".
  if (name.substr(0, 4) == "-h, ") name.remove_prefix(4);
  return name;
}

// "--check" of "--check PICTURE...".
std::string_view OptionWord(std::string_view name) {
  // With no space, find returns npos and substr keeps the whole name, so "--headless" gives
  // "--headless".
  return name.substr(0, name.find(' '));
}

// An option with options of its own ends the game's options: it is a command
// of its own, shown on a synopsis line of its own.
bool HasOwnOptions(const Entry& option) {
  // A linear scan of the whole table on each call; with the current rows only "--check" is named
  // by another entry's under (--quiet and --preview).
  for (const Entry& entry : kOptions) {
    if (entry.under == OptionWord(option.name)) return true;
  }
  return false;
}

// The synopsis, one line for the game and one for each command of its own:
// "morrowgate --check [--quiet] [--preview OUT.png] PICTURE...". Each part
// is written with write(text, bracketed); lines are broken by the caller.
template <typename Write>
void ForEachSynopsisLine(Write write, const std::function<void()>& nextLine) {
  // First line: every top-level option that is not a command, each bracketed. Sub-options and
  // commands are left for the loop below.
  for (const Entry& option : kOptions) {
    if (option.under.empty() && !HasOwnOptions(option)) write(SynopsisName(option.name), true);
  }
  for (const Entry& command : kOptions) {
    if (!HasOwnOptions(command)) continue;
    // The caller starts a new synopsis line before each command's word.
    nextLine();
    const std::string_view word = OptionWord(command.name);
    write(word, false);
    for (const Entry& entry : kOptions) {
      // Sub-options keep their value in the bracket, as "[--preview OUT.png]".
      if (entry.under == word) write(entry.name, true);
    }
    // The command's own argument, unbracketed: for "--check PICTURE..." the word is 7 characters,
    // so substr(8) gives "PICTURE...". A command without an argument skips this.
    if (word.size() < command.name.size()) write(command.name.substr(word.size() + 1), false);
  }
}

// Appends the words of text, each line below the first starting at column
// indent, no line longer than kLineWidth where the words allow.
void AppendWrapped(std::string& out, std::string_view text, std::size_t column,
                   std::size_t indent) {
  // column must be where out's last line currently ends; the caller tracks it, because out is not
  // searched for the last newline.
  while (!text.empty()) {
    std::size_t end = text.find(' ');
    if (end == std::string_view::npos) end = text.size();
    const std::string_view word = text.substr(0, end);
    // A word moves to a new line only when it would not open the line; at column == indent it is
    // written even if it runs past kLineWidth. Example: at column 70, a 12-letter word needs 70 +
    // 1 + 12 = 83 > 80, so it starts a new line at indent.
    if (column > indent && column + 1 + word.size() > kLineWidth) {
      out += "\n";
      out.append(indent, ' ');
      column = indent;
    } else if (column > indent) {
      out += ' ';
      column += 1;
    }
    out += word;
    column += word.size();
    // The last word removes everything; any other removes the word and the single space after it.
    text.remove_prefix(end == text.size() ? end : end + 1);
  }
}

void AppendTable(std::string& text, std::string_view title, const Entry* first, const Entry* last) {
  text += title;
  text += ":\n";
  for (const Entry* entry = first; entry != last; ++entry) {
    // A sub-option is indented two more spaces than the option it belongs under.
    std::string line = entry->under.empty() ? "  " : "    ";
    line += entry->name;
    // The name needs at least one space before kNameColumn. "  --check PICTURE..." is 20
    // characters and fits; "  $XDG_DATA_HOME/morrowgate/History.ini" is longer, so it ends its own
    // line and the description starts on the next.
    if (line.size() + 1 >= kNameColumn) {
      text += line + "\n";
      line.clear();
    }
    // Pads to exactly kNameColumn, or after clear() gives a line of 24 spaces, which is why
    // AppendWrapped is then told the column is kNameColumn.
    line.resize(kNameColumn, ' ');
    text += line;
    AppendWrapped(text, entry->text, kNameColumn, kNameColumn);
    text += "\n";
  }
}

// Lets callers pass a table array and have its end taken from the deduced size N.
template <std::size_t N>
void AppendTable(std::string& text, std::string_view title, const Entry (&entries)[N]) {
  AppendTable(text, title, entries, entries + N);
}

// Roff text: a hyphen is \-, a backslash \e, and a line may not start with a
// control character.
std::string Roff(std::string_view text) {
  std::string out;
  for (const char c : text) {
    // Roff prints a plain '-' as a hyphen; \- is the minus sign, so option names print as typed.
    if (c == '-') {
      out += "\\-";
    } else if (c == '\\') {
      out += "\\e";
    } else {
      out += c;
    }
  }
  // \& is a zero-width escape that stops roff reading a leading '.' or '\'' as a request. Only the
  // start of the whole text is checked, since entry texts hold no newlines.
  if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
  return out;
}

template <std::size_t N>
void AppendManSection(std::string& page, std::string_view title, const Entry (&entries)[N],
                      bool bold) {
  page += ".SH ";
  page += title;
  page += "\n";
  // Tracks whether the previous entry was a sub-option, so .RS opens an indent on entering a run
  // of them and .RE closes it on leaving.
  bool beneath = false;
  for (const Entry& entry : entries) {
    if (beneath != !entry.under.empty()) page += beneath ? ".RE\n" : ".RS\n";
    beneath = !entry.under.empty();
    page += ".TP\n";
    // Bold wraps the name in \fB…\fR; when bold is false the name is written in the current font.
    page += bold ? "\\fB" : "";
    page += Roff(entry.name);
    page += bold ? "\\fR\n" : "\n";
    page += Roff(entry.text);
    page += "\n";
  }
  // Closes an indent left open by a trailing sub-option, so it does not carry into the next .SH.
  if (beneath) page += ".RE\n";
}

}  // namespace

std::string CommandLineHelp::Version() {
  // "morrowgate 0" when the build defines no version.
  return std::string("morrowgate ") + MORROWGATE_VERSION;
}

std::string CommandLineHelp::Usage() {
  std::string usage = "usage: morrowgate";
  // Offset at which the current output line starts. The 17 characters of "usage: morrowgate" and
  // of each continuation's indent count toward the 79-column limit.
  std::size_t lineStart = 0;
  const auto write = [&](std::string_view name, bool bracketed) {
    const std::string part = bracketed ? " [" + std::string(name) + "]" : " " + std::string(name);
    // Each part carries its leading space; a part that would push the line past 79 columns moves
    // to a continuation indented 17 spaces, under the first part.
    if (usage.size() - lineStart + part.size() > 79) {
      usage += "\n                 ";
      lineStart = usage.size() - 17;
    }
    usage += part;
  };
  ForEachSynopsisLine(write, [&] {
    // "       morrowgate" is also 17 characters wide, so a command's line lines up with "usage:
    // morrowgate".
    usage += "\n       morrowgate";
    lineStart = usage.size() - 17;
  });
  return usage + "\n";
}

std::string CommandLineHelp::Help() {
  std::string text = Usage();
  // Usage ends with a newline, so the summary starts at column 0.
  AppendWrapped(text,
                "Morrowgate: " + std::string(kSummary) +
                    ". Without options it starts the game on the whole screen.",
                0, 0);
  // A blank line separates the summary from the tables.
  text += "\n\n";
  AppendTable(text, "Options", kOptions);
  text += "\n";
  AppendTable(text, "Controls", kControls);
  text += "\n";
  AppendTable(text, "Files and folders", kFiles);
  text += "\n";
  AppendTable(text, "Exit codes", kExitCodes);
  return text;
}

std::string CommandLineHelp::ManPage() {
  // Title, section 6 (games), date, source and manual name, in the order .TH takes them.
  std::string page = ".TH MORROWGATE 6 \"";
  page += MORROWGATE_RELEASE_DATE;
  page += "\" \"Morrowgate ";
  page += MORROWGATE_VERSION;
  page += "\" \"Games\"\n";
  // The \- between name and summary is the usual separator of a manual's NAME line.
  page += ".SH NAME\nmorrowgate \\- " + Roff(kSummary) + "\n";
  page += ".SH SYNOPSIS\n.B morrowgate\n";
  // Each synopsis part is written on its own input line; each command line begins with .br and a
  // bold program name of its own.
  ForEachSynopsisLine(
      [&](std::string_view name, bool bracketed) {
        // An option in bold, the pictures it takes in italics.
        const char* font = bracketed || name.front() == '-' ? "\\fB" : "\\fI";
        // Bracketed parts become "[\fB--quiet\fR]", and the command word is bold because it starts
        // with '-'. An argument such as "PICTURE..." is italic.
        page += (bracketed ? "[" : "") + (font + Roff(name)) + (bracketed ? "\\fR]\n" : "\\fR\n");
      },
      [&] { page += ".br\n.B morrowgate\n"; });
  // Unlike the sections below, this text is written here and not taken from a table.
  page +=
      ".SH DESCRIPTION\n"
      "A tiny swordsman, one block in size, against giant monsters. Every monster is a picture "
      "from a Monsters folder: its light pixels are solid, its white flesh can be gripped and "
      "wounded, its yellow armour can be cut away, and its strong red kills on touch. Climb it, "
      "charge the sword, strike, and the next picture rises out of the ground.\n"
      ".PP\n"
      "Without options the game starts on the whole screen. The default monsters come first, "
      "then the player's own pictures; each picture defeated is counted in History.ini and "
      "the next game goes on with the first picture not yet defeated.\n";
  // Sub-options of --check come out nested in .RS/.RE under it.
  AppendManSection(page, "OPTIONS", kOptions, true);
  AppendManSection(page, "CONTROLS", kControls, true);
  AppendManSection(page, "FILES", kFiles, false);
  AppendManSection(page, "EXIT STATUS", kExitCodes, true);
  return page;
}
