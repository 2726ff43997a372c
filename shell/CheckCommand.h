#pragma once
// morrowgate --check: what the game will make of monster pictures, for the
// people who make them, without playing.
//
//   morrowgate --check [--quiet] [--preview OUT.png] PICTURE...
//
// PICTURE is a file or a folder (its files and sub-folders, in the order the
// game meets them). One block of facts per picture, or with --quiet one
// verdict line. --preview writes a picture of the monster as the game sees
// it: to OUT.png for one picture, or into OUT when it is a folder, one PNG
// per picture named after it.

#include <cstdio>
#include <string>
#include <vector>

// True when the command line asks for the check.
bool WantsCheckCommand(int argc, char** argv);

// Runs the check with the arguments after the program's name; prints to out
// and err. Returns 0 when every picture is playable, 1 when one is not, 2 for
// a command line it cannot follow.
int RunCheckCommand(const std::vector<std::string>& pArguments, std::FILE* pOut, std::FILE* pErr);
