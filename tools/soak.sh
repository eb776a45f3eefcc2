#!/bin/sh
# A long headless automatic run under the sanitizers: the dev build plays STAGES stages
# (default 60) with a strong weapon and must finish cleanly (exit 0, nothing reported by
# AddressSanitizer or UndefinedBehaviorSanitizer, no error in the log).
#   tools/soak.sh [STAGES] [SEED]
# The weapon comes from a prepared save file in a fresh data folder: a legendary BrainOut
# with explosive, incendiary and ricochet rounds, strong enough that the wall holds to the
# last stage, so every kind of shot, corpse, drop and effect is exercised stage after stage.
# BUILD_DIR picks another build of the program (default build/dev, built if missing).
set -eu
cd "$(dirname "$0")/.."
STAGES="${1:-60}"
SEED="${2:-1}"
BUILD_DIR="${BUILD_DIR:-build/dev}"
case "$STAGES" in '' | *[!0-9]*) echo "soak: STAGES must be a number, got '$STAGES'" >&2; exit 2 ;; esac
case "$SEED" in '' | *[!0-9]*) echo "soak: SEED must be a number, got '$SEED'" >&2; exit 2 ;; esac
if [ "$STAGES" -lt 2 ]; then echo "soak: STAGES must be 2 or more" >&2; exit 2; fi

if [ ! -x "$BUILD_DIR/holdvane" ]; then
  cmake --preset dev >/dev/null && cmake --build --preset dev --target holdvane
fi

DATA="$(mktemp -d)"
LOG="$DATA/soak.log"
trap 'rm -rf "$DATA"' EXIT
cat >"$DATA/saveFile.json" <<'EOF'
{"$type":"SaveSystem+SaveObject, Holdvane","Persistent_weapons":{"$type":"List<Items.IItem>, Holdvane","$values":[
 {"$type":"Items.WeaponItem, Holdvane",
  "Stats":{"$type":"Items.WeaponStats, Holdvane","MaxDamage":4000,"MinDamage":3000,"ReloadTime":0.8,
           "bulletCount":40,"shotReload":0.12,"criticalСhance":0.2,"criticalDamage":2.5,"UpgradeAdd":0},
  "isEquiped":true,
  "AvailableFeatures":{"$type":"List<Items.FeaturesData>, Holdvane","$values":[
    {"$type":"Items.FeaturesData, Holdvane","Type":2,"ReqiredQuality":4},
    {"$type":"Items.FeaturesData, Holdvane","Type":3,"ReqiredQuality":4},
    {"$type":"Items.FeaturesData, Holdvane","Type":4,"ReqiredQuality":4}]},
  "NextFeatures":{"$type":"List<Items.FeaturesData>, Holdvane","$values":[]},
  "lvl":1,"MaxLvl":25,"amountInStack":1,"IType":8,"IQuality":4}]},
 "EquippedAmmoID":1,"IsNotFirstEntry":true,"MaxStage":10,"Version":DATA_VERSION}
EOF

# The save carries the game data's version, so the start keeps the prepared items' stats (an
# older version would rebuild them from today's templates).
version=$(grep -o '"Version": *[0-9]*' assets/Settings/VersionData.json | grep -o '[0-9]*$')
sed -i "s/DATA_VERSION/${version:-1}/" "$DATA/saveFile.json"

export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:halt_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
start=$(date +%s)
status=0
"$BUILD_DIR/holdvane" --headless --auto --seed "$SEED" --data-dir "$DATA" --until-stage $((STAGES + 1)) \
  >"$DATA/stages.txt" 2>"$LOG" || status=$?
cut -c1-100 "$DATA/stages.txt"
elapsed=$(($(date +%s) - start))

fail() {
  echo "soak: FAILED: $1" >&2
  grep -E "ERROR|runtime error|\[error\]" "$LOG" | head -20 >&2 || true
  exit 1
}
[ "$status" -eq 0 ] || fail "the program exited with $status"
if grep -qE "AddressSanitizer|LeakSanitizer|runtime error:" "$LOG"; then fail "a sanitizer reported a fault"; fi
if grep -q "^\[error\]" "$LOG"; then fail "the log has errors"; fi
completed=$(grep -c '^stage ' "$DATA/stages.txt" || true)
[ "$completed" -ge "$STAGES" ] || fail "the run ended after $completed of $STAGES stages"
echo "soak: $completed stages clean in ${elapsed} s"
