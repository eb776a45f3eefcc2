#pragma once

#include <string>

// The data version of this build. When it is larger than the version a save file was
// written with, the start-up rebuilds the stored items from their templates and abandons
// the run in progress. Kept in kFile; a missing or bad value is reported and kDefault used.
struct VersionData {
  static constexpr const char* kFile = "Settings/VersionData.json";
  static constexpr int kDefault = 1;

  int Version = kDefault;

  // The build's version, read from kFile once per process.
  static const VersionData& Current();
  // Replaces the build's version for the rest of the process (tests).
  static void SetCurrent(int version);
  // Back to a new process: the file is read again at the next Current.
  static void ResetState();

 private:
  static inline bool read_ = false;
  static inline int current_ = kDefault;
};
