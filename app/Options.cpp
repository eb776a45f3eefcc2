/*
 * Turns the command line into an Options value and reports the first problem found as a one-line
 * reason. ParseOptions works in two stages: a loop reads the arguments from left to right and
 * checks each value by itself, then a series of checks refuses options that do not go together, so
 * the order they are typed in does not matter there. The disk is looked at by CheckScreenshotPath,
 * which main calls separately once the options are final. ReplaySession also runs ParseOptions on
 * the options stored in a replay, so a rule tightened here can turn away existing recordings.
 */
#include "app/Options.h"

#include <charconv>
#include <system_error>

#include "engine/io/FileAccess.h"
#include "game/autoplay/AutoPlayer.h"

namespace {
// Accepts the text only when the whole of it is one number that fits T: from_chars skips no
// leading spaces, takes no plus sign and reports overflow through ec, and comparing ptr with last
// refuses a tail. So "12" gives 12, while "12x" stops at the x and fails. A minus sign is read for
// signed types only, which leaves lower bounds to the callers.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last;
}
}  // namespace

// The text is a string literal, so the pointer stays valid for the whole run and must not be
// freed. It is typed by hand: an option changed in ParseOptions has to be changed here too.
const char* UsageText() {
  return "Usage: holdvane [options]\n"
         "  --headless          run without a window or sound device\n"
         "  --frames N          stop after N frames\n"
         "  --seed S            seed of the random generator (a random one otherwise)\n"
         "  --data-dir DIR      folder for the save file and preferences\n"
         "  --lang en|ru        language of the interface (the device language otherwise)\n"
         "  --scene NAME        start in the named scene instead of the first\n"
         "  --window WxH        window size in pixels (default 1280x720); F11 toggles full screen\n"
         "  --screenshot PATH   write the last frame (--frames N, else the first) as PNG and exit\n"
         "  --auto              the automatic player plays the battle; one line per completed stage\n"
         "                      and a JSON summary at the end of the run on standard output\n"
         "  --until-stage N     with --auto: end once stage N (1 or more) is reached\n"
         "  --runs N            with --auto: play N runs (1 or more) in a row, each after the first\n"
         "                      started from the main menu; one summary line per run\n"
         "  --screen-at NAME    with --auto and --screenshot: the picture of a battle screen once it\n"
         "                      has settled (hud, pause, perks, revive, result), then exit; menu,\n"
         "                      settings and dialog: the menu's, when the start opens the menu\n"
         "  --leave-at N        with --auto: leave each run from the pause panel once stage N (2 or\n"
         "                      more) is reached; the runs after it go on (a cap for long campaigns)\n"
         "  --auto-policy P     with --auto: what the player does in the menu between runs: manage (the\n"
         "                      default: fuses, equips the best weapon and special ammunition, upgrades)\n"
         "                      or keep (only presses Start)\n"
         "  --loadout KIND:QUALITY:LEVEL\n"
         "                      developer: a fresh data folder starts with this weapon instead of the\n"
         "                      pistol, made at QUALITY and upgraded to LEVEL (Rifle:rare:3)\n"
         "  --loadout-ammo KIND[:QUALITY:LEVEL]\n"
         "                      developer: a fresh data folder also starts with this special\n"
         "                      ammunition equipped (ExplosiveAmmo, IncendiaryAmmo, RicochetAmmo)\n"
         "  --print-save        print the save file and the run snapshot of the data folder as JSON\n"
         "                      and exit (1 when they cannot be read); changes nothing\n"
         "  --export-save FILE  write the data folder's progress (save and run in progress) into FILE and exit\n"
         "  --import-save FILE  replace the data folder's progress with an exported FILE's and exit; the file is\n"
         "                      checked first (nothing changes when it is refused) and the progress it\n"
         "                      replaces is kept aside in the data folder\n"
         "  --debug             show the debug menu (its DEBUG button) in the scenes that have one\n"
         "  --safe-area L,T,R,B keep the interface clear of insets of that many points from the left,\n"
         "                      top, right and bottom edges, as of a phone's notch (for tests)\n"
         "  --record FILE       write this run's replay to FILE (without it, the last runs' replays\n"
         "                      are kept in the data folder's replays folder)\n"
         "  --replay FILE       play a replay as it was recorded (in a window, or with --headless\n"
         "                      without one), checking the world every second; exit 1 at the first\n"
         "                      difference, naming the frame and what differed\n"
         "  --help              show this text\n";
}

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& error) {
  std::string runOption;  // the first option that only means something for a run
  // managePolicy is true by default, so its value cannot show whether --auto-policy was given;
  // this flag lets the check after the loop tell.
  bool policySet = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Since value() steps over each option's value, only option names arrive at this test. For
    // --data-dir d --seed 4 --auto it keeps --seed, and the refusals after the loop can name it.
    if (runOption.empty() && arg != "--headless" && arg != "--help" && arg != "-h" && arg != "--data-dir" &&
        arg != "--print-save" && arg != "--export-save" && arg != "--import-save") {
      runOption = arg;
    }
    // Moves i onto the value, so the loop's own increment then lands on the next option. arg stays
    // bound to the option's name, which keeps the messages right after the move. The next argument
    // is taken as it is, even one that starts with dashes: --scene --auto asks for a scene named
    // --auto.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        error = "option " + arg + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    std::string text;
    if (arg == "--headless") {
      options.headless = true;
    } else if (arg == "--help" || arg == "-h") {
      options.help = true;
    } else if (arg == "--frames") {
      if (!value(text)) return false;
      std::int64_t n = 0;
      // A negative count is the field's own sign for running until closed, so it cannot be asked
      // for by number.
      if (!ParseNumber(text, n) || n < 0) {
        error = "--frames needs a whole number of frames, 0 or more, not '" + text + "'";
        return false;
      }
      options.frames = n;
    } else if (arg == "--seed") {
      if (!value(text)) return false;
      // The unsigned type makes ParseNumber refuse "-1" by itself, so no range check follows. Zero
      // is a proper seed; the optional field tells it from no seed given.
      std::uint64_t s = 0;
      if (!ParseNumber(text, s)) {
        error = "--seed needs a whole number, 0 or more, not '" + text + "'";
        return false;
      }
      options.seed = s;
    } else if (arg == "--data-dir") {
      if (!value(options.dataDir)) return false;
      if (options.dataDir.empty()) {
        error = "--data-dir needs a folder";
        return false;
      }
    } else if (arg == "--lang") {
      if (!value(options.lang)) return false;
      if (options.lang != "en" && options.lang != "ru") {
        error = "--lang must be en or ru, not '" + options.lang + "'";
        return false;
      }
    } else if (arg == "--scene") {
      if (!value(options.scene)) return false;
      if (options.scene.empty()) {
        error = "--scene needs a scene name";
        return false;
      }
    } else if (arg == "--window") {
      if (!value(text)) return false;
      // For 1280x720, x is 4 and the halves are "1280" and "720". The npos test has to come first,
      // because npos + 1 wraps to 0 and would read the whole text as the height. A second x, as in
      // 1280x720x2, stays in the right half and fails there as a tail.
      const std::size_t x = text.find_first_of("xX");
      int w = 0;
      int h = 0;
      if (x == std::string::npos || !ParseNumber(text.substr(0, x), w) || !ParseNumber(text.substr(x + 1), h) ||
          w < 320 || h < 200 || w > 7680 || h > 4320) {
        error = "--window needs a size WxH between 320x200 and 7680x4320, not '" + text + "'";
        return false;
      }
      options.windowWidth = w;
      options.windowHeight = h;
    } else if (arg == "--auto") {
      options.autoPlay = true;
    } else if (arg == "--until-stage") {
      if (!value(text)) return false;
      int n = 0;
      // Zero in the field means no target stage, so it is not accepted as a value.
      if (!ParseNumber(text, n) || n < 1) {
        error = "--until-stage needs a whole number of a stage, 1 or more, not '" + text + "'";
        return false;
      }
      options.untilStage = n;
    } else if (arg == "--runs") {
      if (!value(text)) return false;
      int n = 0;
      if (!ParseNumber(text, n) || n < 1 || n > 1000) {
        error = "--runs needs a whole number of runs from 1 to 1000, not '" + text + "'";
        return false;
      }
      options.runs = n;
    } else if (arg == "--screen-at") {
      if (!value(options.screenAt)) return false;
      if (!AutoPlayer::IsScreen(options.screenAt)) {
        error = "--screen-at needs one of hud, pause, perks, revive, result, menu, settings, dialog, not '" +
                options.screenAt + "'";
        return false;
      }
    } else if (arg == "--leave-at") {
      if (!value(text)) return false;
      int n = 0;
      if (!ParseNumber(text, n) || n < 2) {
        error = "--leave-at needs a whole number of a stage, 2 or more, not '" + text + "'";
        return false;
      }
      options.leaveAt = n;
    } else if (arg == "--auto-policy") {
      if (!value(text)) return false;
      if (text != "manage" && text != "keep") {
        error = "--auto-policy must be manage or keep, not '" + text + "'";
        return false;
      }
      options.managePolicy = text == "manage";
      policySet = true;
    } else if (arg == "--loadout") {
      if (!value(text)) return false;
      Loadout::Piece piece;
      if (!Loadout::ParseWeapon(text, piece, error)) return false;
      options.loadout.weapon = piece;
    } else if (arg == "--loadout-ammo") {
      if (!value(text)) return false;
      Loadout::Piece piece;
      if (!Loadout::ParseAmmo(text, piece, error)) return false;
      options.loadout.ammo = piece;
    } else if (arg == "--print-save") {
      options.printSave = true;
    } else if (arg == "--export-save" || arg == "--import-save") {
      std::string& file = arg == "--export-save" ? options.exportSave : options.importSave;
      if (!value(file)) return false;
      // An empty string in either field stands for the option not being given, so an empty path
      // must be refused here or the later checks would overlook it.
      if (file.empty()) {
        error = arg + " needs a file path";
        return false;
      }
    } else if (arg == "--debug") {
      options.debug = true;
    } else if (arg == "--safe-area") {
      if (!value(text)) return false;
      ScreenInsets insets;
      if (!Device::ParseInsets(text, insets)) {
        error = "--safe-area needs four numbers of points, 0 or more, as L,T,R,B (say 47,0,47,21), not '" + text + "'";
        return false;
      }
      options.safeArea = insets;
    } else if (arg == "--record" || arg == "--replay") {
      std::string& path = arg == "--record" ? options.record : options.replay;
      if (!value(path)) return false;
      if (path.empty()) {
        error = arg + " needs a file path";
        return false;
      }
    } else if (arg == "--screenshot") {
      if (!value(options.screenshot)) return false;
      if (options.screenshot.empty()) {
        error = "--screenshot needs a file path";
        return false;
      }
    } else {
      error = "unknown option '" + arg + "'";
      return false;
    }
  }
  // For --print-save --frames 5 the message names --frames. The other two commands are kept out of
  // runOption, so a mix of commands passes here and is caught by the count below.
  if (options.printSave && !options.help && !runOption.empty()) {
    error = "--print-save only reads the data folder (--data-dir); it cannot be combined with " + runOption;
    return false;
  }
  // Help wins over the combination checks below, but not over the loop: --help --until-stage 3 is
  // accepted without --auto, while --help --until-stage 0 has already failed.
  if (options.help) return true;
  const int commands =
      (options.printSave ? 1 : 0) + (options.exportSave.empty() ? 0 : 1) + (options.importSave.empty() ? 0 : 1);
  if (commands > 1) {
    error = "--print-save, --export-save and --import-save are one command each; give one";
    return false;
  }
  if (commands == 1 && !options.printSave && !runOption.empty()) {
    error = std::string(options.exportSave.empty() ? "--import-save" : "--export-save") +
            " only works on the data folder (--data-dir); it cannot be combined with " + runOption;
    return false;
  }
  // The raw arguments are scanned again because runOption lets --data-dir through, which does not
  // go with a replay: that plays in a folder of its own. rfind with position 0 is a prefix test,
  // so the replay's path is passed over unless it begins with two dashes.
  if (!options.replay.empty()) {
    for (const std::string& arg : args) {
      if (arg.rfind("--", 0) == 0 && arg != "--replay" && arg != "--headless") {
        error = "--replay plays the run with the options it was recorded with; it cannot be combined with " + arg;
        return false;
      }
    }
  }
  // This check and the next two recognise an option by its field having left the default in
  // Options.h; --runs 1 equals the default and passes without --auto.
  if (options.untilStage > 0 && !options.autoPlay) {
    error = "--until-stage needs --auto";
    return false;
  }
  if (options.runs != 1 && !options.autoPlay) {
    error = "--runs needs --auto";
    return false;
  }
  if (options.leaveAt > 0 && !options.autoPlay) {
    error = "--leave-at needs --auto";
    return false;
  }
  if (policySet && !options.autoPlay) {
    error = "--auto-policy needs --auto";
    return false;
  }
  // main looks for an existing save under dataDir before it hands over the loadout; with an empty
  // name that lookup would go to the root of the file system.
  if (!options.loadout.Empty() && options.dataDir.empty()) {
    error = "--loadout and --loadout-ammo start a fresh data folder: name one with --data-dir";
    return false;
  }
  if (!options.screenAt.empty() && (!options.autoPlay || options.screenshot.empty())) {
    error = "--screen-at needs --auto and --screenshot";
    return false;
  }
  if (options.autoPlay && !options.scene.empty()) {
    error = "--auto plays the battle from its own start; it cannot be combined with --scene";
    return false;
  }
  return true;
}

// main calls this before the game starts, so a wrong path is reported at once and not after the
// frames have been played. A file that already exists at the path is not refused.
bool CheckScreenshotPath(const std::string& path, std::string& error) {
  if (FileAccess::IsFolder(path)) {
    error = "--screenshot needs a file path, not the folder '" + path + "'";
    return false;
  }
  const std::string folder = FileAccess::FolderOf(path);
  if (!FileAccess::IsFolder(folder)) {
    error = "--screenshot: there is no folder '" + folder + "' to write the picture into";
    return false;
  }
  return true;
}
