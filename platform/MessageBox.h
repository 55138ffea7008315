#pragma once

// A message box without owner or title, and the same line on stderr. Text is CP932.
void showMessageBox(const char* cp932);
