// The settings file beside the program: window placement, histories, column widths.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/IniFile.h"

namespace mirsek {

struct TMainSettings {
  std::uint8_t MainWindowState = 0;  // 0 normal, 1 minimised, 2 maximised
  std::int16_t MainLeft = 200;
  std::int16_t MainTop = 119;
  std::int16_t MainWidth = 596;
  std::int16_t MainHeight = 529;
  std::uint8_t MaxListItems = 20;  // items a history keeps after an addition
  std::string MaskList;            // comma text, newest first
  std::string WordList;            // comma text, newest first
  std::string ColumnSizes;         // comma text of the six result column widths
};

extern TMainSettings MainSettings;

// The running program's folder, links resolved, with a trailing "/".
std::string SettingsFolder();
// Where the settings are read and written: SettingsFolder() + "mirsek.ini", or the per-user
// copy when that folder is not writable.
TProfileLocation SettingsLocation();

// Fills MainSettings from the file; what is missing or unreadable gets its default.
void LoadSettingsFile();
// Writes MainSettings; raises Exception("Unable to write to <path>") when a value can't be
// written, and writes none of the keys after it.
void SaveSettingsFile();

// Puts Text first, then drops items from the end until at most MaxCount remain.
void AddToHistory(const std::string& Text, std::vector<std::string>& Items, std::uint8_t MaxCount);

// Whether the folder menu extension is registered.
bool IsExtensionRegistered();

// Tests: the folder SettingsFolder() returns; the empty text restores the program's own.
void SetSettingsFolderForTesting(const std::string& Folder);

}  // namespace mirsek
