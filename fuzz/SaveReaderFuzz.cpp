// Feeds arbitrary text to the save-file and run-snapshot readers. Whatever the input, a
// reader must either refuse it or give a record that writes back to a text it reads again
// to the very same record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/Console.h"
#include "game/persistence/SaveJson.h"

namespace {

template <class Record>
void Check(const std::string& text, const SaveJson::Limits& limits) {
  Record record;
  std::string error;
  if (SaveJson::Read(text, record, error, limits) != SaveJson::ReadResult::Record) return;
  const std::string written = SaveJson::Write(record);
  // The game's own bounds: its type names alone are longer than the tight text bound.
  Record again;
  if (SaveJson::Read(written, again, error, SaveJson::Limits{}) != SaveJson::ReadResult::Record) std::abort();
  if (SaveJson::Write(again) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static ConsoleCapture quiet;  // the readers log nothing, but keep stderr clean anyway
  const std::string text(reinterpret_cast<const char*>(data), size);
  SaveJson::Limits limits;
  Check<SaveObject>(text, limits);
  Check<TempSaveObject>(text, limits);
  // Tight bounds reach the size checks with small inputs.
  SaveJson::Limits tight;
  tight.maxDepth = 6;
  tight.maxStringBytes = 16;
  tight.maxListCount = 2;
  Check<SaveObject>(text, tight);
  return 0;
}
