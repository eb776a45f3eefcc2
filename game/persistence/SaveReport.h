#pragma once

#include <string>

// A readable account of the stored progress in a data folder: the save file and the run
// snapshot in the preference store, as indented JSON. Reads only; never writes or moves a
// file.
class SaveReport {
 public:
  // True with the report in text; false with the reason when a file cannot be read. A
  // missing file is reported as null, not as a failure.
  static bool Build(const std::string& folder, std::string& text, std::string& error);
};
