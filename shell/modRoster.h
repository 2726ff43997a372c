#pragma once
// The monster roster and its defeat history in History.ini.

void LoadRoster();
void SaveHistory();
