#include "shell/modRoster.h"

#include "shell/modMain.h"

void LoadRoster() {
  gRoster.clear();
  gMonstersLeft = 0;
  gNameShowUntil = platform::CurrentHost().Now() - 1.0;
}

void SaveHistory() {}
